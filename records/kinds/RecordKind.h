#pragma once

#include <QList>
#include <QString>
#include <QStringList>

class TDatabase;
struct TAttachmentProfile;
struct TCatalogueProfile;
struct TNoteProfile;
struct TPhotographProfile;
struct TSlotDialogProfile;

// Which purge of the data-purge window empties a kind's rows: all student data or all staff
// data. A kind that hangs on another goes with the purge of the one it hangs on.
enum class TPurgeGroup { None, Students, Staff };

// What a failing step of a delete says: when the record itself is deleted, and when it goes with
// the record it hangs on ("该学生成绩的图片资料删除过程发生错误" from the score list,
// "该学生的成绩的图片资料删除过程发生错误" with the student). Empty: the database's error reaches the
// caller, which says what failed in its own words.
struct TStepFailure {
    QString Alone;
    QString WithOwner;
};

struct TKindAttachments {
    const TAttachmentProfile* Profile = nullptr;
    TStepFailure Failure;
};

// Profiles that share a note table (the staff's resume and note) make one step, with the
// message of the first.
struct TKindNote {
    const TNoteProfile* Profile = nullptr;
    TStepFailure Failure;
};

// Rows another table keeps under a record's key (a school year's import column map): removed
// with the record, and left by the purges, which empty the data and keep the settings.
struct TKeyedRows {
    QString Table;
    QString Column;
};

// How a kind's records are laid out by the fields of the school year they are in, for the roads
// that put them into another year (a student moved, his score records with him): the rules of
// the fields' slots, the year's catalogue, and the caption that names the kind to the office.
// Once an owner's records are laid out anew, what they derive from their fields (the score
// totals) is written again by the year's.
struct TKindLayout {
    const TSlotDialogProfile* Slots = nullptr;
    const TCatalogueProfile* Catalogue = nullptr;
    QString Caption;
    void (*Rederive)(const TDatabase& database, const QString& year, const QString& ownerKey) = nullptr;
};

// A kind whose records are the nodes of a tree kept in its own table (the school years, grades
// and classes; the departments): the column naming a node's parent, the parent key of the top
// nodes (no row holds it), the column of the name a window shows for a node, the kinds of record
// placed in a node, which a delete of the node asks about with its children (by their owner or
// place column), and the captions that name a node and those records to the office
// ("学年班级(节点)", "学生资料").
struct TKindTree {
    QString ParentColumn;
    QString NameColumn;
    QString Top;
    QStringList Members;
    QString NodeCaption;
    QString MembersCaption;

    bool IsTree() const { return !ParentColumn.isEmpty(); }
};

// A kind of record and what hangs on it, said once by its member and registered with the kit
// (RecordKinds): the deletes of its records, the list of attachment tables, the purges and the
// start-up recovery are derived from it.
struct TRecordKind {
    QString Name;
    QString Table;
    QString KeyColumn;
    // The kind this one hangs on, and the column of Table that holds that record's key: the
    // records go with it (a student's score records, a class's teachers).
    QString Owner;
    QString OwnerColumn;
    // For a kind that hangs on no kind of record, the column of Table that names where a record
    // stands all the same, which a move changes (a staff member's department): a window writes
    // the record only where it still stands as the window read it.
    QString PlaceColumn;
    // For a kind that hangs on no kind, what a write refused for a record of it, or of what hangs
    // on it, that another copy moved says: where the record moved.
    QString MovedWords;
    TKindTree Tree;
    // Said when the rows fail to go with the record they hang on.
    QString RowsFailure;
    QList<TKindAttachments> Attachments;
    QList<TKindNote> Notes;
    const TPhotographProfile* Photograph = nullptr;
    // The field catalogues kept per record (a school year's), with the users' stored layouts of
    // the lists laid out from them; settings like KeyedRows.
    QList<const TCatalogueProfile*> Catalogues;
    QList<TKeyedRows> KeyedRows;
    // Set on a kind that hangs on nothing.
    TPurgeGroup Purge = TPurgeGroup::None;
    // Tables of the kind's shape that the purge empties besides (the students' print record).
    QStringList PurgedTables;
    TKindLayout Layout;

    // A kind without a table of its own is what a member keeps under the key of the record it
    // hangs on (a school year's score sheet and its lists' layouts): its catalogues and keyed
    // rows go with that record.
    bool HasRecords() const { return !Table.isEmpty(); }
    // Whether the records are laid out by a school year's fields.
    bool LaidOut() const { return Layout.Slots && Layout.Catalogue; }
};
