#include "framework/QVAnimate.h"

#include <QPainter>
#include <QPainterPath>
#include <cmath>

namespace {

void drawFolder(QPainter& p, const QRectF& r) {
    p.setPen(QColor(0x80, 0x60, 0x00));
    p.setBrush(QColor(0xF0, 0xD0, 0x60));
    QPainterPath folder;
    folder.moveTo(r.left(), r.top() + 4);
    folder.lineTo(r.left() + r.width() * 0.4, r.top() + 4);
    folder.lineTo(r.left() + r.width() * 0.5, r.top());
    folder.lineTo(r.right(), r.top());
    folder.lineTo(r.right(), r.bottom());
    folder.lineTo(r.left(), r.bottom());
    folder.closeSubpath();
    p.drawPath(folder);
}

void drawBin(QPainter& p, const QRectF& r) {
    p.setPen(QColor(0x40, 0x40, 0x40));
    p.setBrush(QColor(0xC0, 0xC0, 0xC0));
    p.drawRect(QRectF(r.left() + 2, r.top() + 4, r.width() - 4, r.height() - 4));
    p.drawLine(QPointF(r.left(), r.top() + 3), QPointF(r.right(), r.top() + 3));
    for (int i = 1; i <= 3; ++i) {
        const qreal x = r.left() + r.width() * i / 4;
        p.drawLine(QPointF(x, r.top() + 8), QPointF(x, r.bottom() - 3));
    }
}

void drawSheet(QPainter& p, const QPointF& centre) {
    p.setPen(QColor(0x40, 0x40, 0x40));
    p.setBrush(Qt::white);
    const QRectF sheet(centre.x() - 6, centre.y() - 8, 12, 16);
    p.drawRect(sheet);
    for (int i = 0; i < 3; ++i)
        p.drawLine(QPointF(sheet.left() + 2, sheet.top() + 4 + 4 * i),
                   QPointF(sheet.right() - 2, sheet.top() + 4 + 4 * i));
}

} // namespace

TAnimate::TAnimate(QWidget* parent)
    : QWidget(parent) {
    m_timer.setInterval(80);
    connect(&m_timer, &QTimer::timeout, this, [this] {
        m_frame = (m_frame + 1) % qMax(1, StopFrame);
        update();
    });
}

void TAnimate::SetKind(TOptionKind kind) {
    m_kind = kind;
    m_frame = 0;
    update();
}

void TAnimate::Start() {
    m_timer.start();
}

void TAnimate::Stop() {
    m_timer.stop();
}

void TAnimate::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const qreal h = height() - 8;
    const QRectF left(40, 4, h * 1.3, h);
    const QRectF right(width() - 40 - h * 1.3, 4, h * 1.3, h);
    const qreal t = qreal(m_frame) / qMax(1, StopFrame);
    switch (m_kind) {
    case crCopy:
    case crDelete: {
        drawFolder(p, left);
        if (m_kind == crCopy)
            drawFolder(p, right);
        else
            drawBin(p, QRectF(right.center().x() - h * 0.4, right.top(), h * 0.8, h));
        const qreal x = left.center().x() + (right.center().x() - left.center().x()) * t;
        const qreal y = left.center().y() - std::sin(t * M_PI) * h * 0.6;
        drawSheet(p, QPointF(x, y));
        break;
    }
    case crFind: {
        drawFolder(p, QRectF(width() / 2.0 - h * 0.65, 4, h * 1.3, h));
        const qreal angle = t * 2 * M_PI;
        const QPointF lens(width() / 2.0 + std::cos(angle) * h * 0.6, 4 + h / 2 + std::sin(angle) * h * 0.3);
        p.setPen(QPen(QColor(0x30, 0x30, 0x30), 2));
        p.setBrush(QColor(0xC0, 0xE0, 0xFF, 0xA0));
        p.drawEllipse(lens, h * 0.22, h * 0.22);
        p.drawLine(lens + QPointF(h * 0.16, h * 0.16), lens + QPointF(h * 0.36, h * 0.36));
        break;
    }
    }
}
