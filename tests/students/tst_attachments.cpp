/*
 * Drives the attachment lists, their editor and the note windows by real clicks, then checks the
 * database rows, the files in the DataFile folder and the messages shown. Before each test init
 * builds a small school and opens m_master, the query of students that the windows take as their
 * master; cleanup takes it down again. Modal windows block the click that opens them, so a test
 * first arms an answer with WhenModal or one of the helpers and clicks afterwards. Answers to
 * confirmations are queued in the MessageRecorder in the same way, ahead of the click that asks.
 */
#include "app/forms/QV3DLABELUnit.h"
#include "app/forms/ShowPictureFormUnit.h"
#include "framework/QVApplication.h"
#include "framework/QVClock.h"
#include "framework/QVEditUnit.h"
#include "framework/QVFun.h"
#include "framework/QVGlobal.h"
#include "framework/QVNDBGrid.h"
#include "framework/QVQueryUnit.h"
#include "framework/SelectReportFormUnit.h"
#include "platform/db/TDatabase.h"
#include "platform/db/TField.h"
#include "platform/db/TQuery.h"
#include "students/ClassNoteFormUnit.h"
#include "students/SetStudentsNoteFormUnit.h"
#include "students/attachments/AttachmentFiles.h"
#include "students/attachments/EditAttachmentFormUnit.h"
#include "students/attachments/SelectAttachmentFormUnit.h"
#include "tests/support/ChildWindowFixture.h"
#include "tests/support/MessageRecorder.h"
#include "tests/support/TestInput.h"
#include "tests/support/WhenModal.h"

#include <QDesktopServices>
#include <QDir>
#include <QFileDialog>
#include <QHeaderView>
#include <QImage>
#include <QFile>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <QTimer>
#include <QToolButton>
#include <QUrl>
#include <memory>

// The attachment lists and editors of students and classes as the office uses them: files
// stored, shown, exported, replaced and deleted, each in the one DataFile folder; and the notes.

namespace {

// The click is delivered synchronously: it returns after the button's handler has finished,
// including any modal window that handler ran. What should answer such a window has to be armed
// before this call.
void click(QAbstractButton* button) {
    QTest::mouseClick(button, Qt::LeftButton);
}

// A file that can't be opened reads as "<missing>", so a comparison tells it apart from a file
// that exists but is empty.
QByteArray contents(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<missing>");
}

// Existing content is truncated. A failed QVERIFY marks the test as failed but leaves only this
// function, so the caller still runs on.
void write(const QString& path, const QByteArray& bytes) {
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(bytes);
}

// The button at the right of the file-name box, pressed as the user does.
void pressFileButton(TEditAttachmentForm* editor) {
    auto* button = editor->QVDBComboEdit1->findChild<TEditButton*>();
    QVERIFY(button);
    click(button);
}

// The editor, answered: a file chosen through the name box's button, then saved and closed.
void whenEditorStores(const QString& file) {
    // The file dialog's answer is armed before the button is pressed, since the dialog blocks the
    // press. Save may be disabled and may also fail, so both states are looked at afterwards: a
    // data set still in editing is cancelled before the editor is closed. The same helper
    // therefore serves stored, refused and failed files.
    WhenModal<TEditAttachmentForm>([file](TEditAttachmentForm* editor) {
        ChooseFileWhenAsked(file);
        pressFileButton(editor);
        if (editor->button_save->isEnabled())
            click(editor->button_save);
        if (editor->ShowDataSet->Editing())
            click(editor->button_cancel);
        click(editor->button_close);
    });
}

// The choice between showing and exporting, answered with the option of that caption.
void whenChoice(const QString& option, const QString& exportTo = QString()) {
    WhenModal<TSelectReportForm>([option, exportTo](TSelectReportForm* choice) {
        QCOMPARE(choice->windowTitle(), QString("操作选择窗口"));
        // The second button is taken whenever the first has another caption, and the comparison
        // below then fails if neither carries the wanted option.
        QRadioButton* chosen = choice->RadioButton1->text() == option ? choice->RadioButton1 : choice->RadioButton2;
        QCOMPARE(chosen->text(), option);
        chosen->setChecked(true);
        // An empty exportTo means that no file dialog is expected, as when the content is shown
        // and not exported.
        if (!exportTo.isEmpty())
            ChooseFileWhenAsked(exportTo);
        click(choice->Button_ok);
    });
}

QStringList visibleCaptions(TQVNDBGrid* grid) {
    QStringList captions;
    QHeaderView* header = grid->horizontalHeader();
    for (int visual = 0; visual < header->count(); ++visual) {
        // The loop runs over visual positions and maps each to its logical column, so the captions
        // come in the order seen on screen even if columns were moved. Hidden columns are left
        // out.
        const int logical = header->logicalIndex(visual);
        if (!grid->isColumnHidden(logical))
            captions << grid->model()->headerData(logical, Qt::Horizontal).toString();
    }
    return captions;
}

} // namespace

