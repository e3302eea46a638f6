/*
 * Turns a dataset's notifications into Qt model signals and then calls the grid's hooks.
 * DataSetChanged does the main work: it compares the visible field names with those held, resets
 * the model if they differ and otherwise adjusts the row count and has the cells read again. The
 * names and row count held here are what the views have been told, and cell texts come from the
 * dataset on request. Field pointers are cached beside the names and renewed with each such
 * change.
 */
#include "framework/QVGridModel.h"

#include <QImage>
#include <QPainter>
#include <QPixmap>
#include <QPolygon>
#include <QSize>

namespace {

// The row indicator of the current record: a triangle while browsing, a bar while editing,
// a star for a record being added.
QPixmap indicator(TDataSetState state) {
    QImage image(9, 11, QImage::Format_ARGB32_Premultiplied);
    // A new image has undefined pixels; the transparent fill also lets the header's background
    // show around the symbol.
    image.fill(Qt::transparent);
    QPainter p(&image);
    p.setPen(Qt::black);
    p.setBrush(Qt::black);
    switch (state) {
    case TDataSetState::dsEdit:
        p.drawLine(4, 1, 4, 9);
        p.drawLine(2, 1, 6, 1);
        p.drawLine(2, 9, 6, 9);
        break;
    case TDataSetState::dsInsert:
        p.drawLine(4, 1, 4, 9);
        p.drawLine(0, 5, 8, 5);
        p.drawLine(1, 2, 7, 8);
        p.drawLine(1, 8, 7, 2);
        break;
    default:
        p.drawPolygon(QPolygon({QPoint(2, 1), QPoint(7, 5), QPoint(2, 9)}));
        break;
    }
    // Painting has to be finished before the image is converted.
    p.end();
    return QPixmap::fromImage(image);
}

} // namespace

TQVGridModel::TQVGridModel(QObject* parent)
    : QAbstractTableModel(parent) {}

TQVGridModel::~TQVGridModel() = default;

void TQVGridModel::SetDataSet(TDataSet* dataSet) {
    if (dataSet == LinkedDataSet())
        return;
    LinkTo(dataSet);
    // Takes in the new dataset's columns and rows at once; with none linked, both come out empty.
    DataSetChanged();
}

QStringList TQVGridModel::visibleFieldNames() const {
    QStringList names;
    if (!LinkedDataSet() || !LinkedDataSet()->IsOpen())
        return names;
    for (int i = 0; i < LinkedDataSet()->FieldCount(); ++i)
        if (LinkedDataSet()->Fields(i)->Visible())
            names << LinkedDataSet()->Fields(i)->FieldName();
    return names;
}

void TQVGridModel::refreshFieldCache() {
    // A name without a field still adds a null entry, so positions here keep matching m_names.
    m_fields.clear();
    for (const QString& name : m_names)
        m_fields << (LinkedDataSet() ? LinkedDataSet()->FindField(name) : nullptr);
}

TField* TQVGridModel::cachedField(int column) const {
    if (column < 0 || column >= m_names.size() || !LinkedDataSet() || !LinkedDataSet()->IsOpen())
        return nullptr;
    // While the controls are off the dataset may have been closed and opened again behind our
    // back, and its field objects with it: look the field up by name then.
    if (LinkedDataSet()->ControlsDisabled())
        return LinkedDataSet()->FindField(m_names.at(column));
    // value() gives null for a position outside the list.
    return m_fields.value(column);
}

TField* TQVGridModel::ColumnField(int column) const {
    return cachedField(column);
}

int TQVGridModel::FieldColumn(const QString& fieldName) const {
    for (int i = 0; i < m_names.size(); ++i)
        if (m_names.at(i).compare(fieldName, Qt::CaseInsensitive) == 0)
            return i;
    return -1;
}

void TQVGridModel::RefreshHeaders() {
    // Without columns the last section would be -1, which is no valid range.
    if (!m_names.isEmpty())
        Q_EMIT headerDataChanged(Qt::Horizontal, 0, int(m_names.size()) - 1);
}

int TQVGridModel::rowCount(const QModelIndex& parent) const {
    // The count last announced to the views, not the dataset's present one: a view must not see a
    // count change outside the begin and end calls in DataSetChanged.
    return parent.isValid() ? 0 : m_rows;
}

int TQVGridModel::columnCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : int(m_names.size());
}

QVariant TQVGridModel::data(const QModelIndex& index, int role) const {
    if (!index.isValid())
        return {};
    TField* field = cachedField(index.column());
    // The dataset may already hold fewer records than the views were told; such rows read as empty
    // until the change is taken in. A field found here also means that a dataset is linked.
    if (!field || index.row() >= LinkedDataSet()->RecordCount())
        return {};
    switch (role) {
    case Qt::DisplayRole:
        return LinkedDataSet()->RowText(index.row(), field);
    case Qt::TextAlignmentRole:
        return int(field->Alignment());
    default:
        return {};
    }
}

