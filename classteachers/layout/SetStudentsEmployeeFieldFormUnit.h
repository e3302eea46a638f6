#pragma once

#include "records/slots/SlotDesignerFormUnit.h"

// The class-teacher layout designer "授课教师资料字段设置窗口": the kit's designer with the class
// teachers' profile, whose slot buttons open the class-teacher slot dialog.
class TSetStudentsEmployeeFieldForm : public TSlotDesignerForm {
    Q_OBJECT

public:
    explicit TSetStudentsEmployeeFieldForm(QWidget* parent = nullptr);

protected:
    std::unique_ptr<TSlotDialogForm> CreateSlotDialog() override;
};
