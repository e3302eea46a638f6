/*
 * Drives two dialogs that work on the rows of SYS_PRINT_NAME_TABLE and on the template files named
 * by PRINT_ID: the chooser, which previews, prints, edits and deletes a screen's templates, and
 * the title list, which renames and deletes them. init() makes a new TestDatabase, writes the
 * shipped templates to its folder and replaces the chooser's designer with a hook that records
 * requests. A test then adds rows and files, clicks the real buttons and reads the prompts from a
 * MessageRecorder. Handlers for modal windows are armed before the click, because the click
 * returns after the window has closed.
 */
#include "install/TShippedTemplates.h"
#include "platform/db/TDatabase.h"
#include "platform/db/TQuery.h"
#include "reports/TReportDescription.h"
#include "reports/TReportTemplate.h"
#include "reports/register/SavePrintTableEditFormUnit.h"
#include "reports/register/SelectPrintTableFormUnit.h"
#include "reports/run/Preview.h"
#include "reports/run/TReportRunTime.h"
#include "tests/support/MessageRecorder.h"
#include "tests/support/PdfText.h"
#include "tests/support/TestDatabase.h"
#include "tests/support/TestMain.h"
#include "tests/support/WhenModal.h"
#include "windowkit/forms/QVAppFun.h"
#include "windowkit/forms/QVRadioGroup.h"

#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSqlQuery>
#include <QTableWidget>
#include <QTest>
#include <QToolButton>

namespace {

// Register key that addRow() files rows under and that the dialogs are opened with, so the rows a
// test adds are the ones its dialog lists.
const QString Key = QStringLiteral("TestForm1");

// A list template of the installation, to stand for any template file.
void writeTemplate(const QString& folder, const QString& id) {
    // QFile::copy does not overwrite, so a file already standing under this id has to go first.
    QFile::remove(QDir(folder).filePath(id));
    // A failed QVERIFY returns from this helper alone: the test counts as failed, but the caller
    // runs on.
    QVERIFY(QFile::copy(QDir(folder).filePath(QStringLiteral("200700000007")), QDir(folder).filePath(id)));
}

} // namespace

// The chooser of a screen's templates and the designer's title list over the register.
class TestSelectPrintTableForm : public QObject {
    Q_OBJECT

private:
    // Made by init() and dropped by cleanup(). Template files go to its databaseFolder(), beside
    // the shipped ones.
    std::unique_ptr<TestDatabase> m_db;
    // Requests the chooser passed to the designer hook, in order. While it is empty, no command
    // has got as far as the designer.
    QList<TSelectPrintTableForm::TDesignRequest> m_designed;
    // Field list that withChooser() hands to the chooser. It is empty unless a test fills it,
    // which has to happen before the call.
    TPrintFieldsArray m_fields;

    void addRow(const QString& id, const QString& title, const QString& type = QStringLiteral("M")) {
        // The four values stand between quotes in the SQL text, so an id or title must not hold an
        // apostrophe.
        m_db->exec(
            QStringLiteral("INSERT INTO SYS_PRINT_NAME_TABLE (PRINT_INDEX, PRINT_ID, PRINT_TYPE, PRINT_NAME) "
                           "VALUES ('%1', '%2', '%3', '%4')")
                .arg(Key, id, type, title));
    }

