/*
 * Draws the program's icons and backgrounds with QPainter into new pixmaps returned by value. Five
 * icons share one helper and differ only in colour and character, while the key icon is put
 * together from shapes on its own grid. The backgrounds place their shapes by fractions of width
 * and height, and the school picture is painted over the splash background. Pixmaps need the GUI
 * application object, so it must exist before these are called.
 */
#include "windowkit/forms/QVPictures.h"

#include <QColor>
#include <QFont>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QPolygonF>

namespace QVPictures {

namespace {

// A rounded tile in the given colour with one character on it, the desktop's icon style.
QPixmap tile(int size, const QColor& colour, const QString& glyph) {
    QPixmap pixmap(size, size);
    // A new QPixmap has undefined pixels; without the fill the corners outside the rounded tile
    // would show garbage.
    pixmap.fill(Qt::transparent);
    QPainter p(&pixmap);
    p.setRenderHint(QPainter::Antialiasing);
    // At size 48 the margin is 3 and the box 42 wide, so the 1.5-pixel border stays inside the
    // pixmap.
    const qreal margin = size / 16.0;
    const QRectF box(margin, margin, size - 2 * margin, size - 2 * margin);
    QLinearGradient fill(box.topLeft(), box.bottomRight());
    fill.setColorAt(0, colour.lighter(140));
    fill.setColorAt(1, colour.darker(120));
    p.setPen(QPen(colour.darker(160), qMax(1.0, size / 32.0)));
    p.setBrush(fill);
    p.drawRoundedRect(box, size / 6.0, size / 6.0);
    QFont font(QStringLiteral("宋体"));
    // A pixel size keeps the character in proportion to the tile whatever the screen's resolution;
    // size 48 gives int(26.4) = 26.
    font.setPixelSize(int(size * 0.55));
    font.setBold(true);
    p.setFont(font);
    p.setPen(Qt::white);
    p.drawText(box, Qt::AlignCenter, glyph);
    return pixmap;
}

} // namespace

QPixmap Students(int size) {
    return tile(size, QColor(0x2f, 0x7d, 0xd1), QStringLiteral("学"));
}

QPixmap Scores(int size) {
    return tile(size, QColor(0xe0, 0x8a, 0x1e), QStringLiteral("绩"));
}

QPixmap Teachers(int size) {
    return tile(size, QColor(0x3a, 0x9a, 0x4a), QStringLiteral("师"));
}

QPixmap Backup(int size) {
    return tile(size, QColor(0x6b, 0x5b, 0xc4), QStringLiteral("备"));
}

QPixmap Exit(int size) {
    return tile(size, QColor(0xc4, 0x3b, 0x3b), QStringLiteral("退"));
}

QPixmap Keys(int size) {
    QPixmap pixmap(size, size);
    pixmap.fill(Qt::transparent);
    QPainter p(&pixmap);
    p.setRenderHint(QPainter::Antialiasing);
    // The shapes are laid out on a 48 by 48 grid and scaled: at size 24, s is 0.5 and the 20-unit
    // disc becomes 10 pixels wide.
    const qreal s = size / 48.0;
    p.setPen(QPen(QColor(0x80, 0x60, 0x10), 2 * s));
    p.setBrush(QColor(0xf0, 0xc0, 0x30));
    p.drawEllipse(QRectF(4 * s, 8 * s, 20 * s, 20 * s));
    p.drawRect(QRectF(22 * s, 15 * s, 22 * s, 6 * s));
    p.drawRect(QRectF(34 * s, 21 * s, 4 * s, 8 * s));
    p.drawRect(QRectF(40 * s, 21 * s, 4 * s, 6 * s));
    // Drawn last, over the disc, as its hole; the hole is opaque white, not transparent.
    p.setBrush(Qt::white);
    p.drawEllipse(QRectF(10 * s, 14 * s, 8 * s, 8 * s));
    return pixmap;
}

QPixmap SplashBackground(int width, int height) {
    QPixmap pixmap(width, height);
    QPainter p(&pixmap);
    QLinearGradient sky(0, 0, 0, height);
    sky.setColorAt(0, QColor(0xd8, 0xea, 0xfb));
    sky.setColorAt(1, QColor(0x6f, 0xa8, 0xdc));
    // The gradient covers the whole pixmap, so no fill is needed first.
    p.fillRect(pixmap.rect(), sky);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(255, 255, 255, 70));
    // The centres lie at 10, 30, 50, 70 and 90 percent of the width with radii of 18 percent, so
    // neighbours overlap and the outer two are cut by the edges.
    for (int i = 0; i < 5; ++i)
        p.drawEllipse(QPointF(width * (0.1 + 0.2 * i), height * 0.85), width * 0.18, height * 0.12);
    return pixmap;
}

QPixmap School(int width, int height) {
    QPixmap pixmap = SplashBackground(width, height);
    QPainter p(&pixmap);
    p.setRenderHint(QPainter::Antialiasing);
    const qreal w = width, h = height;
    // A school house: walls, roof, door and a flag.
    p.setPen(QPen(QColor(0x55, 0x33, 0x22), 2));
    p.setBrush(QColor(0xf4, 0xe3, 0xc1));
    p.drawRect(QRectF(w * 0.15, h * 0.45, w * 0.7, h * 0.35));
    p.setBrush(QColor(0xb0, 0x3a, 0x2e));
    // The roof's base at 0.47 lies just below the wall top at 0.45, so the roof hides the walls'
    // upper edge.
    p.drawPolygon(
        QPolygonF({QPointF(w * 0.1, h * 0.47), QPointF(w * 0.5, h * 0.25), QPointF(w * 0.9, h * 0.47)}));
    p.setBrush(QColor(0x6b, 0x44, 0x2a));
    p.drawRect(QRectF(w * 0.44, h * 0.6, w * 0.12, h * 0.2));
    // The pole runs from the roof's peak up to 0.08, where the flag's top left corner begins.
    p.drawLine(QPointF(w * 0.5, h * 0.25), QPointF(w * 0.5, h * 0.08));
    p.setBrush(QColor(0xde, 0x29, 0x10));
    p.drawRect(QRectF(w * 0.5, h * 0.08, w * 0.14, h * 0.07));
    return pixmap;
}

} // namespace QVPictures
