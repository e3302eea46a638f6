#include "platform/db/TDataSet.h"

#include "platform/base/Exceptions.h"
#include "platform/db/DbErrors.h"
#include "platform/db/RowCodec.h"

#include <QHash>

#include <algorithm>

TDataSet::TDataSet() = default;

TDataSet::~TDataSet() {
    // A window's query may go before the data source or grid that shows it.
    for (TDataLink* link : QList<TDataLink*>(m_links)) {
        link->m_linked = nullptr;
        link->DataSetDestroyed();
    }
}

TDataLink::~TDataLink() {
    LinkTo(nullptr);
}

void TDataLink::LinkTo(TDataSet* dataSet) {
    if (dataSet == m_linked)
        return;
    if (m_linked)
        m_linked->RemoveDataLink(this);
    if (dataSet)
        dataSet->AddDataLink(this);
}

// ---------------------------------------------------------------- notifications

void TDataSet::notifyState() {
    if (m_disableCount > 0) {
        m_pendingState = true;
        return;
    }
    for (TDataLink* link : QList<TDataLink*>(m_links))
        link->DataSetStateChanged();
}

void TDataSet::notifyDataChanged() {
    ++m_generation;
    if (m_disableCount > 0) {
        m_pendingData = true;
        return;
    }
    for (TDataLink* link : QList<TDataLink*>(m_links))
        link->DataSetChanged();
}

void TDataSet::notifyRecord(TField* field) {
    ++m_generation;
    if (m_disableCount > 0) {
        m_pendingData = true;
        return;
    }
    for (TDataLink* link : QList<TDataLink*>(m_links))
        link->RecordChanged(field);
}

void TDataSet::notifyScrolled() {
    if (m_disableCount > 0) {
        m_pendingData = true;
        return;
    }
    for (TDataLink* link : QList<TDataLink*>(m_links))
        link->DataSetScrolled();
}

void TDataSet::setState(TDataSetState state) {
    if (m_state == state)
        return;
    m_state = state;
    notifyState();
}

void TDataSet::AddDataLink(TDataLink* link) {
    if (link->m_linked && link->m_linked != this)
        link->m_linked->RemoveDataLink(link);
    link->m_linked = this;
    if (!m_links.contains(link))
        m_links.append(link);
}

void TDataSet::RemoveDataLink(TDataLink* link) {
    m_links.removeAll(link);
    if (link->m_linked == this)
        link->m_linked = nullptr;
}

void TDataSet::DisableControls() {
    ++m_disableCount;
}

void TDataSet::EnableControls() {
    if (m_disableCount == 0)
        return;
    if (--m_disableCount > 0)
        return;
    const bool state = m_pendingState;
    m_pendingState = m_pendingData = false;
    if (state)
        notifyState();
    notifyDataChanged();
}

// ---------------------------------------------------------------- open and close

void TDataSet::SetActive(bool active) {
    if (active)
        Open();
    else
        Close();
}

void TDataSet::Open() {
    if (m_state != TDataSetState::dsInactive)
        return;
    DoBeforeOpen();
    QVector<ColumnDef> columns;
    std::vector<QByteArray> data;
    InternalOpen(columns, data);

    m_columns = columns;
    m_ownedFields.clear();
    m_fields.clear();
    for (int i = 0; i < columns.size(); ++i) {
        m_ownedFields.push_back(std::make_unique<TField>(this, columns[i].name, columns[i].type, i));
        m_fields.push_back(m_ownedFields.back().get());
    }
    for (const LookupDef& l : m_lookups) {
        auto field = std::make_unique<TField>(this, l.name, ColumnType{TFieldType::ftString, l.size}, -1,
                                              TFieldKind::fkLookup);
        field->LookupDataSet = l.dataSet;
        field->KeyFields = l.keyFields;
        field->LookupKeyFields = l.lookupKeyFields;
        field->LookupResultField = l.resultField;
        m_fields.push_back(field.get());
        m_ownedFields.push_back(std::move(field));
    }
    indexFields();
    m_rows.clear();
    m_rows.reserve(data.size());
    for (QByteArray& d : data) {
        Row r;
        r.data = std::move(d);
        r.id = m_nextId++;
        m_rows.push_back(std::move(r));
    }
    m_deleted.clear();
    m_current = m_rows.empty() ? -1 : 0;
    m_bof = true;
    m_eof = m_rows.empty();
    resolveLookupKeys();
    m_state = TDataSetState::dsBrowse;
    notifyState();
    notifyDataChanged();
    DoAfterOpen();
    if (!m_rows.empty())
        DoAfterScroll();
}

