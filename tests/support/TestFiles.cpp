#include "tests/support/TestFiles.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QTest>

#include <functional>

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

namespace {

// Every entry under the folder, by its path from the folder and what describe says of it (none
// where it says nothing), sorted.
QStringList describedUnder(const QString& folder, const std::function<QString(const QString&)>& describe) {
    QStringList described;
    QDirIterator entries(folder, QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                         QDirIterator::Subdirectories);
    while (entries.hasNext()) {
        const QString path = entries.next();
        if (const QString what = describe(path); !what.isNull())
            described << QDir(folder).relativeFilePath(path) + QLatin1Char(' ') + what;
    }
    described.sort();
    return described;
}

} // namespace

QStringList modesUnder(const QString& folder) {
    return describedUnder(folder,
                          [](const QString& path) { return QStringLiteral("0%1").arg(mode(path), 3, 8); });
}

QStringList ownersUnder(const QString& folder) {
    return describedUnder(folder, [](const QString& path) {
        struct stat info {};
        if (::lstat(QFile::encodeName(path).constData(), &info) != 0)
            return QString();
        return QStringLiteral("%1 0%2").arg(info.st_uid).arg(int(info.st_mode & 0777), 3, 8);
    });
}

QString picturePath(const QString& fileName) {
    const QString folder = QStringLiteral(QV_BUILD_DIR "/test-pictures");
    if (!QDir().mkpath(folder))
        qFatal("cannot make the pictures' folder %s", qPrintable(folder));
    return folder + QLatin1Char('/') + fileName;
}

QString viewingFolder(const QString& databaseFolder) {
    struct stat database {};
    if (::stat(QFile::encodeName(databaseFolder).constData(), &database) != 0)
        qFatal("no database folder %s", qPrintable(databaseFolder));
    return QDir(QDir::tempPath())
        .filePath(QStringLiteral("qvstudents-%1-%2-%3")
                      .arg(::geteuid())
                      .arg(quint64(database.st_dev))
                      .arg(quint64(database.st_ino)));
}

ScopedUmask::ScopedUmask(int mask)
    : m_previous(int(::umask(mode_t(mask)))) {}

ScopedUmask::~ScopedUmask() {
    ::umask(mode_t(m_previous));
}

QString noOtherAccount() {
    return ::geteuid() == 0 ? QString() : QStringLiteral("only root can give a file to another account");
}

void giveToOtherAccount(const QString& path) {
    QVERIFY2(::lchown(QFile::encodeName(path).constData(), OtherAccount, OtherAccount) == 0,
             qPrintable(path));
}

ScopedVariable::ScopedVariable(const char* name, const QByteArray& value)
    : m_name(name)
    , m_previous(qgetenv(name))
    , m_wasSet(qEnvironmentVariableIsSet(name)) {
    if (value.isNull())
        qunsetenv(name);
    else
        qputenv(name, value);
}

ScopedVariable::~ScopedVariable() {
    if (m_wasSet)
        qputenv(m_name, m_previous);
    else
        qunsetenv(m_name);
}

ScopedTempFolder::ScopedTempFolder()
    : m_variable("TMPDIR", QFile::encodeName(m_dir.path())) {
    QVERIFY(m_dir.isValid());
}

} // namespace TestFiles
