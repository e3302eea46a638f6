#pragma once

#include "records/attachments/AttachmentProfile.h"
#include "records/owner/RecordOwner.h"
#include "windowkit/forms/QVAppPopFormUnit.h"

class QFileDialog;
class TQV3DLabel;

// The attachment list of one owner, for every member of the family: its rows in a grid, the
// editor for adding and editing, showing and exporting a row's file, and the walk over the
// owners. The creator names the owner (TRecordOwner: its MasterDataSet, and its OwnerDataSet
// where another row owns, or a Key and a Title) and Rights.Add, shows the window modally and
// frees it. The window opens only as the profile's guard lets the user, whoever creates it.
class TSelectAttachmentForm : public TQVAppPopForm, public TRecordOwner {
    Q_OBJECT

public:
    explicit TSelectAttachmentForm(const TAttachmentProfile& profile, QWidget* owner = nullptr);

    TQV3DLabel* Label24;
    QWidget* Panel4;
    QPushButton* button1_first;
    QPushButton* button1_prior;
    QPushButton* button1_next;
    QPushButton* button1_last;
    QFileDialog* SaveDialog1;

    const TAttachmentProfile& Profile() const { return m_profile; }

    // Reopens the list on the owner's attachments, under the owner's heading.
    void OpenOwnerFiles();

protected:
    void FormShow() override;
    void button_addClick() override;
    void button_editClick() override;
    void DBGridDblClick() override;
    void button_findClick() override;
    TCommandButtons CommandButtons() const override;

private:
    void openEditor(bool adding);

    const TAttachmentProfile& m_profile;
};
