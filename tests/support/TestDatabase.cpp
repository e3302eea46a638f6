#include "tests/support/TestDatabase.h"

#include "apps/qvinstall/QVInstaller.h"
#include "apps/qvstudents/ProgramKinds.h"
#include "platform/db/SqlRewrite.h"
#include "platform/db/TDatabase.h"
#include "platform/db/TSession.h"

#include <QDir>
#include <QSqlQuery>
#include <QTest>

TestDatabase::TestDatabase() {
    m_oldAliasFile = qgetenv("QV_ALIAS_FILE");
    qputenv("QV_ALIAS_FILE", QDir(m_dir.path()).filePath(QStringLiteral("aliases.ini")).toLocal8Bit());
    TDatabase::closeAll();
    // What hangs on each kind of record, as the program registers it: deletes, purges and the
    // start-up recovery walk it.
    RegisterProgramKinds();
    const auto result = QVInstaller::Install(databaseFolder(), false, TSession::MainAlias);
    m_ok = result.ok;
    m_error = result.message;
}

TestDatabase::~TestDatabase() {
    TDatabase::closeAll();
    if (m_oldAliasFile.isNull())
        qunsetenv("QV_ALIAS_FILE");
    else
        qputenv("QV_ALIAS_FILE", m_oldAliasFile);
}

QString TestDatabase::databaseFolder() const {
    return QDir(m_dir.path()).filePath(QStringLiteral("data/db"));
}

QString TestDatabase::dataFolder() const {
    return QDir(m_dir.path()).filePath(QStringLiteral("data"));
}

TDatabase& TestDatabase::database() const {
    return TDatabase::byName(TSession::MainDatabaseName);
}

void TestDatabase::exec(const QString& sql) const {
    for (const QString& statement : SplitSqlScript(sql))
        database().exec(statement);
    // A test may have created tables: column kinds are read afresh.
    database().reloadCatalog();
}

QVariant TestDatabase::value(const QString& sql) const {
    QSqlQuery q = database().exec(sql);
    return q.next() ? q.value(0) : QVariant();
}

int TestDatabase::count(const QString& sql) const {
    return value(sql).toInt();
}
