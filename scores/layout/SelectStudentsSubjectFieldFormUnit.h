#pragma once

#include "records/slots/SlotDialogFormUnit.h"

// The slot dialog "字段选择窗口" of the score sheet catalogue: the kit's slot dialog with the
// score kinds and rules, every statement limited to the school year.
class TSelectStudentsSubjectFieldForm : public TSlotDialogForm {
    Q_OBJECT

public:
    explicit TSelectStudentsSubjectFieldForm(QWidget* parent = nullptr);

    // The score sheet's names of the kit's exchange fields.
    QString& FieldDisplayName = DisplayName;
    QString& FieldFindType = FindType;
    QString& FieldDisplayWidth = DisplayWidth;
};
