/*
 * Drives the score list's comment, document and picture windows with real clicks and keys, then
 * checks the captions, the database rows and the files on disk. Each test opens a school, seeds
 * its rows, opens the list and, where it needs a certain term, moves the list to it. Code that
 * acts inside a modal window is handed to WhenModal before the click that opens the window, and an
 * attachment test nests a second such handler for the editor opened from there. The list's query
 * is shared state: a walk through the terms inside a window moves it, and the tests read it again
 * after the window closes.
 */
#include "scores/SelectStudentsSubjectFormUnit.h"
#include "tests/support/TestMain.h"

#include "framework/QVApplication.h"
#include "framework/QVEditUnit.h"
#include "framework/QVNDBGrid.h"
#include "framework/QVQueryUnit.h"
#include "platform/db/TField.h"
#include "records/attachments/EditAttachmentFormUnit.h"
#include "scores/EditStudentsSubjectFormUnit.h"
#include "scores/SelectStudentsSubjectFileFormUnit.h"
#include "scores/SelectStudentsSubjectPictureFormUnit.h"
#include "scores/SetStudentsSubjectNoteFormUnit.h"
#include "tests/scores/ScoresFixture.h"
#include "tests/support/MessageRecorder.h"
#include "tests/support/PhonePhoto.h"
#include "tests/support/TestFiles.h"
#include "tests/support/TestInput.h"
#include "tests/support/WhenModal.h"
#include "windowkit/forms/QV3DLABELUnit.h"

#include <QDir>
#include <QFile>
#include <QPushButton>
#include <QRegularExpression>

// The comment, documents and pictures of a score record as the clerk reaches them from the
// score records window: each opened on the current term, walking the student's terms, the
// comment one row per term, the attachments numbered per term; and what a user without the
// edit or the add right gets.

using namespace ScoresFixture;

using TestFiles::writeFile;

namespace {

// A file that cannot be opened yields a marker text instead of an empty array, so a missing file
// is not mistaken for an empty one in a comparison.
QByteArray contents(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<missing>");
}

// The attachment editor: a file chosen through the name box's button, the row saved.
void whenEditorStores(const QString& file) {
    // Must be called before the click that opens the editor. The path is captured by value because
    // the handler runs after this function has returned.
    WhenModal<TEditAttachmentForm>([file](TEditAttachmentForm* editor) {
        // The answer to the file dialog is set up first, since the dialog comes up within the
        // click on the next line.
        ChooseFileWhenAsked(file);
        QTest::mouseClick(editor->QVDBComboEdit1->findChild<TEditButton*>(), Qt::LeftButton);
        if (editor->button_save->isEnabled())
            click(editor->button_save);
        // A row still in edit here was not stored, as with a file of a refused kind. It is
        // cancelled so that the close does not meet an unfinished edit.
        if (editor->ShowDataSet->Editing())
            click(editor->button_cancel);
        click(editor->button_close);
    });
}

} // namespace

// The helpers stand above the slots section because Qt Test runs each private slot as a test. They
// use m_db, so openSchool has to come before them.
class TestScoreAttachments : public QObject, ScoresWindowTest {
    Q_OBJECT

    // Two terms of 张三, the first student of the list.
    void addTerms() {
        // S1 is the earlier term and S2 the one after it, so a single step forward from S1 lands
        // on S2 and a second step runs off the end.
        m_db->exec("INSERT INTO QV_STUDENTS_SUBJECT_TABLE (SUBJECT_RECORD_ID, STUDENTS_RECORD_ID, "
                   "SUBJECT_YEAR_FIELD) VALUES ('S1', 'E1', '2026上学期'), ('S2', 'E1', '2026下学期')");
    }

    QString source(const QString& name, const QByteArray& bytes) {
        // The full path is returned because callers need it twice: to choose the file, and to
        // compare its bytes or find it in a message.
        const QString path = m_db->root() + "/" + name;
        writeFile(path, bytes);
        return path;
    }

private Q_SLOTS:
    // Qt Test calls this after every data row too, also after a failed one, so each row opens a
    // school of its own.
    void cleanup() { closeSchool(); }

