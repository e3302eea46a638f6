#include "scores/StudentsSubjectSumFormUnit.h"

#include "app/choose/QVChooseFun.h"
#include "app/find/FindFormDialogUnit.h"
#include "app/forms/QV3DLABELUnit.h"
#include "app/forms/QVAppFun.h"
#include "app/forms/QVButtonBar.h"
#include "app/forms/QVChildUnit.h"
#include "app/forms/QVWindowNames.h"
#include "app/forms/QVWindowRegistry.h"
#include "framework/QVDataSourceUnit.h"
#include "framework/QVDialogFrame.h"
#include "framework/QVFun.h"
#include "framework/QVGlobal.h"
#include "framework/QVModalResult.h"
#include "framework/QVNDBGrid.h"
#include "framework/QVQueryUnit.h"
#include "framework/QVTreeView.h"
#include "platform/db/TField.h"
#include "platform/db/TSession.h"
#include "records/catalogue/CatalogueList.h"
#include "records/catalogue/FieldCatalogue.h"
#include "records/linked/WindowLinks.h"
#include "records/print/RecordPrint.h"
#include "scores/SelectStudentsSubjectFileFormUnit.h"
#include "scores/SelectStudentsSubjectPictureFormUnit.h"
#include "scores/SubjectCatalogue.h"
#include "students/SelectStudentsYearRootFormUnit.h"
#include "students/YearClassTree.h"
#include "students/profiles/StudentsCatalogueProfile.h"
#include "students/viewer/ShowStudentsFormUnit.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QPushButton>
#include <QRadioButton>
#include <QToolButton>
#include <QTreeWidgetItem>
#include <QVBoxLayout>

namespace {

const QString RootKey = QStringLiteral("G001");
const QString SortTitle = QStringLiteral("排序方式选择");

QPushButton* barButton(QFrame* bar, const char* name, const QString& caption) {
    auto* button = new QPushButton(caption, bar);
    button->setObjectName(QLatin1String(name));
    button->setFixedWidth(137);
    button->setAutoDefault(false);
    bar->layout()->addWidget(button);
    return button;
}

// The statistics' attachment lists keep their height of 460: they cannot be stretched taller.
template <typename List> std::unique_ptr<List> fixedHeight(std::unique_ptr<List> list) {
    list->setFixedHeight(460);
    return list;
}

// The caption of a student field in the catalogue: its first row of that name, else empty.
QString studentCaption(const QList<TCatalogueRow>& rows, const QString& field) {
    for (const TCatalogueRow& row : rows) {
        if (row.FieldName == field)
            return row.DisplayName;
    }
    return {};
}

} // namespace

TStudentsSubjectSumForm::TStudentsSubjectSumForm(QWidget* owner)
    : TQVDForm(owner)
    , m_sumQuery(std::make_unique<TQVQuery>(this))
    , m_fieldQuery(std::make_unique<TQVQuery>(this))
    , m_studentsFieldQuery(std::make_unique<TQVQuery>(this))
    , m_yearClassQuery(std::make_unique<TQVQuery>(this)) {
    setObjectName(QVWindowNames::StudentsSubjectSumForm);
    setWindowTitle(QStringLiteral("学生成绩统计查询窗口"));
    resize(1011, 630);

    QySum = m_sumQuery.get();
    QySum->Name = QStringLiteral("QySum");
    QySum->SetCachedUpdates(true);
    QyFieldName = m_fieldQuery.get();
    QyFieldName->Name = QStringLiteral("QyFieldName");
    QyStudentsField = m_studentsFieldQuery.get();
    QyStudentsField->Name = QStringLiteral("QyStudentsField");
    QyYearClass = m_yearClassQuery.get();
    QyYearClass->Name = QStringLiteral("QyYearClass");
    QyYearClass->SetCachedUpdates(true);
    QyYearClass->SetSQLText(QStringLiteral("SELECT  *  FROM  QV_YEAR_CLASS_TABLE"));
    for (TQVQuery* dataSet : {QySum, QyFieldName, QyStudentsField, QyYearClass})
        QVChild->AddDataSet(dataSet);

    // Nothing is written through the detail rows: they are the score records of many students.
    Query->SetTableName(QStringLiteral("QV_STUDENTS_SUBJECT_TABLE"));
    Query->AddLookupField(QStringLiteral("CLASS_NAME"), QStringLiteral("YEAR_CLASS_ID"), QyYearClass,
                          QStringLiteral("YEAR_CLASS_ID"), QStringLiteral("YEAR_CLASS_NAME"));
    DSSum = new TQVDataSource(this);
    DSSum->setObjectName(QStringLiteral("DSSum"));
    DSSum->AutoEdit = false;
    DSSum->SetDataSet(QySum);

    FindFormDialog = new TFindFormDialog(this);
    FindFormDialog->setObjectName(QStringLiteral("FindFormDialog"));
    FindFormDialog->Caption = QStringLiteral("学生成绩");

    buildFrame();
    Create();
}

