/*
 * Gives the designer tests two routes to a catalogue table. OpenSlotCatalogue and ShowSlotDesigner
 * feed the form through a TQVQuery, while CatalogueSnapshot and CatalogueRow read the table with
 * queries of their own on the main database, so they report what was stored, not what the form
 * holds.
 */
#include "tests/records/support/SlotDesignerTest.h"

#include "platform/db/TDatabase.h"
#include "platform/db/TSession.h"

#include <QFrame>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QStringList>

namespace {

TDatabase& database() {
    return TDatabase::byName(TSession::MainDatabaseName);
}

} // namespace

std::unique_ptr<TQVQuery> OpenSlotCatalogue(const QString& table, const QString& year) {
    auto catalogue = std::make_unique<TQVQuery>();
    catalogue->SetSQLText(
        year.isEmpty() ? QStringLiteral("SELECT * FROM %1 ORDER BY FIELD_ORDER").arg(table)
                       : QStringLiteral("SELECT * FROM %1 WHERE YEAR_CLASS_ID = '%2' ORDER BY FIELD_ORDER")
                             .arg(table, year));
    catalogue->OpenQuery();
    return catalogue;
}

void ShowSlotDesigner(TSlotDesignerForm& form, TQVQuery& catalogue, const QString& year) {
    // The form keeps a pointer to the caller's query, so the query must outlive its use by the
    // form. Both values are set before show() so that they are in place when the window appears.
    form.FieldDataSet = &catalogue;
    form.YearClassId = year;
    form.show();
    if (!QTest::qWaitForWindowExposed(&form))
        qWarning("the designer was never shown");
}

QString PreviewPlace(const TSlotDesignerForm& form, const QString& name) {
    const QWidget* preview = form.Panel3->findChild<QWidget*>(name);
    if (!preview)
        return QStringLiteral("missing");
    // A preview at x 10, y 20 and 100 wide gives "10,20,100"; the height is not compared.
    const QRect g = preview->geometry();
    return QStringLiteral("%1,%2,%3").arg(g.x()).arg(g.y()).arg(g.width());
}

QString CatalogueSnapshot(const QString& table) {
    QSqlQuery query = database().exec(QStringLiteral("SELECT * FROM %1").arg(table));
    QStringList rows;
    while (query.next()) {
        const QSqlRecord record = query.record();
        QStringList values;
        for (int column = 0; column < record.count(); ++column)
            values << record.fieldName(column) + QLatin1Char('=') +
                          (query.isNull(column) ? QStringLiteral("NULL") : query.value(column).toString());
        rows << values.join(QLatin1Char('|'));
    }
    // The SELECT has no ORDER BY, so sorting the finished lines makes two snapshots comparable as
    // text.
    rows.sort();
    return rows.join(QLatin1Char('\n'));
}

QString CatalogueRow(const QString& table, const QString& field, const QString& year) {
    // In SQL, || with a NULL operand gives NULL, so a row with one NULL among these columns reads
    // as empty, just like a missing row.
    QString sql =
        QStringLiteral("SELECT FIELD_DISPLAY_NAME || '/' || FIELD_TYPE || '/' || FIELD_WIDTH || '/' || "
                       "FIELD_DISPLAY_WIDTH || '/' || FIELD_FIND_TYPE || '/' || FIELD_ORDER_TYPE || '/' || "
                       "FIELD_ORDER FROM %1 WHERE FIELD_NAME = ?")
            .arg(table);
    // Values are bound by position: the field first, then the year.
    QVariantList values{field};
    if (!year.isEmpty()) {
        sql += QStringLiteral(" AND YEAR_CLASS_ID = ?");
        values << year;
    }
    QSqlQuery query = database().exec(sql, values);
    return query.next() ? query.value(0).toString() : QString();
}
