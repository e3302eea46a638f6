#pragma once

#include "app/forms/QVBasePopEditShowFormUnit.h"

#include <memory>

class QFileDialog;
class QFrame;
class QLabel;
class TDataSet;
class TPhotographStore;
class TQV3DLabel;
class TQVDBEdit;
class TQVDataSource;
class TQVPanel;
class TSelectDeptForm;
class TSlotPanel;

// The staff record editor "员工资料录入编辑窗口": one member of the staff register's list at a
// time, shown, walked, added, copied, edited, moved to another department, saved, cancelled and
// deleted on the register's own query, so that the register's numbering, checks and delete
// rules apply and its grid follows every change. The record area is laid out from the staff
// field catalogue; beside it stands the member's photograph.
class TEditEmployeeForm : public TQVBasePopEditShowForm {
    Q_OBJECT

public:
    explicit TEditEmployeeForm(QWidget* owner = nullptr);
    ~TEditEmployeeForm() override;

    // The title strip with the member's department.
    QWidget* Panel4;
    TQVPanel* QVPanel1;
    TQV3DLabel* Label2400;

    // The staff number and the name, always in the first row.
    TQVDBEdit* QVDBEdit41;
    TQVDBEdit* QVDBEdit5;

    // The photo frame.
    QFrame* Panel3;
    QFrame* Panel6;
    QFrame* Panel8;
    QLabel* Image;

    // The upper row of the command panel.
    QLabel* Label220;
    TQVDBEdit* QVDBEdit1; // EMPLOYEE_ORDER_ID
    QPushButton* Button_Type;
    QPushButton* button_photo;
    QPushButton* Button_Copy;

    QFileDialog* OpenDialog;
    QFileDialog* SaveDialog;

    // Set by the register before the show: its catalogue (read, never written), the department
    // a new member joins with its name path, its department picker and its own data source,
    // which follows the record's state again with this window's whenever the user saves or
    // cancels.
    TDataSet* FieldDataSet = nullptr;
    QString DeptId;
    QString DeptName;
    TSelectDeptForm* DeptPicker = nullptr;
    TQVDataSource* RegisterSource = nullptr;
    bool AddOnShow = false;
    bool EditOnShow = false;

    // The slot panel: its controls by their names, its captions Label1 .. Label37.
    const TSlotPanel& Slots() const { return *m_slots; }

    void LoadFieldSlots();
    // The title from the current member's department; at the show, the opener's department
    // when the member has none.
    void ShowDeptTitle(bool fallBackToDeptName = false);
    void ShowPhoto();

    void Button_TypeClick();
    void Button_CopyClick();
    void button_photoClick();
    void DSStateChange();

protected:
    void FormCreate() override;
    void FormShow() override;
    void Button_addClick() override;
    void button_editClick() override;
    void button_deleteClick() override;
    void button_saveClick() override;
    void button_cancelClick() override;
    void button1_firstClick() override;
    void button1_priorClick() override;
    void button1_nextClick() override;
    void button1_lastClick() override;

private:
    void buildTitle();
    void buildPhotoFrame();
    void buildCommandPanel();
    void setTitle(const QString& title);
    bool editing() const;
    QString currentText(const QString& field) const;
    // Both data sources follow the record's state again and its next save is checked.
    void resumeChecks();
    // The register's checks focus this window's control of their field while it is open.
    void pointChecksHere(bool here);

    std::unique_ptr<TSlotPanel> m_slots;
    std::unique_ptr<TPhotographStore> m_photo;
};
