/*
 * Implements the edit, combo, list, lookup and memo controls, which share one course for focus and
 * keys. A key typed into a text box passes the kind's filter, and in the edits also the window's
 * OnKeyPress, before the widget sees it; text committed by an input method is fed through the same
 * path. On exit the controls with text to write hand that to writeOnExit, and a failure ends the
 * exit early. The bound controls listen to a field link, which tells them when to load the text,
 * refresh the read-only state or write back.
 */
#include "framework/QVEditUnit.h"

#include "framework/QVEditKeys.h"
#include "framework/QVGbkLimit.h"
#include "platform/db/TField.h"

#include <QApplication>
#include <QFocusEvent>
#include <QFontMetrics>
#include <QIcon>
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QPalette>
#include <QStyle>
#include <QStyleOptionComboBox>
#include <QStylePainter>
#include <exception>

namespace {

// A character handed on as a key press of its own (a replaced or input-method character).
QKeyEvent charEvent(const QKeyEvent* original, int ch) {
    // Qt's letter key codes are those of the capitals, so "a" (97) becomes 65, which is Qt::Key_A.
    int key = ch;
    if (ch == 8)
        key = Qt::Key_Backspace;
    else if (ch == 13)
        key = Qt::Key_Return;
    else if (ch >= 'a' && ch <= 'z')
        key = ch - 'a' + 'A';
    const Qt::KeyboardModifiers mods = original ? original->modifiers() : Qt::NoModifier;
    // Ctrl is taken off so that the widget types the character instead of running a shortcut.
    return QKeyEvent(QEvent::KeyPress, key, mods & ~Qt::ControlModifier, QString(QChar(ch)));
}

// Feeds the characters an input method commits through the key-press path (sendKey), so that
// the filters and the window's key handler see them as they see typed ones; the rest of the
// event, and any event that replaces text, goes to the widget's own handling (widgetIme).
template <typename SendKey, typename WidgetIme>
void commitAsKeys(QInputMethodEvent* event, SendKey sendKey, WidgetIme widgetIme) {
    if (event->commitString().isEmpty() || event->replacementLength() != 0) {
        widgetIme(event);
        return;
    }
    for (const QChar c : event->commitString()) {
        QKeyEvent key = charEvent(nullptr, c.unicode());
        sendKey(&key);
    }
    // The text still being composed goes on in an event without the commit string; passing the
    // original would insert the committed characters a second time.
    if (!event->preeditString().isEmpty()) {
        QInputMethodEvent rest(event->preeditString(), event->attributes());
        widgetIme(&rest);
    }
    event->accept();
}

// The number and date kinds: no input method, and the input method in use is not remembered.
bool isNumberKind(TEditTypes type) {
    return type == etInteger || type == etFloat || type == etDate;
}

// Entering a float box without a limit gives it 16 characters; a date box always takes 10.
template <typename Control> void applyEntryLength(Control* control) {
    if (control->EditType == etFloat && control->MaxLength() == 0)
        control->SetMaxLength(16);
    if (control->EditType == etDate)
        control->SetMaxLength(10);
}

// The input kind's filter over the typed character; a filter that changes the length limit
// (a float's decimals) passes it on to the control.
template <typename Control> int filterTypedKey(Control* control, const QLineEdit* edit, int ch) {
    // FilterEditKey works on a copy and changes it only for the integer kind, from 0 to 11 at a
    // minus sign.
    int maxLength = control->MaxLength();
    const int out = QVEditKeys::FilterEditKey(control->EditType, ch, edit->text(), edit->selectionStart(),
                                              int(edit->selectedText().size()), maxLength);
    if (maxLength != control->MaxLength())
        control->SetMaxLength(maxLength);
    return out;
}

// Hands a key on to the widget's own handling (widgetKey) after the key-press step turned the
// typed character ch into out: swallowed (Esc still belongs to the window, its cancel button),
// passed as it is, or replaced by a key press of the new character.
template <typename WidgetKey> void handOnKey(QKeyEvent* event, int ch, int out, WidgetKey widgetKey) {
    if (out == 0) {
        event->setAccepted(ch != 27);
        return;
    }
    if (out == ch) {
        widgetKey(event);
        return;
    }
    QKeyEvent replaced = charEvent(event, out);
    widgetKey(&replaced);
    // The widget judged the replacement, so its verdict is copied to the event Qt is still
    // holding; that flag decides whether the key goes on to the parent.
    event->setAccepted(replaced.isAccepted());
}

void setComboBackground(QComboBox* combo, const QColor& color) {
    QPalette palette = combo->palette();
    // Styles tend to fill an editable combo box with Base and a drop-down list with Button, so
    // both roles get the colour.
    palette.setColor(QPalette::Base, color);
    palette.setColor(QPalette::Button, color);
    combo->setPalette(palette);
}

// A drop-down list drawn as a text field with an arrow button, so that it wears its colour
// flat like the other controls instead of the style's shaded button.
void paintDropDownList(QComboBox* combo, const QStyleOptionComboBox& option) {
    QStylePainter painter(combo);
    painter.setPen(combo->palette().color(QPalette::Text));
    // The copy marked editable gives the flat field. The label is drawn from the unmarked option,
    // because Qt's common style draws no label text for an editable combo box.
    QStyleOptionComboBox field = option;
    field.editable = true;
    painter.drawComplexControl(QStyle::CC_ComboBox, field);
    painter.drawControl(QStyle::CE_ComboBoxLabel, option);
}

} // namespace

