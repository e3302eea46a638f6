/*
 * Takes the school name and the first administrator's number, name and password, and stores the
 * whole setup in one database transaction. Button_OkClick drives it: it checks the fields, opens
 * the transaction, writes the school, user and rights, asks for the kind of school and the
 * numbering options, adds the template rows and commits. The session globals and the saved input
 * method are set after the commit, so a failed try leaves them alone. The constructor builds the
 * widgets and then calls FormCreate, while eventFilter gives the fields and buttons their F3, F4
 * and Enter keys.
 */
#include "app/EnrolFormUnit.h"

#include "framework/QVAuditColumns.h"
#include "framework/QVBareValue.h"
#include "framework/QVDialogFrame.h"
#include "framework/QVEditUnit.h"
#include "framework/QVFun.h"
#include "framework/QVGlobal.h"
#include "framework/QVMessageSink.h"
#include "framework/QVModalResult.h"
#include "framework/QVThreadUnit.h"
#include "framework/QVTypes.h"
#include "install/TShippedTemplates.h"
#include "platform/base/Exceptions.h"
#include "platform/db/TDatabase.h"
#include "platform/db/TSession.h"
#include "platform/db/TTransaction.h"
#include "platform/shell/TImeService.h"
#include "windowkit/choose/QVChooseFun.h"
#include "windowkit/choose/SetAutoIDFormUnit.h"
#include "windowkit/forms/QVAppFun.h"
#include "windowkit/forms/QVPictures.h"

#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QScopeGuard>
#include <array>

namespace {

// One row for SYS_PRINT_NAME_TABLE. Plain literal pointers allow the table to be constexpr;
// writeTemplateRows turns them into QString when it binds them.
struct TemplateRow {
    // Differs in each row, from 200700000007 to 200700000014.
    const char* printId;
    // Not unique: EmployeeFormMaster1 stands in two rows, which differ in printId and printName.
    const char* printIndex;
    // UTF-16, because the names are Chinese; the other three fields are read as Latin-1 and must
    // stay plain ASCII.
    const char16_t* printName;
    // "MD" for the template with a master and detail rows, "M" for the others.
    const char* printType;
};

// The report templates that the list windows' print commands expect; their files ship in the
// database folder. The score notice fills the student as its master and the terms as its
// detail rows, with the field list the score window gives master-detail templates.
constexpr std::array<TemplateRow, 8> TemplateRows{{
    {"200700000007", "StudentsForm1", u"学生资料报表", "M"},
    {"200700000008", "StudentsForm2", u"学生登记表", "M"},
    {"200700000009", "EmployeeFormMaster2", u"教师登记表", "M"},
    {"200700000010", "EmployeeFormMaster1", u"教师资料", "M"},
    {"200700000011", "EmployeeFormMaster1", u"教师保险及薪金资料", "M"},
    {"200700000012", "StudentsSubjectSumForm1", u"学生考试成绩", "M"},
    {"200700000013", "StudentsSubjectSumForm2", u"学生考试成绩统计", "M"},
    {"200700000014", "SelectStudentsSubjectForm", u"学生考试成绩通知单", "MD"},
}};

// The (group, program) pairs of every program the administrator is granted.
constexpr std::array<std::pair<int, int>, 9> RightPairs{
    {{1, 1}, {1, 2}, {1, 3}, {1, 4}, {1, 5}, {2, 1}, {2, 2}, {3, 1}, {3, 2}}};

} // namespace

