#include "framework/QVQueryUnit.h"

#include "framework/QVBareValue.h"

#include "framework/QVClock.h"
#include "framework/QVControl.h"
#include "framework/QVCounter.h"
#include "framework/QVDBGrid.h"
#include "framework/QVDataSourceUnit.h"
#include "framework/QVFun.h"
#include "framework/QVNDBGrid.h"
#include "framework/QVReadAnswer.h"
#include "framework/QVTreeView.h"
#include "framework/QVTypes.h"
#include "framework/QVValueFun.h"
#include "platform/base/Exceptions.h"
#include "platform/data/TFieldDataLink.h"
#include "platform/db/DbErrors.h"
#include "platform/db/TDatabase.h"
#include "platform/db/TField.h"
#include "platform/db/TTransaction.h"

#include <QHash>
#include <QRegularExpression>
#include <QScopeGuard>
#include <QSqlQuery>
#include <QWidget>
#include <algorithm>
#include <cmath>
#include <optional>
#include <utility>

namespace {

const QString RecordGone = QStringLiteral("该记录已被其它用户删除或在其它窗口被删除");

} // namespace

TQVQuery::TQVQuery(QWidget* owner)
    : m_owner(owner) {}

TQVQuery::~TQVQuery() = default;

void TQVQuery::SetTableName(const QString& name) {
    if (name == m_tableName)
        return;
    m_tableName = name;
    if (!Loading)
        SetSQLText(QStringLiteral("SELECT  *  FROM  ") + name);
}

bool TQVQuery::Active() const {
    return TQuery::Active() && !m_opening;
}

void TQVQuery::SetStatusEditValue(const QString& status) {
    m_allowed << status;
    m_allowedExists = true;
}

void TQVQuery::SetStatusEditEndValue(const QString& status) {
    m_refused << status;
    m_refusedExists = true;
}

QStringList TQVQuery::currentTexts() const {
    QStringList texts;
    for (int i = 0; i < FieldCount(); ++i)
        texts << Fields(i)->AsString();
    return texts;
}

// ---------------------------------------------------------------- open and close

void TQVQuery::OpenQuery() {
    m_hooked = true;
    if (QyDetail)
        QyDetail->CloseQuery();
    if (!TQuery::Active()) {
        DisableControls();
        m_opening = true;
        if (DBNGride)
            DBNGride->SetColWidthChange = false;
        bool failed = false;
        const bool sameAsShown =
            m_shownAgain > 0 && m_shown && m_shown->sql == SQL && m_shown->params == Params();
        m_shownAsBefore = sameAsShown;
        try {
            if (sameAsShown)
                showAgain();
            else
                Open();
        } catch (const EAbort&) {
            failed = true;
        } catch (const std::exception& error) {
            // What kept the list from the database (another copy at work, a full temporary
            // folder, a damaged file) follows the sentence.
            ShowFailure(QStringLiteral("数据库操作过程发生错误"), error);
            failed = true;
        }
        if (failed) {
            try {
                showAgain();
            } catch (const std::exception&) {
                // The failure was said; a list that cannot be shown again stays empty.
                Close();
            }
        } else {
            m_shown.reset();
        }
        ApplyFieldsData();
        EnableControls();
        if (DBNGride)
            DBNGride->SetColWidthChange = true;
        m_opening = false;
        if (failed)
            Abort();
        // A list shown again keeps the layout it was shown with: the user's stored layout is
        // read from the database, which may not be readable.
        if (DBNGride) {
            if (!sameAsShown) {
                DBNGride->LayoutApplied = false;
                DBNGride->ApplyLayout();
            }
        } else if (DBGride) {
            DBGride->FieldsDataApplied = false;
            DBGride->ApplyFieldsData();
        }
        // An empty list has no record to scroll to, and its detail no master: it shows nothing.
        if (m_hooked && IsEmpty())
            refreshDetail();
    }
    fire(AfterScroll);
}

bool TQVQuery::showAgain() {
    if (!m_shown || TQuery::Active())
        return false;
    SQL = m_shown->sql;
    SetParams(m_shown->params);
    m_showingAgain = true;
    const auto shown = qScopeGuard([this] { m_showingAgain = false; });
    OpenWith(m_shown->columns, m_shown->rows);
    if (m_shown->recNo > 0)
        SetRecNo(m_shown->recNo);
    return true;
}

void TQVQuery::CloseQuery() {
    if (TQuery::Active())
        m_shown = Shown{SQL, Params(), Columns(), RowsData(), RecNo(), m_places, m_placeRule};
    Close();
    if (DBNGride)
        DBNGride->LayoutApplied = false;
    if (DBGride)
        DBGride->FieldsDataApplied = false;
}

void TQVQuery::ApplyFieldsData() {
    if (m_fieldsData.isEmpty() || FieldCount() < 2)
        return;
    for (int i = 0; i < FieldCount(); ++i) {
        TField* field = Fields(i);
        bool named = false;
        for (const TFieldsData& d : m_fieldsData) {
            if (d.FieldName != field->FieldName()) {
                if (!named)
                    field->SetVisible(false);
                continue;
            }
            named = true;
            if (d.Kind == QLatin1String("N"))
                field->SetDisplayWidth(13);
            if (d.Kind == QLatin1String("D"))
                field->SetDisplayWidth(10);
            field->SetDisplayLabel(d.Caption);
            if (d.Width > 0)
                field->SetDisplayWidth(d.Width);
            field->SetVisible(d.Visible);
            if (d.Width == -1) {
                field->SetVisible(true);
                field->SetDisplayWidth(0);
            }
        }
    }
}

// ---------------------------------------------------------------- taken-over events

void TQVQuery::DoAfterOpen() {
    // A list shown again keeps the places it was read with: the database may not be readable.
    if (m_showingAgain) {
        m_places = m_shown->places;
        m_placeRule = m_shown->placeRule;
    } else {
        readPlaces();
    }
    int position = 0;
    for (const QString& name : FieldOrder) {
        if (TField* field = FindField(name))
            MoveField(field, position++);
    }
    // The user's stored column widths and order decide the field descriptions and the field
    // order before the window sees the opened data.
    if (m_opening && DBNGride && !m_showingAgain)
        DBNGride->ApplyLayoutToFields(m_fieldsData, *this);
    TQuery::DoAfterOpen();
}

void TQVQuery::readPlaces() {
    m_places.clear();
    m_placeRule = TRecordPlaceRule();
    if (!UpdateObject || !CachedUpdates() || m_tableName.trimmed().isEmpty())
        return;
    const TRecordPlaceRule rule = RecordPlaceRule(m_tableName);
    const TField* key = rule.IsEmpty() ? nullptr : FindField(rule.KeyColumn);
    if (!key)
        return;
    QStringList keys;
    for (int row = 0; row < RecordCount(); ++row)
        keys << RowValue(row, key).toString();
    m_places = ReadRecordPlaces(Database(), rule, keys);
    m_placeRule = rule;
}

