#pragma once

#include <QString>

// Creates a database folder from the installation's tables, rows and upgrade steps and
// registers the alias to it. Used by the qvinstall command, by the run script's first start and by the tests.
// The report templates that ship are a step of their own (TShippedTemplates::WriteMissing),
// which the qvinstall command takes after this one; the tests take it where they print.
namespace QVInstaller {

struct Result {
    bool ok = false;
    QString message;
    // A database was installed anew, rather than found: it is owed every shipped template, one
    // found only those its register names.
    bool installed = false;
};

// Installs into folder. An existing database is kept unless force is set. The database is
// built under a temporary name and renamed into place, so a failure leaves no half-made file.
Result Install(const QString& folder, bool force, const QString& alias);

// The advice that follows the failure of a step after the database of the folder was put in place
// (its folders' modes, its alias, its report templates): the retry that keeps the database, where
// a second installation would find it there and refuse.
QString RetryAdvice(const QString& folder);

// Upgrades the database of a registered alias to the program's schema; otherwise registers the
// alias to the folder when that holds a database already (upgrading it too), or installs a fresh
// one there. What the run script does before a start.
Result Ensure(const QString& folder, const QString& alias);

} // namespace QVInstaller
