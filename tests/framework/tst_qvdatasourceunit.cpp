/*
 * Checks how TQVDataSource restyles a window's controls and buttons as its data set moves between
 * browsing, editing and inserting. ControlsWindow lays out one control per class and tag, and
 * setup() hooks the data source and gives it rights and colours. Data rows pair a class and tag
 * with a Look, which checkState() compares with the control in each state. The tests share one
 * open query, whose Edit, Append and Cancel drive the changes, so it has to be back in browsing
 * when a test ends. The last test covers looking up a field's control and the order in which a
 * window lists its controls.
 */
#include "framework/QVApplication.h"
#include "framework/QVDataSourceUnit.h"
#include "framework/QVEditUnit.h"
#include "framework/QVLEditUnit.h"
#include "platform/db/TQuery.h"
#include "tests/support/TestDatabase.h"
#include "tests/support/TestInput.h"
#include "tests/support/TestMain.h"

#include <QDialog>
#include <QGridLayout>
#include <QLabel>
#include <QPushButton>
#include <QTableWidget>
#include <QTest>
#include <memory>
#include <optional>

namespace {

// A grid as the data source sees it: the list grid's class, nothing of its behaviour.
class TestGrid : public QTableWidget, public TQVControl {
public:
    // QTableWidget is the first base, so the widget part is already built when this is handed to
    // TQVControl.
    explicit TestGrid(QWidget* parent)
        : QTableWidget(2, 2, parent)
        , TQVControl(this, TQVControlKind::ckNDBGrid) {}
};

// Each name serves as row caption, as part of the object name and as the selector in create(). A
// name that create() does not test for ends up as a TestGrid, as the last one does on purpose.
const QStringList kClasses = {"TQVEdit",      "TQVDBEdit",      "TQVComboBox",        "TQVDBComboBox",
                              "TQVListBox",   "TQVDBMemo",      "TQVDBLookupListBox", "TQVDBLookupComboBox",
                              "TQVComboEdit", "TQVDBComboEdit", "TQVLComboEdit",      "TQVLDBComboEdit",
                              "TQVNDBGrid"};

// The tags by what a window asks of the data source with them.
namespace TagRole {
constexpr int Ordinary = 0;
constexpr int GridKeptEnabled = 1;
constexpr int ReadOnly = 2;
constexpr int OutOfTabOrder = 3;
constexpr int OutOfTabOrderToo = 4;
constexpr int BrowsingOnly = 5;
constexpr int ButtonWhileBrowsing = 6;
constexpr int PickOnly = 7;
constexpr int BrowsingOnlyToo = 30;
constexpr int LeftAlone = 100;
constexpr int LookupWritable = 200;
// The detail part of a master/detail window: the master part's tags raised by this.
constexpr int Detail = 500;

// Used for the titles of data rows, so tags that act alike still get different names. Tags raised
// by Detail are not known here and give "?".
const char* nameOf(int tag) {
    switch (tag) {
    case Ordinary:
        return "ordinary";
    case GridKeptEnabled:
        return "grid kept enabled";
    case ReadOnly:
        return "read-only";
    case OutOfTabOrder:
        return "out of the tab order";
    case OutOfTabOrderToo:
        return "out of the tab order (4)";
    case BrowsingOnly:
        return "browsing only";
    case ButtonWhileBrowsing:
        return "button while browsing";
    case PickOnly:
        return "pick only";
    case BrowsingOnlyToo:
        return "browsing only (30)";
    case LeftAlone:
        return "left alone";
    case LookupWritable:
        return "lookup writable";
    }
    return "?";
}
} // namespace TagRole

using namespace TagRole;

const QList<int> kTags = {Ordinary,      GridKeptEnabled,     ReadOnly, OutOfTabOrder,   OutOfTabOrderToo,
                          BrowsingOnly,  ButtonWhileBrowsing, PickOnly, BrowsingOnlyToo, LeftAlone,
                          LookupWritable};

// In which states of the data set a control is read-only, enabled or has its picker on.
enum class When { Never, Browsing, Editing, Always };

// The data set counts as either editing or browsing, and inserting is checked as editing.
// When::Browsing, for example, holds for editing == false only.
bool holds(When when, bool editing) {
    return when == When::Always || (when == When::Browsing && !editing) || (when == When::Editing && editing);
}

// What a control looks like to the user under the data source.
struct Look {
    When readOnly;
    When enabled;
    // In the browse and edit colours of the state; an unstyled control keeps its own.
    bool styled;
    // True unless a Look says otherwise, since only ReadOnlyOutOfTabOrder takes a control out of
    // the tab order.
    bool inTabOrder = true;
    // The picker button of a combo edit; unchecked where empty.
    std::optional<When> button = std::nullopt;

