#pragma once

#include "platform/db/TField.h"

#include <QByteArray>
#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <QVector>
#include <functional>
#include <memory>
#include <vector>

class EDatabaseError;

enum class TDataSetState { dsInactive, dsBrowse, dsEdit, dsInsert };
enum class TUpdateKind { ukModify, ukInsert, ukDelete };
enum class TUpdateStatus { usUnmodified, usModified, usInserted, usDeleted };
// What the update-error handler decides: fail (the error propagates), abort (silently),
// skip the row, retry it, or take it as applied.
enum class TUpdateAction { uaFail, uaAbort, uaSkip, uaRetry, uaApplied };

using TBookmark = quint64;

// Something shown from a dataset (a data source, a grid model): told when the state, the
// data or the current row change, and asked to flush typed text before a post. A link knows
// the dataset it listens to; destroying either side unhooks the other.
class TDataLink {
public:
    TDataLink() = default;
    TDataLink(const TDataLink&) = delete;
    TDataLink& operator=(const TDataLink&) = delete;
    virtual ~TDataLink();

    TDataSet* LinkedDataSet() const { return m_linked; }
    // Listens to dataSet instead of the one before (nullptr: to none).
    void LinkTo(TDataSet* dataSet);

    virtual void DataSetStateChanged() {}
    // Rows or fields changed as a whole (open, close, delete, re-enabled controls).
    virtual void DataSetChanged() {}
    // A value of the current record changed; field is null when all may have.
    virtual void RecordChanged(TField* field) {}
    virtual void DataSetScrolled() {}
    virtual void UpdateData() {}
    // The dataset is being destroyed; LinkedDataSet() already reads null. A link forgets what
    // it held of the dataset here and calls no one back: the dataset is often a member of a
    // window being destroyed (see TDataSource).
    virtual void DataSetDestroyed() {}

private:
    friend class TDataSet;
    TDataSet* m_linked = nullptr;
};

// The dataset: rows held in memory with a current record, fields, states, navigation,
// bookmarks, editing with before/after events, and cached updates with a change log.
// Subclasses fill the rows (InternalOpen) and write changes (ApplyChange).
class TDataSet {
public:
    using Event = std::function<void(TDataSet&)>;
    using UpdateErrorEvent =
        std::function<void(TDataSet&, const EDatabaseError&, TUpdateKind, TUpdateAction&)>;

    TDataSet();
    virtual ~TDataSet();
    TDataSet(const TDataSet&) = delete;
    TDataSet& operator=(const TDataSet&) = delete;

    QString Name;

    // --- state
    TDataSetState State() const { return m_state; }
    virtual bool Active() const { return m_state != TDataSetState::dsInactive; }
    // Open, whatever a subclass's Active() says: what shows the rows (grids, footers) goes by
    // this, so that it can show them while the dataset is still finishing its opening.
    bool IsOpen() const { return m_state != TDataSetState::dsInactive; }
    void SetActive(bool active);
    void Open();
    void Close();
    bool Editing() const { return m_state == TDataSetState::dsEdit || m_state == TDataSetState::dsInsert; }
    bool Modified() const { return m_modified; }

    // --- fields, in display order
    int FieldCount() const { return int(m_fields.size()); }
    TField* Fields(int index) const { return m_fields.at(size_t(index)); }
    TField* FindField(const QString& name) const;
    // Throws EDatabaseError when there is no such field.
    TField* FieldByName(const QString& name) const;
    int FieldIndexOf(const TField* field) const;
    void MoveField(TField* field, int index);
    // A lookup field, kept across opens.
    void AddLookupField(const QString& name, const QString& keyFields, TDataSet* lookupDataSet,
                        const QString& lookupKeyFields, const QString& resultField, int size = 20);