// The order in which the widgets are created matters: Qt uses it as the tab order, and Enter moves
// along it through focusNextChild.
TEnrolForm::TEnrolForm(QWidget* parent)
    : TQVDialog(parent) {
    setObjectName(QStringLiteral("EnrolForm"));
    setWindowTitle(QStringLiteral("注册窗口"));
    setFixedSize(487, 248);

    Image1 = new QLabel(this);
    Image1->setObjectName(QStringLiteral("Image1"));
    Image1->setGeometry(8, 8, 170, 232);
    Image1->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    Image1->setPixmap(QVPictures::School(168, 230));

    auto label = [this](const char* name, const QString& text, const QRect& geometry) {
        auto* l = new QLabel(text, this);
        l->setObjectName(QString::fromLatin1(name));
        l->setGeometry(geometry);
        return l;
    };
    // Each edit made here gets this dialog as its event filter. A field created without it would
    // not answer F3 and F4 through eventFilter, nor move on at Enter.
    auto edit = [this](const char* name, int maxBytes, const QRect& geometry) {
        auto* e = new TQVEdit(this);
        e->setObjectName(QString::fromLatin1(name));
        e->SetMaxLength(maxBytes);
        e->setGeometry(geometry);
        e->installEventFilter(this);
        return e;
    };
    Label11 = label("Label11", QStringLiteral("自己输入:单位名称、 用户编号、用户姓名、口令等！"),
                    QRect(192, 12, 288, 20));
    Label1 = label("Label1", QStringLiteral("单位名称"), QRect(192, 46, 60, 20));
    // The fields are created in screen order, not in the order of their numbers: QVEdit1, QVEdit4,
    // QVEdit5, QVEdit2, QVEdit3. Enter in the last one goes to Button_Ok, since the hidden combo
    // box takes no focus.
    QVEdit1 = edit("QVEdit1", 40, QRect(258, 44, 218, 22));
    Label2 = label("Label2", QStringLiteral("用户编号"), QRect(192, 76, 60, 20));
    QVEdit4 = edit("QVEdit4", 6, QRect(258, 74, 110, 22));
    Label3 = label("Label3", QStringLiteral("用户姓名"), QRect(192, 106, 60, 20));
    QVEdit5 = edit("QVEdit5", 20, QRect(258, 104, 218, 22));
    Label4 = label("Label4", QStringLiteral("口令"), QRect(192, 136, 60, 20));
    QVEdit2 = edit("QVEdit2", 10, QRect(258, 134, 110, 22));
    Label5 = label("Label5", QStringLiteral("口令确认"), QRect(192, 166, 60, 20));
    QVEdit3 = edit("QVEdit3", 10, QRect(258, 164, 110, 22));
    for (TQVEdit* password : {QVEdit2, QVEdit3}) {
        password->setEchoMode(QLineEdit::Password);
        // 42 is the character code of the asterisk, drawn in place of each typed character.
        password->setStyleSheet(QStringLiteral("lineedit-password-character: 42"));
    }
    // The user number is kept in upper case as it is typed.
    connect(QVEdit4, &QLineEdit::textEdited, this, [this](const QString& text) {
        // Text that is already upper case is left alone, so ordinary typing is not disturbed. The
        // setText below emits textChanged but not textEdited, so this handler does not call
        // itself.
        if (text == text.toUpper())
            return;
        // setText moves the cursor to the end, so the position is kept and put back. Typing b
        // between A and C gives "AbC" with the cursor at 2; it becomes "ABC" with the cursor still
        // at 2.
        const int cursor = QVEdit4->cursorPosition();
        QVEdit4->setText(text.toUpper());
        QVEdit4->setCursorPosition(cursor);
    });

    Label10 = label("Label10", QStringLiteral("输入法"), QRect(192, 196, 60, 20));
    Label10->hide();
    QVComboBox1 = new TQVComboBox(this);
    QVComboBox1->setObjectName(QStringLiteral("QVComboBox1"));
    QVComboBox1->setEditable(false);
    QVComboBox1->setGeometry(258, 194, 218, 22);
    QVComboBox1->installEventFilter(this);
    // Hidden but still in use: FormCreate fills the list, and Button_OkClick stores its current
    // text as the input method. With no choice by the user, that is the first entry added.
    QVComboBox1->hide();

    Button_Ok = new QPushButton(QStringLiteral("确认F3"), this);
    Button_Ok->setObjectName(QStringLiteral("Button_Ok"));
    Button_Ok->setGeometry(282, 206, 90, 30);
    Button_Close = new QPushButton(QStringLiteral("关闭F4"), this);
    Button_Close->setObjectName(QStringLiteral("Button_Close"));
    Button_Close->setGeometry(386, 206, 90, 30);
    // The buttons need the filter too, or F3 and F4 would stop working once the focus is on one of
    // them.
    for (QPushButton* button : {Button_Ok, Button_Close})
        button->installEventFilter(this);
    connect(Button_Ok, &QPushButton::clicked, this, &TEnrolForm::Button_OkClick);
    connect(Button_Close, &QPushButton::clicked, this, &TEnrolForm::Button_CloseClick);

    // Reports progress while writeTemplateRows runs, which starts and stops it.
    QVThread = new TQVThread(this);
    QVThread->setObjectName(QStringLiteral("QVThread"));
    QVThread->Caption = QStringLiteral("正在建立报表数据......");

    // Must come last, because it uses the edits and the combo box created above.
    FormCreate();
}