    // Works on a copy, so shared constants such as Untouched can be given a picker state for one
    // row without changing for the others.
    Look withButton(When when) const {
        Look look = *this;
        look.button = when;
        return look;
    }
};

// Read-only while browsing, writable while editing, in the state's colours.
const Look ByState{.readOnly = When::Browsing, .enabled = When::Always, .styled = true};
// Read-only in both states, yet the colours still follow the state.
const Look ReadOnlyInColour{.readOnly = When::Always, .enabled = When::Always, .styled = true};
// Never read-only and always enabled, in the state's colours.
const Look UsableInColour{.readOnly = When::Never, .enabled = When::Always, .styled = true};
// Lists and combo boxes: usable while browsing only, in the state's colours.
const Look ListByState{.readOnly = When::Never, .enabled = When::Browsing, .styled = true};
// What a control looks like when the data source passes it over: writable, enabled and in its own
// colours.
const Look Untouched{.readOnly = When::Never, .enabled = When::Always, .styled = false};
// Enabled by state but left in its own colours, as the grids and the browsing-only tags are.
const Look EnabledWhileBrowsing{.readOnly = When::Never, .enabled = When::Browsing, .styled = false};
const Look ReadOnlyOutOfTabOrder{
    .readOnly = When::Always, .enabled = When::Always, .styled = false, .inTabOrder = false};

// A data window with one control of each class for each of the given tags, bound where the
// class binds, its data source set up as the base forms set it up, and the linked buttons.
class ControlsWindow : public QWidget {
public:
    // The data source, the buttons and the controls are children of this window, which deletes
    // them. The pointers are for access only.
    TQVDataSource* DS;
    QPushButton *Button_Add, *Button_Edit, *Button_Delete, *Button_Save, *Button_Cancel, *Button_Print,
        *Button_Check, *Button_Close;
    // Keyed by object name, class and tag joined by an underscore, such as TQVDBEdit_2.
    QMap<QString, TQVControl*> controls;

    // Both queries are borrowed and have to outlive the window. The constructor only builds, binds
    // and links. Nothing is styled until setup() runs, which lets a test change the data source's
    // switches in between.
    ControlsWindow(TQuery* query, TQuery* classes, const QList<int>& tags) {
        setWindowTitle("学生资料录入编辑窗口");
        DS = new TQVDataSource(this);
        DS->setObjectName("DS");
        DS->SetDataSet(query);
        // A second, plain data source feeds the lookup lists from the class table, apart from DS,
        // which carries the record being edited.
        auto* classSource = new TDataSource(this);
        classSource->SetDataSet(classes);

        auto* grid = new QGridLayout(this);
        grid->setSpacing(4);
        for (int c = 0; c < tags.size(); ++c)
            grid->addWidget(new QLabel(QString("标记 %1").arg(tags[c]), this), 0, c + 1);
        for (int r = 0; r < kClasses.size(); ++r) {
            grid->addWidget(new QLabel(kClasses[r], this), r + 1, 0);
            for (int c = 0; c < tags.size(); ++c) {
                QWidget* w = create(kClasses[r], classSource);
                w->setObjectName(QString("%1_%2").arg(kClasses[r]).arg(tags[c]));
                // List, memo and grid classes are found by a part of their name and made taller.
                // The width of 100 matters to the test that reads pixels at a fixed distance from
                // the right edge.
                w->setFixedSize(100, kClasses[r].contains("List") || kClasses[r].contains("Memo") ||
                                             kClasses[r].contains("Grid")
                                         ? 38
                                         : 22);
                TQVControl* control = AsQVControl(w);
                // The tag lives on the TQVControl side of the object. It has to be in place before
                // setup(), whose restyling goes by it.
                control->Tag = tags[c];
                controls.insert(w->objectName(), control);
                grid->addWidget(w, r + 1, c + 1);
            }
        }
        auto* buttons = new QHBoxLayout;
        Button_Add = button("增加[F5]", buttons);
        Button_Edit = button("编辑[F6]", buttons);
        Button_Delete = button("删除[F7]", buttons);
        Button_Save = button("保存[F8]", buttons);
        Button_Cancel = button("取消[F9]", buttons);
        Button_Print = button("打印[F11]", buttons);
        Button_Check = button("审核", buttons);
        Button_Close = button("关闭[F12]", buttons);
        grid->addLayout(buttons, kClasses.size() + 1, 0, 1, tags.size() + 1);
        // The data source enables and disables only the buttons it has been given, so each one is
        // linked before setup() runs.
        DS->Button_Add = Button_Add;
        DS->Button_Edit = Button_Edit;
        DS->Button_Delete = Button_Delete;
        DS->Button_Save = Button_Save;
        DS->Button_Cancel = Button_Cancel;
        DS->Button_Print = Button_Print;
        DS->Button_Check = Button_Check;
        DS->Button_Close = Button_Close;
    }

    // What the base forms do with the rights and the program's colours.
    void setup(bool add, bool print, bool verify) {
        // The hook connects the restyling, then rights and colours are filled in. The closing
        // StateChanged() is needed because the hook's own first run came before the colours were
        // set: it brings the window into the current state with all values present.
        DS->HookStateChange();
        // One flag stands for adding, editing and deleting together, so the tests do not tell
        // these three rights apart.
        DS->RightAdd = DS->RightEdit = DS->RightDelete = add;
        DS->RightPrint = print;
        DS->RightCheck = verify;
        DS->ApplyRights();
        DS->EditColor = GEditColor;
        DS->BrowseColor = GBrowseColor;
        DS->ColorOnFocus = GColorOnFocus;
        DS->ActiveColor = true;
        DS->StateChanged();
    }

