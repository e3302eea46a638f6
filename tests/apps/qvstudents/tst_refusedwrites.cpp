/*
 * Drives the school program's own windows through one saving action per data row, first under a
 * file-size limit and then without it. A row's enum value picks a method of the test class, which
 * prepares rows and files, hands its action to refused() and takes the action again. refused()
 * compares snapshots made by stored() and reads the boxes caught by the message recorder, which
 * doneWhole() or the next action then finds empty. Dialogs are answered by handlers that must be
 * set before the click that opens them, since the click does not come back until the dialog
 * closes. A fresh school is opened before each row and closed after it, while the two temporary
 * folders last for the whole run.
 */
#include "app/EnrolFormUnit.h"
#include "app/UserFormUnit.h"
#include "app/maintenance/BackupCommandsUnit.h"
#include "app/maintenance/DataRebuildFormUnit.h"
#include "app/maintenance/DeleteFormUnit.h"
#include "archive/QVbackupUnit.h"
#include "framework/ErrorMsgUnit.h"
#include "framework/QVEditUnit.h"
#include "framework/QVGlobal.h"
#include "framework/QVModalResult.h"
#include "framework/QVQueryUnit.h"
#include "install/TShippedTemplates.h"
#include "platform/db/TDatabase.h"
#include "platform/db/TField.h"
#include "platform/db/TSession.h"
#include "platform/sheet/TSheetWriter.h"
#include "records/attachments/EditAttachmentFormUnit.h"
#include "records/attachments/SelectAttachmentFormUnit.h"
#include "records/slots/SlotDesignerFormUnit.h"
#include "records/slots/SlotDialogFormUnit.h"
#include "reports/TReportCell.h"
#include "reports/control/TReportControl.h"
#include "reports/designer/TReportDesignForm.h"
#include "reports/export/ChooserExport.h"
#include "reports/listpreview/OwnPrintForm.h"
#include "reports/register/SelectPrintTableFormUnit.h"
#include "scores/EditStudentsSubjectFormUnit.h"
#include "scores/SelectStudentsSubjectFormUnit.h"
#include "students/SelectStudentsExcelFieldFormUnit.h"
#include "students/SelectStudentsExcelIntoFormUnit.h"
#include "students/SelectStudentsFormUnit.h"
#include "students/StudentsFormUnit.h"
#include "students/profiles/StudentsAttachmentProfiles.h"
#include "tests/apps/qvstudents/ListWindowsFixture.h"
#include "tests/records/support/SlotDialogInput.h"
#include "tests/support/ChoiceAnswer.h"
#include "tests/support/DesktopStub.h"
#include "tests/support/FileSizeLimit.h"
#include "tests/support/MessageRecorder.h"
#include "tests/support/SchoolFixture.h"
#include "tests/support/TestInput.h"
#include "tests/support/TestMain.h"
#include "tests/support/WhenModal.h"
#include "windowkit/choose/SelectItemFormUnit.h"
#include "windowkit/choose/SelectItemQueryFormUnit.h"
#include "windowkit/choose/SetAutoIDFormUnit.h"
#include "windowkit/find/QVFindFormUnit.h"
#include "windowkit/forms/QVChildUnit.h"
#include "windowkit/forms/QVRadioGroup.h"
#include "windowkit/forms/QVSettingsKey.h"

#include <QAbstractButton>
#include <QCheckBox>
#include <QCryptographicHash>
#include <QDirIterator>
#include <QMessageBox>
#include <QPushButton>
#include <QSettings>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>
#include <functional>
#include <memory>

// Every road that writes, through its window, onto a disk that refuses the write (the system's
// limit of a file's size, which stops a write as a full disk does): the boxes name the file or
// folder refused and the system's reason, nothing is half stored, and once there is room the
// same action, taken again, stores it whole.

using namespace TestInput;
using ChoiceAnswer::whenChoice;

namespace refused_writes {

// The roads that write.
enum class Road {
    // Each value needs a row in refusedThenWhole_data() and a case in refusedThenWhole(). A value
    // with a row but no case would run no method there, and its row would pass with nothing
    // checked.
    StudentSave,
    ScoreSave,
    Import,
    BatchCopy,
    DesignerSave,
    Photograph,
    Document,
    Backup,
    Restore,
    Purge,
    Delete,
    TemplateSave,
    NumberingOptions,
    Setup,
    Repair,
    PrintToPdf,
    ListToPdf,
    Export,
    Rights
};

// What the system says of a file that may not grow: the reason every box must give.
const QString Reason = QStringLiteral("文件超过了系统允许的大小");

// A file of the size given, with bytes of no picture (the batch copies a photograph's bytes as
// they are).
void writeBytes(const QString& path, qint64 size) {
    // The file is closed, and its bytes flushed, when this function returns, so callers can rely
    // on the size at once. Opening for writing also cuts an existing file to nothing first, so a
    // file left by an earlier row does not matter. A failed check here leaves this helper only;
    // the caller runs on, though the test is already marked as failed.
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    QVERIFY(file.write(QByteArray(size, 'p')) == size);
}

// The file dialog's question before it names an earlier file, answered yes.
void replaceWhenAsked() {
    // Set before the click that brings up the file dialog, and set again for each attempt: the
    // earlier file is still there the second time, so the question comes up again.
    WhenModal<QMessageBox>([](QMessageBox* replace) { replace->button(QMessageBox::Yes)->click(); });
}

// Sorts boxes for both checks: a kind named here is passed over by refused() and allowed by
// doneWhole(). Another kind has to give place and reason in the first, and has to be a Success in
// the second. Information counts with the questions, so a plain notice neither proves a refusal
// nor spoils a success.
bool isQuestion(TMessageKind kind) {
    return kind == TMessageKind::Question || kind == TMessageKind::DeleteQuestion ||
           kind == TMessageKind::Information;
}

} // namespace refused_writes

