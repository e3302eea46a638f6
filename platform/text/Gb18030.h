#pragma once

#include <QByteArray>
#include <QString>

// The files that keep texts as bytes (report templates and their pages, backup archives) hold
// them as GB18030: GBK's own bytes for the characters GBK holds (the euro sign aside), so that
// what was written as GBK reads as it always did, and GB18030's for every other character of
// Unicode (䶮, 𠮷, an emoji), which GBK would have turned into "?".
namespace Gb18030 {

// Bytes the text takes stored: one for ASCII, two for a character GBK holds, four for most of
// the rest.
int storedLength(const QString& text);

// The longest prefix of text whose stored bytes fit in maxBytes, never splitting a character.
QString truncateToStored(const QString& text, int maxBytes);

// The stored bytes of text. Every character has them; half of a surrogate pair, which is no
// character, has none: EConvertError names it rather than storing something else.
QByteArray encode(const QString& text);

// Reads stored bytes. Bytes GB18030 does not read are GBK's own (its euro sign 0x80) and are
// read as GBK. Sets *ok to false when neither reads them.
QString decode(const QByteArray& bytes, bool* ok = nullptr);

} // namespace Gb18030
