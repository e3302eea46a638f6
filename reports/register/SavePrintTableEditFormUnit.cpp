#include "reports/register/SavePrintTableEditFormUnit.h"

#include "framework/QVAuditColumns.h"
#include "framework/QVFun.h"
#include "platform/base/Exceptions.h"
#include "platform/db/TDatabase.h"
#include "platform/db/TSession.h"
#include "platform/db/TTransaction.h"
#include "reports/designer/TReportRegister.h"
#include "windowkit/forms/QVGuards.h"

#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSqlQuery>
#include <QTableWidget>

namespace {

TDatabase& titleDatabase() {
    return TDatabase::byName(TSession::MainDatabaseName);
}

QPushButton* button(QWidget* owner, const char* name, const QString& caption, int left) {
    auto* made = new QPushButton(caption, owner);
    made->setObjectName(QLatin1String(name));
    made->setGeometry(left, 332, 70, 25);
    made->setAutoDefault(false);
    return made;
}

} // namespace

TSavePrintTableEditForm::TSavePrintTableEditForm(QWidget* owner)
    : TQVDialog(owner) {
    setObjectName(QStringLiteral("SavePrintTableEditForm"));
    setWindowTitle(QStringLiteral("报表模板资料录入编辑窗口"));
    setFixedSize(470, 366);
    auto* label = new QLabel(QStringLiteral("报表模板标题"), this);
    label->setGeometry(10, 12, 90, 22);
    QVDBEdit_PRINT_NAME = new QLineEdit(this);
    QVDBEdit_PRINT_NAME->setObjectName(QStringLiteral("QVDBEdit_PRINT_NAME"));
    QVDBEdit_PRINT_NAME->setGeometry(100, 10, 360, 24);
    QVDBEdit_PRINT_NAME->setReadOnly(true);
    DBGrid = new QTableWidget(0, 3, this);
    DBGrid->setObjectName(QStringLiteral("DBGrid"));
    DBGrid->setGeometry(10, 42, 450, 282);
    DBGrid->setHorizontalHeaderLabels(
        {QStringLiteral("报表名称"), QStringLiteral("编辑人员"), QStringLiteral("编辑日期")});
    DBGrid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    DBGrid->setSelectionBehavior(QAbstractItemView::SelectRows);
    DBGrid->setSelectionMode(QAbstractItemView::SingleSelection);
    DBGrid->horizontalHeader()->setSectionResizeMode(0, QHeaderView::Stretch);
    Button_Edit = button(this, "Button_Edit", QStringLiteral("编辑[F6]"), 10);
    Button_Delete = button(this, "Button_Delete", QStringLiteral("删除[F7]"), 86);
    Button_Save = button(this, "Button_Save", QStringLiteral("保存[F8]"), 162);
    Button_Cancel = button(this, "Button_Cancel", QStringLiteral("取消[F9]"), 238);
    Button_Ok = button(this, "Button_Ok", QStringLiteral("确定[F3]"), 314);
    Button_Close = button(this, "Button_Close", QStringLiteral("关闭[F12]"), 390);
    connect(Button_Edit, &QPushButton::clicked, this, &TSavePrintTableEditForm::Button_EditClick);
    connect(Button_Delete, &QPushButton::clicked, this, &TSavePrintTableEditForm::Button_DeleteClick);
    connect(Button_Save, &QPushButton::clicked, this, &TSavePrintTableEditForm::Button_SaveClick);
    connect(Button_Cancel, &QPushButton::clicked, this, &TSavePrintTableEditForm::Button_CancelClick);
    connect(Button_Ok, &QPushButton::clicked, this, &TSavePrintTableEditForm::Button_OkClick);
    connect(Button_Close, &QPushButton::clicked, this, &TSavePrintTableEditForm::reject);
    connect(DBGrid, &QTableWidget::currentCellChanged, this, [this] { showCurrent(); });
    setEditing(false);
}

void TSavePrintTableEditForm::showEvent(QShowEvent* event) {
    TQVDialog::showEvent(event);
    Refresh();
}

void TSavePrintTableEditForm::Refresh() {
    const int keep = currentRow();
    m_rows.clear();
    QSqlQuery rows =
        titleDatabase().exec(QStringLiteral("SELECT PRINT_ID, PRINT_NAME, %1, %2 FROM SYS_PRINT_NAME_TABLE "
                                            "WHERE PRINT_INDEX = ? AND PRINT_TYPE = ? ORDER BY rowid")
                                 .arg(AuditColumn::EditName, AuditColumn::EditDate),
                             {PrintIndex, PrintType});
    while (rows.next())
        m_rows.append({rows.value(0).toString(), rows.value(1).toString(), rows.value(2).toString(),
                       rows.value(3).toString()});
    DBGrid->setRowCount(int(m_rows.size()));
    for (int r = 0; r < m_rows.size(); ++r) {
        const TRow& row = m_rows[r];
        const QStringList cells = {row.PrintName, row.EditName, row.EditDate};
        for (int c = 0; c < cells.size(); ++c)
            DBGrid->setItem(r, c, new QTableWidgetItem(cells[c]));
    }
    if (!m_rows.isEmpty())
        DBGrid->setCurrentCell(std::clamp(keep, 0, int(m_rows.size()) - 1), 0);
    showCurrent();
}

