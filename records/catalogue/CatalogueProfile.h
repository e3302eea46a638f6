#pragma once

#include "framework/QVTypes.h"

#include <QList>
#include <QMap>
#include <QString>
#include <QStringList>

class TFieldCaptions;

// One row of a field catalogue: which field stands in which slot of the record, under which
// caption, with which input mode, and whether it is offered as a sort key.
struct TCatalogueRow {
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

// A column that a list window puts before or after the catalogue's fields, and what its two
// print-field lists offer at that place: each part may be missing (an entry of the record sheet
// only, a find entry that prints nothing). An empty print entry keeps its place in its list.
struct TCatalogueFixedColumn {
    TFieldsData Column;
    TPrintFields ListPrint;
    TPrintFields SheetPrint;
    // The list's fields take a leading column first, unless it follows this catalogue field
    // (the staff member's department after the name).
    QString OrderAfterField;

    bool HasColumn() const { return !Column.FieldName.isEmpty(); }
    bool Prints() const { return !ListPrint.FieldName.isEmpty() || !SheetPrint.FieldName.isEmpty(); }
};

// A print-field entry of the window's own dataset: offered in the template designer's master
// list, and in its detail list when the list printout prints it row by row.
inline TPrintFields CataloguePrintField(const QString& field, const QString& caption, bool detail) {
    return TPrintFields{.FieldName = field,
                        .Caption = caption,
                        .DataSetKind = QStringLiteral("M"),
                        .Master = true,
                        .Detail = detail};
}

// A column printed under its own caption: in both lists, row by row in the list printout.
inline TCatalogueFixedColumn ListedColumn(const TFieldsData& column) {
    return {column, CataloguePrintField(column.FieldName, column.Caption, true),
            CataloguePrintField(column.FieldName, column.Caption, false)};
}

// Where a list keeps each user's column layout of a school year: its grid-layout table, and the
// FORM_NAME made of the year's code between a prefix and a suffix.
struct TYearLayoutKey {
    QString Table;
    QString Prefix;
    QString Suffix;

    QString FormName(const QString& year) const { return Prefix + year + Suffix; }
};

// The field catalogue of one kind of record, as data: its table (one catalogue for the school,
// or one per school year in the year column), the rows a catalogue gets when it has none, and
// what its list window makes of it: the columns before and after the catalogue's fields, the
// alias of the catalogue's fields in the list's statement, the footers and find entries some
// fields have of their own, the print-field lists, the sort choices, where the captions are kept
// for the other windows, and the table of the list grid's stored layouts.
struct TCatalogueProfile {
    QString Table;
    // Empty for a catalogue of the whole school.
    QString YearColumn;
    QList<TCatalogueRow> Defaults;
    // The rows a primary school's catalogue gets instead (the score sheet's nine subjects), by the
    // program's option "小学" at the time; empty when every school gets the defaults.
    QList<TCatalogueRow> PrimarySchoolDefaults;

    // The lengths of the column descriptions and of the two print-field lists. The column
    // descriptions hold the leading columns, the catalogue's fields in slot order, then the
    // trailing columns; the print lists the same places counted apart (a find entry takes no
    // print place, a sheet-only entry no column).
    int ArrayLength = 68;
    int ListPrintLength = 68;
    int SheetPrintLength = 68;
    // Fields the list puts before all others without a column description of their own (the
    // staff's hidden department key).
    QStringList LeadingFields;
    QList<TCatalogueFixedColumn> LeadingColumns;
    QString FieldAlias;
    // A footer that a field has instead of its kind's (the staff number's text, the count under
    // the staff name), and a fixed value list a field is found by (the staff sex).
    QMap<QString, QString> FieldFooters;
    QMap<QString, QString> FieldFindCaptions;
    // The fields whose values are kept apart from the others of their kind (the student number,
    // the staff number): their descriptions say so (TFieldsData::KeptApart), wherever the
    // catalogue's fields are listed, edited and found.
    QStringList KeptApartFields;
    // A find-only entry that follows a field's column (the staff birthday found by month and day).
    QMap<QString, TFieldsData> FindEntries;
    QList<TCatalogueFixedColumn> TrailingColumns;
    // Fields of the list's own that stand among the catalogue's in the list (the score list's
    // average and total): before the catalogue field InsertedBefore where the catalogue has it,
    // otherwise after its first InsertedAfter fields.
    QStringList InsertedFields;
    QString InsertedBefore;
    int InsertedAfter = 0;
    // The sort choices around the catalogue's sort keys.
    QStringList LeadingSortCaptions;
    QStringList LeadingSortFields;
    QStringList TrailingSortCaptions;
    QStringList TrailingSortFields;
    // The program-wide captions of the record's fields, which the catalogue's rows set: only for
    // a catalogue of the whole school. A school year's windows name its fields by their own
    // year's catalogue, which a program-wide caption of another year's window would stand over.
    TFieldCaptions* Captions = nullptr;

    // The stored column layouts of the list grid: per school year under the year's code after
    // the prefix (the score list's "SelectStudentsSubjectForm001"), otherwise under the grid's
    // own form name.
    QString LayoutTable;
    QString LayoutPrefix;
    // The stored layouts of the other lists laid out from a school year's catalogue (the score
    // statistics' grids beside the score list): a change of the catalogue drops every user's of
    // them too, or a field it adds would stay hidden there.
    QList<TYearLayoutKey> OtherLayouts;
    // Shown when the designer is asked for outside a school year.
    QString NoYearPrompt;

    bool PerYear() const { return !YearColumn.isEmpty(); }
};
