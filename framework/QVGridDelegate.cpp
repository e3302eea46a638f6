/*
 * Forwards a cell's painting to the function given at construction; the base class's own drawing
 * is not called.
 */
#include "framework/QVGridDelegate.h"

TQVGridDelegate::TQVGridDelegate(PaintCell paint, QObject* parent)
    : QStyledItemDelegate(parent)
    , m_paint(std::move(paint)) {}

void TQVGridDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option,
                            const QModelIndex& index) const {
    m_paint(painter, option, index);
}
