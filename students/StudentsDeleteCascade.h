#pragma once

#include "records/attachments/OwnedRows.h"

#include <QString>
#include <QStringList>

class TDatabase;

// What hangs on a student, removed before the student's row inside the row's own transaction:
// documents, pictures, scores, the score attachments and notes left without a score, and the
// note. The content files and the photograph are added to `files`, to be removed after the
// commit. A failing step throws EOwnedRowsError ("该学生的图片资料删除过程发生错误"), so that the
// transaction keeps everything; the caller shows its message. Every deletion of a student, one
// or many, goes through here.
void DeleteStudentDependants(const TDatabase& database, const QString& studentKey, QStringList& files);

// What hangs on one score record, removed before the record inside the record's own transaction
// by the statements that clear a student's scores: its documents, pictures and comment. The
// content files are added to `files`, to be removed after the commit. A failing step throws
// EOwnedRowsError with its message, so that the transaction keeps everything.
void DeleteScoreDependants(const TDatabase& database, const QString& scoreKey, QStringList& files);
