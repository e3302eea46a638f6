#include "framework/QVApplication.h"
#include "framework/QVEditUnit.h"
#include "framework/QVGlobal.h"
#include "framework/QVQueryUnit.h"
#include "platform/db/TField.h"
#include "records/attachments/SelectAttachmentFormUnit.h"
#include "records/notes/OwnerNoteFormUnit.h"
#include "scores/profiles/ScoresNoteProfile.h"
#include "staff/profiles/StaffNoteProfiles.h"
#include "students/ClassNoteFormUnit.h"
#include "students/SetStudentsNoteFormUnit.h"
#include "students/profiles/StudentsNoteProfiles.h"
#include "tests/records/RecordOwnersFixture.h"
#include "tests/support/FileChoice.h"
#include "tests/support/MessageRecorder.h"
#include "tests/support/TestInput.h"
#include "tests/support/TestMain.h"
#include "tests/support/WhenModal.h"
#include "windowkit/forms/QV3DLABELUnit.h"

#include <QDialog>
#include <QFile>
#include <QPushButton>
#include <QTest>
#include <QToolButton>
#include <memory>

// The note windows of every member of the family: the owner's one memo row, made by the first
// edit, walked with the owners where the member walks; over the students', the classes' and the
// score records' notes (the owner a row of a second dataset, the heading from both) and a member
// of staff's resume and note (the owner named by key, no heading, the memo the whole window).

namespace {

// How the creator hands the owner over.
enum class OwnerFrom { MasterRow, ScoreRow, Key };

struct NoteMember {
    const TNoteProfile* Profile = nullptr;
    OwnerFrom Owner = OwnerFrom::MasterRow;
    QString FirstKey;
    // Empty for a member without a heading.
    QString FirstHeading;
    // After "下条"; empty for a member that does not walk.
    QString NextHeading;
    bool HidesWithoutAdd = false;
    // F5 and F3, the keys of the hidden add and OK buttons, act.
    bool HiddenKeysAct = false;
};

} // namespace

Q_DECLARE_METATYPE(NoteMember)

namespace {

void noteMemberRows() {
    QTest::addColumn<NoteMember>("member");
    QTest::newRow("student note") << NoteMember{
        &StudentsNoteProfile(), OwnerFrom::MasterRow, "E1", "一班  张三", "一班  李四", true, false};
    QTest::newRow("class note") << NoteMember{
        &ClassNoteProfile(), OwnerFrom::MasterRow, "001001001", "一班", QString(), false, false};
    QTest::newRow("score note") << NoteMember{&ScoresNoteProfile(),
                                              OwnerFrom::ScoreRow,
                                              "S1",
                                              "一班  张三  2026上学期",
                                              "一班  张三  2026下学期",
                                              false,
                                              true};
    QTest::newRow("staff resume") << NoteMember{
        &EmployeeResumeProfile(), OwnerFrom::Key, "T1", QString(), QString(), false, false};
    QTest::newRow("staff note") << NoteMember{
        &EmployeeNoteProfile(), OwnerFrom::Key, "T1", QString(), QString(), false, false};
}

} // namespace

using SchoolFixture::click;

class TestNotes : public QObject, RecordOwnersTest {
    Q_OBJECT

    std::unique_ptr<TOwnerNoteForm> openNote(const NoteMember& member, bool add = true) {
        auto note = std::make_unique<TOwnerNoteForm>(*member.Profile);
        switch (member.Owner) {
        case OwnerFrom::ScoreRow:
            note->OwnerDataSet = m_scores.get();
            [[fallthrough]];
        case OwnerFrom::MasterRow:
            note->MasterDataSet = m_master.get();
            break;
        case OwnerFrom::Key:
            note->Key = member.FirstKey;
            break;
        }
        note->Rights.Add = add;
        note->show();
        return note;
    }

    int notes(const TNoteProfile& profile) {
        return m_db->count(QStringLiteral("SELECT COUNT(*) FROM ") + profile.Table);
    }

private Q_SLOTS:
    void init() { openSchool(); }
    void cleanup() { closeSchool(); }

