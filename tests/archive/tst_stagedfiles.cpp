#include "archive/StagedFiles.h"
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

    void stagedIsTheOwnersAlone_data() {
        QTest::addColumn<int>("mask");
        QTest::newRow("umask 022") << 022;
        QTest::newRow("umask 0") << 0;
    }
    // A restored file is live data and an archive holds every record: the folders the staging
    // makes for them are as closed to others as the files.
    void stagedIsTheOwnersAlone() {
        QFETCH(int, mask);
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
