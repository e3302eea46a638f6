/*
 * Edits one slot of the field catalogue. The caller fills the public fields with the slot's row,
 * the boxes are set from them on showing, and OK either removes the field (empty caption) or
 * defines it. Checks and questions come first; then the catalogue row, the records' values, the
 * field maps and the value lists change in one transaction. The public fields still describe the
 * old row until the commit, and afterwards carry the new one back to the caller. SQL text is
 * joined from profile names, while captions, years and other values are bound.
 */
#include "records/slots/SlotDialogFormUnit.h"

#include "framework/QVEditUnit.h"
#include "framework/QVFun.h"
#include "framework/QVGlobal.h"
#include "framework/QVModalResult.h"
#include "framework/QVValueFun.h"
#include "platform/db/TDatabase.h"
#include "platform/db/TSession.h"
#include "platform/db/TTransaction.h"
#include "records/catalogue/FieldCarry.h"
#include "windowkit/forms/QVAppFun.h"

#include <QCheckBox>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QSignalBlocker>
#include <QSqlQuery>
#include <QVariant>

namespace {

const QString SaveFailed = QStringLiteral("设置保存错误");

} // namespace

TSlotDialogForm::TSlotDialogForm(const TSlotDialogProfile& profile, QWidget* parent)
    : TQVDialog(parent)
    , m_rules(profile) {
    setObjectName(profile.FormName);
    setWindowTitle(QStringLiteral("字段选择窗口"));
    setFixedSize(369, 149);

    auto label = [this](const char* name, const QString& text, int left) {
        auto* l = new QLabel(text, this);
        l->setObjectName(QLatin1String(name));
        l->move(left, 18);
        return l;
    };
    Label1 = label("Label1", QStringLiteral("字段名称"), 34);
    Label3 = label("Label3", QStringLiteral("字段选择"), 135);
    Label4 = label("Label4", QStringLiteral("输入方式选择"), 236);

    QVEdit1 = new TQVEdit(this);
    QVEdit1->setObjectName(QStringLiteral("QVEdit1"));
    QVEdit1->setGeometry(34, 32, 100, 20);
    QVEdit1->SetMaxLength(12);
    QVComboBox1 = new TQVComboBox(this);
    QVComboBox1->setObjectName(QStringLiteral("QVComboBox1"));
    QVComboBox1->setGeometry(135, 32, 100, 20);
    QVComboBox1->setEditable(true);
    // Typed text does not become an entry of the list, but it still reaches OK, which accepts it
    // only if it equals a kind's label.
    QVComboBox1->setInsertPolicy(QComboBox::NoInsert);
    QVComboBox1->addItems(m_rules.KindLabels());
    QVComboBox2 = new TQVComboBox(this);
    QVComboBox2->setObjectName(QStringLiteral("QVComboBox2"));
    QVComboBox2->setGeometry(236, 32, 100, 20);
    QVComboBox2->setEditable(false);
    QVComboBox2->addItems({DirectInputText(), ChooseInputText()});
    CheckBox1 = new QCheckBox(QStringLiteral("是排序字段"), this);
    CheckBox1->setObjectName(QStringLiteral("CheckBox1"));
    CheckBox1->move(34, 56);

    // The bottom panel is 52 high.
    const int panelTop = 149 - 52;
    Button_ok = new QPushButton(QStringLiteral("确定"), this);
    Button_ok->setObjectName(QStringLiteral("Button_ok"));
    Button_ok->setGeometry(107, panelTop + 13, 75, 25);
    Button_ok->setAutoDefault(false);
    Button_Close = new QPushButton(QStringLiteral("关闭"), this);
    Button_Close->setObjectName(QStringLiteral("Button_Close"));
    Button_Close->setGeometry(187, panelTop + 13, 75, 25);
    Button_Close->setAutoDefault(false);

    QVEdit1->SetColor(GEditColor);
    for (TQVComboBox* box : {QVComboBox1, QVComboBox2}) {
        box->SetColor(GEditColor);
        box->NormalColor = GEditColor;
        box->ColorOnFocus = GColorOnFocus;
    }
    QVEdit1->NormalColor = GEditColor;
    QVEdit1->ColorOnFocus = GColorOnFocus;

    connect(Button_ok, &QPushButton::clicked, this, [this] { Button_okClick(); });
    connect(Button_Close, &QPushButton::clicked, this, [this] { done(mrCancel); });
    // Connected after the boxes are filled: adding the first items changes the current text, and
    // that would run the handler as if the user had picked a kind.
    connect(QVComboBox1, &QComboBox::currentTextChanged, this, [this] { QVComboBox1Change(); });
}

