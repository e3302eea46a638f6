#include "windowkit/forms/QVForm.h"

#include "framework/QVModalResult.h"
#include "windowkit/forms/QVChildUnit.h"

#include <QAbstractButton>
#include <QCloseEvent>
#include <QKeyEvent>
#include <utility>

TQVForm::TQVForm(QWidget* owner)
    : QDialog(owner) {}

void TQVForm::Create() {
    if (m_created)
        return;
    m_created = true;
    FormCreate();
}

void TQVForm::setVisible(bool visible) {
    if (visible && !isVisible()) {
        Create();
        const bool admitted = std::exchange(m_admitted, false);
        if (!admitted && !MayOpen())
            return;
    }
    QDialog::setVisible(visible);
}

int TQVForm::exec() {
    if (!isVisible()) {
        Create();
        if (!MayOpen())
            return mrCancel;
        m_admitted = true;
    }
    return QDialog::exec();
}

bool TQVForm::CloseQuery() {
    bool canClose = true;
    FormCloseQuery(canClose);
    return canClose;
}

void TQVForm::closeEvent(QCloseEvent* event) {
    if (!isVisible()) {
        event->accept();
        return;
    }
    if (!CloseQuery()) {
        event->ignore();
        return;
    }
    // The dialog's own close handling ends in done(); the question has been asked.
    m_closeAsked = true;
    QDialog::closeEvent(event);
    m_closeAsked = false;
}

void TQVForm::done(int result) {
    if (!m_closeAsked && !CloseQuery())
        return;
    TCloseAction action = caHide;
    FormClose(action);
    if (action == caNone)
        return;
    // The end of the window is here, on its close, while all of it still exists.
    if (auto* child = findChild<TQVChild*>(QString(), Qt::FindDirectChildrenOnly))
        child->FormClosed(action == caFree);
    setAttribute(Qt::WA_DeleteOnClose, action == caFree);
    QDialog::done(result);
}

void TQVForm::keyPressEvent(QKeyEvent* event) {
    // A system window has no cancel button unless it names one.
    if (event->key() == Qt::Key_Escape && event->modifiers() == Qt::NoModifier) {
        event->ignore();
        return;
    }
    QDialog::keyPressEvent(event);
}

bool PressButton(QAbstractButton* button) {
    if (!button->isEnabled() || !button->isVisibleTo(button->parentWidget()))
        return false;
    button->click();
    return true;
}
