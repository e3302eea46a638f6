#pragma once

#include "framework/QVDialog.h"

class QCheckBox;
class QLabel;
class QPushButton;
class TQVComboBox;

// The status chooser. The caller adds the two statuses to the list, may show "全部审核", sets
// the current status, shows the window and after OK reads the list's text and the box.
class TSetStatusForm : public TQVDialog {
    Q_OBJECT

public:
    explicit TSetStatusForm(QWidget* parent = nullptr);

    QLabel* Label1;
    TQVComboBox* QVComboBox1;
    QCheckBox* CheckBox1;
    QPushButton* Button_ok;
    QPushButton* Button_Close;
    // The status of the record now; the other one is offered.
    QString CurrentStatus;

    void Button_okClick();

protected:
    void showEvent(QShowEvent* event) override;
    // Esc presses "确定".
    void keyPressEvent(QKeyEvent* event) override;
};
