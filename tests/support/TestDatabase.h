#pragma once

#include <QString>
#include <QTemporaryDir>

class TDatabase;

// A fresh installation in a temporary folder, registered as the program's alias in a
// temporary alias file, and removed with the fixture; the program's kinds of record are
// registered. The layout is the real one:
//   <tmp>/data/db      the database folder (the alias)
//   <tmp>/data         the data folder above it, with DataFile/
class TestDatabase {
public:
    TestDatabase();
    ~TestDatabase();
    TestDatabase(const TestDatabase&) = delete;
    TestDatabase& operator=(const TestDatabase&) = delete;

    bool isValid() const { return m_ok; }
    const QString& error() const { return m_error; }
    QString root() const { return m_dir.path(); }
    QString databaseFolder() const;
    QString dataFolder() const;
    // The program's main database, opened from the alias.
    TDatabase& database() const;

    // Runs statements on the main database, failing the test on an error.
    void exec(const QString& sql) const;
    // The first column of the first row, or an invalid QVariant.
    QVariant value(const QString& sql) const;
    int count(const QString& sql) const;

private:
    QTemporaryDir m_dir;
    QByteArray m_oldAliasFile;
    bool m_ok = false;
    QString m_error;
};