    // Shows the chooser for the screen key and runs `drive` on it.
    void withChooser(const std::function<void(TSelectPrintTableForm&)>& drive, TDataSet* data = nullptr) {
        // The form lives for this one call. A second call therefore shows a new form, which
        // wholePageOptionIsProgramWide() relies on.
        TSelectPrintTableForm chooser;
        // The key has to be set before show(): a chooser shown without one prompts for it, as
        // noScreenKeyPrompts() checks.
        chooser.GPRINT_INDEX = Key;
        chooser.PrintFilePath = m_db->databaseFolder();
        chooser.PrintKind = TTemplateKind::List;
        chooser.MTitle = QStringLiteral("设置测试报表(报表模版)");
        chooser.PrintDataSet = data;
        chooser.MPrintFields = m_fields;
        chooser.show();
        QVERIFY(QTest::qWaitForWindowExposed(&chooser));
        // A check that fails inside the lambda leaves the lambda alone; the lines after
        // withChooser() in the test still run.
        drive(chooser);
    }

private Q_SLOTS:
    void init() {
        m_db = std::make_unique<TestDatabase>();
        QVERIFY2(m_db->isValid(), qPrintable(m_db->error()));
        // WriteMissing() answers with an error text, empty on success. writeTemplate() needs its
        // result, since it copies the shipped file 200700000007 from this folder.
        QCOMPARE(TShippedTemplates::WriteMissing(m_db->databaseFolder(), false), QString());
        m_designed.clear();
        m_fields = TPrintFieldsArray();
        // The hook is static, so it serves any chooser a test opens. It opens no window, which
        // lets a click on add or edit return at once.
        TSelectPrintTableForm::Designer = [this](const TSelectPrintTableForm::TDesignRequest& request,
                                                 QWidget*) { m_designed << request; };
    }
    void cleanup() {
        // The hook captures this test object and outlives a single test, so it is taken out again
        // here.
        TSelectPrintTableForm::Designer = nullptr;
        m_db.reset();
    }

    // A key with no templates refuses every command but add, each with its own prompt.
    void emptyScreenRefusesAllButAdd() {
        withChooser([this](TSelectPrintTableForm& chooser) {
            QCOMPARE(chooser.RadioGroup->Count(), 0);
            MessageRecorder messages;
            chooser.button_Edit->click();
            chooser.Button_Delete->click();
            chooser.Button_Pre->click();
            chooser.Button_Print->click();
            QCOMPARE(messages.texts(), (QStringList{QStringLiteral("没有报表模版记录,不能修改报表模版"),
                                                    QStringLiteral("没有报表模版记录,不能删除报表模版"),
                                                    QStringLiteral("没有报表模版记录,不能预览报表"),
                                                    QStringLiteral("没有报表模版记录,不能打印报表")}));
            QVERIFY(m_designed.isEmpty());
            // Adding goes through without a prompt: the request has the kind "M" and the screen
            // key but an empty PrintId, as no template exists yet, and the message count stays at
            // 4.
            chooser.button_Add->click();
            QCOMPARE(m_designed.size(), 1);
            QCOMPARE(m_designed[0].Kind, QStringLiteral("M"));
            QCOMPARE(m_designed[0].PrintIndex, Key);
            QVERIFY(m_designed[0].PrintId.isEmpty());
            QCOMPARE(messages.texts().size(), 4);
        });
    }

    // Ten templates fill a screen: an eleventh is refused until one goes.
    void eleventhTemplateRefused() {
        // Ids BX0 to BX9 fill the screen. No files are written for them, as listing and deleting
        // here need the rows alone.
        for (int i = 0; i < 10; ++i)
            addRow(QStringLiteral("BX%1").arg(i), QStringLiteral("报表%1").arg(i));
        withChooser([this](TSelectPrintTableForm& chooser) {
            QCOMPARE(chooser.RadioGroup->Count(), 10);
            MessageRecorder messages;
            chooser.button_Add->click();
            QCOMPARE(messages.texts(), QStringList{QStringLiteral("不能超过10个报表")});
            QVERIFY(m_designed.isEmpty());
            // The queued answer confirms the delete prompt. Ten less one leaves 9, so the next
            // click on add reaches the designer.
            messages.answer({true});
            chooser.Button_Delete->click();
            QCOMPARE(chooser.RadioGroup->Count(), 9);
            chooser.button_Add->click();
            QCOMPARE(m_designed.size(), 1);
        });
    }

