#include "app/MainFormUnit.h"

#include "app/AboutFormUnit.h"
#include "app/HelpFormUnit.h"
#include "app/QVMainUnit.h"
#include "app/maintenance/BackupCommandsUnit.h"
#include "app/maintenance/StartupRecoveryUnit.h"
#include "framework/QVApplication.h"
#include "framework/QVClock.h"
#include "framework/QVEditUnit.h"
#include "framework/QVFun.h"
#include "framework/QVGlobal.h"
#include "framework/QVModalResult.h"
#include "framework/SelectReportFormUnit.h"
#include "platform/base/Exceptions.h"
#include "platform/db/TDatabase.h"
#include "platform/db/TSession.h"
#include "platform/desktop/QtDialog.h"
#include "platform/files/ViewingCopies.h"
#include "platform/gui/PictureFile.h"
#include "windowkit/choose/SelectImesFormUnit.h"
#include "windowkit/choose/SetAutoIDFormUnit.h"
#include "windowkit/forms/QVAppFun.h"
#include "windowkit/forms/QVChildUnit.h"
#include "windowkit/forms/QVExceptionUnit.h"
#include "windowkit/forms/QVGuards.h"
#include "windowkit/forms/QVPictures.h"
#include "windowkit/forms/QVProductTitle.h"
#include "windowkit/forms/QVWindowNames.h"
#include "windowkit/forms/QVWindowRegistry.h"

#include <QAction>
#include <QApplication>
#include <QColorDialog>
#include <QFont>
#include <QFrame>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QMouseEvent>
#include <QPixmap>
#include <QRadioButton>
#include <QScreen>
#include <QShowEvent>
#include <QStatusBar>
#include <QTimer>
#include <QToolBar>
#include <QToolButton>
#include <cmath>
#include <stdexcept>

namespace {

// A picture file that cannot be read as a picture.
class EInvalidGraphic : public Exception {
public:
    using Exception::Exception;
    QString className() const override { return QStringLiteral("EInvalidGraphic"); }
};

// The background picture, upright as the file says it stands.
QPixmap backgroundPicture(const QString& path) {
    const PictureFile::TRead picture = PictureFile::Read(path, {}, PictureFile::ScreenRoom());
    if (!picture.Reason.isEmpty())
        throw EInvalidGraphic(QStringLiteral("图像文件不能读入: ") + path + QStringLiteral("\r\n") +
                              picture.Reason);
    return QPixmap::fromImage(picture.Image);
}

int roundHalfEven(double value) {
    return int(std::lrint(value));
}

void paint(QWidget* widget, const QColor& colour) {
    widget->setAutoFillBackground(true);
    QPalette palette = widget->palette();
    palette.setColor(QPalette::Window, colour);
    widget->setPalette(palette);
}

template <typename T> T* named(T* object, const char* name) {
    object->setObjectName(QString::fromLatin1(name));
    return object;
}

const QString CloseOthersPrompt = QStringLiteral("请先关闭其它的窗口");

} // namespace

