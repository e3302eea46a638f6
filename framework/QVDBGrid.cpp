/*
 * Draws a dataset as a classic grid, with field descriptions, money cells, pop-up memos and a
 * total row laid over the records. The model's callbacks drive it: new columns get fitted widths
 * and clear FieldsDataApplied, and the next paintEvent applies the descriptions before anything is
 * drawn. Each cell then goes through drawDataCell, where the window's OnApplyCellAttr may change
 * font and colours. Empty rows and the total row are painted after the base class has drawn, so
 * they depend on the row height and the viewport and not on any record.
 */
#include "framework/QVDBGrid.h"

#include "framework/QVFormMemo.h"
#include "framework/QVGridModel.h"
#include "framework/QVValueFun.h"
#include "platform/db/TDataSet.h"

#include <QFontMetrics>
#include <QHeaderView>
#include <QPainter>
#include <QPixmap>
#include <QStyle>

TQVDBGrid::TQVDBGrid(QWidget* parent)
    : TQVGridBase(parent, TQVControlKind::ckDBGrid) {
    gridModel()->OnColumnsReset = [this] { columnsReset(); };
    // The current row is brought in line with the dataset first, then the whole viewport is
    // redrawn, since a change may touch any visible cell.
    gridModel()->OnDataChanged = [this] {
        followDataSet();
        viewport()->update();
    };
    SetOptions(TableOptions);
    connect(this, &QAbstractItemView::clicked, this, &TQVDBGrid::cellClicked);
}

TQVDBGrid::~TQVDBGrid() = default;

void TQVDBGrid::SetOptions(TDBGridOptions options) {
    m_options = options;
    horizontalHeader()->setVisible(options.testFlag(dgTitles));
    verticalHeader()->setVisible(options.testFlag(dgIndicator));
    horizontalHeader()->setSectionResizeMode(options.testFlag(dgColumnResize) ? QHeaderView::Interactive
                                                                              : QHeaderView::Fixed);
    // The view rules its cells both ways or not at all.
    setShowGrid(options.testAnyFlags(dgColLines | dgRowLines));
    setTabKeyNavigation(options.testFlag(dgTabs));
    setSelectionBehavior(options.testFlag(dgRowSelect) ? QAbstractItemView::SelectRows
                                                       : QAbstractItemView::SelectItems);
    viewport()->update();
}

// The current cell stays in its column.
void TQVDBGrid::moveCurrentToRow(int row) {
    // With no current cell the column is -1; qMax turns that into the first column, as an index
    // with column -1 would be invalid.
    setCurrentIndex(gridModel()->index(row, qMax(0, currentIndex().column())));
}

// New columns open at their fields' widths and take the field descriptions at their first
// drawing.
void TQVDBGrid::columnsReset() {
    for (int c = 0; c < ColumnCount(); ++c)
        horizontalHeader()->resizeSection(c, fittedColumnWidth(ColumnField(c)));
    // The widths set above are only a start: clearing the flag makes the next paintEvent apply
    // captions, widths and visibility to the new columns.
    FieldsDataApplied = false;
    followDataSet();
}

// This method does not set the flag itself, paintEvent does; after a direct call the next drawing
// therefore applies the descriptions once more.
void TQVDBGrid::ApplyFieldsData() {
    if (FieldsDataApplied || FieldsData.isEmpty())
        return;
    for (const TFieldsData& item : FieldsData) {
        // A grid with a single column keeps its own caption and width.
        if (ColumnCount() <= 1)
            break;
        const int column = item.FieldName.isEmpty() ? -1 : FieldColumn(item.FieldName);
        if (column < 0)
            continue;
        ColumnField(column)->SetDisplayLabel(item.Caption);
        // A positive width is taken as it is, 0 keeps the wider of the present and the fitted
        // width, and -1 gives 200 pixels in a grid with Tag 100. Any other negative width leaves
        // the column alone.
        if (item.Visible) {
            if (item.Width > 0)
                setColumnWidth(column, item.Width);
            else if (item.Width == 0)
                setColumnWidth(column, qMax(columnWidth(column), fittedColumnWidth(ColumnField(column))));
            else if (item.Width == -1 && Tag == 100)
                setColumnWidth(column, 200);
        }
        setColumnHidden(column, !item.Visible);
    }
    // The captions were changed on the fields, so the model has to be told that its headers
    // differ.
    gridModel()->RefreshHeaders();
}

QString TQVDBGrid::CellText(const QModelIndex& index) const {
    if (NoText)
        return {};
    const QString text = index.data().toString();
    // The comparison is with the displayed text, so a date shown in another format is not blanked.
    return text == QLatin1String("1900-01-01") ? QString() : text;
}

void TQVDBGrid::cellClicked(const QModelIndex& index) {
    TDataSet* dataSet = DataSet();
    TField* field = ColumnField(index.column());
    if (!dataSet || !dataSet->IsOpen() || !field)
        return;
    if (field->DataType() == TFieldType::ftBlob)
        TFormMemo::Instance()->ShowPicture(dataSet, field->FieldName(), field->DisplayLabel());
    else if (field->DataType() == TFieldType::ftMemo)
        TFormMemo::Instance()->ShowMemo(dataSet, field->FieldName(), field->DisplayLabel(), font(),
                                        MemoEditable);
}

