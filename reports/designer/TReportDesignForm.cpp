/*
 * Builds and runs the window in which a user edits a report template: menus, tool bars and field
 * lists around a scrolled grid. A command changes the grid through its editor and then calls
 * changed(), which clears the saved flag; markSaved() sets it again together with a byte copy of
 * the template, and IsSaved() checks both. RegisterMode, FileMode and StreamMode tell where the
 * template belongs, and SaveCurrent() tests them in that order. Exit and reject() both lead to
 * closeEvent(), which offers to save. Preview and print hand a serialized copy to the engine's
 * callbacks.
 */
#include "reports/designer/TReportDesignForm.h"

#include "framework/QVFun.h"
#include "framework/QVMessageSink.h"
#include "platform/base/Exceptions.h"
#include "platform/desktop/QtDialog.h"
#include "platform/filedialog/FileDialogs.h"
#include "platform/gui/Colors.h"
#include "reports/TReportCell.h"
#include "reports/TReportStream.h"
#include "reports/control/TReportControl.h"
#include "reports/designer/TBorderForm.h"
#include "reports/designer/TColorForm.h"
#include "reports/designer/TDiagonalForm.h"
#include "reports/designer/TMarginkForm.h"
#include "reports/designer/TReportDesignEngine.h"
#include "reports/designer/TReportRegister.h"
#include "reports/designer/TSavePrintTableForm.h"
#include "reports/designer/TVSplitForm.h"
#include "reports/designer/TfrmNewTable.h"
#include "reports/fill/TReportBuilder.h"
#include "reports/register/SavePrintTableEditFormUnit.h"
#include "windowkit/choose/QVChooseFun.h"
#include "windowkit/forms/QVGuards.h"

#include <QBuffer>
#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QCoreApplication>
#include <QDateTime>
#include <QFileInfo>
#include <QFontDatabase>
#include <QFontDialog>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenuBar>
#include <QPushButton>
#include <QScrollArea>
#include <QSpinBox>
#include <QStatusBar>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>
#include <cmath>

namespace {

// The window title while no template file is open; the constructor sets it and CloseTemplate puts
// it back.
const QString NoTemplateCaption = QStringLiteral("[无报表]");
const QString SelectCellText = QStringLiteral("请选择单元格!!!");
const QString SelectCellFirstText = QStringLiteral("请先选择单元格!!!");
const QString ReportFilter = QStringLiteral("Report Files (*.Rep);;All Files (*.*)");
// Zoom values are percentages, so one press of zoom in or zoom out moves 100 to 110 or to 90.
constexpr int ZoomStep = 10;
// FitToWindow and cmdZoomOut both stop at this value. Without it a very small window would give a
// zero or negative zoom, because FitToWindow subtracts a fixed amount from the window's size
// first.
constexpr int LowestZoom = 10;

// Points at 96 pixels per inch as a Windows font height, and back (rounded down).
std::int32_t pointsToHeight(int points) {
    // A negative Windows font height measures the character itself, without the internal leading.
    // 9 points give 9 * 96 / 72 = 12 and so -12; 10 points give 13.33, which rounds to -13.
    return -int(std::lround(points * 96.0 / 72.0));
}

// A colour as the template stores it: $00BBGGRR.
TColor toTColor(const QColor& color) {
    // Red sits in the lowest byte, the reverse of the usual RGB order: red 255, green 128, blue 0
    // becomes $000080FF. The alpha of the colour is dropped.
    return TColor(color.red()) | TColor(color.green()) << 8 | TColor(color.blue()) << 16;
}

// The sign is dropped first and the integer division cuts the remainder: -12 gives 864 / 96 = 9
// points, and -13 gives 936 / 96, which is 9 as well.
int heightToPoints(std::int32_t height) {
    return int(std::abs(height) * 72 / 96);
}

} // namespace

// The order of the build steps matters: buildMenus creates the actions that buildToolBar looks up,
// and the layout at the end needs the menu bar and all the panels to exist. The grid starts
// without a parent and passes to the scroll area in setWidget, which then owns and deletes it.
TReportDesignForm::TReportDesignForm(QWidget* owner)
    : QDialog(owner)
    , ReportControl1(new TReportControl)
    , ScrollBox1(new QScrollArea(this)) {
    setObjectName(QStringLiteral("ReportDesignForm"));
    // Qt::Window gives the dialog a frame of its own like a main window, even though it has an
    // owner.
    setWindowFlags(Qt::Window);
    setWindowState(Qt::WindowMaximized);
    ReportControl1->setObjectName(QStringLiteral("ReportControl1"));
    ReportControl1->DesignerEdit = true;
    ScrollBox1->setObjectName(QStringLiteral("ScrollBox1"));
    ScrollBox1->setWidget(ReportControl1);
    ScrollBox1->setBackgroundRole(QPalette::Dark);
    // The page stays in the middle of the box whenever it is smaller than the box.
    ScrollBox1->setAlignment(Qt::AlignCenter);

    buildMenus();
    auto* tools = new QToolBar(this);
    tools->setObjectName(QStringLiteral("ToolBar1"));
    buildToolBar(tools);
    auto* fonts = new QToolBar(this);
    fonts->setObjectName(QStringLiteral("FontBar"));
    buildFontBar(fonts);
    auto* side = new QWidget(this);
    buildSidePanel(side);
    StatusBar1 = new QStatusBar(this);
    StatusBar1->setObjectName(QStringLiteral("StatusBar1"));

    auto* middle = new QHBoxLayout;
    middle->addWidget(side);
    middle->addWidget(ScrollBox1, 1);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    // A QDialog has no menu bar slot as a main window has, so the layout carries the bar.
    // findChild finds the one that buildMenus created as a child of this form.
    layout->setMenuBar(findChild<QMenuBar*>());
    layout->addWidget(tools);
    layout->addWidget(fonts);
    layout->addLayout(middle, 1);
    layout->addWidget(StatusBar1);

    setWindowTitle(NoTemplateCaption);
    // Only stored here; showEvent hands it to the grid through setZoom once the window appears.
    PageZoom = 100;
    const QString file = commandLineFile();
    if (!file.isEmpty())
        OpenTemplateFile(file);
    ReportControl1->CalcWndSize();
    // The baseline for IsSaved is taken after CalcWndSize, so anything that call may alter in the
    // page does not count as a change by the user.
    m_savedBytes = TReportStream::Write(ReportControl1->Page());
}

TReportDesignForm::~TReportDesignForm() = default;

// Argument 0 is the program itself, so a template path is expected at index 1; further arguments
// are ignored. An empty result means the designer starts without a file.
QString TReportDesignForm::commandLineFile() const {
    const QStringList arguments = QCoreApplication::arguments();
    return arguments.size() > 1 ? arguments.at(1) : QString();
}

