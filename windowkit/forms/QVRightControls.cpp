/*
 * Pairs controls with rights and sets their enabled state in one shared loop: Apply both enables
 * and disables, while Limit only disables, so it can follow a state change without turning on what
 * that change left off.
 */
#include "windowkit/forms/QVRightControls.h"

#include <QAction>
#include <QWidget>

void TRightControls::Give(QWidget* control, TRightColumn right) {
    m_controls.append({control, right});
}

void TRightControls::Give(QAction* command, TRightColumn right) {
    m_controls.append({command, right});
}

void TRightControls::Apply(const TRights& rights) const {
    set(false, rights);
}

void TRightControls::Limit(const TRights& rights) const {
    set(true, rights);
}

std::optional<TRightColumn> TRightControls::RightOf(const QObject* control) const {
    // The first entry wins when a control was given more than once.
    for (const auto& [given, right] : m_controls)
        if (given == control)
            return right;
    return std::nullopt;
}

void TRightControls::set(bool limitOnly, const TRights& rights) const {
    for (const auto& [control, right] : m_controls) {
        const bool enabled = rights.Holds(right);
        if (limitOnly && enabled)
            continue;
        // A control destroyed meanwhile reads as null through its QPointer; both casts then give
        // null and the entry is passed over.
        if (auto* widget = qobject_cast<QWidget*>(control))
            widget->setEnabled(enabled);
        else if (auto* command = qobject_cast<QAction*>(control))
            command->setEnabled(enabled);
    }
}