TStudentsSubjectSumForm::~TStudentsSubjectSumForm() = default;

void TStudentsSubjectSumForm::buildFrame() {
    for (QToolButton* hidden :
         {button_add, button_edit, button_delete, button_save, button_cancel, Button_Other, button_check})
        hidden->setVisible(false);
    for (QToolButton* move : {button_First, button_Prior, button_next, button_Last})
        move->setVisible(true);

    auto* body = new QHBoxLayout(Panel1);
    body->setContentsMargins(0, 0, 0, 0);
    body->setSpacing(0);
    QVTreeView = new TQVTreeView(Panel1);
    QVTreeView->setObjectName(QStringLiteral("QVTreeView"));
    QVTreeView->setFixedWidth(220);
    QVTreeView->setRootIsDecorated(false);
    QVTreeView->setEditTriggers(QAbstractItemView::NoEditTriggers);
    body->addWidget(QVTreeView);

    auto* rightPane = new QWidget(Panel1);
    body->addWidget(rightPane, 1);
    auto* right = new QVBoxLayout(rightPane);
    right->setContentsMargins(0, 0, 0, 0);
    right->setSpacing(0);
    Panel4 = NamedPanel(rightPane, "Panel4");
    Panel4->setFixedHeight(22);
    right->addWidget(Panel4);
    QV3DLabel1 = new TQV3DLabel(Panel4);
    QV3DLabel1->setObjectName(QStringLiteral("QV3DLabel1"));
    QV3DLabel1->SetCaption(QStringLiteral("查找条件："));

    auto makeGrid = [&](const char* name, TQVQuery* dataSet) {
        auto* grid = new TQVNDBGrid(rightPane);
        grid->setObjectName(QLatin1String(name));
        grid->setSelectionBehavior(QAbstractItemView::SelectRows);
        grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
        grid->SetDataSet(dataSet);
        dataSet->DBNGride = grid;
        right->addWidget(grid, 1);
        return grid;
    };
    DBGrid1 = makeGrid("DBGrid1", QySum);
    DBGrid2 = makeGrid("DBGrid2", Query);
    DBGrid1->hide();

    Panel6 = NamedPanel(rightPane, "Panel6");
    Panel6->setFixedHeight(30);
    right->addWidget(Panel6);
    Panel3 = CentredButtonBar(Panel6, "Panel3");
    SpeedButton3 = barButton(Panel3, "SpeedButton3", QStringLiteral("学生考试电子文档"));
    SpeedButton2 = barButton(Panel3, "SpeedButton2", QStringLiteral("学生考试电子图片"));
    SpeedButton1 = barButton(Panel3, "SpeedButton1", QStringLiteral("学生资料"));

    Panel5 = NamedPanel(rightPane, "Panel5");
    Panel5->setFixedHeight(26);
    right->addWidget(Panel5);
    Panel8 = CentredButtonBar(Panel5, "Panel8");
    RadioButton3 = new QRadioButton(QStringLiteral("学生考试成绩明细"), Panel8);
    RadioButton3->setObjectName(QStringLiteral("RadioButton3"));
    RadioButton3->setChecked(true);
    RadioButton4 = new QRadioButton(QStringLiteral("学生考试成绩平均分统计"), Panel8);
    RadioButton4->setObjectName(QStringLiteral("RadioButton4"));
    Panel8->layout()->addWidget(RadioButton3);
    Panel8->layout()->addWidget(RadioButton4);

    connect(RadioButton3, &QRadioButton::clicked, this, [this] {
        Panel6->show();
        OpenDetails();
    });
    connect(RadioButton4, &QRadioButton::clicked, this, [this] {
        Panel6->hide();
        OpenAverages();
    });
    connect(SpeedButton1, &QPushButton::clicked, this, [this] { SpeedButton1Click(); });
    // Browse only: the statistics hand the lists no add right. The detail rows are the score
    // records and carry their students.
    auto browse = [this] { return TOwnerRequest{.MasterDataSet = Query, .OwnerDataSet = Query}; };
    ConnectOwnerWindow(SpeedButton3, this, QStringLiteral("没有学生考试成绩记录,不能有相关电子文档"), browse,
                       [] { return fixedHeight(std::make_unique<TSelectStudentsSubjectFileForm>()); });
    ConnectOwnerWindow(SpeedButton2, this, QStringLiteral("没有学生考试成绩记录,不能有相关图片资料"), browse,
                       [] { return fixedHeight(std::make_unique<TSelectStudentsSubjectPictureForm>()); });
}