// Creates one command as an action owned by the form. An empty hint falls back to the name as tool
// tip, and an empty key sequence leaves the command without a shortcut.
QAction* TReportDesignForm::addCommand(const QString& name, const QString& hint,
                                       void (TReportDesignForm::*slot)(), const QKeySequence& keys) {
    auto* action = new QAction(name, this);
    action->setObjectName(name);
    action->setToolTip(hint.isEmpty() ? name : hint);
    if (!keys.isEmpty())
        action->setShortcut(keys);
    connect(action, &QAction::triggered, this, slot);
    // A command works on the template in hand; the dialogs some open (the paper, a new table, a
    // cell's borders, the print, the preview) are every user's of the designer, which the
    // template chooser opens behind the print right.
    NameRoad(action, {});
    // Adding the action to the form itself keeps its shortcut working in the whole window, not
    // just through the menu it sits in.
    addAction(action);
    // The name is also the key by which the tool bar finds the command, so it has to be unique: a
    // second command of the same name would replace the first in the map.
    m_actions.insert(name, action);
    return action;
}

// Creates each command once through addCommand, which also registers it for the tool bar. The
// names include the mnemonic, such as "打开(&O)", and buildToolBar must repeat them letter for
// letter, so a renamed menu entry has to be renamed there too.
void TReportDesignForm::buildMenus() {
    auto* bar = new QMenuBar(this);
    bar->setObjectName(QStringLiteral("MainMenu1"));
    QMenu* file = bar->addMenu(QStringLiteral("文件(&F)"));
    file->addAction(addCommand(QStringLiteral("打开(&O)"), QStringLiteral("打开report文件"),
                               &TReportDesignForm::cmdOpen, QKeySequence(Qt::CTRL | Qt::Key_O)));
    file->addAction(
        addCommand(QStringLiteral("关闭(&C)"), QStringLiteral("关闭当前文件"), &TReportDesignForm::cmdClose));
    file->addAction(addCommand(QStringLiteral("保存"), QStringLiteral("保存"), &TReportDesignForm::cmdSave,
                               QKeySequence(Qt::Key_F2)));
    file->addAction(addCommand(QStringLiteral("另存为(&S)"), {}, &TReportDesignForm::cmdSaveAs,
                               QKeySequence(Qt::CTRL | Qt::Key_S)));
    file->addSeparator();
    file->addAction(addCommand(QStringLiteral("报表属性设置(&M)"), QStringLiteral("打印设置"),
                               &TReportDesignForm::cmdReportProperties));
    file->addSeparator();
    file->addAction(addCommand(QStringLiteral("退出(&X)"), QStringLiteral("退出"),
                               &TReportDesignForm::cmdExit, QKeySequence(Qt::ALT | Qt::Key_F4)));

    QMenu* table = bar->addMenu(QStringLiteral("表格(&T)"));
    table->addAction(addCommand(QStringLiteral("新建表格(&N)"), QStringLiteral("新建表格"),
                                &TReportDesignForm::cmdNewTable, QKeySequence(Qt::CTRL | Qt::Key_N)));
    table->addSeparator();
    table->addAction(addCommand(QStringLiteral("插入行(&I)"), QStringLiteral("插入一行表格"),
                                &TReportDesignForm::cmdInsertLine));
    table->addAction(addCommand(QStringLiteral("添加行(&A)"), QStringLiteral("添加一行表格"),
                                &TReportDesignForm::cmdAddLine));
    table->addAction(addCommand(QStringLiteral("删除行(&D)"), QStringLiteral("删除一行表格"),
                                &TReportDesignForm::cmdDeleteLine));
    table->addSeparator();
    table->addAction(addCommand(QStringLiteral("插入单元格"), QStringLiteral("插入一个单元格"),
                                &TReportDesignForm::cmdInsertCell));
    table->addAction(addCommand(QStringLiteral("添加单元格"), {}, &TReportDesignForm::cmdAddCell));
    table->addAction(addCommand(QStringLiteral("删除单元格"), {}, &TReportDesignForm::cmdDeleteCell));
    table->addSeparator();
    table->addAction(addCommand(QStringLiteral("合并单元格(&C)"), QStringLiteral("合并单元格"),
                                &TReportDesignForm::cmdCombineCell));
    table->addAction(addCommand(QStringLiteral("纵向拆分单元格"), {}, &TReportDesignForm::cmdVSplitCell));
    table->addAction(addCommand(QStringLiteral("拆分单元格(&L)"), {}, &TReportDesignForm::cmdSplitCell));
    table->addSeparator();
    table->addAction(addCommand(QStringLiteral("边框线"), QStringLiteral("单元格边框设置"),
                                &TReportDesignForm::cmdBorders));
    table->addAction(addCommand(QStringLiteral("斜线"), QStringLiteral("单元格斜线设置"),
                                &TReportDesignForm::cmdDiagonals));
    table->addSeparator();
    table->addAction(
        addCommand(QStringLiteral("字体..."), QStringLiteral("字体设置"), &TReportDesignForm::cmdFont));
    table->addAction(addCommand(QStringLiteral("颜色..."), QStringLiteral("单元格颜色设置"),
                                &TReportDesignForm::cmdColors));

    // Commands of the tool bar only.
    addCommand(QStringLiteral("打印"), {}, &TReportDesignForm::cmdPrint);
    addCommand(QStringLiteral("打印预览"), {}, &TReportDesignForm::cmdPreview);
    addCommand(QStringLiteral("宿放为窗口大小"), {}, &TReportDesignForm::cmdFit);
    addCommand(QStringLiteral("放大"), {}, &TReportDesignForm::cmdZoomIn);
    addCommand(QStringLiteral("缩小"), {}, &TReportDesignForm::cmdZoomOut);
    addCommand(QStringLiteral("填图片"), {}, &TReportDesignForm::cmdSetPicture);
    addCommand(QStringLiteral("清图片"), {}, &TReportDesignForm::cmdClearPicture);
    // The engine previews and prints; until it is linked in, both stay disabled.
    m_actions.value(QStringLiteral("打印"))->setEnabled(bool(TReportDesignEngine::Current().Print));
    // Both states are read once, while the form is built. An engine filled in later enables the
    // commands only in a designer created after that.
    m_actions.value(QStringLiteral("打印预览"))->setEnabled(bool(TReportDesignEngine::Current().Preview));
}

