#pragma once

#include <QByteArray>
#include <QFont>
#include <QString>
#include <array>
#include <cstdint>

// A cell font as templates store it: the 60-byte Windows LOGFONT image. The bytes are kept as
// read, so that a template written back carries its fonts unchanged, face name padding and all.
//   0 lfHeight, 4 lfWidth, 8 lfEscapement, 12 lfOrientation, 16 lfWeight (Int32 each);
//   20 lfItalic, lfUnderline, lfStrikeOut, lfCharSet, lfOutPrecision, lfClipPrecision,
//   lfQuality, lfPitchAndFamily (one byte each); 28 lfFaceName (32 bytes, stored as the stream's
//   texts are, zero-ended).
class TLogFont {
public:
    static constexpr int Size = 60;

    // Every member 0.
    TLogFont() = default;
    // A new cell's font: "宋体" at 12 points on a 96-dpi page (lfHeight -16), character set 1.
    static TLogFont CellDefault();
    static TLogFont FromBytes(const char* data);

    const std::array<std::uint8_t, Size>& Bytes() const { return m_bytes; }

    std::int32_t Height() const { return int32At(0); }
    std::int32_t Weight() const { return int32At(16); }
    bool Italic() const { return m_bytes[20] != 0; }
    bool Underline() const { return m_bytes[21] != 0; }
    bool StrikeOut() const { return m_bytes[22] != 0; }
    std::uint8_t CharSet() const { return m_bytes[23]; }
    // The face name up to its first zero byte.
    QString FaceName() const;

    void SetHeight(std::int32_t height) { setInt32At(0, height); }
    void SetWeight(std::int32_t weight) { setInt32At(16, weight); }
    void SetItalic(bool on) { m_bytes[20] = on; }
    void SetUnderline(bool on) { m_bytes[21] = on; }
    void SetStrikeOut(bool on) { m_bytes[22] = on; }
    void SetCharSet(std::uint8_t charSet) { m_bytes[23] = charSet; }
    // Stores the name as the stream's texts are (GBK's bytes where GBK holds it), cut to 31 bytes
    // without splitting a character; the rest is zero. Throws EConvertError naming a code point
    // that has no bytes.
    void SetFaceName(const QString& face);

    // Pixels from one text line's top to the next's: the face's own height, whatever the
    // metrics of the font that stands in for it (the original faces have no extra leading).
    int LineHeight() const;
    // The Qt font that draws this one in page pixels, unhinted so that a layout holds at any
    // scale; the face name reaches an installed font through the program's substitution table.
    QFont ToQFont() const;

    bool operator==(const TLogFont& other) const = default;

private:
    std::int32_t int32At(int offset) const;
    void setInt32At(int offset, std::int32_t value);

    std::array<std::uint8_t, Size> m_bytes{};
};
