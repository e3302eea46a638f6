#include "records/catalogue/FieldCatalogue.h"

#include "framework/QVFieldCaptions.h"
#include "platform/db/TDataSet.h"
#include "platform/db/TDatabase.h"
#include "platform/db/TField.h"
#include "platform/db/TTransaction.h"

#include <QLocale>
#include <QSqlQuery>

#include <algorithm>
#include <cmath>

namespace {

const QString Columns =
    QStringLiteral("FIELD_NAME, FIELD_DISPLAY_NAME, FIELD_TYPE, FIELD_WIDTH, FIELD_DISPLAY_WIDTH, "
                   "FIELD_FIND_TYPE, FIELD_ORDER_TYPE, FIELD_ORDER");

// A width or slot number as the catalogue's dataset or table gives it; anything else is 0.
int number(const QString& text) {
    bool ok = false;
    const double value = QLocale::c().toDouble(text.trimmed(), &ok);
    return ok && std::isfinite(value) ? int(std::lround(value)) : 0;
}

} // namespace

QString CatalogueFieldKind(const QString& fieldType) {
    if (fieldType == QLatin1String("Integer") || fieldType == QLatin1String("Float"))
        return QStringLiteral("N");
    if (fieldType == QLatin1String("Date"))
        return QStringLiteral("D");
    return QStringLiteral("C");
}

TFieldsData CatalogueFieldColumn(const TCatalogueProfile& profile, const TCatalogueRow& row) {
    const QString kind = CatalogueFieldKind(row.FieldType);
    return TFieldsData{.FieldName = row.FieldName,
                       .Caption = row.DisplayName,
                       .Width = row.DisplayWidth,
                       .FooterKind = kind == QLatin1String("N") ? QStringLiteral("@Sum") : QString(),
                       .Kind = kind,
                       .TableAlias = profile.FieldAlias,
                       .FindType = row.FindType,
                       .KeptApart = profile.KeptApartFields.contains(row.FieldName),
                       .Visible = true};
}

QString CatalogueCaption(const QList<TCatalogueRow>& rows, const QString& field) {
    for (const TCatalogueRow& row : rows) {
        if (row.FieldName == field)
            return row.DisplayName;
    }
    return {};
}

QList<TCatalogueRow> CatalogueRows(const TDataSet& catalogue) {
    QList<TCatalogueRow> rows;
    auto text = [&catalogue](int row, const char* name) {
        const TField* field = catalogue.FindField(QLatin1String(name));
        return field ? catalogue.RowText(row, field) : QString();
    };
    for (int row = 0; row < catalogue.RecordCount(); ++row) {
        rows.append({.Order = number(text(row, "FIELD_ORDER")),
                     .FieldName = text(row, "FIELD_NAME"),
                     .DisplayName = text(row, "FIELD_DISPLAY_NAME"),
                     .FieldType = text(row, "FIELD_TYPE"),
                     .FindType = text(row, "FIELD_FIND_TYPE"),
                     .Width = number(text(row, "FIELD_WIDTH")),
                     .DisplayWidth = number(text(row, "FIELD_DISPLAY_WIDTH")),
                     .OrderType = text(row, "FIELD_ORDER_TYPE")});
    }
    return rows;
}

QList<TCatalogueRow> ReadCatalogue(const TDatabase& database, const TCatalogueProfile& profile,
                                   const QString& year) {
    QString sql = QStringLiteral("SELECT ") + Columns + QStringLiteral(" FROM ") + profile.Table;
    QVariantList values;
    if (profile.PerYear()) {
        sql += QStringLiteral(" WHERE ") + profile.YearColumn + QStringLiteral(" = ?");
        values << year;
    }
    QSqlQuery query = database.exec(sql + QStringLiteral(" ORDER BY FIELD_ORDER"), values);
    QList<TCatalogueRow> rows;
    while (query.next()) {
        auto text = [&query](int column) { return query.value(column).toString(); };
        rows.append({.Order = number(text(7)),
                     .FieldName = text(0),
                     .DisplayName = text(1),
                     .FieldType = text(2),
                     .FindType = text(5),
                     .Width = number(text(3)),
                     .DisplayWidth = number(text(4)),
                     .OrderType = text(6)});
    }
    return rows;
}