QString TQVQuery::placeKey() const {
    const TField* key = m_placeRule.IsEmpty() ? nullptr : FindField(m_placeRule.KeyColumn);
    if (!key)
        return QString();
    return (State() == TDataSetState::dsEdit ? FieldOldValue(key) : key->Value()).toString();
}

QString TQVQuery::movedSinceRead() const {
    return MovedRefusal({placeKey()});
}

QString TQVQuery::MovedRefusal(const QStringList& keys) const {
    QStringList read;
    for (const QString& key : keys)
        if (m_places.contains(key))
            read << key;
    if (read.isEmpty())
        return QString();
    const QHash<QString, QStringList> now = ReadRecordPlaces(Database(), m_placeRule, read);
    for (auto it = now.cbegin(); it != now.cend(); ++it) {
        const QStringList& was = m_places.value(it.key());
        if (it.value() == was)
            continue;
        if (!m_placeRule.IsTree())
            return m_placeRule.MovedWords;
        // A node of a tree is not moved by a window: its code names another node now, or it was
        // renamed. A save of its other fields goes by what it changed, the other window's name
        // staying; a rename and a delete go only as the node was read.
        const TField* name = State() == TDataSetState::dsEdit ? FindField(m_placeRule.NameColumn) : nullptr;
        if (name && it.value().value(0) == was.value(0) && FieldOldValue(name) == name->Value())
            continue;
        return NodeReplacedRefusal(m_placeRule, was, it.value());
    }
    return QString();
}

QString TQVQuery::ownerMisplaced() const {
    const TField* column = m_placeRule.IsEmpty() ? nullptr : FindField(m_placeRule.OwnerColumn);
    if (!column)
        return QString();
    const QString key = column->AsString();
    const auto* owner = dynamic_cast<const TQVQuery*>(OwnerRows);
    if (owner && owner != this && !owner->m_placeRule.IsEmpty()) {
        const auto read = owner->m_places.constFind(key);
        if (read != owner->m_places.cend()) {
            const QHash<QString, QStringList> now = ReadRecordPlaces(Database(), owner->m_placeRule, {key});
            if (!now.contains(key))
                return RecordGone;
            return now.value(key) != *read ? owner->m_placeRule.MovedWords : QString();
        }
    }
    // An owner whose place no rows read (a class of the tree, a node's parent) still has to stand,
    // as the tree shows it.
    if (key.isEmpty())
        return QString();
    if (const QTreeWidgetItem* node = OwnerTree ? OwnerTree->FindNodeByKey(key) : nullptr;
        node && node->parent()) {
        const TRecordPlaceRule rule = RecordPlaceRule(OwnerTreeTable);
        const QHash<QString, QStringList> now = ReadRecordPlaces(Database(), rule, {key});
        if (now.contains(key))
            return NodeReplacedRefusal(rule, OwnerTree->ShownPlace(node), now.value(key));
    }
    if (OwnerStands(Database(), m_placeRule, key))
        return QString();
    return m_placeRule.OwnerGoneWords.isEmpty() ? RecordGone : m_placeRule.OwnerGoneWords;
}

void TQVQuery::DoAfterScroll() {
    if (!m_hooked) {
        TQuery::DoAfterScroll();
        return;
    }
    refreshDetail();
    if (!m_opening)
        TQuery::DoAfterScroll();
}

void TQVQuery::DoBeforePost() {
    if (!m_beforePostRan)
        TQuery::DoBeforePost();
}

void TQVQuery::DoBeforeDelete() {
    if (!m_beforeDeleteRan)
        TQuery::DoBeforeDelete();
}

void TQVQuery::DoUpdateError(const EDatabaseError& error, TUpdateKind kind, TUpdateAction& action) {
    TQuery::DoUpdateError(error, kind, action);
    // A change the window skips or takes as written leaves the apply going on.
    if (!m_hooked || IsEmpty() || (action != TUpdateAction::uaFail && action != TUpdateAction::uaAbort))
        return;
    // The user corrects the record and saves again; the edit stamp is not taken twice.
    NotEdit = true;
    if (!Editing())
        Edit();
}

QString TQVQuery::statusText() const {
    const TField* status = FindField(QStringLiteral("STATUS"));
    return status ? status->AsString() : QString();
}

QString TQVQuery::storedStatus(const KeyWhere& key) const {
    if (m_tableName.trimmed().isEmpty() || key.isEmpty() || !FindField(QStringLiteral("STATUS")))
        return statusText();
    QSqlQuery row =
        OpenSqlQuery(DatabaseName,
                     QStringLiteral("SELECT STATUS FROM %1 WHERE %2").arg(m_tableName, key.text), key.values);
    return row.next() ? row.value(0).toString() : statusText();
}

QString TQVQuery::storedStatusText() const {
    return storedStatus(keyWhere(currentTexts()));
}

TQVQuery::Lock TQVQuery::lockOf(const QString& status) const {
    if (status.trimmed().isEmpty())
        return Lock::None;
    if (m_refusedExists)
        return m_refused.contains(status) ? Lock::Refused : Lock::None;
    if (m_allowedExists)
        return m_allowed.contains(status) ? Lock::None : Lock::Allowed;
    return Lock::None;
}

QString TQVQuery::lockWords(const QString& status, bool deleting) const {
    const Lock lock = lockOf(status);
    if (lock == Lock::None)
        return QString();
    if (!deleting)
        return QStringLiteral("状态为： “ ") + status + QStringLiteral(" ”  ") +
               QStringLiteral("的记录不能编辑");
    return (lock == Lock::Refused ? QStringLiteral("状态为：  “ ") : QStringLiteral("状态为： “ ")) + status +
           QStringLiteral(" ”  ") + QStringLiteral(" 的记录不能删除");
}

void TQVQuery::checkMasterLock(const char* operation) const {
    if (!QyMaster || !QyMaster->ActiveStatus)
        return;
    const QString s = QyMaster->storedStatusText();
    const Lock lock = QyMaster->lockOf(s);
    if (lock == Lock::None)
        return;
    const QString op = QString::fromLatin1(operation);
    const bool refused = lock == Lock::Refused;
    QString text;
    if (op == QLatin1String("insert")) {
        if (!StatusMsg.isEmpty())
            text = StatusMsg + (refused ? QStringLiteral("的状态是 “") : QStringLiteral("的状态是 “ ")) + s +
                   QStringLiteral(" ” , 不能增加新的记录");
        else
            text = refused ? QStringLiteral("主档纪录状态为：  “") + s + QStringLiteral(" ”  ") +
                                 QStringLiteral("的从档不能增加新记录")
                           : QStringLiteral("主档纪录状态为： “ ") + s + QStringLiteral(" ”") +
                                 QStringLiteral("的从档不能增加新记录");
    } else if (op == QLatin1String("edit")) {
        if (!StatusMsg.isEmpty())
            text = StatusMsg + (refused ? QStringLiteral("的状态是 “") : QStringLiteral("的状态是 “ ")) + s +
                   QStringLiteral(" ” , 不能修改记录");
        else
            text = refused ? QStringLiteral("主档纪录状态为：  “") + s + QStringLiteral(" ”  ") +
                                 QStringLiteral("的记录不能编辑")
                           : QStringLiteral("主档纪录状态为： “ ") + s + QStringLiteral(" ”") +
                                 QStringLiteral("的记录不能编辑");
    } else {
        text = !StatusMsg.isEmpty()
                   ? StatusMsg + QStringLiteral("的状态是 “ ") + s + QStringLiteral(" ” , 该记录不能删除")
                   : QStringLiteral("主档纪录状态为： “ ") + s + QStringLiteral(" ”  ") +
                         QStringLiteral(" 的记录不能删除");
    }
    ShowPrompt(text);
    Abort();
}

