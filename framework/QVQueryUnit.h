#pragma once

#include "framework/QVGlobal.h"
#include "framework/QVRecordPlace.h"
#include "framework/QVTypes.h"
#include "platform/db/TQuery.h"
#include "platform/db/TUpdateSQL.h"

#include <QHash>
#include <QStringList>
#include <QVariantList>
#include <functional>
#include <memory>
#include <optional>

class QWidget;
class TQVDataSource;
class TQVDBGrid;
class TQVNDBGrid;
class TQVTreeView;

// The dataset every data window edits: the query with the window's descriptions of its fields,
// its insert rules, its checks before saving and the values stamped on every edit, record-status
// locks, an optional detail table, and its own way of writing a record: through a second, live
// query addressed by the record's key and built from the window's update statements.
class TQVQuery : public TQuery {
public:
    explicit TQVQuery(QWidget* owner = nullptr);
    ~TQVQuery() override;

    // --- published properties
    QString TableName() const { return m_tableName; }
    // Outside loading, a new table name also replaces the SQL text with a select of the table.
    void SetTableName(const QString& name);
    // Set while a window assigns its design-time properties, so that the table name leaves the
    // SQL the window gave alone.
    bool Loading = false;
    // True when the dataset is open and not in the middle of opening.
    bool Active() const override;
    QString ActiveControl;
    TSqlType SqlType = urStandard;
    TColor ColorOnFocus = 0x000000;
    bool ActiveStatus = false;
    // Each assignment adds one status in which records may be edited and deleted.
    void SetStatusEditValue(const QString& status);
    // Each assignment adds one status in which records may not be edited or deleted.
    void SetStatusEditEndValue(const QString& status);
    TQVQuery* QyMaster = nullptr;
    TQVQuery* QyDetail = nullptr;
    QString KeyValue;
    QString DetailTable;
    TQVDBGrid* DBGride = nullptr;
    TQVNDBGrid* DBNGride = nullptr;
    QString DetailDError;
    TQVDataSource* QVDS = nullptr;
    QString StatusMsg;
    bool UpDateTable = false;
    bool NotEdit = false;

    // --- public fields
    QString Period;
    QString Day;
    QString UserName;
    QString Today;
    bool Silent = false;
    bool NoDeleteConfirm = false;
    bool NoApply = false;
    bool BySQL = false;
    bool Done = false;
    TQueryChildOpen ChildOpen;
    // The values the window works out from its record (a score record's total and average),
    // set on the row the save writes: on a save by statement, the row as stored with the
    // window's changes over it, inside the save's transaction, so that what another window
    // stored meanwhile counts; the window then shows the row as written.
    std::function<void(TQuery& row)> DeriveOnSave;
    // The rows whose current one owns the records this dataset adds (a student's score records:
    // the students list), as the window read them: a record is added only while its owner
    // stands where they read it, by the layout the window took from there.
    const TDataSet* OwnerRows = nullptr;
    // The tree that shows the records this dataset adds under (a class of the students list, a
    // node's parent), and the table of its nodes: a record is added under a node only while the
    // node stands in the table as the tree shows it, not under another node given its code.
    const TQVTreeView* OwnerTree = nullptr;
    QString OwnerTreeTable;
    // Asked as a write is about to happen, whichever window or command leads to it: a save or a
    // delete asks the right to add (which goes with adding, editing and deleting), a verify the
    // right to verify. False, once the user is told why, refuses the write: nothing is written and
    // the record stays as it was. The window whose records the query holds sets it.
    std::function<bool(TRightColumn right)> MayWrite;

    // --- the window's descriptions, shared with the window
    void SetFieldsData(const TFieldsDataArray& data) { m_fieldsData = data; }
    // The order the named fields take, first and in this order, each time the query opens,
    // before the user's stored column order applies; fields not named follow as selected.
    QStringList FieldOrder;
    void SetCheckData(const TCheckDataArray& data) { m_checkData = data; }
    void SetInsertData(const TInsertDataArray& data) { m_insertData = data; }
    void SetEditData(const TEditDataArray& data) { m_editData = data; }
    TFieldsDataArray& FieldsData() { return m_fieldsData; }
    TCheckDataArray& CheckData() { return m_checkData; }
    const TInsertDataArray& InsertData() const { return m_insertData; }

