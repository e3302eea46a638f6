#pragma once

#include <QDialog>

class QLineEdit;

// Width and height, in millimetres, of a paper of the user's own size.
class TSetPrintPaperForm : public QDialog {
    Q_OBJECT

public:
    explicit TSetPrintPaperForm(QWidget* owner = nullptr);

    QLineEdit* QVEdit1; // width
    QLineEdit* QVEdit2; // height

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    void confirm();
};