// Puts a short caption on commands that already exist. Each button shares its action with the
// menu, so enabling, disabling and triggering stay in one place.
void TReportDesignForm::buildToolBar(QToolBar* bar) {
    const auto button = [&](const QString& command, const QString& caption) {
        // The map returns null for an unknown name and the action is used without a test below, so
        // the command must have been registered by buildMenus under exactly this name.
        QAction* action = m_actions.value(command);
        auto* b = new QToolButton(bar);
        b->setDefaultAction(action);
        // This has to follow setDefaultAction, which copies the action's own text and tool tip to
        // the button and would overwrite the short caption.
        b->setText(caption);
        b->setToolTip(action->toolTip());
        b->setObjectName(QStringLiteral("tb_") + command);
        bar->addWidget(b);
        return b;
    };
    button(QStringLiteral("打开(&O)"), QStringLiteral("打开"));
    button(QStringLiteral("保存"), QStringLiteral("保存"));
    button(QStringLiteral("关闭(&C)"), QStringLiteral("关闭"));
    button(QStringLiteral("报表属性设置(&M)"), QStringLiteral("设置"));
    bar->addSeparator();
    button(QStringLiteral("新建表格(&N)"), QStringLiteral("新建"));
    button(QStringLiteral("插入行(&I)"), QStringLiteral("插行"));
    button(QStringLiteral("添加行(&A)"), QStringLiteral("加行"));
    button(QStringLiteral("删除行(&D)"), QStringLiteral("删行"));
    button(QStringLiteral("插入单元格"), QStringLiteral("插格"));
    button(QStringLiteral("添加单元格"), QStringLiteral("加格"));
    button(QStringLiteral("删除单元格"), QStringLiteral("删格"));
    button(QStringLiteral("合并单元格(&C)"), QStringLiteral("合"));
    button(QStringLiteral("纵向拆分单元格"), QStringLiteral("拆"));
    bar->addSeparator();
    button(QStringLiteral("边框线"), QStringLiteral("边框"));
    button(QStringLiteral("斜线"), QStringLiteral("斜线"));
    button(QStringLiteral("字体..."), QStringLiteral("字体"));
    button(QStringLiteral("颜色..."), QStringLiteral("颜色"));
    bar->addSeparator();
    button(QStringLiteral("打印"), QStringLiteral("打印"));
    SpeedButton4 = button(QStringLiteral("打印预览"), QStringLiteral("预览"));
    // The preview button replaces the "tb_" name that the helper gave it, so it is found by this
    // object name instead.
    SpeedButton4->setObjectName(QStringLiteral("SpeedButton4"));
    button(QStringLiteral("宿放为窗口大小"), QStringLiteral("适合"));
    button(QStringLiteral("放大"), QStringLiteral("放大"));
    button(QStringLiteral("缩小"), QStringLiteral("缩小"));
    button(QStringLiteral("填图片"), QStringLiteral("填图"));
    button(QStringLiteral("清图片"), QStringLiteral("清图"));
    bar->addSeparator();
    button(QStringLiteral("退出(&X)"), QStringLiteral("退出"));
}

// Builds the bar whose controls describe the font, alignment and number format to apply. The
// signals used here answer the user's actions, so the starting values set below do not touch the
// template.
void TReportDesignForm::buildFontBar(QToolBar* bar) {
    fontbox = new QComboBox(bar);
    fontbox->setObjectName(QStringLiteral("fontbox"));
    fontbox->addItems(QFontDatabase::families());
    fontbox->setMinimumWidth(160);
    if (fontbox->count() > 1)
        fontbox->setCurrentIndex(1);
    // 宋体 is preferred when it is installed; otherwise the second family of the list set just above
    // stays selected, or the first if there is only one.
    const int song = fontbox->findText(QStringLiteral("宋体"));
    if (song >= 0)
        fontbox->setCurrentIndex(song);
    fontsize = new QComboBox(bar);
    fontsize->setObjectName(QStringLiteral("fontsize"));
    // The box is editable so that a size outside the list can be typed. applyFontBar reads the
    // text rather than the index for that reason, and returnPressed on the line edit applies a
    // typed size.
    fontsize->setEditable(true);
    for (int size : {8, 9, 10, 11, 12, 14, 16, 18, 20, 22, 24, 26, 28, 36, 48, 72})
        fontsize->addItem(QString::number(size));
    fontsize->setCurrentText(QStringLiteral("9"));
    bar->addWidget(fontbox);
    bar->addWidget(fontsize);
    connect(fontbox, &QComboBox::activated, this, &TReportDesignForm::applyFontBar);
    connect(fontsize, &QComboBox::activated, this, &TReportDesignForm::applyFontBar);
    connect(fontsize->lineEdit(), &QLineEdit::returnPressed, this, &TReportDesignForm::applyFontBar);

    // The button is passed by reference, so the helper fills the form's member directly. The
    // members must be set this way before the loop below and group() read them.
    const auto toggle = [&](QToolButton*& button, const QString& name, const QString& caption) {
        button = new QToolButton(bar);
        button->setObjectName(name);
        button->setText(caption);
        button->setCheckable(true);
        bar->addWidget(button);
    };
    toggle(bold, QStringLiteral("bold"), QStringLiteral("B"));
    toggle(italic, QStringLiteral("italic"), QStringLiteral("I"));
    toggle(underline, QStringLiteral("underline"), QStringLiteral("U"));
    for (QToolButton* b : {bold, italic, underline})
        connect(b, &QToolButton::clicked, this, &TReportDesignForm::applyFontBar);
    bar->addSeparator();
    toggle(left1, QStringLiteral("left1"), QStringLiteral("左"));
    toggle(center1, QStringLiteral("center1"), QStringLiteral("中"));
    toggle(right1, QStringLiteral("right1"), QStringLiteral("右"));
    bar->addSeparator();
    toggle(top1, QStringLiteral("top1"), QStringLiteral("上"));
    toggle(medium1, QStringLiteral("medium1"), QStringLiteral("居中"));
    toggle(bottom1, QStringLiteral("bottom1"), QStringLiteral("下"));
    // At most one button of a group is down; none down means no alignment of that kind.
    const auto group = [this](std::initializer_list<QToolButton*> buttons) {
        // The initializer list lives only for the call, while the connected lambdas run much
        // later; they therefore capture this copy of the pointers by value.
        const QList<QToolButton*> list(buttons);
        for (QToolButton* b : list)
            connect(b, &QToolButton::clicked, this, [this, b, list](bool down) {
                // Releasing the pressed button leaves the whole group up, a case an exclusive
                // button group would not allow. setChecked does not emit clicked, so lifting the
                // others causes no further call and applyAlign runs once per click.
                if (down)
                    for (QToolButton* other : list)
                        if (other != b)
                            other->setChecked(false);
                applyAlign();
            });
    };
    group({left1, center1, right1});
    group({top1, medium1, bottom1});
    bar->addSeparator();

    bar->addWidget(new QLabel(QStringLiteral("数值格式:"), bar));
    CellDispFormt = new QComboBox(bar);
    CellDispFormt->setObjectName(QStringLiteral("CellDispFormt"));
    CellDispFormt->setEditable(true);
    CellDispFormt->addItems({QStringLiteral("0"), QStringLiteral("0.0"), QStringLiteral("0.00"),
                             QStringLiteral("0,.00"), QStringLiteral("0,.000"), QStringLiteral("0,.0000"),
                             QStringLiteral("大写金额")});
    // No entry is shown as chosen at first, since no cell has been given a format yet.
    CellDispFormt->setCurrentIndex(-1);
    bar->addWidget(CellDispFormt);
    // Writes the chosen or typed format to the selection. Without a current cell nothing happens
    // and no prompt appears.
    connect(CellDispFormt, &QComboBox::activated, this, [this] {
        if (!hasCell())
            return;
        ReportControl1->Editor().SetSelectionDispFormat(CellDispFormt->currentText());
        ReportControl1->update();
        changed();
    });

    bar->addWidget(new QLabel(QStringLiteral("变量与函数"), bar));
    Lsum = new QComboBox(bar);
    Lsum->setObjectName(QStringLiteral("Lsum"));
    Lsum->addItems({QStringLiteral("单位名称"), QStringLiteral("序号"), QStringLiteral("SumPage()"),
                    QStringLiteral("Sum()"), QStringLiteral("PageNum"), QStringLiteral("PageNum/"),
                    QStringLiteral("PageNum-"), QStringLiteral("Date"), QStringLiteral("Time"),
                    QStringLiteral("DateTime")});
    Lsum->setCurrentIndex(-1);
    bar->addWidget(Lsum);
    connect(Lsum, &QComboBox::activated, this, [this] {
        TReportEditor& editor = ReportControl1->Editor();
        // The current cell is tested for null before it is passed on, and it must also be part of
        // the selection. Otherwise the choice is ignored without a prompt, unlike insertField,
        // which tells the user.
        if (!editor.CurrentCell || !editor.IsCellSelected(editor.CurrentCell))
            return;
        // The angle brackets mark a variable or function in the cell's text: choosing PageNum
        // writes <PageNum>.
        const QString text = QLatin1Char('<') + Lsum->currentText() + QLatin1Char('>');
        editor.CurrentCell->SetCellText(text);
        editor.SetSelectionText(text);
        // The cells that receive the text also take the font currently set on the bar.
        applyFontBar();
        changed();
    });
}

