/*
 * Edits two system options through check boxes. The show reads both options into the boxes and
 * remembers what it showed; done compares against that memory and writes only the differences.
 * Both accept and reject end in the virtual done, which makes it the one place where saving is
 * needed.
 */
#include "windowkit/choose/SetAutoIDFormUnit.h"

#include "framework/QVDialogFrame.h"
#include "framework/QVPlaceWidget.h"
#include "framework/QVTypes.h"
#include "windowkit/forms/QVAppFun.h"

#include <QCheckBox>
#include <QKeyEvent>
#include <QPushButton>

TSetAutoIDForm::TSetAutoIDForm(QWidget* parent)
    : TQVDialog(parent) {
    setObjectName(QStringLiteral("SetAutoIDForm"));
    setWindowTitle(QStringLiteral("编号方式设置窗口"));
    setFixedSize(265, 124);
    CheckBox2 = PlaceWidget<QCheckBox>(this, "CheckBox2", QRect(40, 16, 200, 20));
    CheckBox2->setText(QStringLiteral("系统自动填写教师编号"));
    CheckBox6 = PlaceWidget<QCheckBox>(this, "CheckBox6", QRect(40, 44, 200, 20));
    CheckBox6->setText(QStringLiteral("系统自动备份数据"));
    Button_ok = PlaceWidget<QPushButton>(this, "Button_ok", QRect(95, 84, 75, 25));
    Button_ok->setText(QStringLiteral("确定"));
    connect(Button_ok, &QPushButton::clicked, this, &QDialog::accept);
}

void TSetAutoIDForm::showEvent(QShowEvent* event) {
    m_shownStaffNumbers = IsSysOptionOn(QStringLiteral("教师编号"));
    // This option is stored in the negative, so the box shows its opposite. With the option on,
    // the box is empty; ticking it makes done write NoText.
    m_shownBackup = !IsSysOptionOn(QStringLiteral("不自动数据备份"));
    CheckBox2->setChecked(m_shownStaffNumbers);
    CheckBox6->setChecked(m_shownBackup);
    TQVDialog::showEvent(event);
}

void TSetAutoIDForm::done(int result) {
    if (CheckBox6->isChecked() != m_shownBackup)
        SetSysOption(QStringLiteral("不自动数据备份"), CheckBox6->isChecked() ? NoText : YesText);
    // Stored in the same sense as the box, unlike the backup option above: ticked writes YesText.
    if (CheckBox2->isChecked() != m_shownStaffNumbers)
        SetSysOption(QStringLiteral("教师编号"), CheckBox2->isChecked() ? YesText : NoText);
    TQVDialog::done(result);
}

void TSetAutoIDForm::keyPressEvent(QKeyEvent* event) {
    if (event->key() == Qt::Key_Escape && event->modifiers() == Qt::NoModifier) {
        Button_ok->click();
        return;
    }
    TQVDialog::keyPressEvent(event);
}

void ShowSetAutoIDForm() {
    TSetAutoIDForm form(DialogOwner());
    form.exec();
}