void TQVQuery::focusActiveControl() const {
    if (!m_owner || ActiveControl.isEmpty())
        return;
    QWidget* w = m_owner->findChild<QWidget*>(ActiveControl);
    if (!w || w->focusPolicy() == Qt::NoFocus)
        return;
    if (const TQVControl* c = AsQVControl(w); c && c->Tag == 5)
        return;
    w->setFocus();
}

void TQVQuery::focusFirstField() const {
    if (!m_owner)
        return;
    // The first control in the window's tab order that edits a field of this dataset.
    for (QWidget* w = m_owner->nextInFocusChain(); w && w != m_owner; w = w->nextInFocusChain()) {
        if (w->window() != m_owner || !w->isVisible() || !w->isEnabled() ||
            (w->focusPolicy() & Qt::TabFocus) != Qt::TabFocus)
            continue;
        TQVControl* c = AsQVControl(w);
        if (!c || c->Tag == 5 || c->ReadOnly() || !c->DataLink() || c->DataLink()->DataSet() != this)
            continue;
        w->setFocus(Qt::TabFocusReason);
        return;
    }
}

void TQVQuery::holdFields(bool hold) {
    for (const QString& name : std::as_const(m_heldFields))
        if (TField* field = FindField(name))
            field->SetReadOnly(false);
    m_heldFields.clear();
    if (!hold)
        return;
    for (int i = 0; i < FieldCount(); ++i) {
        TField* field = Fields(i);
        if (field->ReadOnly())
            continue;
        field->SetReadOnly(true);
        m_heldFields << field->FieldName();
    }
}

void TQVQuery::DoBeforeInsert() {
    holdFields(false);
    if (m_hooked) {
        if (QyMaster && QyMaster->IsEmpty()) {
            ShowPrompt(QStringLiteral("主数据库页面没有数据纪录，从数据页面不能有新的纪录"));
            Abort();
        }
        checkMasterLock("insert");
        if (!Silent)
            focusActiveControl();
    }
    TQuery::DoBeforeInsert();
}

void TQVQuery::DoBeforeEdit() {
    holdFields(false);
    if (m_hooked) {
        if (Silent) {
            setActiveColor(false);
            // The program's own change of a record the status lock holds (its photograph): the
            // user's controls stay read-only until it is saved or cancelled, so that nothing
            // typed meanwhile is written with it.
            holdFields(ActiveStatus && lockOf(storedStatusText()) != Lock::None);
        } else {
            // The status as stored: another copy may have verified the record since it was read.
            if (ActiveStatus) {
                const QString words = lockWords(storedStatusText(), false);
                if (!words.isEmpty()) {
                    ShowPrompt(words);
                    Abort();
                }
            }
            checkMasterLock("edit");
            focusActiveControl();
        }
        takeCheckOldValues();
    }
    TQuery::DoBeforeEdit();
}

// ---------------------------------------------------------------- add, edit, save, cancel

bool TQVQuery::AddRecord() {
    if (Silent)
        setActiveColor(false);
    try {
        Append();
        ClearCheckOldValues();
        enableGrids();
        m_drawn.clear();
        const bool given = ApplyInsertData();
        // A window that names no control for the cursor gets it in the new record's first field.
        if (!Silent && ActiveControl.isEmpty())
            focusFirstField();
        return given;
    } catch (...) {
        // The half-filled record goes; a database error while numbering still reaches the
        // error messages instead of vanishing with it.
        if (Editing())
            CancelRecord();
        throw;
    }
}

void TQVQuery::EditRecord() {
    if (Silent)
        setActiveColor(false);
    Edit();
    enableGrids();
    m_oldValues = currentTexts();
    if (Silent)
        return;
    if (NotEdit) {
        NotEdit = false;
    } else {
        for (const TEditData& e : m_editData)
            if (TField* f = FindField(e.FieldName))
                f->SetAsString(e.Value);
    }
    if (m_owner && !ActiveControl.isEmpty()) {
        if (TQVControl* c = AsQVControl(m_owner->findChild<QWidget*>(ActiveControl))) {
            switch (c->Kind()) {
            case TQVControlKind::ckDBGrid:
            case TQVControlKind::ckNDBGrid:
            case TQVControlKind::ckDBMemo:
                break;
            default:
                c->SetColor(ColorOnFocus);
            }
        }
    }
}

void TQVQuery::askWrite(TRightColumn right) const {
    if (MayWrite && !AnswerReadOrSay([this, right] { return MayWrite(right); }))
        Abort();
}

void TQVQuery::SaveRecord() {
    if (!Editing())
        Abort();
    if (!m_verifying)
        askWrite(rcAdd);
    Done = false;
    m_beforePostRan = false;
    // The text being typed into the focused control is part of the record to check.
    UpdateRecord();
    bareKeptApartValues();
    if (Silent)
        setActiveColor(false);
    else if (!ValidateRecord())
        Abort();
    const bool inserting = State() == TDataSetState::dsInsert;
    const KeyWhere key = BuildKeyWhere();

    const bool bySql = CachedUpdates() && !NoApply && !m_tableName.isEmpty() && !key.isEmpty();
    // Without a statement of its own the save writes the window's row as it stands.
    if (!bySql && DeriveOnSave)
        DeriveOnSave(*this);
    if (!CachedUpdates() || NoApply) {
        Post();
        Done = true;
    } else if (bySql) {
        if (saveBySql(key, !inserting)) {
            PostCommitted();
            Done = true;
        }
    } else {
        Post();
        // A refused or skipped change stays in the cache: remembered, so that a cancel takes
        // the record back out of it instead of leaving it for every later save to trip on.
        m_refusedSave = GetBookmark();
        Done = ApplyUpdates();
        if (Done)
            m_refusedSave = 0;
    }
    enableGrids();
    setActiveColor(true);
    if (State() == TDataSetState::dsBrowse) {
        holdFields(false);
        recalcFooters(true);
    }
    Silent = false;
    NoApply = false;
    m_acceptedQuestion = CheckStatement();
}

