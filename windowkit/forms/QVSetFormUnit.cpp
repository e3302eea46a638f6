/*
 * Empties the input-method names held by a form's controls and find components, working as a child
 * object that is freed with its form.
 */
#include "windowkit/forms/QVSetFormUnit.h"

#include "framework/QVControl.h"
#include "windowkit/forms/QVFindComponent.h"

#include <QWidget>

TQVSetForm::TQVSetForm(QWidget* form)
    : QObject(form)
    , m_form(form) {
    setObjectName(QStringLiteral("QVSetForm"));
}

void TQVSetForm::ApplyImeSettings() {
    for (TQVControl* control : WindowControls(m_form)) {
        if (control->Tag == 100)
            continue;
        // These three kinds keep their names even without the tag of 100.
        switch (control->Kind()) {
        case TQVControlKind::ckMEdit:
        case TQVControlKind::ckLComboEdit:
        case TQVControlKind::ckLDBComboEdit:
            break;
        default:
            control->ImeName.clear();
            break;
        }
    }
    // Find components are gathered separately, with no exemption by tag or kind.
    for (TQVFindComponent* find : m_form->findChildren<TQVFindComponent*>())
        find->ImeName.clear();
}
