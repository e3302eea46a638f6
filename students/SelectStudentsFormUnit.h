#pragma once

#include "framework/QVTypes.h"
#include "windowkit/forms/QVAppPopFormUnit.h"

#include <memory>

class TFindFormDialog;
class TQVQuery;
class TSelectStudentsYearClassForm;

// The student picker "学生选择资料窗口": a class chosen with the class picker, find conditions
// with the find dialog, and the class's students that meet them, in columns of the class's
// school year. It changes no student; its creator reads the picked rows from Query.
class TSelectStudentsForm : public TQVAppPopForm {
    Q_OBJECT

public:
    explicit TSelectStudentsForm(QWidget* owner = nullptr);
    ~TSelectStudentsForm() override;

    // Set by the creator before showing.
    TSelectStudentsYearClassForm* ClassPicker = nullptr;
    TFindFormDialog* FindFormDialog;
    TQVQuery* QyYearClass;

    QString ClassKey;
    QString FindCondition;
    QString OrderBy = QStringLiteral(" ORDER BY A.STUDENTS_ID,A.STUDENTS_NAME");
    TFieldsDataArray FieldsData;

    void PickClassAndFind();
    void OpenStudents();

protected:
    void button_findClick() override;
    void FormCreate() override;
    void FormShow() override;
    void button_OkClick() override;
    void DBGridDblClick() override;

private:
    // The columns of the chosen class's school year.
    void BuildColumns(const QString& yearId);

    std::unique_ptr<TQVQuery> m_yearClassQuery;
    QString m_columnsYear;
};