    // Without a score record there is nothing to hang a comment, a document or a picture on.
    void noRecordNoWindow_data() {
        // Buttons are given by object name, not by pointer: the data function runs before any
        // window exists.
        QTest::addColumn<QString>("button");
        QTest::addColumn<QString>("prompt");
        QTest::newRow("comment") << "Button_Note"
                                 << "没有学生考试记录,不能有学生考试评语资料";
        QTest::newRow("documents") << "button_File"
                                   << "没有学生考试成绩记录,不能有相关电子文档";
        QTest::newRow("pictures") << "button_Picture"
                                  << "没有学生考试成绩记录,不能有相关图片资料";
    }
    void noRecordNoWindow() {
        QFETCH(QString, button);
        QFETCH(QString, prompt);
        openSchool();
        TSelectStudentsSubjectForm& list = openScores();
        auto* pressed = TestInput::part<QPushButton>(&list, button);
        // The button is enabled even with no record, so the refusal has to come as a message after
        // the click.
        QVERIFY(pressed->isEnabled());
        MessageRecorder messages;
        DialogRefuser refuser;
        click(pressed);
        QCOMPARE(messages.texts(), QStringList{prompt});
        // Zero windows opened shows that the prompt replaced the window and did not merely precede
        // it.
        QCOMPARE(refuser.opened(), 0);
        QVERIFY(pressed->isEnabled());
    }

    // The comment of the current term: the first F6 makes its row under the term's identifier,
    // the next edits it; walking on past the last term says so and keeps that term's comment;
    // the list stands on the term the walk reached.
    void theCommentOfATerm() {
        openSchool();
        addTerms();
        m_db->exec("INSERT INTO QV_STUDENTS_SUBJECT_NOTE_TABLE (SUBJECT_RECORD_ID, SUBJECT_NOTE) VALUES "
                   "('S2', '期末有进步')");
        // The arguments are the add right and the edit right. With the second one off, this test
        // also shows that comments can be written without the edit right.
        TSelectStudentsSubjectForm& list = openScores(true, false);
        QVERIFY(list.Query->Locate("SUBJECT_RECORD_ID", "S1"));
        MessageRecorder messages;
        // Set inside the handler and checked after the click; without it, a window that never
        // opened would skip all the checks and still pass.
        bool shown = false;
        WhenModal<TSetStudentsSubjectNoteForm>([&](TSetStudentsSubjectNoteForm* note) {
            shown = true;
            QCOMPARE(note->windowTitle(), QString("学生考试评语录入编辑窗口"));
            QCOMPARE(note->Label24->Caption(), QString("一班  张三  2026上学期"));
            // The opening button is disabled while its window is up and is enabled again once the
            // window has closed.
            QVERIFY(!list.Button_Note->isEnabled());
            TestInput::press(note, Qt::Key_F6);
            TestInput::typeText(note->QVDBMemo1, "认真");
            TestInput::press(note, Qt::Key_F8);
            QCOMPARE(m_db->value("SELECT SUBJECT_NOTE FROM QV_STUDENTS_SUBJECT_NOTE_TABLE WHERE "
                                 "SUBJECT_RECORD_ID = 'S1'")
                         .toString(),
                     QString("认真"));
            TestInput::press(note, Qt::Key_F6);
            TestInput::typeText(note->QVDBMemo1, "，细心");
            TestInput::press(note, Qt::Key_F8);
            // Two saves and still one row: the second F8 updated the comment that the first had
            // inserted.
            QCOMPARE(
                m_db->count("SELECT COUNT(*) FROM QV_STUDENTS_SUBJECT_NOTE_TABLE WHERE SUBJECT_RECORD_ID = "
                            "'S1'"),
                1);
            click(note->button1_next);
            QCOMPARE(note->Label24->Caption(), QString("一班  张三  2026下学期"));
            QCOMPARE(note->QVDBMemo1->toPlainText(), QString("期末有进步"));
            // There is no third term, so this step only brings the message; caption and text must
            // still be those of S2.
            click(note->button1_next);
            QCOMPARE(messages.texts(), QStringList{"已到最后一个纪录"});
            QCOMPARE(note->Label24->Caption(), QString("一班  张三  2026下学期"));
            QCOMPARE(note->QVDBMemo1->toPlainText(), QString("期末有进步"));
            click(note->button_close);
        });
        click(list.Button_Note);
        QVERIFY(shown);
        QVERIFY(list.Button_Note->isEnabled());
        QCOMPARE(list.Query->FieldByName("SUBJECT_RECORD_ID")->AsString(), QString("S2"));
        // One row seeded for S2 and one written for S1 make two, so walking through the terms
        // added no empty comment rows.
        QCOMPARE(m_db->count("SELECT COUNT(*) FROM QV_STUDENTS_SUBJECT_NOTE_TABLE"), 2);
    }