void TSlotDialogForm::showEvent(QShowEvent* event) {
    TQVDialog::showEvent(event);
    // A spontaneous show comes from the window system, as on restoring a minimised window; filling
    // the boxes again would wipe out what the user has typed.
    if (!event->spontaneous())
        FormShow();
}

void TSlotDialogForm::FormShow() {
    QVEdit1->setText(DisplayName);
    const TSlotInputState state = m_rules.ShowState(FieldName, FindType);
    // Setting the boxes from the slot is not a change of kind.
    const QSignalBlocker blocker(QVComboBox1);
    // For a slot without a kind the search gives -1, which clears the selection, and the edit text
    // is set to empty.
    QVComboBox1->setCurrentIndex(QVComboBox1->findText(state.Kind));
    QVComboBox1->setEditText(state.Kind);
    QVComboBox1->setEnabled(state.KindEnabled);
    QVComboBox2->setCurrentIndex(QVComboBox2->findText(state.Mode));
    QVComboBox2->setEnabled(state.ModeEnabled);
    // Kept so that saving can tell a box the user changed from one that merely shows the stored
    // flag.
    m_shownSortKey = CheckBox1->isChecked();
    QVEdit1->setFocus();
}

// The mode passed in is the one now shown, so a kind that no rule names leaves it as it is and
// unlocks the box.
void TSlotDialogForm::QVComboBox1Change() {
    const TSlotInputState state = m_rules.ChangeState(QVComboBox1->currentText(), QVComboBox2->currentText());
    QVComboBox2->setCurrentIndex(QVComboBox2->findText(state.Mode));
    QVComboBox2->setEnabled(state.ModeEnabled);
}

// Esc is the OK button's key in this dialog.
void TSlotDialogForm::keyPressEvent(QKeyEvent* event) {
    // The key must not go on to the base class here: QDialog rejects on Esc.
    if (event->key() == Qt::Key_Escape) {
        Button_okClick();
        return;
    }
    TQVDialog::keyPressEvent(event);
}

void TSlotDialogForm::refuse(const QString& text, QWidget* focus) {
    ShowPromptFor(this, text);
    // Some refusals name no widget, and a profile rule may have disabled the one named.
    if (focus && focus->isEnabled())
        focus->setFocus();
}

// Ends in "AND ", so a caller must add at least one more condition. Its placeholder comes before
// the caller's own, so yearValues() must precede their values; both are empty together when the
// catalogue has no year column.
QString TSlotDialogForm::yearCondition() const {
    const QString& column = m_rules.Profile().YearColumn;
    return column.isEmpty() ? QString() : column + QStringLiteral(" = ? AND ");
}

QVariantList TSlotDialogForm::yearValues() const {
    return m_rules.Profile().YearColumn.isEmpty() ? QVariantList() : QVariantList{YearClassId};
}

// Counts the records with something typed in the column. It gives 0 for a profile without a
// records table and for a field that is not a free column, and callers clear values only on a
// count above 0, so the record's own values are never cleared that way.
int TSlotDialogForm::valuesIn(const QString& field) const {
    const TSlotRecords& records = m_rules.Profile().Records;
    if (records.Table.isEmpty() || !m_rules.IsFreeColumn(field))
        return 0;
    // The kinds name the columns; only the year is the caller's.
    QSqlQuery query = TDatabase::byName(TSession::MainDatabaseName)
                          .exec(QStringLiteral("SELECT COUNT(*) FROM ") + records.Table +
                                    QStringLiteral(" WHERE ") + recordsCondition() + field +
                                    QStringLiteral(" IS NOT NULL AND ") + field + QStringLiteral(" <> ''"),
                                recordsValues());
    return query.next() ? query.value(0).toInt() : 0;
}

