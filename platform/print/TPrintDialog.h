#pragma once

#include <QDialog>
#include <QStringList>

class QCheckBox;
class QComboBox;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QSpinBox;

// The print dialog of TPrinter: "打印机" with the installed printers and "PDF 文件" (the only
// entry without a printer) and its file, "打印范围" with "全部" or "页码范围" from..to,
// "份数" and "逐份打印". OK stays disabled while PDF is chosen without a file.
class TPrintDialog : public QDialog {
    Q_OBJECT

public:
    // The PDF entry's text in the printer box.
    static const QString PdfEntry;

    TPrintDialog(const QStringList& printers, const QString& current, int first, int last, QWidget* parent);

    QComboBox* PrinterBox;
    QLineEdit* FileEdit;
    QPushButton* BrowseButton;
    QRadioButton* AllPages;
    QRadioButton* PageRange;
    QSpinBox* FromPage;
    QSpinBox* ToPage;
    QSpinBox* Copies;
    QCheckBox* Collate;
    QPushButton* OkButton;

    bool PdfChosen() const;
    int From() const;
    int To() const;

private:
    void updateState();
    void browse();

    int m_first;
    int m_last;
};
