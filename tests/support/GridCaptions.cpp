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
