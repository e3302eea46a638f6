#include "framework/QVNDBGrid.h"
#include "framework/QVQueryUnit.h"
#include "framework/QVTreeView.h"
#include "records/listwindow/TreeListFormUnit.h"
#include "tests/support/ChildWindowFixture.h"
#include "tests/support/SchoolFixture.h"
#include "tests/support/TestInput.h"
#include "tests/support/TestMain.h"
#include "windowkit/forms/QV3DLABELUnit.h"

#include <QFrame>
#include <QLabel>
#include <QTest>
#include <optional>

// The frame of a list window under a tree, as a window of its own shows it: the tree on the left,
// the find's caption over the grid and the window's bars under it.

using ChildWindowFixture::clerkRights;
using ChildWindowFixture::grantClerk;

namespace {

// The smallest list window under a tree: a list of the staff table and one bar of its own.
class ProbeListForm : public TTreeListForm {
public:
    ProbeListForm(const TTreeListFrame& frame, QWidget* owner)
        : TTreeListForm(frame, owner) {
        setObjectName(QStringLiteral("ProbeListForm"));
        ComposeName = QStringLiteral("学生资料管理");
        ProgramName = QStringLiteral("学生资料录入编辑");
        Query->SetTableName(QStringLiteral("QV_EMPLOYEE_TABLE"));
        Query->SetSQLText(QStringLiteral("SELECT * FROM QV_EMPLOYEE_TABLE"));
        AddButtonBar("Panel6", "Panel3", 22);
        Create();
    }

    using TTreeListForm::OfferFindFields;
    using TTreeListForm::OrderBy;
    using TTreeListForm::SetFind;
    using TTreeListForm::SetOrderBy;
};

// Searchable text fields, each "column:caption" with ":N" after it for a number.
TFieldsDataArray fieldsOf(const QStringList& described) {
    QList<TFieldsData> fields;
    for (const QString& field : described) {
        const QStringList parts = field.split(':');
        fields << TFieldsData{.FieldName = parts.at(0),
                              .Caption = parts.at(1),
                              .Kind = parts.value(2, QStringLiteral("C")),
                              .FindType = QStringLiteral("T"),
                              .Visible = true};
    }
    return TFieldsDataArray(fields);
}

QRect inWindow(const QWidget* widget) {
    return QRect(widget->mapTo(widget->window(), QPoint(0, 0)), widget->size());
}

} // namespace

Q_DECLARE_METATYPE(std::optional<int>)

class TestTreeListForm : public QObject, SchoolFixture::ClerkTest {
    Q_OBJECT

private Q_SLOTS:
    void init() {
        logOn(false);
        grantClerk(*m_db, clerkRights("是", "是"));
    }
    void cleanup() { logOff(); }

    // The frame as the window's own settings make it, its parts where the windows' users and
    // their stored column layouts know them.
    void frame_data() {
        QTest::addColumn<QByteArray>("gridName");
        QTest::addColumn<std::optional<int>>("indentation");
        QTest::newRow("the default frame") << QByteArray("DBGrid1") << std::optional<int>();
        QTest::newRow("a grid of its own name, a tree of its own indent")
            << QByteArray("DBGrid2") << std::optional<int>(27);
    }
    void frame() {
        QFETCH(QByteArray, gridName);
        QFETCH(std::optional<int>, indentation);
        ProbeListForm form({.GridName = gridName.constData(), .TreeIndentation = indentation}, m_main.get());
        form.show();
        QVERIFY(QTest::qWaitForWindowExposed(&form));

        QCOMPARE(form.Grid()->objectName(), QString::fromLatin1(gridName));
        QCOMPARE(form.Query->DBNGride, form.Grid());
        QCOMPARE(form.Tree()->indentation(), indentation.value_or(TQVTreeView().indentation()));

        // The tree on the left, the find's strip over the grid and the window's bar under it.
        const auto* findTitle = TestInput::part<TQV3DLabel>(&form, "QV3DLabel1");
        const QRect tree = inWindow(form.Tree());
        const QRect grid = inWindow(form.Grid());
        const QRect strip = inWindow(findTitle->parentWidget());
        const QRect bar = inWindow(form.findChild<QFrame*>(QStringLiteral("Panel6")));
        QCOMPARE(tree.width(), 220);
        QVERIFY(tree.right() < grid.left());
        QVERIFY(strip.bottom() < grid.top());
        QCOMPARE(strip.left(), grid.left());
        QCOMPARE(strip.width(), grid.width());
        QVERIFY(grid.bottom() < bar.top());
        QCOMPARE(bar.height(), 22);
        // A find's caption spans its strip but for a margin at each end; the busy panel waits
        // hidden.
        form.SetFind(QStringLiteral("EMPLOYEE_NAME = '张三'"), QStringLiteral("姓名 等于 张三"));
        QCOMPARE(form.FindCondition(), QStringLiteral("EMPLOYEE_NAME = '张三'"));
        QCOMPARE(findTitle->Caption(), QStringLiteral("查找条件：姓名 等于 张三"));
        QCOMPARE(findTitle->geometry(), QRect(5, 0, strip.width() - 10, strip.height()));
        QVERIFY(!form.BusyPanel()->isVisible());
    }