void TStudentsSubjectSumForm::resizeEvent(QResizeEvent* event) {
    TQVDForm::resizeEvent(event);
    QV3DLabel1->setGeometry(5, 0, Panel4->width() - 10, Panel4->height());
}

// ----------------------------------------------------------------------- creation and show

void TStudentsSubjectSumForm::FormCreate() {
    if (GMainClientHeight > 35 && GMainClientWidth > 10)
        setFixedSize(GMainClientWidth - 10, GMainClientHeight - 35);
    TQVDForm::FormCreate();
    ComposeName = QStringLiteral("学生资料管理");
    ProgramName = QStringLiteral("学生成绩统计查询");
    NotYetOpened = true;

    const struct {
        TQVNDBGrid* grid;
        const char* formName;
        TSubjectSumMode mode;
    } grids[] = {{DBGrid1, "StudentsSubjectSum1", TSubjectSumMode::Averages},
                 {DBGrid2, "StudentsSubjectSum2", TSubjectSumMode::Detail}};
    for (const auto& layout : grids) {
        layout.grid->FormName = QLatin1String(layout.formName);
        layout.grid->LayoutTable = SubjectSumLayout(layout.mode).Table;
        layout.grid->LayoutDatabase = TSession::MainDatabaseName;
        layout.grid->UserId = GUserId;
        layout.grid->SaveFieldOrder = true;
    }

    FindFormDialog->ColorOnFocus = GColorOnFocus;
    FindFormDialog->ColorNotOnFocus = GEditColor;
    FindFormDialog->Color = GEditColor;
    FindFormDialog->SetFieldsData(Columns.DetailFields);
    // Only makes the find window offer its all-data button.
    FindFormDialog->AllDataSQL = QStringLiteral("ALL");

    QVTreeView->HookEvents();
    QVTreeView->OnExpanding = [this](QTreeWidgetItem* node) { QVTreeViewExpanding(node); };
    QVTreeView->OnChange = [this](QTreeWidgetItem* node) { QVTreeViewChange(node); };
    CurrentNodeKey = RootKey;
    QVTreeView->RootKey = RootKey;
    QVTreeView->RootCaption = QStringLiteral("学年班级");
    QVTreeView->DataBaseName = TSession::MainDatabaseName;
    QVTreeView->LevelImages = true;
    QVTreeView->SetSQL(1, QString(), 0, QString(), QStringLiteral("A"), QString());
}

void TStudentsSubjectSumForm::FormShow() {
    TQVDForm::FormShow();
    SetupQuery(QySum);
    SetupDataSource(DSSum);
    QyYearClass->OpenQuery();

    QVTreeView->BuildRoot();
    if (QVTreeView->topLevelItemCount() > 0) {
        QVTreeView->setCurrentItem(QVTreeView->topLevelItem(0));
        TSelectStudentsYearRootForm chooser(DialogOwner(this));
        ForceForegroundFocus(&chooser);
        if (chooser.exec() == mrOk) {
            if (QTreeWidgetItem* node = QVTreeView->FindNodeByKey(chooser.YearId))
                QVTreeView->setCurrentItem(node);
            CurrentNodeKey = chooser.YearId;
        }
    }
    // The documents and pictures go with the edit right.
    SpeedButton3->setEnabled(Rights.Edit);
    SpeedButton2->setEnabled(Rights.Edit);

    loadCatalogueSequence();
    if (!runFind()) {
        FindCondition = SubjectSumNoRowsCondition();
        // No order and no sort question for rows that cannot come.
        DetailOrderBy = QStringLiteral(" ");
        showFindCondition(QStringLiteral("不显示资料"));
    }
    OpenDetails();
}

bool TStudentsSubjectSumForm::runFind() {
    if (!FindFormDialog->Execute())
        return false;
    if (FindFormDialog->GetAllData())
        FindCondition.clear();
    else
        FindCondition = QLatin1Char('(') + FindFormDialog->GetSQLList().join(QString()) + QLatin1Char(')');
    QString text;
    FindFormDialog->GetConditionText(text);
    showFindCondition(text);
    return true;
}