void TDataSet::Close() {
    if (m_state == TDataSetState::dsInactive)
        return;
    fire(BeforeClose);
    InternalClose();
    m_editBuffer.clear();
    m_editOriginal.clear();
    m_insertedAt = -1;
    m_modified = false;
    m_rows.clear();
    m_deleted.clear();
    m_current = -1;
    m_bof = m_eof = true;
    m_state = TDataSetState::dsInactive;
    notifyState();
    notifyDataChanged();
    m_fields.clear();
    m_fieldByName.clear();
    m_ownedFields.clear();
    m_columns.clear();
    fire(AfterClose);
}

std::vector<QByteArray> TDataSet::RowsData() const {
    std::vector<QByteArray> rows;
    rows.reserve(m_rows.size());
    for (const Row& row : m_rows)
        rows.push_back(row.data);
    return rows;
}

// ---------------------------------------------------------------- fields

void TDataSet::indexFields() {
    m_fieldByName.clear();
    // The first field of a name in field order wins, as a search in that order finds it.
    for (auto it = m_fields.rbegin(); it != m_fields.rend(); ++it)
        m_fieldByName.insert((*it)->FieldName().toUpper(), *it);
}

TField* TDataSet::FindField(const QString& name) const {
    // Column names are upper case nearly always: the name as given is tried first.
    if (TField* f = m_fieldByName.value(name))
        return f;
    return m_fieldByName.value(name.toUpper());
}

TField* TDataSet::FieldByName(const QString& name) const {
    if (TField* f = FindField(name))
        return f;
    throw EDatabaseError(QStringLiteral("%1: Field '%2' not found").arg(Name, name));
}

int TDataSet::FieldIndexOf(const TField* field) const {
    const auto it = std::find(m_fields.begin(), m_fields.end(), field);
    return it == m_fields.end() ? -1 : int(it - m_fields.begin());
}

void TDataSet::MoveField(TField* field, int index) {
    const int from = FieldIndexOf(field);
    if (from < 0)
        return;
    index = std::clamp(index, 0, FieldCount() - 1);
    if (from == index)
        return;
    m_fields.erase(m_fields.begin() + from);
    m_fields.insert(m_fields.begin() + index, field);
    indexFields();
    notifyDataChanged();
}

void TDataSet::AddLookupField(const QString& name, const QString& keyFields, TDataSet* lookupDataSet,
                              const QString& lookupKeyFields, const QString& resultField, int size) {
    m_lookups.append({name, keyFields, lookupKeyFields, resultField, lookupDataSet, size});
}

QVariant TDataSet::slotValue(int row, int slot) const {
    if (row < 0 || row >= RecordCount() || slot < 0)
        return {};
    if (row == m_current && Editing())
        return m_editBuffer.value(slot);
    return RowCodec::value(m_rows[size_t(row)].data, columnCount(), slot);
}

void TDataSet::resolveLookupKeys() {
    for (TField* field : m_fields) {
        if (field->FieldKind() != TFieldKind::fkLookup)
            continue;
        field->m_lookupKeySlots.clear();
        for (const QString& k : field->KeyFields.split(QLatin1Char(';'))) {
            const TField* kf = FindField(k.trimmed());
            field->m_lookupKeySlots << (kf ? kf->Slot() : -1);
        }
    }
}

