#include "tests/support/SchemaFixture.h"

#include "tests/support/TestData.h"

#include "platform/db/SqlRewrite.h"
#include "platform/db/TSession.h"

#include <QDir>
#include <QFile>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>

namespace SchemaFixture {

QString LoadVersionOne(const QString& databaseFolder) {
    QFile golden(TestDataPath(QStringLiteral("schema-v1.sql")));
    if (!golden.open(QIODevice::ReadOnly))
        return QStringLiteral("cannot read ") + golden.fileName();
    if (!QDir().mkpath(databaseFolder))
        return QStringLiteral("cannot make ") + databaseFolder;
    QFile::remove(TSession::databaseFile(databaseFolder));
    return Exec(databaseFolder, SplitSqlScript(QString::fromUtf8(golden.readAll())));
}

QString Exec(const QString& databaseFolder, const QStringList& statements) {
    const QString name = QStringLiteral("schema_fixture");
    QString error;
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), name);
        db.setDatabaseName(TSession::databaseFile(databaseFolder));
        if (!db.open())
            error = db.lastError().text();
        QSqlQuery query(db);
        for (const QString& statement : statements) {
            if (error.isEmpty() && !query.exec(statement))
                error = query.lastError().text() + QStringLiteral(": ") + statement.left(120);
        }
    }
    QSqlDatabase::removeDatabase(name);
    return error;
}

QStringList Entries(const QString& folder) {
    return QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                                  QDir::Name);
}

} // namespace SchemaFixture