int TSavePrintTableEditForm::currentRow() const {
    const int row = DBGrid->currentRow();
    return row >= 0 && row < m_rows.size() ? row : -1;
}

void TSavePrintTableEditForm::showCurrent() {
    if (m_editing)
        return;
    const int row = currentRow();
    QVDBEdit_PRINT_NAME->setText(row < 0 ? QString() : m_rows[row].PrintName);
}

void TSavePrintTableEditForm::setEditing(bool editing) {
    m_editing = editing;
    QVDBEdit_PRINT_NAME->setReadOnly(!editing);
    DBGrid->setEnabled(!editing);
    Button_Edit->setEnabled(!editing);
    Button_Delete->setEnabled(!editing);
    Button_Save->setEnabled(editing);
    Button_Cancel->setEnabled(editing);
    Button_Ok->setEnabled(!editing);
}

void TSavePrintTableEditForm::Button_EditClick() {
    if (currentRow() < 0)
        return;
    setEditing(true);
    QVDBEdit_PRINT_NAME->setFocus();
}

void TSavePrintTableEditForm::Button_SaveClick() {
    const int row = currentRow();
    if (!m_editing || row < 0)
        return;
    const QString title = QVDBEdit_PRINT_NAME->text().trimmed();
    if (title.isEmpty()) {
        ShowPromptFor(this, QStringLiteral("报表名称") + QStringLiteral("不能为空"));
        return;
    }
    // Only a title changed is written: a save without one leaves a rename made meanwhile in
    // another title list; the kind is the list's own and stays as stored.
    const bool renamed = QVDBEdit_PRINT_NAME->text() != m_rows[row].PrintName;
    if (renamed && !MayUseServedRight(this, rcPrint))
        return;
    if (renamed)
        titleDatabase().exec(
            QStringLiteral(
                "UPDATE SYS_PRINT_NAME_TABLE SET PRINT_NAME = ? WHERE PRINT_INDEX = ? AND PRINT_ID = ?"),
            {title, PrintIndex, m_rows[row].PrintId});
    setEditing(false);
    Refresh();
    DBGrid->setFocus();
}

void TSavePrintTableEditForm::Button_CancelClick() {
    setEditing(false);
    showCurrent();
    DBGrid->setFocus();
}

void TSavePrintTableEditForm::Button_DeleteClick() {
    const int row = currentRow();
    if (row < 0 || !AskDeleteYesNo(QStringLiteral("请确认是否删除")) || !MayUseServedRight(this, rcPrint))
        return;
    const QString id = m_rows[row].PrintId;
    QString file;
    try {
        if (!PrintFilePath.isEmpty())
            file = TReportRegister::TemplateFile(PrintFilePath, id);
    } catch (const Exception& error) {
        ShowPromptFor(this, error.message());
        return;
    }
    TDatabase& database = titleDatabase();
    try {
        TTransaction transaction(database);
        database.exec(
            QStringLiteral("DELETE FROM SYS_PRINT_NAME_TABLE WHERE PRINT_INDEX = ? AND PRINT_ID = ?"),
            {PrintIndex, id});
        if (!file.isEmpty())
            transaction.removeFileAfterCommit(file);
        else if (!PrintDataTable.isEmpty())
            database.exec(QStringLiteral("DELETE FROM ") + PrintDataTable +
                              QStringLiteral(" WHERE PRINT_ID = ?"),
                          {id});
        transaction.commit();
    } catch (const Exception&) {
        ShowPromptFor(this, QStringLiteral("报表模板删除过程发生错误"));
    }
    Refresh();
}

void TSavePrintTableEditForm::Button_OkClick() {
    const int row = currentRow();
    if (row < 0) {
        ShowPromptFor(this, QStringLiteral("必须选择一个记录"));
        return;
    }
    PrintId = m_rows[row].PrintId;
    PrintName = m_rows[row].PrintName;
    accept();
}

void TSavePrintTableEditForm::reject() {
    if (m_editing) {
        ShowPromptFor(this, QStringLiteral("必须保存或取消新增、修改的数据"));
        return;
    }
    TQVDialog::reject();
}

void TSavePrintTableEditForm::keyPressEvent(QKeyEvent* event) {
    QPushButton* target = nullptr;
    switch (event->key()) {
    case Qt::Key_F6:
        target = Button_Edit;
        break;
    case Qt::Key_F7:
        target = Button_Delete;
        break;
    case Qt::Key_F8:
        target = Button_Save;
        break;
    case Qt::Key_F9:
        target = Button_Cancel;
        break;
    case Qt::Key_F3:
        target = Button_Ok;
        break;
    case Qt::Key_F12:
        target = Button_Close;
        break;
    case Qt::Key_Return:
    case Qt::Key_Enter:
        target = m_editing ? nullptr : Button_Ok;
        break;
    case Qt::Key_Escape:
        reject();
        return;
    default:
        break;
    }
    if (target && target->isEnabled()) {
        target->click();
        return;
    }
    TQVDialog::keyPressEvent(event);
}
