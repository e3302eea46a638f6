#pragma once

#include "framework/QVDialog.h"

class QLabel;
class QPushButton;
class TQVComboBox;
class TQVEdit;
class TQVThread;

// The first-run setup "注册窗口": names the school, creates the first administrator with every
// right, records whether the school is a primary school, lets the administrator choose the
// numbering options and registers the standard report templates, all in one transaction.
class TEnrolForm : public TQVDialog {
    Q_OBJECT

public:
    explicit TEnrolForm(QWidget* parent = nullptr);
    ~TEnrolForm() override;

    QLabel* Image1 = nullptr;
    QLabel* Label1 = nullptr;
    QLabel* Label2 = nullptr;
    QLabel* Label3 = nullptr;
    QLabel* Label4 = nullptr;
    QLabel* Label5 = nullptr;
    QLabel* Label10 = nullptr;
    QLabel* Label11 = nullptr;
    TQVEdit* QVEdit1 = nullptr;
    TQVEdit* QVEdit4 = nullptr;
    TQVEdit* QVEdit5 = nullptr;
    TQVEdit* QVEdit2 = nullptr;
    TQVEdit* QVEdit3 = nullptr;
    TQVComboBox* QVComboBox1 = nullptr;
    QPushButton* Button_Ok = nullptr;
    QPushButton* Button_Close = nullptr;
    TQVThread* QVThread = nullptr;

    void FormCreate();
    void Button_OkClick();
    void Button_CloseClick();

protected:
    void showEvent(QShowEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // The school row, the administrator and the rights; false after its message.
    bool registerSchoolAndAdministrator(const QString& school, const QString& number, const QString& name,
                                        const QString& password);
    // Throw when the option cannot be written.
    void chooseSchoolType();
    // The rows of the report templates; throws when the disk refuses them.
    void writeTemplateRows();
};
