#pragma once

#include "windowkit/forms/QVBaseFormUnit.h"

#include <QStyle>

class QFrame;
class QToolButton;
struct TCommandButtons;

// A child window with the command tool bar: add, edit, delete, save, cancel, find, the four
// moves (hidden), other (hidden), verify, print and close, with the function keys F5 to F12.
class TQVAppForm : public TQVBaseForm {
    Q_OBJECT

public:
    explicit TQVAppForm(QWidget* owner = nullptr);

    QFrame* CoolBar1;
    QWidget* ToolBar1;
    QToolButton* button_add;
    QToolButton* button_edit;
    QToolButton* button_delete;
    QToolButton* button_save;
    QToolButton* button_cancel;
    QToolButton* button_find;
    QToolButton* button_First;
    QToolButton* button_Prior;
    QToolButton* button_next;
    QToolButton* button_Last;
    QToolButton* Button_Other;
    QToolButton* button_check;
    QToolButton* button_print;
    QToolButton* button_close;

    // Set by the verify button, cleared by save and add.
    bool Checking = false;

protected:
    void FormShow() override;
    // F5 add, F6 edit, F7 delete, F8 save, F9 cancel, F10 find, F11 print, F12 close: each
    // presses its button only when the button is enabled and not hidden.
    bool FormKeyDown(QKeyEvent* event) override;
    // The tool bar's command buttons (no OK).
    TCommandButtons CommandButtons() const override;

    virtual void button_saveClick();
    virtual void button_checkClick();
    virtual void button_closeClick();

    // A further tool button at the end of the tool bar, shaped like the others.
    QToolButton* AddToolButton(const char* name, const QString& caption, QStyle::StandardPixmap picture);
};