// ==========================================================================================
// TQVCustomEdit

TQVCustomEdit::TQVCustomEdit(QWidget* parent, TQVControlKind kind, TImeUse imeUse, bool hasEditType)
    : QLineEdit(parent)
    , TQVControl(this, kind)
    , m_limit(new TGbkLimitValidator(this))
    , m_imeUse(imeUse)
    , m_hasEditType(hasEditType) {
    m_limit->Guard(this);
}

void TQVCustomEdit::SetMaxLength(int bytes) {
    // A negative limit becomes 0, which the rest of the code takes as no limit. The validator does
    // the limiting; QLineEdit's own maxLength counts characters, not bytes.
    m_maxLength = qMax(0, bytes);
    m_limit->SetLimit(m_maxLength);
}

void TQVCustomEdit::SetReadOnly(bool readOnly) {
    // The wish is stored and the widget's flag is worked out from TextReadOnly. A direct call of
    // QLineEdit::setReadOnly would last only until the next refresh.
    m_ownReadOnly = readOnly;
    RefreshTextReadOnly();
}

bool TQVCustomEdit::NumberKind() const {
    return m_hasEditType && isNumberKind(EditType);
}

void TQVCustomEdit::SetDirectInput(bool directInput) {
    m_directInput = directInput;
    RefreshTextReadOnly();
}

void TQVCustomEdit::RefreshTextReadOnly() {
    setReadOnly(TextReadOnly());
    // Qt switches the input method on with every change of the read-only state.
    setAttribute(Qt::WA_InputMethodEnabled, !isReadOnly() && !NumberKind());
}

int TQVCustomEdit::FilterKey(int ch) {
    return m_hasEditType ? filterTypedKey(this, this, ch) : ch;
}

// The kind's filter runs first, so the window's handler sees the character that would really be
// typed, for example "," for a "." in a float box under a decimal comma. The handler may change it
// again, or set it to the null character to have it swallowed. A character the filter dropped
// never reaches the handler.
int TQVCustomEdit::KeyPressStep(int ch) {
    int out = FilterKey(ch);
    if (out != 0 && OnKeyPress) {
        QChar key(out);
        OnKeyPress(key);
        out = key.unicode();
    }
    return out;
}

void TQVCustomEdit::EntryStep() {
    if (m_hasEditType)
        applyEntryLength(this);
    // EditType is a plain member that may have been assigned since the last refresh, so the input
    // method flag is worked out again on entry.
    setAttribute(Qt::WA_InputMethodEnabled, !isReadOnly() && !NumberKind());
    // ByKind passes an empty name for the number and date kinds and the program-wide name
    // otherwise; Untouched passes the control's own ImeName.
    switch (m_imeUse) {
    case TImeUse::ByKind:
        finishEntry(NumberKind() ? QString() : GImeName);
        break;
    case TImeUse::Always:
        finishEntry(GImeName);
        break;
    case TImeUse::Untouched:
        finishEntry(ImeName);
        break;
    }
}

