#pragma once

#include "records/catalogue/CatalogueProfile.h"

class TDataSet;
class TDatabase;

// The field catalogue of a kind of record read, seeded and turned into what a list window shows.

// The kind letter of a catalogue field type: "String" "C", "Integer" and "Float" "N", "Date" "D",
// anything else "C" (exact comparisons).
QString CatalogueFieldKind(const QString& fieldType);

// A catalogue field's list column: its kind from its type, numbers summed in the footer, the
// profile's alias.
TFieldsData CatalogueFieldColumn(const TCatalogueProfile& profile, const TCatalogueRow& row);

// The caption a catalogue's rows give a field (its first row of that name); empty where they
// have none.
QString CatalogueCaption(const QList<TCatalogueRow>& rows, const QString& field);

// The rows of an open catalogue dataset, in its order.
QList<TCatalogueRow> CatalogueRows(const TDataSet& catalogue);
// The rows of a school year's catalogue (of the school's, when the profile has no year column),
// by slot; empty when it has none. Throws on a database error.
QList<TCatalogueRow> ReadCatalogue(const TDatabase& database, const TCatalogueProfile& profile,
                                   const QString& year = {});

// The rows an empty catalogue gets: a primary school's own where the profile has them (the
// program option "小学" on).
const QList<TCatalogueRow>& SchoolDefaultCatalogue(const TDatabase& database,
                                                   const TCatalogueProfile& profile);
// The layout a school year's records are shown in: its catalogue, or, for a year that has none
// yet, the rows its windows give it. Throws on a database error.
QList<TCatalogueRow> LaidOutCatalogue(const TDatabase& database, const TCatalogueProfile& profile,
                                      const QString& year);

// Writes a row of the catalogue; throws on a database error.
void InsertCatalogueRow(const TDatabase& database, const TCatalogueProfile& profile, const TCatalogueRow& row,
                        const QString& year = {});
// Gives a catalogue without a single row the given rows in one transaction: all of them or, on an
// error (thrown), none. A catalogue with any row keeps what it has. True when the rows were
// written.
bool SeedCatalogue(TDatabase& database, const TCatalogueProfile& profile, const QString& year,
                   const QList<TCatalogueRow>& rows);
// The same with the profile's default rows.
inline bool SeedCatalogue(TDatabase& database, const TCatalogueProfile& profile, const QString& year = {}) {
    return SeedCatalogue(database, profile, year, profile.Defaults);
}
// Sets the columns of the current row of a catalogue dataset (in insert or edit state).
void WriteCatalogueRow(TDataSet& dataSet, const TCatalogueProfile& profile, const TCatalogueRow& row,
                       const QString& year = {});

// What a list window makes of its catalogue, in fresh arrays (the query, the grid and the find
// dialog share the arrays they are handed): its column descriptions, the two print-field lists,
// the sort choices, and the order of the list's fields (the leading fields and columns, then the
// catalogue's in slot order with the profile's inserted fields among them).
struct TCatalogueColumns {
    TFieldsDataArray FieldsData;
    TPrintFieldsArray ListPrintFields;
    TPrintFieldsArray SheetPrintFields;
    QStringList SortCaptions;
    QStringList SortFields;
    QStringList FieldOrder;
};

// The columns of a catalogue's rows; the rows' captions are stored in the profile's captions.
TCatalogueColumns CatalogueColumns(const TCatalogueProfile& profile, const QList<TCatalogueRow>& rows);
