/*
 * Binds a table view to a dataset through the grid model and keeps their current positions equal.
 * A scroll of the dataset arrives through the model's OnScrolled and moves the view's row; a row
 * picked in the view goes back through currentChanged. Two flags, m_following here and Changing()
 * in the model, stop one direction from setting off the other. Painting runs from the delegate to
 * the derived grid's drawDataCell, which can start from cellCanvas and look up field descriptions
 * by name.
 */
#include "framework/QVGridBase.h"

#include "framework/QVGridDelegate.h"
#include "framework/QVGridModel.h"
#include "framework/QVGridPaint.h"
#include "platform/db/TDataSet.h"
#include "platform/db/TField.h"

#include <QFocusEvent>
#include <QFontMetrics>
#include <QHeaderView>
#include <QStyle>

TQVGridBase::TQVGridBase(QWidget* parent, TQVControlKind kind)
    : QTableView(parent)
    , TQVControl(this, kind) {
    FocusColorChange = false;
    m_model = new TQVGridModel(this);
    m_model->OnScrolled = [this] { followDataSet(); };
    setModel(m_model);
    // The callback reaches the virtual drawDataCell when a cell is painted, so the derived grid
    // does the drawing.
    setItemDelegate(
        new TQVGridDelegate([this](QPainter* painter, const QStyleOptionViewItem& option,
                                   const QModelIndex& index) { drawDataCell(*painter, option, index); },
                            this));
    setSelectionMode(QAbstractItemView::SingleSelection);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setWordWrap(false);
    QHeaderView* rows = verticalHeader();
    rows->setSectionResizeMode(QHeaderView::Fixed);
    rows->setMinimumSectionSize(8);
    // Text height plus 4 pixels, at least 17: a 12-pixel font gives 17, a 16-pixel font 20.
    rows->setDefaultSectionSize(qMax(17, fontMetrics().height() + 4));
    QHeaderView* titles = horizontalHeader();
    // Lets a column shrink to nothing; DrawEmptyRows skips columns of zero width.
    titles->setMinimumSectionSize(0);
    titles->setDefaultAlignment(Qt::AlignLeft | Qt::AlignVCenter);
}

TQVGridBase::~TQVGridBase() = default;

namespace {

// Room beside a cell's text: the text is drawn inset by 2 and 3 pixels, and the grid line.
constexpr int CellTextMargin = 8;

// The widest value a field holds: widths count bytes, so a text field of n bytes holds n
// digits or letters, or n/2 Chinese characters.
int fullValueWidth(const QFontMetrics& metrics, const TField* field) {
    switch (field->DataType()) {
    case TFieldType::ftDate:
        return metrics.horizontalAdvance(QStringLiteral("0000-00-00"));
    case TFieldType::ftDateTime:
        return metrics.horizontalAdvance(QStringLiteral("0000-00-00 00:00:00"));
    case TFieldType::ftTime:
        return metrics.horizontalAdvance(QStringLiteral("00:00:00"));
    case TFieldType::ftString: {
        // A display width wins over the size; without one the size counts, held to 1 to 40, so a
        // size of 60 is measured as 40.
        const int bytes = field->DisplayWidth() > 0 ? field->DisplayWidth() : qBound(1, field->Size(), 40);
        // Which of the two is wider depends on the font: 10 bytes are measured as ten zeros and as
        // five Chinese characters.
        return qMax(metrics.horizontalAdvance(QString(bytes, QLatin1Char('0'))),
                    metrics.horizontalAdvance(QString(bytes / 2, QChar(0x56FD))));
    }
    default:
        // Numbers keep the room their display width gives them; memos and pictures show no text.
        return 0;
    }
}

} // namespace

// Takes the largest of the field's own width, its caption with margins and its fullest value.
// Without a field there is nothing to measure, and FieldColumnWidth's default of ten characters
// stands.
int TQVGridBase::fittedColumnWidth(const TField* field) const {
    const int width = FieldColumnWidth(field);
    if (!field)
        return width;
    const QHeaderView* titles = horizontalHeader();
    const int titleMargin = 2 * style()->pixelMetric(QStyle::PM_HeaderMargin, nullptr, titles) + 4;
    const int caption = QFontMetrics(titles->font()).horizontalAdvance(field->DisplayLabel()) + titleMargin;
    const int value = fullValueWidth(fontMetrics(), field) + CellTextMargin;
    return qMax(width, qMax(caption, value));
}

void TQVGridBase::SetDataSet(TDataSet* dataSet) {
    m_model->SetDataSet(dataSet);
}

