#pragma once

#include <QHash>
#include <QString>
#include <QStringList>
#include <functional>
#include <optional>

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
    // What a refused write says: the record moved since it was read, in the words of the place
    // its kind stands in ("…移动到其它学年或班级，不能保存", "…移动到其它部门，不能保存"); the record
    // it is added under gone.
    QString MovedWords;
    QString OwnerGoneWords;

    // A node of a tree kept in one table (a school year, grade or class; a department) hangs on
    // a node of its own table, OwnerTable being Table: its top nodes hang on TopOwner, which no
    // row holds. Its place is its parent and its name, as a window shows it. A write to a node
    // goes only while it stands as the window read it: else it is refused with NodeGoneWords,
    // or with NodeReplacedWords (%1 the name it has now) where its code names another node or
    // a node renamed. A delete of a node asks the office about what stands in it, its children
    // and the records placed in it (Members: a class's students, a department's members of
    // staff), and goes only while the table holds that and nothing more; else it is refused
    // with NodeChangedWords.
    struct TPlacedRows {
        QString Table;
        QString KeyColumn;
        QString PlaceColumn;
    };
    QString Table;
    QString NameColumn;
    QString TopOwner;
    QList<TPlacedRows> Members;
    QString NodeGoneWords;
    QString NodeReplacedWords;
    QString NodeChangedWords;

    bool IsEmpty() const { return Select.isEmpty(); }
    bool IsTree() const { return !Table.isEmpty() && OwnerTable == Table; }
};

// A node of a tree: its place (its parent and name), the keys of its children, and of the records
// placed in it (each as its table and key).
struct TNodeContents {
    QStringList Place;
    QStringList Children;
    QStringList Members;

    bool IsEmpty() const { return Children.isEmpty() && Members.isEmpty(); }
    bool operator==(const TNodeContents&) const = default;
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
// names no owner's table, and for a tree's top. Throws on a database error.
bool OwnerStands(const TDatabase& database, const TRecordPlaceRule& rule, const QString& ownerKey);
// What stands in the node of the tree's rule with the key as stored now; nullopt when no node has
// the key. Throws on a database error.
std::optional<TNodeContents> ReadNodeContents(const TDatabase& database, const TRecordPlaceRule& rule,
                                              const QString& key);
// The name of the tree's node with the key as stored now; nullopt when no node has the key.
// Throws on a database error.
std::optional<QString> ReadNodeName(const TDatabase& database, const TRecordPlaceRule& rule,
                                    const QString& key);
// Why a write to the node with the key, read by the window in the place `read`, is refused as the
// table stands now (inside the write's transaction): the node gone, or its code another node's;
// empty when it stands as read, and for a rule of no tree. Throws on a database error.
QString NodeReadRefusal(const TDatabase& database, const TRecordPlaceRule& rule, const QString& key,
                        const QStringList& read);
// The words of a node read in the place `read` that stands in `now`; empty when they are one.
QString NodeReplacedRefusal(const TRecordPlaceRule& rule, const QStringList& read, const QStringList& now);
// Why a delete of the node, whose office was asked about `asked` (in the place the window read
// it), is refused as the table stands now (inside the delete's transaction): the node gone or
// another, or holding other than was asked; empty when it may go, and for a rule of no tree.
// Throws on a database error.
QString NodeDeleteRefusal(const TDatabase& database, const TRecordPlaceRule& rule, const QString& key,
                          const TNodeContents& asked);
