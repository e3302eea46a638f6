/*
 * Hands its paint event to the owner's function, with a painter opened on the strip.
 */
#include "framework/QVGridFooter.h"

#include <QPainter>

TQVGridFooter::TQVGridFooter(PaintFooter paint, QWidget* parent)
    : QWidget(parent)
    , m_paint(std::move(paint)) {
    setObjectName(QStringLiteral("Footer"));
}

void TQVGridFooter::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    m_paint(painter);
}
