#pragma once

#include "framework/QVGlobal.h"

#include <QString>

class QKeyEvent;
class TField;

// The typed-character side of the edit controls. A key press counts as the character the
// text box receives for it: printable characters, and the control characters backspace (8),
// Enter (13), Esc (27) and Ctrl+letter (1 to 26; Ctrl+V pastes as 22). Keys that type nothing
// (arrows, Delete, function keys) are not characters and never filtered.
namespace QVEditKeys {

// The character a key press types, or -1.
int TypedChar(const QKeyEvent* event);

// The key filter of the input kinds: the character to hand on (a "," may become the decimal
// separator), or 0 when the character is swallowed. Control characters always pass, so that
// every kind is edited with the same keys. maxLength may be raised as the integer kind asks.
// selectionStart is -1 without a selection.
int FilterEditKey(TEditTypes kind, int ch, const QString& text, int selectionStart, int selectionLength,
                  int& maxLength);

// The time filter of the captioned combo edits: digits and ":" only, and the control characters.
int FilterTimeKey(int ch);

// Whether a printable character may be typed into the field's text (number fields take
// digits, signs, the decimal separator and exponents only).
bool FieldAcceptsChar(const TField* field, int ch);

// The decimal separator of the user's locale.
QChar DecimalSeparator();

} // namespace QVEditKeys