    TQVControl* control(const QString& cls, int tag) const {
        // Gives a null pointer for a class and tag the window was not built with, so a test has to
        // ask only for tags it passed to window().
        return controls.value(QString("%1_%2").arg(cls).arg(tag));
    }

private:
    QWidget* create(const QString& cls, TDataSource* classSource) {
        // The bound field holds a CLASS_ID, and the lookup controls show the CLASS_NAME that
        // belongs to it.
        const TLookupSource lookup{classSource, "CLASS_ID", "CLASS_NAME"};
        if (cls == "TQVEdit") {
            auto* w = new TQVEdit(this);
            w->setText("文本");
            return w;
        }
        if (cls == "TQVDBEdit")
            return bound<TQVDBEdit>("NAME");
        if (cls == "TQVComboBox") {
            auto* w = new TQVComboBox(this);
            w->addItems({"全部", "本班"});
            return w;
        }
        if (cls == "TQVDBComboBox") {
            auto* w = bound<TQVDBComboBox>("SEX");
            w->addItems({"男", "女"});
            return w;
        }
        if (cls == "TQVListBox") {
            auto* w = new TQVListBox(this);
            w->addItems({"一年级", "二年级"});
            return w;
        }
        if (cls == "TQVDBMemo")
            return bound<TQVDBMemo>("NOTE");
        if (cls == "TQVDBLookupListBox") {
            auto* w = bound<TQVDBLookupListBox>("CLASS_ID");
            w->SetLookup(lookup);
            return w;
        }
        if (cls == "TQVDBLookupComboBox") {
            auto* w = bound<TQVDBLookupComboBox>("CLASS_ID");
            w->SetLookup(lookup);
            return w;
        }
        if (cls == "TQVComboEdit") {
            auto* w = new TQVComboEdit(this);
            w->setText("选择");
            w->SetGlyphKind(gkEllipsis);
            return w;
        }
        if (cls == "TQVDBComboEdit") {
            auto* w = bound<TQVDBComboEdit>("BIRTHDAY");
            w->SetGlyphKind(gkEllipsis);
            return w;
        }
        if (cls == "TQVLComboEdit") {
            auto* w = new TQVLComboEdit(this);
            w->setText("12");
            w->SetButtonCaption("岁");
            return w;
        }
        if (cls == "TQVLDBComboEdit") {
            auto* w = bound<TQVLDBComboEdit>("NAME");
            w->SetButtonCaption("名");
            return w;
        }
        // Reached by every class name not tested above, which in kClasses is TQVNDBGrid alone.
        auto* w = new TestGrid(this);
        w->setItem(0, 0, new QTableWidgetItem("张三"));
        return w;
    }
    // T needs a constructor taking the parent as well as SetDataSource and SetDataField. DS
    // already has its data set when this runs, because the constructor sets it before it creates
    // any control.
    template <typename T> T* bound(const QString& field) {
        auto* w = new T(this);
        w->SetDataSource(DS);
        w->SetDataField(field);
        return w;
    }
    QPushButton* button(const QString& caption, QHBoxLayout* row) {
        auto* b = new QPushButton(caption, this);
        row->addWidget(b);
        return b;
    }
};

// Names the bound kinds whose text box refuses typing while browsing. checkState() asks this only
// for controls in which it finds a text box.
bool isDataAware(TQVControlKind kind) {
    return kind == TQVControlKind::ckDBEdit || kind == TQVControlKind::ckDBComboBox ||
           kind == TQVControlKind::ckDBComboEdit || kind == TQVControlKind::ckLDBComboEdit;
}

} // namespace

// Lets a Look travel through the columns of a test table and come back by QFETCH.
Q_DECLARE_METATYPE(Look)

// A failed check inside the helper ends the test function too.
#define CHECK_STATE(...)                                                                                     \
    do {                                                                                                     \
        checkState(__VA_ARGS__);                                                                             \
        if (QTest::currentTestFailed())                                                                      \
            return;                                                                                          \
    } while (false)

// The data source against a window that holds every class of control under every tag: what
// the user can type into, what is enabled, what colours show and where Tab goes, while
// browsing, editing and inserting, and which buttons the rights leave.
class TestQVDataSource : public QObject {
    Q_OBJECT

    std::unique_ptr<TestDatabase> m_db;
    // Shared by all tests and left open between them. Every window built here listens to it, so a
    // test that left it editing would hand that state to the next window.
    std::unique_ptr<TQuery> m_query;
    std::unique_ptr<TQuery> m_classes;

    // Builds and shows the window but does not call setup(), so each test chooses its own rights
    // and switches first. The window is a local of the test and is gone before cleanup() cancels a
    // pending edit.
    std::unique_ptr<ControlsWindow> window(const QList<int>& tags = kTags) {
        auto w = std::make_unique<ControlsWindow>(m_query.get(), m_classes.get(), tags);
        w->show();
        return w;
    }

