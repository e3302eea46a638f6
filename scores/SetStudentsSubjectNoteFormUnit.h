#pragma once

#include "records/notes/OwnerNoteFormUnit.h"

// The comment of a score record "学生考试评语录入编辑窗口": the record's one comment, made by the
// first edit, walking the student's score records. The score records window hands it the
// students list (MasterDataSet), its own records (OwnerDataSet, whose current row owns the
// comment and which the walk moves) and its rights.
class TSetStudentsSubjectNoteForm : public TOwnerNoteForm {
    Q_OBJECT

public:
    explicit TSetStudentsSubjectNoteForm(QWidget* owner = nullptr);
};