QVariant TDataSet::RowValue(int row, const TField* field) const {
    if (field->FieldKind() == TFieldKind::fkLookup) {
        if (!field->LookupDataSet)
            return {};
        QVariantList keys;
        keys.reserve(field->m_lookupKeySlots.size());
        for (int slot : field->m_lookupKeySlots)
            keys << slotValue(row, slot);
        return field->LookupDataSet->Lookup(field->LookupKeyFields, keys, field->LookupResultField);
    }
    return slotValue(row, field->Slot());
}

bool TDataSet::RowIsNull(int row, const TField* field) const {
    if (field->FieldKind() != TFieldKind::fkData || (row == m_current && Editing()) || row < 0 ||
        row >= RecordCount())
        return RowValue(row, field).isNull();
    return RowCodec::isNull(m_rows[size_t(row)].data, columnCount(), field->Slot());
}

QVariant TDataSet::FieldValue(const TField* field) const {
    if (m_current < 0)
        return {};
    return RowValue(m_current, field);
}

void TDataSet::requireEditing() const {
    if (!Editing())
        throw EDatabaseError(QStringLiteral("%1: Dataset not in edit or insert mode").arg(Name));
}

void TDataSet::requireBrowse(const char* what) const {
    if (m_state == TDataSetState::dsInactive)
        throw EDatabaseError(
            QStringLiteral("%1: Cannot perform %2 on a closed dataset").arg(Name, QLatin1String(what)));
}

void TDataSet::SetFieldValue(TField* field, const QVariant& value) {
    requireEditing();
    if (field->FieldKind() == TFieldKind::fkLookup)
        return;
    m_editBuffer[field->Slot()] = value;
    m_modified = true;
    notifyRecord(field);
}

QVariant TDataSet::FieldOldValue(const TField* field) const {
    if (m_current < 0 || field->Slot() < 0)
        return {};
    if (Editing())
        return m_editOriginal.value(field->Slot());
    const Row& r = m_rows[size_t(m_current)];
    return RowCodec::value(r.original.isEmpty() ? r.data : r.original, columnCount(), field->Slot());
}

QVector<QVariant> TDataSet::CurrentValues() const {
    if (Editing())
        return m_editBuffer;
    if (m_current < 0)
        return QVector<QVariant>(columnCount());
    return RowCodec::decode(m_rows[size_t(m_current)].data, columnCount());
}

QVector<QVariant> TDataSet::CurrentOldValues() const {
    if (Editing())
        return m_editOriginal;
    if (m_current < 0)
        return QVector<QVariant>(columnCount());
    const Row& r = m_rows[size_t(m_current)];
    return RowCodec::decode(r.original.isEmpty() ? r.data : r.original, columnCount());
}

// ---------------------------------------------------------------- navigation

void TDataSet::scrollTo(int row) {
    CheckBrowseMode();
    fire(BeforeScroll);
    m_current = row;
    notifyScrolled();
    DoAfterScroll();
}

void TDataSet::moveTo(int row) {
    requireBrowse("a move");
    if (m_rows.empty()) {
        m_bof = m_eof = true;
        return;
    }
    row = std::clamp(row, 0, RecordCount() - 1);
    m_bof = m_eof = false;
    scrollTo(row);
}

void TDataSet::First() {
    moveTo(0);
    m_bof = true;
}

void TDataSet::Last() {
    moveTo(RecordCount() - 1);
    m_eof = true;
}

void TDataSet::Next() {
    MoveBy(1);
}

void TDataSet::Prior() {
    MoveBy(-1);
}

int TDataSet::MoveBy(int distance) {
    requireBrowse("a move");
    if (m_rows.empty()) {
        m_bof = m_eof = true;
        return 0;
    }
    CheckBrowseMode();
    const int target = std::clamp(m_current + distance, 0, RecordCount() - 1);
    const int moved = target - m_current;
    m_bof = distance < 0 && moved != distance;
    m_eof = distance > 0 && moved != distance;
    if (moved != 0)
        scrollTo(target);
    return moved;
}

