#pragma once

#include <QString>

// The names of a department and of the departments above it, from SYS_COMPANY_TABLE, for the
// staff windows' captions. The walk goes up PRIOR_ID to the departments directly under the
// school ("G001"); it ends early at a code without a row, and at a code met before, so that a
// chain that returns to itself ends instead of running for ever.

// Name := the names, outermost first, joined by one blank. A code without a row leaves Name as
// it was.
void GetCompanyFullName(const QString& code, QString& name);
// The same names run together.
void GetCompanyPath(const QString& code, QString& name);