    // One state's look of one control.
    static void checkState(TQVControl* c, bool editing, const Look& look) {
        // Goes in front of each failure text, for example "TQVDBEdit_2 editing: colour".
        const QString where =
            QString("%1 %2").arg(c->Widget()->objectName(), editing ? "editing" : "browsing");
        // The control's own flag is checked first. The text box inside may be stricter than that
        // flag, so it gets a check of its own.
        const bool readOnly = holds(look.readOnly, editing);
        QVERIFY2(c->ReadOnly() == readOnly, qPrintable(where + ": read-only"));
        if (QLineEdit* box = TestInput::textBox(c->Widget())) {
            // Data-aware text boxes refuse typing while browsing whatever their flag says.
            const bool typingRefused = readOnly || (!editing && isDataAware(c->Kind()));
            // A TQVDBEdit tagged 100 is the telling case: its flag says writable in both states,
            // yet while browsing its box has to be read-only.
            QVERIFY2(box->isReadOnly() == typingRefused, qPrintable(where + ": typing"));
        }
        QVERIFY2(c->Widget()->isEnabled() == holds(look.enabled, editing), qPrintable(where + ": enabled"));
        if (look.styled) {
            // The current colour and the colour to return to after losing focus must both have
            // changed, or the control would fall back to the old state's colour.
            const TColor background = editing ? GEditColor : GBrowseColor;
            QVERIFY2(c->Color() == background && c->NormalColor == background,
                     qPrintable(where + ": colour"));
            // While browsing, the focus colour equals the browse colour, so entering a control
            // does not mark it as ready for typing.
            QVERIFY2(c->ColorOnFocus == (editing ? GColorOnFocus : GBrowseColor),
                     qPrintable(where + ": focus"));
            // The stored colour alone proves little to the user, so the palette that paints the
            // background is compared too.
            QVERIFY2(c->Widget()->palette().color(QPalette::Base) == TColorToQColor(background),
                     qPrintable(where + ": painted"));
        } else {
            // These are the colours a control has when built, so any styling by the data source
            // shows up here.
            QVERIFY2(c->Color() == 0xFFFFFF && c->ColorOnFocus == 0xFFFF00,
                     qPrintable(where + ": untouched"));
        }
        if (look.button) {
            // Only a row for a class derived from TQVCustomComboEdit may set a button state, as
            // the cast result is used directly.
            auto* comboEdit = dynamic_cast<TQVCustomComboEdit*>(c);
            QVERIFY2(comboEdit->ButtonEnabled() == holds(*look.button, editing),
                     qPrintable(where + ": button"));
        }
    }

    // Declares the three columns that tagTable() and checkPart() fetch. The calling data functions
    // add the rows, and have to do so after this call.
    void addTagTableRows() {
        QTest::addColumn<QString>("cls");
        QTest::addColumn<int>("tag");
        QTest::addColumn<Look>("look");
    }

    // The current row of the tag table against a window of the given tags, the data source
    // styling only the master or only the detail part as its switches say: the control while
    // browsing, while editing and after a cancel.
    void checkPart(const QList<int>& tags, bool masterChange, bool detailChange) {
        // The fetch works in a helper because it reads the current row of whichever test function
        // is running.
        QFETCH(QString, cls);
        QFETCH(int, tag);
        QFETCH(Look, look);
        auto w = window(tags);
        // Set before setup(), whose restyling goes by these switches. The tags passed in have to
        // include the tag of every row, or no control is found.
        w->DS->IS_MASTER_CHANGE = masterChange;
        w->DS->IS_DETAIL_CHANGE = detailChange;
        w->setup(true, true, true);
        TQVControl* c = w->control(cls, tag);
        CHECK_STATE(c, false, look);
        m_query->Edit();
        CHECK_STATE(c, true, look);
        m_query->Cancel();
        CHECK_STATE(c, false, look);
        // The tab stop does not depend on the state, so one check after the round trip also shows
        // that editing left it alone.
        QCOMPARE(c->TabStop(), look.inTabOrder);
    }

private Q_SLOTS:
    // Nothing here writes the tables: one database serves every case.
    void initTestCase() {
        // The database comes first, since the queries below read tables that are created here.
        m_db = std::make_unique<TestDatabase>();
        QVERIFY2(m_db->isValid(), qPrintable(m_db->error()));
        // One pupil is enough, as only the state of the data set matters. Its CLASS_ID matches a
        // row of T_CLASS, so the lookup controls have a name to show.
        m_db->exec("CREATE TABLE T_CLASS (CLASS_ID VARCHAR(9) PRIMARY KEY, CLASS_NAME VARCHAR(20));"
                   "INSERT INTO T_CLASS VALUES ('001001001','初一(1)班');"
                   "INSERT INTO T_CLASS VALUES ('001001002','初一(2)班');"
                   "CREATE TABLE T_PUPIL (ID VARCHAR(10) PRIMARY KEY, NAME VARCHAR(16), SEX VARCHAR(2),"
                   " NOTE MEMO, BIRTHDAY DATE, CLASS_ID VARCHAR(9));"
                   "INSERT INTO T_PUPIL VALUES ('001','张三','男','班长','2010-03-04','001001002')");
        m_classes = std::make_unique<TQuery>();
        m_classes->SetSQLText("SELECT * FROM T_CLASS ORDER BY CLASS_ID");
        m_classes->Open();
        m_query = std::make_unique<TQuery>();
        m_query->SetSQLText("SELECT * FROM T_PUPIL ORDER BY ID");
        m_query->Open();
    }
    void cleanupTestCase() {
        // The reverse of the order in initTestCase(): the queries go before the database they were
        // opened on.
        m_query.reset();
        m_classes.reset();
        m_db.reset();
    }
    void cleanup() {
        // A failed check leaves its test before the closing Cancel(). Without this, one failure
        // would carry the edit state into the following rows.
        if (m_query->Editing())
            m_query->Cancel();
    }

