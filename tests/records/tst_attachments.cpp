#include "classteachers/profiles/ClassTeachersAttachmentProfiles.h"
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
#include "platform/gui/PictureFile.h"
#include "records/attachments/AttachmentFiles.h"
#include "records/attachments/EditAttachmentFormUnit.h"
#include "records/attachments/SelectAttachmentFormUnit.h"
#include "scores/profiles/ScoresAttachmentProfiles.h"
#include "staff/profiles/StaffAttachmentProfiles.h"
#include "students/profiles/StudentsAttachmentProfiles.h"
#include "tests/records/RecordOwnersFixture.h"
#include "tests/support/AnotherAccount.h"
#include "tests/support/DesktopStub.h"
#include "tests/support/FileChoice.h"
#include "tests/support/FileSizeLimit.h"
#include "tests/support/GridCaptions.h"
#include "tests/support/MessageRecorder.h"
#include "tests/support/PhonePhoto.h"
#include "tests/support/TestFiles.h"
#include "tests/support/TestInput.h"
#include "tests/support/TestMain.h"
#include "tests/support/WhenModal.h"
#include "tests/support/XdgOpenStandIn.h"
#include "windowkit/forms/QV3DLABELUnit.h"
#include "windowkit/forms/ShowPictureFormUnit.h"

#include <QApplication>
#include <QBuffer>
#include <QDialog>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QMetaObject>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <QUrl>
#include <memory>
#include <optional>

#include <sys/stat.h>
#include <unistd.h>

// The attachment lists and editors of every member of the family as the office uses them:
// files stored, shown, exported, replaced and deleted, each in the one DataFile folder. Every
// case runs over the members' profiles: the students' and the classes' documents and pictures,
// the staff's and the class teachers', and the score records' (the owner a row of a second
// dataset, the heading from both).

using FileChoice::whenChoice;
using SchoolFixture::click;
using SchoolFixture::readFile;
using SchoolFixture::writeFile;
using TestFiles::viewingFolder;

namespace {

// Whose attachments a member keeps, and so how its list is opened: from the students list, or
// named by the creator (the staff register and the class teachers window name their member by
// key and write the title).
enum class Owner { Student, Class, Score, Named };

// A member of the family as the cases see it.
struct Member {
    const TAttachmentProfile* Profile = nullptr;
    Owner OwnerKind = Owner::Student;
    // The key of the first owner and the one the walk ends on, with their headings.
    QString FirstKey;
    QString LastKey;
    QString FirstHeading;
    QString LastHeading;
    QStringList Captions;
    bool HidesWithoutAdd = true;
    // F3, the key of the hidden OK button, acts in the list and the editor.
    bool OkKeyActs = false;
    // The program whose records own the attachments, whose rights open and change them, and
    // whether they open without its " 资料" (the class teachers', open to every user of the
    // students list).
    QString Program;
    bool OpenWithoutFilesRight = false;
};

} // namespace

Q_DECLARE_METATYPE(Member)

namespace {

const QStringList DocumentCaptions{"序号",     "文件名称", "备注",    "建档人员",
                                   "建档日期", "修改人员", "修改日期"};
const QStringList PictureCaptions{"序号", "图片名称", "备注", "建档人员", "建档日期", "修改人员", "修改日期"};
// The class teachers' lists show their columns in the table's order.
const QStringList TeacherDocumentCaptions{"文件名称", "备注",     "序号",    "修改人员",
                                          "修改日期", "建档人员", "建档日期"};
const QStringList TeacherPictureCaptions{"图片名称", "备注",     "序号",    "修改人员",
                                         "修改日期", "建档人员", "建档日期"};

const QList<std::pair<const char*, Member>>& members() {
    static const QList<std::pair<const char*, Member>> table{
        {"student files",
         {&StudentsFileProfile(), Owner::Student, "E1", "E3", "一班  张三", "二班  王五", DocumentCaptions,
          true, false, "学生资料录入编辑"}},
        {"student pictures",
         {&StudentsPictureProfile(), Owner::Student, "E1", "E3", "一班  张三", "二班  王五", PictureCaptions,
          true, false, "学生资料录入编辑"}},
        {"class files",
         {&ClassFileProfile(), Owner::Class, "001001001", "001001002", "一班", "二班", DocumentCaptions,
          false, false, "学生资料录入编辑"}},
        {"class pictures",
         {&ClassPictureProfile(), Owner::Class, "001001001", "001001002", "一班", "二班", PictureCaptions,
          false, false, "学生资料录入编辑"}},
        {"score files",
         {&ScoresFileProfile(), Owner::Score, "S1", "S2", "一班  张三  2026上学期", "一班  张三  2026下学期",
          DocumentCaptions, true, true, "学生成绩录入编辑"}},
        {"score pictures",
         {&ScoresPictureProfile(), Owner::Score, "S1", "S2", "一班  张三  2026上学期",
          "一班  张三  2026下学期", PictureCaptions, true, true, "学生成绩录入编辑"}},
        // The staff register heads the list with the department path and the name; the
        // documents keep their order numbers unseen, the columns stand in the table's order.
        {"staff files",
         {&StaffFileProfile(),
          Owner::Named,
          "M1",
          "",
          "教务处 张老师",
          "",
          {"文件名称", "备注", "修改人员", "修改日期", "建档人员", "建档日期"},
          false,
          true,
          "教师资料录入编辑"}},
        {"staff pictures",
         {&StaffPictureProfile(),
          Owner::Named,
          "M1",
          "",
          "教务处 张老师",
          "",
          {"图片名称", "备注", "序号", "修改人员", "修改日期", "建档人员", "建档日期"},
          false,
          true,
          "教师资料录入编辑"}},
        {"class teacher files",
         {&ClassTeachersFileProfile(), Owner::Named, "T1", "", "一班 陈老师", "", TeacherDocumentCaptions,
          false, false, "学生资料录入编辑", true}},
        {"class teacher pictures",
         {&ClassTeachersPictureProfile(), Owner::Named, "T1", "", "一班 陈老师", "", TeacherPictureCaptions,
          false, false, "学生资料录入编辑", true}},
    };
    return table;
}

// A row for every member, for the members of one kind, or for those whose list walks its owners.
enum class Kinds { All, Documents, Pictures, Walking };
void memberRows(Kinds kinds = Kinds::All) {
    QTest::addColumn<Member>("member");
    for (const auto& [name, member] : members()) {
        if ((kinds == Kinds::Documents && member.Profile->Pictures) ||
            (kinds == Kinds::Pictures && !member.Profile->Pictures) ||
            (kinds == Kinds::Walking && !member.Profile->MasterNavigation))
            continue;
        QTest::newRow(name) << member;
    }
}

// The member of that name in the table of members.
const Member& memberNamed(const char* name) {
    for (const auto& [named, member] : members())
        if (qstrcmp(named, name) == 0)
            return member;
    qFatal("no member %s", name);
}

// Where a copy shown under the title waits for its viewer: in the folder of the school's database.
QString viewingCopy(const QString& title) {
    return viewingFolder(GDataBasePath) + "/" + title;
}

// A picture the tests choose is a whole picture of its kind, and carries a text after it, by
// which its copies are told apart as a document's are by its bytes.
const QByteArray Carries("\n#carries:");

QByteArray chosenFile(const QString& name, const QByteArray& text) {
    const QString kind = QFileInfo(name).suffix().toUpper();
    const char* format = kind == "BMP" ? "BMP" : kind == "JPG" || kind == "JPEG" ? "JPEG" : nullptr;
    if (!format)
        return text;
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    PhonePhoto::Pixels(40, 30).save(&buffer, format);
    return bytes + Carries + text;
}

// A document's bytes, or the text a chosen picture carries.
QByteArray contents(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return QByteArray("<missing>");
    const QByteArray bytes = file.readAll();
    const qsizetype carried = bytes.indexOf(Carries);
    return carried < 0 ? bytes : bytes.mid(carried + Carries.size());
}

// The button at the right of the file-name box, pressed as the user does.
void pressFileButton(TEditAttachmentForm* editor) {
    auto* button = editor->QVDBComboEdit1->findChild<TEditButton*>();
    QVERIFY(button);
    click(button);
}

// The editor, answered: a file chosen through the name box's button, then saved and closed.
void whenEditorStores(const QString& file) {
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

} // namespace

class TestAttachments : public QObject, RecordOwnersTest {
    Q_OBJECT