    // "M" templates are listed before "MD" ones.
    void listOrderedByKind() {
        // The "MD" row is added first and has the lower id, so neither insertion order nor id
        // order would give the expected list.
        addRow(QStringLiteral("BX1"), QStringLiteral("主从"), QStringLiteral("MD"));
        addRow(QStringLiteral("BX2"), QStringLiteral("列表"));
        withChooser([](TSelectPrintTableForm& chooser) {
            QCOMPARE(chooser.RadioGroup->Button(0)->text(), QStringLiteral("列表"));
            QCOMPARE(chooser.RadioGroup->Button(1)->text(), QStringLiteral("主从"));
            QCOMPARE(chooser.RadioGroup->ItemIndex(), 0);
        });
    }

    void missingFileNamesItsPath() {
        addRow(QStringLiteral("BX404"), QStringLiteral("丢失"));
        withChooser([this](TSelectPrintTableForm& chooser) {
            for (QPushButton* command : {chooser.Button_Pre, chooser.Button_Print}) {
                // A new recorder for each command, so that texts() holds the prompt of that
                // command alone.
                MessageRecorder messages;
                command->click();
                QCOMPARE(messages.texts(), QStringList{QStringLiteral("报表模版文件:") +
                                                       QDir::toNativeSeparators(
                                                           QDir(m_db->databaseFolder()).filePath("BX404")) +
                                                       QStringLiteral("\r\n没有找到报表模版文件")});
            }
            // The prompt must not close the chooser.
            QVERIFY(chooser.isVisible());
        });
    }

    // Each entry keeps its template: one title twice is previewed, edited and deleted apart.
    void twoTemplatesWithOneTitleStayApart() {
        addRow(QStringLiteral("BXA"), QStringLiteral("同名"));
        addRow(QStringLiteral("BXB"), QStringLiteral("同名"));
        writeTemplate(m_db->databaseFolder(), QStringLiteral("BXA"));
        writeTemplate(m_db->databaseFolder(), QStringLiteral("BXB"));
        withChooser([this](TSelectPrintTableForm& chooser) {
            // The titles are equal, so the index alone tells the entries apart: 1 is BXB. It is
            // set again before the later commands, so that they do not depend on what the one
            // before left selected.
            chooser.RadioGroup->SetItemIndex(1);
            chooser.button_Edit->click();
            QCOMPARE(m_designed.size(), 1);
            QCOMPARE(m_designed[0].PrintId, QStringLiteral("BXB"));

            chooser.RadioGroup->SetItemIndex(1);
            WhenModal<TPreviewForm>([](TPreviewForm* preview) { preview->CloseBtn->click(); });
            chooser.Button_Pre->click();
            // The title would not show which template ran, so the check takes the file name the
            // engine loaded.
            QCOMPARE(QFileInfo(chooser.ReportRunTime1->ReportFile()).fileName(), QStringLiteral("BXB"));

            MessageRecorder messages;
            messages.answer({true});
            chooser.RadioGroup->SetItemIndex(1);
            chooser.Button_Delete->click();
            QCOMPARE(messages.texts(), QStringList{QStringLiteral("请确认是否删除 ?")});
            // Once BXB is gone, index 0 must lead to BXA, so entries and ids have to stay in step
            // after the list shrinks.
            QCOMPARE(chooser.RadioGroup->Count(), 1);
            chooser.RadioGroup->SetItemIndex(0);
            chooser.button_Edit->click();
            QCOMPARE(m_designed.last().PrintId, QStringLiteral("BXA"));
            // The chooser leaves the file; the title list removes it.
            QVERIFY(QFile::exists(QDir(m_db->databaseFolder()).filePath("BXB")));
        });
        // A delete by title would have taken both rows and left a count of 0.
        QCOMPARE(
            m_db->count(QStringLiteral("SELECT COUNT(*) FROM SYS_PRINT_NAME_TABLE WHERE PRINT_ID = 'BXA'")),
            1);
    }

