/*
 * Wraps the multi-condition find window and turns its contents into an answer for a list. The
 * window holds the SQL fragments, the displayed lines and the field texts behind them; the readers
 * here derive the WHERE text, the caption text and the used fields from those. Handing over new
 * field descriptions first drops the conditions built on the old ones.
 */
#include "windowkit/find/FindFormDialogUnit.h"

#include "framework/QVEditUnit.h"
#include "windowkit/find/QVFindCondition.h"
#include "windowkit/find/QVFindFormUnit.h"

#include <QListWidget>
#include <QSignalBlocker>

#include <algorithm>

TFindFormDialog::TFindFormDialog(QObject* owner)
    : TFindDialogBase(owner, std::make_unique<TQVFindForm>()) {
    SetConnectNames(DefaultFindConnectNames());
}

TFindFormDialog::~TFindFormDialog() = default;

TQVFindForm* TFindFormDialog::Form() const {
    // Valid because the constructor always passes a TQVFindForm to the base.
    return static_cast<TQVFindForm*>(BaseForm());
}

void TFindFormDialog::SetConnectNames(const TFindConnectNamearray& names) {
    Form()->ConnectNames = names;
    Form()->NeedRefill = true;
}

void TFindFormDialog::ClearConditions() {
    TQVFindForm* form = Form();
    for (TQVComboBox* box : {form->ComboBox1, form->ComboBox2, form->ComboBox3}) {
        // Keeps the emptied field box from calling the field change handler.
        const QSignalBlocker blocker(box);
        box->clear();
        box->setEditText(QString());
    }
    form->MonthEdit->clear();
    form->YearEdit->clear();
    form->TextEdit->clear();
    form->DateEdit->clear();
    form->ListBox1->clear();
    form->SQLList.clear();
    form->LineFields.clear();
    // The boxes are empty now, and RefillBoxes does nothing unless this is set.
    form->NeedRefill = true;
}

void TFindFormDialog::SetFieldsData(const TFieldsDataArray& value) {
    ClearConditions();
    Form()->FieldsData = value;
}

bool TFindFormDialog::Execute() {
    PrepareExecute();
    SelectIndexes();
    return ShowModal();
}

std::optional<TFindAnswer> TFindFormDialog::Ask() {
    if (!Execute())
        return std::nullopt;
    TFindAnswer answer{.Condition = GetWhereText()};
    GetConditionText(answer.Text);
    // The descriptions the lines' conditions were built from, as the window chose them.
    const QStringList& lines = Form()->LineFields;
    QList<TFieldsData> fields;
    // Walking the descriptions rather than the lines gives each one at most once, in description
    // order. Lines on B, A and B over fields A, B, C give A, B. After all data the condition is
    // empty and nothing is added, even if lines remain.
    for (const TFieldsData& field : Form()->FieldsData) {
        if (!answer.Condition.isEmpty() &&
            std::any_of(lines.cbegin(), lines.cend(),
                        [&field](const QString& text) { return FindFieldMatches(field, text, false); }))
            fields << field;
    }
    answer.Fields = TFieldsDataArray(fields);
    return answer;
}

const QStringList& TFindFormDialog::GetSQLList() const {
    return Form()->SQLList;
}

QString TFindFormDialog::GetWhereText() const {
    if (GetAllData() || Form()->SQLList.isEmpty())
        return QString();
    // The brackets hold an " or " together when the owner adds further conditions: "a=1" and " or
    // b=2" become "(a=1 or b=2)".
    return QLatin1Char('(') + Form()->SQLList.join(QString()) + QLatin1Char(')');
}

void TFindFormDialog::GetConditionText(QString& text) const {
    text.clear();
    for (int i = 0; i < Form()->ListBox1->count(); ++i)
        text += Form()->ListBox1->item(i)->text();
}
