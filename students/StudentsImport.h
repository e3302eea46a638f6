#pragma once

#include <QList>
#include <QString>
#include <QStringList>
#include <functional>

class TDatabase;
class TSheetReader;

// One pair of the import's column map: the student column a sheet heading fills.
struct TImportPair {
    QString TableField;
    QString ExcelField;
};

// The column map of a school year (QV_INTO_STUDENTS_FIELD_TABLE), in its order.
QList<TImportPair> LoadImportMap(const TDatabase& database, const QString& yearId);
// Replaces the school year's column map as a whole, in one transaction; throws on error.
void SaveImportMap(TDatabase& database, const QString& yearId, const QList<TImportPair>& pairs);

// What an import did: rows imported, rows with data skipped because they were refused, and
// the lines of the message list for the refused ones.
struct TStudentsImportResult {
    int Imported = 0;
    int Skipped = 0;
    QStringList Messages;
};

// Adds one student per sheet row with data to a class, in one transaction: new identifiers
// from the program's generator, the class's next order numbers, unverified, stamped with the
// user and today. A value a date or number column cannot take refuses its row, which is
// listed; the other rows go in. A hundred blank rows in a row end the sheet. A sheet that
// turns out damaged imports nothing and throws.
class TStudentsImport {
public:
    QString ClassId;
    QString OrderPrefix;
    QString UserName;
    QString Today;
    QList<TImportPair> Map;

    TStudentsImportResult Run(TDatabase& database, TSheetReader& reader,
                              const std::function<void(int)>& progress = {}) const;

    // The text a student column takes from a sheet cell; false when the column cannot take it.
    static bool ConvertValue(const QString& column, const QString& text, QVariant& value);
};