// What the desktop is asked to open.
class DesktopStub : public QObject {
    Q_OBJECT

public:
    // The addresses in the order they were asked for; the tests compare both their number and the
    // path.
    QList<QUrl> opened;

public Q_SLOTS:
    // QDesktopServices finds this slot by the name "open" given to setUrlHandler, so renaming it
    // here alone breaks the link without a compile error.
    void open(const QUrl& url) { opened << url; }
};

// QTest runs every private slot as a test of its own, with init before it and cleanup after it,
// and does so again for each data row. No test relies on rows or files of another.
class TestAttachments : public QObject, ChildWindowFixture::ChildWindowTest {
    Q_OBJECT

    std::unique_ptr<TQuery> m_master;
    QString m_files;
    // TMPDIR as it was before the test; empty if it was not set.
    QByteArray m_oldTemp;

    // Two classes; two students in the first, one in the second.
    void addSchool() {
        // Keys nest by three characters, with the parent in PRIOR_ID: the year 001 holds the grade
        // 001001, which holds the classes 001001001 and 001001002.
        m_db->exec("INSERT INTO QV_YEAR_CLASS_TABLE (YEAR_CLASS_ID, PRIOR_ID, YEAR_CLASS_NAME, ORDER_ID) VALUES "
                   "('001', 'G001', '2026学年', 1), ('001001', '001', '一年级', 1), "
                   "('001001001', '001001', '一班', 1), ('001001002', '001001', '二班', 2)");
        m_db->exec("INSERT INTO QV_STUDENTS_TABLE (STATUS, STUDENTS_ID, STUDENTS_NAME, YEAR_CLASS_ID, STUDENTS_RECORD_ID) "
                   "VALUES ('未审核', '00001', '张三', '001001001', 'E1'), ('未审核', '00002', '李四', '001001001', 'E2'), "
                   "('未审核', '00003', '王五', '001001002', 'E3')");
        // The join gives every student row its class name as CLASS_NAME, from which headings can
        // be built. Ordering by record id makes the walk fixed: E1 and E2 in 一班, then E3 in 二班,
        // with E1 current after opening.
        m_master = std::make_unique<TQuery>();
        m_master->SetSQLText("SELECT S.STUDENTS_RECORD_ID, S.STUDENTS_NAME, S.YEAR_CLASS_ID, C.YEAR_CLASS_NAME AS "
                             "CLASS_NAME FROM QV_STUDENTS_TABLE S, QV_YEAR_CLASS_TABLE C WHERE S.YEAR_CLASS_ID = "
                             "C.YEAR_CLASS_ID ORDER BY S.STUDENTS_RECORD_ID");
        m_master->Open();
    }

    // A file of the test's own folder with the given bytes.
    QString source(const QString& name, const QByteArray& bytes) {
        // The path lies outside DataFile, so counting the files there later finds stored
        // attachments and not their sources.
        const QString path = m_db->root() + "/" + name;
        write(path, bytes);
        return path;
    }

    // The master and the rights are set before show(), so that they are in place when the list
    // fills itself. The list keeps a plain pointer to m_master; it is a local of the test and so
    // is gone before cleanup resets the query.
    std::unique_ptr<TSelectAttachmentForm> openList(const TAttachmentProfile& profile, bool add = true) {
        auto list = std::make_unique<TSelectAttachmentForm>(profile);
        list->MasterDataSet = m_master.get();
        list->Rights.Add = add;
        list->show();
        return list;
    }

