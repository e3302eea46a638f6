#pragma once

#include "platform/base/Exceptions.h"

#include <QList>

class QSqlError;

// A database failure that carries no engine error entries (a closed dataset, a missing field).
class EDatabaseError : public Exception {
public:
    using Exception::Exception;
    QString className() const override { return QStringLiteral("EDatabaseError"); }
};

// One entry of an engine error, in the engine's numbering that the error mapper knows.
struct DbEngineErrorEntry {
    unsigned errorCode = 0;
    int category = 0;
    int subCode = 0;
    int nativeError = 0;
    QString message;
};

// A failure reported by the database itself. SQLite's result codes are translated once,
// here, into the engine codes the program's messages are keyed on.
class EDBEngineError : public EDatabaseError {
public:
    EDBEngineError(QString message, QList<DbEngineErrorEntry> entries)
        : EDatabaseError(std::move(message))
        , m_entries(std::move(entries)) {}
    QString className() const override { return QStringLiteral("EDBEngineError"); }
    const QList<DbEngineErrorEntry>& entries() const { return m_entries; }

    // The engine error for a failed SQLite call.
    static EDBEngineError fromSqlError(const QSqlError& error);
    // The engine error for a SQLite result code (primary or extended) and its message.
    static EDBEngineError fromSqlite(int resultCode, const QString& message);

    // Engine codes the program reacts to by name.
    static constexpr unsigned KeyViolation = 0x2601;
    static constexpr unsigned ForeignKeyReference = 0x2606;
    static constexpr unsigned OpenFailed = 0x2A12;
    static constexpr unsigned RecordChanged = 0x2A0B;
    static constexpr unsigned DataTooLarge = 0x272D;
    static constexpr unsigned TableBusy = 0x2803;

private:
    QList<DbEngineErrorEntry> m_entries;
};