using namespace refused_writes;

// QTest keeps the values of a data row by their meta-type, which addColumn and QFETCH need for
// Road. The macro has to stand at global scope, hence the name written out with its namespace.
Q_DECLARE_METATYPE(refused_writes::Road)

class TestRefusedWrites : public QObject, ListWindowsFixture::ListWindowsTest {
    Q_OBJECT

    std::unique_ptr<MessageRecorder> m_messages;
    // Workbooks, chosen pictures and printed files go here, outside what stored() walks, so a
    // method that cares about such a file checks it by itself. The folder is shared by all rows:
    // the import and the export both use 学生.xlsx, and each writes it afresh before use.
    QTemporaryDir m_files;
    // Receives the user-scope INI settings, by the path set in initTestCase().
    QTemporaryDir m_settings;

    QString databaseFile() const { return TSession::databaseFile(m_db->databaseFolder()); }
    // Holds photographs and documents under the bare id of their record, without an extension: the
    // picture of student E1 is DataFile/E1 and the document with id Y1 is DataFile/Y1.
    QString dataFiles() const { return m_db->dataFolder() + QStringLiteral("/DataFile"); }
    // Read from the disk at each call. The limits of batchCopy(), backup() and restore() are
    // worked out from it, so they follow the database when the fixture's data grows.
    qint64 databaseSize() const { return QFileInfo(databaseFile()).size(); }
    QString value(const QString& sql) const { return m_db->value(sql).toString(); }

    // What is stored: every row of every table, and every file and folder of the data folder with
    // its content (the database's own file aside, whose rows are read, and the program's work
    // folder, which the next start sweeps).
    QString stored() const {
        // One line of text per row and per file or folder. Two snapshots are equal exactly when
        // these lines are, so a difference can be found by comparing the two texts.
        QStringList state;
        TDatabase& database = m_db->database();
        QSqlQuery tables = database.exec(
            QStringLiteral("SELECT name FROM sqlite_master WHERE type = 'table' ORDER BY name"));
        while (tables.next()) {
            const QString table = tables.value(0).toString();
            QSqlQuery rows = database.exec(QStringLiteral("SELECT * FROM ") + table);
            while (rows.next()) {
                QStringList row;
                // Values are joined as text: a row of table T with the values a, NULL and 5
                // becomes "T:a||5". NULL and empty text therefore look alike here.
                for (int i = 0; i < rows.record().count(); ++i)
                    row << rows.value(i).toString();
                state << table + QLatin1Char(':') + row.join(QLatin1Char('|'));
            }
        }
        // Hidden entries and subfolders are walked too, so a temporary file or an empty folder
        // left behind by a refused action counts as something stored.
        QDirIterator entries(m_db->dataFolder(), QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot,
                             QDirIterator::Subdirectories);
        while (entries.hasNext()) {
            const QString path = entries.next();
            const QString name = QDir(m_db->dataFolder()).relativeFilePath(path);
            // The test is on the beginning of the path, so files beside the database whose names
            // start with its name, such as SQLite's "-journal" or the ".rebuild" file of repair(),
            // are passed over as well.
            if (name.contains(QLatin1String(".qvwork")) || path.startsWith(databaseFile()))
                continue;
            QFile file(path);
            // A file gives its name and a hash of its bytes, so a rewrite of the same length still
            // shows. A folder cannot be opened for reading and gives its name alone, which is
            // enough to notice that it came or went.
            state << name +
                         (file.open(QIODevice::ReadOnly)
                              ? QLatin1Char(' ') +
                                    QCryptographicHash::hash(file.readAll(), QCryptographicHash::Md5).toHex()
                              : QString());
        }
        // Neither the SELECT of the rows nor the directory walk promises an order. Sorting keeps
        // two snapshots of the same state equal, and a mere change of order is no difference.
        state.sort();
        return state.join(QLatin1Char('\n'));
    }

    // The user's action while no file may grow past `room` bytes: every box it shows that asks
    // nothing names the place refused and the system's reason, and nothing stored changed.
    void refused(rlim_t room, const QString& place, const std::function<void()>& act) {
        // Taken before the limit is set, as is the count of boxes below: boxes shown earlier,
        // while the method was preparing, are not judged.
        const QString before = stored();
        const qsizetype from = m_messages->messages().size();
        {
            // Stands in a block of its own, so that the limit is gone before the checks below run
            // and before the caller tries again. A room of 0 stops any file from growing; a larger
            // one lets small writes through and stops the big one.
            const FileSizeLimit noRoom(room);
            act();
        }
        // Counted because the loop alone would pass for an action that failed without a word.
        int boxes = 0;
        for (qsizetype i = from; i < m_messages->messages().size(); ++i) {
            const MessageRecorder::Message& box = m_messages->messages().at(i);
            if (isQuestion(box.kind))
                continue;
            ++boxes;
            // The place is built with forward slashes while the boxes show the platform's own
            // separators, hence the conversion. It need only be part of the text: a place ending
            // in /DataFile is also met by a box that names /DataFile/E1. A failing check returns
            // from this function only, and the calling method goes on.
            QVERIFY2(box.text.contains(QDir::toNativeSeparators(place)) && box.text.contains(Reason),
                     qPrintable(box.text));
        }
        QVERIFY2(boxes > 0, "nothing was said");
        QVERIFY2(stored() == before, "something was stored");
        // Leaves the recorder empty, so that a doneWhole() that follows sees the boxes of the
        // second attempt alone.
        m_messages->clear();
    }

