#include "framework/QVGlobal.h"
#include "framework/QVNDBGrid.h"
#include "platform/db/TQuery.h"
#include "tests/support/MessageRecorder.h"
#include "tests/support/TestDatabase.h"
#include "tests/support/TestInput.h"
#include "tests/support/TestMain.h"

#include <QApplication>
#include <QHeaderView>
#include <QImage>
#include <QMouseEvent>
#include <QTest>
#include <memory>

namespace {

const QString LayoutTable = QStringLiteral("SYS_STUDENTS_DBGRID_TABLE");

// The field descriptions a list window hands to its grid and query.
TFieldsDataArray scoreFields() {
    TFieldsDataArray fields;
    fields.setLength(5);
    const struct {
        const char* name;
        const char* caption;
        const char* kind;
        const char* footer;
    } items[] = {{"ID", "编号", "C", ""},
                 {"NAME", "姓名", "C", "合计:"},
                 {"CLASS_NAME", "班级", "C", "@Count"},
                 {"SCORE", "成绩", "N", "@Sum"},
                 {"NOTE", "备注", "C", ""}};
    for (int i = 0; i < 5; ++i) {
        fields[i].FieldName = QString::fromUtf8(items[i].name);
        fields[i].Caption = QString::fromUtf8(items[i].caption);
        fields[i].Kind = QString::fromUtf8(items[i].kind);
        fields[i].FooterKind = QString::fromUtf8(items[i].footer);
        fields[i].Visible = true;
    }
    return fields;
}

// What the editing dataset does with its field descriptions after opening.
void applyFieldsData(const TFieldsDataArray& fields, TDataSet& dataSet) {
    for (int i = 0; i < dataSet.FieldCount(); ++i) {
        TField* field = dataSet.Fields(i);
        const TFieldsData* item = nullptr;
        for (const TFieldsData& f : fields)
            if (f.FieldName.compare(field->FieldName(), Qt::CaseInsensitive) == 0)
                item = &f;
        if (!item) {
            field->SetVisible(false);
            continue;
        }
        if (item->Kind == "N")
            field->SetDisplayWidth(13);
        else if (item->Kind == "D")
            field->SetDisplayWidth(10);
        field->SetDisplayLabel(item->Caption);
        if (item->Width > 0)
            field->SetDisplayWidth(item->Width);
        field->SetVisible(item->Visible);
        if (item->Width == -1) {
            field->SetVisible(true);
            field->SetDisplayWidth(0);
        }
    }
}

// A list window: its grid with a stored layout, opened as the editing dataset opens it and
// closed as the window's destruction closes it.
struct ListWindow {
    QWidget window;
    TQVNDBGrid* grid;
    TQuery query;
    TFieldsDataArray fields;

    explicit ListWindow(const QString& user, const QString& formName = QStringLiteral("StudentsForm"))
        : fields(scoreFields()) {
        window.resize(700, 400);
        grid = new TQVNDBGrid(&window);
        grid->setObjectName(QStringLiteral("DBGrid1"));
        grid->setGeometry(0, 0, 700, 400);
        grid->SetFieldsData(fields);
        grid->FormName = formName;
        grid->UserId = user;
        grid->LayoutTable = LayoutTable;
        grid->SaveFieldOrder = true;
        grid->ShowEmptyRows = true;
        query.SetSQLText(QStringLiteral("SELECT * FROM T_SCORES ORDER BY ID"));
        grid->SetDataSet(&query);
        open();
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
    }
    ~ListWindow() { close(); }

    void open() {
        query.DisableControls();
        grid->SetColWidthChange = false;
        query.Open();
        grid->ApplyLayoutToFields(fields, query);
        applyFieldsData(fields, query);
        query.EnableControls();
        grid->SetColWidthChange = true;
        grid->LayoutApplied = false;
        grid->ApplyLayout();
    }
    void close() {
        if (!grid)
            return;
        query.Close();
        grid->LayoutApplied = false;
        grid->SaveLayout();
        grid->SetDataSet(nullptr);
        delete grid;
        grid = nullptr;
    }

