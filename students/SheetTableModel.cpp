#include "students/SheetTableModel.h"

#include "students/StudentsImport.h"

namespace {

// Rows read at a time as the grid asks for more.
const int FetchSize = 200;

} // namespace

TSheetTableModel::TSheetTableModel(std::unique_ptr<TSheetReader> reader, QObject* parent)
    : QAbstractTableModel(parent)
    , m_reader(std::move(reader)) {}

TSheetTableModel::~TSheetTableModel() = default;

int TSheetTableModel::rowCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : int(m_rows.size());
}

int TSheetTableModel::columnCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : int(m_reader->Headings().size());
}

QVariant TSheetTableModel::data(const QModelIndex& index, int role) const {
    if (!index.isValid() || role != Qt::DisplayRole)
        return QVariant();
    return m_rows.at(index.row()).Shown.value(index.column());
}

QVariant TSheetTableModel::headerData(int section, Qt::Orientation orientation, int role) const {
    if (role != Qt::DisplayRole)
        return QVariant();
    if (orientation == Qt::Horizontal)
        return m_reader->Headings().value(section);
    return section + 1;
}

bool TSheetTableModel::canFetchMore(const QModelIndex& parent) const {
    return !parent.isValid() && !m_atEnd;
}

void TSheetTableModel::fetchMore(const QModelIndex& parent) {
    if (parent.isValid() || m_atEnd)
        return;
    QList<Row> more;
    QStringList cells;
    while (more.size() < FetchSize) {
        if (!m_reader->NextRow(cells)) {
            m_atEnd = true;
            break;
        }
        const QList<TSheetNumber>& numbers = m_reader->Numbers();
        const QList<TSheetUnknown>& unknown = m_reader->UnknownResults();
        more << Row{cells, numbers, unknown, ImportPreviewRow(cells, numbers, unknown, m_columns)};
    }
    if (more.isEmpty())
        return;
    beginInsertRows(QModelIndex(), int(m_rows.size()), int(m_rows.size() + more.size()) - 1);
    m_rows << more;
    endInsertRows();
}

void TSheetTableModel::SetColumns(const QStringList& columns) {
    m_columns = columns;
    for (Row& row : m_rows)
        row.Shown = ImportPreviewRow(row.Cells, row.Numbers, row.Unknown, m_columns);
    if (!m_rows.isEmpty())
        Q_EMIT dataChanged(index(0, 0), index(int(m_rows.size()) - 1, columnCount() - 1), {Qt::DisplayRole});
}
