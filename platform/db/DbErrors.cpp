#include "platform/db/DbErrors.h"

#include <QSqlError>

namespace {

// SQLite primary result codes (sqlite3.h) that have an engine counterpart.
constexpr int SqliteBusy = 5;
constexpr int SqliteLocked = 6;
constexpr int SqliteCantOpen = 14;
constexpr int SqliteTooBig = 18;
constexpr int SqliteConstraint = 19;
constexpr int SqliteNotADb = 26;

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
    default:
        // Unlisted: the mapper shows its general prompt and the details, SQLite's code among them.
        e.nativeError = sqliteCode;
        break;
    }
    return e;
}

} // namespace

EDBEngineError EDBEngineError::fromSqlite(int resultCode, const QString& message) {
    return EDBEngineError(message, {entryFor(resultCode, message)});
}

EDBEngineError EDBEngineError::fromSqlError(const QSqlError& error) {
    bool ok = false;
    const int code = error.nativeErrorCode().toInt(&ok);
    QString text = error.databaseText();
    if (text.isEmpty())
        text = error.text();
    return EDBEngineError(text, {entryFor(ok ? code : 1, text)});
}