    int column(const QString& field) const { return grid->FieldColumn(field); }
    QStringList columnOrder() const {
        QStringList names;
        for (int c = 0; c < grid->ColumnCount(); ++c)
            names << grid->ColumnField(c)->FieldName();
        return names;
    }
    QHeaderView* header() const { return grid->horizontalHeader(); }

    void dragEdge(const QString& field, int dx) const {
        TestInput::dragColumnEdge(header(), column(field), dx);
    }
    void dragTitle(const QString& field, const QString& ontoField) const {
        const int from = column(field), to = column(ontoField);
        const int y = header()->height() / 2;
        const QPoint start(header()->sectionViewportPosition(from) + header()->sectionSize(from) / 2, y);
        // Past the middle of the other title, so that the column lands on its place.
        const QPoint end(header()->sectionViewportPosition(to) + header()->sectionSize(to) * 3 / 4, y);
        TestInput::dragOnTitles(header(), start, end);
    }
};

} // namespace

class TestQVNDBGrid : public QObject {
    Q_OBJECT

    std::unique_ptr<TestDatabase> m_db;

    int storedRows(const QString& user) const {
        return m_db->count("SELECT COUNT(*) FROM SYS_STUDENTS_DBGRID_TABLE WHERE USE_ID = '" + user +
                           "' AND FORM_NAME = 'StudentsForm' AND DBGRID_NAME = 'DBGrid1'");
    }
    QVariant storedWidth(const QString& user, const QString& field) const {
        return m_db->value("SELECT FIELD_WIDTH FROM SYS_STUDENTS_DBGRID_TABLE WHERE USE_ID = '" + user +
                           "' AND FORM_NAME = 'StudentsForm' AND DBGRID_NAME = 'DBGrid1' AND FIELD_NAME = '" +
                           field + "'");
    }
    // The user's stored layout: every column at a normal width in table order, one of them at
    // the width given.
    void storeLayout(const QString& user, const QString& field, int width) const {
        const QStringList names{"ID", "NAME", "CLASS_NAME", "SCORE", "NOTE"};
        for (int i = 0; i < names.size(); ++i)
            m_db->exec(
                QStringLiteral("INSERT INTO SYS_STUDENTS_DBGRID_TABLE VALUES ('%1','StudentsForm','DBGrid1',"
                               "'%2',%3,%4)")
                    .arg(user, names[i])
                    .arg(names[i] == field ? width : 100)
                    .arg(i));
    }

private Q_SLOTS:
    void init() {
        m_db = std::make_unique<TestDatabase>();
        QVERIFY2(m_db->isValid(), qPrintable(m_db->error()));
        m_db->exec(
            "CREATE TABLE T_SCORES (ID VARCHAR(10) PRIMARY KEY, NAME VARCHAR(20), CLASS_NAME VARCHAR(20),"
            " SCORE FLOAT, NOTE VARCHAR(40), STATUS VARCHAR(6));"
            "INSERT INTO T_SCORES VALUES ('001','张三','一年级一班',0.1,NULL,'已审核');"
            "INSERT INTO T_SCORES VALUES ('002','李四','一年级一班',0.1,'转学','未审核');"
            "INSERT INTO T_SCORES VALUES ('003','王五','一年级二班',0.1,NULL,'已审核')");
    }
    void cleanup() { m_db.reset(); }

