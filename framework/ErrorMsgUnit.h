#pragma once

#include <QDialog>

class QFileDialog;
class QFrame;
class QPlainTextEdit;
class QPushButton;
class QResizeEvent;

// A read-only list of the lines an operation collected (repair results, refused import rows),
// which the user may save to a text file.
class TErrorMsgForm : public QDialog {
    Q_OBJECT

public:
    explicit TErrorMsgForm(QWidget* parent = nullptr);

    QFrame* Panel1 = nullptr;
    QPlainTextEdit* Memo1 = nullptr;
    QPushButton* Button_Save = nullptr;
    QPushButton* Button_Close = nullptr;
    QFileDialog* SaveDialog = nullptr;

    void Button_SaveClick();
    void Button_CloseClick();

protected:
    void resizeEvent(QResizeEvent* event) override;
};
