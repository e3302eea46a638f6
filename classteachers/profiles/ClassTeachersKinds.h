#pragma once

#include <QString>

// The class teachers' kind of record: a teacher of a class, with the teacher's documents and
// pictures; the teachers go with their class.
inline const QString ClassTeacherKind = QStringLiteral("class teacher");

// Registers it with the record kit.
void RegisterClassTeachersKinds();