    QString m_files;
    std::optional<TestFiles::ScopedTempFolder> m_temp;

    // A file of the test's own folder with the given bytes.
    QString source(const QString& name, const QByteArray& bytes) {
        const QString path = m_db->root() + "/" + name;
        writeFile(path, chosenFile(name, bytes));
        return path;
    }

    // The member's list on its first owner, as its opener hands the owner over.
    std::unique_ptr<TSelectAttachmentForm> openList(const Member& member, bool add = true) {
        auto list = std::make_unique<TSelectAttachmentForm>(*member.Profile);
        if (member.OwnerKind == Owner::Named) {
            list->Key = member.FirstKey;
            list->Title = member.FirstHeading;
        } else {
            list->MasterDataSet = m_master.get();
        }
        if (member.OwnerKind == Owner::Score)
            list->OwnerDataSet = m_scores.get();
        list->Rights.Add = add;
        list->show();
        return list;
    }
    std::unique_ptr<TSelectAttachmentForm> openList(const TAttachmentProfile& profile, bool add = true) {
        return openList(Member{.Profile = &profile}, add);
    }

    // An attachment row of the member written straight into its table.
    void insertRow(const TAttachmentProfile& profile, const QString& id, const QString& owner,
                   const QString& title, int order) {
        m_db->exec(QStringLiteral("INSERT INTO %1 (%2, %3, %4, %5) VALUES ('%6', '%7', '%8', %9)")
                       .arg(profile.Table, profile.IdColumn(), profile.OwnerKey, profile.TitleColumn(),
                            profile.OrderColumn(), id, owner, title, QString::number(order)));
    }

    QString rowValue(const QString& sql) { return m_db->value(sql).toString(); }
    QString column(const TAttachmentProfile& profile, const QString& column, const QString& where) {
        return rowValue(QStringLiteral("SELECT %1 FROM %2 WHERE %3").arg(column, profile.Table, where));
    }
    int count(const TAttachmentProfile& profile, const QString& where = QStringLiteral("1 = 1")) {
        return m_db->count(QStringLiteral("SELECT COUNT(*) FROM %1 WHERE %2").arg(profile.Table, where));
    }

    // Names of chosen files: documents of any kind, pictures by their extension.
    static QString fileName(const Member& member, const QString& stem, const QString& document) {
        return member.Profile->Pictures ? QString(stem + ".JPG") : QString(stem + document);
    }

    // The member's document shown through the test's xdg-open, as the row of
    // XdgOpenStandIn::addCases says it goes.
    void browseThroughXdgOpen(const Member& member) {
        QFETCH(XdgOpenStandIn::Kind, kind);
        QFETCH(int, exitCode);
        QFETCH(bool, opened);
        const TAttachmentProfile& profile = *member.Profile;
        const QString title = "运动会.txt";
        insertRow(profile, profile.Prefix + "1", member.FirstKey, title, 1);
        writeFile(m_files + "/" + profile.Prefix + "1", "秩序册");
        MessageRecorder messages;
        XdgOpenStandIn xdgOpen(kind, exitCode);
        auto list = openList(member);
        whenChoice("浏览电子文档");
        xdgOpen.run([&] { click(list->button_find); });
        QVERIFY2(!xdgOpen.noticedDuringCommand(), "the browse waited for xdg-open");
        QCOMPARE(contents(viewingCopy(title)), QByteArray("秩序册"));
        if (kind != XdgOpenStandIn::Kind::Missing)
            QTRY_COMPARE(xdgOpen.given(), viewingCopy(title));
        if (kind == XdgOpenStandIn::Kind::KeepsRunning) {
            QVERIFY(xdgOpen.running());
            QCOMPARE(messages.texts(), QStringList());
            xdgOpen.release();
        }
        QVERIFY(XdgOpenStandIn::programLetGo());
        if (opened) {
            QCOMPARE(messages.texts(), QStringList());
            return;
        }
        QCOMPARE(messages.texts(), QStringList{"没有能打开该电子文档的程序，电子文档已复制到文件：\r\n" +
                                               QDir::toNativeSeparators(viewingCopy(title))});
        QCOMPARE(messages.messages().first().kind, TMessageKind::Prompt);
        QCOMPARE(messages.messages().first().owner, list.get());
    }

private Q_SLOTS:
    void init() {
        openSchool();
        // The member of staff and the class teacher the named lists hand over are stored: a
        // record is added only under an owner that stands.
        m_db->exec("INSERT OR IGNORE INTO QV_EMPLOYEE_TABLE (EMPLOYEE_RECORD_ID, EMPLOYEE_NAME, COMPANY_ID) "
                   "VALUES ('M1', '张老师', '001')");
        m_db->exec("INSERT OR IGNORE INTO QV_STUDENTS_EMPLOYEE_TABLE (STUDENTS_EMPLOYEE_ID, YEAR_CLASS_ID, "
                   "STUDENTS_EMPLOYEE_NAME) VALUES ('T1', '001001001', '陈老师')");
        m_files = GDataPath + "/DataFile";
        QDir(m_files).removeRecursively();
        // The browse copies go to a temporary folder of the test's own.
        m_temp.emplace();
    }
    void cleanup() {
        closeSchool();
        m_temp.reset();
    }

    // The list shows its caption, the owner's heading and the columns of its profile, in its
    // size; the editor its caption and heading.
    void listAndEditorAsTheProfileSays_data() { memberRows(); }
    void listAndEditorAsTheProfileSays() {
        QFETCH(Member, member);
        const TAttachmentProfile& profile = *member.Profile;
        auto list = openList(member);
        QCOMPARE(list->objectName(), profile.ListName);
        QCOMPARE(list->windowTitle(), profile.ListCaption);
        QCOMPARE(list->Label24->Caption(), member.FirstHeading);
        QCOMPARE(list->Label24->width(), profile.TitleWidth);
        QCOMPARE(list->size(), profile.ListSize);
        QCOMPARE(VisibleCaptions(list->DBGrid), member.Captions);
        QCOMPARE(list->button_find->text(), profile.Pictures ? QString("浏览图片") : QString("浏览电子文档"));
        WhenModal<TEditAttachmentForm>([&](TEditAttachmentForm* editor) {
            QCOMPARE(editor->objectName(), profile.EditorName);
            QCOMPARE(editor->windowTitle(), profile.EditorCaption);
            QCOMPARE(editor->Label24->Caption(), member.FirstHeading);
            QCOMPARE(editor->Label1->text(), profile.Pictures ? QString("图片名称") : QString("文件名称"));
            QCOMPARE(editor->QVDBEdit1->geometry(), profile.Editor.OrderBox);
            QCOMPARE(editor->height(), profile.Editor.Height);
            click(editor->button_cancel);
            click(editor->button_close);
        });
        click(list->button_add);
        QCOMPARE(count(*member.Profile), 0);
    }

