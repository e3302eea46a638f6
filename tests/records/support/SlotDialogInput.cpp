/*
 * Enters a SlotAnswer through focus, key and click events instead of setters, so the dialog's
 * widgets react as they do to a user.
 */
#include "tests/records/support/SlotDialogInput.h"

#include "framework/QVEditUnit.h"
#include "records/slots/SlotDialogFormUnit.h"
#include "tests/support/TestInput.h"

#include <QCheckBox>
#include <QLineEdit>
#include <QTest>

void FillSlotDialog(TSlotDialogForm* dialog, const SlotAnswer& answer) {
    dialog->QVEdit1->setFocus();
    dialog->QVEdit1->selectAll();
    QTest::keyClick(dialog->QVEdit1, Qt::Key_Delete);
    if (!answer.caption.isEmpty())
        TestInput::typeText(dialog->QVEdit1, answer.caption);
    // Testing isNull() rather than isEmpty() lets an empty kind through to the select and delete
    // below, which clears the box.
    if (!answer.kind.isNull() && dialog->QVComboBox1->isEnabled()) {
        dialog->QVComboBox1->setFocus();
        dialog->QVComboBox1->lineEdit()->selectAll();
        QTest::keyClick(dialog->QVComboBox1->lineEdit(), Qt::Key_Delete);
        TestInput::typeText(dialog->QVComboBox1->lineEdit(), answer.kind);
    }
    if (!answer.mode.isEmpty() && dialog->QVComboBox2->isEnabled())
        TestInput::pick(dialog->QVComboBox2, answer.mode);
    // A click toggles the box, so it is sent only when the state differs from the answer.
    if (answer.sortKey != dialog->CheckBox1->isChecked())
        TestInput::clickBox(dialog->CheckBox1);
}
