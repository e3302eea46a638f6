#pragma once

#include "platform/db/TSession.h"

#include <QString>

// Packs the tables of one database: the space of deleted rows is given back and every table
// is written afresh. The whole database lives in one SQLite file, which is packed at once, so
// SYS_BACK_TABLE is packed with the rest; its rows are unused, and packing changes none of them.
class TQVPackTable {
public:
    // The database name whose tables are packed.
    QString DataBase = TSession::MainDatabaseName;

    // Throws EDBEngineError when the database cannot be packed: a statement of this program
    // still reading it, an open transaction, or another program holding it.
    void PackAllTables() const;
};