TEnrolForm::~TEnrolForm() = default;

// Applies the program's colours and fills the input method list. The colours are read once, here,
// so a later change of the globals does not reach an open window.
void TEnrolForm::FormCreate() {
    for (TQVEdit* e : {QVEdit1, QVEdit4, QVEdit5, QVEdit2, QVEdit3})
        e->SetColor(GEditColor);
    QVComboBox1->SetColor(GEditColor);
    QVComboBox1->NormalColor = GEditColor;
    QVComboBox1->ColorOnFocus = GColorOnFocus;
    for (const TImeInfo& ime : TImeService::Current().Installed())
        QVComboBox1->addItem(ime.Name);
    // The two blank entries follow the installed input methods. Where none is installed the
    // current text is therefore empty, and an empty name is stored.
    QVComboBox1->addItem(QString());
    QVComboBox1->addItem(QString());
}

// The focus is set when the window is shown, so entry starts at the school name whatever had the
// focus before.
void TEnrolForm::showEvent(QShowEvent* event) {
    TQVDialog::showEvent(event);
    QVEdit1->setFocus();
}

// Handles key presses of the widgets it was installed on and passes other events to the base
// class. Returning true ends the event there, so the widget itself does not see the key.
bool TEnrolForm::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() != QEvent::KeyPress)
        return TQVDialog::eventFilter(watched, event);
    switch (static_cast<QKeyEvent*>(event)->key()) {
    case Qt::Key_F3:
        // Goes through click(), so the key takes the same path as the mouse and does nothing while
        // the button is disabled.
        Button_Ok->click();
        return true;
    case Qt::Key_F4:
        Button_Close->click();
        return true;
    case Qt::Key_Return:
    case Qt::Key_Enter:
        // In a field Enter means "next field". Consuming it keeps it from the dialog, which could
        // press its default button with the form half filled. On a button it falls through to the
        // usual handling.
        if (watched == QVComboBox1 || qobject_cast<TQVEdit*>(watched)) {
            focusNextChild();
            return true;
        }
        break;
    default:
        break;
    }
    return TQVDialog::eventFilter(watched, event);
}

void TEnrolForm::Button_CloseClick() {
    done(mrCancel);
}

