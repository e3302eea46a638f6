#pragma once

#include "records/notes/NoteProfile.h"
#include "records/owner/RecordOwner.h"
#include "windowkit/forms/QVBasePopFormUnit.h"

class QToolButton;
class TQV3DLabel;
class TQVDBMemo;

// The note of one owner, for every member of the family: one memo row in the owner's note
// table, made by the first edit. The creator names the owner (TRecordOwner) and sets Rights,
// shows the window modally and frees it.
class TOwnerNoteForm : public TQVBasePopForm, public TRecordOwner {
    Q_OBJECT

public:
    explicit TOwnerNoteForm(const TNoteProfile& profile, QWidget* owner = nullptr);

    TQV3DLabel* Label24;
    TQVDBMemo* QVDBMemo1;
    // The walking row, when the profile has one.
    QWidget* Panel4 = nullptr;
    QPushButton* button1_first = nullptr;
    QPushButton* button1_prior = nullptr;
    QPushButton* button1_next = nullptr;
    QPushButton* button1_last = nullptr;
    // The buttons to the owner's attachment lists, in the profile's order.
    QList<QToolButton*> AttachmentButtons;

    const TNoteProfile& Profile() const { return m_profile; }

    // Reopens the note of the owner, under the owner's heading.
    void OpenNote();

protected:
    void FormShow() override;
    void Button_addClick() override;
    void button_editClick() override;
    TCommandButtons CommandButtons() const override;

private:
    void openList(QToolButton* button, const TNoteAttachmentLink& link);

    const TNoteProfile& m_profile;
};
