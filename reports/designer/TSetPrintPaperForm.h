#pragma once

#include "framework/QVDialog.h"

class QLineEdit;

// Width and height, in millimetres, of a paper of the user's own size.
class TSetPrintPaperForm : public TQVDialog {
    Q_OBJECT

public:
    explicit TSetPrintPaperForm(QWidget* owner = nullptr);

    QLineEdit* QVEdit1; // width
    QLineEdit* QVEdit2; // height

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void FormShow() override;

private:
    void confirm();
};
