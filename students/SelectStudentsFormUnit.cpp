/*
 * Runs the picker as a chain: class, then columns, then conditions, then rows. PickClassAndFind,
 * called on showing and by the find button, stores ClassKey, has BuildColumns fit the grid, query
 * and find dialog to the year in the key's first three characters, and turns the answer into
 * FindCondition. OpenStudents then builds the statement from ClassKey, FindCondition and OrderBy.
 * BuildColumns must come before the find dialog, which offers the fields it sets, and before
 * OpenStudents, because it closes the query.
 */
#include "students/SelectStudentsFormUnit.h"

#include "framework/QVDialogFrame.h"
#include "framework/QVFun.h"
#include "framework/QVGlobal.h"
#include "framework/QVModalResult.h"
#include "framework/QVNDBGrid.h"
#include "framework/QVQueryUnit.h"
#include "framework/QVValueFun.h"
#include "platform/db/TDatabase.h"
#include "platform/db/TField.h"
#include "platform/db/TSession.h"
#include "records/catalogue/FieldCatalogue.h"
#include "students/SelectStudentsYearClassFormUnit.h"
#include "students/profiles/StudentsCatalogueProfile.h"
#include "windowkit/find/FindFormDialogUnit.h"
#include "windowkit/find/QVFindPickers.h"
#include "windowkit/forms/QVChildUnit.h"
#include "windowkit/forms/QVFormCommands.h"

#include <QPushButton>
#include <QSqlQuery>
#include <cmath>

namespace {

const int FieldArrayLength = 68;
const QString UnverifiedStatus = QStringLiteral("未审核");
// A condition no record identifier meets: the list of a cancelled find.
const QString NoStudent = QStringLiteral("A.STUDENTS_RECORD_ID ='STUDENTS_RECORD_ID'");

} // namespace

TSelectStudentsForm::TSelectStudentsForm(QWidget* owner)
    : TQVAppPopForm(owner)
    , m_yearClassQuery(std::make_unique<TQVQuery>(this)) {
    setObjectName(QStringLiteral("SelectStudentsForm"));
    setWindowTitle(QStringLiteral("学生选择资料窗口"));
    setMinimumSize(900, 520);
    setMaximumSize(900, 520);
    resize(900, 520);
    for (QPushButton* button :
         {button_add, button_edit, button_delete, button_save, button_cancel, Button_Print})
        button->setVisible(false);
    button_find->setText(QStringLiteral("查找"));
    button_find->setEnabled(false);
    button_Ok->setText(QStringLiteral("确定"));

    QyYearClass = m_yearClassQuery.get();
    QyYearClass->Name = QStringLiteral("QyYearClass");
    QyYearClass->SetSQLText(QStringLiteral("SELECT * FROM QV_YEAR_CLASS_TABLE"));
    QVChild->AddDataSet(QyYearClass);

    Query->SetTableName(QStringLiteral("QV_STUDENTS_TABLE"));
    // Stands in until OpenStudents puts in the statement for the class picked.
    Query->SetSQLText(QStringLiteral("SELECT A.* FROM QV_STUDENTS_TABLE A WHERE A.YEAR_CLASS_ID = 'NO'"));
    Query->AddLookupField(QStringLiteral("CLASS_NAME"), QStringLiteral("YEAR_CLASS_ID"), QyYearClass,
                          QStringLiteral("YEAR_CLASS_ID"), QStringLiteral("YEAR_CLASS_NAME"));

    FindFormDialog = new TFindFormDialog(this);
    FindFormDialog->setObjectName(QStringLiteral("FindFormDialog"));
    FindFormDialog->Caption = QStringLiteral("学生资料");
    FindFormDialog->PopupWindow = PickStudentsTextFieldByName;

    DBGrid->OnApplyCellAttr = [this](TField*, TGridCanvas& canvas, TGridDrawState state) {
        const TField* status = Query->FindField(QStringLiteral("STATUS"));
        if (!status || canvas.Row < 0 || Query->RowText(canvas.Row, status) != UnverifiedStatus)
            return;
        // A selected row gets only another font colour and keeps the selection's background; other
        // unverified rows get both colours.
        if (state.testFlag(gdSelected)) {
            canvas.FontColor = TColorToQColor(0xDCFFD0);
        } else {
            canvas.Brush = TColorToQColor(0xF2FED8);
            canvas.FontColor = Qt::black;
        }
    };
    // Comes last, when the queries, the lookup and the find dialog that FormCreate works with
    // exist.
    Create();
}

// Defined here because the header only forward-declares TQVQuery, and unique_ptr needs the
// complete type to delete it.
TSelectStudentsForm::~TSelectStudentsForm() = default;

void TSelectStudentsForm::FormCreate() {
    TQVAppPopForm::FormCreate();
    Query->SetStatusEditValue(UnverifiedStatus);
    FindFormDialog->ColorOnFocus = GColorOnFocus;
    FindFormDialog->ColorNotOnFocus = GEditColor;
    FindFormDialog->Color = GEditColor;
    FindFormDialog->OffersAllData = true;
    DBGrid->ShowEmptyRows = true;
    // The grid's layouts are keyed by the school year of the class picked (BuildColumns).
    DBGrid->LayoutTable = StudentsPickerLayout().Table;
    DBGrid->LayoutDatabase = TSession::MainDatabaseName;
    DBGrid->UserId = GUserId;
    DBGrid->SaveFieldOrder = true;
    QyYearClass->OpenQuery();
}

