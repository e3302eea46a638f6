/*
 * Builds an edit control whose right edge carries a caption label inside a holder widget. Caption,
 * font and hint live in the label itself, while width and colour are kept as members.
 * Construction, resizing, a font change and a new box width end in placeBox, which fits the holder
 * to the edit and then the label to the holder.
 */
#include "framework/QVLEditUnit.h"

#include "framework/QVEditKeys.h"

#include <QEvent>
#include <QLabel>
#include <QPalette>

TQVLCustomComboEdit::TQVLCustomComboEdit(QWidget* parent, TQVControlKind kind)
    : TQVCustomEdit(parent, kind, TImeUse::Untouched, true)
    , m_holder(new QWidget(this))
    , m_label(new QLabel(m_holder)) {
    resize(width(), 21);
    // The caption box starts in the text box's font size and background.
    QFont font = m_label->font();
    font.setPointSizeF(this->font().pointSizeF());
    m_label->setFont(font);
    m_label->setAutoFillBackground(true);
    // Also gives m_buttonColor its first value, as the member has no initializer.
    SetButtonColor(Color());
    KeepMinimumHeight();
    placeBox();
}

void TQVLCustomComboEdit::placeBox() {
    PlaceRightBox(m_holder, m_buttonWidth);
    // The label starts two pixels down but keeps the holder's full height, so the holder clips its
    // last two pixels.
    m_label->setGeometry(0, 2, m_holder->width(), m_holder->height());
}

QString TQVLCustomComboEdit::ButtonCaption() const {
    return m_label->text();
}

void TQVLCustomComboEdit::SetButtonCaption(const QString& caption) {
    m_label->move(m_label->x(), 2);
    m_label->setText(caption);
}

void TQVLCustomComboEdit::SetButtonColor(TColor color) {
    m_buttonColor = color;
    QPalette palette = m_label->palette();
    palette.setColor(QPalette::Window, TColorToQColor(color));
    m_label->setPalette(palette);
}

QFont TQVLCustomComboEdit::ButtonFont() const {
    return m_label->font();
}

void TQVLCustomComboEdit::SetButtonFont(const QFont& font) {
    m_label->setFont(font);
}

QString TQVLCustomComboEdit::ButtonHint() const {
    return m_label->toolTip();
}

void TQVLCustomComboEdit::SetButtonHint(const QString& hint) {
    m_label->setToolTip(hint);
}

void TQVLCustomComboEdit::SetButtonWidth(int width) {
    if (width == m_buttonWidth)
        return;
    m_holder->setVisible(width > 1);
    // A width that does not fit inside the control is not stored, and the box keeps its former
    // one.
    if (width < this->width())
        m_buttonWidth = width;
    placeBox();
}

int TQVLCustomComboEdit::FilterKey(int ch) {
    if (EditType == etTime)
        return QVEditKeys::FilterTimeKey(ch);
    return TQVCustomEdit::FilterKey(ch);
}

void TQVLCustomComboEdit::resizeEvent(QResizeEvent* event) {
    TQVCustomEdit::resizeEvent(event);
    placeBox();
}

void TQVLCustomComboEdit::changeEvent(QEvent* event) {
    TQVCustomEdit::changeEvent(event);
    if (event->type() == QEvent::FontChange) {
        KeepMinimumHeight();
        placeBox();
    }
}

TQVLComboEdit::TQVLComboEdit(QWidget* parent)
    : TQVLCustomComboEdit(parent, TQVControlKind::ckLComboEdit) {}

TQVLDBComboEdit::TQVLDBComboEdit(QWidget* parent)
    : TQVBoundEdit(parent, TQVControlKind::ckLDBComboEdit) {}