// Builds the two field lists and their insert buttons. The brackets passed to insertField tell the
// two sources apart in the cell text: {field} comes from the master list and [field] from the
// detail list. The lists stay empty until showEvent fills them.
void TReportDesignForm::buildSidePanel(QWidget* side) {
    auto* layout = new QVBoxLayout(side);
    layout->setContentsMargins(4, 4, 4, 4);
    MasterListBox = new QListWidget(side);
    MasterListBox->setObjectName(QStringLiteral("MasterListBox"));
    DetailListBox = new QListWidget(side);
    DetailListBox->setObjectName(QStringLiteral("DetailListBox"));
    auto* masterInsert = new QPushButton(QStringLiteral("将数据字段增加到报表中"), side);
    masterInsert->setObjectName(QStringLiteral("MasterInsert"));
    auto* detailInsert = new QPushButton(QStringLiteral("将从表数据字段增加到报表中"), side);
    detailInsert->setObjectName(QStringLiteral("DetailInsert"));
    // Enter belongs to the box it is pressed in (a size, a format): a button of a dialog is
    // otherwise pressed by it, and these write the picked field over the selected cells.
    for (QPushButton* button : {masterInsert, detailInsert})
        button->setAutoDefault(false);
    connect(masterInsert, &QPushButton::clicked, this,
            [this] { insertField(MasterListBox, QStringLiteral("{"), QStringLiteral("}")); });
    connect(detailInsert, &QPushButton::clicked, this,
            [this] { insertField(DetailListBox, QStringLiteral("["), QStringLiteral("]")); });
    layout->addWidget(new QLabel(QStringLiteral("主表数据 字段"), side));
    layout->addWidget(MasterListBox);
    layout->addWidget(masterInsert);
    layout->addWidget(new QLabel(QStringLiteral("从表数据 字段"), side));
    layout->addWidget(DetailListBox);
    layout->addWidget(detailInsert);
    side->setFixedWidth(180);
}

// --- State

bool TReportDesignForm::hasCell(const QString& prompt) const {
    // The commands that read or dereference CurrentCell rely on this test, because the pointer is
    // null while no cell is current. An empty prompt makes the test silent.
    if (ReportControl1->Editor().CurrentCell)
        return true;
    // The method is const so that it can serve as a plain question, but the prompt needs a
    // non-const owner window; hence the cast.
    if (!prompt.isEmpty())
        ShowPromptFor(const_cast<TReportDesignForm*>(this), prompt);
    return false;
}

// To be called after an edit of the template. The flag stays down until markSaved, even if a later
// edit restores the old content.
void TReportDesignForm::changed() {
    Saved = false;
    ReportControl1->update();
}

// Call this only when the template in the grid equals what is stored, after a successful load or
// save. The bytes kept here are what IsSaved compares with.
void TReportDesignForm::markSaved() {
    Saved = true;
    m_savedBytes = TReportStream::Write(ReportControl1->Page());
}

bool TReportDesignForm::IsSaved() const {
    try {
        // Both tests are needed: the flag records edits announced through changed(), and the byte
        // comparison catches a difference nobody announced. With the flag down the template is not
        // serialized at all.
        return Saved && TReportStream::Write(ReportControl1->Page()) == m_savedBytes;
    } catch (const EConvertError&) {
        // A text that cannot be stored was never saved: the save names it.
        return false;
    }
}

// Builds a whole font from the state of the bar and gives it to the editor. It starts from the
// cell default, so an attribute without a control here, such as strike-out, returns to that
// default.
void TReportDesignForm::applyFontBar() {
    if (!hasCell())
        return;
    TLogFont font = TLogFont::CellDefault();
    font.SetFaceName(fontbox->currentText());
    bool number = false;
    const int size = fontsize->currentText().trimmed().toInt(&number);
    // A size that is not a whole number above zero counts as 9: "12" gives -16, while "10.5" fails
    // in toInt and gives -12.
    font.SetHeight(pointsToHeight(number && size > 0 ? size : 9));
    font.SetWeight(bold->isChecked() ? 700 : 400);
    font.SetItalic(italic->isChecked());
    font.SetUnderline(underline->isChecked());
    ReportControl1->Editor().SetCellFont(font);
    changed();
}

void TReportDesignForm::applyAlign() {
    // The value 3 stands for no pressed button in a group. With center1 and bottom1 down the call
    // is SetCellAlign(1, 2); with no button down it is SetCellAlign(3, 3).
    const int horizontal = left1->isChecked() ? 0 : center1->isChecked() ? 1 : right1->isChecked() ? 2 : 3;
    const int vertical = top1->isChecked() ? 0 : medium1->isChecked() ? 1 : bottom1->isChecked() ? 2 : 3;
    ReportControl1->Editor().SetCellAlign(horizontal, vertical);
    changed();
}