void TDataSet::SetRecNo(int recNo) {
    moveTo(recNo - 1);
}

namespace {

bool sameValue(const TField* field, const QVariant& have, const QVariant& want, bool caseInsensitive) {
    if (have.isNull() || want.isNull())
        return have.isNull() && (want.isNull() || want.toString().isEmpty());
    if (field && field->IsNumeric()) {
        bool a = false, b = false;
        const double x = have.toDouble(&a), y = want.toDouble(&b);
        if (a && b)
            return x == y;
    }
    const QString h = field ? field->Text(have) : have.toString();
    return h.compare(want.toString(), caseInsensitive ? Qt::CaseInsensitive : Qt::CaseSensitive) == 0;
}

} // namespace

bool TDataSet::Locate(const QString& fields, const QVariantList& values, bool caseInsensitive) {
    requireBrowse("a locate");
    CheckBrowseMode();
    QList<const TField*> keys;
    for (const QString& name : fields.split(QLatin1Char(';')))
        keys << FieldByName(name.trimmed());
    for (int row = 0; row < RecordCount(); ++row) {
        bool match = true;
        for (int k = 0; k < keys.size() && match; ++k)
            match = sameValue(keys[k], RowValue(row, keys[k]), values.value(k), caseInsensitive);
        if (match) {
            m_bof = m_eof = false;
            scrollTo(row);
            return true;
        }
    }
    return false;
}

namespace {

// One key value of a row as an index of several key fields files it, so that equal keys in
// the sense of a search (numbers by value, other kinds by their text) file alike. Null is
// apart from every text.
QString keyPart(const TField* field, const QVariant& value) {
    if (value.isNull())
        return QStringLiteral("\x01");
    if (field->IsNumeric()) {
        bool ok = false;
        const double number = value.toDouble(&ok);
        if (ok)
            return QLatin1Char('\x03') + QString::number(number, 'g', 17);
    }
    return QLatin1Char('\x02') + field->Text(value);
}

// The same for a wanted value: by number where both sides are numbers, else the wanted text
// as given against the row's text.
QString wantedPart(const TField* field, const QVariant& want) {
    if (want.isNull())
        return QStringLiteral("\x01");
    bool number = false;
    const double d = field->IsNumeric() ? want.toDouble(&number) : 0;
    return number ? QLatin1Char('\x03') + QString::number(d, 'g', 17) : QLatin1Char('\x02') + want.toString();
}

} // namespace

// The rows of a dataset by the values of some key fields: the first row of each key. With
// one key field (the usual lookup) the values are filed as they are; with several, as the
// joined parts of keyPart.
struct TDataSet::KeyIndex {
    QString keyFields, resultField;
    quint64 generation = 0;
    QList<const TField*> keys;
    const TField* result = nullptr;
    QHash<QString, int> textRow;
    QHash<double, int> numberRow;
    int nullRow = -1;
};

