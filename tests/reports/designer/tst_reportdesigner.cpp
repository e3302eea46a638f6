/*
 * Drives the report designer's window as a user would and checks what ends up in template files,
 * in the register's tables and in the grid. The answers to modal windows and message boxes are set
 * up first and the command that opens them runs after, so that order matters wherever a test
 * saves, opens or closes. A test builds a table through the new-table dialog, changes or selects
 * cells through the page and its editor, saves, and then reads the result back through a fresh
 * form, a file read or an SQL query. Message boxes are caught by a recorder shared with the form,
 * which supplies the answers and keeps the texts for comparison.
 */
#include "reports/TReportCell.h"
#include "reports/TReportLine.h"
#include "reports/control/TReportControl.h"
#include "reports/designer/TReportDesignForm.h"
#include "reports/designer/TReportRegister.h"
#include "reports/designer/TSavePrintTableForm.h"
#include "reports/designer/TfrmNewTable.h"
#include "reports/register/SavePrintTableEditFormUnit.h"
#include "tests/support/MessageRecorder.h"
#include "tests/support/TestDatabase.h"
#include "tests/support/TestInput.h"
#include "tests/support/TestMain.h"
#include "tests/support/WhenModal.h"
#include "windowkit/choose/SelectItemQueryFormUnit.h"
#include "windowkit/forms/QVRadioGroup.h"

#include <QAction>
#include <QBuffer>
#include <QComboBox>
#include <QFile>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpression>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QTextEdit>
#include <QToolButton>
#include <memory>

using TAnswer = QVMessageSink::TAnswer;

namespace {

// The user picks option (1 or 2) in the next choice window, or closes it with 0.
void chooseOption(int option) {
    // Sets up a handler for the next window of this type; call it before the command that opens
    // the window.
    WhenModal<TSelectItemQueryForm>([option](TSelectItemQueryForm* form) {
        // With 0 the handler presses no button, so the window ends without a choice.
        if (option == 0)
            return;
        // Options count from 1 and the group's buttons from 0, so option 2 clicks Button(1).
        form->RadioGroup->Button(option - 1)->click();
        form->Button_ok->click();
    });
}

// Rows go into Edit1 and columns into Edit2, both as text: "3" and "2" give a page whose LineCount
// is 3.
void newTableWhenAsked(const QString& rows, const QString& columns) {
    WhenModal<TfrmNewTable>([rows, columns](TfrmNewTable* dialog) {
        dialog->Edit1->setText(rows);
        dialog->Edit2->setText(columns);
        TestInput::clickButton(dialog, QStringLiteral("OKBtn"));
    });
}

// Answers the title window that follows option 1, the register, in the save choice. Set it up
// after chooseOption(1) and before SaveAs, the order in which the windows appear.
void titleWhenAsked(const QString& title) {
    WhenModal<TSavePrintTableForm>([title](TSavePrintTableForm* dialog) {
        TestInput::typeInto(dialog->TitleEdit, title);
        TestInput::clickButton(dialog, QStringLiteral("button_ok"));
    });
}

// A file that cannot be opened gives the same empty array as an empty file, so a caller comparing
// two reads must first check that one of them holds something.
QByteArray readAll(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

} // namespace

// The designer's file, register and close paths, and its commands on the selected cells.
class TestReportDesigner : public QObject {
    Q_OBJECT

private:
    // Declared before the form so that it is destroyed after it, the order cleanup() also keeps: a
    // message raised while the form goes away still has a recorder.
    std::unique_ptr<MessageRecorder> m_messages;
    std::unique_ptr<TReportDesignForm> m_form;
    // One folder serves the whole run, not one test, so each test that saves uses file names of
    // its own.
    QTemporaryDir m_dir;