// Writes the picked field's caption between the given brackets into the selected cells. The three
// conditions, a current cell, a picked field and the cell being selected, are tested in turn, and
// each has its own prompt. The text is not changed unless all three hold.
void TReportDesignForm::insertField(QListWidget* list, const QString& open, const QString& close) {
    TReportEditor& editor = ReportControl1->Editor();
    if (!hasCell(SelectCellFirstText))
        return;
    if (!list->currentItem()) {
        ShowPromptFor(this, QStringLiteral("没有选择数据字段"));
        return;
    }
    if (!editor.IsCellSelected(editor.CurrentCell)) {
        ShowPromptFor(this, QStringLiteral("请先选择单元格"));
        return;
    }
    const QString text = open + list->currentItem()->text() + close;
    editor.CurrentCell->SetCellText(text);
    // The current cell has its text already; this call gives the same text to the selection as a
    // whole.
    editor.SetSelectionText(text);
    applyFontBar();
    changed();
}

// --- Showing, zoom and the view

void TReportDesignForm::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    // The lists are rebuilt at each show from PrintFields as it stands then, so clearing first
    // keeps a second show from listing the fields twice.
    MasterListBox->clear();
    DetailListBox->clear();
    bool totalled = false;
    for (const TPrintFields& field : PrintFields) {
        // The total is noted before the caption is tested, so a field without a caption still
        // counts here although it is not listed.
        totalled = totalled || field.Totalled;
        if (field.Caption.isEmpty())
            continue;
        // The two tests are independent: a field marked both Master and Detail appears in both
        // lists.
        if (field.Master)
            MasterListBox->addItem(field.Caption);
        if (field.Detail)
            DetailListBox->addItem(field.Caption);
    }
    // The sentence naming the counted fields a template leaves out, where the fields count a
    // total (a score screen's).
    const QString& unprinted = TReportBuilder::UnprintedTotalledVariable;
    // Looking the entry up first makes the step repeatable: it is added when wanted and absent,
    // removed when unwanted and present, and never added twice.
    const int offered = Lsum->findText(unprinted);
    if (totalled && offered < 0)
        Lsum->addItem(unprinted);
    else if (!totalled && offered >= 0)
        Lsum->removeItem(offered);
    Lsum->setCurrentIndex(-1);
    // This passes the stored percentage to the grid, so a zoom chosen before the window was hidden
    // comes back.
    setZoom(PageZoom);
}

void TReportDesignForm::resizeEvent(QResizeEvent* event) {
    QDialog::resizeEvent(event);
    // Size events that arrive before the window is visible are skipped, which leaves PageZoom
    // alone until showEvent. Later a resize replaces a zoom picked by hand with the fitted one.
    if (isVisible())
        FitToWindow();
}

// Every change of the zoom passes through here, so PageZoom and the grid agree. FreeEdit comes
// before the grid is rescaled, and the grid is hidden meanwhile so that the intermediate state is
// not painted.
void TReportDesignForm::setZoom(int zoom) {
    PageZoom = zoom;
    ReportControl1->FreeEdit();
    ReportControl1->hide();
    ReportControl1->SetZoom(PageZoom);
    ReportControl1->show();
}

// Takes the smaller of the two ratios, so the page fits in both directions, and never enlarges
// beyond 100. For a window 900 high and 1000 wide and a page of 758 x 1037, the height gives 740 *
// 100 / 1037 = 71 and the width stays at 100, since 829 is not below 758; the zoom becomes 71. A
// page size of zero or less is left out, which also avoids dividing by zero.
void TReportDesignForm::FitToWindow() {
    const TReportTemplate& page = ReportControl1->Page();
    int heightRatio = 100, widthRatio = 100;
    if (page.SavedPageHeight > 0 && height() - 160 < page.SavedPageHeight)
        heightRatio = int((height() - 160) * 100.0 / page.SavedPageHeight);
    if (page.SavedPageWidth > 0 && width() - 171 < page.SavedPageWidth)
        widthRatio = int((width() - 171) * 100.0 / page.SavedPageWidth);
    setZoom(qMax(LowestZoom, qMin(heightRatio, widthRatio)));
}

// Puts the zoom back to 100 after another template has been loaded.
void TReportDesignForm::UpdateOldies() {
    setZoom(100);
}

void TReportDesignForm::cmdFit() {
    ReportControl1->FreeEdit();
    FitToWindow();
}

// There is no upper limit here; only zooming out is bounded.
void TReportDesignForm::cmdZoomIn() {
    setZoom(PageZoom + ZoomStep);
}

void TReportDesignForm::cmdZoomOut() {
    // At 15 percent the next step would be 5, so the zoom becomes 10 instead.
    setZoom(qMax(LowestZoom, PageZoom - ZoomStep));
}

// --- Opening

bool TReportDesignForm::OpenTemplateFile(const QString& path) {
    try {
        if (!ReportControl1->LoadFromFile(path))
            return false;
    } catch (const Exception& error) {
        ShowPromptFor(this, error.message());
        return false;
    }
    // The mode, the path and the title change only after a successful load, so a failed one leaves
    // them describing the previous template. RegisterMode is not touched here:
    // LoadRegisteredTemplate sets it and OpenTemplate clears it, each after this call.
    StreamMode = false;
    FileMode = true;
    TemplateFile = path;
    markSaved();
    setWindowTitle(path);
    return true;
}

bool TReportDesignForm::OpenTemplateStream(QIODevice* stream) {
    // The template may begin anywhere in the stream. SaveCurrent writes back to this same
    // position, not to wherever reading ended.
    m_streamPosition = stream->pos();
    if (!ReportControl1->LoadTemplate(*stream, m_streamPosition))
        return false;
    FileMode = false;
    StreamMode = true;
    // Only the pointer is kept and SaveCurrent writes through it later, so the caller must keep
    // the stream alive and writable for as long as the form is in stream mode.
    m_stream = stream;
    markSaved();
    return true;
}

// Loads a template from memory. It sets no mode of its own, because its caller
// LoadRegisteredTemplate marks the template as registered afterwards.
bool TReportDesignForm::loadStream(const QByteArray& bytes) {
    QBuffer buffer;
    // The data must be set before the buffer is opened; QBuffer refuses it afterwards.
    buffer.setData(bytes);
    buffer.open(QIODevice::ReadOnly);
    if (!ReportControl1->LoadTemplate(buffer, 0))
        return false;
    markSaved();
    return true;
}

