#pragma once

#include <QByteArray>
#include <QString>

// Code page 936 at the edges of the program: widths and limits are counted in GBK bytes
// (two per Chinese character), and some files store their texts as GBK bytes.
namespace Gbk {

// Bytes the text takes in GBK. A character GBK cannot hold counts as two bytes, like every
// other character outside ASCII, so that a width never depends on whether it can be stored.
int byteLength(const QString& text);

// The longest prefix of text that fits in maxBytes GBK bytes, never splitting a character.
QString truncateToBytes(const QString& text, int maxBytes);

// Encodes text as GBK. Sets *ok to false when a character has no GBK form.
QByteArray encode(const QString& text, bool* ok = nullptr);

// Decodes GBK bytes. Sets *ok to false when the bytes are not valid GBK.
QString decode(const QByteArray& bytes, bool* ok = nullptr);

} // namespace Gbk
