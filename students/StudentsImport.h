#pragma once

#include <QList>
#include <QString>
#include <QStringList>
#include <functional>

class TDatabase;
class TSheetReader;
struct TSheetNumber;
struct TSheetUnknown;

// One pair of the import's column map: the student column a sheet heading fills.
struct TImportPair {
    QString TableField;
    QString ExcelField;

    bool operator==(const TImportPair&) const = default;
};

// The column map of a school year (QV_INTO_STUDENTS_FIELD_TABLE), in its order.
QList<TImportPair> LoadImportMap(const TDatabase& database, const QString& yearId);
// Replaces the school year's column map as a whole, in one transaction; throws on error.
void SaveImportMap(TDatabase& database, const QString& yearId, const QList<TImportPair>& pairs);
// Writes over the school year's map as stored what a window changed of the map it was shown:
// the pairs it took out go, and those it put in join, each in the place of a stored pair of its
// heading or its field; a pair another window put in meanwhile stays. Nothing is written when
// that leaves the map as stored. Throws on error.
void ChangeImportMap(TDatabase& database, const QString& yearId, const QList<TImportPair>& shown,
                     const QList<TImportPair>& chosen);

// What an import did: rows imported, rows with data skipped because they were refused or had
// nothing to import, and the lines of the message list for the skipped ones.
struct TStudentsImportResult {
    int Imported = 0;
    int Skipped = 0;
    QStringList Messages;
};

// Adds one student per sheet row with data to a class, in one transaction: new identifiers
// from the program's generator, the class's next order numbers, unverified, stamped with the
// user and today, and with the option 学生学号 (NumberStudents) the next student number where
// the sheet gives none, counted on past every number given by the rows before and passing over
// every number the sheet gives, so that a row keeps the number typed in it. A number cell gives
// a number column its value and a text column the number as the sheet shows it; a student
// number is taken without the blanks around it. A row is refused and listed, while the other
// rows go in, when a date or number column cannot take its value, when a text column would take
// a number whose digits beyond the sheet's fifteen are lost or whose format the reader does not
// show as the sheet does (a fraction, an exponent: no guess is stored), when any column would
// take a day count of a date format that no suite shows as a date (before its date system's
// first day, past 9999-12-31), when a text is longer than its column holds (in GBK bytes, as
// the editor counts them), when a column would take a formula whose result the workbook does
// not give as the sheet shows it (a text formula kept as the number 0 by a suite that saved
// without computing), when none of its mapped cells holds anything, or when its student number
// is one a student of the class already has (one imported by a row before included); the list
// names the row by its second cell and its number
// in the sheet, and says which column, what the sheet gives in it, and what to do: to type a
// date or a number as the field takes it, and of a formula's result what makes the workbook
// whole (computing and saving it again, or computing it and pasting the values over the
// formulas where the workbook keeps the result so however it is saved). A hundred
// blank rows in a row end the sheet. A map that names no heading of the sheet, a sheet that
// turns out damaged, or a class that is gone (RequireExistingClass) imports nothing and throws.
class TStudentsImport {
public:
    QString ClassId;
    QString OrderPrefix;
    QString UserName;
    QString Today;
    bool NumberStudents = false;
    QList<TImportPair> Map;

    // False when no pair of the map names one of these headings (blanks around either aside):
    // the import would have nothing to take from the sheet. The columns are the main database's.
    bool NamesAHeading(const QStringList& headings) const;
    // By sheet column, the student column the import fills from it; empty where it fills none.
    QStringList Columns(const QStringList& headings) const;

    TStudentsImportResult Run(TDatabase& database, TSheetReader& reader,
                              const std::function<void(int)>& progress = {}) const;

    // The text a student column takes from a sheet cell; false when the column cannot take it.
    static bool ConvertValue(const QString& column, const QString& text, QVariant& value);

private:
    // The sheet columns the map fills, with their student columns, in sheet order.
    struct Target {
        int Index;
        QString Column;
        QString Heading;
    };
    QList<Target> targets(const TDatabase& database, const QStringList& headings) const;
};

// Why an import refuses a map that names no heading of the open sheet.
extern const QString ImportMapNamesNoHeading;

// A row of the sheet as the import window shows it before the import, by the student column
// the import fills from each of its cells (empty for none, or while no map is known): each cell
// as a text column takes it; a number cell for a number column as that column stores it, the
// number whatever its format shows (0.125 of 12.5%); a number whose format the reader does not
// show as the sheet does, for any other column, which refuses it, with a note after it that says
// so ("0.5（格式不能照样导入）"); a day count no suite shows as a date, which every column refuses,
// so noted too ("0（不是Excel能显示的日期）"); a formula whose result the workbook does not give,
// as a note that says so ("（公式的结果没有保存在文件里）").
QStringList ImportPreviewRow(QStringList cells, const QList<TSheetNumber>& numbers,
                             const QList<TSheetUnknown>& unknown, const QStringList& columns);