    // Two attachments get the order numbers 1 and 2, the profile's prefix and their own content
    // files; one is replaced in place and deleted with its file.
    void addReplaceAndDelete_data() { memberRows(); }
    void addReplaceAndDelete() {
        QFETCH(Member, member);
        const TAttachmentProfile& profile = *member.Profile;
        MessageRecorder messages;
        auto list = openList(member);
        const QString firstName = fileName(member, "成绩单", ".txt");
        const QString secondName = fileName(member, "照会", ".doc");
        whenEditorStores(source(firstName, "first"));
        click(list->button_add);
        whenEditorStores(source(secondName, "second"));
        click(list->button_add);
        const QString ofOwner = QStringLiteral("%1 = '%2'").arg(profile.OwnerKey, member.FirstKey);
        QCOMPARE(count(profile, ofOwner), 2);
        QCOMPARE(column(profile, profile.TitleColumn(), profile.OrderColumn() + " = 1"), firstName);
        QCOMPARE(column(profile, profile.TitleColumn(), profile.OrderColumn() + " = 2"), secondName);
        const QString first = column(profile, profile.IdColumn(), profile.OrderColumn() + " = 1");
        const QString second = column(profile, profile.IdColumn(), profile.OrderColumn() + " = 2");
        QVERIFY(first.startsWith(profile.Prefix) && second.startsWith(profile.Prefix) && first != second);
        QCOMPARE(first.size(), profile.Prefix.size() + 12);
        QCOMPARE(contents(m_files + "/" + first), QByteArray("first"));
        QCOMPARE(contents(m_files + "/" + second), QByteArray("second"));
        QCOMPARE(column(profile, "CREATE_NAME", profile.OrderColumn() + " = 1"), QString("教务员"));
        QCOMPARE(list->Query->RecordCount(), 2);

        // Replaced: the same identifier, the new content, nothing left beside it.
        list->Query->First();
        messages.answer({true});
        const QString thirdName = fileName(member, "新成绩单", ".txt");
        whenEditorStores(source(thirdName, "replaced"));
        click(list->button_edit);
        const QString kind = profile.Pictures ? "图片文件" : "电子文档";
        QVERIFY2(messages.texts().contains("以前保存的" + kind + "\"" + firstName + "\"将被新选的" + kind +
                                           "替换，是否继续 ?"),
                 qPrintable(messages.texts().join('\n')));
        // The question that overwrites defaults to No.
        for (const MessageRecorder::Message& message : messages.messages())
            if (message.text.startsWith("以前保存的"))
                QCOMPARE(message.kind, TMessageKind::DeleteQuestion);
        QCOMPARE(column(profile, profile.TitleColumn(), profile.IdColumn() + " = '" + first + "'"),
                 thirdName);
        QCOMPARE(contents(m_files + "/" + first), QByteArray("replaced"));
        QCOMPARE(QDir(m_files).entryList(QDir::Files).size(), 2);

        // Deleted: the row and its file.
        list->Query->First();
        messages.answer({true});
        click(list->button_delete);
        QCOMPARE(count(profile), 1);
        QVERIFY(!QFile::exists(m_files + "/" + first));
        QVERIFY(QFile::exists(m_files + "/" + second));

        // The next one follows the highest number left, not the count of rows.
        const QString fourthName = fileName(member, "补充", ".txt");
        whenEditorStores(source(fourthName, "fourth"));
        click(list->button_add);
        QCOMPARE(column(profile, profile.OrderColumn(), profile.TitleColumn() + " = '" + fourthName + "'"),
                 QString("3"));
    }

    // A chosen file waits beside the stored one until the row is saved with its title: between
    // the choice and the save the table and the folder still hold the old title and file (a new
    // row an empty title and no file at all), after the save the new ones, nothing beside them.
    void chosenFileWaitsForTheSave_data() { memberRows(); }
    void chosenFileWaitsForTheSave() {
        QFETCH(Member, member);
        const TAttachmentProfile& profile = *member.Profile;
        MessageRecorder messages;
        auto list = openList(member);
        QString id;
        QStringList beforeSave;
        auto storeAndLook = [&](const QString& chosen) {
            WhenModal<TEditAttachmentForm>([&, chosen](TEditAttachmentForm* editor) {
                ChooseFileWhenAsked(chosen);
                pressFileButton(editor);
                QCOMPARE(editor->QVDBComboEdit1->text(), QFileInfo(chosen).fileName());
                id = editor->ShowDataSet->FieldByName(profile.IdColumn())->AsString();
                beforeSave = QStringList{
                    column(profile, profile.TitleColumn(), profile.IdColumn() + " = '" + id + "'"),
                    QString::fromUtf8(contents(m_files + "/" + id))};
                click(editor->button_save);
                click(editor->button_close);
            });
        };
        const QString firstName = fileName(member, "成绩单", ".txt");
        storeAndLook(source(firstName, "first"));
        click(list->button_add);
        QCOMPARE(beforeSave, (QStringList{QString(), "<missing>"}));
        QCOMPARE(column(profile, profile.TitleColumn(), "1 = 1"), firstName);
        QCOMPARE(contents(m_files + "/" + id), QByteArray("first"));

        const QString secondName = fileName(member, "新成绩单", ".doc");
        list->Query->First();
        messages.answer({true});
        storeAndLook(source(secondName, "second"));
        click(list->button_edit);
        QCOMPARE(beforeSave, (QStringList{firstName, "first"}));
        QCOMPARE(column(profile, profile.TitleColumn(), "1 = 1"), secondName);
        QCOMPARE(contents(m_files + "/" + id), QByteArray("second"));
        QCOMPARE(QDir(m_files).entryList(QDir::Files | QDir::Hidden), QStringList{id});
    }

    // The editor opens over its list; its file dialog starts in the home folder or in the
    // folder a file was last chosen from, never in the program's working folder, and offers
    // pictures only of the kinds the viewer shows.
    void editorAndDialogsWhereTheUserLooks_data() { memberRows(); }
    void editorAndDialogsWhereTheUserLooks() {
        QFETCH(Member, member);
        auto list = openList(member);
        list->move(300, 220);
        const QString chosen = source(fileName(member, "成绩单", ".txt"), "first");
        QString firstFolder;
        QStringList filters;
        QRect editorAt;
        WhenModal<TEditAttachmentForm>([&](TEditAttachmentForm* editor) {
            editorAt = editor->geometry();
            WhenModal<QFileDialog>([&firstFolder, &filters, chosen](QFileDialog* dialog) {
                firstFolder = dialog->directory().absolutePath();
                filters = dialog->nameFilters();
                dialog->findChild<QLineEdit*>("fileNameEdit")->setText(chosen);
                QMetaObject::invokeMethod(dialog, "accept");
            });
            pressFileButton(editor);
            click(editor->button_save);
            click(editor->button_close);
        });
        click(list->button_add);
        QVERIFY2(
            qAbs(editorAt.center().x() - list->geometry().center().x()) <= 2,
            qPrintable(
                QString("editor %1, list %2").arg(editorAt.center().x()).arg(list->geometry().center().x())));
        QVERIFY(editorAt.top() >= list->y());
        QVERIFY2(firstFolder != QDir::currentPath(), qPrintable(firstFolder));
        // Pictures are chosen among the kinds the viewer shows.
        if (member.Profile->Pictures)
            QCOMPARE(filters, QStringList{"BMP JPG JPEG (*.BMP *.JPG *.JPEG *.bmp *.jpg *.jpeg)"});

        QString secondFolder;
        WhenModal<TEditAttachmentForm>([&secondFolder](TEditAttachmentForm* editor) {
            WhenModal<QFileDialog>([&secondFolder](QFileDialog* dialog) {
                secondFolder = dialog->directory().absolutePath();
                dialog->reject();
            });
            pressFileButton(editor);
            click(editor->button_cancel);
            click(editor->button_close);
        });
        click(list->button_add);
        QCOMPARE(secondFolder, QFileInfo(chosen).absolutePath());
    }

    // A path typed into the file dialog, as the user types it, is taken; the dialog's name
    // completer leaves nothing behind to take the next key or click, and the row is saved
    // with its title.
    void typedPathLeavesNothingBehind_data() { memberRows(); }
    void typedPathLeavesNothingBehind() {
        QFETCH(Member, member);
        const TAttachmentProfile& profile = *member.Profile;
        auto list = openList(member);
        const QString chosen = source(fileName(member, "成绩单", ".txt"), "first");
        source(fileName(member, "成绩表", ".txt"), "other");
        bool popupLeft = true;
        WhenModal<TEditAttachmentForm>([&](TEditAttachmentForm* editor) {
            WhenModal<QFileDialog>([chosen](QFileDialog* dialog) {
                auto* name = dialog->findChild<QLineEdit*>("fileNameEdit");
                QVERIFY(name);
                name->clear();
                // The folder key by key: the completer offers its files; then the name.
                const QString folder = QFileInfo(chosen).absolutePath() + "/";
                QTest::keyClicks(name, folder);
                QTest::qWait(200);
                TestInput::typeText(name, QFileInfo(chosen).fileName());
                QTest::qWait(200);
                QTest::keyClick(name, Qt::Key_Return);
                if (dialog->isVisible())
                    QTest::keyClick(name, Qt::Key_Return);
            });
            pressFileButton(editor);
            QTest::qWait(50);
            popupLeft = QApplication::activePopupWidget() != nullptr;
            QCOMPARE(editor->QVDBComboEdit1->text(), QFileInfo(chosen).fileName());
            click(editor->button_save);
            QVERIFY(!editor->ShowDataSet->Editing());
            click(editor->button_close);
        });
        click(list->button_add);
        QVERIFY(!popupLeft);
        QCOMPARE(column(profile, profile.TitleColumn(), "1 = 1"), QFileInfo(chosen).fileName());
    }

