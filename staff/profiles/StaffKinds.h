#pragma once

#include <QString>

// The staff's kind of record: a member of staff, with the documents and pictures, the resume and
// note, and the photograph in the database folder.
inline const QString StaffMemberKind = QStringLiteral("member of staff");

// Registers it with the record kit.
void RegisterStaffKinds();
