#pragma once

#include <QByteArray>
#include <QDateTime>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>

// The files the tests lay out and read back, with Qt Core alone, so that the data layers' tests
// use them as the window tests do.
namespace TestFiles {

// Writes the bytes into the file, its folder made first, and gives it the modification time when
// one is given; the test fails when it cannot.
void writeFile(const QString& path, const QByteArray& bytes, const QDateTime& modified = {});
// The bytes of the file; none when there is no such file.
QByteArray readFile(const QString& path);
// The permission bits of the file or folder, as stat(2) gives them (0600); -1 when it is missing.
int mode(const QString& path);
// Every entry under the folder, its sub-folders' included, as "path 0600" with the path
// relative to the folder, in order of the paths.
QStringList modesUnder(const QString& folder);

// The folder in the temporary folder (TMPDIR) where the program keeps the copies it hands to
// viewers.
QString viewingFolder();

// The process's umask set while it lives, and the one before given back however the test leaves
// the scope, a failed check included.
class ScopedUmask {
public:
    explicit ScopedUmask(int mask);
    ~ScopedUmask();
    ScopedUmask(const ScopedUmask&) = delete;
    ScopedUmask& operator=(const ScopedUmask&) = delete;

    // The umask the process had before.
    int previous() const { return m_previous; }

private:
    int m_previous;
};

// The temporary folder (TMPDIR) a fresh folder of the test's own while it lives, and the one
// before given back however the test leaves the scope.
class ScopedTempFolder {
public:
    ScopedTempFolder();
    ~ScopedTempFolder();
    ScopedTempFolder(const ScopedTempFolder&) = delete;
    ScopedTempFolder& operator=(const ScopedTempFolder&) = delete;

    QString path() const { return m_dir.path(); }

private:
    QTemporaryDir m_dir;
    QByteArray m_previous;
    bool m_wasSet;
};

} // namespace TestFiles
