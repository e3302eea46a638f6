#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QDateTime>
#include <QString>

// The fixed parts of the backup archive layout, shared by the writer and the reader so that
// both agree on every field. Integers are 32-bit signed little-endian; texts are GB18030 bytes,
// GBK's for every name GBK holds, so that the archives written as GBK read as they did.
namespace ArchiveFormat {

// Source bytes per block, and the size of the buffer a block's zlib stream must fit into.
inline constexpr int BlockSize = 16384;
// Room a volume keeps free before it takes another block: one full block and a margin for the
// block's size field, the end mark and the continuation record.
inline constexpr int VolumeReserve = BlockSize + 100;
// Volume numbers are written as three digits, so only this many volumes have distinct names.
inline constexpr int MaxVolumes = 999;

inline constexpr QByteArrayView SectionMarker{"EC2\0", 4};
inline constexpr QByteArrayView ContinuationName{"NEXT:DISK"};
inline constexpr QByteArrayView FileListName{"FILE:LIST"};

QByteArray int32Bytes(qint32 value);
qint32 int32At(const char* bytes);

// Modification times travel in the packed DOS form, in local time: the date in the high
// 16 bits, the time (two-second steps) in the low 16 bits. Times outside the years the form
// can hold are clamped to its first or last moment.
quint32 toDosDateTime(const QDateTime& time);
// An invalid QDateTime when the packed value names no real moment.
QDateTime fromDosDateTime(quint32 packed);

// The continuation record's name for a volume: "NEXT:DISK" and the number's last three digits.
QByteArray continuationRecord(int volume);
// The file name of a volume after the first: the archive's extension (from its last "." in
// the file part) replaced by "." and the three digits, or the digits appended after a ".".
QString volumeName(const QString& archive, const QString& digits);
QString volumeDigits(int volume);

// The text after the last "/" or "\".
QString filePart(const QString& name);

} // namespace ArchiveFormat
