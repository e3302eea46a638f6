#pragma once

#include <QString>
#include <QStringList>

// The report templates that ship with the installation. Each is kept as a readable description
// in install/templates/<PRINT_ID>.txt (see reports/TReportDescription.h) and written as the
// template file named by its PRINT_ID in the database folder, where the print commands look
// for it. Writing needs no fonts: the installer runs without a display.
//
// The score printouts carry every subject of the school's default score sheet, which has other
// subjects in a primary school: those are described for a primary school in
// install/templates/primary/<PRINT_ID>.txt, and a database gets the description of its kind of
// school (the option "小学").
namespace TShippedTemplates {

// The identifiers of the shipped templates, in order.
QStringList Ids();

// The description of one shipped template; empty for an identifier that does not ship.
QString Description(const QString& printId);
// The description a school of that kind gets.
QString Description(const QString& printId, bool primarySchool);

// Writes into the database folder the file of every shipped template that is missing there.
// With registeredOnly, only those whose PRINT_ID the folder's SYS_PRINT_NAME_TABLE holds: a
// database in use gets back the files its register expects, never one its user deleted
// together with its row. A file that is present is not replaced, as it may be the user's own
// design, unless it still is the file an earlier version of the program wrote from a
// description changed since: that one is written again. Each file is written for the school's
// kind. Returns what went wrong, empty when every needed file is there.
QString WriteMissing(const QString& folder, bool registeredOnly);

// Once the school's kind is chosen (the first-run setup): every file that is still the one the
// installation wrote for the other kind of school is written for this one; any other file,
// perhaps the user's own design, stays. Returns what went wrong, empty when nothing did.
QString FitSchoolKind(const QString& folder);

} // namespace TShippedTemplates