// Runs the whole setup. A failed check or a failed write returns with the window open and its
// fields as typed; done(mrOk) is reached only after the commit.
void TEnrolForm::Button_OkClick() {
    // Listed in screen order, because the loop stops at the first empty field, reports it and puts
    // the focus there. Text of blanks counts as empty.
    const std::array<std::tuple<TQVEdit*, QString>, 5> required{{
        {QVEdit1, QStringLiteral("必须输入企业名称")},
        {QVEdit4, QStringLiteral("必须输入用户编号")},
        {QVEdit5, QStringLiteral("必须输入用户姓名")},
        {QVEdit2, QStringLiteral("必须输入用户口令")},
        {QVEdit3, QStringLiteral("必须确认用户口令")},
    }};
    for (const auto& [control, message] : required) {
        if (control->text().trimmed().isEmpty()) {
            ShowPrompt(message);
            control->setFocus();
            return;
        }
    }
    // Both sides are compared as trimmed, since the trimmed password is what gets stored: "abc"
    // and "abc " agree.
    if (QVEdit2->text().trimmed() != QVEdit3->text().trimmed()) {
        ShowPrompt(QStringLiteral("口令确认错误"));
        QVEdit2->setFocus();
        return;
    }
    const QString school = QVEdit1->text().trimmed();
    // The administrator's number and name are kept apart from the other users', as the users
    // window keeps them: one stored with blanks by an earlier version is the same user.
    const QString number = BareValue(QVEdit4->text()).toUpper();
    const QString name = BareValue(QVEdit5->text());
    // Trimmed here as the logon window trims its own entry; the two must stay alike, or a password
    // typed with outer blanks would not match at logon.
    const QString password = QVEdit2->text().trimmed();

    // Everything the setup writes stands or falls together: a failure leaves the installation as
    // it was and the window open for another try. The account is announced only once it is
    // stored.
    try {
        // Lives inside the try block, so both the early return and an exception leave its scope
        // before commit is reached.
        TTransaction transaction(TDatabase::byName(TSession::MainDatabaseName));
        // False means the reason has already been shown, so nothing more is reported here.
        if (!registerSchoolAndAdministrator(school, number, name, password))
            return;
        chooseSchoolType();
        {
            // The result of exec is not read: however the options window is closed, the setup goes
            // on. The inner braces destroy that window before the template rows are written.
            TSetAutoIDForm options(DialogOwner());
            options.exec();
        }
        writeTemplateRows();
        transaction.commit();
    } catch (const std::exception& error) {
        ShowFailure(QStringLiteral("注册过程发生错误，没有保存任何注册资料"), error);
        return;
    }
    // Takes the window off the screen before the account is announced; done(mrOk) at the end still
    // sets the result.
    hide();

    MessageSink().Show(TMessageKind::Success, QStringLiteral("提示信息"),
                       QStringLiteral("您的用户名称是：") + QVEdit5->text() + QStringLiteral("\n\r") +
                           QStringLiteral("用户编号是：") + QVEdit4->text() + QStringLiteral("\n\r") +
                           QStringLiteral("您的口令是：") + QVEdit2->text() + QStringLiteral("       "),
                       nullptr);

    // The score printouts the installation wrote are those of the kind of school now chosen.
    TShippedTemplates::FitSchoolKind(TSession::aliasPath(TSession::MainAlias));

    // From here the new administrator counts as logged on, with the same values that were stored:
    // the number in upper case, and GIsSysUser matching the '是' written to SYS_USER.
    GIsSysUser = true;
    GUserName = name;
    GUserId = number;
    GImeName = QVComboBox1->currentText();
    GFirstRun = true;
    GCompanyName = school;
    // The logon window reads this setting back into GImeName at later starts.
    WriteRegString(QStringLiteral("QVStudentsImes"), QVComboBox1->currentText());
    done(mrOk);
}