QVariant TQVGridModel::headerData(int section, Qt::Orientation orientation, int role) const {
    if (orientation == Qt::Horizontal) {
        if (role != Qt::DisplayRole)
            return {};
        TField* field = cachedField(section);
        // A column whose field cannot be found keeps its field name as the title.
        return field ? field->DisplayLabel() : m_names.value(section);
    }
    // The indicator column keeps one width whichever row holds the indicator.
    if (role == Qt::SizeHintRole)
        return QSize(20, 0);
    if (role == Qt::DecorationRole && LinkedDataSet() && LinkedDataSet()->IsOpen() &&
        section == LinkedDataSet()->RecNo() - 1) {
        // Drawn once, on first use, since a pixmap needs the running application.
        static const QPixmap browse = indicator(TDataSetState::dsBrowse);
        static const QPixmap edit = indicator(TDataSetState::dsEdit);
        static const QPixmap insert = indicator(TDataSetState::dsInsert);
        switch (LinkedDataSet()->State()) {
        case TDataSetState::dsEdit:
            return edit;
        case TDataSetState::dsInsert:
            return insert;
        default:
            return browse;
        }
    }
    return {};
}

void TQVGridModel::refreshIndicator() {
    const int row = LinkedDataSet() && LinkedDataSet()->IsOpen() ? LinkedDataSet()->RecNo() - 1 : -1;
    // Both the row that loses the symbol and the one that gains it are redrawn. The old row may
    // have been removed meanwhile, hence the range check.
    for (int r : {m_indicatorRow, row})
        if (r >= 0 && r < m_rows)
            Q_EMIT headerDataChanged(Qt::Vertical, r, r);
    m_indicatorRow = row;
}

void TQVGridModel::DataSetStateChanged() {
    refreshIndicator();
    if (OnStateChanged)
        OnStateChanged();
}

void TQVGridModel::DataSetChanged() {
    const QStringList names = visibleFieldNames();
    const int rows = LinkedDataSet() && LinkedDataSet()->IsOpen() ? LinkedDataSet()->RecordCount() : 0;
    // Views move their current row while rows come and go; TQVGridBase::currentChanged ignores
    // those moves as long as this is set.
    m_changing = true;
    if (names != m_names) {
        if (OnColumnsAboutToReset)
            OnColumnsAboutToReset();
        // Names, row count and fields change together between the begin and end calls, so the
        // views do not read a mixture of old and new columns.
        beginResetModel();
        m_names = names;
        m_rows = rows;
        refreshFieldCache();
        endResetModel();
        // Cleared before the hook, so a row move made by OnColumnsReset is no longer taken for the
        // model's own.
        m_changing = false;
        if (OnColumnsReset)
            OnColumnsReset();
    } else {
        refreshFieldCache();
        // Rows come and go one at a time (append, delete, cancel of an append) or all at once
        // (a new result); the views only need to know the new count and to read every cell anew.
        if (rows > m_rows) {
            // From 10 to 12 rows this announces rows 10 and 11 as new.
            beginInsertRows(QModelIndex(), m_rows, rows - 1);
            m_rows = rows;
            endInsertRows();
        } else if (rows < m_rows) {
            // From 12 to 10 rows this drops rows 10 and 11, whichever records went; the
            // dataChanged below makes the remaining rows read their new contents.
            beginRemoveRows(QModelIndex(), rows, m_rows - 1);
            m_rows = rows;
            endRemoveRows();
        }
        if (m_rows > 0 && !m_names.isEmpty()) {
            Q_EMIT dataChanged(index(0, 0), index(m_rows - 1, int(m_names.size()) - 1));
            Q_EMIT headerDataChanged(Qt::Vertical, 0, m_rows - 1);
        }
        RefreshHeaders();
    }
    m_changing = false;
    // Stored without a signal, because the row headers have just been announced or reset.
    m_indicatorRow = LinkedDataSet() && LinkedDataSet()->IsOpen() ? LinkedDataSet()->RecNo() - 1 : -1;
    if (OnDataChanged)
        OnDataChanged();
}

void TQVGridModel::RecordChanged(TField*) {
    if (!LinkedDataSet() || m_names.isEmpty())
        return;
    // The whole row is announced whichever field changed, as the colouring of other cells may
    // depend on it.
    const int row = LinkedDataSet()->RecNo() - 1;
    if (row >= 0 && row < m_rows)
        Q_EMIT dataChanged(index(row, 0), index(row, int(m_names.size()) - 1));
}

void TQVGridModel::DataSetScrolled() {
    // The symbol moves first, then the hook, through which TQVGridBase moves its current row.
    refreshIndicator();
    if (OnScrolled)
        OnScrolled();
}
