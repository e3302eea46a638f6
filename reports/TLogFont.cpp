/*
 * Works directly on the 60 stored bytes: each getter decodes from them and each setter writes into
 * them, so there is no parsed copy to keep in step. The drawing font is derived from them on
 * request.
 */
#include "reports/TLogFont.h"

#include "platform/gui/FontSubstitutes.h"
#include "platform/text/Gb18030.h"

#include <algorithm>
#include <cstring>
#include <mutex>

namespace {

constexpr int FaceOffset = 28;
constexpr int FaceBytes = 32;
// A height no template holds; larger stored values are damage and are drawn at this size
// rather than asking the font engine for glyphs of absurd sizes.
constexpr int LargestPixelHeight = 1024;

} // namespace

TLogFont TLogFont::CellDefault() {
    static const TLogFont cellDefault = [] {
        TLogFont font;
        // 12 points at 96 dots per inch: Trunc(120 × 96 / 720 + 0.5) = 16 pixels of character height.
        font.SetHeight(-16);
        font.SetCharSet(1);
        font.SetFaceName(QStringLiteral("宋体"));
        return font;
    }();
    return cellDefault;
}

TLogFont TLogFont::FromBytes(const char* data) {
    TLogFont font;
    // The caller must supply at least Size readable bytes.
    std::memcpy(font.m_bytes.data(), data, Size);
    return font;
}

QString TLogFont::FaceName() const {
    const char* face = reinterpret_cast<const char*>(m_bytes.data() + FaceOffset);
    // The length is capped at the field's 32 bytes, so a name that fills it without a zero is
    // still read within bounds.
    return Gb18030::decode(QByteArray(face, qsizetype(strnlen(face, FaceBytes))));
}

void TLogFont::SetFaceName(const QString& face) {
    // Encoding comes before the clearing, so a name that throws leaves the old one intact. The
    // fill then removes the tail of a longer earlier name.
    const QByteArray bytes = Gb18030::encode(Gb18030::truncateToStored(face, FaceBytes - 1));
    std::fill(m_bytes.begin() + FaceOffset, m_bytes.end(), 0);
    std::memcpy(m_bytes.data() + FaceOffset, bytes.constData(),
                size_t(std::min<qsizetype>(bytes.size(), FaceBytes - 1)));
}

int TLogFont::LineHeight() const {
    // Widened to 64 bits so that negating the lowest 32-bit value cannot overflow. Heights -16 and
    // 16 both give 16, and 5000 gives 1024.
    const std::int64_t height = Height();
    if (height == 0)
        return 16;
    return int(std::min<std::int64_t>(height < 0 ? -height : height, LargestPixelHeight));
}

QFont TLogFont::ToQFont() const {
    static std::once_flag substitutes;
    std::call_once(substitutes, InstallFontSubstitutes);
    QFont font(FaceName());
    font.setPixelSize(LineHeight());
    font.setHintingPreference(QFont::PreferNoHinting);
    const int weight = Weight();
    // Zero or less means normal; other weights are clamped, so 50 becomes 100.
    font.setWeight(weight <= 0 ? QFont::Normal : QFont::Weight(std::clamp(weight, 100, 900)));
    font.setItalic(Italic());
    font.setUnderline(Underline());
    font.setStrikeOut(StrikeOut());
    return font;
}

std::int32_t TLogFont::int32At(int offset) const {
    return std::int32_t(std::uint32_t(m_bytes[offset]) | std::uint32_t(m_bytes[offset + 1]) << 8 |
                        std::uint32_t(m_bytes[offset + 2]) << 16 | std::uint32_t(m_bytes[offset + 3]) << 24);
}

// Lowest byte first on every host: -16 is stored as F0 FF FF FF.
void TLogFont::setInt32At(int offset, std::int32_t value) {
    const auto bits = std::uint32_t(value);
    for (int i = 0; i < 4; ++i)
        m_bytes[offset + i] = std::uint8_t(bits >> (8 * i));
}
