#include "archive/StagedFiles.h"
#include "tests/support/AnotherAccount.h"
#include "tests/support/FileSizeLimit.h"
#include "tests/support/TestFiles.h"
#include "tests/support/TestMain.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTest>

// The ledger of temporary names: what a run that never ended left is removed by its name, and
// nothing else of the folder, not even a file of the same look. What is staged is the owner's
// alone.
class TestStagedFiles : public QObject {
    Q_OBJECT

    static void touch(const QString& path) {
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
    }

private Q_SLOTS:
    void sweepRemovesOnlyRecordedLeftovers() {
        QTemporaryDir dir;
        const QString ledger = dir.filePath("staged");
        const QString folder = dir.filePath("backups");
        QVERIFY(QDir().mkpath(folder));
        touch(folder + "/.qv0000beef.tmp");
        touch(folder + "/X.DB");
        QString leftover;
        {
            const StagedFiles::LedgerScope scope(ledger);
            StagedFiles staged;
            QFile* file = staged.stage(folder + "/archive");
            QVERIFY(file);
            leftover = file->fileName();
            file->close();
            // A run killed while its file is staged leaves it: a copy stands in for it.
            QVERIFY(QFile::copy(leftover, dir.filePath("left")));
            // A run that ends normally leaves nothing, recorded or not.
            StagedFiles done;
            QVERIFY(done.stage(folder + "/other"));
            QVERIFY(done.commit());
        }
        QVERIFY(QFile::rename(dir.filePath("left"), leftover));
        // Outside the scope nothing is recorded.
        StagedFiles unrecorded;
        QFile* file = unrecorded.stage(folder + "/third");
        QVERIFY(file);
        const QString unrecordedName = file->fileName();
        file->close();

        QVERIFY(QFileInfo::exists(leftover));
        StagedFiles::SweepLedger(ledger);
        QVERIFY(!QFileInfo::exists(leftover));
        QVERIFY(!QFileInfo::exists(ledger));
        QVERIFY(QFileInfo::exists(unrecordedName));
        QVERIFY(QFileInfo::exists(folder + "/.qv0000beef.tmp"));
        QVERIFY(QFileInfo::exists(folder + "/X.DB"));
        QVERIFY(QFileInfo::exists(folder + "/other"));
    }

    // A name found taken by a file that is not ours is marked so in the ledger and kept.
    void takenNameIsNotSwept() {
        QTemporaryDir dir;
        const QString ledger = dir.filePath("staged");
        const QString foreign = dir.filePath(".qv12345678.tmp");
        touch(foreign);
        QFile ledgerFile(ledger);
        QVERIFY(ledgerFile.open(QIODevice::WriteOnly));
        ledgerFile.write(QFile::encodeName(foreign) + "\n-" + QFile::encodeName(foreign) + "\n");
        ledgerFile.close();
        StagedFiles::SweepLedger(ledger);
        QVERIFY(QFileInfo::exists(foreign));
    }

    // A copy of a folder takes its name only once whole: the free name, or the place of an earlier
    // copy of that name, whose content then goes; a file or a link at the name is left and the copy
    // refused. Nothing is left beside the name, and the copy is the owner's alone.
    void folderCopyTakesItsNameWhenWhole_data() {
        QTest::addColumn<QString>("there");
        QTest::addColumn<bool>("copied");
        QTest::newRow("a free name") << "" << true;
        QTest::newRow("an earlier copy") << "copy" << true;
        QTest::newRow("a file") << "file" << false;
        QTest::newRow("a link to a folder") << "link" << false;
    }
    void folderCopyTakesItsNameWhenWhole() {
        QFETCH(QString, there);
        QFETCH(bool, copied);
        QTemporaryDir dir;
        const QString source = dir.filePath("DataFile");
        TestFiles::writeFile(source + "/C240305140000", "document");
        TestFiles::writeFile(source + "/班级/G240305140000", "picture");
        const QString backups = dir.filePath("backups");
        QVERIFY(QDir().mkpath(backups));
        const QString target = backups + "/电子文档备份文件";
        const QString elsewhere = dir.filePath("elsewhere");
        TestFiles::writeFile(elsewhere + "/kept", "not the program's");
        if (there == "copy")
            TestFiles::writeFile(target + "/C230101000000", "an earlier document");
        else if (there == "file")
            TestFiles::writeFile(target, "a file");
        else if (there == "link")
            QVERIFY(QFile::link(elsewhere, target));

        const TestFiles::ScopedUmask masked(022);
        QCOMPARE(StagedFiles::CopyFolderWhole(source, target), copied);
        QCOMPARE(QDir(backups).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
                 QStringList{"电子文档备份文件"});
        QCOMPARE(TestFiles::modesUnder(elsewhere), QStringList{"kept 0644"});
        if (copied) {
            QCOMPARE(TestFiles::mode(target), 0700);
            QCOMPARE(TestFiles::modesUnder(target),
                     (QStringList{"C240305140000 0600", "班级 0700", "班级/G240305140000 0600"}));
        } else if (there == "file") {
            QCOMPARE(TestFiles::readFile(target), QByteArray("a file"));
        } else {
            QVERIFY(QFileInfo(target).isSymLink());
        }
    }

