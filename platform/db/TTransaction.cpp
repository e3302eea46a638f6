#include "platform/db/TTransaction.h"

#include "platform/db/TDatabase.h"

TTransaction::TTransaction(TDatabase& database)
    : m_database(database) {
    m_database.beginTransaction();
}

TTransaction::~TTransaction() {
    if (!m_done) {
        try {
            m_database.rollbackTransaction();
        } catch (...) {
            // A failed rollback leaves SQLite to roll back when the connection closes.
        }
    }
}

void TTransaction::commit() {
    m_database.commitTransaction();
    m_done = true;
}

void TTransaction::removeFileAfterCommit(const QString& path) {
    m_database.removeFileAfterCommit(path);
}