const TDataSet::KeyIndex& TDataSet::keyIndex(const QString& keyFields, const QString& resultField) const {
    // A dataset serves one or two lookup columns: a walk over its indexes beats hashing.
    KeyIndex* index = nullptr;
    for (const std::unique_ptr<KeyIndex>& i : m_keyIndexes)
        if (i->keyFields == keyFields && i->resultField == resultField)
            index = i.get();
    if (!index) {
        m_keyIndexes.push_back(std::make_unique<KeyIndex>());
        index = m_keyIndexes.back().get();
        index->keyFields = keyFields;
        index->resultField = resultField;
        index->generation = m_generation - 1;
    }
    if (index->generation == m_generation)
        return *index;
    index->generation = m_generation;
    index->keys.clear();
    index->textRow.clear();
    index->numberRow.clear();
    index->nullRow = -1;
    bool usable = true;
    for (const QString& name : keyFields.split(QLatin1Char(';'))) {
        const TField* f = FindField(name.trimmed());
        usable = usable && f;
        index->keys << f;
    }
    index->result = FindField(resultField);
    if (!usable || !index->result)
        return *index;
    index->textRow.reserve(RecordCount());
    // From the last row up, so that the first row of a key is the one that stays.
    for (int row = RecordCount() - 1; row >= 0; --row) {
        if (index->keys.size() == 1) {
            const TField* f = index->keys.first();
            const QVariant v = RowValue(row, f);
            bool number = false;
            const double d = v.isNull() || !f->IsNumeric() ? 0 : v.toDouble(&number);
            if (v.isNull())
                index->nullRow = row;
            else if (number)
                index->numberRow.insert(d, row);
            else
                index->textRow.insert(f->Text(v), row);
            continue;
        }
        QString key;
        for (const TField* f : index->keys)
            key += keyPart(f, RowValue(row, f)) + QLatin1Char('\x1f');
        index->textRow.insert(key, row);
    }
    return *index;
}

QVariant TDataSet::Lookup(const QString& keyFields, const QVariantList& values,
                          const QString& resultField) const {
    if (!Active())
        return {};
    const KeyIndex& index = keyIndex(keyFields, resultField);
    if (!index.result)
        return {};
    int best = -1;
    const auto take = [&best](int row) {
        if (row >= 0 && (best < 0 || row < best))
            best = row;
    };
    if (index.keys.size() == 1) {
        const QVariant& want = values.value(0);
        bool number = false;
        const double d = want.isNull() || !index.keys.first()->IsNumeric() ? 0 : want.toDouble(&number);
        if (want.isNull())
            take(index.nullRow);
        else if (number)
            take(index.numberRow.value(d, -1));
        else
            take(index.textRow.value(want.toString(), -1));
        // A wanted empty text also finds a null key, as a search does.
        if (!want.isNull() && want.toString().isEmpty())
            take(index.nullRow);
        return best < 0 ? QVariant() : RowValue(best, index.result);
    }
    // A wanted empty text has two spellings (empty and null): every spelling of the whole
    // key is tried, and the first row of any of them wins.
    QStringList candidates{QString()};
    for (int k = 0; k < index.keys.size(); ++k) {
        const QVariant& want = values.value(k);
        QStringList parts{wantedPart(index.keys[k], want)};
        if (!want.isNull() && want.toString().isEmpty())
            parts << QStringLiteral("\x01");
        QStringList next;
        for (const QString& c : candidates)
            for (const QString& part : parts)
                next << c + part + QLatin1Char('\x1f');
        candidates = next;
    }
    for (const QString& c : candidates)
        take(index.textRow.value(c, -1));
    return best < 0 ? QVariant() : RowValue(best, index.result);
}

TBookmark TDataSet::GetBookmark() const {
    return m_current < 0 ? 0 : m_rows[size_t(m_current)].id;
}

bool TDataSet::BookmarkValid(TBookmark bookmark) const {
    return bookmark != 0 &&
           std::any_of(m_rows.begin(), m_rows.end(), [bookmark](const Row& r) { return r.id == bookmark; });
}

void TDataSet::GotoBookmark(TBookmark bookmark) {
    for (int row = 0; row < RecordCount(); ++row) {
        if (m_rows[size_t(row)].id == bookmark) {
            moveTo(row);
            return;
        }
    }
    throw EDatabaseError(QStringLiteral("%1: Record not found").arg(Name));
}

// ---------------------------------------------------------------- editing

void TDataSet::CheckBrowseMode() {
    requireBrowse("this operation");
    if (!Editing())
        return;
    UpdateRecord();
    if (m_modified || m_state == TDataSetState::dsInsert)
        postRecord();
    else
        Cancel();
}

