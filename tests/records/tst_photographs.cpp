#include "records/photographs/PhotographStore.h"
#include "staff/profiles/StaffPhotographProfile.h"
#include "students/profiles/StudentsPhotographProfile.h"
#include "tests/support/TestMain.h"

#include "framework/QVDataSourceUnit.h"
#include "framework/QVGlobal.h"
#include "framework/QVQueryUnit.h"
#include "platform/db/TDatabase.h"
#include "platform/db/TField.h"
#include "platform/db/TUpdateSQL.h"
#include "tests/support/AnotherAccount.h"
#include "tests/support/MessageRecorder.h"
#include "tests/support/PhonePhoto.h"
#include "tests/support/SchoolFixture.h"
#include "tests/support/TestFiles.h"
#include "tests/support/WhenModal.h"

#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QLabel>
#include <QTemporaryDir>
#include <QTest>

// The photograph store of every member, driven on a record of the member's table as its record
// window holds it: where the file goes, what the row says, what a save that fails and a delete
// that is cancelled leave behind, and the member's own messages: the students', kept in the
// attachment folder, and the staff's, kept in the database folder.

using SchoolFixture::pictureBytes;
using SchoolFixture::readFile;
using SchoolFixture::writeFile;

namespace {

// A member's record table and the one record of the tests.
struct PhotographMember {
    const TPhotographProfile* profile;
    QString table;
    QString insert;
};

} // namespace

Q_DECLARE_METATYPE(PhotographMember)

class TestPhotographs : public QObject, SchoolFixture::ClerkTest {
    Q_OBJECT

    QTemporaryDir m_files;

    // The record window's parts the store works with: its frame, as large as the record editors
    // make it, its two dialogs, its dataset over the member's table and its data source.
    struct Window {
        QWidget widget;
        QLabel* image = new QLabel(&widget);
        QFileDialog* open = new QFileDialog(&widget);
        QFileDialog* save = new QFileDialog(&widget);
        TQVDataSource* source = new TQVDataSource(&widget);
        TUpdateSQL update;
        TQVQuery query{&widget};
        std::unique_ptr<TPhotographStore> store;
    };

    std::unique_ptr<Window> open(const PhotographMember& member) {
        m_db->exec(member.insert);
        auto window = std::make_unique<Window>();
        window->image->setGeometry(2, 2, 111, 130);
        const TPhotographProfile& profile = *member.profile;
        for (QFileDialog* dialog : {window->open, window->save})
            dialog->setOption(QFileDialog::DontUseNativeDialog);
        window->save->setAcceptMode(QFileDialog::AcceptSave);
        window->update.ModifySQL = {QStringLiteral("update ") + member.table,
                                    QStringLiteral("set %1 = :%1").arg(profile.KindColumn),
                                    QStringLiteral("where %1 = :OLD_%1").arg(profile.KeyColumn)};
        window->query.SetSQLText(QStringLiteral("SELECT * FROM ") + member.table);
        window->query.SetTableName(member.table);
        window->query.SetCachedUpdates(true);
        window->query.UpdateObject = &window->update;
        window->source->SetDataSet(&window->query);
        window->query.OpenQuery();
        window->store =
            std::make_unique<TPhotographStore>(profile, window->image, window->open, window->save);
        window->store->SetDataSet(&window->query, window->source);
        return window;
    }

    QString tableText(const PhotographMember& member) const {
        return m_db->value(QStringLiteral("SELECT %1 FROM %2").arg(member.profile->KindColumn, member.table))
            .toString();
    }

    QString file(const PhotographMember& member) const {
        return PhotographFile(*member.profile, QStringLiteral("R1"));
    }

private Q_SLOTS:
    void init() { logOn(); }
    void cleanup() { logOff(); }