    // A template the engine refuses is reported by the engine and neither previewed nor
    // printed, not even as the template shown before it.
    void refusedTemplateIsNeitherPreviewedNorPrinted_data() {
        // An empty value means that the file is cut to half its length; the other values overwrite
        // its first bytes.
        QTest::addColumn<QByteArray>("damage");
        QTest::newRow("wrong magic") << QByteArray::fromHex("1111");
        QTest::newRow("page wider than any page") << QByteArray::fromHex("57AA64000000FFFFFF7F");
        QTest::newRow("cut short") << QByteArray();
    }
    void refusedTemplateIsNeitherPreviewedNorPrinted() {
        QFETCH(QByteArray, damage);
        addRow(QStringLiteral("BXG"), QStringLiteral("完好"));
        addRow(QStringLiteral("BXD"), QStringLiteral("损坏"));
        const QDir folder(m_db->databaseFolder());
        writeTemplate(folder.path(), QStringLiteral("BXG"));
        QFile good(folder.filePath(QStringLiteral("BXG")));
        QVERIFY(good.open(QIODevice::ReadOnly));
        QByteArray bytes = good.readAll();
        // replace() puts in as many bytes as it takes out, so a file with an overwritten start
        // keeps its length.
        if (damage.isEmpty())
            bytes.truncate(bytes.size() / 2);
        else
            bytes.replace(0, damage.size(), damage);
        QFile damaged(folder.filePath(QStringLiteral("BXD")));
        QVERIFY(damaged.open(QIODevice::WriteOnly) && damaged.write(bytes) == bytes.size());
        // Closed before the chooser opens, so that the bytes are in the file when the engine reads
        // it.
        damaged.close();
        withChooser([](TSelectPrintTableForm& chooser) {
            // The intact template is previewed first, so the engine has already shown a report
            // when it meets the damaged one. Anything kept from it would turn up as an opened
            // dialog below.
            WhenModal<TPreviewForm>([](TPreviewForm* preview) { preview->CloseBtn->click(); });
            chooser.Button_Pre->click();
            chooser.RadioGroup->SetItemIndex(1);
            for (QPushButton* command : {chooser.Button_Pre, chooser.Button_Print}) {
                MessageRecorder messages;
                // No preview handler is armed here. The command has to end with the engine's one
                // message and no dialog at all, so opened() stays 0.
                DialogRefuser dialogs;
                command->click();
                QCOMPARE(messages.texts(), QStringList{TReportTemplate::FileFormatMessage});
                QCOMPARE(dialogs.opened(), 0);
            }
        });
    }

    // A print carries the template's title: the PDF file that a print without a printer writes
    // is titled with it.
    void printCarriesTheTemplateTitle() {
        addRow(QStringLiteral("BXT"), QStringLiteral("学生资料报表"));
        writeTemplate(m_db->databaseFolder(), QStringLiteral("BXT"));
        const QString pdf = QDir(m_db->databaseFolder()).filePath(QStringLiteral("名单.pdf"));
        withChooser([&pdf](TSelectPrintTableForm& chooser) {
            // Names the target file in advance, since the click on print asks for it before
            // returning.
            ChooseFileWhenAsked(pdf);
            chooser.Button_Print->click();
        });
        QCOMPARE(PdfInfo(pdf).value(QStringLiteral("Title")), QStringLiteral("学生资料报表"));
    }