    // The whole window: every class under every tag, while browsing, editing and inserting.
    void tagTable_data() {
        addTagTableRows();
        using Looks = QList<QPair<int, Look>>;
        using Buttons = QList<QPair<int, When>>;
        // One class's looks: the usual one, then the tags that look otherwise (a later entry
        // wins); for the combo edits the picker button, usual and by tag.
        struct ClassLooks {
            const char* cls;
            Look usual;
            Looks otherwise;
            std::optional<When> button = std::nullopt;
            Buttons buttonOtherwise = {};
        };
        // Tags missing from this list keep the class's usual look: ordinary, grid kept enabled,
        // button while browsing, pick only and lookup writable.
        const Looks texts = {{ReadOnly, ReadOnlyInColour},
                             {OutOfTabOrder, Untouched},
                             {OutOfTabOrderToo, Untouched},
                             {BrowsingOnly, EnabledWhileBrowsing},
                             {BrowsingOnlyToo, EnabledWhileBrowsing},
                             {LeftAlone, Untouched}};
        // Both tab order tags now appear twice, first as Untouched from texts and then as
        // ReadOnlyOutOfTabOrder. The later entry wins, so order matters in these sums.
        const Looks dataEdits =
            texts + Looks{{OutOfTabOrder, ReadOnlyOutOfTabOrder}, {OutOfTabOrderToo, ReadOnlyOutOfTabOrder}};
        const Looks comboEdits = texts + Looks{{PickOnly, ReadOnlyInColour}};
        // Tag 2 does not make a lookup control read-only here. The entry replaces the read-only
        // look taken over from texts.
        const Looks lookups = texts + Looks{{ReadOnly, UsableInColour}, {LookupWritable, UsableInColour}};
        const Looks lists = texts + Looks{{ReadOnly, UsableInColour}};
        // The picker is for editing; left as built where the control is left alone.
        const Buttons pickers = {{OutOfTabOrder, When::Always}, {OutOfTabOrderToo, When::Always},
                                 {BrowsingOnly, When::Always},  {BrowsingOnlyToo, When::Always},
                                 {LeftAlone, When::Always},     {ButtonWhileBrowsing, When::Browsing},
                                 {PickOnly, When::Browsing}};
        // The two captioned combo edits have no button state, so their button goes unchecked. A
        // grid differs from its usual look under one tag only.
        const ClassLooks table[] = {
            {"TQVEdit", ByState, texts},
            {"TQVDBEdit", ByState, dataEdits},
            {"TQVDBComboBox", ByState, texts},
            {"TQVDBMemo", ByState, texts},
            {"TQVComboEdit", ByState, comboEdits, When::Editing, pickers},
            {"TQVDBComboEdit", ByState, comboEdits, When::Editing, pickers},
            {"TQVLComboEdit", ByState, comboEdits},
            {"TQVLDBComboEdit", ByState, comboEdits},
            {"TQVDBLookupListBox", ByState, lookups},
            {"TQVDBLookupComboBox", ByState, lookups},
            {"TQVListBox", ListByState, lists},
            {"TQVComboBox", ListByState, lists},
            {"TQVNDBGrid", EnabledWhileBrowsing, {{GridKeptEnabled, Untouched}}},
        };
        // Thirteen classes by eleven tags give 143 rows. For TQVComboEdit with tag 7 the look goes
        // from ByState to ReadOnlyInColour, and the button from Editing to Browsing.
        for (const ClassLooks& t : table) {
            for (int tag : kTags) {
                Look look = t.usual;
                for (const auto& [otherTag, otherLook] : t.otherwise)
                    if (otherTag == tag)
                        look = otherLook;
                // Comes after the search for the look, because taking over another look replaces
                // the whole struct, button included.
                look.button = t.button;
                for (const auto& [otherTag, button] : t.buttonOtherwise)
                    if (otherTag == tag)
                        look.button = button;
                QTest::addRow("%s, %s", t.cls, nameOf(tag)) << QString(t.cls) << tag << look;
            }
        }
    }
    void tagTable() {
        QFETCH(QString, cls);
        QFETCH(int, tag);
        QFETCH(Look, look);
        auto w = window();
        w->setup(true, true, true);
        TQVControl* c = w->control(cls, tag);
        // Stops here if the class and tag have no control, since the checks below use the pointer.
        QVERIFY(c);
        CHECK_STATE(c, false, look);
        QCOMPARE(c->TabStop(), look.inTabOrder);
        m_query->Edit();
        CHECK_STATE(c, true, look);
        QCOMPARE(c->TabStop(), look.inTabOrder);
        m_query->Cancel();
        CHECK_STATE(c, false, look);
        // Inserting has to look exactly like editing, and cancelling it has to lead back to
        // browsing as well.
        m_query->Append();
        CHECK_STATE(c, true, look);
        m_query->Cancel();
        CHECK_STATE(c, false, look);
        QCOMPARE(c->TabStop(), look.inTabOrder);
    }

