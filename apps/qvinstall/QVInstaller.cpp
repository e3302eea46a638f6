#include "apps/qvinstall/QVInstaller.h"

#include "platform/db/TSession.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QTemporaryFile>

namespace QVInstaller {

QStringList SplitStatements(const QString& script)
{
    QStringList out;
    QString current;
    bool inLiteral = false;
    for (qsizetype i = 0; i < script.size(); ++i) {
        const QChar c = script.at(i);
        if (!inLiteral && c == QLatin1Char('-') && i + 1 < script.size() && script.at(i + 1) == QLatin1Char('-')) {
            while (i < script.size() && script.at(i) != QLatin1Char('\n'))
                ++i;
            current += QLatin1Char('\n');
            continue;
        }
        if (c == QLatin1Char('\''))
            inLiteral = !inLiteral;
        if (!inLiteral && c == QLatin1Char(';')) {
            if (!current.trimmed().isEmpty())
                out << current.trimmed();
            current.clear();
            continue;
        }
        current += c;
    }
    if (!current.trimmed().isEmpty())
        out << current.trimmed();
    return out;
}

QStringList Statements()
{
    QStringList all;
    for (const char* name : {":/install/schema.sql", ":/install/rows.sql"}) {
        QFile f(QString::fromLatin1(name));
        if (f.open(QIODevice::ReadOnly))
            all += SplitStatements(QString::fromUtf8(f.readAll()));
    }
    return all;
}

namespace {

QString buildDatabase(const QString& file)
{
    const QString connectionName = QStringLiteral("qvinstall");
    QString error;
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), connectionName);
        db.setDatabaseName(file);
        if (!db.open()) {
            error = db.lastError().text();
        } else {
            QSqlQuery q(db);
            q.exec(QStringLiteral("PRAGMA journal_mode=DELETE"));
            db.transaction();
            for (const QString& statement : Statements()) {
                if (!q.exec(statement)) {
                    error = q.lastError().text() + QStringLiteral("\n") + statement.left(200);
                    break;
                }
            }
            if (error.isEmpty() && !db.commit())
                error = db.lastError().text();
            if (!error.isEmpty())
                db.rollback();
            q.finish();
            db.close();
        }
    }
    QSqlDatabase::removeDatabase(connectionName);
    return error;
}

} // namespace

Result Install(const QString& folder, bool force, const QString& alias)
{
    const QString target = TSession::databaseFile(folder);
    if (QFileInfo::exists(target) && !force)
        return {false, QStringLiteral("数据库已经存在: %1 (用 --force 覆盖)").arg(QDir::toNativeSeparators(target))};
    if (!QDir().mkpath(folder))
        return {false, QStringLiteral("不能建立数据库文件夹: %1").arg(QDir::toNativeSeparators(folder))};

    // Built beside the target under a temporary name, then renamed into place.
    QTemporaryFile temp(QDir(folder).filePath(QStringLiteral("install-XXXXXX.tmp")));
    if (!temp.open())
        return {false, QStringLiteral("不能写入数据库文件夹: %1").arg(QDir::toNativeSeparators(folder))};
    temp.close();
    const QString error = buildDatabase(temp.fileName());
    if (!error.isEmpty())
        return {false, QStringLiteral("建立数据库表失败: %1").arg(error)};
    if (QFileInfo::exists(target) && !QFile::remove(target))
        return {false, QStringLiteral("不能替换数据库文件: %1").arg(QDir::toNativeSeparators(target))};
    if (!QFile::rename(temp.fileName(), target))
        return {false, QStringLiteral("不能写入数据库文件: %1").arg(QDir::toNativeSeparators(target))};
    temp.setAutoRemove(false);

    // Attachments and student photographs live in DataFile beside the database folder. Both
    // folders are the owner's alone: the database holds the users' passwords, DataFile the
    // students' photographs and documents.
    QDir parent(QFileInfo(QDir(folder).absolutePath()).absolutePath());
    parent.mkpath(QStringLiteral("DataFile"));
    constexpr QFile::Permissions ownerOnly = QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner;
    for (const QString& made : {folder, parent.filePath(QStringLiteral("DataFile"))}) {
        if (!QFile::setPermissions(made, ownerOnly))
            return {false, QStringLiteral("不能设置文件夹权限: %1").arg(QDir::toNativeSeparators(made))};
    }

    if (!alias.isEmpty() && !TSession::registerAlias(alias, folder))
        return {false, QStringLiteral("不能登记数据库别名: %1").arg(TSession::aliasFile())};
    return {true, QStringLiteral("数据库已安装到 %1").arg(QDir::toNativeSeparators(QDir(folder).absolutePath()))};
}

Result Ensure(const QString& folder, const QString& alias)
{
    if (TSession::aliasExists(alias))
        return {true, QStringLiteral("数据库别名 %1 已登记: %2").arg(alias, QDir::toNativeSeparators(TSession::aliasPath(alias)))};
    if (QFileInfo(TSession::databaseFile(folder)).isFile()) {
        // The data is there but the alias went missing: name it again, keeping the data.
        if (!TSession::registerAlias(alias, folder))
            return {false, QStringLiteral("不能登记数据库别名: %1").arg(TSession::aliasFile())};
        return {true, QStringLiteral("数据库别名 %1 重新登记到 %2").arg(alias, QDir::toNativeSeparators(folder))};
    }
    return Install(folder, false, alias);
}

} // namespace QVInstaller