TDataSet* TQVGridBase::DataSet() const {
    return m_model->DataSet();
}

int TQVGridBase::ColumnCount() const {
    return m_model->ColumnCount();
}

TField* TQVGridBase::ColumnField(int column) const {
    return m_model->ColumnField(column);
}

int TQVGridBase::FieldColumn(const QString& fieldName) const {
    return m_model->FieldColumn(fieldName);
}

void TQVGridBase::indexFieldsData() const {
    m_itemByName.clear();
    // A later item with the same name overwrites the earlier one in the hash, which makes the last
    // one decide. Items without a name are left out.
    for (int i = 0; i < FieldsData.length(); ++i)
        if (!FieldsData[i].FieldName.isEmpty())
            m_itemByName.insert(FieldsData[i].FieldName.toUpper(), i);
    m_indexedItems = FieldsData.begin();
    m_indexedLength = FieldsData.length();
}

// The result points into FieldsData, so it must not be kept across a change of that array. Null
// means that no item describes the field.
const TFieldsData* TQVGridBase::fieldsDataItem(const QString& fieldName) const {
    // The elements' address and the length stand for the array's identity; while both match, the
    // stored positions lie inside it.
    if (FieldsData.begin() != m_indexedItems || FieldsData.length() != m_indexedLength)
        indexFieldsData();
    const auto found = m_itemByName.constFind(fieldName.toUpper());
    if (found == m_itemByName.constEnd())
        return nullptr;
    const TFieldsData* item = &FieldsData[*found];
    // An item renamed in place since: index the array again.
    if (item->FieldName.compare(fieldName, Qt::CaseInsensitive) != 0) {
        indexFieldsData();
        const auto again = m_itemByName.constFind(fieldName.toUpper());
        return again == m_itemByName.constEnd() ? nullptr : &FieldsData[*again];
    }
    return item;
}

void TQVGridBase::followDataSet() {
    TDataSet* dataSet = DataSet();
    if (!dataSet || !dataSet->IsOpen() || dataSet->IsEmpty() || ColumnCount() == 0)
        return;
    // Record numbers start at 1 and rows at 0: record 5 is row 4.
    const int row = dataSet->RecNo() - 1;
    const QModelIndex current = currentIndex();
    if (current.isValid() && current.row() == row)
        return;
    // Moving the row calls currentChanged; the flag makes it return before it touches the dataset.
    m_following = true;
    moveCurrentToRow(row);
    m_following = false;
}

void TQVGridBase::currentChanged(const QModelIndex& current, const QModelIndex& previous) {
    QTableView::currentChanged(current, previous);
    TDataSet* dataSet = DataSet();
    // Moves that come from followDataSet or from the model taking in a change are not the user's,
    // and a row that already matches needs no move.
    if (m_following || m_model->Changing() || !current.isValid() || !dataSet || !dataSet->IsOpen() ||
        current.row() == dataSet->RecNo() - 1)
        return;
    // If the dataset refuses to leave its record, the grid's row goes back to that record before
    // the error travels on; otherwise the two would show different positions.
    try {
        dataSet->SetRecNo(current.row() + 1);
    } catch (...) {
        followDataSet();
        throw;
    }
}

// Adds flags to the caller's state and clears none, so a flag set beforehand survives.
TGridCanvas TQVGridBase::cellCanvas(const QStyleOptionViewItem& option, const QModelIndex& index,
                                    TGridDrawState& state, QPalette::ColorGroup selectedTextGroup) const {
    const bool selected = option.state & QStyle::State_Selected;
    if (selected)
        state |= gdSelected;
    if (option.state & QStyle::State_HasFocus)
        state |= gdFocused;
    TGridCanvas canvas;
    canvas.Font = option.font;
    canvas.Row = index.row();
    if (selected) {
        // The Active group is named outright, so the highlight keeps its colour when the window is
        // inactive; only the text colour follows the caller's group.
        canvas.Brush = palette().brush(QPalette::Active, QPalette::Highlight);
        canvas.FontColor = palette().color(selectedTextGroup, QPalette::HighlightedText);
    } else {
        canvas.Brush = palette().brush(QPalette::Base);
        canvas.FontColor = palette().color(QPalette::Text);
    }
    return canvas;
}

void TQVGridBase::focusInEvent(QFocusEvent* event) {
    if (isEntry(event))
        enterFocusColor();
    QTableView::focusInEvent(event);
}

void TQVGridBase::focusOutEvent(QFocusEvent* event) {
    if (isExit(event))
        exitFocusColor();
    QTableView::focusOutEvent(event);
}
