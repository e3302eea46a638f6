#pragma once

#include <QString>

// The value pickers of the find windows: for a field whose values come from its value list
// (find type "DT"), the list window's pop-up handler calls the picker of the field's column.
// It lists the entries of the column's value table (QV_<column>_TABLE) that hold the text of
// the find window's value box, and hands back the chosen one.
//
// Value: in, the search text; out, the chosen entry. ID: out, "0" when an entry was chosen,
// untouched otherwise. Caption: the field's caption, the list's column title and the subject
// of the prompt when nothing matches.
void PickFindValue(const QString& column, QString& Value, QString& ID, const QString& Caption);

// One picker per column that offers a value list in the find windows: the staff register
// (fields 1 to 16), the students list and the student picker (1 to 12), the class-teacher
// list (1 to 8).
// The picker of a staff text field by its column name, EMPLOYEE_TEXT_FIELD1 to 16, under the
// caption the find window offers the field under; nothing for any other column.
void PickEmployeeTextFieldByName(QString& Value, QString& ID, const QString& fieldName,
                                 const QString& Caption);
void PickEmployeeTextField1(QString& Value, QString& ID, const QString& Caption);
void PickEmployeeTextField2(QString& Value, QString& ID, const QString& Caption);
void PickEmployeeTextField3(QString& Value, QString& ID, const QString& Caption);
void PickEmployeeTextField4(QString& Value, QString& ID, const QString& Caption);
void PickEmployeeTextField5(QString& Value, QString& ID, const QString& Caption);
void PickEmployeeTextField6(QString& Value, QString& ID, const QString& Caption);
void PickEmployeeTextField7(QString& Value, QString& ID, const QString& Caption);
void PickEmployeeTextField8(QString& Value, QString& ID, const QString& Caption);
void PickEmployeeTextField9(QString& Value, QString& ID, const QString& Caption);
void PickEmployeeTextField10(QString& Value, QString& ID, const QString& Caption);
void PickEmployeeTextField11(QString& Value, QString& ID, const QString& Caption);
void PickEmployeeTextField12(QString& Value, QString& ID, const QString& Caption);
void PickEmployeeTextField13(QString& Value, QString& ID, const QString& Caption);
void PickEmployeeTextField14(QString& Value, QString& ID, const QString& Caption);
void PickEmployeeTextField15(QString& Value, QString& ID, const QString& Caption);
void PickEmployeeTextField16(QString& Value, QString& ID, const QString& Caption);
// The picker of a student text field by its column name, STUDENTS_TEXT_FIELD1 to 12, under the
// caption the find window offers the field under (its school year's); nothing for any other
// column.
void PickStudentsTextFieldByName(QString& Value, QString& ID, const QString& fieldName,
                                 const QString& Caption);
void PickStudentsTextField1(QString& Value, QString& ID, const QString& Caption);
void PickStudentsTextField2(QString& Value, QString& ID, const QString& Caption);
void PickStudentsTextField3(QString& Value, QString& ID, const QString& Caption);
void PickStudentsTextField4(QString& Value, QString& ID, const QString& Caption);
void PickStudentsTextField5(QString& Value, QString& ID, const QString& Caption);
void PickStudentsTextField6(QString& Value, QString& ID, const QString& Caption);
void PickStudentsTextField7(QString& Value, QString& ID, const QString& Caption);
void PickStudentsTextField8(QString& Value, QString& ID, const QString& Caption);
void PickStudentsTextField9(QString& Value, QString& ID, const QString& Caption);
void PickStudentsTextField10(QString& Value, QString& ID, const QString& Caption);
void PickStudentsTextField11(QString& Value, QString& ID, const QString& Caption);
void PickStudentsTextField12(QString& Value, QString& ID, const QString& Caption);
void PickStudentsETextField1(QString& Value, QString& ID, const QString& Caption);
void PickStudentsETextField2(QString& Value, QString& ID, const QString& Caption);
void PickStudentsETextField3(QString& Value, QString& ID, const QString& Caption);
void PickStudentsETextField4(QString& Value, QString& ID, const QString& Caption);
void PickStudentsETextField5(QString& Value, QString& ID, const QString& Caption);
void PickStudentsETextField6(QString& Value, QString& ID, const QString& Caption);
void PickStudentsETextField7(QString& Value, QString& ID, const QString& Caption);
void PickStudentsETextField8(QString& Value, QString& ID, const QString& Caption);
