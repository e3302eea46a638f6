#pragma once

#include "windowkit/find/QVFindBaseForm.h"

// The single-condition find window: one field, one operator and one value; OK builds the
// condition and closes at once.
class TQVFindSimpleForm : public TQVFindBaseForm {
    Q_OBJECT

public:
    TQVFindSimpleForm();

    // The condition built by the last OK.
    QString ResultSQL;

    void SureButtonClick();
    void AllDataButtonClick();
    void CloseButtonClick();

protected:
    bool FormKeyDown(QWidget* control, QKeyEvent* event) override;
};
