#pragma once

#include "framework/QVControl.h"
#include "framework/QVGridPaint.h"
#include "framework/QVTypes.h"

#include <QHash>
#include <QPalette>
#include <QTableView>

class QFocusEvent;
class QPainter;
class TDataSet;
class TField;
class TQVGridModel;

// What the data grids have in common: the visible fields of a dataset as columns through the
// grid model, fixed row heights and left-aligned titles, the window's field descriptions and
// colouring hook, the focus colours, and the current row kept in step with the dataset's
// current record both ways.
class TQVGridBase : public QTableView, public TQVControl {
    Q_OBJECT

public:
    ~TQVGridBase() override;

    // The dataset whose rows the grid shows; a dataset destroyed first leaves the grid empty.
    void SetDataSet(TDataSet* dataSet);
    TDataSet* DataSet() const;

    TApplyCellAttrEvent OnApplyCellAttr;

    // The window's field descriptions of the columns.
    TFieldsDataArray FieldsData;
    void SetFieldsData(const TFieldsDataArray& fieldsData) { FieldsData = fieldsData; }

    int ColumnCount() const;
    TField* ColumnField(int column) const;
    int FieldColumn(const QString& fieldName) const;

protected:
    TQVGridBase(QWidget* parent, TQVControlKind kind);

    // The width of a column that no stored layout sizes: its field's width, widened to show
    // its caption and a full value of the field (a date, a code of the field's size, 有效) in
    // the grid's fonts.
    int fittedColumnWidth(const TField* field) const;

    TQVGridModel* gridModel() const { return m_model; }
    // The last item describing the field (the one that decides, as for the dataset). Found
    // through an index of FieldsData by name, made again when the array is replaced or
    // resized: every painted cell asks.
    const TFieldsData* fieldsDataItem(const QString& fieldName) const;
    // Moves the grid's current row to the dataset's current record.
    void followDataSet();
    // Puts the current cell on the row, in the column and with the selection the grid keeps.
    virtual void moveCurrentToRow(int row) = 0;
    virtual void drawDataCell(QPainter& painter, const QStyleOptionViewItem& option,
                              const QModelIndex& index) = 0;
    // A data cell's draw state and starting look, before the window's hook: the highlight on a
    // selected cell (its text colour taken from selectedTextGroup), the base colour elsewhere.
    TGridCanvas cellCanvas(const QStyleOptionViewItem& option, const QModelIndex& index,
                           TGridDrawState& state, QPalette::ColorGroup selectedTextGroup) const;

    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
    // A row the user picks becomes the dataset's current record.
    void currentChanged(const QModelIndex& current, const QModelIndex& previous) override;

private:
    void indexFieldsData() const;

    TQVGridModel* m_model = nullptr;
    bool m_following = false;
    mutable const TFieldsData* m_indexedItems = nullptr; // FieldsData's elements when indexed
    mutable int m_indexedLength = -1;
    mutable QHash<QString, int> m_itemByName; // upper-case field name -> its last item
};