    // The title is the chosen file's name by this platform's rules: a backslash is part of a
    // name here, not a folder's end.
    void titleByThePlatformsPathRules_data() { memberRows(Kinds::Documents); }
    void titleByThePlatformsPathRules() {
        QFETCH(Member, member);
        const TAttachmentProfile& profile = *member.Profile;
        auto list = openList(member);
        whenEditorStores(source("期末\\成绩.txt", "first"));
        click(list->button_add);
        QCOMPARE(column(profile, profile.TitleColumn(), "1 = 1"), QString("期末\\成绩.txt"));
        const QString id = column(profile, profile.IdColumn(), "1 = 1");
        QCOMPARE(contents(m_files + "/" + id), QByteArray("first"));
    }

    // The stamps are those of the moment a row is written, not of the list's opening: another
    // day and another user since then.
    void stampsTakenWhenTheRowIsWritten_data() { memberRows(); }
    void stampsTakenWhenTheRowIsWritten() {
        QFETCH(Member, member);
        const TAttachmentProfile& profile = *member.Profile;
        const auto day = [](int d) { return [d] { return QDateTime(QDate(2026, 3, d), QTime(9, 0)); }; };
        QVClock::setSource(day(1));
        auto list = openList(member);
        QVClock::setSource(day(2));
        GUserName = "班主任";
        whenEditorStores(source(fileName(member, "成绩单", ".txt"), "first"));
        click(list->button_add);
        QCOMPARE(column(profile, "CREATE_NAME || ' ' || CREATE_DATE", "1 = 1"), QString("班主任 2026-03-02"));
        QVClock::setSource(day(3));
        GUserName = "校长";
        WhenModal<TEditAttachmentForm>([](TEditAttachmentForm* editor) {
            QVERIFY(editor->ShowDataSet->Editing());
            click(editor->button_save);
            click(editor->button_close);
        });
        click(list->button_edit);
        QVClock::setSource({});
        QCOMPARE(column(profile, "EDIT_NAME || ' ' || EDIT_DATE", "1 = 1"), QString("校长 2026-03-03"));
        QCOMPARE(column(profile, "CREATE_NAME || ' ' || CREATE_DATE", "1 = 1"), QString("班主任 2026-03-02"));
    }

    // Shown: a copy under its title in the viewing folder, handed to the desktop (documents)
    // or the picture viewer; exported where the user says.
    void showAndExport_data() { memberRows(); }
    void showAndExport() {
        QFETCH(Member, member);
        const TAttachmentProfile& profile = *member.Profile;
        MessageRecorder messages;
        DesktopStub desktop;
        const QString title = fileName(member, "运动会", ".txt");
        insertRow(profile, profile.Prefix + "1", member.FirstKey, title, 1);
        QDir().mkpath(m_files);
        writeFile(m_files + "/" + profile.Prefix + "1", SchoolFixture::pictureBytes("JPG", Qt::red));
        const QByteArray stored = contents(m_files + "/" + profile.Prefix + "1");
        auto list = openList(member);

        QString viewer;
        if (profile.Pictures) {
            whenChoice("浏览图片");
            WhenModal<TShowPictureForm>([&viewer](TShowPictureForm* shown) {
                viewer = shown->windowTitle();
                shown->reject();
            });
        } else {
            whenChoice("浏览电子文档");
        }
        click(list->button_find);
        if (profile.Pictures) {
            QCOMPARE(viewer, QString("图片显示窗口"));
            QVERIFY(desktop.opened.isEmpty());
        } else {
            QCOMPARE(desktop.opened.size(), 1);
            QCOMPARE(desktop.opened.first().toLocalFile(), viewingCopy(title));
        }
        QCOMPARE(contents(viewingCopy(title)), stored);
        QVERIFY(messages.texts().isEmpty());

        const QString exported = m_db->root() + "/exported";
        whenChoice(profile.Pictures ? "导出图片" : "导出电子文档", exported);
        click(list->button_find);
        QCOMPARE(messages.last(),
                 QString(profile.Pictures ? "图片文件成功导出到：" : "电子文档成功导出到：") + exported);
        QCOMPARE(contents(exported), stored);
    }

    // A document shown is handed to xdg-open: where it finds no program for the document, the
    // program fails, or there is no xdg-open, the user learns where the copy is, over the list the
    // browse started from; nothing is said when a program takes it. The list does not wait for
    // xdg-open: the browse has returned while xdg-open still runs, nothing of the event loop
    // having run in its middle, and nothing is said before xdg-open has ended. The members share
    // the browse: the students', the staff's and the class teachers' documents.
    void browsedDocumentNotOpenedIsSaid_data() { XdgOpenStandIn::addCases(); }
    void browsedDocumentNotOpenedIsSaid() {
        for (const char* name : {"student files", "staff files", "class teacher files"}) {
            browseThroughXdgOpen(memberNamed(name));
            if (QTest::currentTestFailed())
                return;
        }
    }

    // Under an umask that leaves files readable by all, the copy shown and its folder are the
    // owner's alone, whatever the mode of the stored file: for a document a program takes, and for
    // a picture in the viewer. Where another account made a folder of the viewing folder's name
    // first, open to all, the document still opens and the picture still shows, from a folder of
    // the owner's own beside it, and nothing is written into the other account's folder.
    void browsedCopyIsTheOwnersAlone_data() {
        QTest::addColumn<Member>("member");
        QTest::addColumn<bool>("taken");
        for (const auto& [name, member] : members())
            QTest::newRow(name) << member << false;
        for (const char* name : {"student files", "student pictures"})
            QTest::addRow("%s, another account's folder at the name", name) << memberNamed(name) << true;
    }
    void browsedCopyIsTheOwnersAlone() {
        QFETCH(Member, member);
        QFETCH(bool, taken);
        if (const QString reason = TestFiles::noOtherAccount(); taken && !reason.isEmpty())
            QSKIP(qPrintable(reason));
        const TAttachmentProfile& profile = *member.Profile;
        const QString title = fileName(member, "运动会", ".txt");
        insertRow(profile, profile.Prefix + "1", member.FirstKey, title, 1);
        writeFile(m_files + "/" + profile.Prefix + "1", SchoolFixture::pictureBytes("JPG", Qt::red));
        QVERIFY(QFile::setPermissions(m_files + "/" + profile.Prefix + "1",
                                      QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup |
                                          QFile::ReadOther));
        const QString viewing = viewingFolder(GDataBasePath);
        const QString others = QFileInfo(viewing).fileName();
        if (taken) {
            QVERIFY(QDir().mkdir(viewing));
            QCOMPARE(::chmod(QFile::encodeName(viewing).constData(), 0777), 0);
            TestFiles::giveToOtherAccount(viewing);
        }
        const QStringList before = TestFiles::ownersUnder(m_temp->path());
        MessageRecorder messages;
        XdgOpenStandIn xdgOpen(XdgOpenStandIn::Kind::EndsAtOnce, 0);
        auto list = openList(member);
        const TestFiles::ScopedUmask masked(022);
        bool shown = false;
        if (profile.Pictures) {
            whenChoice("浏览图片");
            WhenModal<TShowPictureForm>([&shown](TShowPictureForm* viewer) {
                shown = !viewer->Image1->pixmap().isNull();
                viewer->reject();
            });
        } else {
            whenChoice("浏览电子文档");
        }
        click(list->button_find);
        QVERIFY(XdgOpenStandIn::programLetGo());
        QCOMPARE(messages.texts(), QStringList());
        // The copy's folder: the viewing folder, or the one of the owner's own beside another's.
        QStringList made;
        for (const QString& entry : TestFiles::ownersUnder(m_temp->path()))
            if (entry.startsWith(others) && !before.contains(entry))
                made << entry;
        const QString me = QString::number(::geteuid());
        QCOMPARE(made.size(), 2);
        const QString folder = made.first().section(' ', 0, 0);
        QCOMPARE(made, QStringList({folder + " " + me + " 0700", folder + "/" + title + " " + me + " 0600"}));
        QCOMPARE(folder == others, !taken);
        if (taken)
            QVERIFY2(folder.startsWith(others + "."), qPrintable(folder));
        if (profile.Pictures)
            QVERIFY(shown);
        else
            QTRY_COMPARE(xdgOpen.given(), m_temp->path() + "/" + folder + "/" + title);
        QVERIFY(!QFile::exists(QDir::tempPath() + "/" + title));
    }

