#pragma once

#include "platform/db/TDataSet.h"

#include <QAbstractTableModel>
#include <QStringList>
#include <functional>

// The rows of a dataset as a table for the data grids: one column per visible field in field
// order, one row per record, every cell read from the dataset's rows when it is shown (no
// copy of the data). The dataset tells it of every change through its data link.
class TQVGridModel : public QAbstractTableModel, public TDataLink {
    Q_OBJECT

public:
    explicit TQVGridModel(QObject* parent = nullptr);
    ~TQVGridModel() override;

    void SetDataSet(TDataSet* dataSet);
    TDataSet* DataSet() const { return LinkedDataSet(); }

    int ColumnCount() const { return int(m_names.size()); }
    // The field a column shows; null when the dataset no longer has it.
    TField* ColumnField(int column) const;
    // The first column showing the field, or -1.
    int FieldColumn(const QString& fieldName) const;
    // Tells the views that display labels changed.
    void RefreshHeaders();
    // The model is taking a change of the dataset in: current-row moves the views make
    // meanwhile are theirs, not the user's.
    bool Changing() const { return m_changing; }

    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    int columnCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;

    // The grid's reactions, each after the model has taken the change in.
    std::function<void()> OnColumnsAboutToReset;
    std::function<void()> OnColumnsReset;
    std::function<void()> OnDataChanged;
    std::function<void()> OnStateChanged;
    std::function<void()> OnScrolled;

    // TDataLink
    void DataSetStateChanged() override;
    void DataSetChanged() override;
    void RecordChanged(TField* field) override;
    void DataSetScrolled() override;
    // The dataset went first: the grid shows nothing.
    void DataSetDestroyed() override { DataSetChanged(); }

private:
    QStringList visibleFieldNames() const;
    void refreshFieldCache();
    TField* cachedField(int column) const;
    // Redraws the row indicator where it was and where the current record is now.
    void refreshIndicator();

    QStringList m_names;
    QList<TField*> m_fields; // the fields of m_names, valid while the dataset's controls are enabled
    int m_rows = 0;
    int m_indicatorRow = -1;
    bool m_changing = false;
};
