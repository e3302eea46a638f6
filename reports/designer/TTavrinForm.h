#pragma once

#include <QDialog>

// The base of the margin dialogs. They are made only through their CreateDialog, for one
// showing; there is no ordinary constructor to call by mistake.
class TTavrinForm : public QDialog {
    Q_OBJECT

protected:
    struct DialogTag {};
    TTavrinForm(QWidget* owner, DialogTag);
};
