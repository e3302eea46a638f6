#pragma once

#include "framework/QVControl.h"
#include "framework/QVEditBinding.h"
#include "framework/QVLookupBinding.h"

#include <QComboBox>
#include <QKeyCombination>
#include <QLineEdit>
#include <QListWidget>
#include <QPixmap>
#include <QPlainTextEdit>
#include <QToolButton>
#include <QVariant>
#include <functional>
#include <utility>

class QWidget;
class TDataSource;
class TGbkLimitValidator;

// The Enter event of the edit controls. The child component raises it when Enter is pressed;
// a handler that sets stay keeps the focus in the control.
using TSelectEvent = std::function<void(bool& stay)>;
// The window's key-press handler of a control: runs once per typed character, after the
// control's own filter; setting the character to 0 swallows it.
using TKeyPressEvent = std::function<void(QChar& key)>;

// ------------------------------------------------------------------------------------------
// The shared layers

// A Qt widget that is one of the system's controls.
template <typename QtWidget> class TQVWidgetControl : public QtWidget, public TQVControl {
protected:
    TQVWidgetControl(QWidget* parent, TQVControlKind kind)
        : QtWidget(parent)
        , TQVControl(this, kind) {}
};

// A control bound to one field of a data source through its field link; the link stands in
// for the control's own read-only flag. Control is the control class made data-aware.
template <typename Control> class TQVFieldControl : public Control {
public:
    TDataSource* DataSource() const { return m_link.DataSource(); }
    void SetDataSource(TDataSource* source) { m_link.SetDataSource(source); }
    QString DataField() const { return m_link.FieldName(); }
    void SetDataField(const QString& name) {
        FieldChanging();
        m_link.SetFieldName(name);
    }

    bool ReadOnly() const override { return m_link.ReadOnly(); }
    void SetReadOnly(bool readOnly) override { m_link.SetReadOnly(readOnly); }
    TFieldDataLink* DataLink() override { return &m_link; }

protected:
    using Control::Control;

    // Runs before another field is named, while the link still shows the old one.
    virtual void FieldChanging() {}

    TFieldDataLink m_link;
};

// ------------------------------------------------------------------------------------------
// Text boxes

// What every single-line text control of the system shares: the focus colour, the input kind
// with its key filter and length limits (in GBK bytes), and the input-method memory.
class TQVCustomEdit : public QLineEdit, public TQVControl {
    Q_OBJECT

public:
    // The input kind. Setting it only stores it; the filter reads it on every key.
    TEditTypes EditType = etString;

    // The longest text in GBK bytes that typing makes; 0 is unlimited. A text the control is
    // given is shown whole, however long.
    int MaxLength() const { return m_maxLength; }
    void SetMaxLength(int bytes);
    // The limit is SetMaxLength's: Qt's own would cut the text the control is given.
    void setMaxLength(int) = delete;

    bool ReadOnly() const override { return m_ownReadOnly; }
    void SetReadOnly(bool readOnly) override;

    TSelectEvent OnSelect;
    TKeyPressEvent OnKeyPress;

protected:
    // How the control treats the input method: by its input kind (text kinds open the
    // remembered one, number and date kinds none), always the remembered one, or not at all.
    enum class TImeUse { ByKind, Always, Untouched };

    TQVCustomEdit(QWidget* parent, TQVControlKind kind, TImeUse imeUse, bool hasEditType);

    // A number or date kind of a control with an input kind.
    bool NumberKind() const;
    // Without direct input the text can be neither typed, pasted nor cut; the combo edits make
    // it public (their box at the right edge still works).
    bool DirectInput() const { return m_directInput; }
    void SetDirectInput(bool directInput);
    // Whether the text box refuses typing now; the base answers the own read-only flag and the
    // direct input.
    virtual bool TextReadOnly() const { return m_ownReadOnly || !m_directInput; }
    // Applies TextReadOnly to the text box (and keeps the input method off in number fields).
    void RefreshTextReadOnly();

    // The key-press step: the filter, then the window's handler. Returns the character to
    // hand on, 0 to swallow it.
    virtual int KeyPressStep(int ch);
    virtual int FilterKey(int ch);
    // Before the key press is looked at as a character (shortcuts, the data link's Delete).
    // True when the key was used up.
    virtual bool KeyDownStep(QKeyEvent* event) { return false; }

    // Runs before the entry step, and on leaving before the exit step (the data-aware
    // members write their text here; an error keeps the focus in the control).
    virtual void BeforeEntry() {}
    virtual void ExitWrite() {}
    // Whether a failed write on leaving is reported (rethrown) or dropped silently.
    virtual bool ReportExitFailure() const { return true; }
    virtual void AfterExit() {}