    // Builds the new form before the assignment destroys the one held, so two forms exist for a
    // moment unless the test resets m_form first. A failed wait returns from this helper and marks
    // the test as failed.
    void newForm() {
        m_form = std::make_unique<TReportDesignForm>();
        m_form->show();
        QVERIFY(QTest::qWaitForWindowExposed(m_form.get()));
    }
    // Goes through the menu command and its dialog rather than filling the page directly, so the
    // form sees the new table as the user's own action.
    void newTable(const QString& rows, const QString& columns) {
        newTableWhenAsked(rows, columns);
        m_form->Action(QStringLiteral("新建表格(&N)"))->trigger();
    }
    // Line and index count from 0. The cell is looked up on the current form at each call, so do
    // not keep the pointer across newForm() or newTable().
    TReportCell* cell(int line, int index) {
        return m_form->ReportControl1->Page().LineAt(line)->CellAt(index);
    }
    // Adds to the selection without clearing it: select(0, 0) followed by select(0, 1) leaves both
    // cells selected.
    void select(int line, int index) { m_form->ReportControl1->Editor().AddSelectedCell(cell(line, index)); }
    // Takes the file branch of the save choice. Both answers are queued in the order their windows
    // open, and the result is what SaveAs() reports.
    bool saveAsFile(const QString& path) {
        chooseOption(2);
        ChooseFileWhenAsked(path);
        return m_form->SaveAs();
    }

private Q_SLOTS:
    // Qt Test runs this before each test function and again for each data row, so no row sees the
    // form or messages of another. The recorder comes first, so that it is in place when the form
    // is built and shown.
    void init() {
        m_messages = std::make_unique<MessageRecorder>();
        newForm();
    }
    // Runs after a failed test too, so it cannot count on how far the test got.
    void cleanup() {
        // Tests that work with a database may already have destroyed the form. One that remains is
        // marked as saved, so changes left by the test do not count as unsaved when it goes.
        if (m_form)
            m_form->Saved = true;
        m_form.reset();
        m_messages.reset();
    }

    // Follows one template through save, close, reopen and save again, then checks that a damaged
    // file is turned down without disturbing what is open.
    void newTableSavedToFileHasItsBytesAndReopensTheSame() {
        newTable(QStringLiteral("1"), QStringLiteral("1"));
        QCOMPARE(m_form->ReportControl1->Page().LineCount(), 1);
        // The save dialog adds the filter's extension to a name typed without one.
        QVERIFY(saveAsFile(m_dir.filePath(QStringLiteral("one"))));
        const QString path = m_dir.filePath(QStringLiteral("one.Rep"));
        const QByteArray bytes = readAll(path);
        // The length of a template with one empty cell is fixed here, so a change in what gets
        // written that alters the size fails at this line.
        QCOMPARE(bytes.size(), 296);
        QCOMPARE(m_form->windowTitle(), path);
        // No answer is queued, since a form that has just been saved has nothing to ask.
        QVERIFY(m_form->close());

        newForm();
        QVERIFY(m_form->OpenTemplateFile(path));
        // Saves straight back to the opened path with no choice window; without edits in between,
        // the bytes must come out identical.
        QVERIFY(m_form->SaveCurrent());
        QCOMPARE(readAll(path), bytes);

        // A broken magic: the box of the grid, and the template shown stays.
        QByteArray broken = bytes;
        // Changes the first byte alone and keeps the length, so the refusal comes from the content
        // and not from a short file.
        broken[0] = 0;
        const QString brokenPath = m_dir.filePath(QStringLiteral("broken.Rep"));
        QFile file(brokenPath);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(broken);
        file.close();
        QVERIFY(!m_form->OpenTemplateFile(brokenPath));
        QCOMPARE(m_messages->last(), QStringLiteral("格式不正确"));
        QCOMPARE(m_form->ReportControl1->Page().LineCount(), 1);
        QCOMPARE(m_form->TemplateFile, path);
        QCOMPARE(m_form->windowTitle(), path);
    }