    // The boxes the same action shows once there is room: none that is no success.
    void doneWhole() {
        // No box at all passes too, since there is nothing to loop over. The callers therefore
        // check the stored value or the written file themselves.
        for (const MessageRecorder::Message& box : m_messages->messages())
            QVERIFY2(isQuestion(box.kind) || box.kind == TMessageKind::Success, qPrintable(box.text));
        m_messages->clear();
    }

    // Ctrl+A selects whatever the box still holds, so the keys typed next replace it instead of
    // being added to it.
    void retypeRemark(QWidget* edit, const QString& text) {
        typeInto(edit, QString());
        QTest::keyClick(textBox(edit), Qt::Key_A, Qt::ControlModifier);
        typeText(textBox(edit), text);
    }

    // A refused save has to leave the editor in its edit with the typed remark still in the box:
    // the second click on save types nothing anew and must store that same text.
    void studentSave() {
        open();
        select("001001001");
        QVERIFY(m_form->Query->Locate("STUDENTS_RECORD_ID", QStringLiteral("E1")));
        // Runs inside the click on button_edit further down, which opens the editor and waits for
        // it. The remark is read from the database only after that click has returned.
        StudentsFixture::whenEditor([this](TEditStudentsForm* editor) {
            click(editor->button_edit);
            retypeRemark(editor->QVDBEdit_STUDENTS_TEXT_NOTE, QStringLiteral("夜班"));
            refused(0, databaseFile(), [editor] { click(editor->button_save); });
            QVERIFY(editor->ShowDataSet->Editing());
            click(editor->button_save);
            QVERIFY(!editor->ShowDataSet->Editing());
        });
        click(m_form->button_edit);
        QCOMPARE(value("SELECT STUDENTS_TEXT_NOTE FROM QV_STUDENTS_TABLE WHERE STUDENTS_RECORD_ID = 'E1'"),
                 QString("夜班"));
    }

    // The same promise as in studentSave(), for the score editor and by way of its F8 key: the
    // refusal keeps the edit open, and the second F8 stores the remark without retyping.
    void scoreSave() {
        SchoolFixture::addScoreRecord(*m_db);
        TSelectStudentsSubjectForm* list = openScores();
        WhenModal<TEditStudentsSubjectForm>([this](TEditStudentsSubjectForm* editor) {
            retypeRemark(part<QWidget>(editor, "QVDBEdit_SUBJECT_TEXT_NOTE"), QStringLiteral("进步快"));
            refused(0, databaseFile(), [editor] { press(editor, Qt::Key_F8); });
            QVERIFY(editor->ShowDataSet->Editing());
            press(editor, Qt::Key_F8);
            QVERIFY(!editor->ShowDataSet->Editing());
            click(editor->button_close);
        });
        click(list->button_edit);
        QCOMPARE(
            value("SELECT SUBJECT_TEXT_NOTE FROM QV_STUDENTS_SUBJECT_TABLE WHERE SUBJECT_RECORD_ID = 'S1'"),
            QString("进步快"));
    }

    void import() {
        // Ties the sheet's headings to fields of the students table: 学号 fills STUDENTS_ID and 姓名
        // fills STUDENTS_NAME. The headings written into row 1 below have to match these texts.
        m_db->exec("INSERT INTO QV_INTO_STUDENTS_FIELD_TABLE (YEAR_CLASS_ID, TABLE_FIELD_NAME, "
                   "EXCEL_FIELD_NAME, FIELD_ORDER) VALUES ('001', 'STUDENTS_ID', '学号', 0), "
                   "('001', 'STUDENTS_NAME', '姓名', 1)");
        const QString path = m_files.filePath(QStringLiteral("学生.xlsx"));
        {
            // The writer lives in this block only, so it has let go of the workbook before the
            // importer opens the same file.
            QString error;
            std::unique_ptr<TSheetWriter> sheet = TSheetWriter::Create(path, QStringLiteral("学生"), error);
            QVERIFY2(sheet, qPrintable(error));
            sheet->SetValue(1, 1, QStringLiteral("学号"));
            sheet->SetValue(1, 2, QStringLiteral("姓名"));
            // Row 1 holds the headings, so the students start at row 2: S2 学生2, S3 学生3 and S4 学生4.
            // The "@" format marks the first column as text, which keeps a spreadsheet from
            // reading the ids as numbers.
            for (int row = 2; row <= 4; ++row) {
                sheet->SetNumberFormatLocal(row, 1, QStringLiteral("@"));
                sheet->SetValue(row, 1, QStringLiteral("S%1").arg(row));
                sheet->SetValue(row, 2, QStringLiteral("学生%1").arg(row));
            }
            QVERIFY2(sheet->Save(error), qPrintable(error));
        }
        TSelectStudentsExcelIntoForm importer(m_main.get());
        importer.ClassKey = QStringLiteral("001001002");
        importer.ClassCaption = QStringLiteral("二班");
        importer.OrderPrefix = QStringLiteral("001001002");
        importer.show();
        QVERIFY(importer.OpenWorkbook(path));
        // Called twice, so it sets both the handler of the field dialog and the answer to the
        // question each time before it clicks.
        const auto importNow = [this, &importer] {
            WhenModal<TSelectStudentsExcelFieldForm>(
                [](TSelectStudentsExcelFieldForm* map) { click(map->Button_ok); });
            m_messages->answer({true});
            click(importer.Button_ok);
        };
        refused(0, databaseFile(), importNow);
        importNow();
        // The three students of the sheet join the one whom the fixture has already put in this
        // class, which makes 4.
        QCOMPARE(m_db->count("SELECT COUNT(*) FROM QV_STUDENTS_TABLE WHERE YEAR_CLASS_ID = '001001002'"), 4);
    }

