#pragma once

#include "records/notes/OwnerNoteFormUnit.h"

// The resume of a member of staff "员工简历录入编辑窗口": one memo in the member's row of
// QV_EMPLOYEE_NOTE_TABLE, made by the first edit. The creator sets EmployeeRecordId and Rights;
// without the add right the resume is only read.
class TSetResumeForm : public TOwnerNoteForm {
    Q_OBJECT

public:
    explicit TSetResumeForm(QWidget* owner = nullptr);

    QString& EmployeeRecordId = Key;
};