    // The first edit of a note makes the owner's row; the second changes it. Walking to the
    // next owner shows its heading and its (empty) note; an edit cancelled there makes no row.
    void noteRowMadeByTheFirstEdit_data() { noteMemberRows(); }
    void noteRowMadeByTheFirstEdit() {
        QFETCH(NoteMember, member);
        const TNoteProfile& profile = *member.Profile;
        MessageRecorder messages;
        auto note = openNote(member);
        QCOMPARE(note->objectName(), profile.WindowName);
        QCOMPARE(note->windowTitle(), profile.Caption);
        QCOMPARE(note->Label24->Caption(), member.FirstHeading);
        QCOMPARE(note->Label24->isVisible(), !member.FirstHeading.isEmpty());
        click(note->button_edit);
        TestInput::typeText(note->QVDBMemo1, "好学生");
        click(note->button_save);
        QCOMPARE(m_db->value(QStringLiteral("SELECT %1 FROM %2 WHERE %3 = '%4'")
                                 .arg(profile.NoteColumn, profile.Table, profile.KeyColumn, member.FirstKey))
                     .toString(),
                 QString("好学生"));
        click(note->button_edit);
        TestInput::typeText(note->QVDBMemo1, "！");
        click(note->button_save);
        QCOMPARE(notes(profile), 1);
        const QString saved =
            m_db->value(QStringLiteral("SELECT %1 FROM %2").arg(profile.NoteColumn, profile.Table))
                .toString();
        QVERIFY(saved.contains("！") && saved.contains("好学生"));
        QCOMPARE(note->Panel4 != nullptr, !member.NextHeading.isEmpty());
        if (member.NextHeading.isEmpty())
            return;
        click(note->button1_next);
        QCOMPARE(note->Label24->Caption(), member.NextHeading);
        QVERIFY(note->Query->IsEmpty());
        click(note->button_edit);
        click(note->button_cancel);
        QCOMPARE(notes(profile), 1);
        click(note->button1_first);
        QCOMPARE(note->Label24->Caption(), member.FirstHeading);
        QCOMPARE(note->Query->FieldByName(profile.NoteColumn)->AsString(), saved);
        QVERIFY(messages.texts().isEmpty());
    }

    // An owner has one note: F5, the key of the hidden add, makes no second row beside it where it
    // acts at all.
    void oneNoteAnOwner_data() { noteMemberRows(); }
    void oneNoteAnOwner() {
        QFETCH(NoteMember, member);
        const TNoteProfile& profile = *member.Profile;
        MessageRecorder messages;
        auto note = openNote(member);
        click(note->button_edit);
        TestInput::typeText(note->QVDBMemo1, "好学生");
        click(note->button_save);
        TestInput::press(note.get(), Qt::Key_F5);
        TestInput::typeText(note->QVDBMemo1, "！");
        TestInput::press(note.get(), Qt::Key_F8);
        QCOMPARE(notes(profile), 1);
        QCOMPARE(m_db->value(QStringLiteral("SELECT %1 FROM %2").arg(profile.NoteColumn, profile.Table))
                     .toString(),
                 QString("好学生"));
        QVERIFY2(messages.texts().isEmpty(), qPrintable(messages.texts().join('\n')));
    }

