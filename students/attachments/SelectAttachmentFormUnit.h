#pragma once

#include "app/forms/QVAppPopFormUnit.h"
#include "students/attachments/AttachmentProfile.h"

class QFileDialog;
class TDataSet;
class TQV3DLabel;

// The attachment list of one owner, for every member of the family: its rows in a grid, the
// editor for adding and editing, showing and exporting a row's file, and the moves of the
// owner's dataset. The creator sets MasterDataSet (its current row is the owner) and
// Rights.Add, shows the window modally and frees it.
class TSelectAttachmentForm : public TQVAppPopForm {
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

    TDataSet* MasterDataSet = nullptr;
    const TAttachmentProfile& Profile() const { return m_profile; }

    // Reopens the list on the master row's attachments.
    void OpenOwnerFiles();
    QString Heading() const;

protected:
    void FormShow() override;
    void button_addClick() override;
    void button_editClick() override;
    void DBGridDblClick() override;

private:
    void openEditor(bool adding);
    void button_findClick();
    void moveMaster(void (TDataSet::*move)(), const QString& atEnd);
    QString masterText(const QString& field) const;

    const TAttachmentProfile& m_profile;
};
