#pragma once

#include "framework/QVGridBase.h"

#include <QColor>
#include <QRect>
#include <QStringList>
#include <array>
#include <functional>

class TField;

// What the classic grid shows and lets the user do.
enum TDBGridOption {
    dgTitles = 0x01,              // the column titles
    dgIndicator = 0x02,           // the row indicator at the left
    dgColumnResize = 0x04,        // the user may drag the column widths
    dgColLines = 0x08,            // lines between the columns
    dgRowLines = 0x10,            // lines between the rows
    dgTabs = 0x20,                // Tab moves from cell to cell
    dgRowSelect = 0x40,           // the whole row is selected, not one cell
    dgAlwaysShowSelection = 0x80, // the selection shows while another control has the focus
};
Q_DECLARE_FLAGS(TDBGridOptions, TDBGridOption)
Q_DECLARE_OPERATORS_FOR_FLAGS(TDBGridOptions)

// The classic data grid: captions, widths and visibility from the field descriptions (widths
// in pixels here), money columns as ledger digit cells, the memo or picture of a clicked cell
// in a pop-up window, an optional total row and ruled empty rows. A date of 1900-01-01 shows
// as an empty cell.
class TQVDBGrid : public TQVGridBase {
    Q_OBJECT

public:
    explicit TQVDBGrid(QWidget* parent = nullptr);
    ~TQVDBGrid() override;

    // A table of cells, as the grid starts: titles, indicator, ruled cells, resizable columns.
    static constexpr TDBGridOptions TableOptions =
        dgTitles | dgIndicator | dgColumnResize | dgColLines | dgRowLines | dgTabs;
    // A plain list of rows: no titles, indicator or lines, the chosen row always shown.
    static constexpr TDBGridOptions ListOptions = dgRowSelect | dgAlwaysShowSelection;
    TDBGridOptions Options() const { return m_options; }
    void SetOptions(TDBGridOptions options);

    // The pop-up memo may be edited.
    bool MemoEditable = true;
    // Declared for the windows; the grid itself never fires or reads them.
    std::function<void()> PopWindowClick;
    std::function<void(QStringList& value)> IntoDown;
    bool EditState = false;

    // The field descriptions have been applied to the columns (set by the first drawing).
    bool FieldsDataApplied = false;
    // Applies the field descriptions to the columns unless already applied.
    void ApplyFieldsData();

    // One text of the total row, in the column of its field.
    struct TTotalEntry {
        QString FieldName;
        QString Text;
        QColor FontColor;
        QRect Rect = QRect(0, -100, 0, 0); // where it was last drawn
    };
    // The visual row (the title row counting as 0) drawn as the total row; -1 none.
    int TotalRow = -1;
    TColor TotalColor = 0;
    std::array<TTotalEntry, 51> TotalEntries;
    // Data cells get no text at all.
    bool NoText = false;
    // Rule empty rows between the last record and the bottom.
    bool ForcedRowCount = false;

    // The text a data cell shows.
    QString CellText(const QModelIndex& index) const;

protected:
    void paintEvent(QPaintEvent* event) override;
    void moveCurrentToRow(int row) override;
    void drawDataCell(QPainter& painter, const QStyleOptionViewItem& option,
                      const QModelIndex& index) override;

private:
    TDBGridOptions m_options;

    void columnsReset();
    void cellClicked(const QModelIndex& index);
    void drawTotalRow(QPainter& painter);
};