    // A heading typed with characters GBK lacks is saved, and reopens as typed; the characters
    // GBK holds keep GBK's bytes in the file.
    void rareCharactersTypedReopenAsTyped() {
        newTable(QStringLiteral("2"), QStringLiteral("1"));
        // The middle of the cell, in the control's pixels at the zoom the window shows.
        const TRect& r = cell(0, 0)->CellRect;
        // CellRect is in unzoomed units and Zoom is a percentage. A cell from 20 to 120 at zoom
        // 150 has its middle at 140 / 2 * 1.5 = 105 pixels.
        const double zoom = m_form->ReportControl1->Page().Zoom / 100.0;
        QTest::mouseDClick(m_form->ReportControl1, Qt::LeftButton, {},
                           QPoint(int((r.left + r.right) / 2 * zoom), int((r.top + r.bottom) / 2 * zoom)));
        // The double click opens an edit box inside the control, found by its object name. If the
        // click missed the cell, the next check stops the test before it types anywhere.
        auto* edit = m_form->ReportControl1->findChild<QTextEdit*>(QStringLiteral("EditWindow"));
        QVERIFY(edit && edit->isVisible());
        const QString heading = QStringLiteral("王䶮𠮷登记表");
        TestInput::typeText(edit, heading);
        QCOMPARE(cell(0, 0)->CellText, heading);
        const QString path = m_dir.filePath(QStringLiteral("rare.Rep"));
        QVERIFY(saveAsFile(path));
        // Searches the whole file for the byte run, so the check does not depend on where in the
        // template the cell's text is stored.
        QVERIFY(readAll(path).contains(QByteArray("\xcd\xf5\xfe\x9f\x95\x34\xb2\x35\xb5\xc7")));
        QVERIFY(m_form->close());

        newForm();
        QVERIFY(m_form->OpenTemplateFile(path));
        QCOMPARE(cell(0, 0)->CellText, heading);
        // Loading must not count as a change, even with characters that need special handling on
        // the way in.
        QVERIFY(m_form->IsSaved());
    }

    // Half of a surrogate pair, which no key types, has no bytes: the save refuses the text
    // naming it and leaves what was saved as it was, and the window closes when the change is
    // let go.
    void textWithoutBytesIsRefusedByName_data() {
        QTest::addColumn<bool>("registered");
        QTest::newRow("to a file") << false;
        QTest::newRow("to the register's table") << true;
    }
    // Both rows share the checks at the end; they differ in where the template is first saved and
    // in how the stored bytes are read back.
    void textWithoutBytesIsRefusedByName() {
        QFETCH(bool, registered);
        TestDatabase db;
        QVERIFY2(db.isValid(), qPrintable(db.error()));
        const QString path = m_dir.filePath(QStringLiteral("half.Rep"));
        // Reads the stored template from wherever this row keeps it. The register row replaces it
        // below with a query, so the later comparison need not know which place is used.
        std::function<QByteArray()> saved = [path] { return readAll(path); };
        if (registered) {
            m_form->PrintIndex = QStringLiteral("TESTSCREEN");
            m_form->PrintType = QStringLiteral("MD");
            m_form->PrintDataTable = QStringLiteral("SYS_PRINT_DATA_TABLE");
            m_form->DataBaseName = QStringLiteral("REVOdoridovEdazEzuz");
            newTable(QStringLiteral("1"), QStringLiteral("1"));
            chooseOption(1);
            titleWhenAsked(QStringLiteral("名单"));
            QVERIFY(m_form->SaveAs());
            // Holds the database by reference, which works because both are locals of this
            // function and the lambda is not used after it returns.
            saved = [&db] {
                return db.value(QStringLiteral("SELECT PRINT_TABLE FROM SYS_PRINT_DATA_TABLE")).toByteArray();
            };
        } else {
            newTable(QStringLiteral("1"), QStringLiteral("1"));
            QVERIFY(saveAsFile(path));
        }
        // Must hold something: two failed reads would both be empty and would pass the comparison
        // further down.
        const QByteArray before = saved();
        QVERIFY(!before.isEmpty());
        // U+D842 is the first half of the pair that encodes 𠮷, the character the test above saves
        // whole. Here it stands without its second half.
        cell(0, 0)->SetCellText(QStringLiteral("王") + QChar(0xD842));
        QVERIFY(!m_form->IsSaved());
        QVERIFY(!m_form->SaveCurrent());
        QVERIFY2(m_messages->last().contains(QStringLiteral("U+D842")), qPrintable(m_messages->last()));
        QCOMPARE(saved(), before);
        // Answering No drops the change, so the close goes through without another attempt to save
        // the text that was refused.
        m_messages->answerChoice({TAnswer::No});
        QVERIFY(m_form->close());
    }