    // A copy the disk refuses half-way is said of the file of the copy asked for, not of the
    // staged copy that went with the failure; nothing is left beside the name.
    void refusedFolderCopyNamesTheCopyAskedFor() {
        QTemporaryDir dir;
        const QString source = dir.filePath("DataFile");
        TestFiles::writeFile(source + "/C240305140000", QByteArray(4096, 'd'));
        const QString backups = dir.filePath("backups");
        QVERIFY(QDir().mkpath(backups));
        const QString target = backups + "/电子文档备份文件";
        QString reason;
        {
            const FileSizeLimit noRoom(1024);
            QVERIFY(!StagedFiles::CopyFolderWhole(source, target, {}, &reason));
        }
        QCOMPARE(reason, "不能写入 " + QDir::toNativeSeparators(target + "/C240305140000") +
                             "：文件超过了系统允许的大小");
        QCOMPARE(QDir(backups).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
                 QStringList());
    }

    // A folder staged by a run killed before its commit goes at the next start with all it holds;
    // a folder of the same look that was not recorded stays, and a recorded name that now is a
    // link is not followed.
    void sweepRemovesARecordedFolder() {
        QTemporaryDir dir;
        const QString ledger = dir.filePath("staged");
        const QString backups = dir.filePath("backups");
        TestFiles::writeFile(backups + "/.qv0000beef.tmp/kept", "not recorded");
        const QString elsewhere = dir.filePath("elsewhere");
        TestFiles::writeFile(elsewhere + "/kept", "not the program's");
        QString leftover;
        {
            const StagedFiles::LedgerScope scope(ledger);
            StagedFiles staged;
            leftover = staged.stageFolder(backups + "/电子文档备份文件");
            QVERIFY(!leftover.isEmpty());
            QCOMPARE(TestFiles::mode(leftover), 0700);
            TestFiles::writeFile(leftover + "/班级/C240305140000", "document");
            // A run killed while its folder is staged leaves it: the folder moved away stands in.
            QVERIFY(QDir().rename(leftover, dir.filePath("left")));
        }
        QVERIFY(QDir().rename(dir.filePath("left"), leftover));
        const QString linked = backups + "/.qv11111111.tmp";
        QVERIFY(QFile::link(elsewhere, linked));
        QFile ledgerFile(ledger);
        QVERIFY(ledgerFile.open(QIODevice::Append));
        ledgerFile.write(QFile::encodeName(linked) + "\n");
        ledgerFile.close();

        StagedFiles::SweepLedger(ledger);
        QVERIFY(!QFileInfo::exists(leftover));
        QVERIFY(!QFileInfo::exists(ledger));
        QCOMPARE(TestFiles::readFile(backups + "/.qv0000beef.tmp/kept"), QByteArray("not recorded"));
        QVERIFY(QFileInfo(linked).isSymLink());
        QCOMPARE(TestFiles::readFile(elsewhere + "/kept"), QByteArray("not the program's"));
    }

    void stagedIsTheOwnersAlone_data() {
        QTest::addColumn<int>("mask");
        QTest::newRow("umask 022") << 022;
        QTest::newRow("umask 0") << 0;
        QTest::newRow("umask 0277") << 0277;
        QTest::newRow("umask 0777") << 0777;
    }
    // A restored file is live data and an archive holds every record: the folders the staging
    // makes for them are as closed to others as the files, and filled whatever the umask.
    void stagedIsTheOwnersAlone() {
        QFETCH(int, mask);
        // Root fills a folder its umask closed to its owner; the rows mean an account that cannot.
        if (mask & 0700)
            QV_AS_ANOTHER_ACCOUNT();
        QTemporaryDir dir;
        const QString folder = dir.filePath("restored/班级");
        {
            const TestFiles::ScopedUmask masked(mask);
            StagedFiles staged;
            QVERIFY(staged.makeFolder(folder));
            QFile* file = staged.stage(folder + "/C240305140000");
            QVERIFY(file);
            QVERIFY(file->write("document") > 0);
            QVERIFY(staged.commit());
        }
        QCOMPARE(TestFiles::modesUnder(dir.filePath("restored")),
                 (QStringList{"班级 0700", "班级/C240305140000 0600"}));
        QCOMPARE(TestFiles::mode(dir.filePath("restored")), 0700);
    }
};

QV_TEST_GUILESS_MAIN(TestStagedFiles)
#include "tst_stagedfiles.moc"
