#include "students/SelectStudentsExcelFieldFormUnit.h"

#include "framework/QVFun.h"
#include "framework/QVGlobal.h"
#include "framework/QVModalResult.h"
#include "platform/db/TDatabase.h"
#include "platform/db/TSession.h"
#include "records/catalogue/FieldCatalogue.h"
#include "students/StudentsImport.h"
#include "students/profiles/StudentsCatalogueProfile.h"

#include <QComboBox>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QToolButton>

namespace {

template <typename T> T* placeChild(QWidget* parent, const char* name, const QRect& geometry) {
    auto* widget = new T(parent);
    widget->setObjectName(QLatin1String(name));
    widget->setGeometry(geometry);
    return widget;
}

} // namespace

TSelectStudentsExcelFieldForm::TSelectStudentsExcelFieldForm(QWidget* parent)
    : TQVDialog(parent) {
    setObjectName(QStringLiteral("SelectStudentsExcelFieldForm"));
    setWindowTitle(QStringLiteral("EXCEL导入字段设置窗口"));
    setFixedSize(490, 389);
    placeChild<QLabel>(this, "Label1", QRect(16, 10, 200, 18))->setText(QStringLiteral("EXCEL字段"));
    placeChild<QLabel>(this, "Label2", QRect(250, 10, 200, 18))->setText(QStringLiteral("学生字段"));
    QVComboBox1 = placeChild<QComboBox>(this, "QVComboBox1", QRect(16, 30, 200, 22));
    QVComboBox2 = placeChild<QComboBox>(this, "QVComboBox2", QRect(250, 30, 200, 22));
    Button_Right1 = placeChild<QToolButton>(this, "Button_Right1", QRect(456, 30, 24, 22));
    Button_Right1->setText(QStringLiteral("+"));
    Button_Right1->setToolTip(QStringLiteral("增加导入字段"));
    SpeedButton1 = placeChild<QToolButton>(this, "SpeedButton1", QRect(456, 60, 24, 22));
    SpeedButton1->setText(QStringLiteral("-"));
    SpeedButton1->setToolTip(QStringLiteral("删除导入字段"));
    QVListBox1 = placeChild<QListWidget>(this, "QVListBox1", QRect(16, 60, 200, 240));
    QVListBox2 = placeChild<QListWidget>(this, "QVListBox2", QRect(250, 60, 200, 240));
    placeChild<QLabel>(this, "Label3", QRect(8, 306, 480, 18))
        ->setText(QStringLiteral("注意: 学生的日期字段只能导入Excel 里的日期资料,数据字段只能导入Excel 里"));
    placeChild<QLabel>(this, "Label4", QRect(8, 324, 480, 18))
        ->setText(QStringLiteral("的数据资料,字符字段可以导入任意类型的资料,包括日期和数据资料。"));
    Button_ok = placeChild<QPushButton>(this, "Button_ok", QRect(300, 352, 80, 26));
    Button_ok->setText(QStringLiteral("确定"));
    Button_Close = placeChild<QPushButton>(this, "Button_Close", QRect(390, 352, 80, 26));
    Button_Close->setText(QStringLiteral("关闭"));

    connect(Button_Right1, &QToolButton::clicked, this, [this] { Button_Right1Click(); });
    connect(SpeedButton1, &QToolButton::clicked, this, [this] { SpeedButton1Click(); });
    connect(Button_ok, &QPushButton::clicked, this, [this] { Button_okClick(); });
    connect(Button_Close, &QPushButton::clicked, this, [this] { done(mrCancel); });
    connect(QVListBox1, &QListWidget::currentRowChanged, this,
            [this](int row) { QVListBox2->setCurrentRow(row); });
    connect(QVListBox2, &QListWidget::currentRowChanged, this,
            [this](int row) { QVListBox1->setCurrentRow(row); });
}

void TSelectStudentsExcelFieldForm::FormShow() {
    for (QWidget* list : {static_cast<QWidget*>(QVComboBox1), static_cast<QWidget*>(QVComboBox2),
                          static_cast<QWidget*>(QVListBox1), static_cast<QWidget*>(QVListBox2)}) {
        QPalette palette = list->palette();
        palette.setColor(QPalette::Base, TColorToQColor(GEditColor));
        list->setPalette(palette);
    }
    m_captions.clear();
    m_fieldNames.clear();
    QVComboBox1->clear();
    QVComboBox2->clear();
    QVListBox1->clear();
    QVListBox2->clear();
    // The school year's catalogue; a year that has none offers the default one.
    const TCatalogueProfile& profile = StudentsCatalogueProfile();
    QList<TCatalogueRow> rows = ReadCatalogue(TDatabase::byName(TSession::MainDatabaseName), profile, YearId);
    if (rows.isEmpty())
        rows = profile.Defaults;
    for (const TCatalogueRow& row : rows) {
        m_captions << row.DisplayName;
        m_fieldNames << row.FieldName;
    }
    QVComboBox2->addItems(m_captions);
    QVComboBox1->addItems(ExcelHeadings);
    m_shownMap = LoadImportMap(TDatabase::byName(TSession::MainDatabaseName), YearId);
    for (const TImportPair& pair : m_shownMap) {
        const int at = int(m_fieldNames.indexOf(pair.TableField));
        if (at < 0)
            continue;
        QVListBox1->addItem(pair.ExcelField);
        QVListBox2->addItem(m_captions.at(at));
    }
}

void TSelectStudentsExcelFieldForm::Button_Right1Click() {
    // A pair needs both a sheet column and a field.
    if (QVComboBox1->currentIndex() < 0 || QVComboBox2->currentIndex() < 0)
        return;
    const QString column = QVComboBox1->currentText();
    const QString caption = QVComboBox2->currentText();
    if (!QVListBox1->findItems(column, Qt::MatchExactly).isEmpty()) {
        ShowPrompt(QStringLiteral("已有此项EXCEL导入字段"));
        QVComboBox1->setFocus();
        return;
    }
    if (!QVListBox2->findItems(caption, Qt::MatchExactly).isEmpty()) {
        ShowPrompt(QStringLiteral("已有此项学生导入字段"));
        QVComboBox2->setFocus();
        return;
    }
    QVListBox1->addItem(column);
    QVListBox2->addItem(caption);
}

void TSelectStudentsExcelFieldForm::SpeedButton1Click() {
    const int row = QVListBox1->currentRow();
    if (row < 0)
        return;
    delete QVListBox1->takeItem(row);
    delete QVListBox2->takeItem(row);
}

void TSelectStudentsExcelFieldForm::Button_okClick() {
    if (QVListBox1->count() == 0) {
        ShowPrompt(QStringLiteral("没有设置要导入的字段"));
        return;
    }
    QList<TImportPair> pairs;
    for (int i = 0; i < QVListBox1->count(); ++i) {
        const int at = int(m_captions.indexOf(QVListBox2->item(i)->text()));
        if (at >= 0)
            pairs << TImportPair{m_fieldNames.at(at), QVListBox1->item(i)->text()};
    }
    try {
        ChangeImportMap(TDatabase::byName(TSession::MainDatabaseName), YearId, m_shownMap, pairs);
    } catch (const std::exception& error) {
        ShowFailure(QStringLiteral("旧的要导入的字段设置删除过程发生错误"), error);
        return;
    }
    done(mrOk);
}