    // Only the master part (tags below 500): tags 5, 30 and 100 have no rule of their own,
    // combo edits tagged 5 are left alone, and the data combo edits are styled once more.
    void masterPart_data() {
        addTagTableRows();
        const auto row = [](const char* name, const char* cls, int tag, const Look& look) {
            QTest::newRow(name) << QString(cls) << tag << look;
        };
        row("data edit ordinary", "TQVDBEdit", Ordinary, ByState);
        // Under tagTable() the same tag enables this control only while browsing. With the master
        // part alone it is styled like tag 0.
        row("data edit browsing-only is an ordinary control", "TQVDBEdit", BrowsingOnly, ByState);
        row("data edit browsing-only (30) is an ordinary control", "TQVDBEdit", BrowsingOnlyToo, ByState);
        row("data edit left-alone is an ordinary control", "TQVDBEdit", LeftAlone, ByState);
        row("data edit out of the tab order", "TQVDBEdit", OutOfTabOrder, ReadOnlyOutOfTabOrder);
        // Tag 500 belongs to the detail part, so the control keeps the look it was built with
        // although it would be ordinary there.
        row("data edit of the detail part left alone", "TQVDBEdit", Detail + Ordinary, Untouched);
        row("combo edit browsing-only left alone", "TQVComboEdit", BrowsingOnly,
            Untouched.withButton(When::Always));
        row("data combo edit browsing-only left alone", "TQVDBComboEdit", BrowsingOnly,
            Untouched.withButton(When::Always));
        // Differs from tagTable(), where a data combo edit with tag 7 is read-only in both states.
        // Here it becomes writable while editing.
        row("data combo edit pick-only read-only while browsing only", "TQVDBComboEdit", PickOnly,
            ByState.withButton(When::Browsing));
        row("data combo edit read-only always", "TQVDBComboEdit", ReadOnly,
            ReadOnlyInColour.withButton(When::Editing));
        // The unbound combo edit keeps the stricter rule under the same tag, so the two rows must
        // not be merged.
        row("combo edit pick-only read-only always", "TQVComboEdit", PickOnly,
            ReadOnlyInColour.withButton(When::Browsing));
        row("captioned data combo edit pick-only", "TQVLDBComboEdit", PickOnly, ByState);
        row("captioned combo edit pick-only", "TQVLComboEdit", PickOnly, ReadOnlyInColour);
        row("list box read-only always enabled", "TQVListBox", ReadOnly, UsableInColour);
        row("lookup combo lookup-writable never read-only", "TQVDBLookupComboBox", LookupWritable,
            UsableInColour);
        row("grid kept enabled", "TQVNDBGrid", GridKeptEnabled, Untouched);
        row("grid of the detail part left alone", "TQVNDBGrid", Detail + Ordinary, Untouched);
    }
    void masterPart() {
        // Both switches set: the master part wins.
        checkPart({Ordinary, GridKeptEnabled, ReadOnly, OutOfTabOrder, BrowsingOnly, PickOnly,
                   BrowsingOnlyToo, LeftAlone, LookupWritable, Detail + Ordinary},
                  true, true);
    }

    // Only the detail part (tags from 500), with the master part's values raised by 500.
    void detailPart_data() {
        addTagTableRows();
        const auto row = [](const char* name, const char* cls, int tag, const Look& look) {
            QTest::newRow(name) << QString(cls) << tag << look;
        };
        // The counterpart of the master part's check: tag 0 lies below 500 and must not be
        // touched.
        row("data edit of the master part left alone", "TQVDBEdit", Ordinary, Untouched);
        row("data edit ordinary", "TQVDBEdit", Detail + Ordinary, ByState);
        row("data edit read-only always", "TQVDBEdit", Detail + ReadOnly, ReadOnlyInColour);
        row("data edit out of the tab order", "TQVDBEdit", Detail + OutOfTabOrder, ReadOnlyOutOfTabOrder);
        row("data edit out of the tab order (4)", "TQVDBEdit", Detail + OutOfTabOrderToo,
            ReadOnlyOutOfTabOrder);
        row("data edit browsing-only (30) is an ordinary control", "TQVDBEdit", Detail + BrowsingOnlyToo,
            ByState);
        // Tag 505 is styled as ordinary, whereas tag 5 in the master part leaves a combo edit
        // alone.
        row("combo edit browsing-only has no exception", "TQVComboEdit", Detail + BrowsingOnly,
            ByState.withButton(When::Editing));
        row("data combo edit button while browsing", "TQVDBComboEdit", Detail + ButtonWhileBrowsing,
            ByState.withButton(When::Browsing));
        row("data combo edit pick-only", "TQVDBComboEdit", Detail + PickOnly,
            ByState.withButton(When::Browsing));
        row("combo edit pick-only read-only always", "TQVComboEdit", Detail + PickOnly,
            ReadOnlyInColour.withButton(When::Browsing));
        // The two lookup classes part ways here: under tag 502 the list is read-only in both
        // states, while the combo box below stays usable.
        row("lookup list read-only always", "TQVDBLookupListBox", Detail + ReadOnly, ReadOnlyInColour);
        row("lookup combo read-only is never read-only", "TQVDBLookupComboBox", Detail + ReadOnly,
            UsableInColour);
        row("combo box read-only always enabled", "TQVComboBox", Detail + ReadOnly, UsableInColour);
        row("grid", "TQVNDBGrid", Detail + Ordinary, EnabledWhileBrowsing);
        row("grid of the master part left alone", "TQVNDBGrid", Ordinary, Untouched);
    }
    void detailPart() {
        checkPart({Ordinary, Detail + Ordinary, Detail + ReadOnly, Detail + OutOfTabOrder,
                   Detail + OutOfTabOrderToo, Detail + BrowsingOnly, Detail + ButtonWhileBrowsing,
                   Detail + PickOnly, Detail + BrowsingOnlyToo},
                  false, true);
    }

