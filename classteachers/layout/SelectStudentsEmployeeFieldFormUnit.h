#pragma once

#include "records/slots/SlotDialogFormUnit.h"

// The slot dialog "字段选择窗口" of the class-teacher catalogue: the kit's slot dialog with the
// class teachers' kinds and rules.
class TSelectStudentsEmployeeFieldForm : public TSlotDialogForm {
    Q_OBJECT

public:
    explicit TSelectStudentsEmployeeFieldForm(QWidget* parent = nullptr);

    // The class teachers' name of the kit's exchange field.
    QString& FieldCaption = DisplayName;
};
