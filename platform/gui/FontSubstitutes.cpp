#include "platform/gui/FontSubstitutes.h"

#include <QFont>
#include <QFontDatabase>
#include <QStringList>

namespace {

// The preferred families that are installed, then every other installed family of the script.
QStringList installedFonts(const QStringList& preferred, QFontDatabase::WritingSystem script) {
    const QStringList families = QFontDatabase::families(script);
    QStringList fonts;
    for (const QString& family : preferred) {
        if (families.contains(family))
            fonts << family;
    }
    for (const QString& family : families) {
        if (!fonts.contains(family))
            fonts << family;
    }
    return fonts;
}

// The rare characters of names, the ideographs of Extensions A and B (䶮, 𠮷), which the common
// Chinese fonts lack: drawn from the fonts that hold them, after the script's own fonts, where
// these have no glyph.
QStringList withRareCharacters(QStringList fonts) {
    const QStringList families = QFontDatabase::families();
    for (const QString& family : {QStringLiteral("HanaMinA"), QStringLiteral("HanaMinB")}) {
        if (families.contains(family) && !fonts.contains(family))
            fonts << family;
    }
    return fonts;
}

} // namespace

void InstallFontSubstitutes() {
    const QStringList simplified = withRareCharacters(
        installedFonts({QStringLiteral("WenQuanYi Micro Hei"), QStringLiteral("Noto Sans CJK SC"),
                        QStringLiteral("Noto Serif CJK SC"), QStringLiteral("WenQuanYi Zen Hei"),
                        QStringLiteral("AR PL UMing CN")},
                       QFontDatabase::SimplifiedChinese));
    const QStringList traditional = withRareCharacters(
        installedFonts({QStringLiteral("Noto Sans CJK TC"), QStringLiteral("Noto Serif CJK TC"),
                        QStringLiteral("AR PL UMing TW"), QStringLiteral("WenQuanYi Micro Hei")},
                       QFontDatabase::TraditionalChinese));
    for (const QString& name :
         {QStringLiteral("宋体"), QStringLiteral("新宋体"), QStringLiteral("楷体_GB2312"),
          QStringLiteral("仿宋_GB2312"), QStringLiteral("黑体"), QStringLiteral("隶书")})
        QFont::insertSubstitutions(name, simplified);
    QFont::insertSubstitutions(QStringLiteral("新細明體"), traditional);
}
