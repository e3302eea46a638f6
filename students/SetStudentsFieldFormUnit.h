#pragma once

#include "records/slots/SlotDesignerFormUnit.h"

// The layout designer "学生资料字段设置窗口" of a school year's student record: the kit's
// designer with the students' profile, whose slot buttons open the students' slot dialog.
class TSetStudentsFieldForm : public TSlotDesignerForm {
    Q_OBJECT

public:
    explicit TSetStudentsFieldForm(QWidget* parent = nullptr);

protected:
    std::unique_ptr<TSlotDialogForm> CreateSlotDialog() override;
};