namespace {

// The first line of a statement, pointed at another table: the keyword and its blank stay.
void retarget(QStringList& statement, const QString& table) {
    if (statement.isEmpty())
        return;
    QString& first = statement.first();
    if (first.contains(QLatin1String("update")))
        first = first.left(7) + table + QLatin1Char(' ');
    else if (first.contains(QLatin1String("insert into")) || first.contains(QLatin1String("delete from")))
        first = first.left(12) + table + QLatin1Char(' ');
}

} // namespace

TQVQuery::KeyWhere TQVQuery::BuildKeyWhere() {
    if (!UpdateObject)
        return KeyWhere();
    m_liveUpdate = *UpdateObject;
    if (UpDateTable) {
        retarget(m_liveUpdate.ModifySQL, m_tableName);
        retarget(m_liveUpdate.InsertSQL, m_tableName);
        retarget(m_liveUpdate.DeleteSQL, m_tableName);
    }
    return keyWhere();
}

TQVQuery::KeyWhere TQVQuery::keyWhere() const {
    return keyWhere(State() == TDataSetState::dsInsert ? currentTexts() : m_oldValues);
}

TQVQuery::KeyWhere TQVQuery::keyWhere(const QStringList& texts) const {
    KeyWhere key;
    if (!UpdateObject)
        return key;
    QString modify;
    for (const QString& line : UpdateObject->ModifySQL)
        modify += QLatin1Char(' ') + line;
    modify = modify.toUpper();
    const qsizetype where = modify.indexOf(QLatin1String(" WHERE "));
    if (modify.trimmed().isEmpty() || where < 0)
        return key;

    static const QRegularExpression joiner(QStringLiteral(R"(\s(?:AND|OR)\s)"));
    QStringList terms;
    for (const QString& term : modify.mid(where + 7).split(joiner)) {
        const qsizetype eq = term.indexOf(QLatin1Char('='));
        if (eq < 0)
            continue;
        const QString column = term.left(eq).trimmed();
        const TField* field = nullptr;
        for (int i = 0; i < FieldCount() && !field; ++i)
            if (Fields(i)->FieldName() == column)
                field = Fields(i);
        QString value;
        if (field)
            value = texts.value(field->Index());
        if (value.isEmpty()) {
            // An empty key text stands for a blank or a missing value alike.
            terms << QStringLiteral("(%1 IS NULL OR %1 = '')").arg(column);
        } else {
            terms << column + QStringLiteral(" = ?");
            key.values << value;
        }
    }
    key.text = terms.join(QLatin1String(" AND "));
    return key;
}

void TQVQuery::selectRecord(TQuery& query, const KeyWhere& key) const {
    QString condition = key.text;
    for (int i = 0; i < key.values.size(); ++i) {
        condition.replace(condition.indexOf(QLatin1Char('?')), 1, QStringLiteral(":K%1").arg(i));
        query.ParamByName(QStringLiteral("K%1").arg(i)) = key.values[i];
    }
    query.SetSQLText(QStringLiteral("SELECT * FROM ") + m_tableName + QStringLiteral("  WHERE ") + condition);
}

bool TQVQuery::saveBySql(KeyWhere key, bool edited) {
    TQuery::DoBeforePost();
    m_beforePostRan = true;

    TQuery live;
    live.Name = Name + QStringLiteral("_Live");
    live.DatabaseName = DatabaseName;
    live.UpdateObject = &m_liveUpdate;
    try {
        // The write and its read-back stand or fall together: a failed read-back leaves no row
        // behind for a retry to write a second time.
        std::optional<TTransaction> transaction(std::in_place, Database());
        // No other copy of the program writes between here and the commit: a number drawn for a
        // new record that a record took since is drawn again, and a record verified since is
        // not changed. A refusal is said once the transaction is gone.
        QString refusal;
        if (!edited && drawTakenValuesAgain(refusal))
            key = keyWhere();
        // Written where it stood when read, by the layout of that school year: one another copy
        // moved since is not written over, and none is added under an owner moved or deleted
        // since.
        const QString misplaced =
            !refusal.isEmpty() ? QString() : (edited ? movedSinceRead() : ownerMisplaced());
        const bool moved = !misplaced.isEmpty();
        if (moved)
            refusal = misplaced;
        selectRecord(live, key);
        if (refusal.isEmpty())
            live.Open();
        // The program's own change of a locked record, whose other fields took nothing (its
        // photograph), is written.
        if (edited && !live.IsEmpty() && ActiveStatus && !Silent && m_heldFields.isEmpty()) {
            const TField* status = live.FindField(QStringLiteral("STATUS"));
            refusal = lockWords(status ? status->AsString() : QString(), false);
        }
        if (!refusal.isEmpty()) {
            live.Close();
            transaction.reset();
            if (moved && Silent)
                CancelRecord();
            ShowPrompt(refusal);
            return false;
        }
        if (!live.IsEmpty() && !edited) {
            // A new record whose key another row holds would overwrite that row.
            throw EDatabaseError(QStringLiteral("%1: the key of the new record is taken").arg(m_tableName));
        }
        if (!live.IsEmpty()) {
            live.Edit();
        } else if (edited) {
            if (Silent)
                CancelRecord();
            ShowPrompt(RecordGone);
            return false;
        } else {
            live.Append();
        }
        // The row as it stands now, with only what this window changed put over it: a value
        // another window stored meanwhile in a column this one did not change stays.
        for (int i = 0; i < FieldCount(); ++i) {
            const TField* field = Fields(i);
            if (field->FieldKind() != TFieldKind::fkData)
                continue;
            if (edited && !TUpdateSQL::Changed(field->Value(), FieldOldValue(field)))
                continue;
            if (TField* target = live.FindField(field->FieldName()))
                target->SetValue(field->Value());
        }
        if (DeriveOnSave)
            DeriveOnSave(live);
        live.Post();
        QHash<TField*, QVariant> written;
        for (int i = 0; i < FieldCount(); ++i) {
            TField* field = Fields(i);
            if (const TField* stored = live.FindField(field->FieldName());
                stored && field->FieldKind() == TFieldKind::fkData)
                written.insert(field, stored->Value());
        }
        const TField* placed = m_placeRule.IsEmpty() ? nullptr : live.FindField(m_placeRule.KeyColumn);
        const std::optional<QString> placedKey =
            placed ? std::optional<QString>(placed->AsString()) : std::nullopt;
        live.Close();
        if (!edited) {
            live.Open();
            if (live.IsEmpty()) {
                ShowPrompt(
                    QStringLiteral("数据保存过程发生错误,可能数据库索引已损坏，请先修复损坏的数据库索引"));
                return false;
            }
        }
        // The record stands now where it was written.
        const QHash<QString, QStringList> writtenPlace =
            placedKey ? ReadRecordPlaces(Database(), m_placeRule, {*placedKey})
                      : QHash<QString, QStringList>();
        transaction->commit();
        m_places.remove(placeKey());
        m_places.insert(writtenPlace);
        // The window shows the row as written: what another window stored meanwhile, and what
        // was worked out from it.
        for (auto it = written.cbegin(); it != written.cend(); ++it)
            if (TUpdateSQL::Changed(it.value(), it.key()->Value()))
                it.key()->SetValue(it.value());
        return true;
    } catch (const EAbort&) {
        throw;
    } catch (const std::exception& error) {
        ShowFailure(QStringLiteral("数据保存过程发生错误"), error);
        live.Cancel();
        live.Close();
        setActiveColor(true);
        Silent = false;
        throw EAbort(FailureCause(error));
    }
}