    // The entry's steps after the widget's own: the input kind's length, the focus colour and
    // the input method, the window's handler.
    void EntryStep();

    // The combo edits' box at the right edge: placed inside the border, the text kept out of it.
    void PlaceRightBox(QWidget* box, int width);
    // The smaller of the system's and the control's character heights, plus the borders.
    void KeepMinimumHeight();

    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void inputMethodEvent(QInputMethodEvent* event) override;

    bool m_ownReadOnly = false;

private:
    friend class TQVEditBinding;
    TGbkLimitValidator* m_limit;
    int m_maxLength = 0;
    TImeUse m_imeUse;
    bool m_hasEditType;
    bool m_directInput = true;
};

class TQVEdit : public TQVCustomEdit {
    Q_OBJECT

public:
    explicit TQVEdit(QWidget* parent = nullptr);
};

// A text box of the system bound to one field through TQVEditBinding: the data edit and both
// families of data combo edits. Edit is the text box it binds (TQVCustomEdit or a combo edit).
template <typename Edit> class TQVBoundEdit : public TQVFieldControl<Edit> {
protected:
    // Takes the text box's own constructor arguments.
    template <typename... More>
    TQVBoundEdit(QWidget* parent, TQVControlKind kind, More&&... more)
        : TQVFieldControl<Edit>(parent, kind, std::forward<More>(more)...)
        , m_binding(this, this->m_link) {
        this->RefreshTextReadOnly();
    }

    void FieldChanging() override { m_binding.ResetMaxLength(); }
    bool TextReadOnly() const override { return m_binding.TextReadOnly() || Edit::TextReadOnly(); }
    int KeyPressStep(int ch) override {
        const int out = Edit::KeyPressStep(ch);
        return out == 0 ? 0 : m_binding.KeyPressStep(out);
    }
    bool KeyDownStep(QKeyEvent* event) override {
        if (Edit::KeyDownStep(event))
            return true;
        m_binding.KeyDownStep(event);
        return false;
    }
    void BeforeEntry() override { m_binding.SetFocused(true); }
    void ExitWrite() override { this->m_link.UpdateRecord(); }
    void AfterExit() override { m_binding.SetFocused(false); }

private:
    TQVEditBinding m_binding;
};

// A text box bound to one field: shows it, lets it be typed only while the record is being
// edited, and writes it when the focus leaves (an error is reported and keeps the focus).
class TQVDBEdit : public TQVBoundEdit<TQVCustomEdit> {
    Q_OBJECT

public:
    explicit TQVDBEdit(QWidget* parent = nullptr);
};

// The masked text box: focus colour always on, the remembered input method, no input kind.
class TQVMEdit : public TQVCustomEdit {
    Q_OBJECT

public:
    explicit TQVMEdit(QWidget* parent = nullptr);
};

// ------------------------------------------------------------------------------------------
// Combo boxes

// A combo box with the input kind's filter on its edit part. Editable by default (a
// drop-down list when made not editable). Read-only, it shows its value but neither drops
// down nor changes it.
class TQVCustomComboBox : public QComboBox, public TQVControl {
    Q_OBJECT

public:
    TEditTypes EditType = etString;

    int MaxLength() const { return m_maxLength; }
    void SetMaxLength(int bytes);

    bool ReadOnly() const override { return m_ownReadOnly; }
    void SetReadOnly(bool readOnly) override;

    void showPopup() override;

protected:
    TQVCustomComboBox(QWidget* parent, TQVControlKind kind);

    virtual bool TextReadOnly() const { return m_ownReadOnly; }
    void RefreshTextReadOnly();
    virtual void ExitWrite() {}
    // Starts an edit of the record for a data-aware combo box; true when the value may change.
    virtual bool MayChange() { return !TextReadOnly(); }

