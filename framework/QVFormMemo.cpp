/*
 * Shows one field of a linked dataset in a pop-up, as text or as a scaled picture, and carries
 * typed text back to the record. ShowMemo or ShowPicture links the dataset, names the field and
 * loads it; the link's notifications then reload the view or collect the text. Two flags keep the
 * directions apart: m_loading marks text put in by load, m_modified marks typing not yet written
 * to the field.
 */
#include "framework/QVFormMemo.h"

#include "framework/QVDialogFrame.h"
#include "platform/db/TField.h"

#include <QCoreApplication>
#include <QFont>
#include <QLabel>
#include <QPixmap>
#include <QPlainTextEdit>
#include <QPointer>

namespace {

// Turns null by itself when the window is destroyed, so deleteFormMemo cannot delete it twice and
// Instance can make a new one.
QPointer<TFormMemo> g_formMemo;

void deleteFormMemo() {
    delete g_formMemo.data();
}

} // namespace

TFormMemo* TFormMemo::Instance() {
    if (!g_formMemo) {
        g_formMemo = new TFormMemo;
        // The window has no parent to delete it, and a widget must not outlive the application
        // object, so its deletion is tied to that object's end.
        qAddPostRoutine(deleteFormMemo);
    }
    return g_formMemo;
}

TFormMemo::TFormMemo()
    : TQVDialog(nullptr, Qt::Dialog | Qt::WindowStaysOnTopHint) {
    setObjectName(QStringLiteral("FormMemo"));
    setWindowTitle(QStringLiteral("Memofield"));
    setFixedSize(461, 161);
    DBMemo1 = new QPlainTextEdit(this);
    DBMemo1->setObjectName(QStringLiteral("DBMemo1"));
    DBMemo1->setGeometry(0, 0, 461, 161);
    DBImage1 = new QLabel(this);
    DBImage1->setObjectName(QStringLiteral("DBImage1"));
    DBImage1->setGeometry(0, 0, 461, 161);
    DBImage1->setScaledContents(true);
    DBImage1->hide();
    connect(DBMemo1, &QPlainTextEdit::textChanged, this, &TFormMemo::memoEdited);
}

TFormMemo::~TFormMemo() = default;

void TFormMemo::bind(TDataSet* dataSet) {
    LinkTo(dataSet);
}

void TFormMemo::ShowMemo(TDataSet* dataSet, const QString& fieldName, const QString& caption,
                         const QFont& font, bool editable) {
    if (LinkedDataSet() && !m_memoField.isEmpty() &&
        (LinkedDataSet() != dataSet || m_memoField != fieldName)) {
        LinkedDataSet()->CheckBrowseMode();
        LinkedDataSet()->UpdateRecord();
    }
    bind(dataSet);
    m_imageField.clear();
    m_memoField = fieldName;
    setWindowTitle(caption);
    DBImage1->hide();
    DBMemo1->setFont(font);
    DBMemo1->setReadOnly(!editable);
    DBMemo1->show();
    present();
}

void TFormMemo::ShowPicture(TDataSet* dataSet, const QString& fieldName, const QString& caption) {
    bind(dataSet);
    // BoundField prefers the memo's name, so a leftover here would make load read the memo field
    // instead of the picture.
    m_memoField.clear();
    m_imageField = fieldName;
    setWindowTitle(caption);
    DBMemo1->hide();
    DBImage1->show();
    present();
}

void TFormMemo::present() {
    load();
    KeepOver(*this, nullptr);
    show();
    raise();
    activateWindow();
}

void TFormMemo::Unbind() {
    bind(nullptr);
    m_memoField.clear();
    m_imageField.clear();
    close();
}

void TFormMemo::load() {
    TField* field =
        LinkedDataSet() && LinkedDataSet()->Active() ? LinkedDataSet()->FindField(BoundField()) : nullptr;
    // setPlainText emits textChanged, which memoEdited would otherwise take for typing and answer
    // by putting the record into edit.
    m_loading = true;
    if (!m_memoField.isEmpty())
        DBMemo1->setPlainText(field ? field->AsString() : QString());
    if (!m_imageField.isEmpty()) {
        QPixmap picture;
        if (field)
            picture.loadFromData(field->Value().toByteArray());
        // Without a field, or with bytes that are no picture, the pixmap is null and the label
        // goes blank instead of keeping the former picture.
        DBImage1->setPixmap(picture);
    }
    m_modified = false;
    m_loading = false;
}

// Typing in the memo starts the edit of the record, as typing in a grid cell does.
void TFormMemo::memoEdited() {
    if (m_loading || !LinkedDataSet() || m_memoField.isEmpty())
        return;
    // Marked first: starting the edit reloads the record, which must not wipe what is typed.
    m_modified = true;
    if (!LinkedDataSet()->Editing())
        LinkedDataSet()->Edit();
}

void TFormMemo::DataSetChanged() {
    if (LinkedDataSet() && !LinkedDataSet()->Active()) {
        Unbind();
        return;
    }
    load();
}

// A null field counts as a match for the bound one. Typed text not yet written is kept, not
// reloaded.
void TFormMemo::RecordChanged(TField* field) {
    if (!field || field->FieldName() == BoundField())
        if (!m_modified)
            load();
}

void TFormMemo::DataSetScrolled() {
    load();
}

void TFormMemo::UpdateData() {
    if (!m_modified || m_memoField.isEmpty() || !LinkedDataSet() || !LinkedDataSet()->Editing())
        return;
    if (TField* field = LinkedDataSet()->FindField(m_memoField))
        field->SetAsString(DBMemo1->toPlainText());
    m_modified = false;
}
