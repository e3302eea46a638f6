/*
 * Drives a database grid and its memo pop-up through a real window, with mouse clicks and typed
 * text, and checks the result on screen, in the query and in the database. Each test gets a fresh
 * three-row table, opens a window whose grid is bound to a query on it, and acts on cells found by
 * row and field name. The pop-up is one shared instance that outlives the single tests, so it has
 * to be unbound before the database is dropped.
 */
#include "framework/QVDBGrid.h"
#include "framework/QVFormMemo.h"
#include "platform/db/TQuery.h"
#include "tests/support/TestDatabase.h"
#include "tests/support/TestInput.h"
#include "tests/support/TestMain.h"

#include <QHeaderView>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTest>
#include <memory>

namespace {

// A window with a classic grid on a query of notes.
struct NotesWindow {
    QWidget window;
    TQVDBGrid* grid;
    TQuery query;

    explicit NotesWindow(const QString& sql = QStringLiteral("SELECT * FROM T_NOTES ORDER BY ID")) {
        window.resize(600, 300);
        grid = new TQVDBGrid(&window);
        grid->setObjectName("DBGrid1");
        grid->setGeometry(0, 0, 600, 300);
        query.SetSQLText(sql);
        grid->SetDataSet(&query);
        query.Open();
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
    }
    // The window owns the grid and is destroyed after the query, because members go in reverse
    // order of declaration. The grid therefore has to let go of the dataset here, while both still
    // exist.
    ~NotesWindow() {
        query.Close();
        grid->SetDataSet(nullptr);
    }
    // Rows count from 0, and the point is in viewport coordinates, which is why the clicks are
    // sent to the viewport and not to the grid itself.
    QPoint cellCentre(int row, const QString& field) const {
        return grid->visualRect(grid->model()->index(row, grid->FieldColumn(field))).center();
    }
};

} // namespace

// Qt Test runs init and cleanup around each test, once per data row; a slot ending in _data
// supplies the rows for the slot of the same name.
class TestQVDBGrid : public QObject {
    Q_OBJECT

    std::unique_ptr<TestDatabase> m_db;

private Q_SLOTS:
    void init() {
        m_db = std::make_unique<TestDatabase>();
        QVERIFY2(m_db->isValid(), qPrintable(m_db->error()));
        // The rows cover the cases apart: 001 has the date 1900-01-01 and both memos, 002 a later
        // date and only NOTE1, and 003 nothing but its key.
        m_db->exec("CREATE TABLE T_NOTES (ID VARCHAR(10) PRIMARY KEY, BORN DATE, NOTE1 MEMO, NOTE2 MEMO, "
                   "AMOUNT FLOAT);"
                   "INSERT INTO T_NOTES VALUES ('001','1900-01-01','第一条','另一条',-12.34);"
                   "INSERT INTO T_NOTES VALUES ('002','2007-09-01','第二条',NULL,5);"
                   "INSERT INTO T_NOTES VALUES ('003',NULL,NULL,NULL,NULL)");
    }
    void cleanup() {
        TFormMemo::Instance()->Unbind();
        m_db.reset();
    }

    void emptyDateShowsAsEmptyCell_data() {
        QTest::addColumn<int>("row");
        QTest::addColumn<QString>("shown");
        // A stored 1900-01-01 counts as no date, so it must show the same empty text as the NULL
        // in row 2.
        QTest::newRow("1900-01-01") << 0 << "";
        QTest::newRow("a real date") << 1 << "2007-09-01";
        QTest::newRow("no date") << 2 << "";
    }
    void emptyDateShowsAsEmptyCell() {
        QFETCH(int, row);
        QFETCH(QString, shown);
        NotesWindow w;
        QCOMPARE(w.grid->CellText(w.grid->model()->index(row, w.grid->FieldColumn("BORN"))), shown);
        // Row 1 holds the ID 002, so an empty result can come only from NoText.
        w.grid->NoText = true;
        QCOMPARE(w.grid->CellText(w.grid->model()->index(1, w.grid->FieldColumn("ID"))), QString());
    }

    void fieldDescriptionsGiveCaptionsWidthsAndVisibility_data() {
        QTest::addColumn<int>("tag");
        QTest::addColumn<int>("noteWidth");
        QTest::newRow("tag 100: width -1 opens 200 wide") << 100 << 200;
        QTest::newRow("other tags keep the field's width") << 0 << CharsToPixels(10);
    }
    void fieldDescriptionsGiveCaptionsWidthsAndVisibility() {
        QFETCH(int, tag);
        QFETCH(int, noteWidth);
        NotesWindow w;
        TFieldsDataArray fields;
        fields.setLength(3);
        fields[0].FieldName = "ID";
        fields[0].Caption = "编号";
        fields[0].Width = 80;
        fields[0].Visible = true;
        fields[1].FieldName = "NOTE1";
        fields[1].Caption = "备注";
        fields[1].Width = -1;
        fields[1].Visible = true;
        fields[2].FieldName = "AMOUNT";
        fields[2].Caption = "金额";
        fields[2].Visible = false;
        w.grid->Tag = tag;
        w.grid->SetFieldsData(fields);
        // Clearing the flag makes the next paint apply the descriptions again. repaint() paints at
        // once, so the flag and the widths can be checked straight after it.
        w.grid->FieldsDataApplied = false;
        w.grid->viewport()->repaint();
        QVERIFY(w.grid->FieldsDataApplied);
        QCOMPARE(w.grid->columnWidth(w.grid->FieldColumn("ID")), 80);
        QCOMPARE(w.grid->columnWidth(w.grid->FieldColumn("NOTE1")), noteWidth);
        QVERIFY(w.grid->isColumnHidden(w.grid->FieldColumn("AMOUNT")));
        QCOMPARE(w.grid->model()->headerData(w.grid->FieldColumn("NOTE1"), Qt::Horizontal).toString(),
                 QString("备注"));
    }

