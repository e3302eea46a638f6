#pragma once

#include "platform/base/Exceptions.h"

#include <QString>
#include <QStringList>

class TDatabase;

// A step of removing what hangs on a record failed; the message says which
// ("该教师的电子文档记录删除过程发生错误"), the cause why, where the database said (a full disk).
class EDependantsDeleteError : public Exception {
public:
    using Exception::Exception;
    QString className() const override { return QStringLiteral("EDependantsDeleteError"); }
};

// The data's step of a delete, which shows nothing (a window's delete goes through
// DeleteDependantsOrAbort): removes what hangs on the record of the registered kind with the
// key, inside the caller's transaction: its documents and pictures, the records that hang on it
// with everything of theirs, its notes, the catalogues and rows kept under its key. The content
// files of the removed attachments with a title, and the record's photograph, are added to
// `files` for the caller to remove once the transaction has committed. A failing step that has
// a message of its own throws EDependantsDeleteError with it, any other the database's error, so
// that the transaction keeps everything.
void DeleteDependantRows(const TDatabase& database, const QString& kind, const QString& key,
                         QStringList& files);
// The same, and then the record's own row.
void DeleteRecord(const TDatabase& database, const QString& kind, const QString& key, QStringList& files);