    void applyColor(const QColor& color) override;
    void paintEvent(QPaintEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void inputMethodEvent(QInputMethodEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;

    bool m_ownReadOnly = false;

private:
    void applyLimit();
    int m_maxLength = 0;
    TGbkLimitValidator* m_limit;
};

class TQVComboBox : public TQVCustomComboBox {
    Q_OBJECT

public:
    explicit TQVComboBox(QWidget* parent = nullptr);
};

// A combo box bound to one field; writes the chosen or typed text when the focus leaves.
class TQVDBComboBox : public TQVFieldControl<TQVCustomComboBox> {
    Q_OBJECT

public:
    explicit TQVDBComboBox(QWidget* parent = nullptr);

protected:
    bool TextReadOnly() const override { return !m_link.Editing() || !m_link.CanModify(); }
    void ExitWrite() override { m_link.UpdateRecord(); }
    bool MayChange() override;

private:
    void dataChange();
    bool m_loading = false;
};

// ------------------------------------------------------------------------------------------
// Lists and memo

// A list box with the focus colour; leaving it remembers the input method in use.
class TQVCustomListBox : public QListWidget, public TQVControl {
    Q_OBJECT

protected:
    TQVCustomListBox(QWidget* parent, TQVControlKind kind);
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
};

class TQVListBox : public TQVCustomListBox {
    Q_OBJECT

public:
    explicit TQVListBox(QWidget* parent = nullptr);
};

class TQVDBLookupListBox : public TQVFieldControl<TQVCustomListBox> {
    Q_OBJECT

public:
    explicit TQVDBLookupListBox(QWidget* parent = nullptr);

    void SetLookup(const TLookupSource& lookup) { m_binding.SetLookup(lookup); }

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    TQVLookupBinding m_binding;
};

class TQVDBLookupComboBox : public TQVFieldControl<TQVWidgetControl<QComboBox>> {
    Q_OBJECT

public:
    explicit TQVDBLookupComboBox(QWidget* parent = nullptr);

    void SetLookup(const TLookupSource& lookup) { m_binding.SetLookup(lookup); }

    void showPopup() override;

protected:
    void applyColor(const QColor& color) override;
    void paintEvent(QPaintEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;

private:
    TQVLookupBinding m_binding;
};

// A memo bound to one field; Tab leaves it, Enter starts a new line.
class TQVDBMemo : public TQVFieldControl<TQVWidgetControl<QPlainTextEdit>> {
    Q_OBJECT

public:
    explicit TQVDBMemo(QWidget* parent = nullptr);

protected:
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
    void inputMethodEvent(QInputMethodEvent* event) override;

private:
    void refreshReadOnly();
    void dataChange();

    bool m_loading = false;
};

// ------------------------------------------------------------------------------------------
// Combo edits: a text box with a picker button at its right edge

// The picture of a combo edit's button: none of the control's own (gkCustom) or three dots drawn
// to the button's width (gkEllipsis).
enum TGlyphKind { gkCustom, gkEllipsis };

// The picker button: a flat tool button with two light lines on its left edge.
class TEditButton : public QToolButton {
    Q_OBJECT

public:
    explicit TEditButton(QWidget* parent = nullptr);

protected:
    void paintEvent(QPaintEvent* event) override;
};

class TQVCustomComboEdit : public TQVCustomEdit {
    Q_OBJECT

public:
    // Fired by a click on the button and by ClickKey; the window opens its picker here.
    std::function<void()> OnButtonClick;
    // The shortcut that acts as a click (Alt+Down).
    QKeyCombination ClickKey{Qt::AltModifier, Qt::Key_Down};

    TEditButton* Button() const { return m_button; }

    int ButtonWidth() const;
    void SetButtonWidth(int width);
    // Disabling the button also hides it (giving its room to the text) while ButtonVisible
    // is set; enabling it again gives it the width it had at creation.
    bool ButtonEnabled() const { return m_buttonEnabled; }
    void SetButtonEnabled(bool enabled);
    bool ButtonVisible() const { return m_buttonVisible; }
    void SetButtonVisible(bool visible) { m_buttonVisible = visible; }
    QString ButtonCaption() const;
    void SetButtonCaption(const QString& caption);
    QString ButtonHint() const;
    void SetButtonHint(const QString& hint);

    using TQVCustomEdit::DirectInput;
    using TQVCustomEdit::SetDirectInput;

    void SetGlyphKind(TGlyphKind kind);
    QPixmap Glyph() const { return m_glyph; }

    // Places the button's holder at the right edge and keeps the text out of it.
    void UpdateButtonBounds();

protected:
    TQVCustomComboEdit(QWidget* parent, TQVControlKind kind);

    virtual void ButtonClick();

    bool KeyDownStep(QKeyEvent* event) override;
    bool ReportExitFailure() const override { return false; }

    void focusInEvent(QFocusEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    void rebuildGlyph();
    void showGlyph();

    QWidget* m_holder;
    TEditButton* m_button;
    int m_savedWidth;
    bool m_buttonEnabled = true;
    bool m_buttonVisible = true;
    TGlyphKind m_glyphKind = gkCustom;
    QPixmap m_glyph;
};

class TQVComboEdit : public TQVCustomComboEdit {
    Q_OBJECT

public:
    explicit TQVComboEdit(QWidget* parent = nullptr);
};

// A combo edit bound to one field. A text that cannot be written when the focus leaves keeps
// the focus, selected, without a message; Esc shows the field's value again.
class TQVDBComboEdit : public TQVBoundEdit<TQVCustomComboEdit> {
    Q_OBJECT

public:
    explicit TQVDBComboEdit(QWidget* parent = nullptr);
};
