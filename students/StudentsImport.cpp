#include "students/StudentsImport.h"

#include "platform/db/DbErrors.h"
#include "platform/db/TDatabase.h"
#include "platform/db/TTransaction.h"
#include "platform/sheet/TSheetReader.h"
#include "students/StudentsBatch.h"
#include "students/StudentsCatalogue.h"

#include <QDate>
#include <QSqlQuery>
#include <QVariant>

namespace {

const int BlankRowsEnd = 100;

bool isDateColumn(const QString& column) {
    return column == QLatin1String("STUDENTS_BIRTHDAY") || column.startsWith(QLatin1String("STUDENTS_DATE_FIELD")) ||
           column == QLatin1String("EDIT_DATE") || column == QLatin1String("CREATE_DATE");
}

bool isNumberColumn(const QString& column) {
    return column.startsWith(QLatin1String("STUDENTS_NUMBER_FIELD"));
}

QString refusedLine(const QStringList& cells) {
    // The row is named by its second cell; a sheet of one column by its only one.
    const QString name = cells.size() >= 2 ? cells.at(1) : cells.value(0);
    return QStringLiteral("学生资料:") + name + QStringLiteral("\r\n") +
           QStringLiteral("该学生资料导入过程发生错误，没能导入到学生资料中");
}

} // namespace

QList<TImportPair> LoadImportMap(const TDatabase& database, const QString& yearId) {
    QList<TImportPair> pairs;
    QSqlQuery rows = database.exec(QStringLiteral("SELECT TABLE_FIELD_NAME, EXCEL_FIELD_NAME FROM QV_INTO_STUDENTS_FIELD_TABLE "
                                                  "WHERE YEAR_CLASS_ID = ? ORDER BY FIELD_ORDER"),
                                   {yearId});
    while (rows.next())
        pairs << TImportPair{rows.value(0).toString(), rows.value(1).toString()};
    return pairs;
}

void SaveImportMap(TDatabase& database, const QString& yearId, const QList<TImportPair>& pairs) {
    TTransaction transaction(database);
    database.exec(QStringLiteral("DELETE FROM QV_INTO_STUDENTS_FIELD_TABLE WHERE YEAR_CLASS_ID = ?"), {yearId});
    for (int i = 0; i < pairs.size(); ++i)
        database.exec(QStringLiteral("INSERT INTO QV_INTO_STUDENTS_FIELD_TABLE (YEAR_CLASS_ID, TABLE_FIELD_NAME, "
                                     "EXCEL_FIELD_NAME, FIELD_ORDER) VALUES (?, ?, ?, ?)"),
                      {yearId, pairs.at(i).TableField, pairs.at(i).ExcelField, i});
    transaction.commit();
}

bool TStudentsImport::ConvertValue(const QString& column, const QString& text, QVariant& value) {
    const QString trimmed = text.trimmed();
    if (trimmed.isEmpty()) {
        value = QVariant();
        return true;
    }
    if (isDateColumn(column)) {
        // A date cell reads "YYYY-MM-DD", with its time after a blank when it has one.
        const QDate date = QDate::fromString(trimmed.left(10), QStringLiteral("yyyy-MM-dd"));
        if (!date.isValid() || (trimmed.size() > 10 && trimmed.at(10) != QLatin1Char(' ')))
            return false;
        value = date.toString(Qt::ISODate);
        return true;
    }
    if (isNumberColumn(column)) {
        bool ok = false;
        const double number = trimmed.toDouble(&ok);
        if (!ok)
            return false;
        value = number;
        return true;
    }
    value = text;
    return true;
}

TStudentsImportResult TStudentsImport::Run(TDatabase& database, TSheetReader& reader,
                                          const std::function<void(int)>& progress) const {
    // Which student column each sheet column fills: the first pair whose heading matches,
    // blanks around either side aside.
    const QStringList& headings = reader.Headings();
    QList<QPair<int, QString>> targets;
    QStringList columns;
    for (int c = 0; c < headings.size(); ++c) {
        for (const TImportPair& pair : Map) {
            if (pair.ExcelField.trimmed() != headings.at(c).trimmed())
                continue;
            if (StudentsColumns().contains(pair.TableField) && !columns.contains(pair.TableField)) {
                targets << qMakePair(c, pair.TableField);
                columns << pair.TableField;
            }
            break;
        }
    }
    QString names = QStringLiteral("STATUS,YEAR_CLASS_ID,STUDENTS_RECORD_ID,STUDENTS_ORDER_ID,CREATE_NAME,CREATE_DATE");
    QString marks = QStringLiteral("?,?,?,?,?,?");
    for (const QString& column : columns) {
        names += QLatin1Char(',') + column;
        marks += QStringLiteral(",?");
    }

    TStudentsImportResult result;
    TTransaction transaction(database);
    QSqlQuery insert =
        database.prepare(QStringLiteral("INSERT INTO QV_STUDENTS_TABLE (%1) VALUES (%2)").arg(names, marks));
    TStudentIdSource ids(database);
    TStudentOrderSource orders(database, ClassId, OrderPrefix);
    const QString status = QStringLiteral("未审核");
    const QString rule(50, QLatin1Char('-'));
    QStringList cells;
    int row = 0;
    int blanks = 0;
    QVariantList values;
    while (reader.NextRow(cells)) {
        if (progress)
            progress(++row);
        bool blank = true;
        for (const QString& cell : cells) {
            if (!cell.trimmed().isEmpty()) {
                blank = false;
                break;
            }
        }
        if (blank) {
            if (++blanks >= BlankRowsEnd)
                break;
            continue;
        }
        blanks = 0;
        values.clear();
        bool ok = true;
        for (const auto& [index, column] : targets) {
            QVariant value;
            if (!ConvertValue(column, cells.value(index), value)) {
                ok = false;
                break;
            }
            values << value;
        }
        if (ok) {
            for (const QVariant& value : QVariantList{status, ClassId, ids.Next(), orders.Next(), UserName, Today})
                insert.addBindValue(value);
            for (const QVariant& value : values)
                insert.addBindValue(value);
            try {
                TDatabase::execPrepared(insert);
            } catch (const EDatabaseError&) {
                // A failed statement leaves the transaction's other rows as they were.
                ok = false;
            }
        }
        if (!ok) {
            ++result.Skipped;
            result.Messages << refusedLine(cells) << rule;
            continue;
        }
        ++result.Imported;
    }
    if (!reader.Error().isEmpty())
        throw EDatabaseError(reader.Error());
    transaction.commit();
    return result;
}
