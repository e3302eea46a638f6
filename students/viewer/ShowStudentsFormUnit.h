#pragma once

#include "records/editor/RecordEditorFormUnit.h"

#include <memory>

// The student record viewer "学生资料录入编辑窗口": the whole student record behind each row of
// its creator's dataset, laid out in the student editor's slots from the school year's
// catalogue, with the student's photograph and the class name as its title. Its moves walk the
// creator's rows and load each row's student; its side buttons open the student's note,
// pictures and documents, the pictures and documents only to a user whom the students list
// lets see the student and open them. It reads the student and the photograph and writes nothing.
class TShowStudentsForm : public TRecordEditorForm {
    Q_OBJECT

public:
    explicit TShowStudentsForm(QWidget* owner = nullptr);
    ~TShowStudentsForm() override;

    QPushButton* button_Note;
    QPushButton* Button_Picture;
    QPushButton* Button_File;
    // The student shown: one row of QV_STUDENTS_TABLE, read again at every move.
    TQVQuery* QyStudents;

    // Set by the creator before the show: the dataset of the classes that names a student's
    // class.
    TDataSet* YearClassDataSet = nullptr;

    // The title and the student of the creator's current row, with the photograph.
    void LoadCurrentStudent();

protected:
    void FormShow() override;
    TQVQuery* Record() const override { return QyStudents; }
    void ShowCurrent(bool opening) override;

private:
    std::unique_ptr<TQVQuery> m_students;
};
