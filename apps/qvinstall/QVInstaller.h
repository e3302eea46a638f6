#pragma once

#include <QString>
#include <QStringList>

// Creates a database folder from the installation's tables and rows and registers the alias
// to it. Used by the qvinstall command, by the run script's first start and by the tests.
namespace QVInstaller {

struct Result {
    bool ok = false;
    QString message;
};

// Installs into folder. An existing database is kept unless force is set. The database is
// built under a temporary name and renamed into place, so a failure leaves no half-made file.
Result Install(const QString& folder, bool force, const QString& alias);

// Leaves a registered alias alone; otherwise registers it to the folder when that holds a
// database already, or installs a fresh one there. What the run script does before a start.
Result Ensure(const QString& folder, const QString& alias);

// The installation's statements, in order (schema first, then the shipped rows).
QStringList Statements();

// Splits a script into statements at semicolons outside literals and comments.
QStringList SplitStatements(const QString& script);

} // namespace QVInstaller
