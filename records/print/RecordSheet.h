#pragma once

#include <QList>
#include <QString>
#include <QStringList>
#include <functional>
#include <memory>

class TDataSet;
class TQuery;

// A memo table whose row of the record goes onto the sheet (the student's note; the staff
// member's note and resume).
struct TSheetMemo {
    QString Table;
    QString KeyColumn;
    QStringList Columns;
};

// A field of the sheet read from another dataset of the window (the class name of the class).
struct TSheetLookup {
    QString Field;
    QString KeyField;
    QString LookupKeyField;
    QString ResultField;
};

// One member's record sheet: the print table that gives the one row its shape (never written),
// the record's key, its memos, its look-ups and its photograph (the column that holds the
// photograph's kind as an upper-case extension, the field that takes the picture, and where
// the photograph of a record lies).
struct TRecordSheetProfile {
    QString Name;
    QString PrintTable;
    QString KeyColumn;
    QList<TSheetMemo> Memos;
    QList<TSheetLookup> Lookups;
    QString PhotoKindColumn;
    QString PhotoField;
    std::function<QString(const QString& key)> PhotoFile;
};

// The one-record sheet of a list window: one row in the cache of a query over the print table,
// made of the current rows of the window's datasets, the record's memos and its photograph as
// a bitmap. The row is never written; Close drops it.
class TRecordSheet {
public:
    explicit TRecordSheet(const TRecordSheetProfile& profile);
    ~TRecordSheet();

    // The query the sheet is printed from; created by the first Prepare.
    TQuery* Query() const { return m_query.get(); }

    // Fills the row from the current rows of the sources, in order (a later source's field
    // wins over an earlier one of the same name); the last source's row is the record, whose
    // key finds the memos and the photograph. `lookups` gives the dataset of each of the profile's look-ups,
    // in order. False, with the query open and empty, when the last source has no row: a template
    // then prints the sheet without a record. A photograph that cannot be read is reported and left
    // out: the sheet is still this record's.
    bool Prepare(const QList<const TDataSet*>& sources, const QList<TDataSet*>& lookups = {});
    // Drops the prepared row.
    void Close();

private:
    // Puts the record's photograph on the sheet: the file named and why, when it cannot be read.
    QString loadPhotograph(const QString& key, const QString& kind);

    const TRecordSheetProfile& m_profile;
    std::unique_ptr<TQuery> m_query;
};