const QList<TMenuCommand>& TMainForm::MenuCommands() {
    using namespace QVWindowNames;
    using enum TMenuCheck;
    static const QList<TMenuCommand> commands = {
        {.action = "N100",
         .name = StudentsForm,
         .window = true,
         .check = BrowseRight,
         .group = QStringLiteral("学生资料管理"),
         .program = QStringLiteral("学生资料录入编辑"),
         .exclusive = false,
         .shortcuts = {"ToolButton5", "Image13"}},
        {.action = "N1",
         .name = StudentsSubjectSumForm,
         .window = true,
         .check = BrowseRight,
         .group = QStringLiteral("学生资料管理"),
         .program = QStringLiteral("学生成绩统计查询"),
         .exclusive = false,
         .shortcuts = {"ToolButton6", "Image22"}},
        {.action = "N14",
         .name = DeptForm,
         .window = true,
         .check = BrowseRight,
         .group = QStringLiteral("基本资料录入编辑"),
         .program = QStringLiteral("学校部门录入编辑"),
         .exclusive = false,
         .shortcuts = {"Label4"}},
        {.action = "N23",
         .name = EmployeeForm,
         .window = true,
         .check = BrowseRight,
         .group = QStringLiteral("基本资料录入编辑"),
         .program = QStringLiteral("教师资料录入编辑"),
         .exclusive = false,
         .shortcuts = {"Image2", "Label6"}},
        {.action = "USERMENU",
         .name = UserForm,
         .window = true,
         .check = Administrator,
         .group = QString(),
         .program = QStringLiteral("用户管理"),
         .exclusive = false},
        {.action = "CHANGEPASSWORDMENU",
         .name = PasswordChangeForm,
         .window = true,
         .check = None,
         .group = QString(),
         .program = QStringLiteral("用户口令修改"),
         .exclusive = false},
        {.action = "N7",
         .name = DeleteDataForm,
         .window = true,
         .check = BrowseRight,
         .group = QStringLiteral("系统管理"),
         .program = QStringLiteral("过时数据删除"),
         .exclusive = true},
        {.action = "N5",
         .name = BackupDatabase,
         .window = false,
         .check = BrowseRight,
         .group = BackupRight.Group,
         .program = BackupRight.Program,
         .exclusive = true,
         .shortcuts = {"ToolButton3"},
         .checkFirst = true},
        {.action = "N22",
         .name = RestoreDatabase,
         .window = false,
         .check = Administrator,
         .group = QString(),
         .program = QStringLiteral("数据恢复管理"),
         .exclusive = true,
         .refusal = QStringLiteral("只有系统管理员才能有恢复数据库的权限"),
         .checkFirst = true},
        {.action = "N26",
         .name = DataRebuild,
         .window = false,
         .check = Administrator,
         .group = QString(),
         .program = QStringLiteral("数据修复"),
         .exclusive = true},
    };
    return commands;
}

TMainForm::TMainForm(QWidget* parent)
    : QMainWindow(parent) {
    setObjectName(QStringLiteral("MainForm"));
    // Every exception that no window handles ends here.
    QVApplication::SetExceptionHandler([](const std::exception& error) { HandleAppException(error); });
    TQVChild::SetMainForm(this);

    QFont windowFont = font();
    windowFont.setPixelSize(13);
    setFont(windowFont);
    paint(this, TColorToQColor(8421440));

    buildMenu();
    buildDesktop();
    connectShortcuts();
    // The menu and the status bar keep the desktop's colours; the form's colour is the frame's.
    for (QWidget* bar : {static_cast<QWidget*>(MainMenu), static_cast<QWidget*>(QVStatusBar)})
        paint(bar, QApplication::palette(bar).color(QPalette::Window));

    QVMain = named(new TQVMain(this), "QVMain");
    QVMain->HideToolBar = false;
    QVMain->IsHidePanel = false;
    QVMain->MainMenu = MainMenu;
    QVMain->MainMenuIndex = 4;
    QVMain->ImageFile = QStringLiteral("QVQVStudents");

    ColorDialog1 = named(new QColorDialog(this), "ColorDialog1");
    PrepareQtDialog(*ColorDialog1);

    // A second copy of the program leaves the database and the work of the first alone. A start
    // that cannot tell whether another copy runs goes no further: what it throws ends the start.
    if (!QVMain->Start()) {
        m_singleInstanceOk = false;
        return;
    }
    // A start that cannot open its database whole (another copy holding it beyond the program's
    // wait, a file that cannot be read) ends with what stopped it: no window, logon or command runs
    // on a database, folder or school's name that was never set.
    try {
        FormCreate();
    } catch (...) {
        TQVChild::SetMainForm(nullptr);
        throw;
    }
}

TMainForm::~TMainForm() {
    if (TQVChild::MainForm() == this)
        TQVChild::SetMainForm(nullptr);
}

// --------------------------------------------------------------------------- construction

