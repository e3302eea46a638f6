#include "platform/db/DatabaseCheck.h"

#include <QFileInfo>
#include <QSet>
#include <QSqlDatabase>
#include <QSqlQuery>

bool IsSoundDatabase(const QString& file, const QStringList& requiredTables) {
    if (!QFileInfo(file).isFile())
        return false;
    static int counter = 0;
    const QString connection = QStringLiteral("qv_database_check_%1").arg(++counter);
    bool sound = false;
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), connection);
        db.setDatabaseName(file);
        if (db.open()) {
            QSqlQuery check(db);
            QStringList findings;
            if (check.exec(QStringLiteral("PRAGMA integrity_check"))) {
                while (check.next())
                    findings << check.value(0).toString();
            }
            QSet<QString> tables;
            QSqlQuery names(db);
            if (names.exec(QStringLiteral("SELECT name FROM sqlite_master WHERE type = 'table'"))) {
                while (names.next())
                    tables.insert(names.value(0).toString().toUpper());
            }
            sound = findings == QStringList{QStringLiteral("ok")};
            for (const QString& table : requiredTables)
                sound = sound && tables.contains(table);
            db.close();
        }
    }
    QSqlDatabase::removeDatabase(connection);
    return sound;
}

int StoredSchemaVersion(const QString& file) {
    static int counter = 0;
    const QString connection = QStringLiteral("qv_database_version_%1").arg(++counter);
    int version = -1;
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), connection);
        db.setDatabaseName(file);
        db.setConnectOptions(QStringLiteral("QSQLITE_OPEN_READONLY"));
        if (db.open()) {
            QSqlQuery query(db);
            if (query.exec(QStringLiteral("PRAGMA user_version")) && query.next())
                version = query.value(0).toInt();
            db.close();
        }
    }
    QSqlDatabase::removeDatabase(connection);
    return version;
}