void TQVQuery::CancelRecord() {
    if (NoApply && BySQL && CachedUpdates())
        CancelUpdates();
    if (m_refusedSave != 0 && m_refusedSave == GetBookmark() && CachedUpdates())
        RevertRecord();
    m_refusedSave = 0;
    Cancel();
    holdFields(false);
    enableGrids();
    setActiveColor(true);
    recalcFooters(!Silent);
    Silent = false;
    NoApply = false;
}

// ---------------------------------------------------------------- insert rules

bool TQVQuery::ApplyInsertData() {
    for (int i = 0; i < m_insertData.length(); ++i) {
        if (!GenerateInsertValue(i, false)) {
            ShowError(QStringLiteral("数据插入错误"));
            return false;
        }
    }
    return true;
}

bool TQVQuery::RenumberField(const QString& fieldName) {
    for (int i = 0; i < m_insertData.length(); ++i)
        if (m_insertData[i].FieldName == fieldName && GenerateInsertValue(i, true))
            return true;
    return false;
}

bool TQVQuery::heldValue(const TInsertData& rule, const QString& value) const {
    const QString f = rule.FieldName;
    QString sql = QStringLiteral("SELECT COUNT(*) FROM %1 WHERE %2")
                      .arg(m_tableName, keptApart(f) ? BareValueEquals(f) : f + QStringLiteral(" = ?"));
    if (!rule.Condition.isEmpty())
        sql += QStringLiteral(" AND ") + rule.Condition;
    return GetSqlNumber(DatabaseName, sql, {value}) > 0;
}

QString TQVQuery::namedHighest(const TInsertData& rule) const {
    const int n = int(rule.Prefix.toUcs4().size());
    QString highest;
    for (const TNamingColumn& naming : rule.NamedBy) {
        const QString c = naming.Column;
        QVariantList values{n + rule.Width};
        QString sql =
            QStringLiteral("SELECT MAX(SUBSTR(%1, %2, %3)) FROM %4 WHERE LENGTH(%1) >= ? AND ")
                .arg(c)
                .arg(n + 1)
                .arg(rule.Width)
                .arg(naming.Table) +
            OwnCounterCondition(QStringLiteral("SUBSTR(%1, %2, %3)").arg(c).arg(n + 1).arg(rule.Width),
                                rule.Width, values);
        if (n > 0) {
            sql += QStringLiteral(" AND SUBSTR(%1, 1, %2) = ?").arg(c).arg(n);
            values << rule.Prefix;
        }
        highest = std::max(highest, GetSqlString(DatabaseName, sql, values));
    }
    return highest;
}

bool TQVQuery::counterValue(const TInsertData& rule, QString& value, bool& exhausted) {
    const QString kind = rule.Kind.toUpper();
    const QString f = rule.FieldName;
    const QString p = rule.Prefix;
    // The database's substring counts characters: so does the prefix's length.
    const int n = int(p.toUcs4().size());
    const int w = rule.Width;
    int digits = w;
    // Where the counter's digits start in the column, and which rows it counts among.
    int start = n + 1;
    QStringList terms;
    QVariantList values;
    if (kind == QLatin1String("C")) {
        // Without a width the whole value is the number.
        if (w == 0)
            start = 1;
        if (w > 0 && n > 0) {
            terms << QStringLiteral("SubString(%1 FROM 1 FOR %2) = ?").arg(f).arg(n);
            values << p;
        }
        value = p;
    } else {
        // "Y", "M" and "D": the year, the year and month, or the day, then the counter.
        const int stamp = kind == QLatin1String("Y") ? 4 : kind == QLatin1String("M") ? 6 : 8;
        const QString period = kind == QLatin1String("Y")   ? Period.left(4)
                               : kind == QLatin1String("M") ? Period
                                                            : Day;
        digits = w - stamp;
        start = n + stamp + 1;
        terms << QStringLiteral("SubString(%1 FROM %2 FOR %3)= ?").arg(f).arg(n + 1).arg(stamp);
        values << period;
        if (n > 0) {
            terms << QStringLiteral("SubString(%1 FROM 1 FOR %2) = ?").arg(f).arg(n);
            values << p;
        }
        value = p + period;
    }
    // Only a value wholly of the counter's shape counts: one typed by hand in another is passed
    // over, whatever its first characters read.
    QString counted = f;
    if (kind == QLatin1String("C") || digits > 0) {
        terms << OwnCounterValueCondition(f, start, digits, values);
        if (digits > 0)
            counted = QStringLiteral("SUBSTR(%1, %2, %3)").arg(f).arg(start).arg(digits);
    }
    if (!rule.Condition.isEmpty())
        terms << rule.Condition;
    const QString sql = QStringLiteral("SELECT MAX(%1) From %2 WHERE ").arg(counted, m_tableName) +
                        terms.join(QLatin1String(" AND "));

    QString m = GetSqlString(DatabaseName, sql, values);
    if (kind == QLatin1String("C") && w > 0)
        m = std::max(m, namedHighest(rule));
    QString counter;
    if (digits > 0) {
        if (!NextCounterText(m, digits, counter)) {
            exhausted = true;
            return false;
        }
    } else if (kind == QLatin1String("C")) {
        counter = QString::number(qlonglong(std::nearbyint(MoneyTextToFloat(m) + 1)));
    }
    if (counter.isEmpty())
        return false;
    // A number a record holds is passed over (one typed in the counter's own shape, or
    // stored with blanks round it), so that the number offered is free.
    while (heldValue(rule, value + counter)) {
        if (digits <= 0) {
            counter = QString::number(counter.toLongLong() + 1);
        } else if (!NextCounterText(counter, digits, counter)) {
            exhausted = true;
            return false;
        }
    }
    value += counter;
    return true;
}