    void memoOfAClickedCellShowsInThePopUp() {
        NotesWindow w;
        TFormMemo* memo = TFormMemo::Instance();
        QTest::mouseClick(w.grid->viewport(), Qt::LeftButton, {}, w.cellCentre(1, "NOTE1"));
        QVERIFY(memo->isVisible());
        QCOMPARE(memo->windowTitle(), QString("NOTE1"));
        QCOMPARE(memo->DBMemo1->toPlainText(), QString("第二条"));
        QVERIFY(!memo->DBImage1->isVisible());
        // Grid rows count from 0 and RecNo from 1, so the click on row 1 gives record 2.
        QCOMPARE(w.query.RecNo(), 2);
    }

    void editedMemoIsPostedBeforeAnotherFieldShows() {
        NotesWindow w;
        TFormMemo* memo = TFormMemo::Instance();
        QTest::mouseClick(w.grid->viewport(), Qt::LeftButton, {}, w.cellCentre(0, "NOTE1"));
        memo->DBMemo1->selectAll();
        TestInput::typeText(memo->DBMemo1, "改过的备注");
        QCOMPARE(w.query.State(), TDataSetState::dsEdit);
        // NOTE2 lies in the same row, so it is the change of field, not a move to another record,
        // that must post the edit.
        QTest::mouseClick(w.grid->viewport(), Qt::LeftButton, {}, w.cellCentre(0, "NOTE2"));
        QCOMPARE(w.query.State(), TDataSetState::dsBrowse);
        // Reads the table through the test database, not the open query, to prove that the text
        // was really written.
        QCOMPARE(m_db->value("SELECT NOTE1 FROM T_NOTES WHERE ID = '001'").toString(), QString("改过的备注"));
        QCOMPARE(memo->DBMemo1->toPlainText(), QString("另一条"));
    }

    void closingTheDataSetClosesThePopUp() {
        NotesWindow w;
        TFormMemo* memo = TFormMemo::Instance();
        QTest::mouseClick(w.grid->viewport(), Qt::LeftButton, {}, w.cellCentre(0, "NOTE1"));
        QVERIFY(memo->isVisible());
        w.query.Close();
        QVERIFY(!memo->isVisible());
        // It has let go of the dataset: opened again, the dataset is not edited through the memo.
        w.query.Open();
        TestInput::typeText(memo->DBMemo1, "不再相干");
        QCOMPARE(w.query.State(), TDataSetState::dsBrowse);
    }

    // As a table of cells the grid shows the chosen cell only while it has the focus; as a
    // list of rows it selects the whole row and keeps showing it when the focus moves on.
    void selectionAndTheFocus_data() {
        QTest::addColumn<bool>("list");
        QTest::newRow("table of cells") << false;
        QTest::newRow("list of rows") << true;
    }
    void selectionAndTheFocus() {
        QFETCH(bool, list);
        NotesWindow w;
        // Shortens the grid to leave room below it for the line edit that takes the focus later.
        w.grid->setGeometry(0, 0, 600, 250);
        auto* other = new QLineEdit(&w.window);
        other->setGeometry(0, 260, 100, 22);
        other->show();
        w.grid->SetOptions(list ? TQVDBGrid::ListOptions : TQVDBGrid::TableOptions);
        w.window.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&w.window));
        w.grid->setFocus();
        TestInput::clickRow(w.grid, 1, w.grid->FieldColumn("ID"));
        QCOMPARE(w.query.RecNo(), 2);
        const QColor highlight = w.grid->palette().color(QPalette::Active, QPalette::Highlight);
        // Samples one pixel of row 1, two in from the cell's top left corner, and needs an exact
        // match with the highlight colour.
        const auto shownSelected = [&](const QString& field) {
            const QImage image = w.grid->viewport()->grab().toImage();
            const QRect cell = w.grid->visualRect(w.grid->model()->index(1, w.grid->FieldColumn(field)));
            return image.pixelColor(cell.topLeft() + QPoint(2, 2)) == highlight;
        };
        QVERIFY(shownSelected("ID"));
        // BORN is in the clicked row but was not clicked itself, so it is highlighted only when
        // whole rows are selected.
        QCOMPARE(shownSelected("BORN"), list);
        other->setFocus();
        QVERIFY(!w.grid->hasFocus());
        QCOMPARE(shownSelected("ID"), list);
        QCOMPARE(w.query.RecNo(), 2);
    }
};

QV_TEST_MAIN(TestQVDBGrid)
#include "tst_qvdbgrid.moc"