    void firstUserWidensAndMovesAndFindsItSoAfterReopening() {
        int widened = 0;
        {
            ListWindow w("0001");
            QCOMPARE(w.columnOrder(), (QStringList{"ID", "NAME", "CLASS_NAME", "SCORE", "NOTE"}));
            widened = w.header()->sectionSize(w.column("SCORE")) + 40;
            w.dragEdge("SCORE", 40);
            QCOMPARE(w.header()->sectionSize(w.column("SCORE")), widened);
            w.dragTitle("NAME", "SCORE");
            QCOMPARE(w.columnOrder(), (QStringList{"ID", "CLASS_NAME", "SCORE", "NAME", "NOTE"}));
            QCOMPARE(storedRows("0001"), 0);
        }
        // Closing the window stores a row for every column.
        QCOMPARE(storedRows("0001"), 5);
        QCOMPARE(storedWidth("0001", "SCORE").toInt(), widened);

        ListWindow again("0001");
        QCOMPARE(again.columnOrder(), (QStringList{"ID", "CLASS_NAME", "SCORE", "NAME", "NOTE"}));
        // Widths come back through the characters of the field descriptions: within the
        // 6.25 pixels a character takes.
        QVERIFY(qAbs(again.header()->sectionSize(again.column("SCORE")) - widened) <= 3);
        QCOMPARE(again.grid->model()->headerData(again.column("SCORE"), Qt::Horizontal).toString(),
                 QString("成绩"));
    }

    void anotherUserSeesTheDefault() {
        int defaultWidth = 0;
        {
            ListWindow w("0001");
            defaultWidth = w.header()->sectionSize(w.column("SCORE"));
            w.dragEdge("SCORE", 60);
            w.dragTitle("ID", "NOTE");
        }
        ListWindow other("0002");
        QCOMPARE(other.columnOrder(), (QStringList{"ID", "NAME", "CLASS_NAME", "SCORE", "NOTE"}));
        QCOMPARE(other.header()->sectionSize(other.column("SCORE")), defaultWidth);
        QCOMPARE(storedRows("0002"), 0);
    }

    void storedWidthDecidesTheColumn_data() {
        QTest::addColumn<QString>("field");
        QTest::addColumn<int>("width");
        QTest::addColumn<bool>("hasColumn");
        QTest::addColumn<bool>("shown");
        QTest::addColumn<int>("shownWidth");
        QTest::addColumn<bool>("rowKept");
        QTest::newRow("9 px: gone, row deleted") << "NOTE" << 9 << false << false << 0 << false;
        QTest::newRow("10 px: row kept, column hidden") << "NOTE" << 10 << true << false << 0 << true;
        QTest::newRow("11 px: shown") << "NOTE" << 11 << true << true << 12 << true;
        QTest::newRow("sum footer at 5 px: shown at 0") << "SCORE" << 5 << true << true << 0 << true;
        QTest::newRow("count footer at 0 px: shown at 0") << "CLASS_NAME" << 0 << true << true << 0 << true;
    }
    void storedWidthDecidesTheColumn() {
        QFETCH(QString, field);
        QFETCH(int, width);
        QFETCH(bool, hasColumn);
        QFETCH(bool, shown);
        QFETCH(int, shownWidth);
        QFETCH(bool, rowKept);
        storeLayout("0001", field, width);
        ListWindow w("0001");
        QCOMPARE(w.column(field) >= 0, hasColumn);
        if (hasColumn) {
            QCOMPARE(!w.grid->isColumnHidden(w.column(field)), shown);
            if (shown)
                QCOMPARE(w.header()->sectionSize(w.column(field)), shownWidth);
        }
        QCOMPARE(storedWidth("0001", field).isValid(), rowKept);
        QCOMPARE(storedRows("0001"), rowKept ? 5 : 4);
    }

    void columnNarrowedByTheUserIsHiddenNextTime() {
        {
            ListWindow w("0001");
            w.dragEdge("NOTE", -(w.header()->sectionSize(w.column("NOTE")) - 5));
            w.dragEdge("SCORE", -(w.header()->sectionSize(w.column("SCORE")) - 5));
        }
        ListWindow again("0001");
        QCOMPARE(again.column("NOTE"), -1);
        QVERIFY(!storedWidth("0001", "NOTE").isValid());
        // The summed column stays, so that its total is still shown.
        QVERIFY(!again.grid->isColumnHidden(again.column("SCORE")));
        QCOMPARE(again.header()->sectionSize(again.column("SCORE")), 0);
        QCOMPARE(again.grid->FooterText(again.column("SCORE")), QString("0.3"));
    }