    // The add and OK buttons are not shown. Where the member's window gives their keys work (the
    // score record's comment), they act: F3 without a note says a record must be chosen and keeps
    // the window, F5 writes the first note, F3 on it closes the window with the choice made;
    // without the add right F5 writes nothing. Elsewhere F5 and F3 do nothing, as hidden buttons'
    // keys: no note begun, the window kept.
    void addAndOkKeys_data() { noteMemberRows(); }
    void addAndOkKeys() {
        QFETCH(NoteMember, member);
        const TNoteProfile& profile = *member.Profile;
        const QStringList chooseOne = member.HiddenKeysAct ? QStringList{"必须选择一个记录"} : QStringList();
        const QString noted = QStringLiteral("SELECT %1 FROM %2 WHERE %3 = '%4'")
                                  .arg(profile.NoteColumn, profile.Table, profile.KeyColumn, member.FirstKey);
        MessageRecorder messages;
        auto reader = openNote(member, false);
        TestInput::press(reader.get(), Qt::Key_F5);
        QVERIFY(!reader->Query->Editing());
        reader->close();

        auto note = openNote(member);
        QVERIFY(!note->Button_add->isVisible() && !note->button_Ok->isVisible());
        TestInput::press(note.get(), Qt::Key_F3);
        QCOMPARE(messages.texts(), chooseOne);
        QVERIFY(note->isVisible());
        TestInput::press(note.get(), Qt::Key_F5);
        QCOMPARE(note->Query->Editing(), member.HiddenKeysAct);
        if (!member.HiddenKeysAct)
            click(note->button_edit);
        TestInput::typeText(note->QVDBMemo1, "好学生");
        TestInput::press(note.get(), Qt::Key_F8);
        QCOMPARE(m_db->value(noted).toString(), QString("好学生"));
        TestInput::press(note.get(), Qt::Key_F3);
        QCOMPARE(note->isVisible(), !member.HiddenKeysAct);
        if (member.HiddenKeysAct)
            QCOMPARE(note->result(), int(QDialog::Accepted));
        QCOMPARE(messages.texts(), chooseOne);
        QCOMPARE(notes(profile), 1);
    }

    // While a note is edited the walking buttons are off: a move would drop what is typed.
    // Saved or cancelled, they walk again.
    void walkingWaitsForTheEdit_data() { noteMemberRows(); }
    void walkingWaitsForTheEdit() {
        QFETCH(NoteMember, member);
        auto note = openNote(member);
        if (!note->Panel4)
            return;
        const QList<QPushButton*> walking{note->button1_first, note->button1_prior, note->button1_next,
                                          note->button1_last};
        click(note->button_edit);
        TestInput::typeText(note->QVDBMemo1, "好学生");
        for (QPushButton* button : walking)
            QVERIFY2(!button->isEnabled(), qPrintable(button->objectName()));
        click(note->button1_next);
        QCOMPARE(note->Label24->Caption(), member.FirstHeading);
        QVERIFY(note->Query->Editing());
        click(note->button_save);
        QCOMPARE(m_db->value(QStringLiteral("SELECT %1 FROM %2 WHERE %3 = '%4'")
                                 .arg(member.Profile->NoteColumn, member.Profile->Table,
                                      member.Profile->KeyColumn, member.FirstKey))
                     .toString(),
                 QString("好学生"));
        for (QPushButton* button : walking)
            QVERIFY2(button->isEnabled(), qPrintable(button->objectName()));
        click(note->button1_next);
        QCOMPARE(note->Label24->Caption(), member.NextHeading);
    }

    // Without the add right the note is only read: the members that hide the editing buttons
    // hide them, the others keep them, disabled.
    void withoutTheAddRight_data() { noteMemberRows(); }
    void withoutTheAddRight() {
        QFETCH(NoteMember, member);
        auto note = openNote(member, false);
        for (QPushButton* button : {note->button_edit, note->button_delete})
            QVERIFY2(button->isVisible() != member.HidesWithoutAdd && !button->isEnabled(),
                     qPrintable(button->objectName()));
        QVERIFY(note->button_close->isVisible());
        QVERIFY(note->QVDBMemo1->isReadOnly());
    }

    // The class note opens the class's lists; without a row it refuses.
    void classNoteOpensTheClassLists() {
        MessageRecorder messages;
        TClassNoteForm note;
        note.MasterDataSet = m_master.get();
        note.Rights.Add = true;
        note.show();
        QCOMPARE(note.Label24->Caption(), QString("一班"));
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
        m_master->Close();
        m_master->SetSQLText("SELECT * FROM QV_STUDENTS_TABLE WHERE 1 = 0");
        m_master->Open();
        click(note.SpeedButton6);
        QCOMPARE(messages.last(), QString("没有班级记录,不能有班级电子文档"));
    }