void TStudentsSubjectSumForm::showFindCondition(const QString& text) {
    QV3DLabel1->SetCaption(QStringLiteral("查找条件：") + text);
    QV3DLabel1->setGeometry(5, 0, Panel4->width() - 10, Panel4->height());
    QV3DLabel1->SetAlignment(Qt::AlignCenter);
}

void TStudentsSubjectSumForm::button_findClick() {
    if (!runFind())
        return;
    DetailOrderBy.clear();
    AverageOrderBy.clear();
    OpenDetails();
    OpenAverages();
}

// ---------------------------------------------------------------------------- the tree

void TStudentsSubjectSumForm::QVTreeViewExpanding(QTreeWidgetItem* node) {
    SetYearClassLevelSQL(*QVTreeView, node);
}

void TStudentsSubjectSumForm::QVTreeViewChange(QTreeWidgetItem* node) {
    if (!node) {
        Query->CloseQuery();
        CurrentNodeKey = RootKey;
        return;
    }
    const QString oldKey = CurrentNodeKey;
    CurrentNodeKey = QVTreeView->GetNodeKey(node);
    if (oldKey.left(3) != CurrentNodeKey.left(3)) {
        DetailOrderBy.clear();
        AverageOrderBy.clear();
        loadCatalogueSequence();
    }
    if (NotYetOpened)
        return;
    OpenDetails();
    OpenAverages();
}

int TStudentsSubjectSumForm::nodeLevel() const {
    return CurrentNodeKey == RootKey ? 0 : int(CurrentNodeKey.size() / 3);
}

// ---------------------------------------------------------------------- the catalogues

void TStudentsSubjectSumForm::loadCatalogueSequence() {
    // The rows of the old year's columns go; each mode builds its rows again under the new ones.
    Query->CloseQuery();
    QySum->CloseQuery();
    LoadStudentCatalogue();
    LoadSubjectCatalogue();
    BuildColumns();
}

void TStudentsSubjectSumForm::LoadStudentCatalogue() {
    // The student catalogue gives the captions of the student number and name, and the viewer
    // its fields.
    const QString yearId = CurrentNodeKey.left(3);
    OpenCatalogue(*QyStudentsField, StudentsCatalogueProfile(), yearId, IsSchoolYear(yearId));
}

void TStudentsSubjectSumForm::LoadSubjectCatalogue() {
    const QString yearId = CurrentNodeKey.left(3);
    const bool year = IsSchoolYear(yearId);
    // The users' layouts live per school year and grid; a node that is no year keeps none.
    DBGrid1->FlushLayout();
    DBGrid2->FlushLayout();
    DBGrid1->FormName = year ? SubjectSumLayout(TSubjectSumMode::Averages).FormName(yearId) : QString();
    DBGrid2->FormName = year ? SubjectSumLayout(TSubjectSumMode::Detail).FormName(yearId) : QString();
    // The year's sheet as the score list reads it, seeded by the kit with the statistics' sort
    // flags when the year has none.
    OpenCatalogue(*QyFieldName, StatisticsSubjectCatalogueProfile(), yearId, year);
}

void TStudentsSubjectSumForm::BuildColumns() {
    const QList<TCatalogueRow> studentRows = CatalogueRows(*QyStudentsField);
    const QString idCaption = studentCaption(studentRows, QStringLiteral("STUDENTS_ID"));
    const QString nameCaption = studentCaption(studentRows, QStringLiteral("STUDENTS_NAME"));
    GStudentsFieldCaptions.set(QStringLiteral("STUDENTS_ID"), idCaption);
    GStudentsFieldCaptions.set(QStringLiteral("STUDENTS_NAME"), nameCaption);

    Columns = BuildSubjectSumColumns(idCaption, nameCaption, CatalogueRows(*QyFieldName));
    Query->FieldOrder = Columns.DetailFieldOrder;
    Query->SetFieldsData(Columns.DetailFields);
    DBGrid2->SetFieldsData(Columns.DetailFields);
    QySum->SetFieldsData(Columns.AverageFields);
    DBGrid1->SetFieldsData(Columns.AverageFields);
    FindFormDialog->SetFieldsData(Columns.DetailFields);
}

// ---------------------------------------------------------------------------- the rows

