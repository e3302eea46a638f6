#pragma once

#include "records/slots/SlotDialogFormUnit.h"

// The slot dialog "字段选择窗口" of the student field catalogue: the kit's slot dialog with the
// students' kinds and rules, every statement limited to the school year.
class TSelectStudentsFieldForm : public TSlotDialogForm {
    Q_OBJECT

public:
    explicit TSelectStudentsFieldForm(QWidget* parent = nullptr);
};