// Resolves the template's file from the folder and TemplateId. An empty optional means the user
// has already seen the reason, so callers simply give up without a second prompt.
std::optional<QString> TReportDesignForm::registeredFile() {
    try {
        return TReportRegister::TemplateFile(PrintFilePath, TemplateId);
    } catch (const Exception& error) {
        ShowPromptFor(this, error.message());
        return std::nullopt;
    }
}

// Loads the template named by TemplateId. A non-empty PrintFilePath decides for files and the
// table is not consulted; only without it is the template read from PrintDataTable.
// writeRegistered makes the same choice, and the two must stay alike or a template would be saved
// where it is not looked for.
bool TReportDesignForm::LoadRegisteredTemplate() {
    if (!PrintFilePath.isEmpty()) {
        const std::optional<QString> registered = registeredFile();
        if (!registered)
            return false;
        const QString& file = *registered;
        if (!QFileInfo::exists(file)) {
            ShowPromptFor(this, QStringLiteral("报表模版文件:") + file + QStringLiteral("\r\n") +
                                    QStringLiteral("没有找到报表模版文件"));
            return false;
        }
        if (!OpenTemplateFile(file))
            return false;
    } else {
        std::optional<QByteArray> blob;
        try {
            blob = TReportRegister(DataBaseName).ReadBlob(PrintDataTable, TemplateId);
        } catch (const Exception& error) {
            ShowPromptFor(this, error.message());
            return false;
        }
        // An empty optional means there is no such template, which is told apart from a failed
        // read; the latter arrives as an exception above.
        if (!blob) {
            ShowPromptFor(this, QStringLiteral("数据库里没有找到报表模版文件"));
            return false;
        }
        if (!loadStream(*blob))
            return false;
    }
    UpdateOldies();
    // Set last, so a load that failed on the way does not turn the template in hand into a
    // registered one.
    RegisterMode = true;
    return true;
}

// Asks for the source first: 1 is the register, 2 is a file, and any other answer leaves
// everything as it was.
void TReportDesignForm::OpenTemplate() {
    const int choice =
        ChooseOneOfTwo(QStringLiteral("打开保存在数据库里的报表模板"),
                       QStringLiteral("打开保存在其它地方的报表模板"), QStringLiteral("操作选择窗口"));
    if (choice == 1) {
        // At least one store must be known before the list is worth showing.
        if (PrintDataTable.isEmpty() && PrintFilePath.isEmpty()) {
            ShowPromptFor(this, QStringLiteral("没有保存模板的文件或数据表,不能打开报表模板文件"));
            return;
        }
        TSavePrintTableEditForm list(this);
        list.PrintIndex = PrintIndex;
        list.PrintType = PrintType;
        list.PrintFilePath = PrintFilePath;
        list.PrintDataTable = PrintDataTable;
        if (list.exec() != QDialog::Accepted)
            return;
        // The window names the chosen template only once it holds it.
        const QString previousId = TemplateId;
        // LoadRegisteredTemplate reads the id from this member, so it has to be set before the
        // call and put back if the load fails.
        TemplateId = list.PrintId;
        if (!LoadRegisteredTemplate()) {
            TemplateId = previousId;
            return;
        }
        TemplateTitle = list.PrintName;
    } else if (choice == 2) {
        const QString file = ChooseOpenFile(this, QStringLiteral("打开报表文件"), QString(), ReportFilter);
        if (file.isEmpty() || !OpenTemplateFile(file))
            return;
        // completeBaseName drops only the last suffix: "month.v2.Rep" gives the title "month.v2".
        TemplateTitle = QFileInfo(file).completeBaseName();
        UpdateOldies();
        // Needed because OpenTemplateFile leaves this flag alone; otherwise the next save would
        // still go to the register.
        RegisterMode = false;
    }
}

// --- Saving

bool TReportDesignForm::writeFile(const QString& path) {
    try {
        ReportControl1->SaveToFile(path);
    } catch (const Exception& error) {
        // A file the disk refused is named with the system's reason.
        ShowPromptFor(this, error.cause().isEmpty()
                                ? error.message()
                                : FailureText(QStringLiteral("报表模板保存过程发生错误"), error));
        return false;
    }
    markSaved();
    return true;
}

bool TReportDesignForm::writeRegistered() {
    if (!PrintFilePath.isEmpty()) {
        const std::optional<QString> file = registeredFile();
        // Without a file name the prompt has been shown already, and the short circuit keeps
        // writeFile from being called with an empty optional.
        return file && writeFile(*file);
    }
    try {
        // This handler pair separates two failures: a text that cannot be converted shows its own
        // message, while other failures get the general heading in front of the reason.
        TReportRegister(DataBaseName)
            .WriteBlob(PrintDataTable, TemplateId, TReportStream::Write(ReportControl1->Page()));
    } catch (const EConvertError& error) {
        ShowPromptFor(this, error.message());
        return false;
    } catch (const Exception& error) {
        ShowPromptFor(this, FailureText(QStringLiteral("报表模板保存过程发生错误"), error));
        return false;
    }
    markSaved();
    return true;
}

// Saves to where the template belongs. closeEvent closes the window on true, so each refusal,
// cancel or failure must return false. FreeEdit runs before anything is serialized.
bool TReportDesignForm::SaveCurrent() {
    ReportControl1->FreeEdit();
    if (!MayUseServedRight(this, rcPrint))
        return false;
    // This mode is tested before FileMode because both can be set: a registered template loaded
    // from a file passes through OpenTemplateFile, which sets FileMode.
    if (RegisterMode) {
        if (TemplateId.isEmpty()) {
            ShowPromptFor(this, QStringLiteral("没有报表模板记录编号,报表模板不能保存"));
            return false;
        }
        if (PrintFilePath.isEmpty() && PrintDataTable.isEmpty()) {
            ShowPromptFor(this, QStringLiteral("没有保存模板文件的路经或数据表,不能保存报表模板文件"));
            return false;
        }
        return writeRegistered();
    }
    // A template in file mode without a path, as after CloseTemplate, has no target yet, so the
    // user is asked for one.
    if (FileMode)
        return TemplateFile.isEmpty() ? SaveAs() : writeFile(TemplateFile);
    if (StreamMode) {
        // The write starts at the position where the template was found when it was opened.
        ReportControl1->SaveTemplate(*m_stream, m_streamPosition);
        markSaved();
    }
    return true;
}