    // Room for the rows, not for the photographs.
    void batchCopy() {
        m_db->exec(
            "UPDATE QV_STUDENTS_TABLE SET STUDENTS_PICTURE = '.JPG' WHERE YEAR_CLASS_ID = '001001001'");
        // The limit lies between the two needs. With a database of 200 KB the room is 456 KB and
        // each photograph 520 KB: the database may grow by 256 KB for the new rows, but no
        // photograph can be written whole. Rows may thus succeed before a photograph fails, and
        // refused() then checks that they were taken back.
        const rlim_t room = rlim_t(databaseSize() + 256 * 1024);
        for (const char* id : {"E1", "E2"})
            writeBytes(dataFiles() + QLatin1Char('/') + QLatin1String(id), qint64(room) + 64 * 1024);
        open();
        select("001001002");
        // Four windows come up behind one click: the choice, the students picker, the class and
        // the search. All their answers are laid ready first, and anew for each attempt.
        const auto copyAll = [this] {
            whenChoice(3);
            WhenModal<TSelectStudentsForm>([](TSelectStudentsForm* picker) { click(picker->button_Ok); });
            StudentsFixture::whenClassPicked(QStringLiteral("001001001"));
            WhenModal<TQVFindForm>([](TQVFindForm* find) { click(find->AllDataButton); });
            click(m_form->button_save);
        };
        refused(room, dataFiles(), copyAll);
        copyAll();
        QSqlQuery copies = m_db->database().exec(
            "SELECT STUDENTS_RECORD_ID FROM QV_STUDENTS_TABLE WHERE YEAR_CLASS_ID = '001001002' AND "
            "STUDENTS_PICTURE = '.JPG'");
        int photographs = 0;
        while (copies.next()) {
            // Each copy lies under the id of its own new record. E1 and E2 were made equally long,
            // so the size of E1 serves for the copies of both.
            QCOMPARE(QFileInfo(dataFiles() + QLatin1Char('/') + copies.value(0).toString()).size(),
                     QFileInfo(dataFiles() + QStringLiteral("/E1")).size());
            ++photographs;
        }
        // The loop above would also pass with no copies at all; this makes sure that both students
        // came over with their photographs.
        QCOMPARE(photographs, 2);
    }

    // The dialog must stay open after the refusal with its new caption filled in, for the second
    // OK fills in nothing. The handlers are nested as the windows are: the one for the slot dialog
    // is set while the designer is open, before SpeedButton(2) is clicked.
    void designerSave() {
        open();
        select("001001001");
        WhenModal<TSlotDesignerForm>([this](TSlotDesignerForm* designer) {
            WhenModal<TSlotDialogForm>([this](TSlotDialogForm* dialog) {
                FillSlotDialog(dialog, {QStringLiteral("学生姓名"), QString(), QString()});
                refused(0, databaseFile(), [dialog] { click(dialog->Button_ok); });
                QVERIFY(dialog->isVisible());
                click(dialog->Button_ok);
            });
            click(designer->SpeedButton(2));
            click(designer->Button_Close);
        });
        click(m_form->Button_Other);
        QCOMPARE(
            value("SELECT FIELD_DISPLAY_NAME FROM SYS_STUDENTS_FIELD_TABLE WHERE YEAR_CLASS_ID = '001' AND "
                  "FIELD_NAME = 'STUDENTS_NAME'"),
            QString("学生姓名"));
    }