// Does no check of its own: the caller must have a count above 0 from valuesIn() for this field.
// Empty strings, which that count passes over, are set to NULL too.
void TSlotDialogForm::clearValues(TDatabase& database, const QString& field) const {
    database.exec(QStringLiteral("UPDATE ") + m_rules.Profile().Records.Table + QStringLiteral(" SET ") +
                      field + QStringLiteral(" = NULL WHERE ") + recordsCondition() + field +
                      QStringLiteral(" IS NOT NULL"),
                  recordsValues());
}

QString TSlotDialogForm::recordsCondition() const {
    const QString& scope = m_rules.Profile().Records.YearScope;
    // The brackets keep an OR inside the profile's condition from swallowing the conditions that
    // follow it.
    return scope.isEmpty() ? QString() : QStringLiteral("(") + scope + QStringLiteral(") AND ");
}

// Bound by name, unlike the catalogue statements, because the profile's condition writes the year
// as :YEAR and may place it anywhere.
QVariantHash TSlotDialogForm::recordsValues() const {
    if (m_rules.Profile().Records.YearScope.isEmpty())
        return {};
    return {{QStringLiteral("YEAR"), YearClassId}};
}

bool TSlotDialogForm::valuesMayGo(int count, const QString& question) {
    // With nothing to lose the question is not asked at all.
    return count == 0 || AskDeleteYesNo(question);
}

// The slot's field as it was before this edit. A blank or non-numeric width becomes 0.
TCatalogueRow TSlotDialogForm::shownRow() const {
    return {.FieldName = FieldName,
            .DisplayName = DisplayName,
            .FieldType = FieldType,
            .Width = FieldWidth.toInt()};
}

// Updates only the columns that differ from the row the dialog was opened with. Returns false when
// no row was affected, as for a fixed slot shown from its defaults, and the caller then inserts a
// full row.
bool TSlotDialogForm::changeRow(TDatabase& database, const TSlotKind& kind, const QString& caption,
                                const QString& findType, const QString& orderType) const {
    QStringList assignments;
    QVariantList values;
    // Adds placeholder and value together, so their order in the statement cannot drift apart.
    const auto changed = [&](bool differs, const char* column, const QVariant& value) {
        if (differs) {
            assignments << QLatin1String(column) + QStringLiteral(" = ?");
            values << value;
        }
    };
    // What the definition gives otherwise than the row the dialog was given.
    changed(kind.FieldType != FieldType, "FIELD_TYPE", kind.FieldType);
    // The dialog holds widths as text, so numbers are compared as text: a kind's 12 against "12"
    // writes nothing, against an empty string it writes 12.
    changed(QString::number(kind.Width) != FieldWidth, "FIELD_WIDTH", kind.Width);
    changed(QString::number(kind.DisplayWidth) != DisplayWidth, "FIELD_DISPLAY_WIDTH", kind.DisplayWidth);
    changed(caption != DisplayName, "FIELD_DISPLAY_NAME", caption);
    changed(findType != FindType, "FIELD_FIND_TYPE", findType);
    // A sort flag never given takes what the box shows; one given stays unless the box changed.
    assignments << (CheckBox1->isChecked() != m_shownSortKey
                        ? QStringLiteral("FIELD_ORDER_TYPE = ?")
                        : QStringLiteral("FIELD_ORDER_TYPE = COALESCE(NULLIF(FIELD_ORDER_TYPE, ''), ?)"));
    // Both forms above take one value, so this one is bound either way. It also means the SET list
    // is never empty, even when nothing else changed.
    values << orderType;
    // The plus binds tighter than the shift, so the values run in the order of the placeholders:
    // assignments, year, field name.
    const QSqlQuery update =
        database.exec(QStringLiteral("UPDATE ") + m_rules.Profile().Table + QStringLiteral(" SET ") +
                          assignments.join(QStringLiteral(", ")) + QStringLiteral(" WHERE ") +
                          yearCondition() + QStringLiteral("FIELD_NAME = ?"),
                      values + yearValues() << kind.Field);
    return update.numRowsAffected() > 0;
}

