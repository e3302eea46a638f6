#pragma once

#include "platform/shell/TImeService.h"

#include <QString>

// What a control does with its input-method name when it gets the focus: switch that input
// method on, unless the name is empty or the default one.
void ImeEnter(const QString& imeName);
// What it does when it loses the focus: a control that had switched an input method on goes
// back to the default layout first; then, when record is set, the input method active at
// that moment becomes the remembered one (GImeName) if the installed list names it.
void ImeExit(const QString& imeName, bool record);
