#include "platform/files/OwnerOnly.h"
#include "platform/files/ViewingCopies.h"
#include "tests/support/FileSizeLimit.h"
#include "tests/support/TestFiles.h"
#include "tests/support/TestMain.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTest>

#include <sys/stat.h>
#include <unistd.h>

using TestFiles::mode;
using TestFiles::modesUnder;
using TestFiles::ScopedTempFolder;
using TestFiles::ScopedUmask;
using TestFiles::viewingFolder;
using TestFiles::writeFile;

// The program's data is the owner's alone, folders 0700 and files 0600, whatever the umask and
// the modes of what it is made from; so are the copies of it handed to viewers.
class TestOwnerOnly : public QObject {
    Q_OBJECT

    static void setMode(const QString& path, int bits) {
        QCOMPARE(::chmod(QFile::encodeName(path).constData(), mode_t(bits)), 0);
    }

private Q_SLOTS:
    void setOwnerOnly_data() {
        QTest::addColumn<bool>("folder");
        QTest::addColumn<int>("before");
        QTest::addColumn<int>("after");
        QTest::newRow("folder open to all") << true << 0777 << 0700;
        QTest::newRow("folder closed to its owner") << true << 0500 << 0700;
        QTest::newRow("file open to all") << false << 0666 << 0600;
        QTest::newRow("executable file") << false << 0755 << 0600;
    }
    void setOwnerOnly() {
        QFETCH(bool, folder);
        QFETCH(int, before);
        QFETCH(int, after);
        QTemporaryDir dir;
        const QString path = dir.filePath("data");
        if (folder)
            QVERIFY(QDir().mkdir(path));
        else
            writeFile(path, "data");
        setMode(path, before);
        QVERIFY(SetOwnerOnly(path));
        QCOMPARE(mode(path), after);
        QVERIFY(!SetOwnerOnly(dir.filePath("missing")));
    }

    void copyIsTheOwnersAlone_data() {
        QTest::addColumn<int>("mask");
        QTest::newRow("umask 022") << 022;
        QTest::newRow("umask 002") << 002;
        QTest::newRow("umask 0") << 0;
    }
    // Into a folder that holds a link to a file elsewhere: the link is left alone, and so is the
    // mode of what it leads to.
    void copyIsTheOwnersAlone() {
        QFETCH(int, mask);
        QTemporaryDir dir;
        const QString source = dir.filePath("DataFile");
        writeFile(source + "/C240305140000", "document");
        writeFile(source + "/班级/G240305140000", "picture");
        setMode(source + "/C240305140000", 0644);
        setMode(source + "/班级/G240305140000", 0666);
        setMode(source + "/班级", 0777);
        const QString elsewhere = dir.filePath("elsewhere");
        writeFile(elsewhere, "not the program's");
        setMode(elsewhere, 0644);
        const QString copy = dir.filePath("backup/DataFile");
        QVERIFY(QDir().mkpath(copy));
        QVERIFY(QFile::link(elsewhere, copy + "/link"));

        {
            const ScopedUmask masked(mask);
            QVERIFY(CopyFolderOwnerOnly(source, copy));
        }
        QCOMPARE(mode(copy), 0700);
        QCOMPARE(modesUnder(copy),
                 (QStringList{"C240305140000 0600", "link 0644", "班级 0700", "班级/G240305140000 0600"}));
        QCOMPARE(mode(elsewhere), 0644);
    }

    void refusedCopyLeavesNoFolder() {
        QTemporaryDir dir;
        QVERIFY(!CopyFolderOwnerOnly(dir.filePath("missing"), dir.filePath("copy")));
        QVERIFY(!QFileInfo::exists(dir.filePath("copy")));
    }

    // A copy for viewing is closed to others in a folder closed to others, whatever the umask and
    // the mode of the data it copies, also over an earlier copy of that name or in a folder an
    // earlier run left open.
    void viewingCopyIsTheOwnersAlone_data() {
        QTest::addColumn<int>("mask");
        QTest::addColumn<bool>("folderLeftOpen");
        QTest::newRow("umask 022") << 022 << false;
        QTest::newRow("umask 0") << 0 << false;
        QTest::newRow("umask 0277") << 0277 << false;
        QTest::newRow("folder left open") << 022 << true;
    }
    void viewingCopyIsTheOwnersAlone() {
        QFETCH(int, mask);
        QFETCH(bool, folderLeftOpen);
        QTemporaryDir data;
        const ScopedTempFolder temp;
        const QString content = data.filePath("C240305140000");
        writeFile(content, "document");
        setMode(content, 0644);
        if (folderLeftOpen) {
            writeFile(viewingFolder() + "/运动会.txt", "an earlier copy");
            setMode(viewingFolder() + "/运动会.txt", 0666);
            setMode(viewingFolder(), 0777);
        }
        QString copy;
        {
            const ScopedUmask masked(mask);
            copy = ViewingCopies::Copy(content, "运动会.txt");
        }
        QCOMPARE(copy, viewingFolder() + "/运动会.txt");
        QCOMPARE(TestFiles::readFile(copy), QByteArray("document"));
        QCOMPARE(modesUnder(temp.path()),
                 (QStringList{QFileInfo(viewingFolder()).fileName() + " 0700",
                              QFileInfo(viewingFolder()).fileName() + "/运动会.txt 0600"}));
    }

