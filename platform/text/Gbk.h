#pragma once

#include <QString>

// Widths and typing limits as code page 936 counts them at the edges of the program: one byte
// for ASCII, two for every other character (two per Chinese character). What the files that
// keep texts as bytes hold is written by Gb18030.h.
namespace Gbk {

// Bytes the text takes in GBK. A character GBK cannot hold counts as two bytes, like every
// other character outside ASCII, so that a width never depends on whether it can be stored.
int byteLength(const QString& text);

// The longest prefix of text that fits in maxBytes GBK bytes, never splitting a character.
QString truncateToBytes(const QString& text, int maxBytes);

} // namespace Gbk
