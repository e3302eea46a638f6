#pragma once

#include "platform/sheet/TSheetReader.h"

#include <QAbstractTableModel>
#include <QList>
#include <QStringList>
#include <memory>

// A sheet shown in a grid: the headings as the columns, and the rows read from the sheet only
// as the grid scrolls to them, so that a large sheet is never read whole to be shown. A row
// shows as the import takes it into the student columns it fills (ImportPreviewRow).
class TSheetTableModel : public QAbstractTableModel {
    Q_OBJECT

public:
    explicit TSheetTableModel(std::unique_ptr<TSheetReader> reader, QObject* parent = nullptr);
    ~TSheetTableModel() override;

    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    int columnCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;
    bool canFetchMore(const QModelIndex& parent) const override;
    void fetchMore(const QModelIndex& parent) override;

    TSheetReader& Reader() const { return *m_reader; }
    // By sheet column, the student column the import fills from it (empty for none): the rows
    // read show again as those columns take them.
    void SetColumns(const QStringList& columns);

private:
    // A row as the sheet gives it, and as it shows.
    struct Row {
        QStringList Cells;
        QList<TSheetNumber> Numbers;
        QList<TSheetUnknown> Unknown;
        QStringList Shown;
    };

    std::unique_ptr<TSheetReader> m_reader;
    QStringList m_columns;
    QList<Row> m_rows;
    bool m_atEnd = false;
};
