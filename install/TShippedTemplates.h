#pragma once

#include <QString>
#include <QStringList>

// The report templates that ship with the installation. Each is kept as a readable description
// in install/templates/<PRINT_ID>.txt (see reports/TReportDescription.h) and written as the
// template file named by its PRINT_ID in the database folder, where the print commands look
// for it. Writing needs no fonts: the installer runs without a display.
namespace TShippedTemplates {

// The identifiers of the shipped templates, in order.
QStringList Ids();

// The description of one shipped template; empty for an identifier that does not ship.
QString Description(const QString& printId);

// Writes into the database folder the file of every shipped template that is missing there.
// With registeredOnly, only those whose PRINT_ID the folder's SYS_PRINT_NAME_TABLE holds: a
// database in use gets back the files its register expects, never one its user deleted
// together with its row. A file that is present is never replaced: it may be the user's own
// design. Returns what went wrong, empty when every needed file is there.
QString WriteMissing(const QString& folder, bool registeredOnly);

} // namespace TShippedTemplates