    // Covers the register with templates kept as files: insert a field, register, register again
    // under a new title, then try to open an entry whose file does not exist.
    void fieldInsertedAndRegisteredThenRenamed() {
        TestDatabase db;
        QVERIFY2(db.isValid(), qPrintable(db.error()));
        // init() built its form before this database existed, so the test replaces it with one
        // built afterwards.
        m_form.reset();
        newForm();
        TPrintFieldsArray fields{
            {QStringLiteral("NAME"), QStringLiteral("姓名"), QStringLiteral("M"), true, false},
            {QStringLiteral("SCORE"), QStringLiteral("成绩"), QStringLiteral("D"), false, true}};
        m_form->PrintFields = fields;
        m_form->PrintIndex = QStringLiteral("TESTSCREEN");
        m_form->PrintType = QStringLiteral("M");
        m_form->PrintFilePath = db.databaseFolder();
        m_form->DataBaseName = QStringLiteral("REVOdoridovEdazEzuz");
        // The form was already shown by newForm(), before PrintFields was set. Showing it again
        // fills the two field lists, as the counts below confirm.
        m_form->hide();
        m_form->show();
        QCOMPARE(m_form->MasterListBox->count(), 1);
        QCOMPARE(m_form->DetailListBox->count(), 1);

        newTable(QStringLiteral("2"), QStringLiteral("2"));
        // The field goes into the selected cell, so the selection has to come before the insert
        // button.
        select(0, 1);
        TestInput::clickItem(m_form->MasterListBox, QStringLiteral("姓名"));
        TestInput::clickButton(m_form.get(), QStringLiteral("MasterInsert"));
        // An inserted field is stored as its caption in braces, not as its field name NAME.
        QCOMPARE(cell(0, 1)->CellText, QStringLiteral("{姓名}"));
        QVERIFY(!m_form->Saved);

        chooseOption(1);
        titleWhenAsked(QStringLiteral("学生名单"));
        QVERIFY(m_form->SaveAs());
        QCOMPARE(db.count("SELECT COUNT(*) FROM SYS_PRINT_NAME_TABLE"), 1);
        const QString id = db.value("SELECT PRINT_ID FROM SYS_PRINT_NAME_TABLE").toString();
        // The letters BX and twelve digits, which are the local date and time as two-digit year,
        // month, day, hour, minute and second.
        QVERIFY2(QRegularExpression(QStringLiteral("^BX[0-9]{12}$")).match(id).hasMatch(), qPrintable(id));
        QCOMPARE(
            db.value("SELECT PRINT_INDEX || '/' || PRINT_TYPE || '/' || PRINT_NAME FROM SYS_PRINT_NAME_TABLE")
                .toString(),
            QStringLiteral("TESTSCREEN/M/学生名单"));
        // With PrintFilePath set, the template is a file in that folder named by the bare id,
        // without an extension.
        QVERIFY(QFile::exists(db.databaseFolder() + QStringLiteral("/") + id));
        QVERIFY(m_form->RegisterMode);
        QCOMPARE(m_form->TemplateId, id);

        // The form now carries a TemplateId, so registering again renames the existing row: the
        // count stays at 1 and the id still finds it.
        chooseOption(1);
        titleWhenAsked(QStringLiteral("学生名单二"));
        QVERIFY(m_form->SaveAs());
        QCOMPARE(db.count("SELECT COUNT(*) FROM SYS_PRINT_NAME_TABLE"), 1);
        QCOMPARE(
            db.value("SELECT PRINT_NAME FROM SYS_PRINT_NAME_TABLE WHERE PRINT_ID = '" + id + "'").toString(),
            QStringLiteral("学生名单二"));

        // Opening from the register: a row whose file is gone leaves the id, title and grid.
        db.exec("INSERT INTO SYS_PRINT_NAME_TABLE (PRINT_INDEX, PRINT_ID, PRINT_TYPE, PRINT_NAME) "
                "VALUES ('TESTSCREEN', 'BX000000000001', 'M', '丢失的模板')");
        chooseOption(1);
        WhenModal<TSavePrintTableEditForm>([](TSavePrintTableEditForm* list) {
            // Rows count from 0, so this picks the second entry, the one without a file.
            list->DBGrid->setCurrentCell(1, 0);
            TestInput::clickButton(list, QStringLiteral("Button_Ok"));
        });
        // Differs from the picked row's title, so the check below would notice if the failed open
        // had taken over that title.
        m_form->TemplateTitle = QStringLiteral("学生名单二");
        m_form->OpenTemplate();
        QVERIFY(m_messages->last().endsWith(QStringLiteral("没有找到报表模版文件")));
        QCOMPARE(m_form->TemplateId, id);
        QCOMPARE(m_form->TemplateTitle, QStringLiteral("学生名单二"));
        QCOMPARE(cell(0, 1)->CellText, QStringLiteral("{姓名}"));
        // The form goes while the database still exists; the database ends with this function,
        // before cleanup() runs.
        m_form.reset();
    }

