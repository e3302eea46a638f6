#pragma once

#include <QDialog>

class QAbstractButton;
class QCloseEvent;
class QKeyEvent;

// What a window does when it closes: nothing (the close is called off), hide, or free itself.
enum TCloseAction { caNone, caHide, caFree };

// A window with the creation and closing steps of the system's forms. Creation runs once,
// after the window has built its components; every way out of the window (its close box,
// close(), a modal result) asks FormCloseQuery first and then FormClose, which decides
// whether the window only hides or frees itself. A window's child component (TQVChild) is
// told then, so that it closes the window's datasets and keeps its grids' layouts on the close
// and never from a destructor. Esc closes nothing unless a window says so.
class TQVForm : public QDialog {
    Q_OBJECT

public:
    explicit TQVForm(QWidget* owner = nullptr);

    // Runs FormCreate once. The most-derived constructor calls it after building its
    // components; a window shown without it is created just before it first shows.
    void Create();

    // A window that may not open (MayOpen) stays hidden, and its modal showing returns mrCancel.
    void setVisible(bool visible) override;
    int exec() override;
    void done(int result) override;

protected:
    virtual void FormCreate() {}
    // Asked each time the window is about to show, however it is shown; a window that refuses
    // has said why.
    virtual bool MayOpen() { return true; }
    // May refuse the close by clearing canClose.
    virtual void FormCloseQuery(bool& canClose) {}
    // The close goes through; the action starts as caHide.
    virtual void FormClose(TCloseAction& action) {}
    // The whole close question; a window with a child component puts the component's checks
    // in front of FormCloseQuery here.
    virtual bool CloseQuery();

    void closeEvent(QCloseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    bool m_created = false;
    // Set while a modal showing that MayOpen let through shows the window.
    bool m_admitted = false;
    // Set while a close that has passed its question finishes through done().
    bool m_closeAsked = false;
};

// What a function key does with its button: presses it when it is enabled and not hidden;
// true when it was pressed.
bool PressButton(QAbstractButton* button);