    QString rowValue(const QString& sql) { return m_db->value(sql).toString(); }

private Q_SLOTS:
    void init() {
        openMainForm(QSize(1280, 900));
        GUserId = "U01";
        // This name is expected later in CREATE_NAME of a stored document.
        GUserName = "教务员";
        GDataPath = m_db->dataFolder();
        m_files = GDataPath + "/DataFile";
        // Tests start without a DataFile folder, so storing the first attachment has to create it.
        // A test that needs a stored file beforehand makes the folder itself.
        QDir(m_files).removeRecursively();
        // The browse copies go to a temporary folder of the test's own.
        m_oldTemp = qgetenv("TMPDIR");
        QDir().mkpath(m_db->root() + "/tmp");
        qputenv("TMPDIR", QFile::encodeName(m_db->root() + "/tmp"));
        addSchool();
    }
    void cleanup() {
        m_master.reset();
        // qgetenv gives an empty array for an unset variable, so empty is restored by unsetting
        // it; setting it to an empty value would leave the process in another state than before.
        if (m_oldTemp.isEmpty())
            qunsetenv("TMPDIR");
        else
            qputenv("TMPDIR", m_oldTemp);
        closeMainForm();
    }

    // Two documents get the order numbers 1 and 2 and their own content files; shown, exported,
    // replaced in place and deleted with their files.
    void documentsFromAddToDelete() {
        MessageRecorder messages;
        DesktopStub desktop;
        // File addresses now go to the stub, so no desktop program starts. The stub is a local
        // object, which is why the handler is taken out again at the end of the test.
        QDesktopServices::setUrlHandler("file", &desktop, "open");
        auto list = openList(StudentsFileProfile());
        QCOMPARE(list->windowTitle(), QString("学生电子文档保存浏览窗口"));
        QCOMPARE(list->Label24->Caption(), QString("一班  张三"));
        QCOMPARE(visibleCaptions(list->DBGrid),
                 QStringList({"序号", "文件名称", "备注", "建档人员", "建档日期", "修改人员", "修改日期"}));

        whenEditorStores(source("成绩单.txt", "first"));
        click(list->button_add);
        whenEditorStores(source("照会.doc", "second"));
        click(list->button_add);
        QCOMPARE(m_db->count("SELECT COUNT(*) FROM QV_STUDENTS_MASTER_FILE_TABLE WHERE STUDENTS_RECORD_ID = 'E1'"), 2);
        QCOMPARE(rowValue("SELECT FILE_TITLE_NAME FROM QV_STUDENTS_MASTER_FILE_TABLE WHERE FILE_ORDER = 1"),
                 QString("成绩单.txt"));
        QCOMPARE(rowValue("SELECT FILE_TITLE_NAME FROM QV_STUDENTS_MASTER_FILE_TABLE WHERE FILE_ORDER = 2"),
                 QString("照会.doc"));
        // The record id is also the name of the content file in DataFile, while the title keeps
        // the user's file name. That is why the two contents are looked up by id below.
        const QString first = rowValue("SELECT FILE_RECORD_ID FROM QV_STUDENTS_MASTER_FILE_TABLE WHERE FILE_ORDER = 1");
        const QString second = rowValue("SELECT FILE_RECORD_ID FROM QV_STUDENTS_MASTER_FILE_TABLE WHERE FILE_ORDER = 2");
        QVERIFY(first.startsWith('Y') && second.startsWith('Y') && first != second);
        QCOMPARE(contents(m_files + "/" + first), QByteArray("first"));
        QCOMPARE(contents(m_files + "/" + second), QByteArray("second"));
        QCOMPARE(rowValue("SELECT CREATE_NAME FROM QV_STUDENTS_MASTER_FILE_TABLE WHERE FILE_ORDER = 1"), QString("教务员"));
        QCOMPARE(list->Query->RecordCount(), 2);

        // Shown: a copy under its title in the temporary folder, handed to the desktop.
        list->Query->First();
        // The cursor was put back on the first document, as it may stand on the second after the
        // two adds. The choice window's answer is armed before the find button opens it.
        whenChoice("浏览电子文档");
        click(list->button_find);
        QCOMPARE(desktop.opened.size(), 1);
        // GetTempDir() is joined to the title without a separator, so the path it returns must end
        // in one.
        QCOMPARE(desktop.opened.first().toLocalFile(), GetTempDir() + "成绩单.txt");
        QCOMPARE(contents(GetTempDir() + "成绩单.txt"), QByteArray("first"));

        // Exported where the user says.
        const QString exported = m_db->root() + "/exported.txt";
        whenChoice("导出电子文档", exported);
        click(list->button_find);
        QCOMPARE(messages.last(), "电子文档成功导出到：" + exported);
        QCOMPARE(contents(exported), QByteArray("first"));

        // Replaced: the same identifier, the new content, nothing left beside it.
        messages.answer({true});
        // The yes queued above answers the question whether the old document may be replaced,
        // which comes up while the editor's helper is choosing the file.
        whenEditorStores(source("新成绩单.txt", "replaced"));
        click(list->button_edit);
        QVERIFY(messages.texts().contains("以前保存的电子文档\"成绩单.txt\"将被新选的电子文档替换，是否继续 ?"));
        QCOMPARE(rowValue("SELECT FILE_TITLE_NAME FROM QV_STUDENTS_MASTER_FILE_TABLE WHERE FILE_RECORD_ID = '" + first + "'"),
                 QString("新成绩单.txt"));
        QCOMPARE(contents(m_files + "/" + first), QByteArray("replaced"));
        // Still two files after the replacement: the new content took over the old name, and no
        // backup or partial copy stayed behind.
        QCOMPARE(QDir(m_files).entryList(QDir::Files).size(), 2);

        // Deleted: the row and its file.
        list->Query->First();
        // The list is set to its first row again so that the delete meets the document whose id is
        // in first; the checks below expect second to survive.
        messages.answer({true});
        click(list->button_delete);
        QCOMPARE(m_db->count("SELECT COUNT(*) FROM QV_STUDENTS_MASTER_FILE_TABLE"), 1);
        QVERIFY(!QFile::exists(m_files + "/" + first));
        QVERIFY(QFile::exists(m_files + "/" + second));
        QDesktopServices::unsetUrlHandler("file");
    }

