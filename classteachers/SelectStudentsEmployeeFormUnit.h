#pragma once

#include "framework/QVTypes.h"
#include "windowkit/forms/QVAppPopFormUnit.h"

#include <QString>
#include <memory>

class QLabel;
class TCatalogueList;
class TDataSet;
class TQV3DLabel;
class TQVPanel;
class TSelectEmployeeForm;
class TSlotPanel;

// The class teachers window "授课教师资料录入编辑窗口": the teachers of the students list's
// current class, listed in the grid and edited in the panel above it, both laid out from the
// class-teacher catalogue (seeded when empty); the teacher's name picked from the serving staff,
// the texts from their value lists, the dates from the date dialog; the documents and pictures
// of a teacher; an administrator's layout designer, after which the window rebuilds itself.
// The students list hands it its dataset and its add right, shows it modally and frees it.
class TSelectStudentsEmployeeForm : public TQVAppPopForm {
    Q_OBJECT

public:
    explicit TSelectStudentsEmployeeForm(QWidget* owner = nullptr);
    ~TSelectStudentsEmployeeForm() override;

    QWidget* Panel4;
    TQVPanel* QVPanel1;
    TQV3DLabel* Label2400;
    QLabel* PanelShow;
    QPushButton* Button_Set;
    QPushButton* button_File;
    QPushButton* button_Picture;
    // The class-teacher catalogue, in slot order.
    TQVQuery* QyFieldName;

    // Set by the opener: its list of students, whose current row names the class, and the
    // staff picker it keeps for every pick.
    TDataSet* MasterDataSet = nullptr;
    TSelectEmployeeForm* SelectEmployeeForm = nullptr;

    // The grid's columns: one per catalogue row in slot order, then the four stamps.
    TFieldsDataArray FieldsData;

    void OpenClassTeachers();
    void ResetFieldsData();
    void LoadFieldSlots();
    // The teacher's name from the serving staff, while a record is being added or edited.
    void PickTeacherName();
    // The designer, for administrators; the window rebuilt when a slot was redefined.
    void Button_SetClick();

protected:
    void FormCreate() override;
    void FormShow() override;

private:
    void QueryAfterInsert();
    void QueryBeforeDelete();
    QString masterText(const QString& field) const;

    std::unique_ptr<TQVQuery> m_fieldQuery;
    std::unique_ptr<TSlotPanel> m_slots;
    std::unique_ptr<TCatalogueList> m_catalogue;
};

// Registers the window as the students list's linked window; the staff picker it lends is kept
// by the students list for every later opening.
void RegisterClassTeachersWindows();
