#include "tests/support/TestFiles.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QTest>

#include <sys/stat.h>
#include <unistd.h>

namespace TestFiles {

void writeFile(const QString& path, const QByteArray& bytes, const QDateTime& modified) {
    QVERIFY2(QDir().mkpath(QFileInfo(path).absolutePath()), qPrintable(path));
    QFile file(path);
    QVERIFY2(file.open(QIODevice::WriteOnly), qPrintable(path));
    QCOMPARE(file.write(bytes), bytes.size());
    // Written out before the time is set, which a later write on closing would move again.
    QVERIFY(file.flush());
    if (modified.isValid())
        QVERIFY(file.setFileTime(modified, QFileDevice::FileModificationTime));
}

QByteArray readFile(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

int mode(const QString& path) {
    struct stat info {};
    return ::stat(QFile::encodeName(path).constData(), &info) == 0 ? int(info.st_mode & 0777) : -1;
}

QStringList modesUnder(const QString& folder) {
    QStringList modes;
    QDirIterator entries(folder, QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                         QDirIterator::Subdirectories);
    while (entries.hasNext()) {
        const QString path = entries.next();
        modes << QDir(folder).relativeFilePath(path) + QStringLiteral(" 0%1").arg(mode(path), 3, 8);
    }
    modes.sort();
    return modes;
}

QString viewingFolder() {
    return QDir(QDir::tempPath()).filePath(QStringLiteral("qvstudents-%1").arg(::geteuid()));
}

ScopedUmask::ScopedUmask(int mask)
    : m_previous(int(::umask(mode_t(mask)))) {}

ScopedUmask::~ScopedUmask() {
    ::umask(mode_t(m_previous));
}

ScopedTempFolder::ScopedTempFolder()
    : m_previous(qgetenv("TMPDIR"))
    , m_wasSet(qEnvironmentVariableIsSet("TMPDIR")) {
    QVERIFY(m_dir.isValid());
    qputenv("TMPDIR", QFile::encodeName(m_dir.path()));
}

ScopedTempFolder::~ScopedTempFolder() {
    if (m_wasSet)
        qputenv("TMPDIR", m_previous);
    else
        qunsetenv("TMPDIR");
}

} // namespace TestFiles