void TMainForm::buildMenu() {
    MainMenu = named(new QMenuBar(this), "MainMenu");
    setMenuBar(MainMenu);

    auto item = [this](QMenu* menu, const char* name, const QString& caption) {
        QAction* action = named(menu->addAction(caption), name);
        return action;
    };
    auto separator = [](QMenu* menu, const char* name) { return named(menu->addSeparator(), name); };

    MenuArchive = named(MainMenu->addMenu(QStringLiteral("学生资料管理")), "MenuArchive");
    N100 = item(MenuArchive, "N100", QStringLiteral("学生资料录入编辑"));
    separator(MenuArchive, "N12");
    N1 = item(MenuArchive, "N1", QStringLiteral("学生成绩统计查询"));

    N31 = named(MainMenu->addMenu(QStringLiteral("基本资料录入编辑")), "N31");
    N14 = item(N31, "N14", QStringLiteral("学校部门录入编辑"));
    separator(N31, "N16");
    N23 = item(N31, "N23", QStringLiteral("教师资料录入编辑"));

    SYSMENU = named(MainMenu->addMenu(QStringLiteral("系统管理")), "SYSMENU");
    USERMENU = item(SYSMENU, "USERMENU", QStringLiteral("用户管理"));
    separator(SYSMENU, "N29");
    CHANGEPASSWORDMENU = item(SYSMENU, "CHANGEPASSWORDMENU", QStringLiteral("用户口令修改"));
    separator(SYSMENU, "N17");
    N5 = item(SYSMENU, "N5", QStringLiteral("数据备份管理"));
    separator(SYSMENU, "N20");
    N22 = item(SYSMENU, "N22", QStringLiteral("数据恢复管理"));
    separator(SYSMENU, "N25");
    N7 = item(SYSMENU, "N7", QStringLiteral("过时数据删除"));
    separator(SYSMENU, "N21");
    N26 = item(SYSMENU, "N26", QStringLiteral("数据修复管理"));
    N8 = separator(SYSMENU, "N8");
    N10 = item(SYSMENU, "N10", QStringLiteral("设置输入法"));
    N6 = item(SYSMENU, "N6", QStringLiteral("改变主窗口图像"));
    N11 = item(SYSMENU, "N11", QStringLiteral("改变主窗口颜色"));
    // The appearance commands stay hidden; their stored settings still apply at start-up.
    for (QAction* hidden : {N8, N10, N6, N11})
        hidden->setVisible(false);
    separator(SYSMENU, "N27");
    N28 = item(SYSMENU, "N28", QStringLiteral("编号方式设置修改"));
    separator(SYSMENU, "N18");
    EXITMENU = item(SYSMENU, "EXITMENU", QStringLiteral("退出[T]"));
    EXITMENU->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_T));

    N9 = named(MainMenu->addMenu(QStringLiteral("帮助[F1]")), "N9");
    F11 = item(N9, "F11", QStringLiteral("帮助"));
    F11->setShortcut(QKeySequence(Qt::Key_F1));
    N2 = item(N9, "N2", QStringLiteral("关于"));

    // Becomes "打开的窗口" while child windows are open.
    N3 = named(MainMenu->addMenu(QStringLiteral(" ")), "N3");

    for (const TMenuCommand& command : MenuCommands()) {
        QAction* item = findChild<QAction*>(QString::fromLatin1(command.action));
        connect(item, &QAction::triggered, this, [this, &command, item] { runMenuCommand(command, item); });
    }
    connect(N28, &QAction::triggered, this, &TMainForm::N28Click);
    connect(F11, &QAction::triggered, this, &TMainForm::F11Click);
    connect(N2, &QAction::triggered, this, &TMainForm::N2Click);
    connect(N10, &QAction::triggered, this, &TMainForm::N10Click);
    connect(N6, &QAction::triggered, this, &TMainForm::N6Click);
    connect(N11, &QAction::triggered, this, &TMainForm::N11Click);
    connect(EXITMENU, &QAction::triggered, this, &TMainForm::EXITMENUClick);
}

