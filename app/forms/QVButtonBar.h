#pragma once

#include <QString>

class QFrame;
class QToolButton;
class QWidget;

// The panels and flat buttons a list window builds its frame from.

// A named frame, owned by its parent.
QFrame* NamedPanel(QWidget* parent, const char* name);
// A bar of buttons kept centred in its holder (the buttons under a list's grid); BarButton adds
// to it.
QFrame* CentredButtonBar(QWidget* holder, const char* name);
// A flat text button at the end of the bar, disabled until its window enables it.
QToolButton* BarButton(QFrame* bar, const char* name, const QString& caption);