void TDataSet::UpdateRecord() {
    if (!Editing())
        return;
    for (TDataLink* link : QList<TDataLink*>(m_links))
        link->UpdateData();
}

void TDataSet::Edit() {
    requireBrowse("an edit");
    if (Editing())
        return;
    // Editing an empty list has nothing to edit; the windows guard against it.
    if (m_rows.empty())
        Abort();
    DoBeforeEdit();
    m_editBuffer = RowCodec::decode(m_rows[size_t(m_current)].data, columnCount());
    m_editOriginal = m_editBuffer;
    m_modified = false;
    setState(TDataSetState::dsEdit);
    notifyRecord(nullptr);
    DoAfterEdit();
}

void TDataSet::Append() {
    requireBrowse("an append");
    CheckBrowseMode();
    DoBeforeInsert();
    fire(BeforeScroll);
    m_beforeInsert = GetBookmark();
    m_editBuffer = QVector<QVariant>(columnCount());
    m_editOriginal = m_editBuffer;
    Row r;
    r.data = RowCodec::encode(m_editBuffer);
    r.id = m_nextId++;
    m_rows.push_back(std::move(r));
    m_insertedAt = RecordCount() - 1;
    m_current = m_insertedAt;
    m_bof = m_eof = false;
    m_modified = false;
    m_state = TDataSetState::dsInsert;
    notifyState();
    notifyDataChanged();
    fire(OnNewRecord);
    DoAfterInsert();
    DoAfterScroll();
}

void TDataSet::markChanged(Row& row, TUpdateStatus status) {
    if (row.status == TUpdateStatus::usUnmodified) {
        if (status != TUpdateStatus::usInserted)
            row.original = row.data;
        row.changeSeq = m_nextSeq++;
    }
    if (row.status != TUpdateStatus::usInserted || status == TUpdateStatus::usDeleted)
        row.status = status;
}

void TDataSet::writeRow(Row& row, TUpdateKind kind, const QVector<QVariant>& values,
                        const QVector<QVariant>& oldValues) {
    if (!m_cachedUpdates) {
        ApplyChange(kind, values, oldValues);
        row.data = RowCodec::encode(values);
        return;
    }
    markChanged(row, kind == TUpdateKind::ukInsert ? TUpdateStatus::usInserted : TUpdateStatus::usModified);
    row.data = RowCodec::encode(values);
}

void TDataSet::Post() {
    UpdateRecord();
    postRecord();
}

void TDataSet::postRecord() {
    if (!Editing())
        return;
    DoBeforePost();
    const bool inserting = m_state == TDataSetState::dsInsert;
    Row& row = m_rows[size_t(m_current)];
    writeRow(row, inserting ? TUpdateKind::ukInsert : TUpdateKind::ukModify, m_editBuffer, m_editOriginal);
    finishPost();
}

void TDataSet::finishPost() {
    m_insertedAt = -1;
    m_editBuffer.clear();
    m_editOriginal.clear();
    m_modified = false;
    setState(TDataSetState::dsBrowse);
    notifyRecord(nullptr);
    fire(AfterPost);
}

void TDataSet::PostCommitted() {
    UpdateRecord();
    requireEditing();
    DoBeforePost();
    Row& row = m_rows[size_t(m_current)];
    row.data = RowCodec::encode(m_editBuffer);
    if (row.status != TUpdateStatus::usUnmodified) {
        // The statement wrote the whole record: nothing of it is pending any more.
        row.status = TUpdateStatus::usUnmodified;
        row.original.clear();
    }
    finishPost();
}

void TDataSet::Cancel() {
    if (!Editing())
        return;
    fire(BeforeCancel);
    const bool inserted = m_state == TDataSetState::dsInsert && m_insertedAt >= 0;
    if (inserted)
        removeInserted(m_insertedAt);
    m_insertedAt = -1;
    m_editBuffer.clear();
    m_editOriginal.clear();
    m_modified = false;
    setState(TDataSetState::dsBrowse);
    notifyDataChanged();
    fire(AfterCancel);
    // The current record is another one now: whatever follows it (a detail list, the window's
    // own after-scroll handler) hears of it.
    if (inserted)
        DoAfterScroll();
}