void TMainForm::buildDesktop() {
    const QColor blue = TColorToQColor(12615680);

    QVStatusBar = named(new QStatusBar(this), "QVStatusBar");
    setStatusBar(QVStatusBar);
    StatusPanel0 = named(new QLabel(QVStatusBar), "StatusPanel0");
    StatusPanel1 = named(new QLabel(QVStatusBar), "StatusPanel1");
    // Three fifths and two fifths of the bar, whatever the screen's width.
    for (auto [panel, share] : {std::pair{StatusPanel0, 3}, std::pair{StatusPanel1, 2}}) {
        panel->setAlignment(Qt::AlignCenter);
        panel->setFrameStyle(QFrame::Panel | QFrame::Sunken);
        panel->setMinimumWidth(0);
        QVStatusBar->addWidget(panel, share);
    }

    Panel1 = named(new QFrame(this), "Panel1");
    Panel1->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    Panel1->setLineWidth(1);
    paint(Panel1, blue);
    setCentralWidget(Panel1);
    Panel1->installEventFilter(this);

    CoolBar1 = named(new QFrame(Panel1), "CoolBar1");
    paint(CoolBar1, blue);
    ToolBar1 = named(new QToolBar(CoolBar1), "ToolBar1");
    ToolBar1->setIconSize(QSize(28, 28));
    ToolBar1->setMovable(false);
    ToolBar1->setStyleSheet(QStringLiteral("QToolBar { background: transparent; border: none; }"));
    auto toolButton = [this](const char* name, const QPixmap& picture, const QString& hint) {
        auto* button = named(new QToolButton(ToolBar1), name);
        button->setIcon(QIcon(picture));
        button->setIconSize(QSize(28, 28));
        button->setFixedSize(62, 37);
        button->setAutoRaise(true);
        button->setToolTip(hint);
        ToolBar1->addWidget(button);
        return button;
    };
    ToolButton5 = toolButton("ToolButton5", QVPictures::Students(28), QStringLiteral("学生资料录入编辑"));
    ToolButton6 = toolButton("ToolButton6", QVPictures::Scores(28), QStringLiteral("学生成绩统计查询"));
    ToolButton3 = toolButton("ToolButton3", QVPictures::Backup(28), QStringLiteral("数据备份"));
    ToolButton4 = toolButton("ToolButton4", QVPictures::Exit(28), QStringLiteral("退出系统"));
    connect(ToolButton4, &QToolButton::clicked, this, &TMainForm::ToolButton4Click);

    Image1 = named(new QLabel(Panel1), "Image1");
    Image1->setScaledContents(true);
    Image1->setAlignment(Qt::AlignCenter);

    // The nested panels let the background show round the white desktop.
    Panel2 = named(new QFrame(Panel1), "Panel2");
    PanelMain = named(new QFrame(Panel2), "PanelMain");
    PanelMain->installEventFilter(this);
    PanelShow = named(new QFrame(PanelMain), "PanelShow");
    PanelShow->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    paint(PanelShow, Qt::white);

    PanelArchives = named(new QFrame(PanelShow), "PanelArchives");
    PanelArchives->resize(800, 580);
    paint(PanelArchives, Qt::white);

    QFont captionFont(QStringLiteral("宋体"));
    captionFont.setPixelSize(16);
    captionFont.setBold(true);
    auto icon = [&](const char* name, const QPixmap& picture, int left) {
        auto* image = named(new QLabel(PanelArchives), name);
        image->setPixmap(picture);
        image->setGeometry(left, 150, 96, 96);
        image->setCursor(Qt::PointingHandCursor);
        image->setToolTip(QStringLiteral("用鼠标左键双击图标"));
        image->installEventFilter(this);
        return image;
    };
    auto caption = [&](const char* name, const QString& text, int centre) {
        auto* label = named(new QLabel(text, PanelArchives), name);
        label->setFont(captionFont);
        label->setAlignment(Qt::AlignCenter);
        label->setGeometry(centre - 90, 256, 180, 24);
        return label;
    };
    Image13 = icon("Image13", QVPictures::Students(96), 152);
    Image22 = icon("Image22", QVPictures::Scores(96), 352);
    Image2 = icon("Image2", QVPictures::Teachers(96), 552);
    Label32 = caption("Label32", QStringLiteral("学生资料录入编辑"), 200);
    Label12 = caption("Label12", QStringLiteral("学生成绩统计查询"), 400);
    Label1 = caption("Label1", QStringLiteral("教师资料录入编辑"), 600);

    auto* line = named(new QFrame(PanelArchives), "Bevel1");
    line->setFrameStyle(QFrame::HLine | QFrame::Sunken);
    line->setGeometry(100, 330, 600, 4);

    QFont linkFont(QStringLiteral("宋体"));
    linkFont.setPixelSize(15);
    linkFont.setUnderline(true);
    auto link = [&](const char* name, const QString& text, int left) {
        auto* label = named(new QLabel(text, PanelArchives), name);
        label->setFont(linkFont);
        label->setStyleSheet(QStringLiteral("QLabel { color: blue }"));
        label->setGeometry(left, 362, 150, 24);
        label->setCursor(Qt::PointingHandCursor);
        label->setToolTip(QStringLiteral("用鼠标左键双击文字"));
        label->installEventFilter(this);
        return label;
    };
    Label4 = link("Label4", QStringLiteral("学校部门录入编辑"), 250);
    Label6 = link("Label6", QStringLiteral("教师资料录入编辑"), 430);
}