    // --- rows and navigation
    int RecordCount() const { return int(m_rows.size()); }
    bool IsEmpty() const { return m_rows.empty(); }
    // 1-based; 0 when there is no current record.
    int RecNo() const { return m_rows.empty() ? 0 : m_current + 1; }
    void SetRecNo(int recNo);
    bool Bof() const { return m_bof; }
    bool Eof() const { return m_eof; }
    void First();
    void Last();
    void Next();
    void Prior();
    int MoveBy(int distance);
    // Finds the first row whose fields (";"-separated) equal the values and makes it current.
    bool Locate(const QString& fields, const QVariantList& values, bool caseInsensitive = false);
    bool Locate(const QString& field, const QVariant& value) { return Locate(field, QVariantList{value}); }
    // The value of resultField in the first row matching, without moving the current row.
    // Found through an index of the rows by those key fields, built at the first look-up and
    // again after the rows or their values change: a grid's lookup column reads one value per
    // row and per painted cell.
    QVariant Lookup(const QString& keyFields, const QVariantList& values, const QString& resultField) const;
    TBookmark GetBookmark() const;
    bool BookmarkValid(TBookmark bookmark) const;
    void GotoBookmark(TBookmark bookmark);

    // A value of any row without moving the current row (grids read their cells this way).
    QVariant RowValue(int row, const TField* field) const;
    QString RowText(int row, const TField* field) const { return field->Text(RowValue(row, field)); }
    // Whether a value of any row is null, without making the value (a count over every row).
    bool RowIsNull(int row, const TField* field) const;

    // --- editing
    void Edit();
    void Append();
    void Post();
    void Cancel();
    void Delete();
    // Posts or cancels a pending edit before moving on.
    void CheckBrowseMode();
    // Asks the data links to write their pending text into the fields.
    void UpdateRecord();

    // --- controls
    void DisableControls();
    void EnableControls();
    bool ControlsDisabled() const { return m_disableCount > 0; }
    void AddDataLink(TDataLink* link);
    void RemoveDataLink(TDataLink* link);

    // --- cached updates
    bool CachedUpdates() const { return m_cachedUpdates; }
    void SetCachedUpdates(bool cached);
    bool UpdatesPending() const;
    TUpdateStatus UpdateStatus() const;
    // Writes every pending change, in the order made, inside one transaction; on a failure
    // none is written and all stay pending. A change that the update-error handler skips stays
    // pending, and the result is then false: true only when every change was written.
    bool ApplyUpdates();
    void CommitUpdates();
    void CancelUpdates();
    // Takes back the current record's pending change (editing included): a pending new record
    // leaves the list, a pending edit gets its values as read back.
    void RevertRecord();
    // Posts or deletes the current record in the cache as already written: used where the
    // change went to the table by statement, so that a later apply does not write it again.
    void PostCommitted();
    void DeleteCommitted();

    // --- events, in the order the engine fires them
    Event BeforeOpen, AfterOpen, BeforeClose, AfterClose;
    Event BeforeInsert, OnNewRecord, AfterInsert;
    Event BeforeEdit, AfterEdit;
    Event BeforePost, AfterPost;
    Event BeforeCancel, AfterCancel;
    Event BeforeDelete, AfterDelete;
    Event BeforeScroll, AfterScroll;
    UpdateErrorEvent OnUpdateError;

    // --- for fields
    QVariant FieldValue(const TField* field) const;
    void SetFieldValue(TField* field, const QVariant& value);
    QVariant FieldOldValue(const TField* field) const;

protected:
    struct ColumnDef {
        QString name;
        ColumnType type;
    };
    // Runs the statement and hands back the columns and the rows (encoded with RowCodec).
    virtual void InternalOpen(QVector<ColumnDef>& columns, std::vector<QByteArray>& rows) = 0;
    // Writes one change to the table (outside the cache). Throws on failure.
    virtual void ApplyChange(TUpdateKind kind, const QVector<QVariant>& values,
                             const QVector<QVariant>& oldValues) = 0;
    virtual void InternalClose() {}
    // Brackets an apply of cached updates: all of it is written or none.
    virtual void BeginApply() {}
    virtual void EndApply(bool commit) {}

