#include "archive/ArchiveFormat.h"

#include <QDate>
#include <QTime>
#include <QtEndian>

namespace ArchiveFormat {

namespace {

constexpr int DosFirstYear = 1980;
constexpr int DosLastYear = DosFirstYear + 127;

qsizetype lastSeparator(const QString& path) {
    return std::max(path.lastIndexOf(u'/'), path.lastIndexOf(u'\\'));
}

} // namespace

QByteArray int32Bytes(qint32 value) {
    QByteArray bytes(4, Qt::Uninitialized);
    qToLittleEndian(value, bytes.data());
    return bytes;
}

qint32 int32At(const char* bytes) {
    return qFromLittleEndian<qint32>(bytes);
}

quint32 toDosDateTime(const QDateTime& time) {
    const QDateTime local = time.toLocalTime();
    QDate date = local.date();
    QTime clock = local.time();
    if (date.year() < DosFirstYear) {
        date = QDate(DosFirstYear, 1, 1);
        clock = QTime(0, 0);
    } else if (date.year() > DosLastYear) {
        date = QDate(DosLastYear, 12, 31);
        clock = QTime(23, 59, 58);
    }
    const quint32 packedDate =
        quint32(date.year() - DosFirstYear) << 9 | quint32(date.month()) << 5 | quint32(date.day());
    const quint32 packedTime =
        quint32(clock.hour()) << 11 | quint32(clock.minute()) << 5 | quint32(clock.second() / 2);
    return packedDate << 16 | packedTime;
}

QDateTime fromDosDateTime(quint32 packed) {
    const quint32 packedDate = packed >> 16;
    const quint32 packedTime = packed & 0xFFFF;
    const QDate date(DosFirstYear + int(packedDate >> 9), int(packedDate >> 5 & 0x0F),
                     int(packedDate & 0x1F));
    const QTime clock(int(packedTime >> 11), int(packedTime >> 5 & 0x3F), int(packedTime & 0x1F) * 2);
    if (!date.isValid() || !clock.isValid())
        return {};
    return QDateTime(date, clock, Qt::LocalTime);
}

QString volumeDigits(int volume) {
    return QStringLiteral("%1").arg(volume % 1000, 3, 10, QLatin1Char('0'));
}

QByteArray continuationRecord(int volume) {
    return ContinuationName.toByteArray() + volumeDigits(volume).toLatin1();
}

QString volumeName(const QString& archive, const QString& digits) {
    const qsizetype dot = archive.lastIndexOf(u'.');
    const QString stem = dot > lastSeparator(archive) ? archive.left(dot) : archive;
    return stem + u'.' + digits;
}

QString filePart(const QString& name) {
    return name.mid(lastSeparator(name) + 1);
}

} // namespace ArchiveFormat
