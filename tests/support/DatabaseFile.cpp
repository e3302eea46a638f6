#include "tests/support/DatabaseFile.h"

#include <QCryptographicHash>
#include <QFile>
#include <QtEndian>

namespace DatabaseFile {

namespace {

// The bytes of one page, or fewer when the file is shorter or cannot be read.
QByteArray readPage(const QString& databaseFile, qint64 page, int pageSize, int length) {
    QFile file(databaseFile);
    if (!file.open(QIODevice::ReadOnly) || !file.seek((page - 1) * pageSize))
        return {};
    return file.read(length);
}

} // namespace

QByteArray hash(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return QCryptographicHash::hash(file.readAll(), QCryptographicHash::Sha256);
}

bool damagePage(const QString& databaseFile, qint64 page, int pageSize) {
    QFile file(databaseFile);
    if (!file.open(QIODevice::ReadWrite) || !file.seek((page - 1) * pageSize))
        return false;
    return file.write(QByteArray(pageSize, char(0xEE))) == pageSize;
}

QList<qint64> childPages(const QString& databaseFile, qint64 page, int pageSize) {
    const QByteArray bytes = readPage(databaseFile, page, pageSize, pageSize);
    const auto* data = reinterpret_cast<const uchar*>(bytes.constData());
    if (bytes.size() != pageSize || data[0] != 0x05)
        return {};
    const int cells = qFromBigEndian<quint16>(data + 3);
    QList<qint64> children;
    for (int i = 0; i < cells; ++i) {
        const int cell = qFromBigEndian<quint16>(data + 12 + 2 * i);
        children << qFromBigEndian<quint32>(data + cell);
    }
    children << qFromBigEndian<quint32>(data + 8);
    return children;
}

int leafRowCount(const QString& databaseFile, qint64 page, int pageSize) {
    const QByteArray bytes = readPage(databaseFile, page, pageSize, 8);
    const auto* data = reinterpret_cast<const uchar*>(bytes.constData());
    return bytes.size() == 8 && data[0] == 0x0D ? qFromBigEndian<quint16>(data + 3) : -1;
}

} // namespace DatabaseFile
