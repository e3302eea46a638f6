#pragma once

#include "records/editor/RecordEditorFormUnit.h"

#include <array>
#include <functional>

class TQVDBComboBox;
class TQVDBComboEdit;

// The student record editor "学生资料录入编辑窗口": one student of the students window's list
// at a time, on that list's own query. Its record area is laid out from the school year's field
// catalogue: every field that can be laid out has its control here, out of sight until the
// catalogue places it. The title is the student's class.
class TEditStudentsForm : public TRecordEditorForm {
    Q_OBJECT

public:
    explicit TEditStudentsForm(QWidget* owner = nullptr);

    TQVDBComboBox* QVDBComboBox_STUDENTS_SEX;
    TQVDBEdit* QVDBEdit_STUDENTS_SEX; // the read-only view over the drop-down while browsing
    TQVDBComboEdit* QVDBComboEdit_STUDENTS_BIRTHDAY;
    // Index 0 is field 1.
    std::array<TQVDBComboEdit*, 16> QVDBComboEdit_STUDENTS_TEXT_FIELD{};
    std::array<TQVDBEdit*, 16> QVDBEdit_STUDENTS_TEXT_FIELD{};
    TQVDBEdit* QVDBEdit_STUDENTS_TEXT_NOTE;

    // Set by the opener before the show: the class a new student joins.
    QString CurrentClassName;
    // Runs just before a copy is added, with the class of the student copied, so that the
    // opener's insert steps number the copy in that class rather than in the selected node;
    // and with no class once it is added.
    std::function<void(const QString& classKey)> BeforeCopy;

    void ShowClassCaption();

protected:
    void Button_addClick() override;
    void ShowCurrent(bool opening) override;
    void RecordAdded() override;
    void CopyStarting() override;
    void CopyEnded() override;
};
