#include "tests/windowkit/forms/example/OptionsFormUnit.h"

#include "framework/QVDataSourceUnit.h"
#include "framework/QVEditUnit.h"
#include "framework/QVNDBGrid.h"
#include "framework/QVPlaceWidget.h"
#include "framework/QVQueryUnit.h"
#include "platform/db/TUpdateSQL.h"
#include "windowkit/forms/QVPageControl.h"

#include <QToolButton>

TOptionsForm::TOptionsForm(QWidget* owner)
    : TQVDForm(owner) {
    // The component name, which is also the window's registered name, and the caption.
    setObjectName(QStringLiteral("OptionsForm"));
    setWindowTitle(QStringLiteral("选项录入编辑窗口"));
    // The program whose rights the kit looks up and applies to the tool bar.
    ComposeName = QStringLiteral("学生资料管理");
    ProgramName = QStringLiteral("学生资料录入编辑");

    // The editing query the kit made: its table, statement, update statements and fields.
    Query->SetTableName(QStringLiteral("SYS_ID_TABLE"));
    Query->SetSQLText(QStringLiteral("SELECT NAME_ID, AUTO_ID FROM SYS_ID_TABLE ORDER BY NAME_ID"));
    UpdateSQL1->ModifySQL =
        QStringList{QStringLiteral("update SYS_ID_TABLE"), QStringLiteral("set AUTO_ID = :AUTO_ID"),
                    QStringLiteral("where NAME_ID = :OLD_NAME_ID")};
    Query->SetFieldsData(TFieldsDataArray{
        {.FieldName = QStringLiteral("NAME_ID"),
         .Caption = QStringLiteral("选项"),
         .Width = 20,
         .Kind = QStringLiteral("C"),
         .Visible = true},
        {.FieldName = QStringLiteral("AUTO_ID"),
         .Caption = QStringLiteral("是否"),
         .Width = 8,
         .Kind = QStringLiteral("C"),
         .Visible = true},
    });

    // The controls, on the panel the kit left for them, bound to the kit's data source.
    Pages = PlaceWidget<TQVPageControl>(Panel1, "Pages", QRect(4, 4, 740, 390));
    auto* listPage = new QWidget;
    auto* valuePage = new QWidget;
    Pages->addTab(listPage, QStringLiteral("选项列表"));
    Pages->addTab(valuePage, QStringLiteral("选项内容"));
    Grid = PlaceWidget<TQVNDBGrid>(listPage, "DBGrid", QRect(4, 4, 720, 320));
    Grid->SetDataSet(Query);
    Query->DBNGride = Grid;
    Value = PlaceWidget<TQVDBEdit>(listPage, "QVDBEdit1", QRect(4, 330, 120, 21));
    Value->SetDataSource(DS);
    Value->SetDataField(QStringLiteral("AUTO_ID"));
    Pages->DataSource1 = DS;
    Pages->Init();

    // The four moves are hidden unless a window shows them.
    for (QToolButton* button : {button_First, button_Prior, button_next, button_Last})
        button->setVisible(true);
    Create();
}

void TOptionsForm::FormShow() {
    TQVDForm::FormShow();
    Query->OpenQuery();
}
