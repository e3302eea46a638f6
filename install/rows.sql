-- Rows every new installation starts with: those of schema version 1 as it first shipped (not
-- edited again; rows added later come with the steps in upgrade/).
-- No user ships: with no administrator in SYS_USER_TABLE the program starts its first-run
-- setup, which names the school, creates the administrator with every right and registers
-- the standard report templates.

-- The menu asks for rights by (group caption, program caption); the ids are what the rights
-- rows store, and first-run setup grants its administrator exactly these nine pairs.
INSERT INTO SYS_COMPOSE_TABLE (COMPOSE_ID, COMPOSE_NAME) VALUES (1, '学生资料管理');
INSERT INTO SYS_COMPOSE_TABLE (COMPOSE_ID, COMPOSE_NAME) VALUES (2, '基本资料录入编辑');
INSERT INTO SYS_COMPOSE_TABLE (COMPOSE_ID, COMPOSE_NAME) VALUES (3, '系统管理');

-- The five right columns say which boxes the users window offers for a program: only the
-- rights a program's windows act on. ADD_RIGHT is the edit box, EDIT_RIGHT the attachments box.
INSERT INTO SYS_PROGRAM_TABLE (COMPOSE_ID, PROGRAM_ID, PROGRAM_NAME, ADD_RIGHT, EDIT_RIGHT, BROWSE_RIGHT, PRINT_RIGHT, VERIFY_RIGHT) VALUES (1, 1, '学生资料录入编辑', '是', '是', '是', '是', '是');
INSERT INTO SYS_PROGRAM_TABLE (COMPOSE_ID, PROGRAM_ID, PROGRAM_NAME, ADD_RIGHT, EDIT_RIGHT, BROWSE_RIGHT, PRINT_RIGHT, VERIFY_RIGHT) VALUES (1, 2, '学生成绩统计查询', '否', '是', '是', '是', '否');
INSERT INTO SYS_PROGRAM_TABLE (COMPOSE_ID, PROGRAM_ID, PROGRAM_NAME, ADD_RIGHT, EDIT_RIGHT, BROWSE_RIGHT, PRINT_RIGHT, VERIFY_RIGHT) VALUES (1, 3, '学年班级录入编辑', '是', '否', '是', '否', '否');
INSERT INTO SYS_PROGRAM_TABLE (COMPOSE_ID, PROGRAM_ID, PROGRAM_NAME, ADD_RIGHT, EDIT_RIGHT, BROWSE_RIGHT, PRINT_RIGHT, VERIFY_RIGHT) VALUES (1, 4, '学生成绩录入编辑', '是', '是', '是', '是', '是');
-- The class-teacher windows take their rights from the students list that opens them; this
-- row only completes the group so that the administrator's fifth right pair names a program.
INSERT INTO SYS_PROGRAM_TABLE (COMPOSE_ID, PROGRAM_ID, PROGRAM_NAME, ADD_RIGHT, EDIT_RIGHT, BROWSE_RIGHT, PRINT_RIGHT, VERIFY_RIGHT) VALUES (1, 5, '授课教师录入编辑', '是', '是', '是', '是', '否');
INSERT INTO SYS_PROGRAM_TABLE (COMPOSE_ID, PROGRAM_ID, PROGRAM_NAME, ADD_RIGHT, EDIT_RIGHT, BROWSE_RIGHT, PRINT_RIGHT, VERIFY_RIGHT) VALUES (2, 1, '学校部门录入编辑', '是', '否', '是', '是', '否');
INSERT INTO SYS_PROGRAM_TABLE (COMPOSE_ID, PROGRAM_ID, PROGRAM_NAME, ADD_RIGHT, EDIT_RIGHT, BROWSE_RIGHT, PRINT_RIGHT, VERIFY_RIGHT) VALUES (2, 2, '教师资料录入编辑', '是', '是', '是', '是', '是');
INSERT INTO SYS_PROGRAM_TABLE (COMPOSE_ID, PROGRAM_ID, PROGRAM_NAME, ADD_RIGHT, EDIT_RIGHT, BROWSE_RIGHT, PRINT_RIGHT, VERIFY_RIGHT) VALUES (3, 1, '数据备份管理', '否', '否', '是', '否', '否');
-- The purge offers its choices only to users with the edit box ticked.
INSERT INTO SYS_PROGRAM_TABLE (COMPOSE_ID, PROGRAM_ID, PROGRAM_NAME, ADD_RIGHT, EDIT_RIGHT, BROWSE_RIGHT, PRINT_RIGHT, VERIFY_RIGHT) VALUES (3, 2, '过时数据删除', '是', '否', '是', '否', '否');

-- The school is the root of the department tree. ORDER_ID is filled because the department
-- window requires it when the school row is edited. First-run setup overwrites the name.
INSERT INTO SYS_COMPANY_TABLE (COMPANY_ID, PRIOR_ID, COMPANY_NAME, ORDER_ID) VALUES ('G001', 'G002', '学校名称', 1);

-- Options start off, as a missing row would read. First-run setup sets the school type and
-- the numbering dialog sets the backup question and staff numbers; no window sets automatic
-- student numbers, so its row is here to be switched on in the data.
INSERT INTO SYS_ID_TABLE (NAME_ID, AUTO_ID) VALUES ('整页打印', '否');
INSERT INTO SYS_ID_TABLE (NAME_ID, AUTO_ID) VALUES ('小学', '否');
INSERT INTO SYS_ID_TABLE (NAME_ID, AUTO_ID) VALUES ('不自动数据备份', '否');
INSERT INTO SYS_ID_TABLE (NAME_ID, AUTO_ID) VALUES ('教师编号', '否');
INSERT INTO SYS_ID_TABLE (NAME_ID, AUTO_ID) VALUES ('学生学号', '否');
