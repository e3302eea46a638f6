#include "framework/QVEditBinding.h"

#include "framework/QVEditKeys.h"
#include "framework/QVEditUnit.h"
#include "platform/db/TField.h"

#include <QApplication>
#include <QKeyEvent>

TQVEditBinding::TQVEditBinding(TQVCustomEdit* edit)
    : m_edit(edit) {
    Link.OnDataChange = [this] { dataChange(); };
    Link.OnEditingChange = [this] { m_edit->RefreshTextReadOnly(); };
    Link.OnUpdateData = [this] { updateData(); };
    QObject::connect(m_edit, &QLineEdit::textEdited, m_edit, [this] { Link.SetModified(); });
}

void TQVEditBinding::SetDataSource(TDataSource* source) {
    Link.SetDataSource(source);
}

void TQVEditBinding::SetDataField(const QString& name) {
    resetMaxLength();
    Link.SetFieldName(name);
}

void TQVEditBinding::resetMaxLength() {
    const TField* field = Link.Field();
    if (m_edit->MaxLength() > 0 && field && field->DataType() == TFieldType::ftString &&
        field->Size() == m_edit->MaxLength())
        m_edit->SetMaxLength(0);
}

bool TQVEditBinding::TextReadOnly() const {
    return !Link.Editing() || !Link.CanModify();
}

int TQVEditBinding::KeyPressStep(int ch) {
    if (ch >= 32 && !QVEditKeys::FieldAcceptsChar(Link.Field(), ch)) {
        QApplication::beep();
        return 0;
    }
    switch (ch) {
    case 8:
    case 22: // Ctrl+V
    case 24: // Ctrl+X
        Link.Edit();
        break;
    case 27:
        Link.Reset();
        m_edit->selectAll();
        return 0;
    default:
        if (ch >= 32)
            Link.Edit();
        break;
    }
    return ch;
}

void TQVEditBinding::KeyDownStep(const QKeyEvent* event) {
    if (event->key() == Qt::Key_Delete ||
        (event->key() == Qt::Key_Insert && (event->modifiers() & Qt::ShiftModifier)))
        Link.Edit();
}

void TQVEditBinding::SetFocused(bool focused) {
    if (focused == m_focused)
        return;
    m_focused = focused;
    Link.Reset();
}

void TQVEditBinding::dataChange() {
    const TField* field = Link.Field();
    if (!field) {
        m_edit->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
        m_edit->setText(QString());
        return;
    }
    m_edit->setAlignment((field->Alignment() & Qt::AlignHorizontal_Mask) | Qt::AlignVCenter);
    if (field->DataType() == TFieldType::ftString && m_edit->MaxLength() == 0)
        m_edit->SetMaxLength(field->Size());
    m_edit->setText(field->AsString());
}

void TQVEditBinding::updateData() {
    Link.Field()->SetAsString(m_edit->text());
}
