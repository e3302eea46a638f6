#pragma once

#include <QString>

// The students list's statement: the root shows the columns and no students; below it the
// node's condition picks the students, and a find condition (with its brackets) narrows them.
QString StudentsListSQL(bool root, const QString& findCondition, const QString& nodeCondition);
