#pragma once

#include "records/attachments/OwnedRows.h"

#include <QString>
#include <QStringList>

class TDatabase;

// What hangs on a member of staff, removed before the member's row inside the row's own
// transaction: the documents and pictures, and the resume and note. Their content files and
// the photograph are added to `files`, to be removed after the commit. A failing step throws
// EOwnedRowsError with its message ("该教师的图片记录删除过程发生错误"), so that the transaction
// keeps everything; the caller shows it. Every deletion of a member, from the register or from
// the record editor, goes through here.
void DeleteEmployeeDependants(const TDatabase& database, const QString& recordId, QStringList& files);