    // A copy that fails leaves the stored file and its row as they were.
    void failedCopyKeepsTheOldAttachment() {
        m_db->exec("INSERT INTO QV_STUDENTS_MASTER_FILE_TABLE (FILE_RECORD_ID, STUDENTS_RECORD_ID, FILE_TITLE_NAME, "
                   "FILE_ORDER) VALUES ('Y1', 'E1', 'old.txt', 1)");
        // The stored state is made by hand, row Y1 and file Y1 alike, so that any change made by
        // the failing replacement shows against known content.
        QDir().mkpath(m_files);
        write(m_files + "/Y1", "old");
        MessageRecorder messages;
        auto list = openList(StudentsFileProfile());
        // Yes to the replacement, so that the copy is really tried. The chosen source is the
        // process's own memory under Linux: it opens, but nothing is mapped at address 0, so the
        // first read fails.
        messages.answer({true});
        // Reading this file fails after it opened.
        whenEditorStores("/proc/self/mem");
        click(list->button_edit);
        QCOMPARE(messages.last(), QString("电子文档保存过程发生错误"));
        QCOMPARE(contents(m_files + "/Y1"), QByteArray("old"));
        QCOMPARE(rowValue("SELECT FILE_TITLE_NAME FROM QV_STUDENTS_MASTER_FILE_TABLE"), QString("old.txt"));
        // The exact list also rules out a partial copy left under another name.
        QCOMPARE(QDir(m_files).entryList(QDir::Files), QStringList{"Y1"});
    }