    void photograph() {
        const QString chosen = m_files.filePath(QStringLiteral("照片.jpg"));
        QFile picture(chosen);
        QVERIFY(picture.open(QIODevice::WriteOnly));
        picture.write(SchoolFixture::pictureBytes("JPG", Qt::blue));
        // Closing flushes the bytes, so the program finds the whole picture when it opens the file
        // by its name.
        picture.close();
        open();
        select("001001001");
        QVERIFY(m_form->Query->Locate("STUDENTS_RECORD_ID", QStringLiteral("E1")));
        StudentsFixture::whenEditor([this, chosen](TEditStudentsForm* editor) {
            // Option 1 leads to a file dialog, whose answer is set from within the choice, just
            // before the dialog is due.
            const auto load = [editor, chosen] {
                whenChoice(1, [chosen] { TypeFileWhenAsked(chosen); });
                click(editor->button_photo);
            };
            refused(0, dataFiles(), load);
            // A picture that could not be stored must not be shown as if it were the student's.
            QVERIFY(editor->Image->isHidden());
            load();
            QVERIFY(editor->Image->isVisible());
        });
        click(m_form->button_edit);
        // The record keeps only the extension, in capitals, though the chosen file ends in .jpg.
        // The bytes go to DataFile/E1 and are compared with the original below.
        QCOMPARE(value("SELECT STUDENTS_PICTURE FROM QV_STUDENTS_TABLE WHERE STUDENTS_RECORD_ID = 'E1'"),
                 QString(".JPG"));
        QFile stored(dataFiles() + QStringLiteral("/E1"));
        QVERIFY(stored.open(QIODevice::ReadOnly));
        QCOMPARE(stored.readAll(), SchoolFixture::pictureBytes("JPG", Qt::blue));
    }

    // A document replaced by another.
    void document() {
        const TAttachmentProfile& profile = StudentsFileProfile();
        // The table and its columns are named by the profile, so the row is built from it:
        // document Y1 of student E1, titled 旧.txt.
        m_db->exec(QStringLiteral("INSERT INTO %1 (%2, %3, %4, %5) VALUES ('Y1', 'E1', '旧.txt', 1)")
                       .arg(profile.Table, profile.IdColumn(), profile.OwnerKey, profile.TitleColumn(),
                            profile.OrderColumn()));
        // The old document has 3 bytes and the new one 5, so the size of DataFile/Y1 tells at the
        // end which of the two is stored.
        writeBytes(dataFiles() + QStringLiteral("/Y1"), 3);
        const QString chosen = m_files.filePath(QStringLiteral("新.txt"));
        writeBytes(chosen, 5);
        open();
        select("001001001");
        QVERIFY(m_form->Query->Locate("STUDENTS_RECORD_ID", QStringLiteral("E1")));
        WhenModal<TSelectAttachmentForm>([this, chosen](TSelectAttachmentForm* list) {
            WhenModal<TEditAttachmentForm>([this, chosen](TEditAttachmentForm* editor) {
                // Answers the question with yes, names the new file and clicks the button inside
                // the box. Both answers are used up by an attempt and are set again by the next
                // call.
                const auto store = [this, editor, chosen] {
                    m_messages->answer({true});
                    ChooseFileWhenAsked(chosen);
                    click(editor->QVDBComboEdit1->findChild<TEditButton*>());
                };
                refused(0, dataFiles(), store);
                // The refused file left the record as it was, out of its edit.
                QVERIFY(!editor->ShowDataSet->Editing());
                // Unlike the student and score editors, this one has left its edit after the
                // refusal, so the edit has to be begun again before the second try.
                click(editor->button_edit);
                store();
                click(editor->button_save);
                QVERIFY(!editor->ShowDataSet->Editing());
                click(editor->button_close);
            });
            click(list->button_edit);
            click(list->button_close);
        });
        clickButton(m_form.get(), "SpeedButton6");
        QCOMPARE(value(QStringLiteral("SELECT %1 FROM %2").arg(profile.TitleColumn(), profile.Table)),
                 QString("新.txt"));
        // The new document takes the place of the old one under the same id; only the title in the
        // record follows the name of the chosen file.
        QCOMPARE(QFileInfo(dataFiles() + QStringLiteral("/Y1")).size(), 5);
    }