// Puts the box inside a 2-pixel frame and keeps the text clear of it. In an edit 100 wide and 21
// high, a box of width 21 stands at x 77, is 17 high, and leaves a right text margin of 23.
void TQVCustomEdit::PlaceRightBox(QWidget* box, int width) {
    box->setGeometry(this->width() - width - 2, 2, width, qMax(0, height() - 4));
    setTextMargins(0, 0, width + 2, 0);
}

void TQVCustomEdit::KeepMinimumHeight() {
    // The smaller of the two font heights counts: with 16 for the application's font and 20 for
    // the control's, the minimum is 21.
    const int characters = qMin(QFontMetrics(QApplication::font()).height(), fontMetrics().height());
    setMinimumHeight(characters + 5);
}

void TQVCustomEdit::focusInEvent(QFocusEvent* event) {
    const bool entry = isEntry(event);
    // BeforeEntry has to precede the widget's handling: QLineEdit selects the whole text when the
    // focus comes by Tab, and a step that sets the text afterwards would lose that selection.
    if (entry)
        BeforeEntry();
    QLineEdit::focusInEvent(event);
    if (entry)
        EntryStep();
}

void TQVCustomEdit::focusOutEvent(QFocusEvent* event) {
    if (!isExit(event)) {
        QLineEdit::focusOutEvent(event);
        return;
    }
    // A text that cannot be written stays, selected, for the user to correct or to undo with Esc.
    const std::exception_ptr failure = writeOnExit(
        [this] { ExitWrite(); }, [this, event] { QLineEdit::focusOutEvent(event); }, [this] { selectAll(); });
    // After a failed write neither AfterExit nor finishExit runs. ReportExitFailure decides
    // whether the exception goes on to the caller or ends here.
    if (failure) {
        if (ReportExitFailure())
            std::rethrow_exception(failure);
        return;
    }
    AfterExit();
    finishExit(m_imeUse != TImeUse::Untouched && !NumberKind());
}

void TQVCustomEdit::keyPressEvent(QKeyEvent* event) {
    // A key that the control uses for itself, such as a combo edit's ClickKey, ends here and
    // reaches neither the filters nor the text.
    if (KeyDownStep(event))
        return;
    const int ch = QVEditKeys::TypedChar(event);
    // Arrows, Delete and other keys that type nothing skip the filters and the window's handler.
    if (ch < 0) {
        QLineEdit::keyPressEvent(event);
        return;
    }
    handOnKey(event, ch, KeyPressStep(ch), [this](QKeyEvent* key) { QLineEdit::keyPressEvent(key); });
}

void TQVCustomEdit::inputMethodEvent(QInputMethodEvent* event) {
    // keyPressEvent is virtual, so committed characters also pass through the overrides of derived
    // controls.
    commitAsKeys(
        event, [this](QKeyEvent* key) { keyPressEvent(key); },
        [this](QInputMethodEvent* rest) { QLineEdit::inputMethodEvent(rest); });
}

// ==========================================================================================
// TQVEdit, TQVDBEdit, TQVMEdit

TQVEdit::TQVEdit(QWidget* parent)
    : TQVCustomEdit(parent, TQVControlKind::ckEdit, TImeUse::ByKind, true) {}

TQVDBEdit::TQVDBEdit(QWidget* parent)
    : TQVBoundEdit(parent, TQVControlKind::ckDBEdit, TImeUse::ByKind, true) {}

// Without an edit type there is no kind filter and no entry length, and NumberKind is false, so
// the input method is on whenever the text can be edited.
TQVMEdit::TQVMEdit(QWidget* parent)
    : TQVCustomEdit(parent, TQVControlKind::ckMEdit, TImeUse::Always, false) {}

// ==========================================================================================
// TQVCustomComboBox, TQVComboBox, TQVDBComboBox

