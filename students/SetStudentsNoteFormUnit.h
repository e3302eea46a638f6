#pragma once

#include "records/notes/OwnerNoteFormUnit.h"

// The student's note "学生附注录入编辑窗口", walking the students list with its own moves.
// Without the add right the note is only read and walked.
class TSetStudentsNoteForm : public TOwnerNoteForm {
    Q_OBJECT

public:
    explicit TSetStudentsNoteForm(QWidget* owner = nullptr);
};
