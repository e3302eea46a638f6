/*
 * Turns key presses into character codes and decides which of them a text may take. TypedChar
 * gives the code; the key filters return it unchanged, replaced, or as 0 to swallow it, and
 * FieldAcceptsChar answers yes or no for a bound field. Codes below 32 pass all of them. No state
 * is kept between calls.
 */
#include "framework/QVEditKeys.h"

#include "platform/db/TField.h"

#include <QKeyEvent>
#include <QLocale>

namespace QVEditKeys {

namespace {

constexpr int kBackspace = 8;
constexpr int kEnter = 13;

bool isDigit(int ch) {
    return ch >= '0' && ch <= '9';
}

// Backspace, Enter, Esc and the editing keys (Ctrl+A, Ctrl+C, Ctrl+V, Ctrl+X, Ctrl+Z) type no
// character of the text: the kinds filter what is typed, never how a text is edited.
bool isControl(int ch) {
    return ch < 32;
}

// The number kinds filter only while the typed character does not replace a selection that
// starts at the first character.
bool numberFilterApplies(int selectionStart, int selectionLength) {
    return selectionLength == 0 || selectionStart > 0;
}

} // namespace

int TypedChar(const QKeyEvent* event) {
    const int key = event->key();
    const Qt::KeyboardModifiers mods = event->modifiers();
    switch (key) {
    case Qt::Key_Backspace:
        return kBackspace;
    case Qt::Key_Return:
    case Qt::Key_Enter:
        return kEnter;
    case Qt::Key_Escape:
        return 27;
    // These keys can carry a text of their own (127 for Delete, 9 for Tab), so they are ruled out
    // before the text is read.
    case Qt::Key_Delete:
    case Qt::Key_Tab:
    case Qt::Key_Backtab:
        return -1;
    default:
        break;
    }
    // Ctrl+V gives 86 - 65 + 1 = 22. Ctrl with Alt is left out because many keyboard layouts type
    // ordinary characters with that pair.
    if ((mods & Qt::ControlModifier) && !(mods & Qt::AltModifier) && key >= Qt::Key_A && key <= Qt::Key_Z)
        return key - Qt::Key_A + 1;
    const QString text = event->text();
    if (text.isEmpty())
        return -1;
    return text.at(0).unicode();
}

int FilterEditKey(TEditTypes kind, int ch, const QString& text, int selectionStart, int selectionLength,
                  int& maxLength) {
    if (isControl(ch))
        return ch;
    switch (kind) {
    case etInteger:
        if (!numberFilterApplies(selectionStart, selectionLength))
            return ch;
        // A minus sign, typed now or already in the text, gives a box without a limit 11
        // characters; a limit already set is kept.
        if ((text.contains(QLatin1Char('-')) || ch == '-') && maxLength == 0)
            maxLength = 11;
        // One minus sign is accepted at any place, since the filter is not told where the cursor
        // stands.
        if (ch == '-')
            return text.contains(QLatin1Char('-')) ? 0 : ch;
        return isDigit(ch) ? ch : 0;
    case etFloat:
        if (!numberFilterApplies(selectionStart, selectionLength))
            return ch;
        if (ch == '-')
            return text.contains(QLatin1Char('-')) ? 0 : ch;
        // Both keys stand for the locale's separator, and a text holds one at most: with a decimal
        // comma, "." after "3" becomes ",", and after "3,1" it is swallowed.
        if (ch == ',' || ch == '.') {
            if (text.contains(QLatin1Char(',')) || text.contains(QLatin1Char('.')))
                return 0;
            return DecimalSeparator().unicode();
        }
        return isDigit(ch) ? ch : 0;
    case etDate:
        return ch == '-' || ch == '/' || isDigit(ch) ? ch : 0;
    case etString:
    case etTime:
    case etPhone:
        break;
    }
    return ch;
}

int FilterTimeKey(int ch) {
    return isControl(ch) || ch == ':' || isDigit(ch) ? ch : 0;
}

bool FieldAcceptsChar(const TField* field, int ch) {
    if (!field || ch < 32)
        return true;
    switch (field->DataType()) {
    case TFieldType::ftInteger:
        return ch == '+' || ch == '-' || isDigit(ch);
    case TFieldType::ftFloat:
        return ch == '+' || ch == '-' || isDigit(ch) || ch == DecimalSeparator().unicode() || ch == 'E' ||
               ch == 'e';
    default:
        return true;
    }
}

QChar DecimalSeparator() {
    // The locale gives the separator as a string, of which the first character is used.
    const QString point = QLocale().decimalPoint();
    return point.isEmpty() ? QLatin1Char('.') : point.at(0);
}

} // namespace QVEditKeys
