#pragma once

#include <QString>
#include <QStringList>

class TDatabase;

// What hangs on a student, removed before the student's row inside the row's own transaction:
// documents, pictures, scores, the score attachments and notes left without a score, and the
// note. The content files and the photograph are added to `files`, to be removed after the
// commit. A failing step shows its message and aborts, so that the transaction keeps
// everything. Every deletion of a student, one or many, goes through here.
void DeleteStudentDependants(const TDatabase& database, const QString& studentKey, QStringList& files);