    static QList<std::pair<QString, PhotographMember>> members() {
        return {{QStringLiteral("students"),
                 PhotographMember{&StudentsPhotographProfile(), QStringLiteral("QV_STUDENTS_TABLE"),
                                  QStringLiteral("INSERT INTO QV_STUDENTS_TABLE (STATUS, STUDENTS_ID, "
                                                 "STUDENTS_NAME, YEAR_CLASS_ID, STUDENTS_RECORD_ID, "
                                                 "STUDENTS_PICTURE) VALUES ('已审核', '1', '张三', "
                                                 "'001001001', 'R1', '.JPG')")}},
                {QStringLiteral("staff"),
                 PhotographMember{&StaffPhotographProfile(), QStringLiteral("QV_EMPLOYEE_TABLE"),
                                  QStringLiteral("INSERT INTO QV_EMPLOYEE_TABLE (EMPLOYEE_RECORD_ID, "
                                                 "EMPLOYEE_NAME, EMPLOYEE_PICTURE) VALUES ('R1', '张三', "
                                                 "'.JPG')")}}};
    }

    void members_data() {
        QTest::addColumn<PhotographMember>("member");
        QTest::addColumn<QString>("folder");
        const QStringList folders{QStringLiteral("data/DataFile"), QStringLiteral("data/db")};
        const auto all = members();
        for (qsizetype i = 0; i < all.size(); ++i)
            QTest::newRow(qPrintable(all.at(i).first)) << all.at(i).second << folders.at(i);
    }

    // A load puts the picture in the member's folder under the record's key and its kind in the
    // row, and leaves nothing else in the folder; a save that fails keeps the old photograph and
    // the old kind, drops the new picture, says why and shows the old photograph again.
    void load_data() { members_data(); }
    void load() {
        QFETCH(PhotographMember, member);
        QFETCH(QString, folder);
        MessageRecorder messages;
        QCOMPARE(QDir(m_db->root()).relativeFilePath(PhotographFolder(*member.profile)), folder);
        auto window = open(member);
        writeFile(file(member), pictureBytes("JPG", Qt::red));
        const QByteArray old = readFile(file(member));
        const QString chosen = m_files.filePath("new.bmp");
        writeFile(chosen, pictureBytes("BMP", Qt::blue));
        const QStringList before = QDir(PhotographFolder(*member.profile)).entryList(QDir::Files);

        m_db->database().exec(
            QStringLiteral("CREATE TRIGGER refuse BEFORE UPDATE ON %1 BEGIN SELECT RAISE(ABORT, "
                           "'refused'); END")
                .arg(member.table));
        TypeFileWhenAsked(chosen);
        window->store->Load();
        QCOMPARE(messages.last(),
                 "照片文件转存过程发生错误\r\n照片文件：" + chosen + "\r\n记录不能保存，照片没有改动");
        const QColor shown = window->image->pixmap().toImage().pixelColor(1, 1);
        QVERIFY2(shown.red() > 200 && shown.blue() < 60, qPrintable(shown.name()));
        QCOMPARE(readFile(file(member)), old);
        QCOMPARE(tableText(member), QStringLiteral(".JPG"));
        QCOMPARE(window->query.FieldByName(member.profile->KindColumn)->AsString(), QStringLiteral(".JPG"));
        QCOMPARE(QDir(PhotographFolder(*member.profile)).entryList(QDir::Files), before);

        m_db->database().exec(QStringLiteral("DROP TRIGGER refuse"));
        TypeFileWhenAsked(chosen);
        window->store->Load();
        QCOMPARE(readFile(file(member)), readFile(chosen));
        QCOMPARE(tableText(member), QStringLiteral(".BMP"));
        QVERIFY(!window->query.Editing());
        QCOMPARE(QDir(PhotographFolder(*member.profile)).entryList(QDir::Files), before);
    }