void TDataSet::removeInserted(int row) {
    m_rows.erase(m_rows.begin() + row);
    // Back to the record that was current before the append.
    m_current = std::min(m_current, RecordCount() - 1);
    for (int r = 0; r < RecordCount(); ++r)
        if (m_rows[size_t(r)].id == m_beforeInsert)
            m_current = r;
    setEnds();
}

void TDataSet::setEnds() {
    if (m_rows.empty())
        m_bof = m_eof = true;
    else
        m_eof = false;
}

void TDataSet::Delete() {
    requireBrowse("a delete");
    if (m_state == TDataSetState::dsInsert) {
        Cancel();
        return;
    }
    if (m_rows.empty())
        throw EDatabaseError(
            QStringLiteral("%1: Cannot perform this operation on an empty dataset").arg(Name));
    DoBeforeDelete();
    fire(BeforeScroll);
    Row& row = m_rows[size_t(m_current)];
    const QVector<QVariant> values = RowCodec::decode(row.data, columnCount());
    if (!m_cachedUpdates) {
        ApplyChange(TUpdateKind::ukDelete, values, values);
    } else if (row.status != TUpdateStatus::usInserted) {
        markChanged(row, TUpdateStatus::usDeleted);
        m_deleted.push_back(row);
    }
    removeCurrent();
}

void TDataSet::removeCurrent() {
    m_rows.erase(m_rows.begin() + m_current);
    m_current = std::min(m_current, RecordCount() - 1);
    m_editBuffer.clear();
    m_editOriginal.clear();
    m_modified = false;
    setEnds();
    setState(TDataSetState::dsBrowse);
    notifyDataChanged();
    fire(AfterDelete);
    DoAfterScroll();
}

void TDataSet::DeleteCommitted() {
    requireBrowse("a delete");
    if (m_state == TDataSetState::dsInsert) {
        Cancel();
        return;
    }
    if (m_rows.empty())
        return;
    DoBeforeDelete();
    fire(BeforeScroll);
    removeCurrent();
}

// ---------------------------------------------------------------- cached updates

void TDataSet::SetCachedUpdates(bool cached) {
    if (cached == m_cachedUpdates)
        return;
    if (!cached && UpdatesPending())
        CancelUpdates();
    m_cachedUpdates = cached;
}

bool TDataSet::UpdatesPending() const {
    return !m_deleted.empty() || std::any_of(m_rows.begin(), m_rows.end(), [](const Row& r) {
        return r.status != TUpdateStatus::usUnmodified;
    });
}

TUpdateStatus TDataSet::UpdateStatus() const {
    return m_current < 0 ? TUpdateStatus::usUnmodified : m_rows[size_t(m_current)].status;
}

void TDataSet::DoUpdateError(const EDatabaseError& error, TUpdateKind kind, TUpdateAction& action) {
    if (OnUpdateError)
        OnUpdateError(*this, error, kind, action);
}

