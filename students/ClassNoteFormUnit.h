#pragma once

#include "records/notes/OwnerNoteFormUnit.h"

// The class's note "班级资料录入编辑窗口", and the way to the class's documents and pictures.
class TClassNoteForm : public TOwnerNoteForm {
    Q_OBJECT

public:
    explicit TClassNoteForm(QWidget* owner = nullptr);

    QToolButton* SpeedButton5;
    QToolButton* SpeedButton6;
};
