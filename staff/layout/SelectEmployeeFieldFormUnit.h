#pragma once

#include "records/slots/SlotDialogFormUnit.h"

// The slot dialog "字段选择窗口" of the staff catalogue: the kit's slot dialog with the staff
// kinds and rules, over the one catalogue of the school.
class TSelectEmployeeFieldForm : public TSlotDialogForm {
    Q_OBJECT

public:
    explicit TSelectEmployeeFieldForm(QWidget* parent = nullptr);

    // The staff designer's name of the kit's caption field.
    QString& FieldCaption = DisplayName;
};
