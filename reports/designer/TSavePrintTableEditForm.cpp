#include "reports/designer/TSavePrintTableEditForm.h"

#include "framework/QVFun.h"
#include "platform/base/Exceptions.h"

#include <QDateTime>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

TSavePrintTableEditForm::TSavePrintTableEditForm(QWidget* owner)
    : QDialog(owner)
    , TitleEdit(new QLineEdit(this))
    , Grid(new QTableWidget(0, 2, this)) {
    setObjectName(QStringLiteral("SavePrintTableEditForm"));
    setWindowTitle(QStringLiteral("报表模板资料录入编辑窗口"));
    TitleEdit->setObjectName(QStringLiteral("TitleEdit"));
    TitleEdit->setMaxLength(50);
    TitleEdit->setReadOnly(true);
    Grid->setObjectName(QStringLiteral("Grid"));
    Grid->setHorizontalHeaderLabels({QStringLiteral("报表模板标题"), QStringLiteral("报表模板编号")});
    Grid->setSelectionBehavior(QAbstractItemView::SelectRows);
    Grid->setSelectionMode(QAbstractItemView::SingleSelection);
    Grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    Grid->horizontalHeader()->setStretchLastSection(true);
    Grid->setColumnWidth(0, 260);
    connect(Grid, &QTableWidget::currentCellChanged, this, [this](int row) {
        if (!m_editing)
            TitleEdit->setText(row >= 0 && row < m_rows.size() ? m_rows[row].Title : QString());
    });
    connect(Grid, &QTableWidget::cellDoubleClicked, this, [this] {
        if (!m_editing)
            confirm();
    });

    auto* row = new QHBoxLayout;
    const auto button = [&](const QString& caption, const QString& name, void (TSavePrintTableEditForm::*slot)()) {
        auto* b = new QPushButton(caption, this);
        b->setObjectName(name);
        b->setAutoDefault(false);
        connect(b, &QPushButton::clicked, this, slot);
        row->addWidget(b);
        return b;
    };
    button(QStringLiteral("编辑[F6]"), QStringLiteral("button_edit"), &TSavePrintTableEditForm::edit);
    button(QStringLiteral("删除[F7]"), QStringLiteral("button_delete"), &TSavePrintTableEditForm::remove);
    button(QStringLiteral("保存[F8]"), QStringLiteral("button_save"), &TSavePrintTableEditForm::save);
    button(QStringLiteral("取消[F9]"), QStringLiteral("button_cancel"), &TSavePrintTableEditForm::cancelEdit);
    m_ok = button(QStringLiteral("确定[F3]"), QStringLiteral("button_ok"), &TSavePrintTableEditForm::confirm);
    auto* close = new QPushButton(QStringLiteral("关闭[F12]"), this);
    close->setObjectName(QStringLiteral("button_close"));
    close->setAutoDefault(false);
    connect(close, &QPushButton::clicked, this, &TSavePrintTableEditForm::reject);
    row->addWidget(close);

    auto* title = new QHBoxLayout;
    title->addWidget(new QLabel(QStringLiteral("报表模板标题"), this));
    title->addWidget(TitleEdit);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(title);
    layout->addWidget(Grid);
    layout->addLayout(row);
    resize(560, 360);
}

QString TSavePrintTableEditForm::SelectedId() const {
    const int row = Grid->currentRow();
    return row >= 0 && row < m_rows.size() ? m_rows[row].Id : QString();
}

QString TSavePrintTableEditForm::SelectedTitle() const {
    const int row = Grid->currentRow();
    return row >= 0 && row < m_rows.size() ? m_rows[row].Title : QString();
}

void TSavePrintTableEditForm::Reload() {
    const int current = qMax(0, Grid->currentRow());
    m_rows = TReportRegister(DataBaseName).List(PrintIndex, PrintType);
    Grid->setRowCount(int(m_rows.size()));
    for (int i = 0; i < m_rows.size(); ++i) {
        Grid->setItem(i, 0, new QTableWidgetItem(m_rows[i].Title));
        Grid->setItem(i, 1, new QTableWidgetItem(m_rows[i].Id));
    }
    if (!m_rows.isEmpty())
        Grid->setCurrentCell(qMin(current, int(m_rows.size()) - 1), 0);
    else
        TitleEdit->clear();
}

void TSavePrintTableEditForm::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    Reload();
    Grid->setFocus();
}

void TSavePrintTableEditForm::keyPressEvent(QKeyEvent* event) {
    switch (event->key()) {
    case Qt::Key_F6: edit(); break;
    case Qt::Key_F7: remove(); break;
    case Qt::Key_F8: save(); break;
    case Qt::Key_F9: cancelEdit(); break;
    case Qt::Key_F3: confirm(); break;
    case Qt::Key_F12: reject(); break;
    case Qt::Key_Return:
    case Qt::Key_Enter:
        if (!m_editing)
            confirm();
        break;
    default: QDialog::keyPressEvent(event);
    }
}

void TSavePrintTableEditForm::setEditing(bool on) {
    m_editing = on;
    TitleEdit->setReadOnly(!on);
    m_ok->setEnabled(!on);
}

void TSavePrintTableEditForm::edit() {
    if (SelectedId().isEmpty())
        return;
    setEditing(true);
    TitleEdit->setFocus();
}

void TSavePrintTableEditForm::remove() {
    const QString id = SelectedId();
    if (id.isEmpty() || !AskDeleteYesNo(QStringLiteral("请确认是否删除")))
        return;
    try {
        TReportRegister(DataBaseName).Remove(id, PrintFilePath, PrintDataTable);
    } catch (const Exception&) {
        ShowPromptFor(this, QStringLiteral("报表模板删除过程发生错误"));
        return;
    }
    Reload();
}

void TSavePrintTableEditForm::save() {
    if (!m_editing)
        return;
    try {
        TReportRegister(DataBaseName)
            .SaveTitle(SelectedId(), PrintIndex, PrintType, TitleEdit->text(), UserName,
                       QDateTime::currentDateTime());
    } catch (const Exception& error) {
        ShowPromptFor(this, error.message());
        return;
    }
    setEditing(false);
    Reload();
    Grid->setFocus();
}

void TSavePrintTableEditForm::cancelEdit() {
    setEditing(false);
    TitleEdit->setText(SelectedTitle());
    Grid->setFocus();
}

void TSavePrintTableEditForm::confirm() {
    if (m_editing)
        return;
    if (m_rows.isEmpty()) {
        ShowPromptFor(this, QStringLiteral("必须选择一个记录"));
        return;
    }
    accept();
}

void TSavePrintTableEditForm::reject() {
    if (m_editing) {
        ShowPromptFor(this, QStringLiteral("必须保存或取消新增、修改的数据"));
        return;
    }
    QDialog::reject();
}