void TMainForm::connectShortcuts() {
    for (const TMenuCommand& command : MenuCommands()) {
        QAction* item = findChild<QAction*>(QString::fromLatin1(command.action));
        for (const char* name : command.shortcuts) {
            QWidget* entry = findChild<QWidget*>(QString::fromLatin1(name));
            if (auto* button = qobject_cast<QToolButton*>(entry))
                connect(button, &QToolButton::clicked, this, [this, item] { runShortcut(item); });
            else
                m_desktopCommands.insert(entry, item);
        }
    }
}

void TMainForm::layoutClientArea() {
    const QRect inside = Panel1->contentsRect();
    CoolBar1->setGeometry(inside.left(), inside.top(), inside.width(), 40);
    ToolBar1->setGeometry(0, 1, inside.width(), 38);
    const QRect client(inside.left(), inside.top() + 40, inside.width(), std::max(0, inside.height() - 40));
    Image1->setGeometry(client);
    Panel2->setGeometry(client);
    PanelMain->setGeometry(Panel2->rect());
    GMainClientWidth = width();
    GMainClientHeight = height() - MainMenu->sizeHint().height() - QVStatusBar->sizeHint().height();
}

void TMainForm::FormCreate() {
    // The window fills the screen's work area. Taken down to its own size, it stands in the middle
    // of the work area with room round it for the frame, its title bar and close box on the screen.
    const QRect screen = QGuiApplication::primaryScreen()
                             ? QGuiApplication::primaryScreen()->availableGeometry()
                             : QRect(0, 0, 1024, 768);
    QRect normal(QPoint(), screen.size() * 0.8);
    normal.moveCenter(screen.center());
    setGeometry(normal);
    layoutClientArea();
    setWindowState(Qt::WindowMaximized);

    StatusPanel0->setText(GStatusBarText);
    StatusPanel1->setText(QVClock::today().toString(QStringLiteral("yyyy年MM月dd日")));

    // The copies an earlier run on this database handed to viewers are of no more use: this is
    // the only copy of the program that makes new ones for it. Those of copies running on other
    // databases stay with their viewers.
    ViewingCopies::Clear(TSession::aliasPath(TSession::MainAlias));

    // What a killed backup, restore or purge left is finished or undone before the database
    // is read.
    TStartupRecovery::Run();
    TDatabase::open(TSession::MainDatabaseName, TSession::MainAlias);
    QVMain->DataBaseName = TSession::MainDatabaseName;

    GDataBasePath = GetAliasPath(TSession::MainAlias);
    GDataPath = GDataBasePath.left(
        std::max(GDataBasePath.lastIndexOf(QLatin1Char('/')), GDataBasePath.lastIndexOf(QLatin1Char('\\'))));

    // The school is the row G001; the departments share the table and must not title the window.
    GCompanyName =
        GetSqlString(TSession::MainDatabaseName,
                     QStringLiteral("SELECT COMPANY_NAME FROM  SYS_COMPANY_TABLE WHERE COMPANY_ID = 'G001'"));
    setWindowTitle(QVProductTitle::MainCaption(GCompanyName));
    applyStoredAppearance();
}

void TMainForm::applyStoredAppearance() {
    const QString picture = QVMain->GetBackgroundImage();
    if (!picture.isEmpty()) {
        Image1->setPixmap(backgroundPicture(picture));
    }
    const QString colour = ReadRegIntString(QStringLiteral("QVStudentsColor"));
    if (!colour.isEmpty())
        paint(Panel1, TColorToQColor(TColor(colour.toLongLong())));
}

// --------------------------------------------------------------------------- showing

void TMainForm::showEvent(QShowEvent* event) {
    QMainWindow::showEvent(event);
    // A window coming back from the task bar is no new show.
    if (!event->spontaneous())
        FormShow();
}

void TMainForm::FormShow() {
    setWindowTitle(QVProductTitle::MainCaption(GCompanyName));
    ArrangeDesktop();
    if (!QVWindowRegistry::HasCommand(QVWindowNames::StartupBackup))
        return;
    // The question waits until the window is on the screen. The archive holds every record and
    // every user's password: only a user whom the backup command would let back up is asked.
    QTimer::singleShot(0, this, [this] {
        if (GFirstRun || IsSysOptionOn(QStringLiteral("不自动数据备份")) || !allows(menuCommand(N5)))
            return;
        if (AskYesNo(QStringLiteral("是否备份数据")))
            QVWindowRegistry::RunCommand(QVWindowNames::StartupBackup);
    });
}