TQVCustomComboBox::TQVCustomComboBox(QWidget* parent, TQVControlKind kind)
    : QComboBox(parent)
    , TQVControl(this, kind)
    , m_limit(new TGbkLimitValidator(this)) {
    setEditable(true);
    applyLimit();
}

void TQVCustomComboBox::applyLimit() {
    // QComboBox makes a new line edit each time it becomes editable again, and that one lacks the
    // validator. The comparison keeps the same line edit from being guarded twice.
    if (lineEdit() && lineEdit()->validator() != m_limit)
        m_limit->Guard(lineEdit());
}

void TQVCustomComboBox::SetMaxLength(int bytes) {
    m_maxLength = qMax(0, bytes);
    m_limit->SetLimit(m_maxLength);
    applyLimit();
}

void TQVCustomComboBox::SetReadOnly(bool readOnly) {
    m_ownReadOnly = readOnly;
    RefreshTextReadOnly();
}

void TQVCustomComboBox::RefreshTextReadOnly() {
    applyLimit();
    const bool numberKind = isNumberKind(EditType);
    if (lineEdit()) {
        // The combo box itself holds the focus and receives the input method events for its line
        // edit, so the flag is set on both. A drop-down list has no text to compose and gets none.
        lineEdit()->setReadOnly(TextReadOnly());
        lineEdit()->setAttribute(Qt::WA_InputMethodEnabled, !TextReadOnly() && !numberKind);
    }
    setAttribute(Qt::WA_InputMethodEnabled, !TextReadOnly() && !numberKind && isEditable());
}

void TQVCustomComboBox::showPopup() {
    // MayChange does more than ask: in the bound combo box it requests an edit from the link, so
    // opening the list can put the record into editing.
    if (MayChange())
        QComboBox::showPopup();
}

void TQVCustomComboBox::applyColor(const QColor& color) {
    setComboBackground(this, color);
}

void TQVCustomComboBox::paintEvent(QPaintEvent* event) {
    if (isEditable()) {
        QComboBox::paintEvent(event);
        return;
    }
    QStyleOptionComboBox option;
    initStyleOption(&option);
    paintDropDownList(this, option);
}

void TQVCustomComboBox::focusInEvent(QFocusEvent* event) {
    const bool entry = isEntry(event);
    QComboBox::focusInEvent(event);
    if (!entry)
        return;
    applyEntryLength(this);
    RefreshTextReadOnly();
    finishEntry(isNumberKind(EditType) ? QString() : GImeName);
}

void TQVCustomComboBox::focusOutEvent(QFocusEvent* event) {
    if (!isExit(event)) {
        QComboBox::focusOutEvent(event);
        return;
    }
    const std::exception_ptr failure =
        writeOnExit([this] { ExitWrite(); }, [this, event] { QComboBox::focusOutEvent(event); },
                    [this] {
                        if (lineEdit())
                            lineEdit()->selectAll();
                    });
    // There is no way to hold the failure back here, unlike in TQVCustomEdit; finishExit is
    // skipped in the same way.
    if (failure)
        std::rethrow_exception(failure);
    finishExit(!isNumberKind(EditType));
}

void TQVCustomComboBox::keyPressEvent(QKeyEvent* event) {
    // Handled before the typed character is looked at, because these keys change the item without
    // typing anything.
    switch (event->key()) {
    case Qt::Key_Up:
    case Qt::Key_Down:
    case Qt::Key_PageUp:
    case Qt::Key_PageDown:
    case Qt::Key_F4:
        // These pick another item.
        if (!MayChange())
            return;
        QComboBox::keyPressEvent(event);
        return;
    default:
        break;
    }
    const int ch = QVEditKeys::TypedChar(event);
    if (ch < 0) {
        QComboBox::keyPressEvent(event);
        return;
    }
    if (!lineEdit()) {
        // A drop-down list picks by the typed letter.
        if (ch >= 32 && !MayChange())
            return;
        QComboBox::keyPressEvent(event);
        return;
    }
    const int out = filterTypedKey(this, lineEdit(), ch);
    // The result is not needed: the call gives a bound combo box the chance to start an edit,
    // which refreshes the line edit's read-only flag before the key arrives. The flag then
    // decides. The codes are the printable ones, Backspace, Ctrl+V and Ctrl+X.
    if (out >= 32 || out == 8 || out == 22 || out == 24)
        MayChange();
    handOnKey(event, ch, out, [this](QKeyEvent* key) { QComboBox::keyPressEvent(key); });
}

