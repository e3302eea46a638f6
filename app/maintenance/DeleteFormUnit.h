#pragma once

#include "app/maintenance/QVPackTableUnit.h"
#include "windowkit/forms/QVBaseFormUnit.h"

class QPushButton;
class TQVThread;
class TRadioGroup;

// The data-purge window: removes all student data or all staff data at once, their attachment
// files included, and then packs the database. The rows go in one transaction and the files
// only once it has committed, so that a purge that fails anywhere leaves every row and every
// file as it was.
class TDeleteDataForm : public TQVBaseForm {
    Q_OBJECT

public:
    explicit TDeleteDataForm(QWidget* owner = nullptr);

    TRadioGroup* RadioGroup1;
    QPushButton* Button_ok;
    QPushButton* Button_Close;
    TQVThread* QVThread;
    TQVPackTable QVPackTable;

    void Button_okClick();
    void Button_CloseClick();

protected:
    void FormCreate() override;
    void FormShow() override;
};