    // The class's documents and pictures are the students list's: its " 资料" opens and exports
    // them, its " 编辑" with it changes them. Without " 资料" the class note's buttons are greyed,
    // and a press that reaches them all the same opens nothing; without " 编辑" the lists open and
    // export and change nothing.
    void classListsFollowTheStudentsListsFileRight_data() {
        QTest::addColumn<QString>("withheld");
        QTest::addColumn<bool>("opens");
        QTest::addColumn<bool>("changes");
        QTest::newRow("every right") << QString() << true << true;
        QTest::newRow("without 资料") << "EDIT_RIGHT" << false << false;
        QTest::newRow("without 编辑") << "ADD_RIGHT" << true << false;
    }
    void classListsFollowTheStudentsListsFileRight() {
        QFETCH(QString, withheld);
        QFETCH(bool, opens);
        QFETCH(bool, changes);
        if (!withheld.isEmpty())
            m_db->exec("UPDATE SYS_RIGHT_TABLE SET " + withheld +
                       " = '否' WHERE USE_ID = 'U01' AND (COMPOSE_ID, PROGRAM_ID) = (SELECT COMPOSE_ID, "
                       "PROGRAM_ID FROM SYS_PROGRAM_TABLE WHERE PROGRAM_NAME = '学生资料录入编辑')");
        m_db->exec("INSERT INTO QV_CLASS_MASTER_FILE_TABLE (FILE_RECORD_ID, YEAR_CLASS_ID, FILE_TITLE_NAME, "
                   "FILE_ORDER) VALUES ('C1', '001001001', '名单.txt', 1)");
        m_db->exec("INSERT INTO QV_CLASS_MASTER_PICTURE_TABLE (PICTURE_RECORD_ID, YEAR_CLASS_ID, "
                   "PICTURE_TITLE_NAME, PICTURE_ORDER) VALUES ('L1', '001001001', '合影.JPG', 1)");
        SchoolFixture::writeFile(GDataPath + "/DataFile/C1", "名单");
        SchoolFixture::writeFile(GDataPath + "/DataFile/L1", "合影");
        MessageRecorder messages;
        // With the rights the students list hands the note.
        TClassNoteForm note;
        note.MasterDataSet = m_master.get();
        note.Rights = {.Add = withheld != "ADD_RIGHT", .Edit = withheld != "EDIT_RIGHT", .Browse = true};
        note.show();
        const QList<std::pair<QToolButton*, QString>> lists{{note.SpeedButton5, "导出图片"},
                                                            {note.SpeedButton6, "导出电子文档"}};
        for (const auto& [button, exportChoice] : lists) {
            QVERIFY2(button->isEnabled() == opens, qPrintable(button->objectName()));
            bool opened = false;
            QStringList changing;
            const QString exported = m_db->root() + "/" + button->objectName();
            const WhileModal<TSelectAttachmentForm> list([&](TSelectAttachmentForm* shown) {
                opened = true;
                for (QPushButton* command : {shown->button_add, shown->button_edit, shown->button_delete})
                    if (command->isEnabled())
                        changing << command->objectName();
                FileChoice::whenChoice(exportChoice, exported);
                click(shown->button_find);
                click(shown->button_close);
            });
            // A road that forgot to grey it is pressed all the same.
            button->setEnabled(true);
            click(button);
            QCOMPARE(opened, opens);
            QCOMPARE(!changing.isEmpty(), changes);
            QCOMPARE(QFile::exists(exported), opens);
        }
        QCOMPARE(messages.texts().contains("您没有在程序\"学生资料录入编辑\"中的权限"), !opens);
    }
};

QV_TEST_QVAPP_MAIN(TestNotes)

#include "tst_notes.moc"