    void smallChangesOfWideColumnsAreNotStored_data() {
        QTest::addColumn<int>("stored");
        QTest::addColumn<int>("change");
        QTest::addColumn<int>("expected");
        QTest::newRow("100 px, 2 wider: not stored") << 100 << 2 << 100;
        QTest::newRow("100 px, 1 narrower: not stored") << 100 << -1 << 100;
        QTest::newRow("100 px, 4 wider: not stored") << 100 << 4 << 100;
        QTest::newRow("100 px, 13 wider: stored") << 100 << 13 << 113;
        QTest::newRow("50 px, 1 wider: stored") << 50 << 1 << 51;
    }
    void smallChangesOfWideColumnsAreNotStored() {
        QFETCH(int, stored);
        QFETCH(int, change);
        QFETCH(int, expected);
        storeLayout("0001", "NAME", stored);
        {
            ListWindow w("0001");
            QCOMPARE(w.header()->sectionSize(w.column("NAME")), stored);
            w.dragEdge("NAME", change);
        }
        QCOMPARE(storedWidth("0001", "NAME").toInt(), expected);
    }

    void resetAsksAndRestoresTheDefault_data() {
        QTest::addColumn<bool>("yes");
        QTest::newRow("no") << false;
        QTest::newRow("yes") << true;
    }
    void resetAsksAndRestoresTheDefault() {
        QFETCH(bool, yes);
        storeLayout("0001", "SCORE", 200);
        storeLayout("0002", "SCORE", 300);
        MessageRecorder messages;
        messages.answer({yes});
        {
            ListWindow w("0001");
            QCOMPARE(w.header()->sectionSize(w.column("SCORE")), 200);
            QTest::mousePress(w.grid->viewport(), Qt::RightButton, {}, QPoint(20, 10));
            QCOMPARE(messages.messages().first().kind, TMessageKind::DeleteQuestion);
            QCOMPARE(messages.messages().first().text, QString("是否恢复默认显示设置 ?"));
            QCOMPARE(storedRows("0001"), yes ? 0 : 5);
            if (yes)
                QCOMPARE(messages.last(), QString("请关闭窗口后再重新打开"));
            else
                QCOMPARE(messages.messages().size(), 1);
            // The columns stay as they are until the window is opened again; changes made
            // meanwhile are not stored after a reset.
            QCOMPARE(w.header()->sectionSize(w.column("SCORE")), 200);
            w.dragEdge("SCORE", 40);
        }
        QCOMPARE(storedRows("0001"), yes ? 0 : 5);
        QCOMPARE(storedRows("0002"), 5);
        ListWindow again("0001");
        const int width = again.header()->sectionSize(again.column("SCORE"));
        if (yes)
            QCOMPARE(width, CharsToPixels(13));
        else
            QVERIFY(qAbs(width - 240) <= 3);
    }

    void flushSavesUnderTheOldKeyAndTheNewKeyIsReadNext() {
        m_db->exec(
            "INSERT INTO SYS_STUDENTS_DBGRID_TABLE VALUES ('0001','001','DBGrid1','SCORE',150,3);"
            "INSERT INTO SYS_STUDENTS_DBGRID_TABLE VALUES ('0001','001','DBGrid1','ID',100,0);"
            "INSERT INTO SYS_STUDENTS_DBGRID_TABLE VALUES ('0001','001','DBGrid1','NAME',100,1);"
            "INSERT INTO SYS_STUDENTS_DBGRID_TABLE VALUES ('0001','001','DBGrid1','CLASS_NAME',100,2)");
        ListWindow w("0001");
        w.dragEdge("SCORE", 30);
        w.grid->FlushLayout();
        QCOMPARE(storedRows("0001"), 5);
        // The window switches to the school year "001".
        w.grid->FormName = "001";
        w.query.Close();
        w.open();
        QCOMPARE(w.header()->sectionSize(w.column("SCORE")), 150);
        // NOTE has no row under that key while others do: hidden.
        QCOMPARE(w.column("NOTE"), -1);
    }

