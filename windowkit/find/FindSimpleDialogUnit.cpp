/*
 * Wraps the single-condition find window for its owner. New fields or operator names only mark the
 * boxes for refilling, which PrepareExecute does at the next Execute before the window is shown.
 * GetSQL then copies out the condition the window holds.
 */
#include "windowkit/find/FindSimpleDialogUnit.h"

#include "framework/QVEditUnit.h"
#include "windowkit/find/QVFindCondition.h"
#include "windowkit/find/QVFindSimpleFormUnit.h"

#include <QFont>

TFindSimpleFormDialog::TFindSimpleFormDialog(QObject* owner)
    : TFindDialogBase(owner, std::make_unique<TQVFindSimpleForm>()) {
    SetConnectNames(DefaultFindConnectNames());
}

TFindSimpleFormDialog::~TFindSimpleFormDialog() = default;

TQVFindSimpleForm* TFindSimpleFormDialog::Form() const {
    return static_cast<TQVFindSimpleForm*>(BaseForm());
}

void TFindSimpleFormDialog::SetConnectNames(const TFindConnectNamearray& names) {
    Form()->ConnectNames = names;
    Form()->NeedRefill = true;
}

void TFindSimpleFormDialog::SetFieldsData(const TFieldsDataArray& value) {
    Form()->FieldsData = value;
    Form()->NeedRefill = true;
}

bool TFindSimpleFormDialog::Execute() {
    PrepareExecute();
    // Presets apply only while no field is selected, as after a refill. Otherwise the field and
    // value of the previous find stay for the next one.
    if (Form()->ComboBox1->currentText().isEmpty())
        SelectIndexes();
    // The window font follows the language; the controls keep their own plain font.
    QFont font = Language == BIG5 ? QFont(QStringLiteral("新細明體"), 11) : QFont(QStringLiteral("宋体"), 9);
    font.setBold(true);
    Form()->setFont(font);
    return ShowModal();
}

void TFindSimpleFormDialog::GetSQL(QString& sql) const {
    sql = Form()->ResultSQL;
}
