#include "platform/db/DbErrors.h"

#include "platform/files/FileFailure.h"

#include <QDir>
#include <QFileInfo>

#include <QSqlDriver>
#include <QSqlError>
#include <sqlite3.h>

namespace {

// SQLite primary result codes (sqlite3.h) that have an engine counterpart.
constexpr int SqliteBusy = 5;
constexpr int SqliteLocked = 6;
constexpr int SqliteReadOnly = 8;
constexpr int SqliteIoErr = 10;
constexpr int SqliteFull = 13;
constexpr int SqliteCantOpen = 14;
constexpr int SqliteTooBig = 18;
constexpr int SqliteConstraint = 19;
constexpr int SqliteNotADb = 26;
// Extended codes of a failed read.
constexpr int SqliteIoErrRead = SqliteIoErr | (1 << 8);
constexpr int SqliteIoErrShortRead = SqliteIoErr | (2 << 8);
// The database file's path names another file than the connection has open.
constexpr int SqliteReadOnlyDbMoved = SqliteReadOnly | (4 << 8);

DbEngineErrorEntry entryFor(int sqliteCode, const QString& text) {
    DbEngineErrorEntry e;
    e.message = text;
    auto set = [&e](unsigned code) {
        e.errorCode = code;
        e.category = int(code >> 8);
        e.subCode = int(code & 0xFF);
    };
    // Extended codes carry the primary code in their low byte.
    switch (sqliteCode & 0xFF) {
    case SqliteConstraint:
        if (text.contains(QLatin1String("FOREIGN KEY"), Qt::CaseInsensitive))
            set(EDBEngineError::ForeignKeyReference);
        else if (text.contains(QLatin1String("UNIQUE"), Qt::CaseInsensitive) ||
                 text.contains(QLatin1String("PRIMARY KEY"), Qt::CaseInsensitive))
            set(EDBEngineError::KeyViolation);
        else
            e.nativeError = sqliteCode;
        break;
    case SqliteCantOpen:
    case SqliteNotADb:
        set(EDBEngineError::OpenFailed);
        break;
    case SqliteTooBig:
        set(EDBEngineError::DataTooLarge);
        break;
    case SqliteBusy:
    case SqliteLocked:
        set(EDBEngineError::TableBusy);
        break;
    case SqliteReadOnly:
    case SqliteIoErr:
    case SqliteFull:
        set(EDBEngineError::WriteFailed);
        e.nativeError = sqliteCode;
        break;
    default:
        // Unlisted: the mapper shows its general prompt and the details, SQLite's code among them.
        e.nativeError = sqliteCode;
        break;
    }
    return e;
}

} // namespace

EDBEngineError EDBEngineError::fromSqlite(int resultCode, const QString& message, sqlite3* connection) {
    EDBEngineError error(message, {entryFor(resultCode, message)});
    if (error.m_entries.first().errorCode != WriteFailed)
        return error;
    if (connection) {
        error.m_systemError = sqlite3_system_errno(connection);
        if (const char* file = sqlite3_db_filename(connection, "main"))
            error.m_databaseFile = QString::fromUtf8(file);
    }
    error.setCause(error.diskFailure(resultCode));
    return error;
}

EDBEngineError EDBEngineError::folderMoved(const QString& folder) {
    const QString text = DatabaseFolderMovedText(folder);
    EDBEngineError error(text, {entryFor(SqliteReadOnlyDbMoved, text)});
    error.setCause(text);
    return error;
}

QString EDBEngineError::diskFailure(int resultCode) const {
    if (resultCode == SqliteReadOnlyDbMoved)
        return DatabaseFolderMovedText(QFileInfo(m_databaseFile).path());
    QString reason;
    if ((resultCode & 0xFF) == SqliteFull)
        // SQLite takes the system's "no space" for a full database and keeps no error number.
        reason = QStringLiteral("磁盘已满");
    else if (m_systemError != 0)
        reason = SystemReason(m_systemError);
    else if ((resultCode & 0xFF) == SqliteReadOnly)
        reason = QStringLiteral("数据库文件是只读的");
    else
        reason = message();
    // A read the disk failed is no write: the office is told which it was.
    const bool read = resultCode == SqliteIoErrRead || resultCode == SqliteIoErrShortRead;
    const QString file = m_databaseFile.isEmpty() ? QStringLiteral("?") : m_databaseFile;
    return (read ? QStringLiteral("数据库“%1”不能读取：%2") : QStringLiteral("数据库“%1”不能写入：%2"))
        .arg(file, reason);
}

EDBEngineError EDBEngineError::fromSqlError(const QSqlError& error, const QSqlDriver* driver) {
    bool ok = false;
    int code = error.nativeErrorCode().toInt(&ok);
    if (!ok)
        code = 1;
    QString text = error.databaseText();
    if (text.isEmpty())
        text = error.text();
    sqlite3* connection = nullptr;
    if (driver) {
        const QVariant handle = driver->handle();
        if (handle.isValid() && qstrcmp(handle.typeName(), "sqlite3*") == 0)
            connection = *static_cast<sqlite3* const*>(handle.constData());
    }
    // The connection's extended code says more than the driver's primary one.
    if (connection && (sqlite3_extended_errcode(connection) & 0xFF) == (code & 0xFF))
        code = sqlite3_extended_errcode(connection);
    return fromSqlite(code, text, connection);
}

QString DatabaseWriteFailure(const std::exception& error) {
    const auto* engine = dynamic_cast<const EDBEngineError*>(&error);
    return engine ? engine->cause() : QString();
}

QString DatabaseFolderMovedText(const QString& folder) {
    return QStringLiteral(
               "数据库文件夹“%1”已不是本程序打开时的文件夹（它已被移动、更名或删除），请关闭程序后重新启动")
        .arg(QDir::toNativeSeparators(folder));
}