// Moves or removes the map rows of a field that leaves its column. For a removed field the second
// row is empty: it is no free column, so nothing can follow and the old rows are deleted.
void TSlotDialogForm::carryMaps(TDatabase& database, const TCatalogueRow& left,
                                const TCatalogueRow& taken) const {
    const QString where = QStringLiteral(" WHERE ") + yearCondition();
    // Rows follow only between two free columns, and only if the field counts as the same one on
    // both.
    const bool follows = m_rules.IsFreeColumn(left.FieldName) && m_rules.IsFreeColumn(taken.FieldName) &&
                         TFieldCarry::SameField(m_rules, left, taken);
    for (const TSlotFieldMap& map : m_rules.Profile().FieldMaps) {
        const QString named = where + map.Column + QStringLiteral(" = ?");
        // Rows left on the new column go first; deleting after the update would take the rows just
        // moved there.
        if (m_rules.IsFreeColumn(taken.FieldName))
            database.exec(QStringLiteral("DELETE FROM ") + map.Table + named, yearValues()
                                                                                  << taken.FieldName);
        // A value of the record's own keeps its column, slot or none.
        if (!m_rules.IsFreeColumn(left.FieldName))
            continue;
        if (follows)
            database.exec(QStringLiteral("UPDATE ") + map.Table + QStringLiteral(" SET ") + map.Column +
                              QStringLiteral(" = ?") + named,
                          QVariantList{taken.FieldName} + yearValues() << left.FieldName);
        else
            database.exec(QStringLiteral("DELETE FROM ") + map.Table + named, yearValues() << left.FieldName);
    }
}

// Empties a column's value list once no catalogue row names the column; column X has the list
// QV_X_TABLE. The count sees the current state of the transaction, so for a field being left this
// must run after its row is deleted. A list table without columns is taken as one that does not
// exist.
void TSlotDialogForm::dropUnkeptList(TDatabase& database, const QString& field) const {
    const QString list = ValueListTable(field);
    if (!m_rules.IsFreeColumn(field) || database.tableColumns(list).isEmpty())
        return;
    // Every school year's catalogue, and rows kept for none.
    QSqlQuery kept = database.exec(QStringLiteral("SELECT COUNT(*) FROM ") + m_rules.Profile().Table +
                                       QStringLiteral(" WHERE FIELD_NAME = ?"),
                                   {field});
    if (kept.next() && kept.value(0).toInt() == 0)
        database.exec(QStringLiteral("DELETE FROM ") + list);
}