bool TQVQuery::GenerateInsertValue(int index, bool renumbering) {
    const TInsertData& rule = m_insertData[index];
    const QString kind = rule.Kind.toUpper();
    const bool counter = kind == QLatin1String("C") || kind == QLatin1String("Y") ||
                         kind == QLatin1String("M") || kind == QLatin1String("D");
    if (renumbering && kind != QLatin1String("T") && !counter)
        return false;

    auto emptyValue = [this, &rule]() {
        ShowPrompt(rule.Caption + QStringLiteral("字段需插入的值是空的"));
        CancelRecord();
        return false;
    };

    if (kind == QLatin1String("A")) {
        if (rule.Value.isEmpty())
            return emptyValue();
        FieldByName(rule.FieldName)->SetAsString(rule.Value);
        return true;
    }
    if (kind == QLatin1String("T")) {
        QString id;
        bool exhausted = false;
        drawValue(rule, id, exhausted);
        giveDrawn(rule, id);
        return true;
    }
    if (kind == QLatin1String("L")) {
        if (rule.Value.isEmpty())
            return emptyValue();
        TField* field = FieldByName(rule.FieldName);
        const bool yes = rule.Value == YesText;
        if (field->DataType() == TFieldType::ftBoolean)
            field->SetValue(yes);
        else
            field->SetAsString(yes ? QStringLiteral("True") : QStringLiteral("False"));
        return true;
    }
    if (kind == QLatin1String("B")) {
        const TField* source = rule.SourceDataSet ? rule.SourceDataSet->FieldByName(rule.Value) : nullptr;
        FieldByName(rule.FieldName)->SetAsString(source ? source->AsString() : QString());
        return true;
    }
    if (!counter)
        return false;

    if (!FindField(rule.FieldName))
        return true;
    if (m_tableName.trimmed().isEmpty()) {
        ShowPrompt(Name + QStringLiteral("必须有一个表名"));
        return false;
    }
    if (kind == QLatin1String("D") && Day.isEmpty()) {
        ShowPrompt(QStringLiteral("没有Day值"));
        return false;
    }
    QString value;
    bool exhausted = false;
    if (!drawValue(rule, value, exhausted)) {
        if (!exhausted)
            return emptyValue();
        ShowPrompt(CounterUsedUpText(rule.Caption));
        CancelRecord();
        return false;
    }
    giveDrawn(rule, value);
    return true;
}

void TQVQuery::giveDrawn(const TInsertData& rule, const QString& value) {
    TField* field = FieldByName(rule.FieldName);
    field->SetAsString(value);
    m_drawn.insert(rule.FieldName, field->AsString());
}

bool TQVQuery::drawValue(const TInsertData& rule, QString& value, bool& exhausted) {
    if (rule.Kind.toUpper() != QLatin1String("T"))
        return counterValue(rule, value, exhausted);
    // One generator for the whole program: two records added in the same second still get
    // different identifiers, and one another program or a clock set back has given a record is
    // passed over.
    value = NewTimeId(rule.Prefix);
    while (!m_tableName.trimmed().isEmpty() && heldValue(rule, value))
        value = NewTimeId(rule.Prefix);
    return true;
}

bool TQVQuery::holdsDrawnValue(const QString& fieldName) const {
    if (State() != TDataSetState::dsInsert)
        return false;
    const TField* field = FindField(fieldName);
    const auto given = m_drawn.constFind(fieldName);
    return field && given != m_drawn.cend() && field->AsString() == *given;
}

bool TQVQuery::drawTakenValuesAgain(QString& refusal) {
    bool drawn = false;
    for (const TInsertData& rule : std::as_const(m_insertData)) {
        // A duplicate check may look among fewer records than the rule counts (a student's number
        // within his class, which the program hands out over the school): the rule decides.
        if (!holdsDrawnValue(rule.FieldName) || !heldValue(rule, m_drawn.value(rule.FieldName)))
            continue;
        QString value;
        bool exhausted = false;
        if (!drawValue(rule, value, exhausted)) {
            refusal = exhausted ? CounterUsedUpText(rule.Caption)
                                : rule.Caption + QStringLiteral("字段需插入的值是空的");
            return drawn;
        }
        giveDrawn(rule, value);
        drawn = true;
    }
    return drawn;
}

// ---------------------------------------------------------------- validation

bool TQVQuery::keptApart(const QString& fieldName) const {
    for (const TFieldsData& d : m_fieldsData)
        if (d.KeptApart && d.FieldName == fieldName)
            return true;
    return false;
}

void TQVQuery::bareKeptApartValues() {
    const bool editing = State() == TDataSetState::dsEdit;
    for (const TFieldsData& d : m_fieldsData) {
        // The detail rows name their record by its stored key, blanks and all: an edit leaves it.
        if (!d.KeptApart || (editing && !DetailTable.isEmpty() && d.FieldName == KeyValue))
            continue;
        TField* field = FindField(d.FieldName);
        if (field && field->AsString() != BareValue(field->AsString()))
            field->SetAsString(BareValue(field->AsString()));
    }
}

void TQVQuery::ClearCheckOldValues() {
    for (TCheckData& check : m_checkData)
        for (TCheckFieldsData& g : check.Groups)
            g.OldValue.clear();
}

void TQVQuery::takeCheckOldValues() {
    for (TCheckData& check : m_checkData) {
        if (!FindField(check.TriggerField) || check.BaseSQL.trimmed().isEmpty())
            continue;
        for (TCheckFieldsData& g : check.Groups)
            if (!g.FieldName.isEmpty() && !g.CheckField.isEmpty())
                if (const TField* f = FindField(g.FieldName))
                    g.OldValue = f->AsString();
    }
}

TQVQuery::CheckStatement TQVQuery::BuildCheckSQL(int index) const {
    const TCheckData& check = m_checkData[index];
    CheckStatement statement;
    if (!FindField(check.TriggerField))
        return statement;
    const bool inserting = State() == TDataSetState::dsInsert;
    QStringList terms;
    bool comparesKeptApart = false;
    for (const TCheckFieldsData& g : check.Groups) {
        if (g.FieldName.isEmpty() || g.CheckField.isEmpty())
            continue;
        const TField* field = FindField(g.FieldName);
        const QString cur = field ? field->AsString() : QString();
        if (cur != g.OldValue || inserting)
            statement.changed = true;
        QString value = g.FixedValue;
        if (value.isEmpty()) {
            if (cur.isEmpty() && check.SkipIfEmpty)
                return CheckStatement();
            value = cur;
        }
        const bool bare = keptApart(g.FieldName);
        comparesKeptApart = comparesKeptApart || bare;
        const QString term = bare ? BareValueEquals(g.CheckField) : g.CheckField + QStringLiteral("=?");
        const QString kind = g.Kind.toUpper();
        if (kind == QLatin1String("N")) {
            terms << term;
            bool ok = false;
            const double number = value.trimmed().toDouble(&ok);
            statement.values << (ok ? QVariant(number) : QVariant(value));
        } else if (kind == QLatin1String("C")) {
            terms << term;
            statement.values << value;
        } else if (kind == QLatin1String("D")) {
            const QDate date = TextToDate(value);
            if (!date.isValid())
                throw EConvertError(TField::BadDateText());
            terms << term;
            statement.values << date.toString(Qt::ISODate);
        }
    }
    if (comparesKeptApart && check.RefuseIfFound && State() == TDataSetState::dsEdit) {
        const KeyWhere key = keyWhere();
        if (!key.isEmpty()) {
            // Not NOT: a row whose key column is NULL makes the key NULL, and is another record.
            terms << QStringLiteral("(%1) IS NOT 1").arg(key.text);
            statement.values << key.values;
        }
    }
    statement.sql = check.BaseSQL + terms.join(QLatin1String(" and ")) + check.ExtraCondition;
    return statement;
}