    // A template registered in the second of another, or under a clock set back to one, takes
    // the next second no template holds: none is refused.
    void templateIdentifiersPassOverThoseHeld() {
        TestDatabase db;
        QVERIFY2(db.isValid(), qPrintable(db.error()));
        db.exec("INSERT INTO SYS_PRINT_NAME_TABLE (PRINT_INDEX, PRINT_ID, PRINT_TYPE, PRINT_NAME) "
                "VALUES ('TESTSCREEN', 'BX260405060708', 'M', '旧模板')");
        // Gives the id BX260405060708, which the inserted row already holds. The first call moves
        // on to ...709; the second, with the same time, passes 08 and 09 and gets ...710.
        const QDateTime now(QDate(2026, 4, 5), QTime(6, 7, 8));
        const TReportRegister reg(QStringLiteral("REVOdoridovEdazEzuz"));
        QStringList ids;
        for (int i = 0; i < 2; ++i)
            ids << reg.SaveTitle(QString(), QStringLiteral("TESTSCREEN"), QStringLiteral("M"),
                                 QStringLiteral("新模板%1").arg(i), QStringLiteral("教务员"), now);
        QCOMPARE(ids, QStringList({"BX260405060709", "BX260405060710"}));
        // The old row and the two new ones, each under its own id.
        QCOMPARE(db.count("SELECT COUNT(DISTINCT PRINT_ID) FROM SYS_PRINT_NAME_TABLE"), 3);
    }

    void closeWithUnsavedChanges_data() {
        QTest::addColumn<int>("answer");
        QTest::addColumn<bool>("closes");
        // Yes asks for a save first, and a save that is cancelled must keep the window open just
        // as Cancel does.
        QTest::newRow("yes, save dialog cancelled") << int(TAnswer::Yes) << false;
        QTest::newRow("no") << int(TAnswer::No) << true;
        QTest::newRow("cancel") << int(TAnswer::Cancel) << false;
    }
    void closeWithUnsavedChanges() {
        QFETCH(int, answer);
        QFETCH(bool, closes);
        newTable(QStringLiteral("3"), QStringLiteral("2"));
        m_messages->answerChoice({TAnswer(answer)});
        // Only Yes leads on to the save choice, so the other rows set up no handler for a window
        // that will not open.
        if (TAnswer(answer) == TAnswer::Yes)
            chooseOption(0); // "保存" runs "另存为"; its choice is closed without a choice
        QCOMPARE(m_form->close(), closes);
        QCOMPARE(m_form->isVisible(), !closes);
        // Compares the first text, so a later message would not hide the wording of the question
        // itself.
        QCOMPARE(m_messages->texts().first(),
                 QStringLiteral("保存报表按“是”，不保存报表按“否”，取消本次操作按“取消”"));
        // Holds in the closing row too: close() hides the window, while m_form still owns it and
        // its page.
        QCOMPARE(m_form->ReportControl1->Page().LineCount(), 3);
    }

    void failedSaveKeepsTheWindow() {
        newTable(QStringLiteral("1"), QStringLiteral("1"));
        QVERIFY(saveAsFile(m_dir.filePath(QStringLiteral("kept.Rep"))));
        // Points the next save at a folder that does not exist. The template already has a path,
        // so Yes saves straight to it without a choice window, and the write fails.
        m_form->TemplateFile = m_dir.filePath(QStringLiteral("no-such-folder/kept.Rep"));
        cell(0, 0)->SetCellText(QStringLiteral("改"));
        m_messages->answerChoice({TAnswer::Yes});
        // A failed save must stop the close, or the change to the cell would be lost along with
        // the window.
        QVERIFY(!m_form->close());
        QVERIFY(m_form->isVisible());
        QVERIFY(m_messages->last().contains(QStringLiteral("no-such-folder")));
    }