    // A new row that cannot be written gets no file: nothing is chosen or copied.
    void failedEarlySaveStopsBeforeAnyFile() {
        // The trigger aborts every insert into the table, so the row's early save fails in the
        // database before a file could be asked for.
        m_db->database().exec("CREATE TRIGGER refuse BEFORE INSERT ON QV_STUDENTS_MASTER_FILE_TABLE BEGIN SELECT RAISE(ABORT, "
                   "'refused'); END");
        MessageRecorder messages;
        auto list = openList(StudentsFileProfile());
        bool dialogOpened = false;
        // The check for a dialog is put on a timer before the button is pressed, because an open
        // file dialog would block the press. Its own event loop would still run the timer, which
        // then notes and rejects it, so a wrong dialog fails the test and doesn't hang it.
        WhenModal<TEditAttachmentForm>([&dialogOpened](TEditAttachmentForm* editor) {
            // A file dialog that opens is noted and closed; none may open.
            QTimer::singleShot(50, [&dialogOpened] {
                if (auto* dialog = qobject_cast<QFileDialog*>(QApplication::activeModalWidget())) {
                    dialogOpened = true;
                    dialog->reject();
                }
            });
            pressFileButton(editor);
            // The refused row stays in editing, so it has to be cancelled before the editor can be
            // closed.
            QVERIFY(editor->ShowDataSet->Editing());
            click(editor->button_cancel);
            click(editor->button_close);
        });
        click(list->button_add);
        QVERIFY(!dialogOpened);
        QCOMPARE(messages.last(), QString("电子文档保存过程发生错误"));
        QCOMPARE(m_db->count("SELECT COUNT(*) FROM QV_STUDENTS_MASTER_FILE_TABLE"), 0);
        // entryList is also empty for a folder that doesn't exist, so the check holds whether or
        // not DataFile was created.
        QVERIFY(QDir(m_files).entryList(QDir::Files).isEmpty());
    }

    // Identifiers never name one content file twice, whichever table holds the other row.
    void identifiersAreUniqueAcrossOwnerKinds() {
        // The clock stands still, so ids built from the time can be foretold and can't become
        // distinct merely because time passes.
        QVClock::setSource([] { return QDateTime(QDate(2026, 12, 12), QTime(10, 0, 0)); });
        // A class teacher's document already took the class documents' next identifier.
        const QString taken = NewTimeId("C");
        // One second after the fixed time: 2026-12-12 10:00:01 gives "C261212100001".
        const QString next = "C" + QDateTime(QDate(2026, 12, 12), QTime(10, 0, 0)).addSecs(1).toString("yyMMddHHmmss");
        // The id is occupied in the table of another kind of owner. All kinds share the one
        // DataFile folder, so a search confined to the class documents would miss it and two rows
        // would name the same file.
        m_db->exec("INSERT INTO QV_STUDENTS_EMPLOYEE_MASTER_FILE_TABLE (FILE_RECORD_ID, STUDENTS_EMPLOYEE_ID, "
                   "FILE_TITLE_NAME) VALUES ('" + next + "', 'T1', 'a.txt')");
        const QString id = AttachmentFiles::NewRecordId(m_db->database(), "C");
        QVERIFY(id != taken && id != next);
        QVERIFY(id.startsWith('C'));
        // The prefix letter and twelve digits of date and time, so avoiding a clash must not
        // lengthen the id.
        QCOMPARE(id.size(), 13);
        QVClock::setSource({});
    }

    // Without the add right the students' lists only browse; the class lists keep their
    // buttons in place, disabled.
    void withoutTheAddRight() {
        auto students = openList(StudentsFileProfile(), false);
        // The two kinds of list differ in how they withhold the right: here the buttons are
        // hidden, while the class list below shows them disabled. Visibility is tested there as
        // well, since a hidden button would also count as not usable.
        for (QPushButton* button : {students->button_add, students->button_edit, students->button_delete,
                                    students->button_save, students->button_cancel})
            QVERIFY2(!button->isVisible(), qPrintable(button->objectName()));
        QVERIFY(students->button_find->isVisible());
        QVERIFY(students->button_close->isVisible());
        auto classes = openList(ClassPictureProfile(), false);
        for (QPushButton* button : {classes->button_add, classes->button_edit, classes->button_delete}) {
            QVERIFY2(button->isVisible(), qPrintable(button->objectName()));
            QVERIFY2(!button->isEnabled(), qPrintable(button->objectName()));
        }
    }

