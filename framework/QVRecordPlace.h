#pragma once

#include <QHash>
#include <QString>
#include <QStringList>
#include <functional>

class TDatabase;

// Where a record of a table stands: the keys of the records it hangs on, up to one that hangs on
// nothing (a student: his class; a score record: its student and the student's class; a note or a
// document: its record's place with that record). Another copy of the program may move a record
// (a student into another class or school year, with everything hanging on him laid out anew):
// a window's save writes a record only where it still stands as the window read it.
struct TRecordPlaceRule {
    // The record's own key, a column of the table.
    QString KeyColumn;
    // The column of the table that names the record it hangs on: the first key of its place.
    QString OwnerColumn;
    // The statement that reads the key and the place: the table as T0, joined to the tables of
    // what it hangs on, without its condition.
    QString Select;
    // The table of the record it hangs on and that table's key: a record is added only under an
    // owner that still stands, even where no window read the owner's place (a class of the tree).
    QString OwnerTable;
    QString OwnerKeyColumn;

    bool IsEmpty() const { return Select.isEmpty(); }
};

// The record kit tells the rule of a table from the kinds of record registered; without it, and
// for a table no kind names, the rule is empty: a record has no place but its key.
void SetRecordPlaceRules(std::function<TRecordPlaceRule(const QString& table)> rules);
TRecordPlaceRule RecordPlaceRule(const QString& table);

// The places of the records with the keys, as stored now, by key: a key no record holds is left
// out. Throws on a database error.
QHash<QString, QStringList> ReadRecordPlaces(const TDatabase& database, const TRecordPlaceRule& rule,
                                             const QStringList& keys);
// Whether the record the rule's records hang on by this key is stored now; true for a rule that
// names no owner's table. Throws on a database error.
bool OwnerStands(const TDatabase& database, const TRecordPlaceRule& rule, const QString& ownerKey);
