#pragma once

#include "platform/sheet/TSheetReader.h"

#include "framework/QVDialog.h"

#include <QString>
#include <QStringList>
#include <functional>

class QLabel;
class QLineEdit;
class QProgressBar;
class QPushButton;
class QStandardItemModel;
class QTableView;
class QToolButton;
class TSheetTableModel;
class TStudentsImport;

// The import window "学生资料从Excel文件导入窗口": a workbook's first sheet shown, its columns
// paired with the school year's student fields, and one student added to the class per sheet
// row with data. The rows that could not be imported are listed at the end.
class TSelectStudentsExcelIntoForm : public TQVDialog {
    Q_OBJECT

public:
    explicit TSelectStudentsExcelIntoForm(QWidget* parent = nullptr);
    ~TSelectStudentsExcelIntoForm() override;

    // Set by the creator before showing: the class the students go into, its caption, and
    // the prefix of its order numbers.
    QString ClassKey;
    QString ClassCaption;
    QString OrderPrefix;
    // The option 学生学号: students the sheet gives no number get the next one.
    bool NumberStudents = false;
    // How many students the last import added.
    int Imported = 0;
    // Set by the creator: asked again as the import is about to write; nothing is written when it
    // refuses.
    std::function<bool()> MayWrite;

    QLabel* Label1;
    QLineEdit* QVComboEdit1;
    QToolButton* QVComboEdit1Button;
    QTableView* DBGrid1;
    QTableView* DBGridShow;
    QProgressBar* ProgressBar1;
    QPushButton* Button_ok;
    QPushButton* Button_Close;

    // Chooses a workbook with the open dialog and opens it.
    void QVComboEdit1ButtonClick();
    // Opens the workbook's first sheet in the grid; on failure the placeholder and the message.
    bool OpenWorkbook(const QString& path);
    void Button_okClick();

private:
    void showPlaceholder();
    // The workbook gives no sheet: named, with why, and whether the workbook could not be read
    // or the program that reads it could not run, which read nothing of it.
    static void refuseWorkbook(const QString& path, const QString& why, TSheetReader::TOpenFailure failure);
    // The grid shows each cell as the student column the import's map fills from it takes it.
    void showMappedColumns(const TStudentsImport& import);

    TSheetTableModel* m_sheet = nullptr;
    QStandardItemModel* m_placeholder;
};

// The list of the students a batch refused, in the window the import lists its refused rows in.
void ShowRefusedStudents(QWidget* owner, const QStringList& lines);