    // Buttons by state, then limited by the rights: browse / edit / after cancel, in the order
    // add, edit, delete, print, check, save, cancel, close.
    void buttonsByStateAndRights_data() {
        QTest::addColumn<bool>("add");
        QTest::addColumn<bool>("print");
        QTest::addColumn<bool>("verify");
        QTest::addColumn<QString>("browse");
        QTest::addColumn<QString>("editing");
        // Read by position, "11111001" enables add, edit, delete, print, check and close, and
        // disables save and cancel.
        QTest::newRow("every right") << true << true << true << "11111001"
                                     << "00000110";
        // The one flag covers three rights, so the first three places turn to 0 together.
        QTest::newRow("no add right") << false << true << true << "00011001"
                                      << "00000110";
        QTest::newRow("no print right") << true << false << true << "11101001"
                                        << "00000110";
        QTest::newRow("no verify right") << true << true << false << "11110001"
                                         << "00000110";
        // Without any right only close remains while browsing. Save and cancel still come on while
        // editing, as the rights do not limit them.
        QTest::newRow("browse right only") << false << false << false << "00000001"
                                           << "00000110";
    }
    void buttonsByStateAndRights() {
        QFETCH(bool, add);
        QFETCH(bool, print);
        QFETCH(bool, verify);
        QFETCH(QString, browse);
        QFETCH(QString, editing);
        // One tag is enough, since only the buttons are looked at.
        auto w = window({0});
        w->setup(add, print, verify);
        const auto states = [&] {
            QString s;
            // This order has to match the digits in the data rows, which differs from the order in
            // which the buttons stand in the window.
            for (QPushButton* b : {w->Button_Add, w->Button_Edit, w->Button_Delete, w->Button_Print,
                                   w->Button_Check, w->Button_Save, w->Button_Cancel, w->Button_Close})
                s += b->isEnabled() ? '1' : '0';
            return s;
        };
        QCOMPARE(states(), browse);
        m_query->Edit();
        QCOMPARE(states(), editing);
        m_query->Cancel();
        QCOMPARE(states(), browse);
        // Inserting gives the same buttons as editing, and the cancel after it has to bring the
        // rights back into force.
        m_query->Append();
        QCOMPARE(states(), editing);
        m_query->Cancel();
        QCOMPARE(states(), browse);
    }

    void withoutActiveColourOnlyTheWindowsHandlerRuns() {
        auto w = window({0, 1});
        w->setup(true, true, true);
        int handled = 0;
        // Set after setup(), so the changes made there are not counted.
        w->DS->OnStateChange = [&](TDataSource&) { ++handled; };
        w->DS->ActiveColor = false;
        TQVControl* edit = w->control("TQVDBEdit", 0);
        TQVControl* grid = w->control("TQVNDBGrid", 0);
        // The query really enters editing, so the handler runs. Controls and buttons all keep
        // their browsing look, because restyling is switched off.
        m_query->Edit();
        QCOMPARE(handled, 1);
        QVERIFY(edit->ReadOnly());
        QCOMPARE(edit->Color(), GBrowseColor);
        QVERIFY(grid->Widget()->isEnabled());
        QVERIFY(w->Button_Add->isEnabled());
        QVERIFY(!w->Button_Save->isEnabled());
        // The editing dataset switches it on again after its silent work.
        w->DS->ActiveColor = true;
        // Cancelling with the switch on restyles again, and the handler still runs exactly once
        // per change.
        m_query->Cancel();
        QCOMPARE(handled, 2);
        QVERIFY(edit->ReadOnly());
    }

    void nothingIsRestyledBeforeTheHook() {
        auto w = window({0});
        int handled = 0;
        // Set before the hook this time, to show that hooking adds the restyling without
        // displacing the window's own handler.
        w->DS->OnStateChange = [&](TDataSource&) { ++handled; };
        w->DS->EditColor = GEditColor;
        w->DS->ActiveColor = true;
        m_query->Edit();
        QCOMPARE(handled, 1);
        TQVControl* edit = w->control("TQVEdit", 0);
        // The colours and the switch are set, yet the control is still as it was built, because
        // only the hook connects them to state changes.
        QVERIFY(!edit->ReadOnly());
        QCOMPARE(edit->Color(), TColor(0xFFFFFF));
        // The hook runs the restyling at once, then on every change; the window's handler stays.
        w->DS->HookStateChange();
        // Hooking counts as one run: the first came from Edit(), the second from the hook itself.
        QCOMPARE(handled, 2);
        QCOMPARE(edit->Color(), GEditColor);
        // Hooking again does nothing: the count stays at 2, and the cancel below adds one run, not
        // two.
        w->DS->HookStateChange();
        QCOMPARE(handled, 2);
        m_query->Cancel();
        QCOMPARE(handled, 3);
        QVERIFY(edit->ReadOnly());
    }

    void aFocusedControlWearsTheNewStateColourAfterLeaving() {
        auto w = window({0});
        w->setup(true, true, true);
        // Focus changes reach the controls only in an active window, so the colours below depend
        // on this wait.
        QVERIFY(QTest::qWaitForWindowActive(w.get()));
        auto* edit = dynamic_cast<TQVDBEdit*>(w->control("TQVDBEdit", 0));
        edit->setFocus();
        QCOMPARE(edit->Color(), GBrowseColor); // browsing: the focus colour is the browse colour
        m_query->Edit();
        // Focus moves to another control so that the edit box leaves its focus colour and shows
        // the colour it was given for the new state.
        w->control("TQVEdit", 0)->Widget()->setFocus();
        QCOMPARE(edit->Color(), GEditColor);
        edit->setFocus();
        QCOMPARE(edit->Color(), GColorOnFocus);
    }