void TQVCustomComboBox::inputMethodEvent(QInputMethodEvent* event) {
    commitAsKeys(
        event, [this](QKeyEvent* key) { keyPressEvent(key); },
        [this](QInputMethodEvent* rest) { QComboBox::inputMethodEvent(rest); });
}

void TQVCustomComboBox::wheelEvent(QWheelEvent* event) {
    // A turn of the wheel picks another item, so it needs the same permission as the keys.
    if (MayChange())
        QComboBox::wheelEvent(event);
}

TQVComboBox::TQVComboBox(QWidget* parent)
    : TQVCustomComboBox(parent, TQVControlKind::ckComboBox) {}

TQVDBComboBox::TQVDBComboBox(QWidget* parent)
    : TQVFieldControl(parent, TQVControlKind::ckDBComboBox) {
    m_link.OnDataChange = [this] { dataChange(); };
    m_link.OnEditingChange = [this] { RefreshTextReadOnly(); };
    m_link.OnUpdateData = [this] { m_link.Field()->SetAsString(currentText()); };
    // activated reports the user's picks and not setCurrentIndex. A picked item sets the text
    // without the line edit's modified flag, so the handler below does not cover it.
    connect(this, &QComboBox::activated, this, [this] {
        if (!m_loading)
            m_link.SetModified();
    });
    // editTextChanged also fires for text set by the program; only typing sets the line edit's
    // modified flag.
    connect(this, &QComboBox::editTextChanged, this, [this] {
        if (!m_loading && lineEdit() && lineEdit()->isModified())
            m_link.SetModified();
    });
    RefreshTextReadOnly();
}

bool TQVDBComboBox::MayChange() {
    // The edit is requested first because granting it can change what TextReadOnly answers.
    m_link.Edit();
    return !TextReadOnly();
}

void TQVDBComboBox::dataChange() {
    // Keeps the signals raised by the loading below from marking the link as modified.
    m_loading = true;
    const TField* field = m_link.Field();
    const QString text = field ? field->AsString() : QString();
    if (field && field->DataType() == TFieldType::ftString && MaxLength() == 0)
        SetMaxLength(field->Size());
    if (isEditable()) {
        setEditText(text);
        lineEdit()->setModified(false);
    } else {
        // A value that is not in the list gives -1, which shows an empty box; the field itself is
        // not touched.
        setCurrentIndex(findText(text));
    }
    m_loading = false;
}

// ==========================================================================================
// List boxes

TQVCustomListBox::TQVCustomListBox(QWidget* parent, TQVControlKind kind)
    : QListWidget(parent)
    , TQVControl(this, kind) {}

void TQVCustomListBox::focusInEvent(QFocusEvent* event) {
    const bool entry = isEntry(event);
    QListWidget::focusInEvent(event);
    if (!entry)
        return;
    // A list takes no typed text, so entry brings only the colour and the handler, without an
    // input method.
    enterFocusColor();
    if (OnEnter)
        OnEnter();
}

void TQVCustomListBox::focusOutEvent(QFocusEvent* event) {
    const bool exit = isExit(event);
    QListWidget::focusOutEvent(event);
    if (exit)
        finishExit(true);
}

TQVListBox::TQVListBox(QWidget* parent)
    : TQVCustomListBox(parent, TQVControlKind::ckListBox) {}

TQVDBLookupListBox::TQVDBLookupListBox(QWidget* parent)
    : TQVFieldControl(parent, TQVControlKind::ckDBLookupListBox)
    , m_binding(this, m_link,
                {[this] { clear(); }, [this](const QString& text) { addItem(text); },
                 [this](int row) { setCurrentRow(row); }}) {
    // currentRowChanged fires for rows the binding sets as well as for the user's, whereas the
    // activated signal used by the lookup combo box reports the user's picks only.
    connect(this, &QListWidget::currentRowChanged, this, [this](int row) { m_binding.Picked(row); });
}

