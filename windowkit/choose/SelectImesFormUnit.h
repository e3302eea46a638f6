#pragma once

#include "framework/QVDialog.h"

class QLabel;
class QPushButton;
class TQVComboBox;

// The input-method chooser: the input methods the system offers, then three empty entries
// (choosing one selects no input method). After OK the caller reads the list's text.
class TSelectImesForm : public TQVDialog {
    Q_OBJECT

public:
    explicit TSelectImesForm(QWidget* parent = nullptr);

    QLabel* Label1;
    TQVComboBox* QVComboBox1;
    QPushButton* Button_ok;
    QPushButton* Button_Close;

protected:
    // Esc presses "确定".
    void keyPressEvent(QKeyEvent* event) override;
};

// Gives the input controls of the window the input method, which each switches on when it
// next receives the focus.
void SetFormImeName(QWidget* window, const QString& imeName);