    void blobStoreSavesAndLoads() {
        TestDatabase db;
        QVERIFY2(db.isValid(), qPrintable(db.error()));
        m_form.reset();
        newForm();
        m_form->PrintIndex = QStringLiteral("TESTSCREEN");
        m_form->PrintType = QStringLiteral("MD");
        // Naming a data table makes the register keep the template in that table, where the test
        // with PrintFilePath keeps it as a file.
        m_form->PrintDataTable = QStringLiteral("SYS_PRINT_DATA_TABLE");
        m_form->DataBaseName = QStringLiteral("REVOdoridovEdazEzuz");
        newTable(QStringLiteral("4"), QStringLiteral("3"));
        chooseOption(1);
        titleWhenAsked(QStringLiteral("成绩单"));
        QVERIFY(m_form->SaveAs());
        const QString id = m_form->TemplateId;
        QCOMPARE(db.count("SELECT COUNT(*) FROM SYS_PRINT_DATA_TABLE WHERE PRINT_ID = '" + id + "'"), 1);
        m_form.reset();

        newForm();
        // The new form knows nothing of the earlier one, so the table, the database and the id are
        // given again before loading.
        m_form->PrintDataTable = QStringLiteral("SYS_PRINT_DATA_TABLE");
        m_form->DataBaseName = QStringLiteral("REVOdoridovEdazEzuz");
        m_form->TemplateId = id;
        QVERIFY(m_form->LoadRegisteredTemplate());
        QVERIFY(m_form->RegisterMode);
        QCOMPARE(m_form->ReportControl1->Page().LineCount(), 4);
        // An id no row holds: the load reports failure and the four lines already shown stay.
        m_form->TemplateId = QStringLiteral("BX000000000009");
        QVERIFY(!m_form->LoadRegisteredTemplate());
        QCOMPARE(m_messages->last(), QStringLiteral("数据库里没有找到报表模版文件"));
        QCOMPARE(m_form->ReportControl1->Page().LineCount(), 4);
        m_form.reset();
    }

    void textTypedIntoACellCountsAsAChange() {
        newTable(QStringLiteral("1"), QStringLiteral("1"));
        QVERIFY(saveAsFile(m_dir.filePath(QStringLiteral("typed.Rep"))));
        QVERIFY(m_form->IsSaved());
        // Changes the cell directly, without the editor or the Saved flag, so IsSaved() has to
        // notice the difference by itself.
        cell(0, 0)->SetCellText(QStringLiteral("改"));
        QVERIFY(!m_form->IsSaved());
        m_messages->answerChoice({TAnswer::Cancel});
        QVERIFY(!m_form->close());
    }

    // A negative font height is the character height in pixels. At 96 dots per inch, 9 points give
    // 9 * 96 / 72 = 12 and 12 points give 16, so the three rows that are no size expect -12.
    void sizeBoxAppliesNineForTextThatIsNoSize_data() {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<int>("height");
        QTest::newRow("letters") << QStringLiteral("abc") << -12;
        QTest::newRow("zero") << QStringLiteral("0") << -12;
        QTest::newRow("negative") << QStringLiteral("-4") << -12;
        QTest::newRow("twelve") << QStringLiteral("12") << -16;
    }
    void sizeBoxAppliesNineForTextThatIsNoSize() {
        QFETCH(QString, typed);
        QFETCH(int, height);
        newTable(QStringLiteral("1"), QStringLiteral("2"));
        // Two cells are selected to show that the size reaches the whole selection, not just the
        // last cell added.
        select(0, 0);
        select(0, 1);
        QLineEdit* edit = m_form->fontsize->lineEdit();
        // Selects the size already in the box, so the typed text replaces it instead of being
        // added to it.
        edit->selectAll();
        QTest::keyClicks(edit, typed);
        QTest::keyClick(edit, Qt::Key_Return);
        QCOMPARE(cell(0, 0)->LogFont.Height(), height);
        QCOMPARE(cell(0, 1)->LogFont.Height(), height);
    }