// Lets the user pick the register or a file. For the register the title row comes first, since the
// row's id is what the template is then stored under.
bool TReportDesignForm::SaveAs() {
    ReportControl1->FreeEdit();
    if (!MayUseServedRight(this, rcPrint))
        return false;
    const int choice =
        ChooseOneOfTwo(QStringLiteral("将报表模板保存到数据库里"), QStringLiteral("将报表模板保存到其它地方"),
                       QStringLiteral("操作选择窗口"));
    if (choice == 1) {
        TSavePrintTableForm title(this);
        if (title.exec() != QDialog::Accepted) {
            ShowPromptFor(this, QStringLiteral("报表模板没有保存到数据库里"));
            return false;
        }
        // A title without a store would register a template that exists nowhere.
        if (PrintFilePath.isEmpty() && PrintDataTable.isEmpty()) {
            ShowPromptFor(this, QStringLiteral("没有保存模板文件的路经或数据表,不能保存报表模板文件"));
            return false;
        }
        QString id;
        try {
            // m_registeredId is empty for the first save to the register; later ones pass the id
            // obtained before, so the form keeps working with the same row.
            id = TReportRegister(DataBaseName)
                     .SaveTitle(m_registeredId, PrintIndex, PrintType, title.Title(), UserName,
                                QDateTime::currentDateTime());
        } catch (const Exception& error) {
            ShowPromptFor(this, FailureText(QStringLiteral("报表模板标题保存过程发生错误"), error));
            return false;
        }
        // This must be read before the id is stored in the next line, as it decides whether a
        // failed write may remove the row. A row that existed earlier may already have a template
        // and is kept.
        const bool registeredNow = m_registeredId.isEmpty();
        m_registeredId = id;
        TemplateTitle = title.Title();
        TemplateId = id;
        if (!writeRegistered()) {
            // A row whose template was never written would list a template that cannot open.
            if (registeredNow) {
                try {
                    TReportRegister(DataBaseName).Remove(id, QString(), QString());
                    // Reached only when the removal succeeded. If it throws, the id stays, and the
                    // next attempt passes the same row to SaveTitle. The failure is swallowed
                    // because writeRegistered has already told the user why the save failed.
                    m_registeredId.clear();
                } catch (const Exception&) {
                }
            }
            return false;
        }
        // From here on SaveCurrent writes to the register without asking again.
        RegisterMode = true;
        return true;
    }
    // A dismissed choice counts as not saved, so a close that led here is called off.
    if (choice != 2)
        return false;
    // The current path is offered only in file mode; in other modes TemplateFile may be left from
    // an earlier template.
    const QString file =
        ChooseSaveFile(this, QStringLiteral("保存报表文件"), FileMode ? TemplateFile : QString(),
                       ReportFilter, QStringLiteral("Rep"));
    if (file.isEmpty() || !writeFile(file))
        return false;
    // Loading the written file again switches the form to file mode and sets the path and the
    // title.
    OpenTemplateFile(file);
    UpdateOldies();
    return true;
}

// --- Closing

void TReportDesignForm::CloseTemplate() {
    if (!MessageSink().Show(TMessageKind::Question, QStringLiteral("提示信息"),
                            QStringLiteral("确实要关闭报表吗？"), this))
        return;
    StreamMode = false;
    FileMode = true;
    TemplateFile.clear();
    ReportControl1->FreeEdit();
    ReportControl1->ClearTemplate();
    ReportControl1->Page().SavedPageWidth = 0;
    ReportControl1->CalcWndSize();
    setWindowTitle(NoTemplateCaption);
    RegisterMode = false;
    // With an empty page the size tests in FitToWindow decide whether there is anything to fit; a
    // side whose saved size is zero keeps the ratio 100.
    FitToWindow();
}

void TReportDesignForm::cmdExit() {
    close();
}

// Esc would normally hide a dialog without a close event. Sending it through close() makes it pass
// the same question about unsaved changes.
void TReportDesignForm::reject() {
    close();
}

// The one place that decides whether the window may go. No discards the changes, Yes needs a
// successful SaveCurrent, and Cancel keeps the window open.
void TReportDesignForm::closeEvent(QCloseEvent* event) {
    ReportControl1->FreeEdit();
    if (!IsSaved()) {
        const auto answer = MessageSink().ShowYesNoCancel(
            QStringLiteral("提示信息"),
            QStringLiteral("保存报表按“是”，不保存报表按“否”，取消本次操作按“取消”"), this);
        // A save that was refused, cancelled or failed keeps the window and the template.
        if (answer == QVMessageSink::TAnswer::Cancel ||
            (answer == QVMessageSink::TAnswer::Yes && !SaveCurrent())) {
            event->ignore();
            return;
        }
    }
    event->accept();
    // The base closeEvent is not called, because it would call reject(), which here calls close()
    // again. done() ends a running exec() instead, and its caller receives Rejected.
    done(QDialog::Rejected);
}

// --- Table and cell commands

void TReportDesignForm::NewTable() {
    TfrmNewTable dialog(this);
    if (dialog.exec() == QDialog::Accepted) {
        bool rowsOk = false, columnsOk = false;
        // toInt reports text that is no whole number through the flag, so an empty or mistyped
        // field is told apart from a real zero; both lead to no table.
        const int rows = dialog.Edit1->text().toInt(&rowsOk);
        const int columns = dialog.Edit2->text().toInt(&columnsOk);
        // The grid refuses a table over existing lines with its own warning.
        const bool empty = ReportControl1->Page().LineCount() == 0;
        if (rowsOk && columnsOk && rows > 0 && columns > 0) {
            // The grid takes the columns first and the rows second, the reverse of the order in
            // the dialog's fields.
            ReportControl1->NewTable(columns, rows);
            if (empty)
                changed();
        }
    }
    FileMode = true;
    RegisterMode = false;
}

void TReportDesignForm::cmdReportProperties() {
    // The dialog calls back into FitToWindow when the page size has changed. Only the result 1,
    // margins applied, marks the template as changed.
    if (TMarginkForm::Execute(this, ReportControl1, [this] { FitToWindow(); }) == 1)
        changed();
}

void TReportDesignForm::cmdInsertLine() {
    ReportControl1->Editor().InsertLine();
    changed();
}

void TReportDesignForm::cmdAddLine() {
    if (!hasCell())
        return;
    ReportControl1->Editor().AddLine();
    changed();
}

void TReportDesignForm::cmdDeleteLine() {
    ReportControl1->Editor().DeleteLine();
    changed();
}

void TReportDesignForm::cmdInsertCell() {
    ReportControl1->Editor().InsertCell();
    changed();
}

void TReportDesignForm::cmdAddCell() {
    ReportControl1->Editor().AddCell();
    changed();
}

void TReportDesignForm::cmdDeleteCell() {
    ReportControl1->Editor().DeleteCell();
    changed();
}

void TReportDesignForm::cmdCombineCell() {
    ReportControl1->Editor().CombineCell();
    changed();
}

void TReportDesignForm::cmdSplitCell() {
    ReportControl1->Editor().SplitCell();
    // The cells selected after the split get the font of the bar.
    applyFontBar();
    changed();
}