void TQVDBLookupListBox::mousePressEvent(QMouseEvent* event) {
    // A press on a locked list still takes the focus but must not reach the base class, which
    // would move the current row.
    if (m_binding.Locked()) {
        setFocus(Qt::MouseFocusReason);
        return;
    }
    TQVCustomListBox::mousePressEvent(event);
}

void TQVDBLookupListBox::mouseMoveEvent(QMouseEvent* event) {
    // Dragging with the button held would move the current row too.
    if (!m_binding.Locked())
        TQVCustomListBox::mouseMoveEvent(event);
}

void TQVDBLookupListBox::mouseDoubleClickEvent(QMouseEvent* event) {
    if (!m_binding.Locked())
        TQVCustomListBox::mouseDoubleClickEvent(event);
}

void TQVDBLookupListBox::keyPressEvent(QKeyEvent* event) {
    // A locked list still lets through the keys that PassesLock names; the others stop here.
    if (m_binding.Locked() && !TQVLookupBinding::PassesLock(event->key()))
        return;
    TQVCustomListBox::keyPressEvent(event);
}

// ==========================================================================================
// TQVDBLookupComboBox

TQVDBLookupComboBox::TQVDBLookupComboBox(QWidget* parent)
    : TQVFieldControl(parent, TQVControlKind::ckDBLookupComboBox)
    , m_binding(this, m_link,
                {[this] { clear(); }, [this](const QString& text) { addItem(text); },
                 [this](int index) { setCurrentIndex(index); }}) {
    connect(this, &QComboBox::activated, this, [this](int index) { m_binding.Picked(index); });
}

void TQVDBLookupComboBox::showPopup() {
    if (!m_binding.Locked())
        QComboBox::showPopup();
}

void TQVDBLookupComboBox::applyColor(const QColor& color) {
    setComboBackground(this, color);
}

// This combo box is not made editable in its constructor, so it takes the flat drop-down painting
// without the test that TQVCustomComboBox needs.
void TQVDBLookupComboBox::paintEvent(QPaintEvent*) {
    QStyleOptionComboBox option;
    initStyleOption(&option);
    paintDropDownList(this, option);
}

void TQVDBLookupComboBox::focusInEvent(QFocusEvent* event) {
    const bool entry = isEntry(event);
    QComboBox::focusInEvent(event);
    if (entry)
        finishEntry(GImeName);
}

void TQVDBLookupComboBox::focusOutEvent(QFocusEvent* event) {
    const bool exit = isExit(event);
    QComboBox::focusOutEvent(event);
    if (exit)
        finishExit(true);
}

void TQVDBLookupComboBox::keyPressEvent(QKeyEvent* event) {
    if (m_binding.Locked() && !TQVLookupBinding::PassesLock(event->key())) {
        // Accepted so that the refused key does not travel on to the parent.
        event->accept();
        return;
    }
    QComboBox::keyPressEvent(event);
}

void TQVDBLookupComboBox::wheelEvent(QWheelEvent* event) {
    if (!m_binding.Locked())
        QComboBox::wheelEvent(event);
}

// ==========================================================================================
// TQVDBMemo

TQVDBMemo::TQVDBMemo(QWidget* parent)
    : TQVFieldControl(parent, TQVControlKind::ckDBMemo) {
    // Tab moves to the next control instead of entering a tab character into the text.
    setTabChangesFocus(true);
    m_link.OnDataChange = [this] { dataChange(); };
    m_link.OnEditingChange = [this] { refreshReadOnly(); };
    m_link.OnUpdateData = [this] { m_link.Field()->SetAsString(toPlainText()); };
    connect(this, &QPlainTextEdit::textChanged, this, [this] {
        // textChanged also fires for setPlainText, so without the flag loading a record would mark
        // it as modified.
        if (!m_loading)
            m_link.SetModified();
    });
    refreshReadOnly();
}

void TQVDBMemo::refreshReadOnly() {
    setReadOnly(!m_link.Editing() || !m_link.CanModify());
}

void TQVDBMemo::dataChange() {
    m_loading = true;
    const TField* field = m_link.Field();
    setPlainText(field ? field->AsString() : QString());
    m_loading = false;
}