    // A viewing copy that cannot be written (here no file may grow, as on a full disk) is said
    // with the folder and the system's reason; nothing is opened or shown.
    void browsedCopyThatCannotBeWrittenSaysWhy_data() { memberRows(); }
    void browsedCopyThatCannotBeWrittenSaysWhy() {
        QFETCH(Member, member);
        const TAttachmentProfile& profile = *member.Profile;
        const QString title = fileName(member, "运动会", ".txt");
        insertRow(profile, profile.Prefix + "1", member.FirstKey, title, 1);
        writeFile(m_files + "/" + profile.Prefix + "1", SchoolFixture::pictureBytes("JPG", Qt::red));
        MessageRecorder messages;
        XdgOpenStandIn xdgOpen(XdgOpenStandIn::Kind::EndsAtOnce, 0);
        auto list = openList(member);
        whenChoice(profile.Pictures ? "浏览图片" : "浏览电子文档");
        {
            const FileSizeLimit noGrowth(0);
            click(list->button_find);
        }
        QVERIFY2(messages.texts().size() == 1, qPrintable(messages.texts().join(" | ")));
        const QString said = messages.texts().first();
        const QString head = AttachmentFiles::TextsOf(profile).CopyFailed + "\n文件夹“" +
                             QDir::toNativeSeparators(QFileInfo(viewingCopy(title)).path()) + "”：";
        QVERIFY2(said.startsWith(head) && said.size() > head.size(), qPrintable(said));
        QCOMPARE(xdgOpen.given(), QString());
        QVERIFY(!QFile::exists(viewingCopy(title)));
    }

    // The editor's delete takes the row and its file.
    void deletedThroughTheEditor_data() { memberRows(); }
    void deletedThroughTheEditor() {
        QFETCH(Member, member);
        const TAttachmentProfile& profile = *member.Profile;
        MessageRecorder messages;
        auto list = openList(member);
        whenEditorStores(source(fileName(member, "运动会", ".txt"), "picture"));
        click(list->button_add);
        const QString id = column(profile, profile.IdColumn(), "1 = 1");
        QVERIFY(QFile::exists(m_files + "/" + id));
        WhenModal<TEditAttachmentForm>([&messages](TEditAttachmentForm* editor) {
            click(editor->button_cancel);
            messages.answer({true});
            click(editor->button_delete);
            click(editor->button_close);
        });
        click(list->button_edit);
        QCOMPARE(count(profile), 0);
        QVERIFY(!QFile::exists(m_files + "/" + id));
    }

    // A copy that fails leaves the stored file and its row as they were.
    void failedCopyKeepsTheOldAttachment_data() { memberRows(); }
    void failedCopyKeepsTheOldAttachment() {
        QFETCH(Member, member);
        const TAttachmentProfile& profile = *member.Profile;
        const QString old = fileName(member, "old", ".txt");
        insertRow(profile, "Y1", member.FirstKey, old, 1);
        QDir().mkpath(m_files);
        writeFile(m_files + "/Y1", "old");
        // Reading this file fails after it opened; a picture is chosen by a name of its kind.
        const QString unreadable = m_db->root() + "/" + fileName(member, "mem", ".bin");
        QVERIFY(QFile::link("/proc/self/mem", unreadable));
        MessageRecorder messages;
        auto list = openList(member);
        messages.answer({true});
        whenEditorStores(unreadable);
        click(list->button_edit);
        // Named with why; the reason after it is the system's.
        const QString refused = profile.Pictures ? QString("图片文件保存过程发生错误\r\n图片文件：")
                                                 : QString("电子文档保存过程发生错误\r\n电子文档：");
        // A picture is read whole by the picture reader before it is copied.
        const QString cannotRead =
            profile.Pictures ? QString("文件不能读取：") : "不能读取 " + unreadable + "：";
        QVERIFY2(messages.texts().join('\n').contains(refused + unreadable + "\r\n" + cannotRead),
                 qPrintable(messages.texts().join('\n')));
        QCOMPARE(contents(m_files + "/Y1"), QByteArray("old"));
        QCOMPARE(column(profile, profile.TitleColumn(), "1 = 1"), old);
        QCOMPARE(QDir(m_files).entryList(QDir::Files), QStringList{"Y1"});
    }

    // A file that cannot be read whole is refused naming the file and why, before any row or
    // file is written: a pipe, never opened (reading one waits for a writer), and for pictures an
    // empty file, a file that is not what its name says and a picture cut short.
    void unreadableFileRefusedNamingWhy_data() {
        QTest::addColumn<Member>("member");
        QTest::addColumn<QString>("make");
        QTest::addColumn<QString>("reason");
        for (const auto& [name, member] : members()) {
            const auto row = [name](const char* what) { return &QTest::addRow("%s, %s", name, what); };
            *row("a pipe") << member << "pipe"
                           << "这不是普通文件（是管道、设备或套接字），不能读取";
            if (!member.Profile->Pictures)
                continue;
            *row("an empty file") << member << "empty"
                                  << "文件是空的（0 字节），没有图片";
            *row("a PDF named .jpg") << member << "pdf"
                                     << "文件的内容不是 JPEG 图片";
            *row("a JPEG cut short") << member << "cut"
                                     << "图片不完整：文件在图片结束之前就断了（可能没有复制或下载完整）";
        }
    }
    void unreadableFileRefusedNamingWhy() {
        QFETCH(Member, member);
        QFETCH(QString, make);
        QFETCH(QString, reason);
        const TAttachmentProfile& profile = *member.Profile;
        const QString chosen = m_db->root() + "/" + fileName(member, "成绩单", ".txt");
        if (make == "pipe")
            QCOMPARE(::mkfifo(QFile::encodeName(chosen).constData(), 0600), 0);
        else
            writeFile(chosen, make == "empty" ? QByteArray()
                              : make == "pdf" ? QByteArray("%PDF-1.4\n1 0 obj\n")
                                              : PhonePhoto::Jpeg(1).chopped(2));
        MessageRecorder messages;
        auto list = openList(member);
        WhenModal<TEditAttachmentForm>([chosen](TEditAttachmentForm* editor) {
            ChooseFileWhenAsked(chosen);
            pressFileButton(editor);
            QVERIFY(editor->QVDBComboEdit1->text().isEmpty());
            click(editor->button_cancel);
            click(editor->button_close);
        });
        click(list->button_add);
        QCOMPARE(messages.texts(), QStringList{AttachmentFiles::TextsOf(profile).StoreFailed +
                                               (profile.Pictures ? "\r\n图片文件：" : "\r\n电子文档：") +
                                               chosen + "\r\n" + reason});
        QCOMPARE(count(profile), 0);
        QVERIFY(QDir(m_files).entryList(QDir::Files | QDir::Hidden).isEmpty());
    }