    // A copy that cannot be written (here the file may not grow, as on a full disk) names the
    // folder and the system's reason, and leaves nothing behind.
    void viewingCopyFailureSaysWhy() {
        QTemporaryDir data;
        const ScopedTempFolder temp;
        const QString content = data.filePath("C240305140000");
        writeFile(content, "document");
        QString copy;
        QString why;
        {
            const FileSizeLimit noGrowth(0);
            copy = ViewingCopies::Copy(content, "运动会.txt", &why);
        }
        QCOMPARE(copy, QString());
        const QString folder = "文件夹“" + viewingFolder() + "”：";
        QVERIFY2(why.startsWith(folder) && why.size() > folder.size(), qPrintable(why));
        QCOMPARE(modesUnder(temp.path()), QStringList{QFileInfo(viewingFolder()).fileName() + " 0700"});
    }

    // A title that is no name of its own leaves nothing outside the folder.
    void viewingCopyNameRefused_data() {
        QTest::addColumn<QString>("name");
        QTest::newRow("a name that climbs out") << "../运动会.txt";
        QTest::newRow("the folder above") << "..";
        QTest::newRow("no name") << "";
    }
    void viewingCopyNameRefused() {
        QFETCH(QString, name);
        QTemporaryDir data;
        const ScopedTempFolder temp;
        const QString content = data.filePath("C240305140000");
        writeFile(content, "document");
        setMode(content, 0644);
        QCOMPARE(ViewingCopies::Copy(content, name), QString());
        QCOMPARE(modesUnder(temp.path()), QStringList());
        QCOMPARE(modesUnder(data.path()), QStringList{"C240305140000 0644"});
    }

    // What another account put first at the folder's name (its folder open to all, a link to
    // it, a file) keeps nobody from viewing: the copy goes into a folder of the user's own beside
    // it, 0700, the copy 0600, never into nor through what the other account left, nor into its
    // folder named as the user's would be beside it. The next copy finds the same folder;
    // clearing removes it with its copies and leaves the other account's things.
    void viewingFolderTakenByAnotherAccount_data() {
        QTest::addColumn<QString>("taken");
        QTest::newRow("its folder") << "folder";
        QTest::newRow("a link to its folder") << "link";
        QTest::newRow("a file") << "file";
    }
    void viewingFolderTakenByAnotherAccount() {
        if (const QString reason = TestFiles::noOtherAccount(); !reason.isEmpty())
            QSKIP(qPrintable(reason));
        QFETCH(QString, taken);
        QTemporaryDir data;
        const ScopedTempFolder temp;
        const QString content = data.filePath("C240305140000");
        writeFile(content, "document");
        const QString others = temp.path() + "/others";
        const QString besideAsMine = viewingFolder() + ".AAAAAA";
        for (const QString& folder : {others, besideAsMine}) {
            QVERIFY(QDir().mkdir(folder));
            setMode(folder, 0777);
            TestFiles::giveToOtherAccount(folder);
        }
        if (taken == "folder") {
            QVERIFY(QDir().mkdir(viewingFolder()));
            setMode(viewingFolder(), 0777);
        } else if (taken == "link") {
            QVERIFY(QFile::link(others, viewingFolder()));
        } else {
            writeFile(viewingFolder(), "");
        }
        TestFiles::giveToOtherAccount(viewingFolder());
        const QStringList before = TestFiles::ownersUnder(temp.path());

        const QString copy = ViewingCopies::Copy(content, "运动会.txt");
        QCOMPARE(TestFiles::readFile(copy), QByteArray("document"));
        const QString mine = QFileInfo(QFileInfo(copy).path()).fileName();
        QVERIFY2(mine.startsWith(QFileInfo(viewingFolder()).fileName() + "."), qPrintable(copy));
        const QString me = QString::number(::geteuid());
        QStringList after =
            before + QStringList{mine + " " + me + " 0700", mine + "/运动会.txt " + me + " 0600"};
        after.sort();
        QCOMPARE(TestFiles::ownersUnder(temp.path()), after);
        QCOMPARE(ViewingCopies::Copy(content, "秩序册.txt"), QFileInfo(copy).path() + "/秩序册.txt");
        ViewingCopies::Clear();
        QCOMPARE(TestFiles::ownersUnder(temp.path()), before);
    }

    // Clearing removes every copy with the folder; a later copy makes it again.
    void viewingCopiesCleared() {
        QTemporaryDir data;
        const ScopedTempFolder temp;
        const QString content = data.filePath("C240305140000");
        writeFile(content, "document");
        QVERIFY(!ViewingCopies::Copy(content, "运动会.txt").isEmpty());
        writeFile(viewingFolder() + "/.~lock.运动会.txt#", "a viewer's lock");
        ViewingCopies::Clear();
        QCOMPARE(modesUnder(temp.path()), QStringList());
        QCOMPARE(ViewingCopies::Copy(content, "运动会.txt"), viewingFolder() + "/运动会.txt");
    }
};

QV_TEST_GUILESS_MAIN(TestOwnerOnly)
#include "tst_owneronly.moc"