bool TDataSet::ApplyUpdates() {
    if (!m_cachedUpdates || !Active())
        return true;
    CheckBrowseMode();
    struct Pending {
        quint64 seq;
        TBookmark id;
        bool deleted;
    };
    std::vector<Pending> pending;
    for (const Row& r : m_rows)
        if (r.status != TUpdateStatus::usUnmodified)
            pending.push_back({r.changeSeq, r.id, false});
    for (const Row& r : m_deleted)
        pending.push_back({r.changeSeq, r.id, true});
    if (pending.empty())
        return true;
    std::sort(pending.begin(), pending.end(),
              [](const Pending& a, const Pending& b) { return a.seq < b.seq; });
    QList<TBookmark> skipped;

    BeginApply();
    try {
        for (const Pending& p : pending) {
            const auto& list = p.deleted ? m_deleted : m_rows;
            const auto it =
                std::find_if(list.begin(), list.end(), [&p](const Row& r) { return r.id == p.id; });
            const Row& row = *it;
            const TUpdateKind kind = p.deleted                                 ? TUpdateKind::ukDelete
                                     : row.status == TUpdateStatus::usInserted ? TUpdateKind::ukInsert
                                                                               : TUpdateKind::ukModify;
            const QVector<QVariant> values = RowCodec::decode(row.data, columnCount());
            const QVector<QVariant> old =
                row.original.isEmpty() ? values : RowCodec::decode(row.original, columnCount());
            for (;;) {
                try {
                    ApplyChange(kind, values, old);
                    break;
                } catch (const EDatabaseError& error) {
                    if (!p.deleted) {
                        m_current = int(it - m_rows.begin());
                        notifyScrolled();
                    }
                    TUpdateAction action = TUpdateAction::uaFail;
                    DoUpdateError(error, kind, action);
                    if (action == TUpdateAction::uaRetry)
                        continue;
                    if (action == TUpdateAction::uaSkip)
                        skipped << p.id;
                    if (action == TUpdateAction::uaSkip || action == TUpdateAction::uaApplied)
                        break;
                    if (action == TUpdateAction::uaAbort)
                        Abort();
                    throw;
                }
            }
        }
        EndApply(true);
    } catch (...) {
        EndApply(false);
        throw;
    }
    // What was written is no longer pending; what was skipped is, as it was.
    for (Row& r : m_rows) {
        if (!skipped.contains(r.id)) {
            r.status = TUpdateStatus::usUnmodified;
            r.original.clear();
            r.changeSeq = 0;
        }
    }
    m_deleted.erase(std::remove_if(m_deleted.begin(), m_deleted.end(),
                                   [&skipped](const Row& r) { return !skipped.contains(r.id); }),
                    m_deleted.end());
    return skipped.isEmpty();
}

void TDataSet::CommitUpdates() {
    for (Row& r : m_rows) {
        r.status = TUpdateStatus::usUnmodified;
        r.original.clear();
        r.changeSeq = 0;
    }
    m_deleted.clear();
}

void TDataSet::CancelUpdates() {
    if (Editing())
        Cancel();
    const TBookmark current = GetBookmark();
    std::vector<Row> kept;
    kept.reserve(m_rows.size() + m_deleted.size());
    for (Row& r : m_rows) {
        if (r.status == TUpdateStatus::usInserted)
            continue;
        if (r.status == TUpdateStatus::usModified)
            r.data = r.original;
        kept.push_back(std::move(r));
    }
    for (Row& r : m_deleted) {
        r.data = r.original;
        kept.push_back(std::move(r));
    }
    // Rows keep the order they were read in; bookmarks are handed out in that order.
    std::sort(kept.begin(), kept.end(), [](const Row& a, const Row& b) { return a.id < b.id; });
    m_rows = std::move(kept);
    m_deleted.clear();
    CommitUpdates();
    m_current = std::min(std::max(m_current, 0), RecordCount() - 1);
    setEnds();
    notifyDataChanged();
    if (GetBookmark() != current)
        DoAfterScroll();
}

void TDataSet::RevertRecord() {
    if (Editing())
        Cancel();
    if (m_current < 0)
        return;
    Row& row = m_rows[size_t(m_current)];
    if (row.status == TUpdateStatus::usInserted) {
        fire(BeforeScroll);
        removeInserted(m_current);
        notifyDataChanged();
        DoAfterScroll();
        return;
    }
    if (row.status == TUpdateStatus::usModified) {
        row.data = row.original;
        row.original.clear();
        row.status = TUpdateStatus::usUnmodified;
        row.changeSeq = 0;
        notifyDataChanged();
    }
}