    // A find and the orders of the window's lists belong to the layout whose fields the find
    // window was given: that layout's fields handed over again keep them, another's (a school
    // year's of its own) drop them all, and the caption over the list says no find applies.
    void findStaysWithItsLayout_data() {
        QTest::addColumn<QString>("layout");
        QTest::addColumn<bool>("kept");
        QTest::newRow("the same school year") << "001" << true;
        QTest::newRow("another school year") << "002" << false;
    }
    void findStaysWithItsLayout() {
        QFETCH(QString, layout);
        QFETCH(bool, kept);
        ProbeListForm form({}, m_main.get());
        TQVQuery averages(&form);
        const TFieldsDataArray fields{TFieldsData{.FieldName = QStringLiteral("EMPLOYEE_NAME"),
                                                  .Caption = QStringLiteral("姓名"),
                                                  .Kind = QStringLiteral("C"),
                                                  .FindType = QStringLiteral("T"),
                                                  .Visible = true}};
        form.OfferFindFields(fields, QStringLiteral("001"));
        form.SetFind(QStringLiteral("EMPLOYEE_NAME = '张三'"), QStringLiteral("姓名 等于 张三"));
        form.SetOrderBy(QStringLiteral(" ORDER BY EMPLOYEE_NAME"));
        form.SetOrderBy(QStringLiteral(" ORDER BY CLASS_NAME"), &averages);

        form.OfferFindFields(fields, layout);
        const auto* findTitle = TestInput::part<TQV3DLabel>(&form, "QV3DLabel1");
        QCOMPARE(form.FindCondition(), kept ? QStringLiteral("EMPLOYEE_NAME = '张三'") : QString());
        QCOMPARE(findTitle->Caption(),
                 kept ? QStringLiteral("查找条件：姓名 等于 张三") : QStringLiteral("查找条件："));
        QCOMPARE(form.OrderBy(), kept ? QStringLiteral(" ORDER BY EMPLOYEE_NAME") : QString());
        QCOMPARE(form.OrderBy(&averages), kept ? QStringLiteral(" ORDER BY CLASS_NAME") : QString());
    }

    // Within one layout a find and an order stay while the fields they were made on stay the
    // same fields: the same caption (blanks round it aside) on the same column, of the same
    // kind. A designer's change that gives a column to another field, of another kind, or takes
    // the field off drops the find made on it (the caption over the list says no find applies)
    // and the orders that name it; a change to other fields drops nothing.
    void findStaysWhileItsFieldsStay_data() {
        QTest::addColumn<QStringList>("shown");
        QTest::addColumn<bool>("findKept");
        QTest::addColumn<bool>("nameOrderKept");
        QTest::addColumn<bool>("placeOrderKept");
        const QString name = "EMPLOYEE_NAME:姓名";
        const QString place = "EMPLOYEE_TEXT_FIELD1:籍贯";
        QTest::newRow("the same fields again") << QStringList{name, place} << true << true << true;
        QTest::newRow("a field added")
            << QStringList{name, place, "EMPLOYEE_TEXT_FIELD2:爱好"} << true << true << true;
        QTest::newRow("blanks round the caption")
            << QStringList{"EMPLOYEE_NAME: 姓名 ", place} << true << true << true;
        QTest::newRow("籍贯's column given to 爱好")
            << QStringList{name, "EMPLOYEE_TEXT_FIELD1:爱好"} << true << true << false;
        QTest::newRow("姓名's column given to 别名")
            << QStringList{"EMPLOYEE_NAME:别名", place} << false << false << true;
        QTest::newRow("姓名 of another kind")
            << QStringList{"EMPLOYEE_NAME:姓名:N", place} << false << false << true;
        QTest::newRow("姓名 taken off") << QStringList{place} << false << false << true;
    }
    void findStaysWhileItsFieldsStay() {
        QFETCH(QStringList, shown);
        QFETCH(bool, findKept);
        ProbeListForm form({}, m_main.get());
        TQVQuery averages(&form);
        const TFieldsDataArray fields = fieldsOf({"EMPLOYEE_NAME:姓名", "EMPLOYEE_TEXT_FIELD1:籍贯"});
        form.OfferFindFields(fields, QStringLiteral("001"));
        form.SetFind(QStringLiteral("EMPLOYEE_NAME = '张三'"), QStringLiteral("姓名 等于 张三"),
                     fieldsOf({"EMPLOYEE_NAME:姓名"}));
        form.SetOrderBy(QStringLiteral(" ORDER BY EMPLOYEE_NAME"));
        form.SetOrderBy(QStringLiteral(" ORDER BY A.EMPLOYEE_TEXT_FIELD1, EMPLOYEE_ORDER_ID"), &averages);

        form.OfferFindFields(fieldsOf(shown), QStringLiteral("001"));
        const auto* findTitle = TestInput::part<TQV3DLabel>(&form, "QV3DLabel1");
        QCOMPARE(form.FindCondition(), findKept ? QStringLiteral("EMPLOYEE_NAME = '张三'") : QString());
        QCOMPARE(findTitle->Caption(),
                 findKept ? QStringLiteral("查找条件：姓名 等于 张三") : QStringLiteral("查找条件："));
        QTEST(!form.OrderBy().isEmpty(), "nameOrderKept");
        QTEST(!form.OrderBy(&averages).isEmpty(), "placeOrderKept");
    }
};

QV_TEST_MAIN(TestTreeListForm)
#include "tst_treelistform.moc"
