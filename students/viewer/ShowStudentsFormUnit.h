#pragma once

#include "app/forms/QVBasePopEditShowFormUnit.h"

#include <QString>
#include <QVector>
#include <memory>

class QFrame;
class QLabel;
class TDataSet;
class TPhotographStore;
class TQV3DLabel;
class TQVDBEdit;
class TQVPanel;
class TQVQuery;
class TSlotPanel;

// The student record viewer "学生资料录入编辑窗口": the whole student record behind each row of
// its creator's dataset, laid out in the student editor's slots from the school year's
// catalogue, with the student's photograph and the class name as its title. Its moves walk the
// creator's rows and load each row's student; its side buttons open the student's note,
// pictures and documents. It reads the student and the photograph and writes nothing.
class TShowStudentsForm : public TQVBasePopEditShowForm {
    Q_OBJECT

public:
    explicit TShowStudentsForm(QWidget* owner = nullptr);
    ~TShowStudentsForm() override;

    QWidget* Panel4;
    TQVPanel* QVPanel1;
    TQV3DLabel* Label2400;
    // The slot captions Label1 .. Label37 (index 0 is Label1).
    QVector<QLabel*> Labels;
    QFrame* Panel3;
    QLabel* Image;
    QLabel* Label220;
    TQVDBEdit* QVDBEdit1; // STUDENTS_ORDER_ID
    QPushButton* button_Note;
    QPushButton* Button_Picture;
    QPushButton* Button_File;
    // The student shown: one row of QV_STUDENTS_TABLE, read again at every move.
    TQVQuery* QyStudents;

    // Set by the creator before the show: the school year's student catalogue, which lays the
    // slots out, and the dataset of the classes that names a student's class.
    TDataSet* FieldDataSet = nullptr;
    TDataSet* YearClassDataSet = nullptr;
    // The title where the creator's row has no class name.
    QString ClassCaption;

    const TSlotPanel& Slots() const { return *m_slots; }
    void LoadFieldSlots();
    // The title and the student of the creator's current row, with the photograph.
    void LoadCurrentStudent();
    void ShowPhoto();
    void DSStateChange();

protected:
    void FormCreate() override;
    void FormShow() override;
    void button1_firstClick() override;
    void button1_priorClick() override;
    void button1_nextClick() override;
    void button1_lastClick() override;

private:
    void buildRecordPanel();
    void buildCommandPanel();
    QString currentText(const char* field) const;

    std::unique_ptr<TQVQuery> m_students;
    std::unique_ptr<TSlotPanel> m_slots;
    std::unique_ptr<TPhotographStore> m_photo;
};
