#include "framework/QVPanelUnit.h"
#include "tests/support/TestMain.h"

#include <QImage>
#include <QTest>

// The title panel as it paints: where the face, the shadow, the border and the caption's
// emboss fall, and the area its children take.
class TestQVPanel : public QObject {
    Q_OBJECT

    static constexpr TColor kFace = 0xC0C0C0;
    static constexpr TColor kBack = 0x00FF00;
    static constexpr TColor kShadow = 0x800000;

    static std::unique_ptr<TQVPanel> panel(int shadow, TBorderLine border, TTextStyle text) {
        auto p = std::make_unique<TQVPanel>();
        p->resize(60, 30);
        p->SetColor(kBack);
        p->SetFaceColor(kFace);
        p->SetShadowColor(kShadow);
        p->SetShadowWidth(shadow);
        p->SetBorderLine(border);
        p->SetTextStyle(text);
        return p;
    }
    static QColor at(const QImage& image, int x, int y) { return QColor(image.pixel(x, y)); }
    static bool contains(const QImage& image, const QColor& colour) {
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x)
                if (QColor(image.pixel(x, y)) == colour)
                    return true;
        return false;
    }

private Q_SLOTS:
    void defaults() {
        TQVPanel p;
        QCOMPARE(p.size(), QSize(185, 41));
        QCOMPARE(p.ShadowWidth(), 2);
        QCOMPARE(p.BorderLine(), blRaised);
        QCOMPARE(p.TextStyle(), txRaised);
        QCOMPARE(p.Color_High(), TColor(0xE0E8E8));
        QCOMPARE(p.Color_Low(), TColor(0x688DA2));
        QCOMPARE(p.ShadowColor(), TColor(0x808080));
    }

    void shadowWidthIsHeldBetween0And10_data() {
        QTest::addColumn<int>("value");
        QTest::addColumn<int>("stored");
        QTest::newRow("12") << 12 << 10;
        QTest::newRow("-3") << -3 << 0;
        QTest::newRow("7") << 7 << 7;
    }
    void shadowWidthIsHeldBetween0And10() {
        QFETCH(int, value);
        QFETCH(int, stored);
        TQVPanel p;
        p.SetShadowWidth(value);
        QCOMPARE(p.ShadowWidth(), stored);
    }

    // Pixels of a 60 x 30 panel without a border: face, shadow or the panel's own colour.
    void faceAndShadow_data() {
        QTest::addColumn<int>("shadow");
        QTest::addColumn<QPoint>("point");
        QTest::addColumn<QColor>("colour");
        const QColor face = TColorToQColor(kFace);
        const QColor back = TColorToQColor(kBack);
        const QColor shadow = TColorToQColor(kShadow);
        QTest::newRow("0: face to the corner") << 0 << QPoint(59, 29) << face;
        QTest::newRow("0: face at the origin") << 0 << QPoint(0, 0) << face;
        QTest::newRow("2: shadow in the corner") << 2 << QPoint(59, 29) << shadow;
        QTest::newRow("2: panel colour beside the shadow") << 2 << QPoint(59, 1) << back;
        QTest::newRow("2: face ends two pixels short") << 2 << QPoint(57, 27) << face;
        QTest::newRow("2: shadow starts after the face") << 2 << QPoint(58, 28) << shadow;
        QTest::newRow("3: face one pixel beyond the origin") << 3 << QPoint(0, 0) << face;
        QTest::newRow("3: face ends three pixels short") << 3 << QPoint(56, 26) << face;
        QTest::newRow("3: shadow after it") << 3 << QPoint(57, 27) << shadow;
    }
    void faceAndShadow() {
        QFETCH(int, shadow);
        QFETCH(QPoint, point);
        QFETCH(QColor, colour);
        auto p = panel(shadow, blNone, txNone);
        QCOMPARE(at(p->grab().toImage(), point.x(), point.y()), colour);
    }

    void borderColoursByLook_data() {
        QTest::addColumn<int>("look");
        QTest::addColumn<QColor>("leftTop");
        QTest::addColumn<QColor>("rightBottom");
        const QColor high("#E8E8E0");
        const QColor low("#A28D68");
        QTest::newRow("raised") << int(blRaised) << high << low;
        QTest::newRow("lowered") << int(blLowered) << low << high;
        QTest::newRow("none") << int(blNone) << TColorToQColor(kFace) << TColorToQColor(kFace);
    }
    void borderColoursByLook() {
        QFETCH(int, look);
        QFETCH(QColor, leftTop);
        QFETCH(QColor, rightBottom);
        auto p = panel(2, TBorderLine(look), txNone);
        const QImage image = p->grab().toImage();
        // The face of a 60 x 30 panel with shadow 2 spans 0..57 by 0..27.
        QCOMPARE(at(image, 0, 10), leftTop);
        QCOMPARE(at(image, 20, 0), leftTop);
        QCOMPARE(at(image, 57, 10), rightBottom);
        QCOMPARE(at(image, 20, 27), rightBottom);
        QCOMPARE(at(image, 20, 10), TColorToQColor(kFace));
    }

    void theCaptionIsEmbossedInTheLightColour_data() {
        QTest::addColumn<int>("style");
        QTest::addColumn<bool>("emboss");
        QTest::newRow("raised") << int(txRaised) << true;
        QTest::newRow("lowered") << int(txLowered) << true;
        QTest::newRow("plain") << int(txNone) << false;
    }
    void theCaptionIsEmbossedInTheLightColour() {
        QFETCH(int, style);
        QFETCH(bool, emboss);
        auto p = panel(2, blNone, TTextStyle(style));
        p->resize(200, 40);
        p->SetCaption("学生资料");
        QFont font = p->font();
        font.setPointSize(16);
        p->setFont(font);
        const QImage image = p->grab().toImage();
        QCOMPARE(contains(image, QColor("#E8E8E0")), emboss);
        QVERIFY(contains(image, p->palette().color(QPalette::WindowText)));
    }

    void childrenTakeTheFace_data() {
        QTest::addColumn<int>("shadow");
        QTest::addColumn<QRect>("area");
        QTest::newRow("0") << 0 << QRect(1, 1, 98, 38);
        QTest::newRow("2") << 2 << QRect(-1, -1, 100, 40);
        QTest::newRow("4") << 4 << QRect(-3, -3, 102, 42);
    }
    void childrenTakeTheFace() {
        QFETCH(int, shadow);
        QFETCH(QRect, area);
        TQVPanel p;
        p.resize(100, 40);
        p.SetShadowWidth(shadow);
        QCOMPARE(p.contentsRect(), area);
    }
};

QV_TEST_MAIN(TestQVPanel)
#include "tst_qvpanelunit.moc"
