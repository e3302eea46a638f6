#include "platform/files/FileRoutines.h"
#include "tests/support/AnotherAccount.h"
#include "tests/support/FileSizeLimit.h"
#include "tests/support/TestFiles.h"
#include "tests/support/TestMain.h"

#include <QDir>
#include <QFileInfo>
#include <QIODevice>
#include <QTemporaryDir>
#include <QTest>

#include <cerrno>
#include <list>
#include <optional>
#include <pwd.h>
#include <stdexcept>
#include <sys/stat.h>
#include <unistd.h>

using TestFiles::readFile;
using TestFiles::writeFile;

// The copies and renames the archive, the maintenance and the windows share.
class TestFileRoutines : public QObject {
    Q_OBJECT

private Q_SLOTS:
    // What QFile::rename refuses: the target is replaced, in one step.
    void renameOverReplacesTheTarget() {
        QTemporaryDir dir;
        writeFile(dir.filePath("new"), "new");
        writeFile(dir.filePath("old"), "old");
        QVERIFY(RenameOver(dir.filePath("new"), dir.filePath("old")));
        QCOMPARE(readFile(dir.filePath("old")), QByteArray("new"));
        QVERIFY(!QFileInfo::exists(dir.filePath("new")));
        QVERIFY(!RenameOver(dir.filePath("missing"), dir.filePath("old")));
        QCOMPARE(readFile(dir.filePath("old")), QByteArray("new"));
    }

    // A folder variable named from the folder the program was started from is dropped or
    // replaced, one named by its full path kept: the temporary folder, the base-directory
    // folders and lists, the home (from the password database where it is relative or missing).
    void folderVariablesLeadNowhereRelative_data() {
        QTest::addColumn<QByteArray>("variable");
        QTest::addColumn<QByteArray>("value");
        QTest::addColumn<QByteArray>("settled");
        const QByteArray home = QFile::encodeName(QString::fromLocal8Bit(::getpwuid(::geteuid())->pw_dir));
        const QByteArray unset;
        QTest::newRow("a relative temporary folder")
            << QByteArray("TMPDIR") << QByteArray("tmp") << QByteArray("/tmp");
        QTest::newRow("a relative runtime folder")
            << QByteArray("XDG_RUNTIME_DIR") << QByteArray("run") << unset;
        QTest::newRow("a relative configuration folder")
            << QByteArray("XDG_CONFIG_HOME") << QByteArray("./cfg") << unset;
        QTest::newRow("a full configuration folder")
            << QByteArray("XDG_CONFIG_HOME") << QByteArray("/srv/cfg") << QByteArray("/srv/cfg");
        QTest::newRow("a list with a relative folder")
            << QByteArray("XDG_DATA_DIRS") << QByteArray("share:/usr/share::/opt/share")
            << QByteArray("/usr/share:/opt/share");
        QTest::newRow("a list of relative folders")
            << QByteArray("XDG_CONFIG_DIRS") << QByteArray("etc") << unset;
        QTest::newRow("a relative home") << QByteArray("HOME") << QByteArray("relhome") << home;
        QTest::newRow("no home") << QByteArray("HOME") << unset << home;
        QTest::newRow("a full home") << QByteArray("HOME") << QByteArray("/srv/home")
                                     << QByteArray("/srv/home");
    }
    void folderVariablesLeadNowhereRelative() {
        QFETCH(QByteArray, variable);
        QFETCH(QByteArray, value);
        QFETCH(QByteArray, settled);
        // Every variable the routine settles given back as it was.
        std::list<TestFiles::ScopedVariable> kept;
        for (const char* name : {"TMPDIR", "HOME", "XDG_RUNTIME_DIR", "XDG_CONFIG_HOME", "XDG_DATA_HOME",
                                 "XDG_CACHE_HOME", "XDG_STATE_HOME", "XDG_CONFIG_DIRS", "XDG_DATA_DIRS"})
            kept.emplace_back(name, qgetenv(name));
        const TestFiles::ScopedVariable given(variable.constData(), value);
        SettleFolderVariables();
        QCOMPARE(qEnvironmentVariableIsSet(variable.constData()), !settled.isNull());
        QCOMPARE(qgetenv(variable.constData()), settled);
    }