    // Pictures: only BMP and JPEG files, in any case of the extension; shown in the viewer.
    void picturesTakeBitmapsAndJpegsOnly_data() {
        // The capital BMP shows that case is ignored, and the name without an extension that a
        // missing one is refused like a wrong one.
        QTest::addColumn<QString>("name");
        QTest::addColumn<bool>("accepted");
        QTest::newRow("jpeg") << "photo.jpeg" << true;
        QTest::newRow("BMP") << "photo.BMP" << true;
        QTest::newRow("png") << "photo.png" << false;
        QTest::newRow("none") << "photo" << false;
    }
    void picturesTakeBitmapsAndJpegsOnly() {
        QFETCH(QString, name);
        QFETCH(bool, accepted);
        MessageRecorder messages;
        auto list = openList(StudentsPictureProfile());
        // The bytes are the plain text "picture" in all the cases, so acceptance here depends on
        // the name's extension and not on the content.
        whenEditorStores(source(name, "picture"));
        click(list->button_add);
        // The row is expected in the refused cases too, since it is saved before the file is
        // chosen; a refusal shows in the missing content file and in the message.
        const QString id = rowValue("SELECT PICTURE_RECORD_ID FROM QV_STUDENTS_MASTER_PICTURE_TABLE");
        QVERIFY(id.startsWith('X'));
        QCOMPARE(QFile::exists(m_files + "/" + id), accepted);
        QCOMPARE(messages.texts().contains("图片格式必须是: BMP 、JPG 或 JPEG 格式"), !accepted);
    }

    // A picture's first choice shows it in the viewer, from a copy under its title; the
    // editor's delete takes the row and its file.
    void pictureShownThenDeletedThroughTheEditor() {
        MessageRecorder messages;
        // A real image is needed here, unlike in the extension test, because the viewer has to
        // load it.
        QImage image(8, 8, QImage::Format_RGB32);
        image.fill(Qt::red);
        const QString path = m_db->root() + "/运动会.JPG";
        QVERIFY(image.save(path, "JPG"));
        auto list = openList(StudentsPictureProfile());
        whenEditorStores(path);
        click(list->button_add);
        const QString id = rowValue("SELECT PICTURE_RECORD_ID FROM QV_STUDENTS_MASTER_PICTURE_TABLE");
        QVERIFY(QFile::exists(m_files + "/" + id));

        QString shown;
        // Two windows follow one another from a single double click, first the choice and then the
        // viewer. Both answers are armed beforehand and told apart by window type.
        whenChoice("浏览图片");
        WhenModal<TShowPictureForm>([&shown](TShowPictureForm* viewer) {
            shown = viewer->windowTitle();
            viewer->reject();
        });
        list->DBGrid->OnDblClick();
        QCOMPARE(shown, QString("图片显示窗口"));
        QVERIFY(QFile::exists(GetTempDir() + "运动会.JPG"));
        QVERIFY(messages.texts().isEmpty());

        // Editing is left before delete is pressed, and the yes to its confirmation is queued just
        // ahead of that click.
        WhenModal<TEditAttachmentForm>([&messages](TEditAttachmentForm* editor) {
            click(editor->button_cancel);
            messages.answer({true});
            click(editor->button_delete);
            click(editor->button_close);
        });
        click(list->button_edit);
        QCOMPARE(m_db->count("SELECT COUNT(*) FROM QV_STUDENTS_MASTER_PICTURE_TABLE"), 0);
        QVERIFY(!QFile::exists(m_files + "/" + id));
    }

