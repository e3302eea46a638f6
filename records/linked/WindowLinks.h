#pragma once

#include "app/forms/QVWindowRegistry.h"

#include <QString>
#include <functional>

class QAbstractButton;
class QWidget;
class TDataSet;
class TQVChild;

// The buttons of a list window that open a window about the list's current row.

// Opens a window about the current row from one of the list's buttons: an empty list is
// refused with the prompt; the button stays disabled while the window is open.
void OpenAboutCurrentRow(QAbstractButton* button, const TDataSet* rows, const QString& emptyPrompt,
                         const std::function<void()>& open);

// A button to a linked window (QVWindowRegistry::RegisterLinkedWindow): the window's name, the
// prompt on an empty list, and the rights the window works with: the opener's own (or only its
// add right), or, with a program named, the user's rights in that program, without whose
// browse right the user is told so and nothing opens.
struct TWindowLink {
    QString Window;
    QString EmptyPrompt;
    bool AddRightOnly = false;
    QString RightsGroup;
    QString RightsProgram;
};

// Connects the button to the link: enabled while the window is registered (else it stays
// disabled), it opens the window with the request the opener makes at that moment; the
// opener's child component looks up the rights of a named program.
void ConnectWindowLink(QAbstractButton* button, const TWindowLink& link, QWidget* opener, TQVChild* child,
                       const std::function<TLinkRequest()>& request);