    // Event hooks; a subclass that takes an event over overrides its hook and calls the
    // base to run the window's handler.
    virtual void DoBeforeOpen() { fire(BeforeOpen); }
    virtual void DoAfterOpen() { fire(AfterOpen); }
    virtual void DoBeforeInsert() { fire(BeforeInsert); }
    virtual void DoAfterInsert() { fire(AfterInsert); }
    virtual void DoBeforeEdit() { fire(BeforeEdit); }
    virtual void DoAfterEdit() { fire(AfterEdit); }
    virtual void DoBeforePost() { fire(BeforePost); }
    virtual void DoBeforeDelete() { fire(BeforeDelete); }
    virtual void DoAfterScroll() { fire(AfterScroll); }
    virtual void DoUpdateError(const EDatabaseError& error, TUpdateKind kind, TUpdateAction& action);

    void fire(const Event& event) {
        if (event)
            event(*this);
    }
    // Column names of the rows, by slot.
    const QVector<ColumnDef>& Columns() const { return m_columns; }
    // The rows as the dataset holds them, encoded as InternalOpen hands them.
    std::vector<QByteArray> RowsData() const;
    QVector<QVariant> CurrentValues() const;
    QVector<QVariant> CurrentOldValues() const;

private:
    struct Row {
        QByteArray data;
        QByteArray original; // the row as read, while a cached change is pending
        TBookmark id = 0;
        TUpdateStatus status = TUpdateStatus::usUnmodified;
        quint64 changeSeq = 0;
    };

    void setState(TDataSetState state);
    void postRecord();
    void finishPost();
    void removeCurrent();
    void notifyState();
    void notifyDataChanged();
    void notifyRecord(TField* field);
    void notifyScrolled();
    void moveTo(int row);
    void scrollTo(int row);
    void requireBrowse(const char* what) const;
    void requireEditing() const;
    void writeRow(Row& row, TUpdateKind kind, const QVector<QVariant>& values,
                  const QVector<QVariant>& oldValues);
    void markChanged(Row& row, TUpdateStatus status);
    struct KeyIndex;
    const KeyIndex& keyIndex(const QString& keyFields, const QString& resultField) const;
    void resolveLookupKeys();
    void indexFields();
    // Takes a new record's row out of the list and goes back to the record current before it.
    void removeInserted(int row);
    // Where the list emptied, the dataset is at both ends.
    void setEnds();
    QVariant slotValue(int row, int slot) const;
    int columnCount() const { return int(m_columns.size()); }

    TDataSetState m_state = TDataSetState::dsInactive;
    QVector<ColumnDef> m_columns;
    std::vector<std::unique_ptr<TField>> m_ownedFields;
    std::vector<TField*> m_fields;         // display order
    QHash<QString, TField*> m_fieldByName; // upper-case name -> field: grids ask per cell
    struct LookupDef {
        QString name, keyFields, lookupKeyFields, resultField;
        TDataSet* dataSet;
        int size;
    };
    QList<LookupDef> m_lookups;

    std::vector<Row> m_rows;
    std::vector<Row> m_deleted; // cached deletes awaiting apply
    int m_current = -1;
    bool m_bof = true;
    bool m_eof = true;
    TBookmark m_beforeInsert = 0; // the record current before an append, for its cancel
    TBookmark m_nextId = 1;
    quint64 m_nextSeq = 1;

    QVector<QVariant> m_editBuffer; // the current record while editing or inserting
    QVector<QVariant> m_editOriginal;
    bool m_modified = false;
    int m_insertedAt = -1;

    bool m_cachedUpdates = false;
    int m_disableCount = 0;
    bool m_pendingState = false;
    bool m_pendingData = false;
    QList<TDataLink*> m_links;

    // Counts every change of the rows or of their values, so that the look-up indexes know
    // when they are out of date.
    quint64 m_generation = 0;
    mutable std::vector<std::unique_ptr<KeyIndex>> m_keyIndexes;
};
