/*
 * Checks the label by its size and by the pixels it paints. titleLabel builds a label with a known
 * font and black text on white, a test then changes the effect, size or state, grabs the label as
 * an image, and columnsOf or rowsWith finds where a given colour lies. The colours are compared
 * exactly, which works only while the text is drawn without smoothing. The last test compares
 * nothing and just saves a picture to look at.
 */
#include "framework/QVApplication.h"
#include "tests/support/TestFiles.h"
#include "tests/support/TestMain.h"
#include "windowkit/forms/QV3DLABELUnit.h"

#include <QFontMetrics>
#include <QImage>
#include <QLineEdit>
#include <QTest>

namespace {

// The columns of the image that hold any pixel of the colour.
QPair<int, int> columnsOf(const QImage& image, QColor colour) {
    // -1 stands for a colour that is not in the image. Both values are then -1, and callers test
    // the first one to tell an absent copy from one at column 0.
    int first = -1;
    int last = -1;
    for (int x = 0; x < image.width(); ++x)
        for (int y = 0; y < image.height(); ++y)
            if (image.pixelColor(x, y) == colour) {
                if (first < 0)
                    first = x;
                last = x;
                break;
            }
    return {first, last};
}

// Counts the rows that hold the colour at least once, not its pixels; gaps between lines of text
// are not counted. A single line of text therefore cannot give more rows than its line height.
int rowsWith(const QImage& image, QColor colour) {
    int rows = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (image.pixelColor(x, y) == colour) {
                ++rows;
                break;
            }
    return rows;
}

// The parent owns the label, so the tests that use this never delete it. The effect is off to
// begin with, which leaves black as the only text colour until a test chooses a draw type.
TQV3DLabel* titleLabel(QWidget* parent, const QString& caption) {
    auto* label = new TQV3DLabel(parent);
    QFont font("宋体", 12);
    // Plain pixels: every pixel of a copy is the copy's colour.
    font.setStyleStrategy(QFont::NoAntialias);
    label->setFont(font);
    label->SetColor(0xFFFFFF);
    label->SetDrawType(dtNone);
    QPalette palette = label->palette();
    palette.setColor(QPalette::WindowText, Qt::black);
    label->setPalette(palette);
    label->SetCaption(caption);
    return label;
}

} // namespace

class TestQV3DLabel : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void autoSize_data();
    void autoSize();
    void fixedWidthCentred();
    void shadowIndentRange();
    void shadowCopies_data();
    void shadowCopies();
    void disabledIsGrey();
    void wrapsInAFixedWidth();
    void acceleratorFocuses();
    void render();
};

// The label takes the size of its caption plus the room of its effect.
void TestQV3DLabel::autoSize_data() {
    QTest::addColumn<QString>("caption");
    QTest::addColumn<int>("drawType");
    QTest::addColumn<int>("indent");
    QTest::addColumn<QString>("measured");
    QTest::addColumn<int>("extra");
    QTest::newRow("caption") << "学生附注" << int(dtLightRaised) << 2 << "学生附注" << 2;
    // An empty caption is measured as one space, so the label keeps the height of a line instead
    // of shrinking to nothing. A lone & marks no letter and counts as empty too.
    QTest::newRow("empty caption") << "" << int(dtLightRaised) << 2 << " " << 2;
    QTest::newRow("lone accelerator mark") << "&" << int(dtLightRaised) << 2 << " " << 2;
    QTest::newRow("shadow") << "学生附注" << int(dtShadow) << 5 << "学生附注" << 5;
    // The room for a shadow is the size of the indent whatever its sign: -3 needs 3 more pixels in
    // each direction, just as 5 needs 5 in the row above.
    QTest::newRow("shadow up and left") << "学生附注" << int(dtShadow) << -3 << "学生附注" << 3;
}

void TestQV3DLabel::autoSize() {
    QFETCH(QString, caption);
    QFETCH(int, drawType);
    QFETCH(int, indent);
    QFETCH(QString, measured);
    QFETCH(int, extra);
    QWidget parent;
    TQV3DLabel* label = titleLabel(&parent, caption);
    label->SetDrawType(TDrawType(drawType));
    label->SetShadowIndent(indent);
    const QSize text =
        QFontMetrics(label->font()).boundingRect(QRect(), Qt::TextShowMnemonic, measured).size();
    QCOMPARE(label->size(), text + QSize(extra, extra));
}

void TestQV3DLabel::fixedWidthCentred() {
    QWidget parent;
    parent.resize(1000, 60);
    TQV3DLabel* label = titleLabel(&parent, "学生资料");
    label->resize(940, label->height());
    label->SetAlignment(Qt::AlignHCenter);
    // Setting the alignment must not bring the label back to the width of its caption. The middle
    // of 940 is 470; the text may lie up to 3 pixels off it, since the glyphs do not fill their
    // cells evenly. Text left at the edge would fail the check for column 400.
    QCOMPARE(label->width(), 940);
    const auto [first, last] = columnsOf(label->grab().toImage(), Qt::black);
    QVERIFY(first > 400);
    QVERIFY(qAbs((first + last) / 2 - 470) <= 3);
}

void TestQV3DLabel::shadowIndentRange() {
    TQV3DLabel label;
    label.SetShadowIndent(60);
    // A value out of range is ignored and the previous one stays. Here that is the initial 2;
    // after the accepted -50, the refused -51 leaves -50, so there is no falling back to 2 and no
    // clamping of 60.
    QCOMPARE(label.ShadowIndent(), 2);
    label.SetShadowIndent(-50);
    QCOMPARE(label.ShadowIndent(), -50);
    label.SetShadowIndent(-51);
    QCOMPARE(label.ShadowIndent(), -50);
}

