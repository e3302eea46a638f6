#pragma once

#include <QStyledItemDelegate>
#include <functional>

// Hands the drawing of every data cell to the grid that owns it, which knows its fields,
// footers and colouring hook.
class TQVGridDelegate : public QStyledItemDelegate {
    Q_OBJECT

public:
    using PaintCell = std::function<void(QPainter*, const QStyleOptionViewItem&, const QModelIndex&)>;

    TQVGridDelegate(PaintCell paint, QObject* parent);

    void paint(QPainter* painter, const QStyleOptionViewItem& option,
               const QModelIndex& index) const override;

private:
    PaintCell m_paint;
};