    // The list walked by the report is back on its record after a preview, also a failed one.
    void previewKeepsTheCallersRecord_data() {
        QTest::addColumn<QString>("description");
        QTest::addColumn<bool>("fails");
        QTest::newRow("previewed") << QString() << false;
        // The first line of this description can be filled from the list; the second names a field
        // that T_LIST does not have, which makes the build fail.
        QTest::newRow("engine fails")
            << QStringLiteral("line\n cell 200 | [学号]\nline\n cell 200 | #M.NO_SUCH_FIELD") << true;
    }
    void previewKeepsTheCallersRecord() {
        QFETCH(QString, description);
        QFETCH(bool, fails);
        addRow(QStringLiteral("BXL"), QStringLiteral("名单"));
        if (description.isEmpty())
            writeTemplate(m_db->databaseFolder(), QStringLiteral("BXL"));
        else
            TReportDescription::Parse(description)->SaveToFile(QDir(m_db->databaseFolder()).filePath("BXL"));
        m_db->exec(QStringLiteral("CREATE TABLE T_LIST (F0 VARCHAR(8))"));
        for (int i = 1; i <= 5; ++i)
            m_db->exec(QStringLiteral("INSERT INTO T_LIST VALUES ('%1')").arg(i));
        TQuery list;
        list.SetSQLText(QStringLiteral("SELECT * FROM T_LIST ORDER BY F0"));
        list.Open();
        // From record 1 this goes to record 3 of 5, which is neither end, so a list left at its
        // start or end by the report would be noticed.
        list.MoveBy(2);
        // The list template's student-number column walks the list.
        m_fields.setLength(1);
        // Ties the column F0 to the heading 学号, the name by which the description's cell asks for
        // it.
        m_fields[0] =
            TPrintFields{QStringLiteral("F0"), QStringLiteral("学号"), QStringLiteral("M"), true, true};
        withChooser(
            [&list, fails](TSelectPrintTableForm& chooser) {
                MessageRecorder messages;
                // A failing build opens no preview, so the handler is armed for the good run
                // alone.
                if (!fails)
                    WhenModal<TPreviewForm>([](TPreviewForm* preview) { preview->CloseBtn->click(); });
                try {
                    chooser.Button_Pre->click();
                } catch (const std::exception&) {
                    // The engine's error reaches the application's handler.
                }
                // Checks both ways: a failed build must have reported something, and a good one
                // must have stayed silent.
                QCOMPARE(!messages.texts().isEmpty(), fails);
                QCOMPARE(list.RecNo(), 3);
            },
            &list);
    }

    void wholePageOptionIsProgramWide() {
        withChooser([](TSelectPrintTableForm& chooser) {
            QVERIFY(!chooser.CheckBox1->isChecked());
            chooser.CheckBox1->click();
        });
        // The first chooser is gone by now. The option must be readable without a form, and a new
        // form must start with the box ticked.
        QVERIFY(IsSysOptionOn(QStringLiteral("整页打印")));
        withChooser([](TSelectPrintTableForm& chooser) { QVERIFY(chooser.CheckBox1->isChecked()); });
    }

    void excelHiddenUnlessEnabled() {
        withChooser([](TSelectPrintTableForm& chooser) {
            // isHidden() tells that the button itself was hidden, whatever its parent's state.
            QVERIFY(chooser.Button_Excel->isHidden());
            QCOMPARE(chooser.Button_Close->x(), 155);
        });
    }

    // F11 prints and F12 closes, each only while its button is enabled.
    void functionKeys() {
        withChooser([](TSelectPrintTableForm& chooser) {
            MessageRecorder messages;
            // The key goes to the form and not to a button. With no templates, print's own refusal
            // is the proof that F11 reached the print command.
            QTest::keyClick(&chooser, Qt::Key_F11);
            QCOMPARE(messages.texts(), QStringList{QStringLiteral("没有报表模版记录,不能打印报表")});
            // F12 must do nothing while Close is disabled; enabled again, the same key closes the
            // form with Rejected.
            chooser.Button_Close->setEnabled(false);
            QTest::keyClick(&chooser, Qt::Key_F12);
            QVERIFY(chooser.isVisible());
            chooser.Button_Close->setEnabled(true);
            QTest::keyClick(&chooser, Qt::Key_F12);
            QVERIFY(!chooser.isVisible());
            QCOMPARE(chooser.result(), int(QDialog::Rejected));
        });
    }

    void noScreenKeyPrompts() {
        // The recorder has to exist before show(), which raises the prompt. withChooser() cannot
        // be used, as it sets the key.
        MessageRecorder messages;
        TSelectPrintTableForm chooser;
        chooser.show();
        QVERIFY(QTest::qWaitForWindowExposed(&chooser));
        QCOMPARE(messages.texts(), QStringList{QStringLiteral("没有GPRINT_INDEX")});
    }

