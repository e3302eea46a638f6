#include "tests/support/GridCaptions.h"

#include <QHeaderView>
#include <QTableView>

QStringList VisibleCaptions(const QTableView* grid) {
    QStringList captions;
    const QHeaderView* header = grid->horizontalHeader();
    for (int visual = 0; visual < header->count(); ++visual) {
        const int logical = header->logicalIndex(visual);
        if (!grid->isColumnHidden(logical))
            captions << grid->model()->headerData(logical, Qt::Horizontal).toString();
    }
    return captions;
}

QStringList ShownRows(const QTableView* grid, const QStringList& captions) {
    const QAbstractItemModel* model = grid->model();
    QList<int> columns;
    for (const QString& caption : captions) {
        int found = -1;
        for (int column = 0; column < model->columnCount() && found < 0; ++column)
            if (!grid->isColumnHidden(column) &&
                model->headerData(column, Qt::Horizontal).toString() == caption)
                found = column;
        if (found < 0)
            return {QStringLiteral("no column ") + caption};
        columns << found;
    }
    QStringList rows;
    for (int row = 0; row < model->rowCount(); ++row) {
        QStringList cells;
        for (int column : columns)
            cells << model->index(row, column).data().toString();
        rows << cells.join(QLatin1Char('|'));
    }
    return rows;
}
