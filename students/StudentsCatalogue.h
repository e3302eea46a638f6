#pragma once

#include <QList>
#include <QString>
#include <QStringList>

class TDatabase;

// The columns of QV_STUDENTS_TABLE, in the table's order.
const QStringList& StudentsColumns();
// The update statements of the students list over every column, keyed by the class and the
// record identifier as they were.
QStringList StudentsModifySQL();
QStringList StudentsInsertSQL();

// The students list's statement: the root shows the columns and no students; below it the
// node's condition picks the students, and a find condition (with its brackets) narrows them.
QString StudentsListSQL(bool root, const QString& findCondition, const QString& nodeCondition);

// The attachment files of a class and of its teachers (documents and pictures with a title),
// as paths in the data folder's DataFile.
QStringList ClassAttachmentFiles(const TDatabase& database, const QString& classId);
// Deletes what hangs on a class: its note, documents, pictures and teachers with theirs. Runs
// inside the caller's transaction; throws on a database error.
void DeleteClassRows(const TDatabase& database, const QString& classId);
// Deletes what hangs on a school year: its field catalogues, the users' stored layouts of the
// lists laid out from them (the students, the scores and the score statistics) and the import
// column map. Runs inside the caller's transaction; throws on error.
void DeleteYearRows(const TDatabase& database, const QString& yearId);