    // The title list deletes the row and then the file; renames by the row's identifier.
    void titleListDeletesRowThenFile() {
        addRow(QStringLiteral("BXA"), QStringLiteral("同名"));
        addRow(QStringLiteral("BXB"), QStringLiteral("同名"));
        writeTemplate(m_db->databaseFolder(), QStringLiteral("BXA"));
        writeTemplate(m_db->databaseFolder(), QStringLiteral("BXB"));
        TSavePrintTableEditForm list;
        list.PrintIndex = Key;
        list.PrintType = QStringLiteral("M");
        list.PrintFilePath = m_db->databaseFolder();
        list.show();
        QVERIFY(QTest::qWaitForWindowExposed(&list));
        QCOMPARE(list.Rows().size(), 2);

        // Row 1 is BXB, the second of two equal titles, so a rename by title would also change
        // BXA.
        list.DBGrid->setCurrentCell(1, 0);
        list.Button_Edit->click();
        list.QVDBEdit_PRINT_NAME->setText(QStringLiteral("改名"));
        {
            // The block ends this recorder before the one for the delete starts. Close is refused
            // because the new title has not been saved yet.
            MessageRecorder messages;
            list.Button_Close->click();
            QCOMPARE(messages.texts(), QStringList{QStringLiteral("必须保存或取消新增、修改的数据")});
        }
        list.Button_Save->click();
        QCOMPARE(
            m_db->value(QStringLiteral("SELECT PRINT_NAME FROM SYS_PRINT_NAME_TABLE WHERE PRINT_ID = 'BXB'"))
                .toString(),
            QStringLiteral("改名"));
        QCOMPARE(
            m_db->value(QStringLiteral("SELECT PRINT_NAME FROM SYS_PRINT_NAME_TABLE WHERE PRINT_ID = 'BXA'"))
                .toString(),
            QStringLiteral("同名"));

        MessageRecorder messages;
        messages.answer({true});
        // Row 0 is BXA. Its file must go with the row, while the file of BXB stays.
        list.DBGrid->setCurrentCell(0, 0);
        list.Button_Delete->click();
        QCOMPARE(list.Rows().size(), 1);
        QVERIFY(!QFile::exists(QDir(m_db->databaseFolder()).filePath("BXA")));
        QVERIFY(QFile::exists(QDir(m_db->databaseFolder()).filePath("BXB")));

        // The one row left is BXB, so accepting the dialog has to hand back that id.
        list.Button_Ok->click();
        QCOMPARE(list.result(), int(QDialog::Accepted));
        QCOMPARE(list.PrintId, QStringLiteral("BXB"));
    }

    // A delete that cannot remove the row keeps the file.
    void failedDeleteKeepsTheFile() {
        addRow(QStringLiteral("BXA"), QStringLiteral("甲"));
        writeTemplate(m_db->databaseFolder(), QStringLiteral("BXA"));
        // The SQLite trigger aborts any delete on the register, so the title list's own delete
        // fails in the database.
        QSqlQuery trigger(m_db->database().connection());
        QVERIFY(trigger.exec(QStringLiteral("CREATE TRIGGER KEEP_ROWS BEFORE DELETE ON SYS_PRINT_NAME_TABLE "
                                            "BEGIN SELECT RAISE(ABORT, 'locked'); END")));
        TSavePrintTableEditForm list;
        list.PrintIndex = Key;
        list.PrintType = QStringLiteral("M");
        list.PrintFilePath = m_db->databaseFolder();
        list.show();
        QVERIFY(QTest::qWaitForWindowExposed(&list));
        MessageRecorder messages;
        messages.answer({true});
        list.Button_Delete->click();
        // The confirmation prompt comes first, so the error is looked for in the last message.
        QCOMPARE(messages.last(), QStringLiteral("报表模板删除过程发生错误"));
        QCOMPARE(list.Rows().size(), 1);
        QVERIFY(QFile::exists(QDir(m_db->databaseFolder()).filePath("BXA")));
    }
};

// The test class is declared in this .cpp file, so its moc output is included here, after the
// class.
QV_TEST_MAIN(TestSelectPrintTableForm)
#include "tst_selectprinttableform.moc"