    // A row whose content file went missing says so and copies nothing.
    void missingContentFileSaysSo_data() {
        QTest::addColumn<bool>("pictures");
        QTest::addColumn<QString>("option");
        QTest::addColumn<QString>("message");
        QTest::newRow("document") << false << "浏览电子文档" << "\"a.txt\"电子文档不存在";
        QTest::newRow("picture") << true << "浏览图片" << "\"a.txt\"图片文件不存在";
    }
    void missingContentFileSaysSo() {
        QFETCH(bool, pictures);
        QFETCH(QString, option);
        QFETCH(QString, message);
        // The row is inserted directly and its content file is never written. Both kinds use the
        // title a.txt, so the messages differ just by their wording for documents and pictures.
        m_db->exec(pictures ? "INSERT INTO QV_STUDENTS_MASTER_PICTURE_TABLE (PICTURE_RECORD_ID, STUDENTS_RECORD_ID, "
                              "PICTURE_TITLE_NAME, PICTURE_ORDER) VALUES ('X1', 'E1', 'a.txt', 1)"
                            : "INSERT INTO QV_STUDENTS_MASTER_FILE_TABLE (FILE_RECORD_ID, STUDENTS_RECORD_ID, "
                              "FILE_TITLE_NAME, FILE_ORDER) VALUES ('Y1', 'E1', 'a.txt', 1)");
        MessageRecorder messages;
        auto list = openList(pictures ? StudentsPictureProfile() : StudentsFileProfile());
        whenChoice(option);
        click(list->button_find);
        // The whole list is compared, so a second message would fail the test as well.
        QCOMPARE(messages.texts(), QStringList{message});
        QVERIFY(!QFile::exists(GetTempDir() + "a.txt"));
    }

    // A file choice given up leaves the early-saved row without a title and without a file;
    // showing it does nothing.
    void abandonedChoiceLeavesAnEmptyRow() {
        MessageRecorder messages;
        auto list = openList(StudentsFileProfile());
        WhenModal<TEditAttachmentForm>([](TEditAttachmentForm* editor) {
            // The file dialog's answer is armed from inside the editor's answer, because the
            // dialog opens on top of the editor while the button press is still running.
            WhenModal<QFileDialog>([](QFileDialog* dialog) { dialog->reject(); });
            pressFileButton(editor);
            QVERIFY(editor->button_cancel->isEnabled());
            click(editor->button_cancel);
            click(editor->button_close);
        });
        click(list->button_add);
        // The title may be NULL or an empty string; either counts as a row without a document.
        QCOMPARE(m_db->count("SELECT COUNT(*) FROM QV_STUDENTS_MASTER_FILE_TABLE WHERE FILE_TITLE_NAME IS NULL OR "
                             "FILE_TITLE_NAME = ''"), 1);
        QVERIFY(!QDir(m_files).exists() || QDir(m_files).entryList(QDir::Files).isEmpty());
        // The refuser is created just before the click, so it counts the dialogs of this click and
        // not those of the editor above.
        DialogRefuser refuser;
        click(list->button_find);
        QCOMPARE(refuser.opened(), 0);
        QVERIFY(messages.texts().isEmpty());
    }

    // An empty picture list says so on a double click; an empty document list says nothing.
    void emptyListsOnDoubleClick() {
        MessageRecorder messages;
        auto pictures = openList(StudentsPictureProfile());
        click(pictures->button_edit);
        QCOMPARE(messages.last(), QString("没有学生图片资料"));
        // Cleared so that the exact comparison after the double click sees that click's message
        // alone; the edit button on an empty list words its message differently.
        messages.clear();
        pictures->DBGrid->OnDblClick();
        QCOMPARE(messages.texts(), QStringList{"没有保存的图片"});
        messages.clear();
        auto documents = openList(StudentsFileProfile());
        documents->DBGrid->OnDblClick();
        QVERIFY(messages.texts().isEmpty());
    }