QString TQVQuery::checkMessage(const TCheckData& check) const {
    if (!check.MessageFor)
        return check.Message;
    const TField* trigger = FindField(check.TriggerField);
    return check.MessageFor(trigger ? trigger->AsString() : QString());
}

void TQVQuery::FocusFieldControl(const QString& fieldName) const {
    if (!m_owner)
        return;
    if (TQVControl* c = FindFieldControl(m_owner, this, fieldName))
        c->Widget()->setFocus();
}

bool TQVQuery::ValidateRecord() {
    for (const TFieldsData& d : m_fieldsData) {
        TField* field = nullptr;
        for (int i = 0; i < FieldCount() && !field; ++i)
            if (Fields(i)->FieldName() == d.FieldName)
                field = Fields(i);
        if (!field)
            continue;
        QString message;
        const QString text = field->AsString();
        if (d.Required && text.isEmpty()) {
            const QString focusText =
                d.FocusControl ? d.FocusControl->property("text").toString() : QString();
            if (focusText.isEmpty())
                message = d.Caption + QStringLiteral("必须有一个值");
        }
        if (message.isEmpty() && d.Kind == QLatin1String("N") && !text.trimmed().isEmpty()) {
            bool ok = false;
            text.trimmed().toDouble(&ok);
            if (!ok)
                message = d.Caption + QStringLiteral("是错误的数据");
        }
        if (message.isEmpty() && d.Kind == QLatin1String("D") && !text.trimmed().isEmpty()) {
            const QDate date = TextToDate(text.trimmed());
            if (date.isValid())
                field->SetAsString(date.toString(Qt::ISODate));
            else
                message = d.Caption + QStringLiteral("是错误的数据");
        }
        if (!message.isEmpty()) {
            ShowPrompt(message);
            if (d.FocusControl)
                d.FocusControl->setFocus();
            else
                FocusFieldControl(d.FieldName);
            return false;
        }
    }

    for (int i = 0; i < m_checkData.length(); ++i) {
        const TCheckData& check = m_checkData[i];
        if (check.BaseSQL.trimmed().isEmpty())
            continue;
        CheckStatement statement = BuildCheckSQL(i);
        if (statement.isEmpty() || (check.RefuseIfFound && !statement.changed))
            continue;
        auto run = [this](const CheckStatement& s, QSqlQuery& found) {
            try {
                found = OpenSqlQuery(DatabaseName, s.sql, s.values);
                return true;
            } catch (const std::exception& error) {
                ShowFailure(QStringLiteral("数据库操作过程发生错误"), error);
                return false;
            }
        };
        QSqlQuery found;
        if (!run(statement, found))
            return false;
        bool rows = found.next();
        bool failed = rows == check.RefuseIfFound;
        if (failed && check.RefuseIfFound && (!check.NoRenumber || holdsDrawnValue(check.TriggerField)) &&
            RenumberField(check.TriggerField)) {
            statement = BuildCheckSQL(i);
            if (!run(statement, found))
                return false;
            rows = found.next();
            failed = rows;
        }
        auto focus = [this, &check]() {
            if (check.FocusControl)
                check.FocusControl->setFocus();
            else
                FocusFieldControl(check.TriggerField);
        };
        if (failed) {
            const QString message = checkMessage(check);
            if (!check.Ask) {
                if (!message.isEmpty())
                    ShowPrompt(message);
                focus();
                return false;
            }
            if (!(statement == m_acceptedQuestion)) {
                if (!AskYesNo(message)) {
                    m_acceptedQuestion = CheckStatement();
                    focus();
                    return false;
                }
                m_acceptedQuestion = statement;
            }
        }
        if (!check.RefuseIfFound && !check.CopyFields.isEmpty()) {
            const QStringList names = check.CopyFields.split(QLatin1Char(','));
            for (int k = 0; k < names.size(); ++k)
                if (TField* target = FindField(names[k].trimmed()))
                    target->SetAsString(rows ? found.value(k).toString() : QString());
        }
    }
    return true;
}

// ---------------------------------------------------------------- delete and verify

void TQVQuery::DeleteDetailRows(const QString& detailKey) {
    if (DetailTable.isEmpty())
        return;
    if (QyDetail)
        QyDetail->CloseQuery();
    if (KeyValue.isEmpty()) {
        ShowPrompt(QStringLiteral("没有KeyValue 属性"));
        Abort();
    }
    if (!ExecSql(DatabaseName,
                 QStringLiteral("DELETE FROM ") + DetailTable + QStringLiteral(" WHERE ") + KeyValue +
                     QStringLiteral(" = ?"),
                 {detailKey})) {
        ShowExecSqlFailure(DetailDError + QStringLiteral("删除过程发生错误"));
        Abort();
    }
}

void TQVQuery::DeleteBySQL(const KeyWhere& key) {
    if (!ExecSql(DatabaseName,
                 QStringLiteral("DELETE FROM ") + m_tableName + QStringLiteral("  WHERE ") + key.text,
                 key.values)) {
        ShowExecSqlFailure(QStringLiteral("数据删除过程发生错误"));
        Abort();
    }
}

void TQVQuery::DeleteRecord() {
    Done = false;
    if (IsEmpty())
        Abort();
    // The status as stored: another copy may have verified the record since it was read.
    const bool locking = ActiveStatus && !NoApply && !Silent;
    if (locking) {
        const QString words = lockWords(storedStatusText(), true);
        if (!words.isEmpty()) {
            ShowPrompt(words);
            Abort();
        }
    }
    checkMasterLock("delete");
    m_askedContents = ReadNodeContents(Database(), m_placeRule, placeKey()).value_or(TNodeContents());
    // The node goes only as the list read it, not as whatever node holds its code now.
    if (const auto read = m_places.constFind(placeKey()); read != m_places.cend())
        m_askedContents.Place = *read;
    if (!NoDeleteConfirm && !AskDeleteYesNo(QStringLiteral("请确认是否删除")))
        Abort();
    NoDeleteConfirm = false;
    // Asked once the user answered: the right may have gone while the question waited.
    askWrite(rcAdd);

    m_oldValues = currentTexts();
    const KeyWhere key = BuildKeyWhere();
    const QString detailKey = KeyValue.isEmpty() ? QString() : FieldByName(KeyValue)->AsString();
    const bool byStatement = CachedUpdates() && !NoApply && !m_tableName.isEmpty() && !key.isEmpty();

    // The window's before-delete step first, then the detail rows and the row, all in one
    // transaction: a step that refuses or fails leaves the row in the table and in the list,
    // and the files it names go only after the commit. The list loses the row after the
    // commit too. A record verified while the question was asked stays.
    {
        std::optional<TTransaction> transaction(std::in_place, Database());
        if (locking && byStatement) {
            const QString words = lockWords(storedStatus(key), true);
            if (!words.isEmpty()) {
                transaction.reset();
                ShowPrompt(words);
                Abort();
            }
        }
        // Deleted only where the list read it: one another copy moved out of it since is not
        // this list's to delete. A node goes only with what the office was asked about.
        QString refusal = byStatement ? movedSinceRead() : QString();
        if (byStatement && refusal.isEmpty())
            refusal = NodeDeleteRefusal(Database(), m_placeRule, placeKey(), m_askedContents);
        if (!refusal.isEmpty()) {
            transaction.reset();
            ShowPrompt(refusal);
            Abort();
        }
        TQuery::DoBeforeDelete();
        m_beforeDeleteRan = true;
        struct Reset {
            bool& flag;
            ~Reset() { flag = false; }
        } reset{m_beforeDeleteRan};
        DeleteDetailRows(detailKey);
        if (byStatement)
            DeleteBySQL(key);
        else if (!CachedUpdates() || (!NoApply && UpdateStatus() != TUpdateStatus::usInserted))
            ApplyChange(TUpdateKind::ukDelete, CurrentValues(), CurrentOldValues());
        transaction->commit();
        if (CachedUpdates() && NoApply)
            Delete(); // the row's own delete waits in the cache for the batch's apply
        else
            DeleteCommitted();
    }
    if (byStatement)
        CancelRecord();
    Silent = false;
    NoApply = false;
    Done = true;
}

