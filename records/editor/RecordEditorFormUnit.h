#pragma once

#include "records/editor/RecordEditorProfile.h"
#include "windowkit/forms/QVBasePopEditShowFormUnit.h"

#include <QVector>
#include <memory>

class QFileDialog;
class QFrame;
class QLabel;
class TDataSet;
class TPhotographStore;
class TQV3DLabel;
class TQVDBEdit;
class TQVPanel;
class TSlotPanel;

// The record editor family's window: one record of the opener's list at a time, shown, walked,
// added, copied, edited, saved, cancelled and deleted on the opener's own query, so that the
// opener's numbering, checks and delete rules apply and its grid follows every change. The
// record area is laid out from the opener's field catalogue; beside it stands the record's
// photograph. A member is a profile and the few steps of its own: the title of the record
// shown, and what a new record takes.
class TRecordEditorForm : public TQVBasePopEditShowForm {
    Q_OBJECT

public:
    TRecordEditorForm(const TRecordEditorProfile& profile, QWidget* owner = nullptr);
    ~TRecordEditorForm() override;

    // The title strip.
    QWidget* Panel4;
    TQVPanel* QVPanel1;
    TQV3DLabel* Label2400;
    // The slot captions Label1 .. Label37 (index 0 is Label1), and the number and the name,
    // always in the first row.
    QVector<QLabel*> Labels;
    TQVDBEdit* QVDBEdit41;
    TQVDBEdit* QVDBEdit5;
    // The photo frame.
    QFrame* Panel3;
    QFrame* Panel6;
    QFrame* Panel8;
    QLabel* Image;
    // The upper row of the command panel: the order number, and the kit's side buttons where
    // the profile has them.
    QLabel* Label220;
    TQVDBEdit* QVDBEdit1;
    QPushButton* button_photo = nullptr;
    QPushButton* Button_Copy = nullptr;
    QFileDialog* OpenDialog = nullptr;
    QFileDialog* SaveDialog = nullptr;

    // Set by the opener before the show: its catalogue (read, never written), its own data
    // source, which follows the record's state again with this window's whenever the user saves
    // or cancels, and the command the window starts with.
    TDataSet* FieldDataSet = nullptr;
    TQVDataSource* OpenerSource = nullptr;
    bool AddOnShow = false;
    bool EditOnShow = false;

    // The slot panel: its controls by their names, its captions.
    const TSlotPanel& Slots() const { return *m_slots; }
    void LoadFieldSlots();
    void ShowPhoto();
    void DSStateChange();
    void button_photoClick();
    void Button_CopyClick();

protected:
    // The side button of that name.
    QPushButton* SideButton(const QString& name) const;
    // The record the controls show: the opener's current one unless the window reads its own.
    virtual TQVQuery* Record() const { return ShowDataSet; }
    // Shows the title and the photograph of the record shown: at the opening, and after each
    // move, cancel and delete.
    virtual void ShowCurrent(bool opening) = 0;
    // A new record was added: the window fills what it takes from the window.
    virtual void RecordAdded() {}
    // Around the add of a copy: the window prepares the opener's insert steps for it, and then
    // puts them back.
    virtual void CopyStarting() {}
    virtual void CopyEnded() {}
    QString CurrentText(const QString& field) const;
    bool Editing() const;
    void SetTitle(const QString& title);

    void FormShow() override;
    void Button_addClick() override;
    void button_editClick() override;
    void button_deleteClick() override;
    void button_saveClick() override;
    void button_cancelClick() override;

private:
    void buildTitle();
    void buildPhotoFrame();
    void buildCommandPanel();
    void placeButtonRow();
    // Both data sources follow the record's state again and its next save is checked.
    void resumeChecks();
    // Saves a copy as the save command does; one the checks refuse stays for the user.
    void saveCopy();
    // The opener's checks focus this window's number edit while it is open.
    void pointChecksHere(bool here);

    const TRecordEditorProfile& m_profile;
    QList<QPushButton*> m_sideButtons;
    std::unique_ptr<TSlotPanel> m_slots;
    std::unique_ptr<TPhotographStore> m_photo;
};