    // Enter in a box of the window applies that box alone: no button the user did not reach is
    // pressed with it, so a picked field never replaces what the selected cell holds.
    void enterInABoxAppliesThatBoxAlone_data() {
        QTest::addColumn<QString>("box");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<int>("height");
        QTest::addColumn<QString>("format");
        // 14 points are 14 * 96 / 72 = 18.67 pixels, rounded to 19. The other rows carry the
        // default -12, which is not compared for them; rows without typed text press Enter alone.
        QTest::newRow("size") << QStringLiteral("fontsize") << QStringLiteral("14") << -19 << QString();
        QTest::newRow("number format")
            << QStringLiteral("CellDispFormt") << QStringLiteral("0.000") << -12 << QStringLiteral("0.000");
        QTest::newRow("font face") << QStringLiteral("fontbox") << QString() << -12 << QString();
        QTest::newRow("variables") << QStringLiteral("Lsum") << QString() << -12 << QString();
        QTest::newRow("master fields") << QStringLiteral("MasterListBox") << QString() << -12 << QString();
        QTest::newRow("detail fields") << QStringLiteral("DetailListBox") << QString() << -12 << QString();
    }
    void enterInABoxAppliesThatBoxAlone() {
        QFETCH(QString, box);
        QFETCH(QString, typed);
        QFETCH(int, height);
        QFETCH(QString, format);
        m_form->PrintFields = TPrintFieldsArray{
            {QStringLiteral("NAME"), QStringLiteral("姓名"), QStringLiteral("M"), true, false},
            {QStringLiteral("SCORE"), QStringLiteral("成绩"), QStringLiteral("D"), false, true}};
        m_form->hide();
        m_form->show();
        newTable(QStringLiteral("1"), QStringLiteral("2"));
        // Gives the selected cell a text that a stray insert would overwrite; the second cell
        // stays empty and unselected for comparison.
        cell(0, 0)->SetCellText(QStringLiteral("数学"));
        select(0, 0);
        // A field picked in each list, as the user left them.
        TestInput::clickItem(m_form->MasterListBox, QStringLiteral("姓名"));
        TestInput::clickItem(m_form->DetailListBox, QStringLiteral("成绩"));
        auto* target = m_form->findChild<QWidget*>(box);
        QVERIFY(target);
        auto* combo = qobject_cast<QComboBox*>(target);
        // An editable combo box takes its keys in its inner line edit; lists and fixed combo boxes
        // take them directly.
        QWidget* focused = combo && combo->isEditable() ? combo->lineEdit() : target;
        focused->setFocus();
        // The rows with typed text name editable combo boxes, so combo is not null in this branch.
        // A new row with text must name one too.
        if (!typed.isEmpty()) {
            combo->lineEdit()->selectAll();
            QTest::keyClicks(focused, typed);
        }
        QTest::keyClick(focused, Qt::Key_Return);
        QCOMPARE(cell(0, 0)->CellText, QStringLiteral("数学"));
        QCOMPARE(cell(0, 1)->CellText, QString());
        // No prompt may appear either, which shows that Enter did not set off a command that
        // complains.
        QCOMPARE(m_messages->texts(), QStringList());
        if (box == QStringLiteral("fontsize"))
            QCOMPARE(cell(0, 0)->LogFont.Height(), height);
        QCOMPARE(cell(0, 0)->CellDispFormat, format);
    }