bool TQVQuery::takeStoredRecord() {
    const KeyWhere key = keyWhere(currentTexts());
    // A change the cache still holds is shown as it is: it is not written yet.
    if (m_tableName.trimmed().isEmpty() || key.isEmpty() ||
        (CachedUpdates() && UpdateStatus() != TUpdateStatus::usUnmodified))
        return true;
    TQuery stored;
    stored.Name = Name + QStringLiteral("_Stored");
    stored.DatabaseName = DatabaseName;
    selectRecord(stored, key);
    stored.Open();
    // Neither is the window's own delete or save: its before-delete and before-post steps stay
    // out of it.
    if (stored.IsEmpty()) {
        m_beforeDeleteRan = true;
        const auto reset = qScopeGuard([this] { m_beforeDeleteRan = false; });
        DeleteCommitted();
        return false;
    }
    // Taken in as the program's own change: a record the status lock holds is shown too.
    const bool silent = std::exchange(Silent, true);
    m_beforePostRan = true;
    const auto reset = qScopeGuard([this, silent] {
        if (Editing())
            Cancel();
        holdFields(false);
        m_beforePostRan = false;
        Silent = silent;
    });
    Edit();
    for (int i = 0; i < FieldCount(); ++i) {
        TField* field = Fields(i);
        const TField* value = stored.FindField(field->FieldName());
        if (value && field->FieldKind() == TFieldKind::fkData &&
            TUpdateSQL::Changed(value->Value(), field->Value()))
            field->SetValue(value->Value());
    }
    PostCommitted();
    recalcFooters(true);
    return true;
}

bool TQVQuery::RefreshRecord() {
    if (!Active() || IsEmpty() || Editing())
        return true;
    // One another copy moved out of the list's place is no more the list's to change: the list
    // shows it as it stands now, and the user is told it moved.
    const QString moved = movedSinceRead();
    if (takeStoredRecord() && moved.isEmpty())
        return true;
    ShowPrompt(moved.isEmpty() ? RecordGone : moved);
    return false;
}

void TQVQuery::VerifyRecord(const QString& status) {
    if (!Active() || IsEmpty())
        return;
    askWrite(rcVerify);
    Silent = true;
    m_verifying = true;
    DisableControls();
    auto finish = [this]() {
        if (Editing())
            CancelRecord();
        EnableControls();
        Silent = false;
        m_verifying = false;
    };
    bool gone = false;
    QString moved;
    try {
        // Decided against the record as stored, in one transaction with the write: another
        // copy of the program may have verified, set back, moved or deleted it since the list
        // was read. A record already in the status keeps its verifier and date; one moved out
        // of the list's place is left as it stands.
        TTransaction transaction(Database());
        moved = movedSinceRead();
        gone = moved.isEmpty() && !takeStoredRecord();
        if (!gone && moved.isEmpty() && statusText() != status) {
            EditRecord();
            FieldByName(QStringLiteral("STATUS"))->SetAsString(status);
            FieldByName(QStringLiteral("VERIFY_NAME"))->SetAsString(UserName);
            FieldByName(QStringLiteral("VERIFY_DATE"))->SetAsString(Today);
            SaveRecord();
        }
        transaction.commit();
    } catch (...) {
        finish();
        throw;
    }
    finish();
    if (gone)
        ShowPrompt(RecordGone);
    else if (!moved.isEmpty())
        ShowPrompt(moved);
}

void TQVQuery::refreshDetail() {
    if (!ChildOpen.Enabled || !ChildOpen.DetailDataSet)
        return;
    auto* detail = dynamic_cast<TQuery*>(ChildOpen.DetailDataSet);
    if (!detail)
        return;
    detail->Close();
    QStringList terms;
    detail->ClearParams();
    int n = 0;
    for (const TFieldName& link : ChildOpen.Links) {
        if (link.MasterField.trimmed().isEmpty() || link.DetailField.trimmed().isEmpty())
            continue;
        const TField* master = FindField(link.MasterField);
        const QString v = master ? master->AsString() : QString();
        const QString kind = link.Kind.toUpper();
        const QString param = QStringLiteral("M%1").arg(n++);
        if (kind == QLatin1String("N")) {
            detail->ParamByName(param) = v.toDouble();
        } else if (kind == QLatin1String("C")) {
            detail->ParamByName(param) = v;
        } else if (kind == QLatin1String("D")) {
            detail->ParamByName(param) = TextToDate(v).toString(Qt::ISODate);
        } else {
            continue;
        }
        terms << link.DetailField + QStringLiteral("=:") + param;
    }
    detail->SetSQLText(ChildOpen.DetailSQL + terms.join(QLatin1String(" and ")));
    detail->Open();
}

// ---------------------------------------------------------------- grids and data source

void TQVQuery::setActiveColor(bool on) {
    if (QVDS)
        QVDS->ActiveColor = on;
}

void TQVQuery::enableGrids() {
    const bool browsing = !Editing();
    for (TQVControl* grid : {static_cast<TQVControl*>(DBGride), static_cast<TQVControl*>(DBNGride)})
        if (grid && grid->Tag != 1)
            grid->Widget()->setEnabled(browsing);
}

void TQVQuery::recalcFooters(bool disableControls) {
    if (!DBNGride || State() != TDataSetState::dsBrowse || !DBNGride->SumListActive())
        return;
    const TBookmark current = GetBookmark();
    if (disableControls)
        DisableControls();
    m_opening = true;
    DBNGride->RecalcFooters();
    if (BookmarkValid(current))
        GotoBookmark(current);
    m_opening = false;
    if (disableControls)
        EnableControls();
}