    // The list walks the students: another owner's rows and heading; at the end it says so.
    void navigationWalksTheOwners() {
        // One document for the first class and two for the second, so the record count alone shows
        // whether the list has moved to the other class.
        m_db->exec("INSERT INTO QV_CLASS_MASTER_FILE_TABLE (FILE_RECORD_ID, YEAR_CLASS_ID, FILE_TITLE_NAME, FILE_ORDER) "
                   "VALUES ('C1', '001001001', 'a.txt', 1), ('C2', '001001002', 'b.txt', 1), "
                   "('C3', '001001002', 'c.txt', 2)");
        MessageRecorder messages;
        auto list = openList(ClassFileProfile());
        QCOMPARE(list->Label24->Caption(), QString("一班"));
        QCOMPARE(list->Query->RecordCount(), 1);
        // The list moves the master query itself. From E1 the last row is E3, whose class is 二班,
        // so heading and rows both change.
        click(list->button1_last);
        QCOMPARE(list->Label24->Caption(), QString("二班"));
        QCOMPARE(list->Query->RecordCount(), 2);
        QVERIFY(messages.texts().isEmpty());
        click(list->button1_next);
        QCOMPARE(messages.last(), QString("已到最后一个纪录"));
        click(list->button1_first);
        click(list->button1_prior);
        QCOMPARE(messages.last(), QString("已到第一个纪录"));
        // The walk ends where it began: the refused step back leaves the shared query on its first
        // student.
        QCOMPARE(m_master->FieldByName("STUDENTS_RECORD_ID")->AsString(), QString("E1"));
    }

    // The first edit of a note makes the owner's row; the second changes it.
    void noteRowMadeByTheFirstEdit() {
        MessageRecorder messages;
        TSetStudentsNoteForm note;
        note.MasterDataSet = m_master.get();
        note.Rights.Add = true;
        note.show();
        QCOMPARE(note.Label24->Caption(), QString("一班  张三"));
        click(note.button_edit);
        TestInput::typeText(note.QVDBMemo1, "好学生");
        click(note.button_save);
        QCOMPARE(rowValue("SELECT STUDENTS_NOTE FROM QV_STUDENTS_NOTE_TABLE WHERE STUDENTS_RECORD_ID = 'E1'"),
                 QString("好学生"));
        // The text is added to the note already stored for E1. The count of one afterwards shows
        // that this save changed the row and didn't insert another.
        click(note.button_edit);
        TestInput::typeText(note.QVDBMemo1, "！");
        click(note.button_save);
        QCOMPARE(m_db->count("SELECT COUNT(*) FROM QV_STUDENTS_NOTE_TABLE"), 1);
        click(note.button1_next);
        QCOMPARE(note.Label24->Caption(), QString("一班  李四"));
        QVERIFY(note.Query->IsEmpty());
        // 李四 has no note yet, so this edit starts a new row; cancelling it must leave nothing in
        // the table.
        click(note.button_edit);
        click(note.button_cancel);
        QCOMPARE(m_db->count("SELECT COUNT(*) FROM QV_STUDENTS_NOTE_TABLE"), 1);
    }

    // The class note opens the class's lists; without a row it refuses.
    void classNoteOpensTheClassLists() {
        MessageRecorder messages;
        TClassNoteForm note;
        note.MasterDataSet = m_master.get();
        note.Rights.Add = true;
        note.show();
        QCOMPARE(note.Label24->Caption(), QString("一班"));
        // Set inside the handler, so that the checks there can't pass unnoticed by never running
        // if the button opens no list.
        bool opened = false;
        WhenModal<TSelectAttachmentForm>([&opened](TSelectAttachmentForm* list) {
            opened = true;
            QCOMPARE(list->objectName(), QString("SelectClassPictureForm"));
            QCOMPARE(list->Label24->Caption(), QString("一班"));
            click(list->button_close);
        });
        click(note.SpeedButton5);
        QVERIFY(opened);
        QVERIFY(note.SpeedButton5->isEnabled());
        // The note holds a pointer to this same query. Reopening it with a condition that no row
        // meets leaves the window without a class while it stays open.
        m_master->Close();
        m_master->SetSQLText("SELECT * FROM QV_STUDENTS_TABLE WHERE 1 = 0");
        m_master->Open();
        click(note.SpeedButton6);
        QCOMPARE(messages.last(), QString("没有班级记录,不能有班级电子文档"));
    }
};

int main(int argc, char** argv) {
    // The application object has to exist before any widget is created; the forms are built later,
    // when qExec runs init and the tests.
    QVApplication app(argc, argv);
    TestAttachments test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_attachments.moc"