void TMainForm::ArrangeDesktop() {
    PanelShow->setGeometry(0, 20, PanelMain->width() - 20, PanelMain->height() - 40);
    PanelArchives->move(roundHalfEven((PanelShow->width() - PanelArchives->width()) / 2.0),
                        roundHalfEven((PanelShow->height() - PanelArchives->height()) / 2.0));
}

bool TMainForm::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::Resize) {
        if (watched == Panel1)
            layoutClientArea();
        else if (watched == PanelMain)
            ArrangeDesktop();
    } else if (event->type() == QEvent::MouseButtonDblClick &&
               static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton) {
        if (QAction* item = m_desktopCommands.value(watched)) {
            runShortcut(item);
            return true;
        }
    }
    return QMainWindow::eventFilter(watched, event);
}

// --------------------------------------------------------------------------- child windows

bool TMainForm::CanOpenChild() {
    if (!QVMain->Exclusive)
        return false;
    ShowPromptFor(nullptr, QStringLiteral("当数据备份与恢复窗口或过时数据删除窗口打开时,不能打开其它的窗口"));
    // The window that refuses is brought to the front, so that the user finds it.
    QVMain->ActivateChild(QStringLiteral("DeleteDataForm"));
    return true;
}

void TMainForm::runMenuCommand(const TMenuCommand& command, QAction* sender) {
    if (command.window)
        openChild(command, sender);
    else
        runCommand(command);
}

bool TMainForm::allows(const TMenuCommand& command) {
    switch (command.check) {
    case TMenuCheck::BrowseRight:
        return QVMain->HasBrowseRight(command.group, command.program, GUserId);
    case TMenuCheck::Administrator:
        return GIsSysUser;
    case TMenuCheck::None:
        break;
    }
    return true;
}

bool TMainForm::passesCheck(const TMenuCommand& command) {
    if (allows(command))
        return true;
    if (command.refusal.isEmpty())
        ShowPromptFor(nullptr, NoRightPrompt(command.program));
    else
        ShowPrompt(command.refusal);
    return false;
}

void TMainForm::openChild(const TMenuCommand& command, QAction* sender) {
    if (command.exclusive) {
        if (!QVMain->Exclusive && !QVMain->Children().isEmpty()) {
            ShowPromptFor(nullptr, CloseOthersPrompt);
            return;
        }
    } else if (CanOpenChild()) {
        return;
    }
    if (QVMain->ActivateChild(command.name) == 1) {
        const TChildForm* open = QVMain->FindChildByName(command.name);
        if (TQVChild* child = open && open->Handle
                                  ? open->Handle->findChild<TQVChild*>(QString(), Qt::FindDirectChildrenOnly)
                                  : nullptr)
            child->ShowChild(GChildShowMode);
        return;
    }
    if (!passesCheck(command))
        return;
    if (command.exclusive)
        QVMain->Exclusive = true;
    QWidget* handle = nullptr;
    try {
        QWidget* form = QVWindowRegistry::CreateWindow(command.name, this);
        TQVChild* child = form ? form->findChild<TQVChild*>(QString(), Qt::FindDirectChildrenOnly) : nullptr;
        if (child) {
            child->NotTopShow = true;
            handle = child->ShowChild(GChildShowMode);
        }
    } catch (...) {
        // A window that never opened must not keep every other command locked out.
        if (command.exclusive)
            QVMain->Exclusive = false;
        throw;
    }
    if (!handle) {
        if (command.exclusive)
            QVMain->Exclusive = false;
        return;
    }
    QVMain->AddChild(
        command.name, handle, [sender] { sender->trigger(); }, sender->text());
}

void TMainForm::runCommand(const TMenuCommand& command) {
    if (command.checkFirst && !passesCheck(command))
        return;
    if (command.exclusive && refuseWhileChildOpen())
        return;
    if (!command.checkFirst && !passesCheck(command))
        return;
    QVWindowRegistry::RunCommand(command.name);
}

