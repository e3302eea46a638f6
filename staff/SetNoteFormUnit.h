#pragma once

#include "records/notes/OwnerNoteFormUnit.h"

// The note of a member of staff "员工附注录入编辑窗口": one memo in the member's row of
// QV_EMPLOYEE_NOTE_TABLE, made by the first edit. The creator sets EmployeeRecordId and Rights;
// without the add right the note is only read.
class TSetNoteForm : public TOwnerNoteForm {
    Q_OBJECT

public:
    explicit TSetNoteForm(QWidget* owner = nullptr);

    QString& EmployeeRecordId = Key;
};
