#pragma once

#include "framework/QVDialog.h"

class QCheckBox;
class QPushButton;

// The numbering options dialog: whether new teachers get an automatic staff number and
// whether the program offers a backup at start-up. Every way out of it saves the options whose
// boxes were changed; an option left as shown keeps what another window stores meanwhile.
class TSetAutoIDForm : public TQVDialog {
    Q_OBJECT

public:
    explicit TSetAutoIDForm(QWidget* parent = nullptr);

    QCheckBox* CheckBox2;
    QCheckBox* CheckBox6;
    QPushButton* Button_ok;

    void done(int result) override;

protected:
    void showEvent(QShowEvent* event) override;
    // Esc presses "确定".
    void keyPressEvent(QKeyEvent* event) override;

private:
    // The boxes as the dialog showed them.
    bool m_shownStaffNumbers = false;
    bool m_shownBackup = false;
};

// The modal step of the menu command "编号方式设置修改", once its guards have passed: shows the
// dialog and frees it.
void ShowSetAutoIDForm();
