#pragma once

#include "framework/QVTypes.h"
#include "records/catalogue/CatalogueProfile.h"
#include "records/owner/RecordOwner.h"
#include "windowkit/forms/QVAppPopFormUnit.h"

#include <QString>
#include <memory>

class QLabel;
class TCatalogueList;
class TQV3DLabel;
class TQVQuery;
class TQuery;
class TRecordSheet;

// The score records window "学生考试成绩窗口": the score records of the students list's current
// student, one row per term, with columns from the school year's score sheet, total and average
// kept on every save, the score editor for adding and editing, and the walk over the students.
// The students list hands it its dataset (MasterDataSet), the rights of the score program, its
// print fields and its dataset of years and classes, shows it modally and frees it.
class TSelectStudentsSubjectForm : public TQVAppPopForm, public TRecordOwner {
    Q_OBJECT

public:
    explicit TSelectStudentsSubjectForm(QWidget* owner = nullptr);
    ~TSelectStudentsSubjectForm() override;

    TQV3DLabel* Label24;
    QLabel* PanelShow;
    QPushButton* Button_Note;
    QPushButton* button_File;
    QPushButton* button_Picture;
    QWidget* Panel4;
    QPushButton* button1_first;
    QPushButton* button1_prior;
    QPushButton* button1_next;
    QPushButton* button1_last;
    // The school year's score sheet.
    TQVQuery* QyFieldName;
    // The score notice's master row while the chooser is shown: the student, the record and
    // its comment; never written.
    TQuery* QyPrint = nullptr;

    // Set by the opener: the students list's print fields (only their captions are taken) and
    // the dataset that names the classes of the print row.
    TPrintFieldsArray PrintFields;
    TDataSet* YearClassDataSet = nullptr;

    // The grid's columns and the print fields of the score templates, rebuilt from the sheet:
    // the student's fields as the master's values, each field of the sheet, the average and the
    // total as a master value and as a detail column.
    TFieldsDataArray FieldsData;
    TPrintFieldsArray ScorePrintFields;
    // The school year whose sheet is loaded.
    QString YearId;

    void OpenStudentScores();
    // The grid's columns and the print fields from the loaded sheet.
    void BuildColumns();
    void BuildPrintColumns();
    // Loads the sheet of the current student's school year, seeding a year that has none.
    void LoadFieldCatalogue();
    // The print row of the current record; false, with the row empty, without a record.
    bool PreparePrintRecord();
    // Prints through the template chooser: the notice's master row and the records as its
    // detail, or the records exported under the class and the student.
    void Button_PrintClick() override;

protected:
    void FormCreate() override;
    void FormShow() override;
    void button_addClick() override;
    void button_editClick() override;
    void button_OkClick() override;
    void DBGridDblClick() override;
    // F3 reaches "设置" also where the button is hidden, so that a user who is not an
    // administrator learns why nothing opens.
    bool FormKeyDown(QKeyEvent* event) override;

private:
    void openEditor(bool adding, bool editing);
    // The columns built again from the sheet, and the student's records shown under them.
    void rebuildColumns();
    // After a move of the students list: a student of another school year brings that year's
    // sheet and columns.
    void showMovedStudent();
    void QueryAfterInsert();
    void QueryBeforeDelete();
    QString masterText(const QString& field) const;
    // The caption the student's school year gives a field of the student.
    QString studentCaption(const QString& field) const;

    std::unique_ptr<TQVQuery> m_fieldQuery;
    // The student catalogue of the loaded school year.
    QList<TCatalogueRow> m_studentFields;
    std::unique_ptr<TCatalogueList> m_catalogue;
    std::unique_ptr<TRecordSheet> m_sheet;
};

// Registers the score window as the students list's linked window.
void RegisterScoresWindows();
