#pragma once

#include <QString>

// The one wording of a file or folder the program could not write or read: the place named and
// the system's reason, so that the office knows what to free or mend, and never blames what is
// sound. Every road that meets such a failure, a file copy as a database write, says it so.

// The system's reason (an errno) in the office's words where it is a common one (a full disk, a
// spent quota, a file the system lets grow no further, a read-only disk, no right, a failing
// disk); else the system's own text.
QString SystemReason(int systemError);

// "不能写入 <path>：<reason>" and "不能读取 <path>：<reason>".
QString CannotWrite(const QString& path, int systemError);
// "不能写入 <path>：<reason>", where what refused the write gave a reason of its own words.
QString CannotWrite(const QString& path, const QString& reason);
QString CannotRead(const QString& path, int systemError);
// "不能打开数据库文件夹“<folder>”：<reason>": the database's folder that could not be reached, as
// the start, the installer and the running copy's lock say it alike.
QString CannotOpenDatabaseFolder(const QString& folder, int systemError);