    // --- operations
    // A read that fails says why and aborts; the list then shows again what it showed when it
    // was last closed (its statement, parameters, rows and current row), so that a list read
    // anew for another node, find or order loses nothing while the database cannot be read.
    void OpenQuery();
    void CloseQuery();
    // Whether the last open showed again what the list showed before, without reading (under
    // ShownAgain): what the window lays out from the database stays as it was too.
    bool ShownAsBefore() const { return m_shownAsBefore; }
    // While one lives, the lists it names, opened on the statement and parameters of what each
    // showed when last closed, show that again without reading: a window put back on the node
    // whose list it shows, after the read for another node failed. Every other query reads.
    class ShownAgain {
    public:
        explicit ShownAgain(const QList<TQVQuery*>& lists)
            : m_lists(lists) {
            for (TQVQuery* list : m_lists)
                ++list->m_shownAgain;
        }
        ~ShownAgain() {
            for (TQVQuery* list : m_lists)
                --list->m_shownAgain;
        }
        ShownAgain(const ShownAgain&) = delete;
        ShownAgain& operator=(const ShownAgain&) = delete;

    private:
        QList<TQVQuery*> m_lists;
    };
    // False when an insert rule gave no value: it has said why, and the new record may be gone.
    bool AddRecord();
    void EditRecord();
    void SaveRecord();
    void CancelRecord();
    // The window's BeforeDelete handler runs first, inside the delete's transaction, while the
    // record and its detail rows are still there: it may refuse (abort), and it names the files
    // of the record with Database().removeFileAfterCommit(path), removed once the delete has
    // committed. The list loses the record after the commit.
    // A node of a tree (TRecordPlaceRule) goes only while the table holds the children and
    // members it held as the question was asked; else the delete is refused, writing nothing.
    void DeleteRecord();
    // Sets the current record's status, with the verifier (UserName) and the day (Today),
    // unless the table already holds it in that status; the list then shows the record as
    // stored. A record deleted meanwhile leaves the list, and the user is told; one another copy
    // moved since the list read it is refused with the word that it moved, as its delete is.
    void VerifyRecord(const QString& status);
    // The current record shown as the table holds it now, unless it is being edited or holds a
    // change not yet written. False when the table holds it no more, or holds it where another
    // copy moved it since the list was read: it has left the list, and the user is told.
    bool RefreshRecord();
    // For a batch over records of the list, inside its transaction: the word that another copy
    // moved one of those with the keys since the list read them; empty when none moved (one gone
    // is not moved).
    QString MovedRefusal(const QStringList& keys) const;
    bool GetActive() const { return Active(); }
    void ApplyFieldsData();

    // Insert rules and numbering.
    bool ApplyInsertData();
    bool GenerateInsertValue(int index, bool renumbering);
    bool RenumberField(const QString& fieldName);

    // Validation and checks.
    bool ValidateRecord();
    struct CheckStatement {
        QString sql; // with ? for each compared value; empty: skip the check
        QVariantList values;
        bool changed = false;
        bool isEmpty() const { return sql.isEmpty(); }
        bool operator==(const CheckStatement& o) const { return sql == o.sql && values == o.values; }
    };
    CheckStatement BuildCheckSQL(int index) const;
    void FocusFieldControl(const QString& fieldName) const;
    void ClearCheckOldValues();

    // The key of the current record from the window's modify statement: "COL = ?" terms joined
    // by " AND ", with the values (the old ones for an edit, the current ones for an insert).
    struct KeyWhere {
        QString text;
        QVariantList values;
        bool isEmpty() const { return text.isEmpty(); }
    };
    // Also readies the live statements of the save.
    KeyWhere BuildKeyWhere();

