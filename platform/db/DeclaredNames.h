#pragma once

#include "platform/db/DbErrors.h"

#include <QString>
#include <QStringList>

// A table or column the program writes or walks by its name that its database does not declare:
// a fault of the build (a name mistyped, an upgrade step missing), never of the user's data.
class EUndeclaredName : public EDatabaseError {
public:
    using EDatabaseError::EDatabaseError;
    QString className() const override { return QStringLiteral("EUndeclaredName"); }
};

// What of the names the table does not declare, in words: the table itself when it declares no
// column (SQLite keeps no table without one), else the columns missing. Empty when it declares
// every name. Names compare as SQLite compares them, without regard to case.
QString UndeclaredNames(const QString& table, const QStringList& declared, const QStringList& names);
