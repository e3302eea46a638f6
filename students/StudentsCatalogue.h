#pragma once

#include <QString>
#include <QStringList>

// The columns of QV_STUDENTS_TABLE, as the program's database declares them, in the table's
// order.
QStringList StudentsColumns();
// The update statements of the students list over every column, keyed by the class and the
// record identifier as they were.
QStringList StudentsModifySQL();
QStringList StudentsInsertSQL();

// The students list's statement: the root shows the columns and no students; below it the
// node's condition picks the students, and a find condition (with its brackets) narrows them.
QString StudentsListSQL(bool root, const QString& findCondition, const QString& nodeCondition);