    void theWindowShowsTheStateColours() {
        auto w = window();
        w->setup(true, true, true);
        // The picture is taken only once the window has been shown on the screen.
        QVERIFY(QTest::qWaitForWindowExposed(w.get()));
        m_query->Edit();
        w->Button_Close->setFocus();
        const QImage shot = w->grab().toImage();
        // The controls are 100 wide, so the probe lies 70 pixels from the left edge and 3 below
        // the top, in the window's coordinates.
        const auto colourInside = [&](const QString& cls, int tag) {
            const QWidget* c = w->control(cls, tag)->Widget();
            // Inside the frame, above the text.
            return QColor(shot.pixel(c->geometry().topLeft() + QPoint(c->width() - 30, 3)));
        };
        for (const QString cls : {"TQVDBEdit", "TQVDBComboBox", "TQVDBMemo", "TQVDBLookupComboBox",
                                  "TQVDBComboEdit", "TQVLDBComboEdit", "TQVListBox"})
            QVERIFY2(colourInside(cls, 0) == QColor("#EEFDFD"),
                     qPrintable(cls + colourInside(cls, 0).name()));
        // Probed under tag 2, where a combo box stays enabled while editing. With tag 0 it would
        // be disabled in this state.
        QCOMPARE(colourInside("TQVComboBox", 2), QColor("#EEFDFD"));
        // Read-only under tag 2, but it wears the edit colour all the same. The next line shows
        // that tag 3 keeps its own white.
        QCOMPARE(colourInside("TQVDBEdit", 2), QColor("#EEFDFD"));
        QCOMPARE(colourInside("TQVDBEdit", 3), QColor(Qt::white));
        // With QV_SCREENSHOT set to a file path, the window is also saved there for a person to
        // look at. The test does not need it.
        const QByteArray path = qgetenv("QV_SCREENSHOT");
        if (!path.isEmpty())
            QVERIFY(w->grab().save(QString::fromLocal8Bit(path)));
        m_query->Cancel();
        const QImage browse = w->grab().toImage();
        const QWidget* c = w->control("TQVDBEdit", 0)->Widget();
        // The same spot is read from a fresh picture, since the first one still shows the editing
        // state.
        QCOMPARE(QColor(browse.pixel(c->geometry().topLeft() + QPoint(c->width() - 30, 3))),
                 QColor("#FEFAF1"));
    }

    // The registry: creation order, which a failing check's focus follows.
    void aFailingFieldFocusesItsFirstControlInCreationOrder() {
        // A second query on the same table, so that a control can share the field name and differ
        // only in its data set.
        TQuery otherQuery;
        otherQuery.SetSQLText("SELECT * FROM T_PUPIL");
        otherQuery.Open();
        QWidget win;
        auto* source = new TQVDataSource(&win);
        source->SetDataSet(m_query.get());
        auto* other = new TDataSource(&win);
        other->SetDataSet(&otherQuery);
        auto* panel1 = new QWidget(&win);
        auto* panel2 = new QWidget(&win);
        const auto bound = [](auto* c, TDataSource* s, const QString& field, int tag) {
            c->SetDataSource(s);
            c->SetDataField(field);
            c->Tag = tag;
            return c;
        };
        bound(new TQVDBEdit(panel1), source, "NAME", 5); // tag 5: never focused
        bound(new TQVDBMemo(panel1), source, "NAME", 0); // a memo is not focused
        bound(new TQVDBEdit(panel1), other, "NAME", 0);  // another dataset
        // On the stack although win is its parent: declared later, it is destroyed first and
        // leaves win's children, so it is not deleted twice.
        QDialog popup(&win);
        bound(new TQVDBEdit(&popup), source, "NAME", 0); // another window
        // The expected match, created before the other candidate although it sits on the second
        // panel. Tag 502 does not keep it from being found.
        auto* first = bound(new TQVDBComboEdit(panel2), source, "NAME", 502);
        auto* second = bound(new TQVDBEdit(panel1), source, "NAME", 0);
        // The object tree lists panel1's controls first and reaches into the pop-up.
        QCOMPARE(win.findChildren<TQVDBEdit*>().size(), 4);
        QCOMPARE(FindFieldControl(&win, m_query.get(), "NAME"), static_cast<TQVControl*>(first));
        // Field names are matched without regard to case.
        QCOMPARE(FindFieldControl(&win, m_query.get(), "name"), static_cast<TQVControl*>(first));
        // Tag 3 takes the control out of the search, so the next match in creation order is found.
        // The tag is read on each call.
        first->Tag = 3;
        QCOMPARE(FindFieldControl(&win, m_query.get(), "NAME"), static_cast<TQVControl*>(second));
        // No control is bound to SEX, so there is nothing to focus and the result is null.
        QVERIFY(FindFieldControl(&win, m_query.get(), "SEX") == nullptr);

        const QList<TQVControl*> all = WindowControls(&win);
        // Six controls were bound, and the one in the pop-up belongs to another window, which
        // leaves five. Unlike the field search, this list also holds the memo and the control of
        // the other data set.
        QCOMPARE(all.size(), 5);
        // The numbers have to rise strictly from one control to the next, whichever panel each
        // sits on.
        for (int i = 1; i < all.size(); ++i)
            QVERIFY(all[i - 1]->CreationOrder() < all[i]->CreationOrder());
    }
};

QV_TEST_QVAPP_MAIN(TestQVDataSource)

#include "tst_qvdatasourceunit.moc"
