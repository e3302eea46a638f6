/*
 * Checks the line breaking, height, font choice and drawing of report text, starting in each test
 * from TLogFont::CellDefault. Lines and MeasureHeight are called with the same font, text and
 * width, so the list of lines and the height must agree. The font tests change the face or height
 * of that default and look at what Qt resolves or lays out. The last test paints into an image and
 * compares the ink with the line count. Slots ending in _data supply the rows, and the slot of the
 * same name runs once for each row.
 */
#include "reports/TLogFont.h"
#include "reports/TReportText.h"
#include "tests/support/TestMain.h"

#include <QFontDatabase>
#include <QFontInfo>
#include <QFontMetricsF>
#include <QGlyphRun>
#include <QImage>
#include <QPainter>
#include <QRawFont>
#include <QTest>
#include <QTextLayout>

// How cell texts break into lines and how high they are: the heights of every template
// depend on it, and with them where its pages break.
class TestReportText : public QObject {
    Q_OBJECT

private:
    // Measured with the font the cell resolves to, so the width cases do not depend on which font
    // is installed. Rounding up matters: a width cut down to an int could be too narrow for the
    // very text it was measured from.
    static int advance(const QString& text) {
        return qCeil(QFontMetricsF(TLogFont::CellDefault().ToQFont()).horizontalAdvance(text));
    }

private Q_SLOTS:
    void breaksAtLineEnds_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QStringList>("lines");
        QTest::newRow("CR LF") << QStringLiteral("A\r\nB") << QStringList{"A", "B"};
        QTest::newRow("CR") << QStringLiteral("A\rB") << QStringList{"A", "B"};
        QTest::newRow("LF") << QStringLiteral("A\nB") << QStringList{"A", "B"};
        // Only CR followed by LF counts as one break. In the reverse order each character ends a
        // line of its own, which leaves an empty one between A and B.
        QTest::newRow("LF CR is two breaks") << QStringLiteral("A\n\rB") << QStringList{"A", "", "B"};
        QTest::newRow("empty line between") << QStringLiteral("A\r\n\r\nB") << QStringList{"A", "", "B"};
        // A break ends a line rather than separating two, so one at the end adds nothing, while a
        // second one ends an empty line that does count.
        QTest::newRow("break at the end opens no line") << QStringLiteral("A\r\n") << QStringList{"A"};
        QTest::newRow("two breaks at the end") << QStringLiteral("A\r\n\r\n") << QStringList{"A", ""};
        QTest::newRow("only a break") << QStringLiteral("\r\n") << QStringList{""};
        QTest::newRow("break first") << QStringLiteral("\r\nA") << QStringList{"", "A"};
    }
    void breaksAtLineEnds() {
        QFETCH(QString, text);
        QFETCH(QStringList, lines);
        QCOMPARE(TReportText::Lines(TLogFont::CellDefault(), text, 500, 0), lines);
        // The default face gives 16 pixels a line and empty lines count in full: "A\r\n\r\n" has
        // two lines, so 32.
        QCOMPARE(TReportText::MeasureHeight(TLogFont::CellDefault(), text, 500, 0), 16 * lines.size());
    }

    void breaksLongLines_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("width");
        QTest::addColumn<QStringList>("lines");
        // The width ends one letter short of the whole text, so the break goes back to the blank,
        // which stays at the end of the upper line.
        QTest::newRow("at the blank")
            << QStringLiteral("ab cd") << advance(QStringLiteral("ab c")) << QStringList{"ab ", "cd"};
        QTest::newRow("before the word that does not fit")
            << QStringLiteral("one two three") << advance(QStringLiteral("one two thr"))
            << QStringList{"one two ", "three"};
        // With no blank to go back to, the word itself is cut. The extra pixel is slack, too
        // little for a fifth letter.
        QTest::newRow("inside a word wider than the line")
            << QStringLiteral("abcdefgh") << advance(QStringLiteral("abcd")) + 1
            << QStringList{"abcd", "efgh"};
        // Two characters fit and the 3 spare pixels hold no third, so five characters fall into 2,
        // 2 and 1.
        QTest::newRow("between Chinese characters")
            << QStringLiteral("汉字汉字汉") << advance(QStringLiteral("汉字")) + 3
            << QStringList{"汉字", "汉字", "汉"};
        QTest::newRow("Chinese after Latin")
            << QStringLiteral("AB汉字") << advance(QStringLiteral("AB汉")) + 1 << QStringList{"AB汉", "字"};
        QTest::newRow("fits") << QStringLiteral("姓名 学号") << 500 << QStringList{"姓名 学号"};
    }
    void breaksLongLines() {
        QFETCH(QString, text);
        QFETCH(int, width);
        QFETCH(QStringList, lines);
        QCOMPARE(TReportText::Lines(TLogFont::CellDefault(), text, width, 0), lines);
    }

    // A line is as high as the template's face says, not as high as the font standing in for it.
    void lineHeightFollowsTheFace_data() {
        QTest::addColumn<int>("lfHeight");
        QTest::addColumn<int>("lineHeight");
        // A negative height is the character height in pixels: 12 points at 96 dots per inch are
        // 12 * 96 / 72 = 16. A positive one is the cell height, and zero takes the default.
        QTest::newRow("12 points") << -16 << 16;
        QTest::newRow("18 points") << -24 << 24;
        QTest::newRow("cell height") << 20 << 20;
        QTest::newRow("default size") << 0 << 16;
    }
    void lineHeightFollowsTheFace() {
        QFETCH(int, lfHeight);
        QFETCH(int, lineHeight);
        TLogFont font = TLogFont::CellDefault();
        font.SetHeight(lfHeight);
        // Chinese and Latin lines are mixed so that differing metrics of the fonts behind them
        // would show: at -24 the sum must be exactly 72.
        QCOMPARE(TReportText::MeasureHeight(font, QStringLiteral("汉\r\n字\r\nA"), 500, 0), 3 * lineHeight);
    }

    void faceNamesReachAnInstalledChineseFont_data() {
        QTest::addColumn<QString>("face");
        QTest::newRow("宋体") << QStringLiteral("宋体");
        QTest::newRow("楷体_GB2312") << QStringLiteral("楷体_GB2312");
        QTest::newRow("隶书") << QStringLiteral("隶书");
        QTest::newRow("黑体") << QStringLiteral("黑体");
    }
    void faceNamesReachAnInstalledChineseFont() {
        QFETCH(QString, face);
        TLogFont font = TLogFont::CellDefault();
        font.SetFaceName(face);
        // The name asked for must survive unchanged, even where ToQFont resolves to another
        // family.
        QCOMPARE(font.FaceName(), face);
        // QFontInfo reports the font actually matched, whereas QFont::family would only repeat the
        // request.
        const QString family = QFontInfo(font.ToQFont()).family();
        QVERIFY2(QFontDatabase::families(QFontDatabase::SimplifiedChinese).contains(family),
                 qPrintable(family));
    }

    // The rare ideographs of names are drawn, on screen and on paper, by an installed font that
    // holds them, whichever face a cell names: none is left to the empty box of a font without it.
    void faceNamesDrawRareCharacters_data() {
        QTest::addColumn<QString>("face");
        QTest::addColumn<QString>("character");
        for (const char* face : {"宋体", "楷体_GB2312", "隶书", "黑体", "新細明體"})
            for (const char* character : {"䶮", "㐀", "𠮷", "𠀁"})
                QTest::addRow("%s %s", face, character)
                    << QString::fromUtf8(face) << QString::fromUtf8(character);
    }
    void faceNamesDrawRareCharacters() {
        QFETCH(QString, face);
        QFETCH(QString, character);
        TLogFont font = TLogFont::CellDefault();
        font.SetFaceName(face);
        // Font fallback happens per character during layout, so the font that really draws the
        // character is known only from the glyph runs.
        QTextLayout layout(character, font.ToQFont());
        layout.beginLayout();
        layout.createLine();
        layout.endLayout();
        const QList<QGlyphRun> runs = layout.glyphRuns();
        QCOMPARE(runs.size(), 1);
        const QRawFont drawn = runs.first().rawFont();
        // 𠮷 and 𠀁 take two QChars each; toUcs4 joins the surrogates into the one code point the
        // font is asked about.
        QVERIFY2(drawn.supportsCharacter(character.toUcs4().first()), qPrintable(drawn.familyName()));
        QCOMPARE(runs.first().glyphIndexes().size(), 1);
        // Glyph 0 is the font's missing-character box.
        QVERIFY(runs.first().glyphIndexes().first() != 0);
    }

    // Laid out once in page pixels, the text draws the same under any scale: drawn three times
    // larger, it covers the same part of the cell.
    void drawingScalesTheLayout() {
        const TLogFont font = TLogFont::CellDefault();
        const QString text = QStringLiteral("学生成绩 statistics 汉字汉字汉字");
        const TRect rect{0, 0, 60, 100};
        // Returns the lowest dark row, converted back to page pixels so that results at different
        // scales compare directly: row 141 at scale 3 gives 47.
        const auto inked = [&](int scale) {
            QImage image(60 * scale, 100 * scale, QImage::Format_RGB32);
            image.fill(Qt::white);
            QPainter painter(&image);
            painter.scale(scale, scale);
            painter.setPen(Qt::black);
            TReportText::Draw(painter, rect, font, text, 0);
            painter.end();
            // Rows are scanned downwards, so the last assignment wins. A blank image leaves 0,
            // which the lower bound below rejects.
            int lowest = 0;
            for (int y = 0; y < image.height(); ++y)
                for (int x = 0; x < image.width(); ++x)
                    if (qGray(image.pixel(x, y)) < 128)
                        lowest = y;
            return double(lowest) / scale;
        };
        const int lines = TReportText::Lines(font, text, rect.Width(), 0).size();
        // With fewer lines the text would hardly wrap, and a layout that changed with the scale
        // could go unnoticed.
        QVERIFY(lines >= 3);
        QVERIFY(inked(1) <= lines * 16);
        // The ink must end within the last line: for 5 lines, below 64 and no lower than 80.
        QVERIFY(inked(1) > (lines - 1) * 16);
        // The tolerance covers rounding and edge smoothing, yet is far below the 16 pixels by
        // which one line more or less would move the ink.
        QVERIFY(qAbs(inked(1) - inked(3)) <= 1.5);
    }
};

QV_TEST_MAIN(TestReportText)
#include "tst_reporttext.moc"