void TQVDBMemo::inputMethodEvent(QInputMethodEvent* event) {
    // Qt lets an input method write into a read-only text; the memo refuses it.
    if (isReadOnly()) {
        event->ignore();
        return;
    }
    QPlainTextEdit::inputMethodEvent(event);
}

void TQVDBMemo::focusInEvent(QFocusEvent* event) {
    const bool entry = isEntry(event);
    QPlainTextEdit::focusInEvent(event);
    if (entry)
        finishEntry(GImeName);
}

void TQVDBMemo::focusOutEvent(QFocusEvent* event) {
    if (!isExit(event)) {
        QPlainTextEdit::focusOutEvent(event);
        return;
    }
    const std::exception_ptr failure =
        writeOnExit([this] { m_link.UpdateRecord(); },
                    [this, event] { QPlainTextEdit::focusOutEvent(event); }, [this] { selectAll(); });
    // The failed write reaches the caller and finishExit does not run, so the exit stays
    // unfinished.
    if (failure)
        std::rethrow_exception(failure);
    finishExit(true);
}

// ==========================================================================================
// Combo edits

TEditButton::TEditButton(QWidget* parent)
    : QToolButton(parent) {
    setCursor(Qt::PointingHandCursor);
    // A click must not take the focus from the edit, since losing it would start the exit write.
    setFocusPolicy(Qt::NoFocus);
    setGeometry(0, 0, 21, 17);
}

void TEditButton::paintEvent(QPaintEvent* event) {
    QToolButton::paintEvent(event);
    QPainter painter(this);
    painter.setPen(palette().color(QPalette::Button));
    // Two upright lines set the button off from the text. At a height of 17 the first runs from y
    // 0 to 15 at x 0, the second from 1 to 14 at x 1.
    painter.drawLine(0, 0, 0, height() - 2);
    painter.setPen(palette().color(QPalette::Light));
    painter.drawLine(1, 1, 1, height() - 3);
}

TQVCustomComboEdit::TQVCustomComboEdit(QWidget* parent, TQVControlKind kind)
    : TQVCustomEdit(parent, kind, TImeUse::ByKind, true)
    , m_holder(new QWidget(this))
    , m_button(new TEditButton(m_holder))
    , m_savedWidth(m_button->width()) {
    resize(width(), 21);
    // The click goes through ButtonClick, the same method that ClickKey calls, so mouse and
    // keyboard behave alike.
    connect(m_button, &QToolButton::clicked, this, [this] { ButtonClick(); });
    KeepMinimumHeight();
    UpdateButtonBounds();
}

void TQVCustomComboEdit::ButtonClick() {
    if (OnButtonClick)
        OnButtonClick();
}

void TQVCustomComboEdit::UpdateButtonBounds() {
    // The holder takes the button's width and sets the text margin, then the button takes the
    // holder's height. At width 0 the margin shrinks to 2 and the text gets the room.
    PlaceRightBox(m_holder, m_button->width());
    m_button->resize(m_button->width(), m_holder->height());
}

int TQVCustomComboEdit::ButtonWidth() const {
    return m_button->width();
}

void TQVCustomComboEdit::SetButtonWidth(int width) {
    if (width == m_button->width())
        return;
    // A width of 1 or less hides the holder. A width that is not smaller than the whole edit is
    // not applied, and the button keeps the one it had.
    m_holder->setVisible(width > 1);
    if (width < this->width())
        m_button->resize(width, m_button->height());
    UpdateButtonBounds();
    // The dots are spaced by the button's width, so they are drawn again after it changes.
    rebuildGlyph();
}

// With a visible button, disabling also hides it and cuts its width to 0; the text gains the room,
// and KeyDownStep, which tests the width, stops answering ClickKey. Enabling brings back
// m_savedWidth, first taken from the new button (21). With m_buttonVisible off the width stays at
// m_savedWidth, so ClickKey goes on working whatever the enabled flag says.
void TQVCustomComboEdit::SetButtonEnabled(bool enabled) {
    m_buttonEnabled = enabled;
    m_button->setEnabled(enabled);
    if (!m_buttonVisible) {
        m_button->resize(m_savedWidth, m_button->height());
        return;
    }
    m_button->setVisible(enabled);
    if (enabled) {
        m_button->resize(m_savedWidth, m_button->height());
    } else {
        m_button->resize(0, m_button->height());
        m_button->setEnabled(false);
    }
    UpdateButtonBounds();
}

