#pragma once

#include <QWidget>
#include <functional>

class QPainter;

// The footer strip under a list grid's rows; the grid draws its cells, aligned to the
// columns above.
class TQVGridFooter : public QWidget {
    Q_OBJECT

public:
    using PaintFooter = std::function<void(QPainter&)>;

    TQVGridFooter(PaintFooter paint, QWidget* parent);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    PaintFooter m_paint;
};