void TStudentsSubjectSumForm::OpenDetails() {
    if (!RadioButton3->isChecked())
        return;
    NotYetOpened = false;
    DBGrid2->show();
    DBGrid1->hide();
    if (Query->Editing())
        return;
    if (Query->Active() && DetailNodeKey == CurrentNodeKey && !DetailOrderBy.isEmpty())
        return;
    const int level = nodeLevel();
    DetailNodeKey = CurrentNodeKey;
    const QString sql =
        level == 0 ? SubjectSumDetailSQL(true, FindCondition, SubjectSumRootCondition())
                   : SubjectSumDetailSQL(false, FindCondition,
                                         YearClassCodeCondition(CurrentNodeKey, level, QStringLiteral("B")));
    if (level > 0 && DetailOrderBy.isEmpty() && Columns.DetailSortCaptions.size() > 1) {
        const QString chosen = SelectOrderBy(Columns.DetailSortCaptions, Columns.DetailSortColumns,
                                             QStringLiteral("A"), SortTitle);
        if (!chosen.isEmpty())
            DetailOrderBy = chosen + SubjectSumOrderTail(TSubjectSumMode::Detail);
    }
    if (DetailOrderBy.isEmpty())
        DetailOrderBy = SubjectSumDefaultOrder(TSubjectSumMode::Detail);
    Query->CloseQuery();
    Query->SetSQLText(sql + DetailOrderBy);
    Query->OpenQuery();
}

void TStudentsSubjectSumForm::OpenAverages() {
    if (!RadioButton4->isChecked())
        return;
    NotYetOpened = false;
    DBGrid1->show();
    DBGrid2->hide();
    if (QySum->Editing())
        return;
    if (QySum->Active() && AverageNodeKey == CurrentNodeKey && !AverageOrderBy.isEmpty())
        return;
    const int level = nodeLevel();
    AverageNodeKey = CurrentNodeKey;
    const QString sql =
        level == 0 ? SubjectSumAverageSQL(true, FindCondition, SubjectSumRootCondition())
                   : SubjectSumAverageSQL(false, FindCondition,
                                          YearClassCodeCondition(CurrentNodeKey, level, QStringLiteral("B")));
    if (level > 0 && AverageOrderBy.isEmpty() && Columns.AverageSortCaptions.size() > 1) {
        const QString chosen =
            SelectOrderBy(Columns.AverageSortCaptions, Columns.AverageSortColumns, QString(), SortTitle);
        if (!chosen.isEmpty())
            AverageOrderBy = chosen + SubjectSumOrderTail(TSubjectSumMode::Averages);
    }
    if (AverageOrderBy.isEmpty())
        AverageOrderBy = SubjectSumDefaultOrder(TSubjectSumMode::Averages);
    QySum->CloseQuery();
    QySum->SetSQLText(sql + AverageOrderBy);
    QySum->OpenQuery();
}

// ------------------------------------------------------------------ printing and windows

void TStudentsSubjectSumForm::button_printClick() {
    // Each mode prints and exports its own rows under its own templates; the averages export
    // writes the averages with their own columns.
    const bool detail = RadioButton3->isChecked();
    const TPrintFieldsArray& fields = detail ? Columns.DetailPrintFields : Columns.AveragePrintFields;
    TQVQuery* rows = detail ? Query : QySum;
    PrintThroughChooser({.Title = detail ? QStringLiteral("设置学生考试成绩明细报表(报表模版)")
                                         : QStringLiteral("设置学生考试成绩平均分统计报表(报表模版)"),
                         .PrintIndex = detail ? QStringLiteral("StudentsSubjectSumForm1")
                                              : QStringLiteral("StudentsSubjectSumForm2"),
                         .Kind = 1,
                         .Fields = fields,
                         .PrintDataSet = rows,
                         .Export = true,
                         .ExportDataSet = rows,
                         .ExportName = detail ? QStringLiteral("学生考试成绩明细报表")
                                              : QStringLiteral("学生考试成绩平均分统计报表"),
                         .ExportNumbered = true,
                         .ExportFields = ExportColumns(fields)},
                        this);
}

void TStudentsSubjectSumForm::SpeedButton1Click() {
    TShowStudentsForm viewer(this);
    viewer.ShowDataSet = Query;
    viewer.FieldDataSet = QyStudentsField;
    viewer.YearClassDataSet = QyYearClass;
    ForceForegroundFocus(&viewer);
    viewer.exec();
}

void RegisterScoreStatisticsWindow() {
    QVWindowRegistry::RegisterWindow(QVWindowNames::StudentsSubjectSumForm,
                                     [](QWidget* owner) { return new TStudentsSubjectSumForm(owner); });
}
