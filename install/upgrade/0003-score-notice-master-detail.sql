-- The score notice "学生考试成绩通知单" fills a master row (the student) and detail rows (the
-- terms): the score window hands the chooser its field list for master-detail templates, so the
-- notice the first-run setup registered as a list template is registered as one of those. A
-- school's own templates under the same screen keep their kind.
UPDATE SYS_PRINT_NAME_TABLE SET PRINT_TYPE = 'MD'
  WHERE PRINT_ID = '200700000014' AND PRINT_INDEX = 'SelectStudentsSubjectForm' AND PRINT_TYPE = 'M';
