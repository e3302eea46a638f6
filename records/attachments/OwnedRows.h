#pragma once

#include "platform/base/Exceptions.h"

#include <QList>
#include <QString>
#include <QStringList>

class TDatabase;

// A step of removing what hangs on a record failed; the message says which
// ("该教师的电子文档记录删除过程发生错误").
class EOwnedRowsError : public Exception {
public:
    using Exception::Exception;
    QString className() const override { return QStringLiteral("EOwnedRowsError"); }
};

// One table of rows that hang on a record, removed with it. Rows of an attachment table name
// their content file by IdColumn; those with a title (TitleColumn) have one in the DataFile
// folder. Where selects the rows: with ByOwner its one "?" takes the record's key, otherwise
// it stands as written (the rows the earlier steps left without an owner).
struct TOwnedRows {
    QString Table;
    QString IdColumn;
    QString TitleColumn;
    QString Where;
    bool ByOwner = true;
    QString Failure;
};

// Removes the rows of every step in order, inside the caller's transaction, and adds the content
// files of the removed attachment rows to `files`, for the caller to remove after the commit. A
// failing step throws EOwnedRowsError with its message, so that the transaction keeps everything.
void DeleteOwnedRows(const TDatabase& database, const QList<TOwnedRows>& steps, const QString& key,
                     QStringList& files);