// The effect copies lie beside the text: a shadow by the indent, light and dark copies one
// pixel away.
void TestQV3DLabel::shadowCopies_data() {
    QTest::addColumn<int>("drawType");
    QTest::addColumn<int>("indent");
    QTest::addColumn<int>("darkOffset"); // from the text's first column; 99: no dark copy
    QTest::addColumn<int>("lightOffset");
    QTest::newRow("shadow") << int(dtShadow) << 3 << 3 << 99;
    QTest::newRow("shadow up and left") << int(dtShadow) << -3 << -3 << 99;
    // The indent of 2 has no part in the heavy effects: their copies lie one pixel away on
    // opposite sides, and inset swaps the two sides of raised.
    QTest::newRow("heavy raised") << int(dtHeavyRaised) << 2 << 1 << -1;
    QTest::newRow("heavy inset") << int(dtHeavyInsert) << 2 << -1 << 1;
    QTest::newRow("none") << int(dtNone) << 2 << 99 << 99;
}

void TestQV3DLabel::shadowCopies() {
    QFETCH(int, drawType);
    QFETCH(int, indent);
    QFETCH(int, darkOffset);
    QFETCH(int, lightOffset);
    QWidget parent;
    TQV3DLabel* label = titleLabel(&parent, "I");
    label->SetLightColor(0x00FF00);
    // The lowest byte is red, the reverse of Qt's usual order: 0x0000FF is looked for below as
    // QColor(0xFF, 0, 0). Green reads the same both ways.
    label->SetDarkColor(0x0000FF);
    label->SetDrawType(TDrawType(drawType));
    label->SetShadowIndent(indent);
    const QImage image = label->grab().toImage();
    // The text is drawn last, over its copies: a copy shows beyond the text on its side.
    const auto text = columnsOf(image, Qt::black);
    QVERIFY(text.first >= 0);
    const auto offset = [&](QColor colour) {
        const auto copy = columnsOf(image, colour);
        if (copy.first < 0)
            return 99;
        // Compares the edges that stick out, since the text may cover the rest of the copy. With
        // text in columns 10 to 12 and an indent of 3, the copy ends at 15 and gives 15 - 12 = 3;
        // with -3 it starts at 7 and gives 7 - 10 = -3.
        return copy.second > text.second ? copy.second - text.second : copy.first - text.first;
    };
    QCOMPARE(offset(QColor(0xFF, 0, 0)), darkOffset);
    QCOMPARE(offset(QColor(0, 0xFF, 0)), lightOffset);
}

void TestQV3DLabel::disabledIsGrey() {
    QWidget parent;
    TQV3DLabel* label = titleLabel(&parent, "学生");
    // An enabled label of this type shows both copies, as the heavy raised row above proves. Their
    // absence here therefore comes from the disabled state alone.
    label->SetDrawType(dtHeavyRaised);
    label->SetLightColor(0x00FF00);
    label->SetDarkColor(0x0000FF);
    label->setEnabled(false);
    const QImage image = label->grab().toImage();
    QCOMPARE(columnsOf(image, QColor(0, 0xFF, 0)).first, -1);
    QCOMPARE(columnsOf(image, QColor(0xFF, 0, 0)).first, -1);
    QVERIFY(columnsOf(image, label->palette().color(QPalette::Disabled, QPalette::WindowText)).first >= 0);
}

void TestQV3DLabel::wrapsInAFixedWidth() {
    QWidget parent;
    TQV3DLabel* label = titleLabel(&parent, "学生 资料 录入 编辑 窗口");
    label->SetAutoSize(false);
    const int lineHeight = QFontMetrics(label->font()).height();
    // Wide enough for two of the five words, and four lines high so that the wrapped text is not
    // cut off. More black rows than one line height can only come from a second line, although
    // WordWrap is off.
    label->resize(QFontMetrics(label->font()).horizontalAdvance("学生 资料"), 4 * lineHeight);
    QVERIFY(!label->WordWrap());
    QVERIFY(rowsWith(label->grab().toImage(), Qt::black) > lineHeight);
}

void TestQV3DLabel::acceleratorFocuses() {
    QWidget window;
    auto* edit = new QLineEdit(&window);
    auto* other = new QLineEdit(&window);
    other->move(0, 40);
    TQV3DLabel* label = titleLabel(&window, "姓名(&N)");
    label->move(0, 80);
    label->SetFocusControl(edit);
    window.show();
    QVERIFY(QTest::qWaitForWindowActive(&window));
    // The focus starts on the other edit, so finding it on the first one can only be the work of
    // Alt+N. The window has to be active before this, or the key would not reach the shortcut.
    other->setFocus();
    QTest::keyClick(&window, Qt::Key_N, Qt::AltModifier);
    QCOMPARE(QApplication::focusWidget(), edit);
    delete edit; // the label forgets a control that goes
    QCOMPARE(label->FocusControl(), nullptr);
}

void TestQV3DLabel::render() {
    QWidget panel;
    panel.resize(420, 40);
    TQV3DLabel* label = titleLabel(&panel, "学生电子文档资料");
    // Replaces the unsmoothed font from titleLabel, as no pixel is compared here. The test fails
    // only if the picture cannot be saved.
    label->setFont(QFont("楷体_GB2312", 18, QFont::Bold));
    label->SetTransparent(true);
    label->SetDrawType(dtShadow);
    label->SetShadowIndent(2);
    label->SetDarkColor(0x808080);
    label->resize(400, label->height());
    label->SetAlignment(Qt::AlignHCenter);
    QVERIFY(panel.grab().save(TestFiles::picturePath("qv3dlabel.png")));
}

QV_TEST_QVAPP_MAIN(TestQV3DLabel)

#include "tst_qv3dlabel.moc"
