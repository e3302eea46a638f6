#include "app/maintenance/QVPackTableUnit.h"

#include "platform/db/TDatabase.h"

void TQVPackTable::PackAllTables() const {
    TDatabase::byName(DataBase).exec(QStringLiteral("VACUUM"));
}
