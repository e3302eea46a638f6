#include "platform/files/OwnerOnly.h"
#include "tests/support/TestFiles.h"
#include "tests/support/TestMain.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTest>

#include <sys/stat.h>

using TestFiles::mode;
using TestFiles::modesUnder;
using TestFiles::ScopedUmask;
using TestFiles::writeFile;

// The program's data is the owner's alone, folders 0700 and files 0600, whatever the umask and
// the modes of what it is made from.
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
};

QV_TEST_GUILESS_MAIN(TestOwnerOnly)
#include "tst_owneronly.moc"
