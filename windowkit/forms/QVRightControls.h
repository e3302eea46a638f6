#pragma once

#include "framework/QVTypes.h"

#include <QList>
#include <QPointer>
#include <optional>
#include <utility>

class QAction;
class QObject;
class QWidget;

// The controls of a window outside its command buttons that go with one of the user's rights in
// the window (a panel of buttons, a menu command, a button under the list). Applying the rights
// enables each by its right; a state change of the window's data source, which enables the
// buttons it holds by the state, leaves each disabled without its right.
class TRightControls {
public:
    void Give(QWidget* control, TRightColumn right);
    void Give(QAction* command, TRightColumn right);
    void Apply(const TRights& rights) const;
    void Limit(const TRights& rights) const;
    // The right the control was given; none for a control given none.
    std::optional<TRightColumn> RightOf(const QObject* control) const;

private:
    void set(bool limitOnly, const TRights& rights) const;

    QList<std::pair<QPointer<QObject>, TRightColumn>> m_controls;
};
