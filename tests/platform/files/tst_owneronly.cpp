#include "platform/files/OwnerOnly.h"
#include "platform/files/ViewingCopies.h"
#include "tests/support/AnotherAccount.h"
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
using TestFiles::ScopedVariable;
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
        QTest::newRow("umask 0277") << 0277;
        QTest::newRow("umask 0777") << 0777;
    }
    // From a folder that holds a link to a file elsewhere: the copy holds the file's content, and
    // the mode of what the link leads to is left alone.
    void copyIsTheOwnersAlone() {
        QFETCH(int, mask);
        // Root fills a folder its umask closed to its owner; the row means an account that cannot.
        if (mask & 0700)
            QV_AS_ANOTHER_ACCOUNT();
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
        QVERIFY(QFile::link(elsewhere, source + "/link"));
        const QString copy = dir.filePath("backup");

        {
            const ScopedUmask masked(mask);
            QVERIFY(CopyFolderOwnerOnly(source, copy));
        }
        QCOMPARE(mode(copy), 0700);
        QCOMPARE(modesUnder(copy),
                 (QStringList{"C240305140000 0600", "link 0600", "班级 0700", "班级/G240305140000 0600"}));
        QCOMPARE(mode(elsewhere), 0644);
    }

    // A copy goes only into a folder it makes, or into an empty one of the account's own closed to
    // others (one its caller made): a folder it did not make keeps its mode and what it holds.
    void copyIntoAFolderItDidNotMake_data() {
        QTest::addColumn<int>("folderMode");
        QTest::addColumn<bool>("holdsALink");
        QTest::addColumn<bool>("copied");
        QTest::newRow("an empty folder closed to others") << 0700 << false << true;
        QTest::newRow("an empty folder open to others") << 0755 << false << false;
        QTest::newRow("a folder open to all") << 01777 << false << false;
        QTest::newRow("a closed folder that holds a link") << 0700 << true << false;
    }
    void copyIntoAFolderItDidNotMake() {
        QFETCH(int, folderMode);
        QFETCH(bool, holdsALink);
        QFETCH(bool, copied);
        QTemporaryDir dir;
        const QString source = dir.filePath("DataFile");
        writeFile(source + "/C240305140000", "document");
        const QString elsewhere = dir.filePath("elsewhere");
        writeFile(elsewhere, "not the program's");
        setMode(elsewhere, 0644);
        const QString copy = dir.filePath("backup");
        QVERIFY(QDir().mkdir(copy));
        if (holdsALink)
            QVERIFY(QFile::link(elsewhere, copy + "/link"));
        setMode(copy, folderMode);
        const QStringList before = modesUnder(copy);

        QCOMPARE(CopyFolderOwnerOnly(source, copy), copied);
        struct stat info {};
        QCOMPARE(::stat(QFile::encodeName(copy).constData(), &info), 0);
        QCOMPARE(int(info.st_mode & 07777), folderMode);
        QCOMPARE(modesUnder(copy), copied ? QStringList{"C240305140000 0600"} : before);
        QCOMPARE(mode(elsewhere), 0644);
    }

    // A folder of the program's data is closed to others where it is the account's own and no
    // link; a folder every account shares, a link and another account's folder keep their modes.
    void closeDataFolder_data() {
        QTest::addColumn<QString>("folder");
        QTest::addColumn<int>("before");
        QTest::addColumn<bool>("closed");
        QTest::newRow("the account's, left open") << "own" << 0755 << true;
        QTest::newRow("the account's, open to all") << "own" << 0777 << true;
        QTest::newRow("shared by every account") << "own" << 01777 << false;
        QTest::newRow("a link to the account's") << "link" << 0755 << false;
        QTest::newRow("another account's") << "other" << 0755 << false;
    }
    void closeDataFolder() {
        QFETCH(QString, folder);
        QFETCH(int, before);
        QFETCH(bool, closed);
        if (const QString reason = TestFiles::noOtherAccount(); folder == "other" && !reason.isEmpty())
            QSKIP(qPrintable(reason));
        QTemporaryDir dir;
        const QString path = dir.filePath("db");
        QVERIFY(QDir().mkdir(path));
        setMode(path, before);
        if (folder == "other")
            TestFiles::giveToOtherAccount(path);
        const QString named = folder == "link" ? dir.filePath("link") : path;
        if (folder == "link")
            QVERIFY(QFile::link(path, named));
        QCOMPARE(CloseDataFolder(named), closed);
        struct stat info {};
        QCOMPARE(::stat(QFile::encodeName(path).constData(), &info), 0);
        QCOMPARE(int(info.st_mode & 07777), closed ? 0700 : before);
    }

    void refusedCopyLeavesNoFolder() {
        QTemporaryDir dir;
        QVERIFY(!CopyFolderOwnerOnly(dir.filePath("missing"), dir.filePath("copy")));
        QVERIFY(!QFileInfo::exists(dir.filePath("copy")));
    }

    // A copy for viewing is closed to others in a folder closed to others, whatever the umask and
    // the mode of the data it copies, also over an earlier copy of that name.
    void viewingCopyIsTheOwnersAlone_data() {
        QTest::addColumn<int>("mask");
        QTest::addColumn<bool>("earlierCopy");
        QTest::newRow("umask 022") << 022 << false;
        QTest::newRow("umask 0") << 0 << false;
        QTest::newRow("umask 0277") << 0277 << false;
        QTest::newRow("umask 0777") << 0777 << false;
        QTest::newRow("over an earlier copy") << 022 << true;
    }
    void viewingCopyIsTheOwnersAlone() {
        QFETCH(int, mask);
        QFETCH(bool, earlierCopy);
        if (mask & 0700)
            QV_AS_ANOTHER_ACCOUNT();
        QTemporaryDir data;
        const ScopedTempFolder temp;
        const QString content = data.filePath("C240305140000");
        writeFile(content, "document");
        const QString viewing = viewingFolder(data.path());
        setMode(content, 0644);
        if (earlierCopy)
            QCOMPARE(ViewingCopies::Copy(data.path(), content, "运动会.txt"), viewing + "/运动会.txt");
        QString copy;
        {
            const ScopedUmask masked(mask);
            copy = ViewingCopies::Copy(data.path(), content, "运动会.txt");
        }
        QCOMPARE(copy, viewing + "/运动会.txt");
        QCOMPARE(TestFiles::readFile(copy), QByteArray("document"));
        QCOMPARE(modesUnder(temp.path()), (QStringList{QFileInfo(viewing).fileName() + " 0700",
                                                       QFileInfo(viewing).fileName() + "/运动会.txt 0600"}));
    }

    // A folder of the account's own at the name that is open to others, which this run did not
    // make (an administrator's, or an earlier run's under another umask): its mode and what it
    // holds are left as they are, and the copy goes into a folder of the program's own beside it.
    void viewingFolderLeftOpenKeepsItsMode() {
        QTemporaryDir data;
        const ScopedTempFolder temp;
        const QString content = data.filePath("C240305140000");
        writeFile(content, "document");
        const QString viewing = viewingFolder(data.path());
        writeFile(viewing + "/运动会.txt", "an earlier copy");
        setMode(viewing + "/运动会.txt", 0666);
        setMode(viewing, 01777);
        const QStringList before = modesUnder(temp.path());

        const QString copy = ViewingCopies::Copy(data.path(), content, "运动会.txt");
        QCOMPARE(TestFiles::readFile(copy), QByteArray("document"));
        const QString mine = QFileInfo(QFileInfo(copy).path()).fileName();
        QVERIFY2(mine.startsWith(QFileInfo(viewing).fileName() + "."), qPrintable(copy));
        QStringList after = before + QStringList{mine + " 0700", mine + "/运动会.txt 0600"};
        after.sort();
        QCOMPARE(modesUnder(temp.path()), after);
        struct stat info {};
        QCOMPARE(::stat(QFile::encodeName(viewing).constData(), &info), 0);
        QCOMPARE(int(info.st_mode & 07777), 01777);
    }

    // A copy that cannot be written (here the file may not grow, as on a full disk) names the
    // folder and the system's reason, and leaves nothing behind.
    void viewingCopyFailureSaysWhy() {
        QTemporaryDir data;
        const ScopedTempFolder temp;
        const QString content = data.filePath("C240305140000");
        writeFile(content, "document");
        const QString viewing = viewingFolder(data.path());
        QString copy;
        QString why;
        {
            const FileSizeLimit noGrowth(0);
            copy = ViewingCopies::Copy(data.path(), content, "运动会.txt", &why);
        }
        QCOMPARE(copy, QString());
        const QString folder = "文件夹“" + viewing + "”：";
        QVERIFY2(why.startsWith(folder) && why.size() > folder.size(), qPrintable(why));
        QCOMPARE(modesUnder(temp.path()), QStringList{QFileInfo(viewing).fileName() + " 0700"});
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
        QCOMPARE(ViewingCopies::Copy(data.path(), content, name), QString());
        QCOMPARE(modesUnder(temp.path()), QStringList());
        QCOMPARE(modesUnder(data.path()), QStringList{"C240305140000 0644"});
    }

    // A database folder gone while the program runs has no folder of copies: the copy is refused
    // with the folder and the system's reason, and nothing is made.
    void viewingCopyOfAGoneDatabase() {
        QTemporaryDir data;
        const ScopedTempFolder temp;
        const QString content = data.filePath("C240305140000");
        writeFile(content, "document");
        QString why;
        QCOMPARE(ViewingCopies::Copy(data.filePath("db"), content, "运动会.txt", &why), QString());
        const QString folder = "文件夹“" + data.filePath("db") + "”：";
        QVERIFY2(why.startsWith(folder) && why.size() > folder.size(), qPrintable(why));
        QCOMPARE(modesUnder(temp.path()), QStringList());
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
        const QString viewing = viewingFolder(data.path());
        const QString others = temp.path() + "/others";
        const QString besideAsMine = viewing + ".AAAAAA";
        for (const QString& folder : {others, besideAsMine}) {
            QVERIFY(QDir().mkdir(folder));
            setMode(folder, 0777);
            TestFiles::giveToOtherAccount(folder);
        }
        if (taken == "folder") {
            QVERIFY(QDir().mkdir(viewing));
            setMode(viewing, 0777);
        } else if (taken == "link") {
            QVERIFY(QFile::link(others, viewing));
        } else {
            writeFile(viewing, "");
        }
        TestFiles::giveToOtherAccount(viewing);
        const QStringList before = TestFiles::ownersUnder(temp.path());

        const QString copy = ViewingCopies::Copy(data.path(), content, "运动会.txt");
        QCOMPARE(TestFiles::readFile(copy), QByteArray("document"));
        const QString mine = QFileInfo(QFileInfo(copy).path()).fileName();
        QVERIFY2(mine.startsWith(QFileInfo(viewing).fileName() + "."), qPrintable(copy));
        const QString me = QString::number(::geteuid());
        QStringList after =
            before + QStringList{mine + " " + me + " 0700", mine + "/运动会.txt " + me + " 0600"};
        after.sort();
        QCOMPARE(TestFiles::ownersUnder(temp.path()), after);
        QCOMPARE(ViewingCopies::Copy(data.path(), content, "秩序册.txt"),
                 QFileInfo(copy).path() + "/秩序册.txt");
        ViewingCopies::Clear(data.path());
        QCOMPARE(TestFiles::ownersUnder(temp.path()), before);
    }

    // A TMPDIR that names no folder, or names one from the folder the program was started from,
    // never puts a copy there: the copies go to the system's temporary folder.
    void viewingCopyNeverInTheStartFolder_data() {
        QTest::addColumn<QString>("named");
        QTest::newRow("a folder that is not there") << "<missing>";
        QTest::newRow("a file") << "<file>";
        QTest::newRow("a folder of the start's, named from it") << "tmp";
    }
    void viewingCopyNeverInTheStartFolder() {
        QFETCH(QString, named);
        QTemporaryDir data;
        const QString content = data.filePath("C240305140000");
        writeFile(content, "document");
        writeFile(data.filePath("file"), "");
        QTemporaryDir start;
        QVERIFY(QDir().mkdir(start.filePath("tmp")));
        const QStringList before = modesUnder(start.path());
        const QString current = QDir::currentPath();
        QVERIFY(QDir::setCurrent(start.path()));
        QString copy;
        {
            const ScopedVariable variable(
                "TMPDIR",
                QFile::encodeName(named.startsWith('<') ? data.filePath(named.mid(1).chopped(1)) : named));
            copy = ViewingCopies::Copy(data.path(), content, "运动会.txt");
        }
        QVERIFY(QDir::setCurrent(current));
        QCOMPARE(modesUnder(start.path()), before);
        QVERIFY2(copy.startsWith(QStringLiteral("/tmp/qvstudents-%1").arg(::geteuid())), qPrintable(copy));
        QCOMPARE(TestFiles::readFile(copy), QByteArray("document"));
        QVERIFY(QFile::remove(copy));
        QDir().rmdir(QFileInfo(copy).path());
    }

    // Clearing removes every copy with the folder; a later copy makes it again.
    void viewingCopiesCleared() {
        QTemporaryDir data;
        const ScopedTempFolder temp;
        const QString content = data.filePath("C240305140000");
        writeFile(content, "document");
        const QString viewing = viewingFolder(data.path());
        QVERIFY(!ViewingCopies::Copy(data.path(), content, "运动会.txt").isEmpty());
        writeFile(viewing + "/.~lock.运动会.txt#", "a viewer's lock");
        ViewingCopies::Clear(data.path());
        QCOMPARE(modesUnder(temp.path()), QStringList());
        QCOMPARE(ViewingCopies::Copy(data.path(), content, "运动会.txt"), viewing + "/运动会.txt");
    }

    // Copies of the program on two databases run side by side: clearing for one database, by
    // whatever path leads to its folder, removes the copies made for it, and leaves those another
    // database's copy handed to its viewers.
    void viewingCopiesClearedForTheirDatabaseOnly_data() {
        QTest::addColumn<QString>("cleared");
        QTest::addColumn<QString>("kept");
        QTest::newRow("another database") << "school2"
                                          << "school1";
        QTest::newRow("the database") << "school1"
                                      << "school2";
        QTest::newRow("the database through a link") << "link"
                                                     << "school2";
    }
    void viewingCopiesClearedForTheirDatabaseOnly() {
        QFETCH(QString, cleared);
        QFETCH(QString, kept);
        QTemporaryDir data;
        const ScopedTempFolder temp;
        const QString content = data.filePath("C240305140000");
        writeFile(content, "document");
        for (const char* school : {"school1", "school2"})
            QVERIFY(QDir().mkdir(data.filePath(school)));
        QVERIFY(QFile::link(data.filePath("school1"), data.filePath("link")));
        for (const char* school : {"school1", "school2"})
            QCOMPARE(ViewingCopies::Copy(data.filePath(school), content, "家长会通知.doc"),
                     viewingFolder(data.filePath(school)) + "/家长会通知.doc");

        ViewingCopies::Clear(data.filePath(cleared));
        const QString left = QFileInfo(viewingFolder(data.filePath(kept))).fileName();
        QCOMPARE(modesUnder(temp.path()), (QStringList{left + " 0700", left + "/家长会通知.doc 0600"}));
        QCOMPARE(TestFiles::readFile(viewingFolder(data.filePath(kept)) + "/家长会通知.doc"),
                 QByteArray("document"));
    }
};

QV_TEST_GUILESS_MAIN(TestOwnerOnly)
#include "tst_owneronly.moc"