    // A delete empties the kind in a pending edit: saved, the file goes; cancelled, the file and
    // the kind stay. A record without a photograph is refused with the member's message.
    void deleteOnSave_data() { members_data(); }
    void deleteOnSave() {
        QFETCH(PhotographMember, member);
        MessageRecorder messages;
        auto window = open(member);
        writeFile(file(member), pictureBytes("JPG", Qt::red));

        messages.answer({true});
        window->store->Delete();
        QVERIFY(window->query.Editing());
        window->query.CancelRecord();
        window->store->Cancelled();
        QVERIFY(QFile::exists(file(member)));
        QCOMPARE(window->query.FieldByName(member.profile->KindColumn)->AsString(), QStringLiteral(".JPG"));

        messages.answer({true});
        window->store->Delete();
        window->query.SaveRecord();
        window->store->Saved();
        QVERIFY(!QFile::exists(file(member)));
        QCOMPARE(tableText(member), QString());

        window->store->Delete();
        QCOMPARE(messages.last(), member.profile->NoPhotograph);
    }

    // A phone's upright photograph (its pixels lying 800 by 600, or 8000 by 6000 as a phone of
    // 48 megapixels takes it, the file saying to turn them a quarter to the right) is stored whole
    // and stands upright in the frame, read no larger than the frame shows it, loaded and shown
    // again.
    void phonePhotographStandsUpright_data() {
        QTest::addColumn<PhotographMember>("member");
        QTest::addColumn<QByteArray>("photograph");
        for (const auto& [name, member] : members()) {
            QTest::addRow("%s, 800 x 600", qPrintable(name)) << member << PhonePhoto::Jpeg(6);
            QTest::addRow("%s, 48 megapixels", qPrintable(name))
                << member << PhonePhoto::FortyEightMegapixels(6);
        }
    }
    void phonePhotographStandsUpright() {
        QFETCH(PhotographMember, member);
        QFETCH(QByteArray, photograph);
        MessageRecorder messages;
        auto window = open(member);
        const QString chosen = m_files.filePath("phone.jpg");
        writeFile(chosen, photograph);
        TypeFileWhenAsked(chosen);
        window->store->Load();
        QCOMPARE(messages.texts(), QStringList());
        QCOMPARE(readFile(file(member)), photograph);
        const QString upright = QStringLiteral("portrait red:TR green:BR");
        QCOMPARE(window->image->pixmap().size(), QSize(97, 130));
        QCOMPARE(PhonePhoto::Stands(window->image->pixmap().toImage()), upright);
        window->image->clear();
        window->store->Show();
        QCOMPARE(window->image->pixmap().size(), QSize(97, 130));
        QCOMPARE(PhonePhoto::Stands(window->image->pixmap().toImage()), upright);
        QCOMPARE(messages.texts(), QStringList());
    }

