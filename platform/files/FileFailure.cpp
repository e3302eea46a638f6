/*
 * Turns a system error number into a Chinese sentence naming the place and the cause. SystemReason
 * words the cause, and the other functions set it behind the path. The number is passed in rather
 * than read from errno here, where the calls that build the text could already have changed it.
 */
#include "platform/files/FileFailure.h"

#include <QDir>

#include <cerrno>
#include <cstring>

QString SystemReason(int systemError) {
    switch (systemError) {
    case ENOSPC:
        return QStringLiteral("磁盘已满");
    case EDQUOT:
        return QStringLiteral("磁盘配额已用完");
    case EFBIG:
        return QStringLiteral("文件超过了系统允许的大小");
    case EROFS:
        return QStringLiteral("磁盘是只读的");
    case EACCES:
    case EPERM:
        return QStringLiteral("没有权限");
    case EIO:
        return QStringLiteral("磁盘读写错误");
    case ENOENT:
        return QStringLiteral("文件或文件夹不存在");
    case EEXIST:
        return QStringLiteral("已经有同名的文件或文件夹");
    case ENOTDIR:
        return QStringLiteral("路径中有一项不是文件夹");
    case EISDIR:
        return QStringLiteral("这是一个文件夹");
    case ENAMETOOLONG:
        return QStringLiteral("文件名太长");
    default:
        // The C library's text comes in the locale's encoding, not necessarily UTF-8.
        return QString::fromLocal8Bit(std::strerror(systemError));
    }
}

QString CannotWrite(const QString& path, int systemError) {
    return CannotWrite(path, SystemReason(systemError));
}

QString CannotWrite(const QString& path, const QString& reason) {
    // Both texts go in with one arg call: chained calls would put the reason into a path that
    // itself contains %2.
    return QStringLiteral("不能写入 %1：%2").arg(QDir::toNativeSeparators(path), reason);
}

QString CannotRead(const QString& path, int systemError) {
    return QStringLiteral("不能读取 %1：%2").arg(QDir::toNativeSeparators(path), SystemReason(systemError));
}

QString CannotOpenDatabaseFolder(const QString& folder, int systemError) {
    return QStringLiteral("不能打开数据库文件夹“%1”：%2")
        .arg(QDir::toNativeSeparators(folder), SystemReason(systemError));
}