// Writes through the caller's transaction and does not commit. The school is row G001: with a
// count of 0 it is inserted, otherwise its name is updated, so a setup over existing data makes no
// second row. Typed texts are bound to the ? marks, not joined into the SQL.
bool TEnrolForm::registerSchoolAndAdministrator(const QString& school, const QString& number,
                                                const QString& name, const QString& password) {
    const QString db = TSession::MainDatabaseName;
    // Only the school row takes the name: the departments share the table.
    const bool schoolOk =
        GetSqlNumber(db, QStringLiteral(
                             "SELECT COUNT(COMPANY_ID) FROM SYS_COMPANY_TABLE WHERE COMPANY_ID = 'G001'")) > 0
            ? ExecSql(
                  db,
                  QStringLiteral("UPDATE SYS_COMPANY_TABLE SET COMPANY_NAME = ? WHERE COMPANY_ID = 'G001'"),
                  {school})
            : ExecSql(
                  db,
                  QStringLiteral("INSERT INTO SYS_COMPANY_TABLE(COMPANY_ID,PRIOR_ID,COMPANY_NAME,ORDER_ID) "
                                 "VALUES('G001','G002',?,1)"),
                  {school});
    if (!schoolOk) {
        ShowExecSqlFailure(QStringLiteral("企业名称注册错误"));
        return false;
    }
    // Removes a user already stored under this number, so that the insert below replaces that
    // account instead of adding a second one. With no such user it deletes nothing.
    ExecSql(db,
            QStringLiteral("DELETE  FROM SYS_USER_TABLE WHERE ") + BareValueEquals(QStringLiteral("USE_ID")),
            {number});
    // %1 and %2 become the audit column names. The name is bound twice, as the user's own and as
    // the creator's, because the first administrator has no other creator.
    if (!ExecSql(db,
                 QStringLiteral(
                     "INSERT INTO SYS_USER_TABLE(USE_PASSWORD,USE_ID,USE_NAME,SYS_USER,STOP_RIGHT,%1,%2) "
                     "VALUES(?,?,?,'是','有效',?,?)")
                     .arg(AuditColumn::CreateName, AuditColumn::CreateDate),
                 {password, number, name, name, GToday})) {
        ShowExecSqlFailure(QStringLiteral("用户注册错误"));
        return false;
    }
    // Has no WHERE: the rights of every user go, not just this one's. The loop then grants the
    // administrator the nine pairs, groups 1 to 3 with five, two and two programs, with each right
    // set to '是'.
    if (ExecSql(db, QStringLiteral("DELETE FROM SYS_RIGHT_TABLE"))) {
        for (const auto& [group, program] : RightPairs)
            ExecSql(db,
                    QStringLiteral(
                        "INSERT INTO SYS_RIGHT_TABLE(USE_ID,COMPOSE_ID,PROGRAM_ID,ADD_RIGHT,EDIT_RIGHT,"
                        "DElETE_RIGHT,BROWSE_RIGHT,PRINT_RIGHT,VERIFY_RIGHT,CURRENCY_RIGHT)"
                        "VALUES(?,?,?,'是','是','是','是','是','是','是')"),
                    {number, group, program});
    }
    return true;
}

void TEnrolForm::chooseSchoolType() {
    // The first text is the primary school, so a choice of 1 stores YesText under "小学"; any other
    // result stores NoText.
    const int choice = ChooseOneOfTwoDefault(1, QStringLiteral("管理小学挡案"),
                                             QStringLiteral("管理中学挡案"), QStringLiteral("操作选择"));
    WriteSysOption(QStringLiteral("小学"), choice == 1 ? YesText : NoText);
}

// Inserts the eight template rows one at a time, showing progress. A normal return lets the caller
// commit, even after a row was refused; an exception makes the caller give up the whole setup.
void TEnrolForm::writeTemplateRows() {
    // The same database the caller's transaction was opened on, so the rows belong to that
    // transaction.
    const TDatabase& database = TDatabase::byName(TSession::MainDatabaseName);
    QVThread->SetMax(5);
    QVThread->SetProgressBar1(true);
    QVThread->Start();
    // Stops the progress display on each way out, including the rethrow below.
    const auto stop = qScopeGuard([this] { QVThread->Stop(); });
    int position = 0;
    for (const TemplateRow& row : TemplateRows) {
        QVThread->SetPosition(++position);
        // The try is inside the loop so that one refused row can be judged by its cause while the
        // rows before it stay written.
        try {
            database.exec(
                QStringLiteral("INSERT INTO SYS_PRINT_NAME_TABLE (PRINT_INDEX, PRINT_ID, PRINT_NAME, "
                               "PRINT_TYPE) VALUES (?, ?, ?, ?)"),
                {QString::fromLatin1(row.printIndex), QString::fromLatin1(row.printId),
                 QString::fromUtf16(row.printName), QString::fromLatin1(row.printType)});
        } catch (const std::exception& error) {
            // A disk that refuses the rows fails the setup. Any other failure (a row the register
            // holds already) keeps the rows written before, and the setup completes without the
            // rest.
            if (!FailureCause(error).isEmpty())
                throw;
            // Stopped before the failure is reported, so that the progress display is not still
            // running behind the message. The guard calls Stop again on return.
            QVThread->Stop();
            ShowFailure(QStringLiteral("报表建立过程发生错误"), error);
            return;
        }
    }
}
