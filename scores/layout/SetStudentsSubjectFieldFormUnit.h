#pragma once

#include "records/slots/SlotDesignerFormUnit.h"

// The score sheet designer "学生成绩字段" of a school year: the kit's designer with the score
// profile, whose slot buttons open the score slot dialog.
class TSetStudentsSubjectFieldForm : public TSlotDesignerForm {
    Q_OBJECT

public:
    explicit TSetStudentsSubjectFieldForm(QWidget* parent = nullptr);

protected:
    std::unique_ptr<TSlotDialogForm> CreateSlotDialog() override;
};
