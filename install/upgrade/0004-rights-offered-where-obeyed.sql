-- The users window offers a box for a program only where a window or command of that program
-- obeys it; these boxes were offered and no window read them.
-- The class teachers take their rights from the students list that opens them (its edit right
-- adds, edits and deletes them and their documents and pictures), so their program offers none.
UPDATE SYS_PROGRAM_TABLE SET ADD_RIGHT = '否', EDIT_RIGHT = '否', BROWSE_RIGHT = '否', PRINT_RIGHT = '否',
  VERIFY_RIGHT = '否'
  WHERE COMPOSE_ID = 1 AND PROGRAM_ID = 5;
-- The school years and classes are changed in the students window, which asks only their edit
-- right.
UPDATE SYS_PROGRAM_TABLE SET BROWSE_RIGHT = '否' WHERE COMPOSE_ID = 1 AND PROGRAM_ID = 3;
-- Score records are not verified; the staff register's "审核" changes a member's state with the
-- edit right.
UPDATE SYS_PROGRAM_TABLE SET VERIFY_RIGHT = '否' WHERE COMPOSE_ID = 1 AND PROGRAM_ID = 4;
UPDATE SYS_PROGRAM_TABLE SET VERIFY_RIGHT = '否' WHERE COMPOSE_ID = 2 AND PROGRAM_ID = 2;
-- The users' rights rows stay as they are: a right that no box offers is read by no window.