    // A file the frame cannot draw whole is refused naming the file and why, and nothing is
    // stored: a kind the frame does not take, an empty file, a file that is not what its name
    // says, a picture cut short.
    void refusedNamingTheFileAndWhy_data() {
        QTest::addColumn<PhotographMember>("member");
        QTest::addColumn<QString>("name");
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QString>("reason");
        const QByteArray jpeg = PhonePhoto::Jpeg(6);
        const QByteArray bitmap = pictureBytes("BMP", Qt::blue);
        for (const auto& [memberName, member] : members()) {
            const auto row = [&memberName](const char* name) {
                return &QTest::newRow(
                    qPrintable(memberName + QStringLiteral(", ") + QString::fromUtf8(name)));
            };
            *row("a PNG") << member << "photo.png" << pictureBytes("PNG", Qt::blue)
                          << "只能是 JPEG 或 BMP 图片（扩展名 .JPG、.JPEG 或 .BMP），不能是 .PNG 文件";
            *row("an empty file") << member << "photo.jpg" << QByteArray()
                                  << "文件是空的（0 字节），没有图片";
            *row("a PDF named .jpg") << member << "photo.jpg" << QByteArray("%PDF-1.4\n1 0 obj\n")
                                     << "文件的内容不是 JPEG 图片";
            *row("a JPEG cut short") << member << "photo.jpg" << jpeg.left(jpeg.size() * 2 / 3)
                                     << "图片不完整：文件在图片结束之前就断了（可能没有复制或下载完整）";
            *row("a bitmap cut short") << member << "photo.bmp" << bitmap.chopped(100)
                                       << "图片不完整：文件在图片结束之前就断了（可能没有复制或下载完整）";
        }
    }
    void refusedNamingTheFileAndWhy() {
        QFETCH(PhotographMember, member);
        QFETCH(QString, name);
        QFETCH(QByteArray, bytes);
        QFETCH(QString, reason);
        MessageRecorder messages;
        auto window = open(member);
        writeFile(file(member), pictureBytes("JPG", Qt::red));
        const QByteArray old = readFile(file(member));
        const QStringList before = QDir(PhotographFolder(*member.profile)).entryList(QDir::Files);
        const QString chosen = m_files.filePath(name);
        writeFile(chosen, bytes);
        TypeFileWhenAsked(chosen);
        window->store->Load();
        QCOMPARE(messages.texts(), QStringList{QStringLiteral("照片文件装载过程发生错误\r\n照片文件：") +
                                               chosen + QStringLiteral("\r\n") + reason});
        QCOMPARE(readFile(file(member)), old);
        QCOMPARE(tableText(member), QStringLiteral(".JPG"));
        QVERIFY(!window->query.Editing());
        QCOMPARE(QDir(PhotographFolder(*member.profile)).entryList(QDir::Files), before);
    }

    // A stored photograph cut short (copied in by hand, or by an older version) is not drawn
    // half grey: the frame is emptied and the file named with why.
    void storedPhotographCutShort_data() { members_data(); }
    void storedPhotographCutShort() {
        QFETCH(PhotographMember, member);
        MessageRecorder messages;
        auto window = open(member);
        const QByteArray jpeg = PhonePhoto::Jpeg(1);
        writeFile(file(member), jpeg.left(jpeg.size() / 2));
        window->image->setPixmap(QPixmap(10, 10));
        window->image->show();
        window->store->Show();
        QVERIFY(!window->image->isVisibleTo(&window->widget));
        QCOMPARE(messages.texts(),
                 QStringList{
                     QStringLiteral("照片文件装载过程发生错误\r\n照片文件：") + file(member) +
                     QStringLiteral("\r\n图片不完整：文件在图片结束之前就断了（可能没有复制或下载完整）")});
    }

    // A member's photograph folder that went missing is made again by the load, the owner's to
    // fill whatever the umask.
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
        const PhotographMember member = members().constFirst().second;
        MessageRecorder messages;
        auto window = open(member);
        const QString chosen = m_files.filePath("new.bmp");
        writeFile(chosen, pictureBytes("BMP", Qt::blue));
        QVERIFY(QDir(PhotographFolder(*member.profile)).removeRecursively());
        {
            const TestFiles::ScopedUmask masked(mask);
            TypeFileWhenAsked(chosen);
            window->store->Load();
        }
        QCOMPARE(messages.texts(), QStringList());
        QCOMPARE(readFile(file(member)), readFile(chosen));
        QCOMPARE(tableText(member), QStringLiteral(".BMP"));
    }

    // A photograph whose file is gone: the frame empty and the member's message with the name.
    void missingFile_data() { members_data(); }
    void missingFile() {
        QFETCH(PhotographMember, member);
        MessageRecorder messages;
        auto window = open(member);
        window->image->setPixmap(QPixmap(10, 10));
        window->image->show();
        window->store->Show();
        QVERIFY(!window->image->isVisibleTo(&window->widget));
        QCOMPARE(messages.last(),
                 member.profile->MissingLabel + QStringLiteral("张三\r\n") + member.profile->MissingText);
    }
};

QV_TEST_MAIN(TestPhotographs)
#include "tst_photographs.moc"
