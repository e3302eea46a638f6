#pragma once

#include "records/slots/SlotDesignerFormUnit.h"

// The staff record layout designer "员工资料字段设置窗口": the kit's designer with the staff
// profile, whose slot buttons open the staff slot dialog.
class TSetEmployeeFieldForm : public TSlotDesignerForm {
    Q_OBJECT

public:
    explicit TSetEmployeeFieldForm(QWidget* parent = nullptr);

protected:
    std::unique_ptr<TSlotDialogForm> CreateSlotDialog() override;
};