    // Less room than the database takes: its pack cannot be written. The box says what did not
    // happen as well as why.
    void backup() {
        QTemporaryDir backups;
        // The backup folder is read from the settings, and the path is given with its closing
        // slash. It lies outside the data folder, so stored() does not see what is written there.
        OpenSettingsKey()->setValue(QStringLiteral("QVStudentsData"),
                                    QString(backups.path() + QLatin1Char('/')));
        TBackupCommands commands([] { return false; });
        m_db->grant("U01", "数据备份管理", {.Browse = "是"});
        m_messages->answer({true});
        refused(rlim_t(databaseSize() / 2), databaseFile(), [this, &commands] {
            // A failed check inside this lambda ends the lambda only; refused() still goes on to
            // judge the boxes and the stored state.
            QVERIFY(!commands.BackupDatabase());
            QVERIFY(m_messages->last().startsWith(
                QStringLiteral("数据备份失败，没有写入备份文件，数据库没有改动")));
        });
        // Hidden entries are listed too, so neither a partly written archive nor a temporary file
        // may remain in the backup folder.
        QCOMPARE(QDir(backups.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
                 QStringList());
        // A second answer, no, is laid ready for the run that goes through; the refused run was
        // given a single yes.
        m_messages->answer({true, false});
        QVERIFY(commands.BackupDatabase());
        doneWhole();
        const QStringList archives = QDir(backups.path()).entryList(QDir::Files);
        QCOMPARE(archives.size(), 1);
        QVERIFY(archives.first().endsWith(QStringLiteral("备份文件")));
    }

    // A sound archive onto a disk with less room than its database takes.
    void restore() {
        const QString archive = m_files.filePath(QStringLiteral("archive"));
        QVERIFY(TQVBackupFile().Backup(m_db->databaseFolder() + QLatin1Char('/'), archive, true));
        // Changed after the archive was made, so that the two differ: the archive says 张三 and the
        // database 后改. Finding 张三 at the end proves that the archive's content came back.
        m_db->exec("UPDATE QV_STUDENTS_TABLE SET STUDENTS_NAME = '后改' WHERE STUDENTS_RECORD_ID = 'E1'");
        TBackupCommands commands([] { return false; });
        const auto restoreNow = [&commands, archive](bool restored) {
            ChooseFileWhenAsked(archive);
            QCOMPARE(commands.RestoreDatabase(), restored);
        };
        m_messages->answer({true});
        // Half the size of the database, for instance 100 KB for one of 200 KB, so the unpacked
        // database cannot be written whole. The place is the folder, which a box naming a file
        // inside it meets as well.
        refused(rlim_t(databaseSize() / 2), m_db->databaseFolder(), [&] { restoreNow(false); });
        // refused() has just emptied the recorder, so the second run starts with no text left from
        // the first.
        QVERIFY2(m_messages->last().isEmpty(), "boxes left over");
        m_messages->answer({true});
        restoreNow(true);
        doneWhole();
        QCOMPARE(value("SELECT STUDENTS_NAME FROM QV_STUDENTS_TABLE WHERE STUDENTS_RECORD_ID = 'E1'"),
                 QString("张三"));
    }

    // The form stays open and keeps its chosen option over both attempts; only the answer to the
    // question is given again. In this school that option takes all students, so the count at the
    // end covers the whole table and must be 0.
    void purge() {
        m_db->grant("U01", "过时数据删除", {.Add = "是", .Browse = "是"});
        TDeleteDataForm form;
        form.show();
        form.RadioGroup1->Button(0)->setChecked(true);
        const auto purgeNow = [this, &form] {
            m_messages->answer({true});
            click(form.Button_ok);
        };
        refused(0, m_db->databaseFolder(), purgeNow);
        purgeNow();
        doneWhole();
        QCOMPARE(m_db->count("SELECT COUNT(*) FROM QV_STUDENTS_TABLE"), 0);
    }

    // The second deletion does not look up the student again: the list has to stand on E1 still
    // after the refusal, or another record would go.
    void deleteStudent() {
        open();
        select("001001001");
        QVERIFY(m_form->Query->Locate("STUDENTS_RECORD_ID", QStringLiteral("E1")));
        const auto deleteNow = [this] {
            m_messages->answer({true});
            click(m_form->button_delete);
        };
        refused(0, databaseFile(), deleteNow);
        deleteNow();
        QCOMPARE(m_db->count("SELECT COUNT(*) FROM QV_STUDENTS_TABLE WHERE STUDENTS_RECORD_ID = 'E1'"), 0);
    }

    void templateSave() {
        // Puts the shipped templates in place, among them the one loaded below. An empty text back
        // means that nothing went wrong.
        QCOMPARE(TShippedTemplates::WriteMissing(m_db->databaseFolder(), false), QString());
        TReportDesignForm designer;
        designer.PrintFilePath = m_db->databaseFolder();
        designer.TemplateId = QStringLiteral("200700000007");
        designer.show();
        QVERIFY(designer.LoadRegisteredTemplate());
        // Changes one cell, so that there is something to save.
        designer.ReportControl1->Page().LineAt(0)->CellAt(0)->SetCellText(QStringLiteral("学生名单"));
        const QString file = m_db->databaseFolder() + QStringLiteral("/200700000007");
        const auto saveNow = [&designer] { designer.Action(QStringLiteral("保存"))->trigger(); };
        refused(0, file, saveNow);
        // The refused save must not count as one: the designer goes on calling itself unsaved, and
        // the second save writes the change that is still in it.
        QVERIFY(!designer.IsSaved());
        saveNow();
        QVERIFY(designer.IsSaved());
        designer.close();
    }

    void numberingOptions() {
        const QString staffNumbers =
            QStringLiteral("SELECT AUTO_ID FROM SYS_ID_TABLE WHERE NAME_ID = '教师编号'");
        // The option is turned over from whatever the fixture's database holds, so the test does
        // not depend on its default.
        const bool before = value(staffNumbers) == YesText;
        // Opens a new form for each attempt and sets the box from the value read at the start.
        // Turning over what the form shows would undo the change if the first attempt had stored
        // it after all.
        const auto changeNow = [before] {
            TSetAutoIDForm options;
            options.show();
            options.CheckBox2->setChecked(!before);
            click(options.Button_ok);
        };
        refused(0, databaseFile(), changeNow);
        changeNow();
        doneWhole();
        QCOMPARE(value(staffNumbers), before ? NoText : YesText);
    }

    void setup() {
        TEnrolForm form;
        form.show();
        typeText(form.QVEdit1, QStringLiteral("实验小学"));
        form.QVEdit4->setFocus();
        // Typed in small letters, but looked for as ADM1 at the end: the program stores the user's
        // id in capitals.
        QTest::keyClicks(form.QVEdit4, QStringLiteral("adm1"));
        typeText(form.QVEdit5, QStringLiteral("王老师"));
        form.QVEdit2->setFocus();
        QTest::keyClicks(form.QVEdit2, QStringLiteral("pw1"));
        form.QVEdit3->setFocus();
        QTest::keyClicks(form.QVEdit3, QStringLiteral("pw1"));
        refused(0, databaseFile(), [&form] { click(form.Button_Ok); });
        // The form stays open with all its entries after the refusal, and the second click on OK
        // sends them again as they are.
        QVERIFY(form.isVisible());
        // These two dialogs are answered for the second click only; the refused one is not
        // expected to get as far as them.
        WhenModal<TSelectItemForm>([](TSelectItemForm* kind) { click(kind->Button_ok); });
        WhenModal<TSetAutoIDForm>([](TSetAutoIDForm* options) { click(options->Button_ok); });
        click(form.Button_Ok);
        QCOMPARE(form.result(), mrOk);
        doneWhole();
        QCOMPARE(m_db->count("SELECT COUNT(*) FROM SYS_USER_TABLE WHERE USE_ID = 'ADM1'"), 1);
    }

    // The repaired file, once the copy of the database folder is taken on a disk with room.
    void repair() {
        QTemporaryDir copies;
        TDataRebuildForm form;
        form.show();
        ChooseFolderWhenAsked(copies.path());
        // The copy is taken before the limit is set, so that the refusal falls on the rebuild and
        // not on the copy. The boxes it shows are cleared, as they belong to neither attempt.
        QVERIFY(form.BackupData());
        m_messages->clear();
        bool listed = false;
        // Held in a variable for the rest of the method, so it covers both rebuilds: it closes the
        // list of damaged tables should that come up, and notes that it did.
        const WhileModal<TErrorMsgForm> tables([&listed](TErrorMsgForm* list) {
            listed = true;
            click(list->Button_Close);
        });
        // The rebuilt database is first written to a file of its own beside the old one, and that
        // is the file the box has to name.
        refused(0, databaseFile() + QStringLiteral(".rebuild"), [&form] { form.RebuildTables(); });
        // A lack of room must not be taken for damage: the tables are sound, and the list of
        // damaged ones may not open.
        QVERIFY2(!listed, "a table was called damaged");
        form.RebuildTables();
        doneWhole();
        QCOMPARE(m_db->value("PRAGMA integrity_check").toString(), QString("ok"));
    }

    // The students list printed through its template to a PDF file in place of an earlier one,
    // or exported from the template chooser.
    void printFromTheChooser(bool exported) {
        QCOMPARE(TShippedTemplates::WriteMissing(m_db->databaseFolder(), false), QString());
        // Registers the template for the students list, which is how the chooser comes to offer
        // it.
        m_db->exec("INSERT INTO SYS_PRINT_NAME_TABLE (PRINT_INDEX, PRINT_ID, PRINT_TYPE, PRINT_NAME) VALUES "
                   "('StudentsForm1', '200700000007', 'M', '学生资料报表')");
        // A static member, shared by all choosers of the process; it is set back to null at the
        // end of the method.
        TSelectPrintTableForm::Exporter = ExportChooserList;
        const DesktopStub desktop;
        const QString file =
            m_files.filePath(exported ? QStringLiteral("学生.xlsx") : QStringLiteral("学生.pdf"));
        // Three bytes stand for the earlier file. Finding 3 bytes again after the refusal shows
        // that it was neither emptied nor replaced, which stored() could not tell, as the file
        // lies outside the data folder.
        writeBytes(file, 3);
        open();
        select("001001001");
        const auto printNow = [this, exported, file] {
            // Set from the outside in: the question leads to the chooser, and the chooser to the
            // file dialog and its question about replacing. Each inner answer is set by the
            // handler of the window before it.
            WhenModal<TSelectItemQueryForm>([exported, file](TSelectItemQueryForm* question) {
                question->RadioGroup->SetItemIndex(0);
                WhenModal<TSelectPrintTableForm>([exported, file](TSelectPrintTableForm* chooser) {
                    ChooseFileWhenAsked(file);
                    replaceWhenAsked();
                    click(exported ? chooser->Button_Excel : chooser->Button_Print);
                    click(chooser->Button_Close);
                });
                click(question->Button_ok);
            });
            click(m_form->button_print);
        };
        refused(0, file, printNow);
        QCOMPARE(QFileInfo(file).size(), 3);
        printNow();
        doneWhole();
        // An .xlsx workbook is a zip package, which starts with PK, and a PDF file starts with
        // %PDF. This tells a real document from the three bytes that were there.
        QVERIFY(TestFiles::readFile(file).startsWith(exported ? "PK" : "%PDF"));
        TSelectPrintTableForm::Exporter = nullptr;
    }

    // The users list printed from its preview to a PDF file in place of an earlier one.
    void listToPdf() {
        m_db->exec("INSERT OR REPLACE INTO SYS_USER_TABLE (USE_ID, USE_NAME, SYS_USER, STOP_RIGHT) VALUES "
                   "('U01', '教务员', '是', '有效')");
        const QString file = m_files.filePath(QStringLiteral("用户.pdf"));
        writeBytes(file, 3);
        RegisterListPreview();
        TUserForm users(m_main.get());
        users.QVChild->ShowChild(1);
        click(users.button_print);
        QVERIFY(GPrevForm);
        // Both attempts use the same open preview, so it has to remain usable after the refusal.
        const auto printNow = [file] {
            ChooseFileWhenAsked(file);
            replaceWhenAsked();
            click(GPrevForm->PrintSB);
        };
        refused(0, file, printNow);
        QCOMPARE(QFileInfo(file).size(), 3);
        printNow();
        doneWhole();
        QVERIFY(TestFiles::readFile(file).startsWith("%PDF"));
        // The preview is still open after the click that made it, and is deleted here, before the
        // users window at the end of the method.
        delete GPrevForm.data();
    }

    // A right ticked in the users window.
    void rights() {
        m_db->exec("INSERT OR REPLACE INTO SYS_USER_TABLE (USE_ID, USE_NAME, SYS_USER, STOP_RIGHT) VALUES "
                   "('002', '张老师', '否', '有效')");
        TUserForm users(m_main.get());
        users.QVChild->ShowChild(1);
        // The order matters: the boxes show the rights of one user in one program, so the user,
        // the program's group and the program are picked before a box is clicked.
        users.PageControl1->setCurrentWidget(users.SheetUserRight);
        clickItem(users.QVDBListBoxUser, QStringLiteral("张老师"));
        pick(users.QVDBComboBoxCompose, QStringLiteral("学生资料管理"));
        clickItem(users.QVDBListBoxProgram, QStringLiteral("学生资料录入编辑"));
        refused(0, databaseFile(), [&users] { clickBox(users.CB1); });
        // One click on CB1 ticks CB2 along with it, as the last checks show. After a refusal both
        // must be clear again, or the window would show rights that are not stored.
        QVERIFY(!users.CB1->isChecked() && !users.CB2->isChecked());
        clickBox(users.CB1);
        doneWhole();
        QVERIFY(users.CB1->isChecked() && users.CB2->isChecked());
        // The two columns are joined into one text, so 是是 means that both rights are stored as
        // yes.
        QCOMPARE(value("SELECT ADD_RIGHT || BROWSE_RIGHT FROM SYS_RIGHT_TABLE WHERE USE_ID = '002'"),
                 QString("是是"));
    }

private Q_SLOTS:
    // Runs once, ahead of all rows, because QSettings takes up a path only for objects made after
    // the call.
    void initTestCase() { QSettings::setPath(QSettings::IniFormat, QSettings::UserScope, m_settings.path()); }
    // Runs before each data row, so a row starts from the same classes and students whatever the
    // one before it changed.
    void init() {
        openSchool();
        grantStudents();
        addClasses();
        SchoolFixture::addStudents(*m_db);
        GCompanyName = QStringLiteral("第一中学");
        m_messages = std::make_unique<MessageRecorder>();
    }
    void cleanup() {
        // The windows close while the recorder is still there, so a box shown on closing still
        // meets it; the school goes last, since the windows work on its database.
        closeWindows();
        m_messages.reset();
        closeSchool();
    }

    void refusedThenWhole_data() {
        QTest::addColumn<Road>("road");
        QTest::newRow("student save") << Road::StudentSave;
        QTest::newRow("score save") << Road::ScoreSave;
        QTest::newRow("import") << Road::Import;
        QTest::newRow("batch copy with photographs") << Road::BatchCopy;
        QTest::newRow("designer save") << Road::DesignerSave;
        QTest::newRow("photograph") << Road::Photograph;
        QTest::newRow("document") << Road::Document;
        QTest::newRow("backup") << Road::Backup;
        QTest::newRow("restore of a sound archive") << Road::Restore;
        QTest::newRow("purge") << Road::Purge;
        QTest::newRow("delete") << Road::Delete;
        QTest::newRow("template save") << Road::TemplateSave;
        QTest::newRow("numbering options") << Road::NumberingOptions;
        QTest::newRow("setup") << Road::Setup;
        QTest::newRow("repair") << Road::Repair;
        QTest::newRow("template printed to PDF") << Road::PrintToPdf;
        QTest::newRow("list printed to PDF") << Road::ListToPdf;
        QTest::newRow("export") << Road::Export;
        QTest::newRow("right ticked") << Road::Rights;
    }
    void refusedThenWhole() {
        // The chosen method does all its checks itself: a failed one returns from it and so ends
        // the row. There is no default case, which lets a compiler warn about a road that was left
        // out.
        QFETCH(Road, road);
        switch (road) {
        case Road::StudentSave:
            return studentSave();
        case Road::ScoreSave:
            return scoreSave();
        case Road::Import:
            return import();
        case Road::BatchCopy:
            return batchCopy();
        case Road::DesignerSave:
            return designerSave();
        case Road::Photograph:
            return photograph();
        case Road::Document:
            return document();
        case Road::Backup:
            return backup();
        case Road::Restore:
            return restore();
        case Road::Purge:
            return purge();
        case Road::Delete:
            return deleteStudent();
        case Road::TemplateSave:
            return templateSave();
        case Road::NumberingOptions:
            return numberingOptions();
        case Road::Setup:
            return setup();
        case Road::Repair:
            return repair();
        case Road::PrintToPdf:
            return printFromTheChooser(false);
        case Road::ListToPdf:
            return listToPdf();
        case Road::Export:
            return printFromTheChooser(true);
        case Road::Rights:
            return rights();
        }
    }
};

QV_TEST_QVAPP_MAIN(TestRefusedWrites)

#include "tst_refusedwrites.moc"