    // A copy that fails names the side that failed with the system's reason, and leaves the
    // target as it was and nothing beside it: a source that cannot be read (the process's own
    // memory reads as no file does), a target the disk refuses (no file may grow).
    void replaceFileSaysWhy_data() {
        QTest::addColumn<bool>("unreadable");
        QTest::addColumn<QString>("reason"); // %1: the source, %2: the target
        QTest::newRow("a source that cannot be read") << true << "不能读取 %1：磁盘读写错误";
        QTest::newRow("a target the disk refuses") << false << "不能写入 %2：文件超过了系统允许的大小";
    }
    void replaceFileSaysWhy() {
        QFETCH(bool, unreadable);
        QFETCH(QString, reason);
        QTemporaryDir dir;
        const QString source = unreadable ? QStringLiteral("/proc/self/mem") : dir.filePath("source");
        if (!unreadable)
            writeFile(source, QByteArray(4096, 'x'));
        const QString target = dir.filePath("目标");
        writeFile(target, "old");
        QString why;
        bool copied = true;
        {
            std::optional<FileSizeLimit> noRoom;
            if (!unreadable)
                noRoom.emplace(0);
            copied = ReplaceFile(source, target, &why);
        }
        QVERIFY(!copied);
        QCOMPARE(why, reason.replace("%1", source).replace("%2", target));
        QCOMPARE(readFile(target), QByteArray("old"));
        QCOMPARE(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden).size(), unreadable ? 1 : 2);
    }

    // A file the user asks for (a printout, an export) takes its name only once whole, with the
    // mode of any new file of the user's; written in part, refused by the disk, or given nothing
    // to hold, it leaves an earlier file of that name as it was and nothing beside it.
    void outputFileWholeOrNothing_data() {
        QTest::addColumn<QString>("ending"); // how the writing ends
        QTest::addColumn<QString>("reason"); // %1: the file
        QTest::newRow("written whole") << "whole"
                                       << "";
        QTest::newRow("a disk that refuses it") << "refused"
                                                << "不能写入 %1：文件超过了系统允许的大小";
        QTest::newRow("nothing to write") << "nothing"
                                          << "";
        QTest::newRow("broken off") << "thrown"
                                    << "";
    }
    void outputFileWholeOrNothing() {
        QFETCH(QString, ending);
        QFETCH(QString, reason);
        QTemporaryDir dir;
        const QString target = dir.filePath("名单.pdf");
        writeFile(target, "earlier");
        // More than a block, so that the bytes go out while they are written.
        const QByteArray bytes(200 * 1024, 'p');
        const mode_t mask = ::umask(027);
        QString why;
        bool written = false;
        bool thrown = false;
        try {
            std::optional<FileSizeLimit> noRoom;
            if (ending == "refused")
                noRoom.emplace(64 * 1024);
            written = WriteOutputFileWhole(
                target,
                [&](QIODevice& file) {
                    file.write(bytes);
                    if (ending == "thrown")
                        throw std::runtime_error("broken off");
                    return ending != "nothing";
                },
                &why);
        } catch (const std::runtime_error&) {
            thrown = true;
        }
        ::umask(mask);
        QCOMPARE(written, ending == "whole");
        QCOMPARE(thrown, ending == "thrown");
        if (!thrown)
            QCOMPARE(why, reason.arg(target));
        QCOMPARE(readFile(target), written ? bytes : QByteArray("earlier"));
        QCOMPARE(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden), QStringList{"名单.pdf"});
        struct stat info {};
        QCOMPARE(::stat(QFile::encodeName(target).constData(), &info), 0);
        if (written)
            QCOMPARE(info.st_mode & 0777, mode_t(0640));
    }

    void copyFolder() {
        QTemporaryDir dir;
        const QString source = dir.filePath(QStringLiteral("DataFile"));
        writeFile(source + QStringLiteral("/E240101120000.jpg"), "photo");
        writeFile(source + QStringLiteral("/学生/文档.doc"), "new document");
        writeFile(source + QStringLiteral("/a/b/c/deep.txt"), "deep");
        QDir(source).mkpath(QStringLiteral("empty"));

        // Into an existing destination: files of the same name are replaced, others stay.
        const QString existing = dir.filePath(QStringLiteral("backup/DataFile"));
        writeFile(existing + QStringLiteral("/学生/文档.doc"), "old document, longer than the new one");
        writeFile(existing + QStringLiteral("/kept.txt"), "kept");
        QVERIFY(CopyFolder(source, existing));
        QCOMPARE(readFile(existing + QStringLiteral("/学生/文档.doc")), QByteArray("new document"));
        QCOMPARE(readFile(existing + QStringLiteral("/E240101120000.jpg")), QByteArray("photo"));
        QCOMPARE(readFile(existing + QStringLiteral("/a/b/c/deep.txt")), QByteArray("deep"));
        QCOMPARE(readFile(existing + QStringLiteral("/kept.txt")), QByteArray("kept"));
        QVERIFY(QFileInfo(existing + QStringLiteral("/empty")).isDir());
        QCOMPARE(QDir(existing).entryList(QDir::Files | QDir::Hidden).size(), 2);

        // Into a destination whose folders do not exist yet.
        const QString fresh = dir.filePath(QStringLiteral("new/level/DataFile"));
        QVERIFY(CopyFolder(source, fresh));
        QCOMPARE(readFile(fresh + QStringLiteral("/学生/文档.doc")), QByteArray("new document"));
    }

    // The folders made on the way to a folder that is to be filled: whatever the umask, each can
    // be filled by its owner, and a folder that was there keeps its mode.
    void madeFoldersCanBeFilled_data() {
        QTest::addColumn<int>("mask");
        QTest::addColumn<QStringList>("modes");
        QTest::newRow("umask 022") << 022 << QStringList{"kept 0750", "kept/a 0755", "kept/a/b 0755"};
        QTest::newRow("umask 077") << 077 << QStringList{"kept 0750", "kept/a 0700", "kept/a/b 0700"};
        QTest::newRow("umask 0277") << 0277 << QStringList{"kept 0750", "kept/a 0700", "kept/a/b 0700"};
        QTest::newRow("umask 0777") << 0777 << QStringList{"kept 0750", "kept/a 0700", "kept/a/b 0700"};
    }
    void madeFoldersCanBeFilled() {
        QFETCH(int, mask);
        QFETCH(QStringList, modes);
        // Root fills any folder; the rows mean an account whose umask can close a folder to it.
        if (mask & 0700)
            QV_AS_ANOTHER_ACCOUNT();
        QTemporaryDir dir;
        QVERIFY(QDir().mkdir(dir.filePath("kept")));
        QCOMPARE(::chmod(QFile::encodeName(dir.filePath("kept")).constData(), 0750), 0);
        {
            const TestFiles::ScopedUmask masked(mask);
            QCOMPARE(MakeFillableFolders(dir.filePath("kept/a/b")), 0);
            QCOMPARE(MakeFillableFolders(dir.filePath("kept/a/b")), 0);
            writeFile(dir.filePath("kept/a/b/photo.jpg"), "photo");
        }
        // Its mode is the umask's, which may leave it unreadable to its owner too.
        QCOMPARE(QFileInfo(dir.filePath("kept/a/b/photo.jpg")).size(), 5);
        QVERIFY(QFile::remove(dir.filePath("kept/a/b/photo.jpg")));
        QCOMPARE(TestFiles::modesUnder(dir.path()), modes);
        writeFile(dir.filePath("file"), "in the way");
        QCOMPARE(MakeFillableFolders(dir.filePath("file")), ENOTDIR);
        QCOMPARE(MakeFillableFolders(dir.filePath("file/a")), ENOTDIR);
    }

    void copyFolderRefuses() {
        QTemporaryDir dir;
        const QString source = dir.filePath(QStringLiteral("src"));
        writeFile(source + QStringLiteral("/a.txt"), "a");
        QVERIFY(!CopyFolder(dir.filePath(QStringLiteral("missing")), dir.filePath(QStringLiteral("dst"))));
        QVERIFY(!QFileInfo::exists(dir.filePath(QStringLiteral("dst"))));
        QVERIFY(!CopyFolder(source + QStringLiteral("/a.txt"), dir.filePath(QStringLiteral("dst"))));
        QVERIFY(!CopyFolder(QString(), dir.filePath(QStringLiteral("dst"))));
        // A copy into itself would never end.
        QVERIFY(!CopyFolder(source, source + QStringLiteral("/inner")));
        QVERIFY(!CopyFolder(source, source));
        QVERIFY(!QFileInfo::exists(source + QStringLiteral("/inner")));
        // A file in the way of a folder fails the copy.
        writeFile(dir.filePath(QStringLiteral("blocked")), "file");
        QVERIFY(!CopyFolder(source, dir.filePath(QStringLiteral("blocked"))));
    }
};

QV_TEST_GUILESS_MAIN(TestFileRoutines)
#include "tst_fileroutines.moc"