    void gridOfOneColumnStoresNothing() {
        ListWindow w("0001");
        w.query.Close();
        w.query.SetSQLText("SELECT NAME FROM T_SCORES");
        w.open();
        QCOMPARE(w.grid->ColumnCount(), 1);
        w.dragEdge("NAME", 50);
        w.close();
        QCOMPARE(storedRows("0001"), 0);
    }

    void footersSumCountAndFixedText() {
        ListWindow w("0001");
        QCOMPARE(w.grid->FooterText(w.column("SCORE")), QString("0.3"));
        QCOMPARE(w.grid->FooterText(w.column("CLASS_NAME")), QString("3"));
        QCOMPARE(w.grid->FooterText(w.column("NAME")), QString("合计:"));
        QCOMPARE(w.grid->FooterText(w.column("ID")), QString());
    }

    void postedChangeShowsInTheFooterAndTheRowStaysCurrent() {
        ListWindow w("0001");
        w.query.Locate("ID", "002");
        QCOMPARE(w.grid->currentIndex().row(), 1);
        w.query.Edit();
        w.query.FieldByName("SCORE")->SetAsString("2.25");
        w.query.Post();
        QCOMPARE(w.grid->FooterText(w.column("SCORE")), QString("2.45"));
        QCOMPARE(w.query.RecNo(), 2);
        QCOMPARE(w.grid->currentIndex().row(), 1);
        QCOMPARE(m_db->value("SELECT SCORE FROM T_SCORES WHERE ID = '002'").toDouble(), 2.25);
        w.query.Append();
        w.query.FieldByName("ID")->SetAsString("004");
        w.query.FieldByName("SCORE")->SetAsString("1");
        w.query.Post();
        QCOMPARE(w.grid->FooterText(w.column("SCORE")), QString("3.45"));
        QCOMPARE(w.grid->FooterText(w.column("CLASS_NAME")), QString("4"));
        w.query.Delete();
        QCOMPARE(w.grid->FooterText(w.column("SCORE")), QString("2.45"));
    }

    void footerRoundedByItsRule_data() {
        QTest::addColumn<QString>("rule");
        QTest::addColumn<QString>("expected");
        QTest::newRow("五舍六入") << "五舍六入"
                                  << "2.2";
        QTest::newRow("三舍四入") << "三舍四入"
                                  << "2.3";
    }
    void footerRoundedByItsRule() {
        QFETCH(QString, rule);
        QFETCH(QString, expected);
        m_db->exec("UPDATE T_SCORES SET SCORE = 0.75");
        ListWindow w("0001");
        for (TFieldsData& item : w.fields)
            if (item.FieldName == "SCORE") {
                item.FooterDecimals = "1";
                item.RoundRule = rule;
            }
        QCOMPARE(w.grid->FooterText(w.column("SCORE")), expected);
    }

    void clickedRowBecomesTheCurrentRecordAndBack() {
        ListWindow w("0001");
        TestInput::clickRow(w.grid, 2, w.column("NAME"));
        QCOMPARE(w.query.FieldByName("ID")->AsString(), QString("003"));
        w.query.First();
        QCOMPARE(w.grid->currentIndex().row(), 0);
    }

    void windowColoursRowsByTheirContent() {
        ListWindow w("0001");
        TField* status = w.query.FieldByName("STATUS");
        w.grid->OnApplyCellAttr = [&](TField*, TGridCanvas& canvas, TGridDrawState state) {
            if (!(state & gdSelected) && w.query.RowText(canvas.Row, status) == "未审核")
                canvas.Brush = QBrush(Qt::yellow);
        };
        const QImage shot = w.grid->grab().toImage();
        const auto colourAt = [&](int row) {
            const QRect cell = w.grid->visualRect(w.grid->model()->index(row, w.column("NAME")));
            return QColor(
                shot.pixel(w.grid->viewport()->mapTo(w.grid, cell.topLeft() + QPoint(cell.width() - 4, 3))));
        };
        QCOMPARE(colourAt(1), QColor(Qt::yellow));
        QVERIFY(colourAt(2) != QColor(Qt::yellow));
    }
};

QV_TEST_MAIN(TestQVNDBGrid)
#include "tst_qvndbgrid.moc"
