/*
 * Ties a text box to a field through three callbacks of the link: a data change loads the text, an
 * editing change refreshes the read-only state, and an update request writes the text back. Typed
 * keys come in through KeyPressStep and KeyDownStep, which ask the link for an edit when the key
 * would change the text.
 */
#include "framework/QVEditBinding.h"

#include "framework/QVEditKeys.h"
#include "framework/QVEditUnit.h"
#include "platform/db/TField.h"

#include <QApplication>
#include <QKeyEvent>

TQVEditBinding::TQVEditBinding(TQVCustomEdit* edit, TFieldDataLink& link)
    : m_edit(edit)
    , m_link(link) {
    m_link.OnDataChange = [this] { dataChange(); };
    m_link.OnEditingChange = [this] { m_edit->RefreshTextReadOnly(); };
    m_link.OnUpdateData = [this] { updateData(); };
    // textEdited reports only the user's edits and not setText, so loading a field does not mark
    // the link as modified.
    QObject::connect(m_edit, &QLineEdit::textEdited, m_edit, [this] { m_link.SetModified(); });
}

void TQVEditBinding::ResetMaxLength() {
    const TField* field = m_link.Field();
    // Where the limit came from is not stored; a limit equal to the field's size counts as the
    // field's. On a field of size 20 a limit of 20 is cleared and one of 10 stays.
    if (m_edit->MaxLength() > 0 && field && field->DataType() == TFieldType::ftString &&
        field->Size() == m_edit->MaxLength())
        m_edit->SetMaxLength(0);
}

bool TQVEditBinding::TextReadOnly() const {
    return !m_link.Editing() || !m_link.CanModify();
}

int TQVEditBinding::KeyPressStep(int ch) {
    if (ch >= 32 && !QVEditKeys::FieldAcceptsChar(m_link.Field(), ch)) {
        QApplication::beep();
        return 0;
    }
    switch (ch) {
    // These control characters change the text. Others, such as Ctrl+C (3), pass on without asking
    // for an edit.
    case 8:
    case 22: // Ctrl+V
    case 24: // Ctrl+X
        m_link.Edit();
        break;
    case 27:
        m_link.Reset();
        m_edit->selectAll();
        return 0;
    default:
        if (ch >= 32)
            m_link.Edit();
        break;
    }
    return ch;
}

void TQVEditBinding::KeyDownStep(const QKeyEvent* event) {
    if (event->key() == Qt::Key_Delete ||
        (event->key() == Qt::Key_Insert && (event->modifiers() & Qt::ShiftModifier)))
        m_link.Edit();
}

void TQVEditBinding::SetFocused(bool focused) {
    // A repeated call must not reach Reset, which would put the field's value over text being
    // typed.
    if (focused == m_focused)
        return;
    m_focused = focused;
    m_link.Reset();
}

void TQVEditBinding::dataChange() {
    const TField* field = m_link.Field();
    if (!field) {
        m_edit->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
        m_edit->setText(QString());
        return;
    }
    m_edit->setAlignment((field->Alignment() & Qt::AlignHorizontal_Mask) | Qt::AlignVCenter);
    // Only a box without a limit takes the field's size, so a limit set by the window wins.
    if (field->DataType() == TFieldType::ftString && m_edit->MaxLength() == 0)
        m_edit->SetMaxLength(field->Size());
    m_edit->setText(field->AsString());
}

void TQVEditBinding::updateData() {
    m_link.Field()->SetAsString(m_edit->text());
}