void TQVDBGrid::paintEvent(QPaintEvent* event) {
    // The flag is set even when FieldsData is empty, so descriptions filled in after the first
    // drawing take effect only once the flag is cleared again, as columnsReset does.
    if (!FieldsDataApplied && ColumnCount() > 0) {
        ApplyFieldsData();
        FieldsDataApplied = true;
    }
    QTableView::paintEvent(event);
    // Opened only now because the base class paints the same viewport with a painter of its own,
    // and two may not be active on it at once.
    QPainter painter(viewport());
    if (ForcedRowCount)
        DrawEmptyRows(painter, *this, [](int, const QRect&) {});
    // Comes last so that the total row covers both records and ruled empty rows.
    if (TotalRow > 0)
        drawTotalRow(painter);
}

void TQVDBGrid::drawDataCell(QPainter& painter, const QStyleOptionViewItem& option,
                             const QModelIndex& index) {
    TField* field = ColumnField(index.column());
    TGridDrawState state;
    QStyleOptionViewItem drawn = option;
    // Without the option the selection shows only while the grid has the focus.
    if (!m_options.testFlag(dgAlwaysShowSelection) && !hasFocus())
        drawn.state &= ~QStyle::State_Selected;
    // The selected state must be removed before this call, since the canvas is built from the
    // adjusted option. The window's hook runs after it and has the last word on font and colours.
    TGridCanvas canvas = cellCanvas(drawn, index, state, palette().currentColorGroup());
    if (field && OnApplyCellAttr)
        OnApplyCellAttr(field, canvas, state);
    painter.save();
    painter.setFont(canvas.Font);
    painter.fillRect(option.rect, canvas.Brush);
    painter.setPen(canvas.FontColor);
    const QString text = CellText(index);
    const TFieldType type = field ? field->DataType() : TFieldType::ftUnknown;
    if (type == TFieldType::ftMemo && !text.isEmpty()) {
        // A memo shows as much of its text as fits, cut with "...".
        const QFontMetrics metrics(canvas.Font);
        // In a cell 100 pixels wide with "..." taking 9, the text gets 100 - 9 - 2 = 89; the floor
        // of 2 keeps the limit positive in very narrow columns.
        const int limit = qMax(2, option.rect.width() - metrics.horizontalAdvance(QStringLiteral("...")) - 2);
        QString shown = text;
        do
            shown.chop(1);
        while (!shown.isEmpty() && metrics.horizontalAdvance(shown) >= limit);
        DrawCellText(painter, option.rect, shown + QStringLiteral("..."), Qt::AlignLeft);
    } else if (type == TFieldType::ftBlob) {
        QPixmap picture;
        // Data that does not load as a picture leaves just the background; a picture that loads is
        // stretched to the cell.
        if (picture.loadFromData(DataSet()->RowValue(index.row(), field).toByteArray()))
            painter.drawPixmap(option.rect, picture);
    } else {
        DrawCellText(painter, option.rect, text, field ? field->Alignment() : Qt::AlignLeft);
    }
    const TFieldsData* item = field ? fieldsDataItem(field->FieldName()) : nullptr;
    if (item && item->Money) {
        bool negative = false;
        const QString digits = MoneyDigits(DataSet()->RowValue(index.row(), field).toDouble(), &negative);
        // TotalRow is a place on the screen, so the record that counts changes with scrolling.
        // With TotalRow 5 and rows of 20 pixels it is the record now at 80, whose money cells take
        // the total colour.
        const bool totalRow =
            TotalRow > 0 && rowViewportPosition(index.row()) == (TotalRow - 1) * rowHeight(0);
        DrawMoneyCells(painter, option.rect, digits, item->DigitCount, negative, text.isEmpty(),
                       totalRow ? QBrush(TColorToQColor(TotalColor)) : canvas.Brush, Qt::black);
    }
    painter.restore();
}

// The total row lies over the record rows at its visual row: the total colour, and the text
// of each entry in its field's column, the first left-aligned, the others right-aligned.
void TQVDBGrid::drawTotalRow(QPainter& painter) {
    const int height = verticalHeader()->defaultSectionSize();
    // The title row counts as 0 but lies outside the viewport, hence the - 1: TotalRow 3 with rows
    // of 20 pixels starts at 40.
    const int top = (TotalRow - 1) * height;
    if (top >= viewport()->height())
        return;
    for (int column = 0; column < ColumnCount(); ++column) {
        if (isColumnHidden(column) || columnWidth(column) == 0)
            continue;
        // One pixel less each way leaves the grid lines at the right and bottom visible.
        const QRect cell(columnViewportPosition(column), top, columnWidth(column) - 1, height - 1);
        painter.fillRect(cell, TColorToQColor(TotalColor));
        const TField* field = ColumnField(column);
        for (size_t i = 0; field && i < TotalEntries.size(); ++i) {
            // A reference, because the place drawn is written back into the entry's Rect. The
            // first entry that names the field wins; a column without one still gets the total
            // colour.
            TTotalEntry& entry = TotalEntries[i];
            if (entry.FieldName.isEmpty() ||
                entry.FieldName.compare(field->FieldName(), Qt::CaseInsensitive) != 0)
                continue;
            entry.Rect = cell;
            painter.setPen(entry.FontColor.isValid() ? entry.FontColor : palette().color(QPalette::Text));
            DrawCellText(painter, cell, entry.Text, i == 0 ? Qt::AlignLeft : Qt::AlignRight);
            break;
        }
    }
}