// Saves the dialog. A refusal, a declined question or an exception returns with the dialog still
// open; done(mrOk) is reached only after a commit.
void TSlotDialogForm::Button_okClick() {
    const TSlotDialogProfile& profile = m_rules.Profile();
    const QString& table = profile.Table;
    const QString caption = QVEdit1->text().trimmed();
    // Unfinished on purpose of the year condition: each statement adds its own last condition and
    // binds the year first.
    const QString where = QStringLiteral(" WHERE ") + yearCondition();
    TDatabase& database = TDatabase::byName(TSession::MainDatabaseName);
    const auto deleteRow = [&](const QString& name) {
        database.exec(QStringLiteral("DELETE FROM ") + table + where + QStringLiteral("FIELD_NAME = ?"),
                      yearValues() << name);
    };
    // What a change that brings or takes a field makes the records derive anew.
    const auto rederive = [&] {
        if (profile.Records.Rederive)
            profile.Records.Rederive(database, YearClassId);
    };

    if (caption.isEmpty()) {
        // A kind box locked by the profile marks a field that cannot be removed, so its caption
        // may not be left empty.
        if (!QVComboBox1->isEnabled()) {
            refuse(QStringLiteral("该字段是关键字段,必须输入字段名称"), QVEdit1);
            return;
        }
        try {
            // Counted and asked before the transaction opens, so that none is held while the
            // question waits for the user.
            const int held = valuesIn(FieldName);
            if (!valuesMayGo(held,
                             QStringLiteral("“%1”有%2条记录填有数据，删除该字段将清除这些数据，是否删除")
                                 .arg(DisplayName)
                                 .arg(held)))
                return;
            TTransaction transaction(database);
            deleteRow(FieldName);
            if (held > 0)
                clearValues(database, FieldName);
            // A slot that was empty already has no column whose maps, list or derived values could
            // need work.
            if (!FieldName.isEmpty()) {
                carryMaps(database, shownRow(), {});
                // Must follow deleteRow(): while the row is there the column still counts as used
                // and its list would stay.
                dropUnkeptList(database, FieldName);
                rederive();
            }
            transaction.commit();
        } catch (const std::exception& error) {
            ShowFailure(SaveFailed, error);
            return;
        }
        // The caller puts this text on the slot's button, and the cleared fields tell it that the
        // slot holds nothing.
        DisplayName = QStringLiteral("未定义");
        FieldName.clear();
        FieldType.clear();
        FindType.clear();
        FieldWidth.clear();
        DisplayWidth.clear();
        done(mrOk);
        return;
    }

    const QString kindText = QVComboBox1->currentText();
    // Trimmed for this check only. A label with a stray space passes here, finds no field below
    // and is refused as an unknown kind.
    if (kindText.trimmed().isEmpty()) {
        refuse(QStringLiteral("必须选择一个字段"), QVComboBox1);
        return;
    }
    if (QVComboBox2->currentText().isEmpty()) {
        refuse(QStringLiteral("必须选择输入方式"), QVComboBox2);
        return;
    }
    const QString pinned = m_rules.PinnedRefusal(kindText, FieldOrder);
    if (!pinned.isEmpty()) {
        refuse(pinned, QVComboBox1);
        return;
    }
    // Empty for text that is no kind's label; the lookup of the kind further down then turns it
    // away.
    const QString field = m_rules.FieldOfKindName(kindText);
    // An empty slot holds no field; bound as a null text, it would compare unequal to no row and
    // let any caption through.
    const QString previous = FieldName.isNull() ? QStringLiteral("") : FieldName;

    // Every check runs before anything is written: a refused definition keeps the slot's row.
    QString notice;
    try {
        // The chosen field's row and the slot's previous row are replaced: their captions are free.
        if (GetSqlNumber(TSession::MainDatabaseName,
                         QStringLiteral("SELECT Count(FIELD_NAME) FROM ") + table + where +
                             QStringLiteral("FIELD_DISPLAY_NAME = ? AND FIELD_NAME <> ? AND FIELD_NAME <> ?"),
                         yearValues() << caption << field << previous) > 0) {
            refuse(QStringLiteral("字段名称重复"), QVEdit1);
            return;
        }
        const TSlotKind* kind = m_rules.FieldDefaults(field);
        if (!kind) {
            refuse(QStringLiteral("字段类别错误"), nullptr);
            return;
        }
        QSqlQuery current = database.exec(QStringLiteral("SELECT FIELD_ORDER, FIELD_DISPLAY_NAME FROM ") +
                                              table + where + QStringLiteral("FIELD_NAME = ?"),
                                          yearValues() << field);
        // The field may already have a row, but only in this slot. The orders are compared as
        // numbers because the two texts may be written differently.
        if (current.next() && MoneyStrToFloat(current.value(0).toString()) != MoneyStrToFloat(FieldOrder)) {
            refuse(QStringLiteral("该字段已被定义为：") + current.value(1).toString() +
                       QStringLiteral("\r\n不能重复定义"),
                   nullptr);
            return;
        }

        // A slot that changes its field leaves one column and takes another: the values of the
        // one it leaves were typed under its field, and those the other still holds under none.
        const bool moves = field != previous;
        // Both counts stay 0 when the field is unchanged, so renaming a slot asks nothing and
        // clears nothing.
        const int left = moves ? valuesIn(previous) : 0;
        if (!valuesMayGo(left, QStringLiteral("“%1”有%2条记录填有数据，改为“%3”将清除这些数据，是否继续")
                                   .arg(DisplayName)
                                   .arg(left)
                                   .arg(kindText)))
            return;
        const int found = moves ? valuesIn(field) : 0;
        if (!valuesMayGo(
                found, QStringLiteral("“%1”中有%2条记录留有以前字段的数据，定义“%3”将清除这些数据，是否继续")
                           .arg(kindText)
                           .arg(found)
                           .arg(caption)))
            return;

        const QString findType = TSlotDefinitionRules::WrittenFindType(*kind, QVComboBox2->currentText());
        const QString orderType = CheckBox1->isChecked() ? QStringLiteral("是") : QStringLiteral("否");
        const QString yearColumn = profile.YearColumn;
        QString columns =
            QStringLiteral("FIELD_NAME, FIELD_DISPLAY_NAME, FIELD_TYPE, FIELD_WIDTH, "
                           "FIELD_DISPLAY_WIDTH, FIELD_FIND_TYPE, FIELD_ORDER_TYPE, FIELD_ORDER");
        QString marks = QStringLiteral("?, ?, ?, ?, ?, ?, ?, ?");
        // The year column goes to the front because yearValues() leads the bound values. The marks
        // are all alike, so the ninth can be added at the end.
        if (!yearColumn.isEmpty()) {
            columns = yearColumn + QStringLiteral(", ") + columns;
            marks += QStringLiteral(", ?");
        }
        {
            TTransaction transaction(database);
            // A column no year gave a field keeps no choices for the new one.
            if (moves)
                dropUnkeptList(database, field);
            // The slot keeping its field writes what the dialog changed of it: what another
            // designer stored meanwhile in the rest of its row stays.
            if (moves || !changeRow(database, *kind, caption, findType, orderType)) {
                // The slot's previous field gives way to the new one, and the new field's row is
                // written afresh.
                for (const QString& name : {FieldName, field})
                    deleteRow(name);
                database.exec(QStringLiteral("INSERT INTO ") + table + QStringLiteral(" (") + columns +
                                  QStringLiteral(") VALUES (") + marks + QStringLiteral(")"),
                              yearValues()
                                  << field << caption << kind->FieldType << kind->Width << kind->DisplayWidth
                                  << findType << orderType << int(MoneyStrToFloat(FieldOrder)));
            }
            // Uses the counts from before the transaction, which are also the numbers the user
            // agreed to.
            if (left > 0)
                clearValues(database, previous);
            if (found > 0)
                clearValues(database, field);
            if (moves) {
                // shownRow() reads the public fields, so this must run before they are overwritten
                // below.
                carryMaps(database, shownRow(),
                          {.FieldName = field,
                           .DisplayName = caption,
                           .FieldType = kind->FieldType,
                           .Width = kind->Width});
                dropUnkeptList(database, previous);
                // Comes after the clearing, so that derived values are worked out from what the
                // records now hold, and before the commit, so that both are stored together.
                rederive();
            }
            transaction.commit();
        }
        // The list is tested first, so the school option is read only for a field that a printed
        // total counts.
        if (moves && profile.Printouts.Totalled.contains(field))
            notice = m_rules.UnprintedNotice(field, caption, IsSysOptionOn(profile.Printouts.SchoolOption));
        // Set only after the commit: if saving fails they still describe the stored row, and the
        // user can press OK again.
        DisplayName = caption;
        FieldName = field;
        FieldType = kind->FieldType;
        FindType = findType;
        FieldWidth = QString::number(kind->Width);
        DisplayWidth = QString::number(kind->DisplayWidth);
    } catch (const std::exception& error) {
        ShowFailure(SaveFailed, error);
        return;
    }
    // Told once the definition is stored; it informs and cannot stop the change.
    if (!notice.isEmpty())
        ShowPromptFor(this, notice);
    done(mrOk);
}