    // A data folder that went missing is made again when a file is stored, the owner's to fill
    // whatever the umask.
    void storedIntoAFolderMadeAgain_data() {
        QTest::addColumn<int>("mask");
        QTest::newRow("umask 022") << 022;
        QTest::newRow("umask 0277") << 0277;
    }
    void storedIntoAFolderMadeAgain() {
        QFETCH(int, mask);
        // Root fills a folder its umask closed to its owner; the row means an account that cannot.
        if (mask & 0700)
            QV_AS_ANOTHER_ACCOUNT();
        const Member& member = memberNamed("student files");
        const TAttachmentProfile& profile = *member.Profile;
        const QString chosen = source(fileName(member, "成绩单", ".txt"), "first");
        MessageRecorder messages;
        auto list = openList(member);
        QVERIFY(QDir(m_files).removeRecursively());
        {
            const TestFiles::ScopedUmask masked(mask);
            whenEditorStores(chosen);
            click(list->button_add);
        }
        QCOMPARE(messages.texts(), QStringList());
        const QString id = column(profile, profile.IdColumn(), profile.OrderColumn() + " = 1");
        QCOMPARE(contents(m_files + "/" + id), QByteArray("first"));
    }

    // A data folder that refuses the new copy (here a folder stands where the copy would be
    // written) leaves the stored file, its row and its title as they were.
    void refusedCopyIntoTheDataFolderKeepsTheOldAttachment_data() { memberRows(); }
    void refusedCopyIntoTheDataFolderKeepsTheOldAttachment() {
        QFETCH(Member, member);
        const TAttachmentProfile& profile = *member.Profile;
        const QString old = fileName(member, "old", ".txt");
        insertRow(profile, "Y1", member.FirstKey, old, 1);
        QDir().mkpath(m_files);
        writeFile(m_files + "/Y1", "old");
        QVERIFY(QDir().mkpath(m_files + "/Y1.new/blocked"));
        MessageRecorder messages;
        auto list = openList(member);
        messages.answer({true});
        const QString chosen = source(fileName(member, "new", ".txt"), "new");
        whenEditorStores(chosen);
        click(list->button_edit);
        const QString refused = profile.Pictures ? QString("图片文件保存过程发生错误\r\n图片文件：")
                                                 : QString("电子文档保存过程发生错误\r\n电子文档：");
        QVERIFY2(
            messages.texts().join('\n').contains(refused + chosen + "\r\n不能写入 " + m_files + "/Y1.new："),
            qPrintable(messages.texts().join('\n')));
        QCOMPARE(contents(m_files + "/Y1"), QByteArray("old"));
        QCOMPARE(count(profile), 1);
        QCOMPARE(column(profile, profile.TitleColumn(), "1 = 1"), old);
    }

    // The choice between showing and exporting starts on the export for documents and on the
    // view for pictures: 确定 without a change does that.
    void choiceStartsOnExportForDocumentsAndViewForPictures_data() { memberRows(); }
    void choiceStartsOnExportForDocumentsAndViewForPictures() {
        QFETCH(Member, member);
        const TAttachmentProfile& profile = *member.Profile;
        DesktopStub desktop;
        const QString title = fileName(member, "运动会", ".txt");
        insertRow(profile, profile.Prefix + "1", member.FirstKey, title, 1);
        QDir().mkpath(m_files);
        writeFile(m_files + "/" + profile.Prefix + "1", SchoolFixture::pictureBytes("JPG", Qt::red));
        MessageRecorder messages;
        auto list = openList(member);
        const QString exported = m_db->root() + "/exported";
        QString preselected;
        bool viewed = false;
        WhenModal<TSelectReportForm>([&](TSelectReportForm* choice) {
            preselected = choice->RadioButton1->isChecked() ? choice->RadioButton1->text()
                                                            : choice->RadioButton2->text();
            if (profile.Pictures)
                WhenModal<TShowPictureForm>([&viewed](TShowPictureForm* shown) {
                    viewed = true;
                    shown->reject();
                });
            else
                ChooseFileWhenAsked(exported);
            click(choice->Button_ok);
        });
        click(list->button_find);
        QCOMPARE(preselected, profile.Pictures ? QString("浏览图片") : QString("导出电子文档"));
        QCOMPARE(viewed, profile.Pictures);
        QCOMPARE(QFile::exists(exported), !profile.Pictures);
        QVERIFY(desktop.opened.isEmpty());
    }

    // A new row that cannot be written gets no file: the file chosen is not copied, and the row
    // waits in the editor until it is given up.
    void failedEarlySaveTiesNoFile_data() { memberRows(); }
    void failedEarlySaveTiesNoFile() {
        QFETCH(Member, member);
        const TAttachmentProfile& profile = *member.Profile;
        m_db->database().exec("CREATE TRIGGER refuse BEFORE INSERT ON " + profile.Table +
                              " BEGIN SELECT RAISE(ABORT, 'refused'); END");
        MessageRecorder messages;
        auto list = openList(member);
        const QString chosen = source(fileName(member, "成绩单", ".txt"), "first");
        WhenModal<TEditAttachmentForm>([chosen](TEditAttachmentForm* editor) {
            ChooseFileWhenAsked(chosen);
            pressFileButton(editor);
            QCOMPARE(editor->ShowDataSet->State(), TDataSetState::dsInsert);
            QVERIFY(editor->QVDBComboEdit1->text().isEmpty());
            click(editor->button_cancel);
            click(editor->button_close);
        });
        click(list->button_add);
        QCOMPARE(messages.last(), profile.Pictures ? QString("图片文件保存过程发生错误")
                                                   : QString("电子文档保存过程发生错误"));
        QCOMPARE(count(profile), 0);
        QVERIFY(QDir(m_files).entryList(QDir::Files | QDir::Hidden).isEmpty());
    }

    // Identifiers never name one content file twice, whichever table holds the other row.
    void identifiersAreUniqueAcrossOwnerKinds() {
        QVClock::setSource([] { return QDateTime(QDate(2026, 12, 12), QTime(10, 0, 0)); });
        // A class teacher's document already took the class documents' next identifier.
        const QString taken = NewTimeId("C");
        const QString next =
            "C" + QDateTime(QDate(2026, 12, 12), QTime(10, 0, 0)).addSecs(1).toString("yyMMddHHmmss");
        m_db->exec(
            "INSERT INTO QV_STUDENTS_EMPLOYEE_MASTER_FILE_TABLE (FILE_RECORD_ID, STUDENTS_EMPLOYEE_ID, "
            "FILE_TITLE_NAME) VALUES ('" +
            next + "', 'T1', 'a.txt')");
        const QString id = AttachmentFiles::NewRecordId(m_db->database(), "C");
        QVERIFY(id != taken && id != next);
        QVERIFY(id.startsWith('C'));
        QCOMPARE(id.size(), 13);
        QVClock::setSource({});
    }

    // Without the add right a list only browses: the members that hide their editing buttons
    // hide them, the others keep them in place, disabled.
    void withoutTheAddRight_data() { memberRows(); }
    void withoutTheAddRight() {
        QFETCH(Member, member);
        auto list = openList(member, false);
        for (QPushButton* button : {list->button_add, list->button_edit, list->button_delete})
            QVERIFY2(button->isVisible() != member.HidesWithoutAdd && !button->isEnabled(),
                     qPrintable(button->objectName()));
        for (QPushButton* button : {list->button_save, list->button_cancel})
            QVERIFY2(button->isVisible() != member.HidesWithoutAdd, qPrintable(button->objectName()));
        QVERIFY(list->button_find->isVisible());
        QVERIFY(list->button_close->isVisible());
    }