    void DeleteDetailRows(const QString& detailKey);
    void DeleteBySQL(const KeyWhere& key);

protected:
    void DoBeforeInsert() override;
    void DoBeforeEdit() override;
    void DoAfterOpen() override;
    void DoAfterScroll() override;
    void DoBeforePost() override;
    void DoBeforeDelete() override;
    void DoUpdateError(const EDatabaseError& error, TUpdateKind kind, TUpdateAction& action) override;

private:
    enum class Lock { None, Refused, Allowed };
    Lock lockOf(const QString& status) const;
    // The words that refuse the edit or the delete of a record with the status; empty when the
    // status locks nothing.
    QString lockWords(const QString& status, bool deleting) const;
    QString statusText() const;
    // The status the table holds for the record the key names: another copy of the program may
    // have verified it since the list was read. The list's own where no row can be read so.
    QString storedStatus(const KeyWhere& key) const;
    // The same for the current record.
    QString storedStatusText() const;
    void checkMasterLock(const char* operation) const;
    // Makes every field read-only for the controls while hold, and gives back those it made so.
    void holdFields(bool hold);
    void focusActiveControl() const;
    void focusFirstField() const;
    void takeCheckOldValues();
    // The message a failed check shows.
    QString checkMessage(const TCheckData& check) const;
    // Whether the field's description keeps its value apart (TFieldsData::KeptApart).
    bool keptApart(const QString& fieldName) const;
    // Takes the blanks off the values kept apart before the checks and the write.
    void bareKeptApartValues();
    KeyWhere keyWhere() const;
    // The key of the record whose field texts are given, in field order.
    KeyWhere keyWhere(const QStringList& texts) const;
    void refreshDetail();
    // The current record's values replaced by the table's, as already written; false, and the
    // record gone from the list, when the table holds it no more. Says nothing.
    bool takeStoredRecord();
    // The query set to select the table's row the key names (not opened).
    void selectRecord(TQuery& query, const KeyWhere& key) const;
    bool saveBySql(KeyWhere key, bool edited);
    // Where each record of the table stands as the window reads it (TRecordPlaceRule), by its key,
    // for a dataset that saves by statement.
    void readPlaces();
    // Inside the save's transaction: the word that the record being edited stands elsewhere than
    // the window read it, moved by another copy of the program; empty when it stands there or is
    // gone.
    QString movedSinceRead() const;
    // The text of the key that names the record in m_places: as read for an edit.
    QString placeKey() const;
    // Inside the save's transaction, for a record being added: the refusal when its owner (in
    // OwnerRows) stands elsewhere than those rows read it, or is gone; where the rows read no
    // place of it, the refusal when it is gone, or another node than OwnerTree shows. Empty when
    // it stands.
    QString ownerMisplaced() const;
    QStringList currentTexts() const;
    // False with exhausted set when the counter has no digits left for the next number that
    // no record holds.
    bool counterValue(const TInsertData& rule, QString& value, bool& exhausted);
    // Whether a record among those the rule counts holds the value (as BareValue gives it, for
    // a value kept apart).
    bool heldValue(const TInsertData& rule, const QString& value) const;
    // The highest code of the counter's digits that the rule's naming columns still name.
    QString namedHighest(const TInsertData& rule) const;
    // The value an identifier or counter rule gives a new record now, one no record holds; false
    // as counterValue.
    bool drawValue(const TInsertData& rule, QString& value, bool& exhausted);
    // The rule's field takes the value it drew, which the save may draw again.
    void giveDrawn(const TInsertData& rule, const QString& value);
    // Whether the field of the record being added still holds the value an insert rule drew for
    // it: the program's number, not the user's.
    bool holdsDrawnValue(const QString& fieldName) const;
    // Inside the save's transaction: each value drawn for the new record that it still has and
    // that a record among those its rule counts has taken since is drawn again, whatever a
    // duplicate check of the field compares. Returns whether any was; refusal says why one could
    // not be.
    bool drawTakenValuesAgain(QString& refusal);

    // The bound grids and the data source.
    void setActiveColor(bool on);
    void enableGrids();
    void recalcFooters(bool disableControls);

    QWidget* m_owner;
    QString m_tableName;
    QStringList m_allowed;
    bool m_allowedExists = false;
    QStringList m_refused;
    bool m_refusedExists = false;
    TFieldsDataArray m_fieldsData;
    TCheckDataArray m_checkData;
    TInsertDataArray m_insertData;
    TEditDataArray m_editData;
    bool m_hooked = false;
    bool m_opening = false;
    // What the list showed when last closed, to be shown again when the next read fails.
    struct Shown {
        QStringList sql;
        QMap<QString, QVariant> params;
        QVector<ColumnDef> columns;
        std::vector<QByteArray> rows;
        int recNo = 0;
        QHash<QString, QStringList> places;
        TRecordPlaceRule placeRule;
    };
    std::optional<Shown> m_shown;
    bool m_showingAgain = false;
    bool m_shownAsBefore = false;
    int m_shownAgain = 0;
    // The list as last shown, back in place; false when there is none.
    bool showAgain();
    bool m_beforePostRan = false;
    // Set while a verify writes: its save asked the right to verify instead.
    bool m_verifying = false;
    void askWrite(TRightColumn right) const;
    bool m_beforeDeleteRan = false;
    // What stood in the record (a node of a tree) as its delete asked the office, for the
    // delete's own transaction.
    TNodeContents m_askedContents;
    // The record whose save the database refused after it reached the cache: a cancel takes
    // it back out of the cache. 0: none.
    TBookmark m_refusedSave = 0;
    QStringList m_oldValues;
    // The fields holdFields made read-only.
    QStringList m_heldFields;
    // The values the insert rules drew for the record being added, by field.
    QHash<QString, QString> m_drawn;
    CheckStatement m_acceptedQuestion;
    TUpdateSQL m_liveUpdate;
    TRecordPlaceRule m_placeRule;
    QHash<QString, QStringList> m_places;
};