const QList<TCatalogueRow>& SchoolDefaultCatalogue(const TDatabase& database,
                                                   const TCatalogueProfile& profile) {
    if (profile.PrimarySchoolDefaults.isEmpty())
        return profile.Defaults;
    QSqlQuery option = database.exec(QStringLiteral("SELECT AUTO_ID FROM SYS_ID_TABLE WHERE NAME_ID = ?"),
                                     {QStringLiteral("小学")});
    return option.next() && option.value(0).toString() == YesText ? profile.PrimarySchoolDefaults
                                                                  : profile.Defaults;
}

QList<TCatalogueRow> LaidOutCatalogue(const TDatabase& database, const TCatalogueProfile& profile,
                                      const QString& year) {
    QList<TCatalogueRow> rows = ReadCatalogue(database, profile, year);
    return rows.isEmpty() ? SchoolDefaultCatalogue(database, profile) : rows;
}

void InsertCatalogueRow(const TDatabase& database, const TCatalogueProfile& profile, const TCatalogueRow& row,
                        const QString& year) {
    QString columns = Columns;
    QString marks = QStringLiteral("?, ?, ?, ?, ?, ?, ?, ?");
    QVariantList values{row.FieldName,
                        row.DisplayName,
                        row.FieldType,
                        row.Width,
                        row.DisplayWidth,
                        row.FindType,
                        row.OrderType.isEmpty() ? QVariant() : QVariant(row.OrderType),
                        row.Order};
    if (profile.PerYear()) {
        columns = profile.YearColumn + QStringLiteral(", ") + columns;
        marks += QStringLiteral(", ?");
        values.prepend(year);
    }
    database.exec(QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)").arg(profile.Table, columns, marks),
                  values);
}

bool SeedCatalogue(TDatabase& database, const TCatalogueProfile& profile, const QString& year,
                   const QList<TCatalogueRow>& rows) {
    TTransaction transaction(database);
    QString count = QStringLiteral("SELECT COUNT(*) FROM ") + profile.Table;
    QVariantList values;
    if (profile.PerYear()) {
        count += QStringLiteral(" WHERE ") + profile.YearColumn + QStringLiteral(" = ?");
        values << year;
    }
    QSqlQuery existing = database.exec(count, values);
    if (existing.next() && existing.value(0).toInt() > 0)
        return false;
    for (const TCatalogueRow& row : rows)
        InsertCatalogueRow(database, profile, row, year);
    transaction.commit();
    return true;
}

void WriteCatalogueRow(TDataSet& dataSet, const TCatalogueProfile& profile, const TCatalogueRow& row,
                       const QString& year) {
    auto set = [&dataSet](const char* name, const QString& value) {
        dataSet.FieldByName(QLatin1String(name))->SetAsString(value);
    };
    set("FIELD_NAME", row.FieldName);
    set("FIELD_DISPLAY_NAME", row.DisplayName);
    set("FIELD_TYPE", row.FieldType);
    set("FIELD_FIND_TYPE", row.FindType);
    set("FIELD_WIDTH", QString::number(row.Width));
    set("FIELD_DISPLAY_WIDTH", QString::number(row.DisplayWidth));
    set("FIELD_ORDER", QString::number(row.Order));
    if (!row.OrderType.isEmpty())
        set("FIELD_ORDER_TYPE", row.OrderType);
    if (profile.PerYear())
        dataSet.FieldByName(profile.YearColumn)->SetAsString(year);
}

