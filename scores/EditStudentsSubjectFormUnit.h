#pragma once

#include "windowkit/forms/QVBasePopEditShowFormUnit.h"

#include <memory>

class TDataSet;
class TQV3DLabel;
class TQVPanel;
class TSlotPanel;

// The score record editor "学生考试成绩录入编辑窗口": the score records of one student, one at a
// time, shown, walked, added, edited and deleted on the score list's own query, so that the
// list's numbering, checks, totals and delete rules apply to what it saves. Its record area is
// the slot family's panel laid out from the school year's score sheet; a record is saved only
// with a term.
class TEditStudentsSubjectForm : public TQVBasePopEditShowForm {
    Q_OBJECT

public:
    explicit TEditStudentsSubjectForm(QWidget* owner = nullptr);
    ~TEditStudentsSubjectForm() override;

    // The title strip with the class and the student.
    QWidget* Panel4;
    TQVPanel* QVPanel1;
    TQV3DLabel* Label2400;

    // Set by the opener before the show: the school year's score sheet (read, never written) and
    // the students list, whose current row is the student.
    TDataSet* FieldDataSet = nullptr;
    TDataSet* MasterDataSet = nullptr;
    bool AddOnShow = false;
    bool EditOnShow = false;

    // Lays the slot panel (its captions Label1 .. Label37) out from the score sheet.
    void LoadFieldSlots();

protected:
    void FormShow() override;
    void Button_addClick() override;
    void button_editClick() override;
    void button_saveClick() override;

private:
    void buildCommandPanel();
    void showTitle();
    // The term's control that stands in the grid takes the focus.
    void focusTerm();

    std::unique_ptr<TSlotPanel> m_slots;
};
