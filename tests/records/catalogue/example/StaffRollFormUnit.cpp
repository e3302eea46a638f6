#include "tests/records/catalogue/example/StaffRollFormUnit.h"

#include "framework/QVGlobal.h"
#include "framework/QVNDBGrid.h"
#include "framework/QVPlaceWidget.h"
#include "framework/QVQueryUnit.h"
#include "platform/db/TSession.h"
#include "records/catalogue/CatalogueList.h"
#include "records/slots/SlotDesignerFormUnit.h"
#include "staff/layout/profiles/StaffLayoutProfiles.h"
#include "tests/records/support/ProbeCatalogueProfiles.h"
#include "windowkit/find/FindFormDialogUnit.h"
#include "windowkit/forms/QVChildUnit.h"

#include <QToolButton>

TStaffRollForm::TStaffRollForm(QWidget* owner)
    : TQVDForm(owner)
    , m_fieldQuery(std::make_unique<TQVQuery>(this)) {
    setObjectName(QStringLiteral("StaffRollForm"));
    setWindowTitle(QStringLiteral("教师资料录入编辑窗口"));
    ComposeName = QStringLiteral("基本资料录入编辑");
    ProgramName = QStringLiteral("教师资料录入编辑");

    // The list, and the catalogue query it follows; the kit closes both with the window.
    Query->SetTableName(QStringLiteral("QV_EMPLOYEE_TABLE"));
    Query->SetSQLText(
        QStringLiteral("SELECT B.COMPANY_NAME AS COMPANY_DEPT_NAME, A.* FROM QV_EMPLOYEE_TABLE A "
                       "LEFT JOIN SYS_COMPANY_TABLE B ON A.COMPANY_ID = B.COMPANY_ID "
                       "ORDER BY A.EMPLOYEE_ID"));
    QyFieldName = m_fieldQuery.get();
    QyFieldName->Name = QStringLiteral("QyFieldName");
    QVChild->AddDataSet(QyFieldName);

    // The grid, whose columns every user keeps his own way under the window's name.
    DBGrid1 = PlaceWidget<TQVNDBGrid>(Panel1, "DBGrid1", QRect(4, 4, 740, 390));
    DBGrid1->SetDataSet(Query);
    Query->DBNGride = DBGrid1;
    DBGrid1->FormName = objectName();
    DBGrid1->LayoutTable = QStringLiteral("SYS_EMPLOYEE_DBGRID_TABLE");
    DBGrid1->LayoutDatabase = TSession::MainDatabaseName;
    DBGrid1->UserId = GUserId;
    DBGrid1->SaveFieldOrder = true;
    FindFormDialog = new TFindFormDialog(this);
    FindFormDialog->setObjectName(QStringLiteral("FindFormDialog"));

    // The catalogue: the member's profile over the window's catalogue query, list and grid.
    m_catalogue = std::make_unique<TCatalogueList>(StaffCatalogueProbe(), QyFieldName, Query, DBGrid1);

    Button_Other->setText(QStringLiteral("设 置"));
    Button_Other->setVisible(true);
    connect(Button_Other, &QToolButton::clicked, this, &TStaffRollForm::Button_OtherClick);
    Create();
}

TStaffRollForm::~TStaffRollForm() = default;

void TStaffRollForm::FormShow() {
    TQVDForm::FormShow();
    // The catalogue (the defaults written when it has none), then the list by it.
    m_catalogue->Load();
    applyCatalogue();
    Query->OpenQuery();
}

void TStaffRollForm::applyCatalogue() {
    m_catalogue->ApplyFieldOrder();
    m_catalogue->ApplyColumns(FindFormDialog);
}

void TStaffRollForm::Button_OtherClick() {
    // After a change the kit reads the catalogue again and drops every user's columns; the
    // window rebuilds its own and opens its list again.
    m_catalogue->Design([] { return std::make_unique<TSlotDesignerForm>(StaffSlotDesignerProfile()); },
                        [this] { applyCatalogue(); }, [this] { Query->OpenQuery(); });
}