    // A document and a picture of each term: "SA" and "SX" with the time to the second, each
    // term numbering its own from 1; the content files in DataFile under the identifiers.
    void attachmentsNumberedPerTerm() {
        openSchool();
        addTerms();
        // The seeded order 5 tells numbering from the highest order apart from numbering by count:
        // the next document of S2 must get 6, where a count would give 2.
        m_db->exec("INSERT INTO QV_STUDENTS_SUBJECT_MASTER_FILE_TABLE (FILE_RECORD_ID, SUBJECT_RECORD_ID, "
                   "FILE_TITLE_NAME, FILE_ORDER) VALUES ('SA1', 'S2', 'old.doc', 5)");
        TSelectStudentsSubjectForm& list = openScores();
        QVERIFY(list.Query->Locate("SUBJECT_RECORD_ID", "S1"));
        MessageRecorder messages;
        // One entry per kind, so both go through the same steps. Table and column names differ,
        // and the prefix is what a new identifier must begin with.
        const struct {
            QPushButton* button;
            const char* table;
            const char* id;
            const char* order;
            const char* prefix;
            QString file;
        } kinds[] = {{list.button_File, "QV_STUDENTS_SUBJECT_MASTER_FILE_TABLE", "FILE_RECORD_ID",
                      "FILE_ORDER", "SA", source("成绩单.doc", "doc")},
                     {list.button_Picture, "QV_STUDENTS_SUBJECT_MASTER_PICTURE_TABLE", "PICTURE_RECORD_ID",
                      "PICTURE_ORDER", "SX", source("photo.jpeg", PhonePhoto::Jpeg(1, 40, 30))}};
        for (const auto& kind : kinds) {
            bool shown = false;
            WhenModal<TSelectAttachmentForm>([&](TSelectAttachmentForm* attachments) {
                shown = true;
                QCOMPARE(attachments->size(), QSize(790, 460));
                QCOMPARE(attachments->Label24->Caption(), QString("一班  张三  2026上学期"));
                // Armed before the add button is pressed, and again for the second term, since
                // each add opens an editor of its own.
                whenEditorStores(kind.file);
                click(attachments->button_add);
                click(attachments->button1_next);
                QCOMPARE(attachments->Label24->Caption(), QString("一班  张三  2026下学期"));
                whenEditorStores(kind.file);
                click(attachments->button_add);
                if (kind.button == list.button_File)
                    QVERIFY(attachments->grab().save(TestFiles::picturePath("qv_scores_documents.png")));
                click(attachments->button_close);
            });
            click(kind.button);
            QVERIFY(shown);
            // The inner query sorts the rows before they are joined, so the text can be compared
            // whole. Both places marked %1 receive the order column.
            const QString orders =
                m_db->value(QStringLiteral("SELECT group_concat(SUBJECT_RECORD_ID || ':' || %1) "
                                           "FROM (SELECT * FROM %2 ORDER BY SUBJECT_RECORD_ID, %1)")
                                .arg(kind.order, kind.table))
                    .toString();
            // Documents continue after the seeded row of S2, while pictures have no seeded row and
            // start at 1 in both terms.
            QCOMPARE(orders,
                     kind.button == list.button_File ? QString("S1:1,S2:5,S2:6") : QString("S1:1,S2:1"));
            // S1 has just the one row added above, so the query gives a new identifier and not the
            // seeded SA1, which would fail the pattern below.
            const QString id = m_db->value(QStringLiteral("SELECT %1 FROM %2 WHERE SUBJECT_RECORD_ID = 'S1'")
                                               .arg(kind.id, kind.table))
                                   .toString();
            QVERIFY2(
                QRegularExpression(QStringLiteral("^%1[0-9]{12}$").arg(kind.prefix)).match(id).hasMatch(),
                qPrintable(id));
            // The stored file bears the bare identifier as its name, without the extension of the
            // file that was chosen.
            QCOMPARE(contents(GDataPath + "/DataFile/" + id), contents(kind.file));
            // The list comes back on the term the walk reached.
            QCOMPARE(list.Query->FieldByName("SUBJECT_RECORD_ID")->AsString(), QString("S2"));
            // The walk left the list on S2. The next kind expects its window to open on S1, so the
            // list goes back to the first row.
            list.Query->First();
        }
        QVERIFY2(messages.texts().isEmpty(), qPrintable(messages.texts().join('\n')));
    }