    // The documents and pictures ask, as they open, the rights of the program whose records own
    // them, whoever opens them and whatever it hands over: without its " 浏览", or without its
    // " 资料" (the class teachers' excepted), neither the list nor its editor opens, and nothing
    // is read; without its " 编辑" they show and export but add, edit and delete nothing.
    void guardedByTheOwnersProgram_data() {
        QTest::addColumn<Member>("member");
        QTest::addColumn<QString>("withheld");
        QTest::addColumn<bool>("opens");
        for (const auto& [name, member] : members()) {
            QTest::addRow("%s without 浏览", name) << member << "BROWSE_RIGHT" << false;
            QTest::addRow("%s without 资料", name) << member << "EDIT_RIGHT" << member.OpenWithoutFilesRight;
            QTest::addRow("%s without 编辑", name) << member << "ADD_RIGHT" << true;
        }
    }
    void guardedByTheOwnersProgram() {
        QFETCH(Member, member);
        QFETCH(QString, withheld);
        QFETCH(bool, opens);
        const TAttachmentProfile& profile = *member.Profile;
        const QString title = fileName(member, "名单", ".txt");
        insertRow(profile, profile.Prefix + "1", member.FirstKey, title, 1);
        writeFile(m_files + "/" + profile.Prefix + "1", chosenFile(title, "名单"));
        m_db->database().exec("UPDATE SYS_RIGHT_TABLE SET " + withheld +
                                  " = '否' WHERE USE_ID = 'U01' AND (COMPOSE_ID, PROGRAM_ID) = (SELECT "
                                  "COMPOSE_ID, PROGRAM_ID FROM SYS_PROGRAM_TABLE WHERE PROGRAM_NAME = ?)",
                              {member.Program});
        MessageRecorder messages;
        // Opened as its openers open it, with the right to add handed over.
        auto list = openList(member);
        TEditAttachmentForm editor(profile, list.get());
        editor.ShowDataSet = list->Query;
        editor.Rights.Add = true;
        editor.show();
        QCOMPARE(list->isVisible(), opens);
        QCOMPARE(editor.isVisible(), opens);
        if (!opens) {
            const QString refused = "您没有在程序\"" + member.Program + "\"中的权限";
            QCOMPARE(messages.texts(), QStringList({refused, refused}));
            QVERIFY(!list->Query->Active());
            return;
        }
        QCOMPARE(messages.texts(), QStringList());
        const bool changes = withheld != "ADD_RIGHT";
        for (QPushButton* button : {list->button_add, list->button_edit, list->button_delete,
                                    editor.Button_add, editor.button_edit, editor.button_delete})
            QVERIFY2(button->isEnabled() == changes, qPrintable(button->objectName()));
        editor.close();

        const QString exported = m_db->root() + "/exported";
        whenChoice(profile.Pictures ? "导出图片" : "导出电子文档", exported);
        click(list->button_find);
        QCOMPARE(contents(exported), QByteArray("名单"));
    }

    // Neither the list nor the editor shows an OK button. Where the member's windows give its
    // key work (the score records' and the staff's), F3 acts in both: without a row it says a
    // record must be chosen and keeps the window, with rows it closes the window with the choice
    // made. Elsewhere F3 does nothing, as a hidden button's key. F5 and F6, whose buttons are
    // shown, open the editor to add and to edit.
    void okKeyOnListAndEditor_data() { memberRows(); }
    void okKeyOnListAndEditor() {
        QFETCH(Member, member);
        const TAttachmentProfile& profile = *member.Profile;
        const QStringList chooseOne = member.OkKeyActs ? QStringList{"必须选择一个记录"} : QStringList();
        MessageRecorder messages;
        auto list = openList(member);
        TestInput::press(list.get(), Qt::Key_F3);
        QCOMPARE(messages.texts(), chooseOne);
        QVERIFY(list->isVisible());
        bool added = false;
        bool stayed = false;
        WhenModal<TEditAttachmentForm>([&added, &stayed](TEditAttachmentForm* editor) {
            added = editor->ShowDataSet->State() == TDataSetState::dsInsert;
            click(editor->button_cancel);
            TestInput::press(editor, Qt::Key_F3);
            stayed = editor->isVisible();
            click(editor->button_close);
        });
        TestInput::press(list.get(), Qt::Key_F5);
        QVERIFY(added && stayed);
        QCOMPARE(messages.texts(), chooseOne + chooseOne);

        insertRow(profile, "R1", member.FirstKey, "a.JPG", 1);
        list->OpenOwnerFiles();
        bool edited = false;
        int editorResult = -1;
        WhenModal<TEditAttachmentForm>([&edited, &editorResult](TEditAttachmentForm* editor) {
            edited = editor->ShowDataSet->State() == TDataSetState::dsEdit;
            click(editor->button_cancel);
            TestInput::press(editor, Qt::Key_F3);
            if (editor->isVisible())
                click(editor->button_close);
            else
                editorResult = editor->result();
        });
        TestInput::press(list.get(), Qt::Key_F6);
        QVERIFY(edited);
        QCOMPARE(editorResult, member.OkKeyActs ? int(QDialog::Accepted) : -1);
        TestInput::press(list.get(), Qt::Key_F3);
        QCOMPARE(list->isVisible(), !member.OkKeyActs);
        if (member.OkKeyActs)
            QCOMPARE(list->result(), int(QDialog::Accepted));
        QCOMPARE(messages.texts(), chooseOne + chooseOne);
        QCOMPARE(count(profile), 1);
    }

    // Pictures: only BMP and JPEG files, in any case of the extension; a file of another kind
    // is refused naming it and stores nothing.
    void picturesTakeBitmapsAndJpegsOnly_data() {
        QTest::addColumn<Member>("member");
        QTest::addColumn<QString>("name");
        QTest::addColumn<bool>("accepted");
        for (const auto& [memberName, member] : members()) {
            if (!member.Profile->Pictures)
                continue;
            for (const auto& [name, accepted] : {std::pair{"photo.jpeg", true}, std::pair{"photo.BMP", true},
                                                 std::pair{"photo.png", false}, std::pair{"photo", false}})
                QTest::addRow("%s %s", memberName, name) << member << QString(name) << accepted;
        }
    }
    void picturesTakeBitmapsAndJpegsOnly() {
        QFETCH(Member, member);
        QFETCH(QString, name);
        QFETCH(bool, accepted);
        MessageRecorder messages;
        auto list = openList(member);
        whenEditorStores(source(name, "picture"));
        click(list->button_add);
        QCOMPARE(count(*member.Profile), accepted ? 1 : 0);
        const QStringList files = QDir(m_files).entryList(QDir::Files | QDir::Hidden);
        if (accepted) {
            const QString id = column(*member.Profile, member.Profile->IdColumn(), "1 = 1");
            QVERIFY(id.startsWith(member.Profile->Prefix));
            QCOMPARE(files, QStringList{id});
        } else {
            QVERIFY2(files.isEmpty(), qPrintable(files.join(' ')));
        }
        // The refusal names the file.
        QCOMPARE(messages.texts().contains("图片格式必须是: BMP 、JPG 或 JPEG 格式\r\n图片文件：" +
                                           m_db->root() + "/" + name),
                 !accepted);
    }

    // A phone's 48-megapixel photograph (its pixels lying 8000 by 6000, the file saying to turn
    // them a quarter to the right) is taken whole into the pictures and shown upright, read no
    // larger than the screen shows it.
    void phonePhotographStoredWholeAndShownUpright_data() { memberRows(Kinds::Pictures); }
    void phonePhotographStoredWholeAndShownUpright() {
        QFETCH(Member, member);
        const TAttachmentProfile& profile = *member.Profile;
        MessageRecorder messages;
        const QByteArray photograph = PhonePhoto::FortyEightMegapixels(6);
        const QString chosen = m_db->root() + "/手机照片.jpg";
        writeFile(chosen, photograph);
        auto list = openList(member);
        whenEditorStores(chosen);
        click(list->button_add);
        QCOMPARE(messages.texts(), QStringList());
        const QString id = column(profile, profile.IdColumn(), "1 = 1");
        QCOMPARE(readFile(m_files + "/" + id), photograph);

        QImage shown;
        whenChoice("浏览图片");
        WhenModal<TShowPictureForm>([&shown](TShowPictureForm* viewer) {
            shown = viewer->Image1->pixmap().toImage();
            viewer->reject();
        });
        click(list->button_find);
        QCOMPARE(messages.texts(), QStringList());
        const QSize room = PictureFile::ScreenRoom();
        QVERIFY2(shown.width() <= room.width() && shown.height() == room.height(),
                 qPrintable(QStringLiteral("%1 x %2").arg(shown.width()).arg(shown.height())));
        QCOMPARE(PhonePhoto::Stands(shown), QStringLiteral("portrait red:TR green:BR"));
    }

