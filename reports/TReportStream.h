#pragma once

#include <QByteArray>
#include <QString>
#include <cstdint>

class TReportTemplate;

// The one codec of the template stream, for template files, stored blobs and built pages.
// Little-endian, no padding: a 59-byte header (magic, zoom, page size, margins in pixels and
// millimetres, left-top-right-bottom, three reserved values, line count), the cell count of
// every line, then each line's 32-byte record followed by its cells' records (100 fixed
// bytes; text; display format; picture flag and bitmap file; 60-byte font; owner pair; slave
// pairs), and a 20-byte trailer (paper settings, footer line index). Texts are an Int32 byte
// count and that many bytes of GB18030, which are GBK's for every character GBK holds
// (platform/text).
namespace TReportStream {

constexpr std::uint16_t MagicV1 = 0xAA55; // no display formats, no pictures
constexpr std::uint16_t MagicV2 = 0xAA56; // no pictures
constexpr std::uint16_t MagicV3 = 0xAA57; // what every writer writes
// The longest text or display format a stream holds, in bytes.
constexpr int MaxTextBytes = 3000;

// The stream of the template, always as 0xAA57 with zoom 100. Throws EConvertError naming a
// text's code point that has no bytes (half of a surrogate pair).
QByteArray Write(const TReportTemplate& source);

// Parses a stream at the start of data into into, which must be a new template. Throws
// EReportFormat(message) for a wrong magic and for a damaged stream: one that ends early,
// holds a text over MaxTextBytes, a negative count, more cells than its bytes can hold, a
// length, position, count of lines or of cells beyond what a page holds (TReportTemplate's
// MaxExtent and MaxPosition), an owner or slave pair outside the lines and cells it creates, a
// cell owning itself, merge pairs that do not agree with each other, two slaves of one owner in
// one line, or a picture that is no whole bitmap file.
// Returns the number of bytes the stream took.
qsizetype Read(const QByteArray& data, TReportTemplate& into, const QString& message);

} // namespace TReportStream