    // A picture of another kind offered for a stored one is refused and changes nothing: the
    // row keeps its name and its file.
    void aGifLeavesTheStoredPicture() {
        openSchool();
        addTerms();
        m_db->exec(
            "INSERT INTO QV_STUDENTS_SUBJECT_MASTER_PICTURE_TABLE (PICTURE_RECORD_ID, SUBJECT_RECORD_ID, "
            "PICTURE_TITLE_NAME, PICTURE_ORDER) VALUES ('SX1', 'S1', 'old.jpg', 1)");
        writeFile(GDataPath + "/DataFile/SX1", "old");
        TSelectStudentsSubjectForm& list = openScores();
        QVERIFY(list.Query->Locate("SUBJECT_RECORD_ID", "S1"));
        const QString gif = source("photo.gif", "gif");
        MessageRecorder messages;
        // Supplies a yes should a question come up on the way; only the last message is compared
        // below.
        messages.answer({true});
        WhenModal<TSelectAttachmentForm>([&](TSelectAttachmentForm* pictures) {
            // Despite the helper's name nothing is stored here: with the GIF refused, it cancels
            // whatever edit remains and closes the editor.
            whenEditorStores(gif);
            click(pictures->button_edit);
            click(pictures->button_close);
        });
        click(list.button_Picture);
        QCOMPARE(messages.last(), "图片格式必须是: BMP 、JPG 或 JPEG 格式\r\n图片文件：" + gif);
        QCOMPARE(
            m_db->value("SELECT PICTURE_TITLE_NAME FROM QV_STUDENTS_SUBJECT_MASTER_PICTURE_TABLE").toString(),
            QString("old.jpg"));
        QCOMPARE(m_db->count("SELECT COUNT(*) FROM QV_STUDENTS_SUBJECT_MASTER_PICTURE_TABLE"), 1);
        QCOMPARE(contents(GDataPath + "/DataFile/SX1"), QByteArray("old"));
        // The folder must hold SX1 alone, so the refused picture left no copy behind under another
        // name.
        QCOMPARE(QDir(GDataPath + "/DataFile").entryList(QDir::Files), QStringList{"SX1"});
    }

    // The documents and pictures are the edit right's; with it but without the add right the
    // lists only browse and close.
    void rightsOfTheLists_data() {
        QTest::addColumn<bool>("add");
        QTest::addColumn<bool>("edit");
        QTest::newRow("add and edit") << true << true;
        QTest::newRow("edit only: browsing") << false << true;
        QTest::newRow("add only: no lists") << true << false;
    }
    void rightsOfTheLists() {
        QFETCH(bool, add);
        QFETCH(bool, edit);
        openSchool();
        addTerms();
        TSelectStudentsSubjectForm& list = openScores(add, edit);
        QCOMPARE(list.button_File->isEnabled(), edit);
        QCOMPARE(list.button_Picture->isEnabled(), edit);
        // The comment button does not depend on either right and stays enabled in all three rows.
        QVERIFY(list.Button_Note->isEnabled());
        // While a term is being written the lists and the designer wait; afterwards the lists
        // follow the edit right again.
        if (add) {
            bool adding = false;
            WhenModal<TEditStudentsSubjectForm>([&](TEditStudentsSubjectForm* editor) {
                // Records that the editor really was in an edit when the buttons were checked; it
                // stays false if the editor never opened, which the check after the click reports.
                adding = editor->ShowDataSet->Editing();
                for (QPushButton* button : {list.button_File, list.button_Picture, list.button_Ok})
                    QVERIFY2(!button->isEnabled(), qPrintable(button->objectName()));
                click(editor->button_cancel);
                click(editor->button_close);
            });
            click(list.button_add);
            QVERIFY(adding);
        }
        // In the row with add only, both buttons must still be disabled here: finishing an edit
        // must not enable them for a user without the edit right.
        QCOMPARE(list.button_File->isEnabled(), edit);
        QCOMPARE(list.button_Picture->isEnabled(), edit);
        if (!edit)
            return;
        for (QPushButton* button : {list.button_File, list.button_Picture}) {
            bool shown = false;
            WhenModal<TSelectAttachmentForm>([&](TSelectAttachmentForm* attachments) {
                shown = true;
                QStringList visible;
                // Collects the captions of the visible buttons, leaving out those placed directly
                // on Panel4. Both lists are sorted because the search follows the object tree, not
                // an order the test cares about.
                for (QPushButton* command : attachments->findChildren<QPushButton*>())
                    if (command->isVisible() && command->parentWidget() != attachments->Panel4)
                        visible << command->text();
                visible.sort();
                const QString browse = button == list.button_File ? "浏览电子文档" : "浏览图片";
                QStringList expected{browse, "关闭[F12]"};
                if (add)
                    expected << "新增[F5]"
                             << "编辑[F6]"
                             << "删除[F7]"
                             << "保存[F8]"
                             << "取消[F9]";
                expected.sort();
                QCOMPARE(visible, expected);
                // Matters in the row without the add right: the keys for add, edit and delete must
                // open nothing, even though their buttons are hidden. With the add right no key is
                // pressed.
                DialogRefuser refuser;
                for (Qt::Key key : {Qt::Key_F5, Qt::Key_F6, Qt::Key_F7})
                    if (!add)
                        TestInput::press(attachments, key);
                QCOMPARE(refuser.opened(), 0);
                click(attachments->button_close);
            });
            click(button);
            QVERIFY(shown);
            QVERIFY(button->isEnabled());
        }
    }
};

// The generated moc source is included below because the Q_OBJECT class is defined in this source
// file and not in a header.
QV_TEST_QVAPP_MAIN(TestScoreAttachments)
#include "tst_scoreattachments.moc"