TCatalogueColumns CatalogueColumns(const TCatalogueProfile& profile, const QList<TCatalogueRow>& rows) {
    TCatalogueColumns columns;
    columns.FieldsData.setLength(profile.ArrayLength);
    columns.ListPrintFields.setLength(profile.ListPrintLength);
    columns.SheetPrintFields.setLength(profile.SheetPrintLength);
    for (int i = 1; i < profile.ListPrintLength; ++i)
        columns.ListPrintFields[i] = TPrintFields{.Master = true};
    for (int i = 1; i < profile.SheetPrintLength; ++i)
        columns.SheetPrintFields[i] = TPrintFields{.Master = true};
    // The column descriptions and the print lists count their places apart.
    int column = 0;
    int print = 0;
    columns.FieldOrder = profile.LeadingFields;
    auto addFixed = [&](const TCatalogueFixedColumn& fixed) {
        if (fixed.HasColumn())
            columns.FieldsData[column++] = fixed.Column;
        if (fixed.Prints()) {
            if (!fixed.ListPrint.FieldName.isEmpty())
                columns.ListPrintFields[print] = fixed.ListPrint;
            if (!fixed.SheetPrint.FieldName.isEmpty())
                columns.SheetPrintFields[print] = fixed.SheetPrint;
            ++print;
        }
    };
    for (const TCatalogueFixedColumn& fixed : profile.LeadingColumns) {
        addFixed(fixed);
        if (fixed.HasColumn() && fixed.OrderAfterField.isEmpty())
            columns.FieldOrder << fixed.Column.FieldName;
    }
    if (rows.isEmpty())
        return columns;
    const qsizetype firstRow = columns.FieldOrder.size();

    // The trailing columns keep their places: the catalogue gets what they leave.
    int trailingColumns = 0;
    int trailingPrints = 0;
    for (const TCatalogueFixedColumn& fixed : profile.TrailingColumns) {
        trailingColumns += fixed.HasColumn() ? 1 : 0;
        trailingPrints += fixed.Prints() ? 1 : 0;
    }
    const int lastColumn = profile.ArrayLength - trailingColumns;
    const int lastPrint = std::min(profile.ListPrintLength, profile.SheetPrintLength) - trailingPrints;
    columns.SortCaptions = profile.LeadingSortCaptions;
    columns.SortFields = profile.LeadingSortFields;
    for (const TCatalogueRow& row : rows) {
        const bool findEntry = profile.FindEntries.contains(row.FieldName);
        if (column + (findEntry ? 2 : 1) > lastColumn || print + 1 > lastPrint)
            break;
        TFieldsData field = CatalogueFieldColumn(profile, row);
        if (profile.FieldFooters.contains(row.FieldName))
            field.FooterKind = profile.FieldFooters.value(row.FieldName);
        if (profile.FieldFindCaptions.contains(row.FieldName))
            field.FindCaption = profile.FieldFindCaptions.value(row.FieldName);
        columns.FieldsData[column++] = field;
        if (findEntry)
            columns.FieldsData[column++] = profile.FindEntries.value(row.FieldName);
        columns.ListPrintFields[print] = CataloguePrintField(row.FieldName, row.DisplayName, true);
        columns.SheetPrintFields[print] = CataloguePrintField(row.FieldName, row.DisplayName, false);
        ++print;
        if (profile.Captions)
            profile.Captions->set(row.FieldName, row.DisplayName);
        if (row.OrderType == YesText) {
            columns.SortCaptions << row.DisplayName;
            columns.SortFields << row.FieldName;
        }
        if (!columns.FieldOrder.contains(row.FieldName))
            columns.FieldOrder << row.FieldName;
        for (const TCatalogueFixedColumn& fixed : profile.LeadingColumns) {
            if (fixed.OrderAfterField == row.FieldName &&
                !columns.FieldOrder.contains(fixed.Column.FieldName))
                columns.FieldOrder << fixed.Column.FieldName;
        }
    }
    if (!profile.InsertedFields.isEmpty()) {
        qsizetype at = columns.FieldOrder.indexOf(profile.InsertedBefore);
        if (profile.InsertedBefore.isEmpty() || at < 0)
            at = std::min(firstRow + profile.InsertedAfter, columns.FieldOrder.size());
        for (const QString& field : profile.InsertedFields)
            columns.FieldOrder.insert(at++, field);
    }
    columns.SortCaptions += profile.TrailingSortCaptions;
    columns.SortFields += profile.TrailingSortFields;
    for (const TCatalogueFixedColumn& fixed : profile.TrailingColumns)
        addFixed(fixed);
    return columns;
}