    // A new attachment whose file choice is given up is still only in the editor: given up there
    // too, it leaves no row and no file; a file chosen after all makes the one row with its file.
    void fileChoiceGivenUpOnANewAttachment_data() {
        QTest::addColumn<Member>("member");
        QTest::addColumn<bool>("chosenAfterAll");
        for (const auto& [name, member] : members()) {
            QTest::addRow("%s given up", name) << member << false;
            QTest::addRow("%s chosen after all", name) << member << true;
        }
    }
    void fileChoiceGivenUpOnANewAttachment() {
        QFETCH(Member, member);
        QFETCH(bool, chosenAfterAll);
        const TAttachmentProfile& profile = *member.Profile;
        MessageRecorder messages;
        auto list = openList(member);
        const QString chosen = source(fileName(member, "成绩单", ".txt"), "first");
        WhenModal<TEditAttachmentForm>([chosenAfterAll, chosen](TEditAttachmentForm* editor) {
            WhenModal<QFileDialog>([](QFileDialog* dialog) { dialog->reject(); });
            pressFileButton(editor);
            QVERIFY(editor->button_cancel->isEnabled());
            if (chosenAfterAll) {
                ChooseFileWhenAsked(chosen);
                pressFileButton(editor);
                click(editor->button_save);
            } else {
                click(editor->button_cancel);
            }
            click(editor->button_close);
        });
        click(list->button_add);
        QCOMPARE(count(profile), chosenAfterAll ? 1 : 0);
        QCOMPARE(list->Query->RecordCount(), chosenAfterAll ? 1 : 0);
        const QStringList files = QDir(m_files).entryList(QDir::Files | QDir::Hidden);
        if (chosenAfterAll)
            QCOMPARE(files, QStringList{column(profile, profile.IdColumn(), "1 = 1")});
        else
            QVERIFY2(files.isEmpty(), qPrintable(files.join(' ')));
        QVERIFY2(messages.texts().isEmpty(), qPrintable(messages.texts().join('\n')));
    }

    // A row whose content file went missing says so and copies nothing. A row without a title,
    // which an earlier version left when a file choice was given up, has no file: showing it
    // offers nothing (a picture list says there is none).
    void rowWithoutItsFileShowsNothing_data() {
        QTest::addColumn<Member>("member");
        QTest::addColumn<QString>("title");
        for (const auto& [name, member] : members()) {
            QTest::addRow("%s file missing", name) << member << QString("a.txt");
            QTest::addRow("%s no title", name) << member << QString();
        }
    }
    void rowWithoutItsFileShowsNothing() {
        QFETCH(Member, member);
        QFETCH(QString, title);
        const TAttachmentProfile& profile = *member.Profile;
        insertRow(profile, profile.Prefix + "1", member.FirstKey, title, 1);
        MessageRecorder messages;
        auto list = openList(member);
        if (title.isEmpty()) {
            DialogRefuser refuser;
            click(list->button_find);
            QCOMPARE(refuser.opened(), 0);
            QCOMPARE(messages.texts(), profile.Pictures ? QStringList{"没有保存的图片"} : QStringList());
            return;
        }
        whenChoice(profile.Pictures ? "浏览图片" : "浏览电子文档");
        click(list->button_find);
        QCOMPARE(messages.texts(), QStringList{profile.Pictures ? QString("\"a.txt\"图片文件不存在")
                                                                : QString("\"a.txt\"电子文档不存在")});
        QVERIFY(!QFile::exists(viewingCopy("a.txt")));
    }

    // On an empty list the edit command says there is nothing; a double click says so for
    // pictures and nothing for documents.
    void emptyListsOnDoubleClick_data() { memberRows(); }
    void emptyListsOnDoubleClick() {
        QFETCH(Member, member);
        const TAttachmentProfile& profile = *member.Profile;
        MessageRecorder messages;
        auto list = openList(member);
        click(list->button_edit);
        QCOMPARE(messages.texts(), QStringList{profile.EmptyMessage});
        messages.clear();
        list->DBGrid->OnDblClick();
        QCOMPARE(messages.texts(),
                 profile.Pictures && profile.GridDoubleClick ? QStringList{"没有保存的图片"} : QStringList());
    }

    // The list walks the owners: another owner's rows and heading; at the ends it says so.
    // The owner's dataset moves, the students list stays where it was for the score records.
    void navigationWalksTheOwners_data() { memberRows(Kinds::Walking); }
    void navigationWalksTheOwners() {
        QFETCH(Member, member);
        const TAttachmentProfile& profile = *member.Profile;
        insertRow(profile, "A1", member.FirstKey, "a.txt", 1);
        insertRow(profile, "A2", member.LastKey, "b.txt", 1);
        insertRow(profile, "A3", member.LastKey, "c.txt", 2);
        MessageRecorder messages;
        auto list = openList(member);
        // A member named by its creator stays on its owner: no walking row.
        QCOMPARE(list->Panel4->isVisible(), profile.MasterNavigation);
        if (!profile.MasterNavigation)
            return;
        QCOMPARE(list->Label24->Caption(), member.FirstHeading);
        QCOMPARE(list->Query->RecordCount(), 1);
        click(list->button1_last);
        QCOMPARE(list->Label24->Caption(), member.LastHeading);
        QCOMPARE(list->Query->RecordCount(), 2);
        QVERIFY(messages.texts().isEmpty());
        click(list->button1_next);
        QCOMPARE(messages.last(), QString("已到最后一个纪录"));
        QCOMPARE(list->Query->RecordCount(), 2);
        click(list->button1_first);
        click(list->button1_prior);
        QCOMPARE(messages.last(), QString("已到第一个纪录"));
        QCOMPARE(list->Label24->Caption(), member.FirstHeading);
        QCOMPARE(m_master->FieldByName("STUDENTS_RECORD_ID")->AsString(), QString("E1"));
        if (member.OwnerKind == Owner::Score) {
            click(list->button1_last);
            QCOMPARE(m_scores->FieldByName("SUBJECT_RECORD_ID")->AsString(), QString("S2"));
            QCOMPARE(m_master->FieldByName("STUDENTS_RECORD_ID")->AsString(), QString("E1"));
        }
    }

    // A creator that names the owner itself: the list shows that owner's rows under the
    // creator's title, in the columns' own order, and a new row belongs to that owner with the
    // next order number; the list neither walks nor shows on a double click.
    void ownerNamedByTheCreator() {
        const TAttachmentProfile& profile = ClassTeachersFileProfile();
        insertRow(profile, "A1", "T1", "a.txt", 4);
        insertRow(profile, "A2", "T2", "b.txt", 9);
        MessageRecorder messages;
        auto list = std::make_unique<TSelectAttachmentForm>(profile);
        list->Key = "T1";
        list->Title = "一班 陈老师";
        list->show();
        QCOMPARE(list->Label24->Caption(), QString("一班 陈老师"));
        QCOMPARE(list->Label24->width(), 769);
        QVERIFY(!list->Panel4->isVisible());
        QCOMPARE(VisibleCaptions(list->DBGrid),
                 QStringList({"文件名称", "备注", "序号", "修改人员", "修改日期", "建档人员", "建档日期"}));
        QCOMPARE(list->Query->RecordCount(), 1);
        whenEditorStores(source("c.txt", "c"));
        click(list->button_add);
        QCOMPARE(count(profile, "STUDENTS_EMPLOYEE_ID = 'T1'"), 2);
        QCOMPARE(column(profile, "FILE_ORDER", "FILE_TITLE_NAME = 'c.txt'"), QString("5"));
        DialogRefuser refuser;
        list->DBGrid->OnDblClick();
        QCOMPARE(refuser.opened(), 0);
        QVERIFY(messages.texts().isEmpty());
    }
};

QV_TEST_QVAPP_MAIN(TestAttachments)

#include "tst_attachments.moc"
