#pragma once

#include "records/attachments/AttachmentProfile.h"
#include "windowkit/forms/QVBasePopEditShowFormUnit.h"

class QFileDialog;
class QLabel;
class TQV3DLabel;
class TQVDBComboEdit;
class TQVDBEdit;

// The attachment editor of every member of the family: one row of its list's query, whose file
// it stores, replaces, shows and exports. The list sets ShowDataSet (its own query), Rights,
// OwnerKey, Heading and AddOnShow or EditOnShow, shows the window modally and frees it.
class TEditAttachmentForm : public TQVBasePopEditShowForm {
    Q_OBJECT

public:
    explicit TEditAttachmentForm(const TAttachmentProfile& profile, QWidget* owner = nullptr);
    ~TEditAttachmentForm() override;

    TQV3DLabel* Label24;
    QLabel* Label1;
    QLabel* Label2;
    QLabel* Label3;
    TQVDBComboEdit* QVDBComboEdit1;
    TQVDBEdit* QVDBEdit2;
    TQVDBEdit* QVDBEdit1;
    QFileDialog* OpenDialog1;
    QFileDialog* SaveDialog1;

    QString OwnerKey;
    QString Heading;
    bool AddOnShow = false;
    bool EditOnShow = false;

    // Chooses a file, which takes the place of the row's content file when the row is saved.
    void StoreFile();

protected:
    void FormShow() override;
    void Button_addClick() override;
    void button_editClick() override;
    void button_saveClick() override;
    void button_cancelClick() override;
    TCommandButtons CommandButtons() const override;

private:
    void QVDBComboEdit1ButtonClick();
    // The file the user chooses for the row, checked, with the folder it goes to made; empty
    // when there is none. A file that cannot be read whole, and a picture that cannot be drawn
    // whole, are refused before any row or file is written.
    QString chooseFile();
    // The store failed or was refused: the file chosen named and why.
    void refuse(const QString& chosen, const QString& reason);
    // Puts the row (new or stored) in edit state for a file; false when there is none.
    bool rowForFile();
    QString field(const QString& name) const;
    void dropStaged();

    const TAttachmentProfile& m_profile;
    // The row whose chosen file waits beside its stored one until the row is saved.
    QString m_stagedId;
};