// The current cell is tested before the dialog opens, so the user is not asked for a count that
// could not be used. The number entered goes to the editor unchanged.
void TReportDesignForm::cmdVSplitCell() {
    if (!hasCell())
        return;
    TVSplitForm dialog(this);
    if (dialog.exec() != QDialog::Accepted)
        return;
    ReportControl1->Editor().VSplitCell(dialog.VSplitCount->value());
    changed();
}

void TReportDesignForm::cmdBorders() {
    if (!hasCell(SelectCellText))
        return;
    // The dialog starts from the lines of the current cell alone, while the result goes to the
    // editor. The sides run left, top, right, bottom throughout, and SpinEdit1 to SpinEdit4 hold
    // their widths in that order.
    const TReportCell* cell = ReportControl1->Editor().CurrentCell;
    TBorderForm dialog(this);
    dialog.LeftBox->setChecked(cell->LeftLine);
    dialog.TopBox->setChecked(cell->TopLine);
    dialog.RightBox->setChecked(cell->RightLine);
    dialog.BottomBox->setChecked(cell->BottomLine);
    dialog.SpinEdit1->setValue(cell->LeftLineWidth);
    dialog.SpinEdit2->setValue(cell->TopLineWidth);
    dialog.SpinEdit3->setValue(cell->RightLineWidth);
    dialog.SpinEdit4->setValue(cell->BottomLineWidth);
    if (dialog.exec() == QDialog::Accepted)
        ReportControl1->Editor().SetCellLines(dialog.LeftBox->isChecked(), dialog.TopBox->isChecked(),
                                              dialog.RightBox->isChecked(), dialog.BottomBox->isChecked(),
                                              dialog.SpinEdit1->value(), dialog.SpinEdit2->value(),
                                              dialog.SpinEdit3->value(), dialog.SpinEdit4->value());
    changed();
}

void TReportDesignForm::cmdDiagonals() {
    if (!hasCell())
        return;
    TDiagonalForm dialog(this);
    if (dialog.exec() != QDialog::Accepted)
        return;
    // The dialog packs the chosen diagonals into one mask, which goes to the editor as it is. A
    // cancelled dialog never gets here and leaves the template unmarked.
    ReportControl1->Editor().SetCellDiagonal(dialog.Mask());
    changed();
}

void TReportDesignForm::cmdFont() {
    if (!hasCell(SelectCellText))
        return;
    const TLogFont& current = ReportControl1->Editor().CurrentCell->LogFont;
    QFont start(current.FaceName());
    // QFont accepts only point sizes above zero. A height of -1 would give 72 / 96 = 0, so at
    // least 1 is passed.
    start.setPointSize(qMax(1, heightToPoints(current.Height())));
    QFontDialog dialog(start, this);
    PrepareQtDialog(dialog);
    dialog.setOption(QFontDialog::ScalableFonts);
    if (dialog.exec() != QDialog::Accepted)
        return;
    const QFont chosen = dialog.selectedFont();
    // As in applyFontBar, the font is built from the cell default, but here strike-out comes from
    // the user too. The controls of the font bar are not updated.
    TLogFont font = TLogFont::CellDefault();
    font.SetFaceName(chosen.family());
    // pointSize() is -1 for a font whose size was set in pixels; 9 points are used then, the same
    // fallback as on the font bar.
    font.SetHeight(pointsToHeight(chosen.pointSize() > 0 ? chosen.pointSize() : 9));
    font.SetWeight(chosen.bold() ? 700 : 400);
    font.SetItalic(chosen.italic());
    font.SetUnderline(chosen.underline());
    font.SetStrikeOut(chosen.strikeOut());
    ReportControl1->Editor().SetCellFont(font);
    changed();
}

void TReportDesignForm::cmdColors() {
    if (!hasCell(SelectCellText))
        return;
    const TReportCell* cell = ReportControl1->Editor().CurrentCell;
    TColorForm dialog(this);
    // The dialog works with QColor, so the stored colours are converted on the way in and turned
    // back by toTColor on the way out.
    dialog.SetTextColor(TColorToQColor(cell->TextColor));
    dialog.SetBackColor(TColorToQColor(cell->BackColor));
    if (dialog.exec() != QDialog::Accepted)
        return;
    ReportControl1->Editor().SetCellColor(toTColor(dialog.TextColor()), toTColor(dialog.BackColor()));
    changed();
}

void TReportDesignForm::cmdSetPicture() {
    if (!hasCell(SelectCellFirstText))
        return;
    const QString file = ChooseOpenFile(
        this, QString(), QString(),
        QStringLiteral("Bitmaps (*.bmp *.jpg *.jpeg *.ico);;*.bmp (*.bmp);;*.jpg (*.jpg);;*.jpeg (*.jpeg);;"
                       "*.ico (*.ico)"));
    if (file.isEmpty())
        return;
    try {
        ReportControl1->LoadCellPicture(ReportControl1->Editor().CurrentCell, file);
    } catch (const Exception&) {
        return; // a picture that cannot be read leaves the cell as it was
    }
    changed();
}

void TReportDesignForm::cmdClearPicture() {
    if (!hasCell(SelectCellFirstText))
        return;
    // The picture belongs to the current cell, so only that cell is handed over, not the
    // selection.
    ReportControl1->ClearCellPicture(ReportControl1->Editor().CurrentCell);
    changed();
}

// --- Preview and print through the engine

void TReportDesignForm::runEngine(bool preview) {
    const TReportDesignEngine& engine = TReportDesignEngine::Current();
    const auto& run = preview ? engine.Preview : engine.Print;
    // Calling an empty std::function would throw, so the slot is tested here even though the menu
    // disables the command.
    if (!run)
        return;
    // The printer is checked only if the engine supplies a way to ask; without that callback the
    // run goes ahead.
    if (engine.PrinterInstalled && !engine.PrinterInstalled()) {
        MessageSink().Show(TMessageKind::Prompt, QStringLiteral("提示信息"), QStringLiteral("未安装打印机"),
                           this);
        return;
    }
    ReportControl1->FreeEdit();
    TReportDesignEngine::Run job;
    job.Template = TReportStream::Write(ReportControl1->Page());
    job.ReportTitle = TemplateTitle;
    job.UnitName = UnitName;
    job.PrintFields = PrintFields;
    // The master comes first and an empty name is skipped: names A and B give "SetDataSet(A);" and
    // "SetDataSet(B);", while an empty detail name leaves just the first.
    for (const QString& name : {MasterDataSetName, DetailDataSetName})
        if (!name.isEmpty())
            job.SetData.append(QStringLiteral("SetDataSet(") + name + QStringLiteral(");"));
    if (preview)
        job.DefaultDataSet = PrintDataSet;
    // The job is a local object passed by reference, so an engine that needs it after returning
    // has to copy it.
    run(job);
}

void TReportDesignForm::cmdPreview() {
    runEngine(true);
}

void TReportDesignForm::cmdPrint() {
    runEngine(false);
}