const TMenuCommand& TMainForm::menuCommand(const QAction* item) {
    for (const TMenuCommand& command : MenuCommands()) {
        if (item->objectName() == QLatin1String(command.action))
            return command;
    }
    throw std::logic_error("a menu item without a row in the table of commands");
}

void TMainForm::N100Click(QAction* sender) {
    runMenuCommand(menuCommand(N100), sender);
}

void TMainForm::N1Click(QAction* sender) {
    runMenuCommand(menuCommand(N1), sender);
}

void TMainForm::N14Click(QAction* sender) {
    runMenuCommand(menuCommand(N14), sender);
}

void TMainForm::N23Click(QAction* sender) {
    runMenuCommand(menuCommand(N23), sender);
}

void TMainForm::USERMENUClick(QAction* sender) {
    runMenuCommand(menuCommand(USERMENU), sender);
}

void TMainForm::CHANGEPASSWORDMENUClick(QAction* sender) {
    runMenuCommand(menuCommand(CHANGEPASSWORDMENU), sender);
}

void TMainForm::N7Click(QAction* sender) {
    runMenuCommand(menuCommand(N7), sender);
}

// --------------------------------------------------------------------------- modal commands

bool TMainForm::refuseWhileChildOpen() {
    if (QVMain->Children().isEmpty())
        return false;
    ShowPromptFor(nullptr, CloseOthersPrompt);
    return true;
}

void TMainForm::N5Click() {
    runCommand(menuCommand(N5));
}

void TMainForm::N22Click() {
    runCommand(menuCommand(N22));
}

void TMainForm::N26Click() {
    runCommand(menuCommand(N26));
}

void TMainForm::N28Click() {
    if (!GIsSysUser) {
        ShowPrompt(QStringLiteral("只有系统管理员才能有设置修改编号方式的权限"));
        return;
    }
    if (refuseWhileChildOpen())
        return;
    ShowSetAutoIDForm();
}

void TMainForm::F11Click() {
    // One help window, kept while the program runs and brought back to the front.
    if (!m_help) {
        m_help = new THelpForm(this);
        m_help->move(geometry().center() - m_help->rect().center());
    }
    m_help->show();
    m_help->raise();
    m_help->activateWindow();
}

void TMainForm::N2Click() {
    TAboutForm about(this);
    about.exec();
}

void TMainForm::N10Click() {
    TSelectImesForm imes(this);
    if (imes.exec() != mrOk)
        return;
    GImeName = imes.QVComboBox1->currentText();
    WriteRegString(QStringLiteral("QVStudentsImes"), GImeName);
}

void TMainForm::N6Click() {
    TSelectReportForm choice(this);
    choice.setWindowTitle(QStringLiteral("操作选择窗口"));
    choice.RadioButton1->setText(QStringLiteral("设置新的窗口背景图像"));
    choice.RadioButton2->setText(QStringLiteral("清除窗口背景图像"));
    choice.RadioButton3->hide();
    if (choice.exec() != mrOk)
        return;
    if (choice.RadioButton2->isChecked()) {
        QVMain->ClearBackgroundImage();
        Image1->hide();
        return;
    }
    const QString path = QVMain->SelectBackgroundImage();
    if (path.isEmpty())
        return;
    Image1->setPixmap(backgroundPicture(path));
    Image1->show();
    hide();
    show();
}

void TMainForm::N11Click() {
    if (ColorDialog1->exec() != QDialog::Accepted)
        return;
    ShowPromptFor(
        nullptr, QStringLiteral(
                     "如果有主窗口图像，只有在\"改变主窗口图像\"菜单里清除窗口背景图像，才能看到主窗口颜色"));
    const QColor chosen = ColorDialog1->selectedColor();
    paint(Panel1, chosen);
    const TColor colour = TColor(chosen.red()) | TColor(chosen.green()) << 8 | TColor(chosen.blue()) << 16;
    SaveRegString(QStringLiteral("QVStudentsColor"), QString::number(colour));
}

void TMainForm::EXITMENUClick() {
    close();
}

// --------------------------------------------------------------------------- shortcuts

void TMainForm::runShortcut(QAction* item) {
    if (item->isEnabled())
        item->trigger();
    else
        ShowPrompt(QStringLiteral("请先关闭打开的其它窗口"));
}

void TMainForm::ToolButton4Click() {
    close();
}