    // 变量与函数 offers <未打印科目> where the fields count a total (a score screen's), and puts
    // it into the selected cell; elsewhere it is not offered.
    void unprintedFieldsVariableWhereFieldsCountATotal_data() {
        QTest::addColumn<bool>("totalled");
        QTest::newRow("scores") << true;
        QTest::newRow("no total") << false;
    }
    void unprintedFieldsVariableWhereFieldsCountATotal() {
        QFETCH(bool, totalled);
        // One field is counted into a total and the other is the total itself. Both flags follow
        // the row, so without them the same two fields remain as plain details.
        m_form->PrintFields = TPrintFieldsArray{{.FieldName = QStringLiteral("F1"),
                                                 .Caption = QStringLiteral("语文"),
                                                 .DataSetKind = QStringLiteral("D"),
                                                 .Detail = true,
                                                 .Totalled = totalled},
                                                {.FieldName = QStringLiteral("SUM"),
                                                 .Caption = QStringLiteral("总分"),
                                                 .DataSetKind = QStringLiteral("D"),
                                                 .Detail = true,
                                                 .Total = totalled}};
        m_form->hide();
        m_form->show();
        newTable(QStringLiteral("1"), QStringLiteral("1"));
        select(0, 0);
        // findText() gives -1 when the entry is missing, so the comparison covers both rows.
        QCOMPARE(m_form->Lsum->findText(QStringLiteral("未打印科目")) >= 0, totalled);
        if (!totalled)
            return;
        TestInput::pick(m_form->Lsum, QStringLiteral("未打印科目"));
        // The list shows the bare name, while the cell receives it in angle brackets; fields use
        // braces instead.
        QCOMPARE(cell(0, 0)->CellText, QStringLiteral("<未打印科目>"));
    }

    void commandsWithoutASelectedCellPrompt_data() {
        QTest::addColumn<QString>("command");
        QTest::addColumn<QString>("prompt");
        QTest::newRow("borders") << QStringLiteral("边框线") << QStringLiteral("请选择单元格!!!");
        QTest::newRow("font") << QStringLiteral("字体...") << QStringLiteral("请选择单元格!!!");
        QTest::newRow("colours") << QStringLiteral("颜色...") << QStringLiteral("请选择单元格!!!");
        QTest::newRow("set picture") << QStringLiteral("填图片") << QStringLiteral("请先选择单元格!!!");
        QTest::newRow("clear picture") << QStringLiteral("清图片") << QStringLiteral("请先选择单元格!!!");
        QTest::newRow("master field")
            << QStringLiteral("MasterInsert") << QStringLiteral("请先选择单元格!!!");
    }
    // Each command must give its prompt and stop there, without opening its own dialog.
    void commandsWithoutASelectedCellPrompt() {
        QFETCH(QString, command);
        QFETCH(QString, prompt);
        newTable(QStringLiteral("1"), QStringLiteral("1"));
        // Set up before the command, so that a dialog opened by mistake is counted.
        DialogRefuser refuser;
        // A command that is not a menu action is taken as a button's object name, as with
        // MasterInsert.
        if (QAction* action = m_form->Action(command))
            action->trigger();
        else
            TestInput::clickButton(m_form.get(), command);
        QCOMPARE(m_messages->texts(), QStringList{prompt});
        QCOMPARE(refuser.opened(), 0);
    }

    // On a fresh form, before any table is made, the print action and this button must be
    // disabled.
    void engineCommandsWaitForTheEngine() {
        QVERIFY(!m_form->Action(QStringLiteral("打印"))->isEnabled());
        QVERIFY(!m_form->SpeedButton4->isEnabled());
    }

    // Here the template lives in a stream the caller owns: the form loads from it and must save
    // into it, with no file or register involved.
    void streamModeWritesBackIntoTheCallersStream() {
        newTable(QStringLiteral("2"), QStringLiteral("2"));
        QBuffer stream;
        stream.open(QIODevice::ReadWrite);
        m_form->ReportControl1->SaveTemplate(stream, 0);
        // The template was written through the control and not through the form's own save, so the
        // form is told by hand that nothing is pending.
        m_form->Saved = true;
        m_form.reset();
        newForm();
        // Writing left the position at the end, so it goes back to the start before the form
        // reads.
        stream.seek(0);
        QVERIFY(m_form->OpenTemplateStream(&stream));
        select(0, 0);
        m_form->ReportControl1->Editor().SetSelectionText(QStringLiteral("改过"));
        // No choice window is set up: a form opened from a stream saves back into that stream,
        // which must therefore still exist at this point.
        QVERIFY(m_form->SaveCurrent());
        // A separate control reads the buffer, so the check sees what was written and not what the
        // form still holds in memory.
        TReportControl check;
        QVERIFY(check.LoadTemplate(stream, 0));
        QCOMPARE(check.Page().LineAt(0)->CellAt(0)->CellText, QStringLiteral("改过"));
        QVERIFY(m_form->close());
    }
};

QV_TEST_MAIN(TestReportDesigner)
#include "tst_reportdesigner.moc"
