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

// Every entry under the folder as modesUnder gives it, its owner's user id before its mode
// ("a/b 12345 0644"), and a link as itself, not what it leads to.
QStringList ownersUnder(const QString& folder);

// Where a test leaves a picture of a window for a person to look at: the file of that name in
// the build's folder test-pictures, made when missing. Never a fixed name in the shared temporary
// folder, where a file another account's run left cannot be replaced.
QString picturePath(const QString& fileName);

// The folder in the temporary folder (TMPDIR) where the program keeps the copies it hands to
// viewers from the database in the folder: named by the account and the folder's device and node.
QString viewingFolder(const QString& databaseFolder);

// A user id of no account of the test machine: what another account leaves is given to it. Only
// root can give away a file; a test that needs to skips elsewhere, with the reason
// noOtherAccount gives (empty when the test runs as root).
inline constexpr unsigned OtherAccount = 12345;
QString noOtherAccount();
// Gives the file, folder or link (not what it leads to) to the other account; the test fails
// when it cannot.
void giveToOtherAccount(const QString& path);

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

// An environment variable set (or, given a null value, unset) while it lives, and the value
// before given back however the test leaves the scope.
class ScopedVariable {
public:
    ScopedVariable(const char* name, const QByteArray& value);
    ~ScopedVariable();
    ScopedVariable(const ScopedVariable&) = delete;
    ScopedVariable& operator=(const ScopedVariable&) = delete;

private:
    const char* m_name;
    QByteArray m_previous;
    bool m_wasSet;
};

// The temporary folder (TMPDIR) a fresh folder of the test's own while it lives, and the one
// before given back however the test leaves the scope.
class ScopedTempFolder {
public:
    ScopedTempFolder();

    QString path() const { return m_dir.path(); }

private:
    QTemporaryDir m_dir;
    ScopedVariable m_variable;
};

} // namespace TestFiles
