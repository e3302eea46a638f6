#pragma once

#include "framework/QVTypes.h"

#include <QList>
#include <QString>
#include <QStringList>

class TDataSet;
class TDatabase;

// One row of a school year's student field catalogue (SYS_STUDENTS_FIELD_TABLE): which field
// stands in which slot of the record, under which caption, with which input mode.
struct TStudentsCatalogueRow {
    int Order = 0;
    QString FieldName;
    QString DisplayName;
    QString FieldType;
    QString FindType;
    int Width = 0;
    int DisplayWidth = 0;
    // "是" when the field is offered as a sort key.
    QString OrderType;
};

// The nine rows a school year gets when it has none; slot 8 stays free.
const QList<TStudentsCatalogueRow>& DefaultStudentsCatalogue();

// Sets the columns of the current row of a catalogue dataset (in insert or edit state).
void WriteCatalogueRow(TDataSet& dataSet, const TStudentsCatalogueRow& row, const QString& yearId);
// Writes a catalogue row of the school year; throws on a database error.
void InsertCatalogueRow(const TDatabase& database, const TStudentsCatalogueRow& row, const QString& yearId);

// The kind letter of a catalogue field type: "String" "C", "Integer" and "Float" "N", "Date"
// "D", anything else "C" (exact comparisons).
QString StudentsFieldKind(const QString& fieldType);

// The student lists' columns: the status (with the students' table alias the list gives it),
// the class, a catalogue field (its kind from its type, numbers summed in the footer), and the
// six audit columns after the catalogue's. The catalogue fields and the audit columns carry
// the students' alias "A", so that a find on them works over the join with the class table.
TFieldsData StudentsStatusColumn(const QString& alias);
TFieldsData StudentsClassColumn();
TFieldsData StudentsFieldColumn(const QString& field, const QString& caption, int width, const QString& fieldType,
                                const QString& findType);
QList<TFieldsData> StudentsAuditColumns();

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
// Deletes what hangs on a school year: its field catalogues, the users' stored list layouts
// and the import column map. Runs inside the caller's transaction; throws on error.
void DeleteYearRows(const TDatabase& database, const QString& yearId);
