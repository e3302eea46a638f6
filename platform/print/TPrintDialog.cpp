#include "platform/print/TPrintDialog.h"

#include "platform/desktop/CloseBoxOnly.h"
#include "platform/filedialog/FileDialogs.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QVBoxLayout>

const QString TPrintDialog::PdfEntry = QStringLiteral("PDF 文件");

TPrintDialog::TPrintDialog(const QStringList& printers, const QString& current, int first, int last,
                           QWidget* parent)
    : QDialog(parent)
    , m_first(first)
    , m_last(last) {
    setWindowTitle(QStringLiteral("打印"));
    setObjectName(QStringLiteral("TPrintDialog"));
    CloseBoxOnly(*this);

    auto* printerGroup = new QGroupBox(QStringLiteral("打印机"), this);
    PrinterBox = new QComboBox(printerGroup);
    PrinterBox->setObjectName(QStringLiteral("PrinterBox"));
    PrinterBox->addItems(printers);
    PrinterBox->addItem(PdfEntry);
    PrinterBox->setCurrentIndex(std::max(0, int(printers.indexOf(current))));
    FileEdit = new QLineEdit(printerGroup);
    FileEdit->setObjectName(QStringLiteral("FileEdit"));
    BrowseButton = new QPushButton(QStringLiteral("浏览..."), printerGroup);
    BrowseButton->setObjectName(QStringLiteral("BrowseButton"));
    auto* fileRow = new QHBoxLayout;
    fileRow->addWidget(FileEdit);
    fileRow->addWidget(BrowseButton);
    auto* printerForm = new QFormLayout(printerGroup);
    printerForm->addRow(QStringLiteral("名称:"), PrinterBox);
    printerForm->addRow(QStringLiteral("文件:"), fileRow);

    auto* rangeGroup = new QGroupBox(QStringLiteral("打印范围"), this);
    AllPages = new QRadioButton(QStringLiteral("全部"), rangeGroup);
    AllPages->setObjectName(QStringLiteral("AllPages"));
    AllPages->setChecked(true);
    PageRange = new QRadioButton(QStringLiteral("页码范围"), rangeGroup);
    PageRange->setObjectName(QStringLiteral("PageRange"));
    FromPage = new QSpinBox(rangeGroup);
    FromPage->setObjectName(QStringLiteral("FromPage"));
    ToPage = new QSpinBox(rangeGroup);
    ToPage->setObjectName(QStringLiteral("ToPage"));
    for (QSpinBox* box : {FromPage, ToPage})
        box->setRange(first, std::max(first, last));
    FromPage->setValue(first);
    ToPage->setValue(std::max(first, last));
    auto* rangeRow = new QHBoxLayout;
    rangeRow->addWidget(PageRange);
    rangeRow->addWidget(new QLabel(QStringLiteral("从"), rangeGroup));
    rangeRow->addWidget(FromPage);
    rangeRow->addWidget(new QLabel(QStringLiteral("到"), rangeGroup));
    rangeRow->addWidget(ToPage);
    auto* rangeLayout = new QVBoxLayout(rangeGroup);
    rangeLayout->addWidget(AllPages);
    rangeLayout->addLayout(rangeRow);

    Copies = new QSpinBox(this);
    Copies->setObjectName(QStringLiteral("Copies"));
    Copies->setRange(1, 999);
    Collate = new QCheckBox(QStringLiteral("逐份打印"), this);
    Collate->setObjectName(QStringLiteral("Collate"));
    auto* copiesRow = new QHBoxLayout;
    copiesRow->addWidget(new QLabel(QStringLiteral("份数:"), this));
    copiesRow->addWidget(Copies);
    copiesRow->addWidget(Collate);
    copiesRow->addStretch();

    auto* buttons = new QDialogButtonBox(this);
    OkButton = buttons->addButton(QStringLiteral("确定"), QDialogButtonBox::AcceptRole);
    OkButton->setObjectName(QStringLiteral("OkButton"));
    buttons->addButton(QStringLiteral("取消"), QDialogButtonBox::RejectRole)
        ->setObjectName(QStringLiteral("CancelButton"));
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(printerGroup);
    layout->addWidget(rangeGroup);
    layout->addLayout(copiesRow);
    layout->addWidget(buttons);

    connect(PrinterBox, &QComboBox::currentIndexChanged, this, &TPrintDialog::updateState);
    connect(FileEdit, &QLineEdit::textChanged, this, &TPrintDialog::updateState);
    connect(PageRange, &QRadioButton::toggled, this, &TPrintDialog::updateState);
    connect(BrowseButton, &QPushButton::clicked, this, &TPrintDialog::browse);
    updateState();
}

bool TPrintDialog::PdfChosen() const {
    return PrinterBox->currentText() == PdfEntry && PrinterBox->currentIndex() == PrinterBox->count() - 1;
}

int TPrintDialog::From() const {
    return PageRange->isChecked() ? FromPage->value() : m_first;
}

int TPrintDialog::To() const {
    return PageRange->isChecked() ? std::max(FromPage->value(), ToPage->value()) : std::max(m_first, m_last);
}

void TPrintDialog::updateState() {
    FileEdit->setEnabled(PdfChosen());
    BrowseButton->setEnabled(PdfChosen());
    FromPage->setEnabled(PageRange->isChecked());
    ToPage->setEnabled(PageRange->isChecked());
    OkButton->setEnabled(!PdfChosen() || !FileEdit->text().trimmed().isEmpty());
}

void TPrintDialog::browse() {
    const QString file = ChooseSaveFile(this, QStringLiteral("打印到PDF文件"), FileEdit->text(),
                                        QStringLiteral("PDF 文件 (*.pdf)"));
    if (!file.isEmpty())
        FileEdit->setText(file);
}