QString TQVCustomComboEdit::ButtonCaption() const {
    return m_button->text();
}

void TQVCustomComboEdit::SetButtonCaption(const QString& caption) {
    m_button->setText(caption);
}

QString TQVCustomComboEdit::ButtonHint() const {
    return m_button->toolTip();
}

void TQVCustomComboEdit::SetButtonHint(const QString& hint) {
    m_button->setToolTip(hint);
}

void TQVCustomComboEdit::SetGlyphKind(TGlyphKind kind) {
    if (kind == m_glyphKind)
        return;
    m_glyphKind = kind;
    rebuildGlyph();
}

void TQVCustomComboEdit::rebuildGlyph() {
    if (m_glyphKind == gkEllipsis) {
        // Three 2-by-2 dots, spaced by the button's width.
        const int space = ButtonWidth() - 6;
        const int gap = qBound(1, space / 2, 3);
        const int x = (space - 2 * gap) / 2;
        // At width 0 the space is -6, so the lower bound keeps the pixmap valid for the painter.
        QPixmap dots(qMax(1, space), 4);
        dots.fill(Qt::transparent);
        QPainter painter(&dots);
        for (const int left : {x, x + gap + 2, x + 2 * gap + 4})
            painter.fillRect(left, 1, 2, 2, Qt::black);
        painter.end();
        m_glyph = dots;
    }
    // Kinds other than the ellipsis draw nothing here and show the picture already held in
    // m_glyph.
    showGlyph();
}

void TQVCustomComboEdit::showGlyph() {
    if (m_glyph.isNull()) {
        m_button->setIcon(QIcon());
        return;
    }
    m_button->setIcon(QIcon(m_glyph));
    // The glyph's own size is used, so that a wide one is not shrunk to the style's default icon
    // size.
    m_button->setIconSize(m_glyph.size());
}

bool TQVCustomComboEdit::KeyDownStep(QKeyEvent* event) {
    // Only these four modifiers are compared, because Qt also flags keys of the numeric keypad,
    // and that flag would keep ClickKey from matching.
    const Qt::KeyboardModifiers mods =
        event->modifiers() & (Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier);
    // Only the button's width counts, not whether it is enabled.
    if (QKeyCombination(mods, Qt::Key(event->key())) == ClickKey && m_button->width() > 0) {
        ButtonClick();
        event->accept();
        return true;
    }
    return false;
}

void TQVCustomComboEdit::focusInEvent(QFocusEvent* event) {
    UpdateButtonBounds();
    TQVCustomEdit::focusInEvent(event);
    // Undoes the selection QLineEdit makes on entry by Tab when the text is not open to direct
    // input.
    if (!DirectInput())
        deselect();
}

void TQVCustomComboEdit::keyPressEvent(QKeyEvent* event) {
    UpdateButtonBounds();
    TQVCustomEdit::keyPressEvent(event);
}

void TQVCustomComboEdit::resizeEvent(QResizeEvent* event) {
    // The base class runs first; the button is then placed by the new width and height.
    TQVCustomEdit::resizeEvent(event);
    UpdateButtonBounds();
}

void TQVCustomComboEdit::changeEvent(QEvent* event) {
    TQVCustomEdit::changeEvent(event);
    if (event->type() == QEvent::FontChange) {
        // The minimum height depends on the font and can resize the edit, so it comes before the
        // button is placed.
        KeepMinimumHeight();
        UpdateButtonBounds();
    }
}

TQVComboEdit::TQVComboEdit(QWidget* parent)
    : TQVCustomComboEdit(parent, TQVControlKind::ckComboEdit) {}

TQVDBComboEdit::TQVDBComboEdit(QWidget* parent)
    : TQVBoundEdit(parent, TQVControlKind::ckDBComboEdit) {}