void TSelectStudentsForm::FormShow() {
    TQVAppPopForm::FormShow();
    // Enabled before the pickers open: if the class picker is cancelled, this button is the way to
    // start again.
    button_find->setEnabled(true);
    PickClassAndFind();
}

void TSelectStudentsForm::BuildColumns(const QString& yearId) {
    // Another class of the same year, such as one whose key has the same first three characters,
    // keeps the columns as they are.
    if (yearId == m_columnsYear)
        return;
    // The layout is flushed while FormName still names the previous year; after the next
    // assignment it would belong to the new one.
    m_columnsYear = yearId;
    // Each user's columns of the year's fields, kept apart from those of another year's.
    DBGrid->FlushLayout();
    DBGrid->FormName = StudentsPickerLayout().FormName(yearId);
    // The school year's catalogue; a year that has none shows the default one.
    const TCatalogueProfile& profile = StudentsCatalogueProfile();
    QList<TCatalogueRow> rows = ReadCatalogue(TDatabase::byName(TSession::MainDatabaseName), profile, yearId);
    if (rows.isEmpty())
        rows = profile.Defaults;

    FieldsData = TFieldsDataArray();
    FieldsData.setLength(FieldArrayLength);
    FieldsData[0] = StudentsStatusColumn(QStringLiteral("A"));
    FieldsData[1] = StudentsClassColumn();
    int next = 2;
    bool note = false;
    QStringList order{QStringLiteral("STATUS"), QStringLiteral("CLASS_NAME")};
    for (const TCatalogueRow& row : rows) {
        // Seven slots stay free: catalogue rows fill indexes 2 to 60, so 59 at most, the added
        // note may take 61, and 62 to 67 remain for the audit columns. Rows beyond that are left
        // out.
        if (next >= FieldArrayLength - 7)
            break;
        // Set only for rows that got a slot, so a note row past the limit still gets the default
        // note column below.
        note = note || row.FieldName == QLatin1String("STUDENTS_TEXT_NOTE");
        FieldsData[next++] = CatalogueFieldColumn(profile, row);
        order << row.FieldName;
    }
    // The note is found as text, once, under the default layout's caption where the year's
    // layout has none: the picker never names a field by another school year's caption.
    if (!note)
        FieldsData[next++] =
            TFieldsData{.FieldName = QStringLiteral("STUDENTS_TEXT_NOTE"),
                        .Caption = CatalogueCaption(profile.Defaults, QStringLiteral("STUDENTS_TEXT_NOTE")),
                        .Kind = QStringLiteral("C"),
                        .TableAlias = QStringLiteral("A"),
                        .FindType = QStringLiteral("T"),
                        .Visible = true};
    for (const TFieldsData& audit : StudentsAuditColumns())
        FieldsData[next++] = audit;
    // The field definitions change under a closed query; OpenStudents opens it again with them.
    Query->CloseQuery();
    Query->FieldOrder = order;
    Query->SetFieldsData(FieldsData);
    DBGrid->SetFieldsData(FieldsData);
    FindFormDialog->SetFieldsData(FieldsData);
}

void TSelectStudentsForm::button_findClick() {
    PickClassAndFind();
}

void TSelectStudentsForm::PickClassAndFind() {
    // Without a picker, or when it is cancelled, the previous class, columns and rows stay
    // untouched.
    if (!ClassPicker || ExecFor(*ClassPicker, this) != mrOk)
        return;
    ClassKey = ClassPicker->YearClassId;
    BuildColumns(ClassKey.left(3));
    if (const std::optional<TFindAnswer> answer = FindFormDialog->Ask()) {
        FindCondition = answer->Condition;
    } else {
        // A cancelled find still opens the new class, but with no rows, so the list never shows
        // students of the class picked before.
        FindCondition = NoStudent;
        OrderBy = QStringLiteral(" ORDER BY A.STUDENTS_ID");
    }
    OpenStudents();
}

void TSelectStudentsForm::OpenStudents() {
    QString sql = QStringLiteral("SELECT A.* FROM QV_STUDENTS_TABLE A WHERE ");
    if (!FindCondition.isEmpty())
        sql += FindCondition + QStringLiteral(" AND ");
    // The class limit applies whatever was found. With an empty FindCondition the statement ends
    // "WHERE A.YEAR_CLASS_ID = :CLASS_KEY ORDER BY ...", which lists the whole class; OrderBy
    // brings its own leading space.
    sql += QStringLiteral("A.YEAR_CLASS_ID = :CLASS_KEY") + OrderBy;
    Query->CloseQuery();
    Query->SetSQLText(sql);
    Query->ParamByName(QStringLiteral("CLASS_KEY")) = ClassKey;
    Query->OpenQuery();
}

void TSelectStudentsForm::button_OkClick() {
    // The query is closed until a class is picked and empty after a cancelled find; neither leaves
    // a row for the creator to read.
    if (!Query->Active() || Query->IsEmpty()) {
        ShowPrompt(QStringLiteral("必须选择一个学生"));
        return;
    }
    ConfirmChoice(this, true);
}

void TSelectStudentsForm::DBGridDblClick() {
    // Takes the same check as the button, so a double click in an empty list only prompts.
    button_OkClick();
}
