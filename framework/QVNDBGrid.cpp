/*
 * Fits a dataset grid to a user's stored column layout and draws a strip of totals under it. The
 * stored rows are held in m_layout; ApplyLayoutToFields turns them into field order, character
 * widths and visibility, and ApplyLayout then sets captions, shows or hides columns and builds the
 * footers. Drags by the user go into the same entries through recordWidths and recordOrder, and
 * saveLayout writes what differs from the Ref values. Changes the grid makes itself run under
 * Programmatic, which keeps them from being recorded.
 */
#include "framework/QVNDBGrid.h"

#include "framework/QVFun.h"
#include "framework/QVGridFooter.h"
#include "framework/QVGridModel.h"
#include "framework/QVStoredLayouts.h"
#include "framework/QVValueFun.h"
#include "platform/db/TDataSet.h"
#include "platform/db/TDatabase.h"
#include "platform/db/TSession.h"
#include "platform/db/TTransaction.h"

#include <QHeaderView>
#include <QLocale>
#include <QMouseEvent>
#include <QPainter>
#include <QScrollBar>
#include <QSqlQuery>
#include <algorithm>

namespace {

// Layout texts are numbers written as integers; a text that is no number counts as 0.
double layoutNumber(const QString& text) {
    return MoneyTextToFloat(text);
}

// [0.16 x pixels]: a pixel width in characters, as the stored layouts compare widths.
int scaled(const QString& pixels) {
    // For example, 100 pixels give 16 characters, 65 give 10 (from 10.4) and 66 give 11 (from
    // 10.56), so a test for more than 10 characters begins to hold at 66 pixels.
    return RoundHalfEven(0.16 * layoutNumber(pixels));
}

QString layoutText(const QVariant& value) {
    return value.isNull() ? QString() : value.toString();
}

bool sameName(const QString& a, const QString& b) {
    return a.compare(b, Qt::CaseInsensitive) == 0;
}

// Columns with these footers are kept visible even where a stored width would hide another column.
bool isSumOrCount(const QString& footerKind) {
    return footerKind == QLatin1String("@Sum") || footerKind == QLatin1String("@Count");
}

// A count in a footer's display format: quoted texts are written as they are, and the first
// run of digit placeholders ("#", "0", with "," for thousands and "." for decimals) takes the
// number.
QString formatCount(const QString& format, double count) {
    if (format.isEmpty())
        return GridNumberText(count);
    static const QString placeholders = QStringLiteral("#0,.");
    QString out;
    bool placed = false;
    for (qsizetype i = 0; i < format.size();) {
        const QChar c = format.at(i);
        if (c == QLatin1Char('"') || c == QLatin1Char('\'')) {
            qsizetype end = format.indexOf(c, i + 1);
            // A quote without its partner takes the rest of the format as text; i then lies past
            // the end and the loop stops.
            if (end < 0)
                end = format.size();
            out += format.mid(i + 1, end - i - 1);
            i = end + 1;
            continue;
        }
        if (!placed && (c == QLatin1Char('#') || c == QLatin1Char('0'))) {
            qsizetype end = i;
            while (end < format.size() && placeholders.contains(format.at(end)))
                ++end;
            const QString pattern = format.mid(i, end - i);
            const qsizetype point = pattern.indexOf(QLatin1Char('.'));
            // The digits after the point set the decimals. The format "Rows: "#,##0 with 1234
            // gives Rows: 1,234, whereas 0.00 gives 1234.00, without a thousands separator because
            // its pattern has no comma.
            const int decimals = point < 0 ? 0 : int(pattern.size() - point - 1);
            QLocale locale(QLocale::English);
            if (!pattern.contains(QLatin1Char(',')))
                locale.setNumberOptions(QLocale::OmitGroupSeparator);
            out += locale.toString(count, 'f', decimals);
            placed = true;
            i = end;
            continue;
        }
        // Placeholders after the first run also arrive here and are written as they stand, since
        // the number is placed once.
        out += c;
        ++i;
    }
    return out;
}

} // namespace

// Marks, for the span of a scope, that the grid itself is changing its columns. It counts instead
// of setting a flag because the scopes nest: applyLayoutSteps holds one while setColumnShown and
// setLayoutWidth open their own, and the end of an inner one must not end the outer one.
class TQVNDBGrid::Programmatic {
public:
    explicit Programmatic(TQVNDBGrid* grid)
        : m_grid(grid) {
        ++m_grid->m_programmatic;
    }
    ~Programmatic() { --m_grid->m_programmatic; }
    // A copy would lower the counter a second time for a single increase.
    Programmatic(const Programmatic&) = delete;
    Programmatic& operator=(const Programmatic&) = delete;

private:
    TQVNDBGrid* m_grid;
};

TQVNDBGrid::TQVNDBGrid(QWidget* parent)
    : TQVGridBase(parent, TQVControlKind::ckNDBGrid)
    , UserId(GUserId)
    , LayoutDatabase(TSession::MainDatabaseName) {
    // The model calls the grid before and after it rebuilds its columns: the first call keeps the
    // widths while the old columns can still be asked, the second hands them to the new columns.
    gridModel()->OnColumnsAboutToReset = [this] { keepColumns(); };
    gridModel()->OnColumnsReset = [this] { columnsReset(); };
    gridModel()->OnDataChanged = [this] { dataSetChanged(); };
    gridModel()->OnStateChanged = [this] { stateChanged(); };

    setSelectionBehavior(QAbstractItemView::SelectRows);
    setCornerButtonEnabled(false);
    // The right button is the grid's own (the question whether to drop the user's layout): no
    // context menu of the grid or of its window answers the same press a second time.
    setContextMenuPolicy(Qt::PreventContextMenu);
    verticalHeader()->setHighlightSections(false);
    QHeaderView* titles = horizontalHeader();
    titles->setSectionsMovable(true);
    titles->setHighlightSections(false);
    // The mouse events of a scroll area arrive at its viewport, so the filter that waits for the
    // end of a drag has to sit there and not on the header.
    titles->viewport()->installEventFilter(this);

    m_footer = new TQVGridFooter([this](QPainter& painter) { drawFooter(painter); }, this);
    m_footer->hide();

    connect(titles, &QHeaderView::sectionResized, this,
            [this](int logical, int, int) { sectionResized(logical); });
    connect(titles, &QHeaderView::sectionMoved, this, &TQVNDBGrid::sectionMoved);
    connect(horizontalScrollBar(), &QScrollBar::valueChanged, m_footer, qOverload<>(&QWidget::update));
    connect(this, &QAbstractItemView::doubleClicked, this, [this](const QModelIndex&) {
        if (OnDblClick)
            OnDblClick();
    });
}

TQVNDBGrid::~TQVNDBGrid() = default;

// ---------------------------------------------------------------- columns

int TQVNDBGrid::layoutWidth(int column) const {
    // Qt reports size 0 for a hidden section, so the width it had is read from m_hiddenWidths; a
    // hidden column without an entry there counts as 0.
    if (horizontalHeader()->isSectionHidden(column))
        return m_hiddenWidths.value(column, 0);
    return horizontalHeader()->sectionSize(column);
}

void TQVNDBGrid::setLayoutWidth(int column, int width) {
    Programmatic programmatic(this);
    // The header only remembers a size given to a hidden section until it is shown again, so the
    // kept width has to be changed too for layoutWidth to report it.
    if (horizontalHeader()->isSectionHidden(column))
        m_hiddenWidths[column] = width;
    horizontalHeader()->resizeSection(column, width);
}

bool TQVNDBGrid::columnShown(int column) const {
    return column >= 0 && column < ColumnCount() && !horizontalHeader()->isSectionHidden(column);
}

void TQVNDBGrid::setColumnShown(int column, bool visible) {
    Programmatic programmatic(this);
    QHeaderView* header = horizontalHeader();
    // A column already in the wanted state is left alone; hiding it a second time would overwrite
    // its kept width with 0.
    if (visible == !header->isSectionHidden(column))
        return;
    // Must come before the hiding, after which the header no longer tells the size.
    if (!visible)
        m_hiddenWidths[column] = header->sectionSize(column);
    header->setSectionHidden(column, !visible);
    if (visible)
        m_hiddenWidths.remove(column);
}

// Keeps each column's width and visibility under its field's upper-case name, because after the
// reset a column number may stand for another field. The display width is kept along with them so
// that columnsReset can tell whether the field has changed meanwhile.
void TQVNDBGrid::keepColumns() {
    m_kept.clear();
    for (int c = 0; c < ColumnCount(); ++c)
        if (TField* field = ColumnField(c))
            m_kept.insert(field->FieldName().toUpper(),
                          KeptColumn{layoutWidth(c), !columnShown(c), m_displayWidths.value(c)});
}

void TQVNDBGrid::columnsReset() {
    Programmatic programmatic(this);
    m_hiddenWidths.clear();
    m_displayWidths.clear();
    for (int c = 0; c < ColumnCount(); ++c) {
        TField* field = ColumnField(c);
        const int displayWidth = field ? field->DisplayWidth() : 0;
        int width = defaultColumnWidth(field);
        bool hidden = false;
        const auto kept = field ? m_kept.constFind(field->FieldName().toUpper()) : m_kept.constEnd();
        // A kept width is used only while the field's display width is the same. A column dragged
        // to 150 pixels gets 150 again, but if the display width went from 10 to 20 in between,
        // the drag is dropped for the default width.
        if (kept != m_kept.constEnd() && kept->DisplayWidth == displayWidth) {
            width = kept->Width;
            hidden = kept->Hidden;
        }
        // The size is set before the column is hidden, so that setColumnShown finds it and keeps
        // it for later.
        horizontalHeader()->resizeSection(c, width);
        if (hidden)
            setColumnShown(c, false);
        m_displayWidths << displayWidth;
    }
    m_kept.clear();
    followDataSet();
}

// A field whose display width was changed (the field descriptions applied anew) gets the
// column width of it, as the grid's default columns follow their fields.
void TQVNDBGrid::syncDisplayWidths() {
    for (int c = 0; c < ColumnCount() && c < m_displayWidths.size(); ++c) {
        TField* field = ColumnField(c);
        if (!field || field->DisplayWidth() == m_displayWidths.at(c))
            continue;
        m_displayWidths[c] = field->DisplayWidth();
        setLayoutWidth(c, defaultColumnWidth(field));
    }
}

// A stored width is used exactly as the layout gives it, so that layouts read and written
// again stay as they were; only the columns no layout sizes are fitted to their contents.
int TQVNDBGrid::defaultColumnWidth(const TField* field) {
    if (field && findEntry(field->FieldName()))
        return FieldColumnWidth(field);
    return fittedColumnWidth(field);
}

// ---------------------------------------------------------------- following the dataset

void TQVNDBGrid::dataSetChanged() {
    syncDisplayWidths();
    RecalcFooters();
    followDataSet();
    viewport()->update();
}

void TQVNDBGrid::stateChanged() {
    TDataSet* dataSet = DataSet();
    // Totals are computed anew once the dataset is back in browse state; in other states the strip
    // is only repainted with the totals it has.
    if (dataSet && dataSet->State() == TDataSetState::dsBrowse)
        RecalcFooters();
    else
        m_footer->update();
}

// The whole row is selected; the current cell stays in its column unless that is hidden, when
// it goes to the first visible one.
void TQVNDBGrid::moveCurrentToRow(int row) {
    const QModelIndex current = currentIndex();
    int column = current.isValid() ? current.column() : -1;
    if (column < 0 || !columnShown(column)) {
        // The search ends at the last column, which is taken even if it is hidden too, so the
        // index does not run past the row.
        column = 0;
        while (column < ColumnCount() - 1 && !columnShown(column))
            ++column;
    }
    selectionModel()->setCurrentIndex(gridModel()->index(row, column),
                                      QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
}

// ---------------------------------------------------------------- user events

void TQVNDBGrid::mousePressEvent(QMouseEvent* event) {
    if (event->button() == Qt::RightButton) {
        // The press is not handed on to the table, so a right click does not move the current row.
        resetUserLayout();
        return;
    }
    QTableView::mousePressEvent(event);
}

// A width dragged with the mouse is recorded once, when the button is let go, as the grid
// sizes a column in one step.
bool TQVNDBGrid::eventFilter(QObject* watched, QEvent* event) {
    if (watched == horizontalHeader()->viewport()) {
        if (event->type() == QEvent::MouseButtonPress) {
            m_headerPressed = true;
        } else if (event->type() == QEvent::MouseButtonRelease) {
            m_headerPressed = false;
            // Widths are pending only if a section was resized between press and release, so a
            // mere click on a title records nothing. The event goes on to the base filter in
            // either case.
            if (m_widthsPending) {
                m_widthsPending = false;
                recordWidths();
            }
        }
    }
    return QTableView::eventFilter(watched, event);
}

void TQVNDBGrid::sectionResized(int logical) {
    m_footer->update();
    viewport()->update();
    // Sizes set under Programmatic are the grid's own; without this test a reset of the columns
    // would be recorded as if the user had dragged them.
    if (m_programmatic > 0 || horizontalHeader()->isSectionHidden(logical))
        return;
    if (m_headerPressed)
        m_widthsPending = true;
    else
        recordWidths();
}

// A column dragged to another place moves its field, as the grid's columns follow the field
// order: the header keeps no order of its own.
void TQVNDBGrid::sectionMoved(int logical, int oldVisual, int newVisual) {
    if (m_programmatic > 0)
        return;
    // The new visual position can be used as a column number because each move is undone below,
    // which keeps visual and logical positions equal.
    TField* moved = ColumnField(logical);
    TField* target = ColumnField(newVisual);
    {
        Programmatic programmatic(this);
        QHeaderView* header = horizontalHeader();
        const QSignalBlocker blocker(header);
        // After a drag from place 3 to place 1 this moves the section from 1 back to 3. The
        // blocked signals keep the move from arriving here again; the field then takes the index
        // of the one it was dropped on.
        header->moveSection(newVisual, oldVisual);
    }
    if (!moved || !target || moved == target)
        return;
    moved->SetIndex(target->Index());
    // Has to follow SetIndex, as it numbers the columns in the order they have then.
    recordOrder();
}

// ---------------------------------------------------------------- layout: SQL

QString TQVNDBGrid::layoutWhere() const {
    // The placeholders match layoutKey in number and order. A statement that also names a field
    // adds that condition and its value last, and an UPDATE puts its SET values in front of the
    // key.
    return QStringLiteral(" WHERE USE_ID = ? AND FORM_NAME = ? AND DBGRID_NAME = ?");
}

QVariantList TQVNDBGrid::layoutKey() const {
    return {UserId, FormName, objectName()};
}

// Replaces the entries in memory with the user's stored rows for this grid. Later changes go into
// Name, Width and Order, while the Ref members keep the loaded state for saveLayout to compare
// with.
void TQVNDBGrid::loadLayout(bool byOrder) {
    if (!m_layout)
        m_layout.emplace();
    m_layout->clear();
    // Taken before the query: if the generation moves on while the rows are fetched, the older
    // number is the one noted and LayoutOutdated reports it.
    m_layoutGeneration = StoredLayouts::Generation(LayoutTable, FormName);
    // FIELD_ORDER is named only when the order is saved, so that the statement also suits a layout
    // table without this column.
    const QString columns = SaveFieldOrder ? QStringLiteral("SELECT FIELD_WIDTH,FIELD_NAME,FIELD_ORDER FROM ")
                                           : QStringLiteral("SELECT FIELD_WIDTH,FIELD_NAME FROM ");
    const QString order = byOrder && SaveFieldOrder ? QStringLiteral(" ORDER BY FIELD_ORDER")
                                                    : QStringLiteral(" ORDER BY FIELD_NAME");
    QSqlQuery query =
        OpenSqlQuery(LayoutDatabase, columns + LayoutTable + layoutWhere() + order, layoutKey());
    while (query.next()) {
        const QString name = layoutText(query.value(1));
        if (name.isEmpty())
            continue;
        LayoutEntry entry;
        entry.Name = entry.RefName = name;
        entry.Width = entry.RefWidth = layoutText(query.value(0));
        if (SaveFieldOrder)
            entry.Order = entry.RefOrder = GridNumberText(layoutNumber(layoutText(query.value(2))));
        m_layout->push_back(entry);
    }
}

void TQVNDBGrid::ensureLayoutLoaded() {
    // Loaded but empty counts as not loaded, so a grid without stored rows asks the database again
    // at each call.
    if (FormName.isEmpty() || (m_layout && !m_layout->empty() && !LayoutOutdated()))
        return;
    loadLayout(false);
}

bool TQVNDBGrid::LayoutOutdated() const {
    // Without loaded entries or a form name there is nothing that could be outdated.
    return m_layout && !FormName.isEmpty() &&
           StoredLayouts::Generation(LayoutTable, FormName) != m_layoutGeneration;
}

// Removes the row from the table only. The entries in memory stay, which lets ApplyLayoutToFields
// call this while it walks them.
void TQVNDBGrid::deleteLayoutField(const QString& fieldName) {
    if (FormName.isEmpty())
        return;
    if (!ExecSql(LayoutDatabase,
                 QStringLiteral("DELETE FROM ") + LayoutTable + layoutWhere() +
                     QStringLiteral(" AND FIELD_NAME = ?"),
                 layoutKey() << fieldName))
        ShowExecSqlFailure(QStringLiteral("隐藏字段删除过程发生错误"));
}

void TQVNDBGrid::resetUserLayout() {
    if (FormName.isEmpty() || !AskDeleteYesNo(QStringLiteral("是否恢复默认显示设置")))
        return;
    try {
        StoredLayouts::RemoveForUser(TDatabase::byName(LayoutDatabase), LayoutTable, FormName, objectName(),
                                     UserId);
    } catch (const std::exception& error) {
        ShowFailure(QStringLiteral("恢复默认显示设置过程发生错误"), error);
        return;
    }
    ShowPrompt(QStringLiteral("请关闭窗口后再重新打开"));
    // Set only after the removal has succeeded. It stops saveLayout, which could otherwise write
    // the entries still in memory back to the table.
    m_layoutReset = true;
}

void TQVNDBGrid::SaveLayout() {
    saveLayout(false);
}

void TQVNDBGrid::FlushLayout() {
    // Makes the next ApplyLayout do its work instead of skipping it.
    LayoutApplied = false;
    if (!m_layout)
        return;
    saveLayout(true);
    // Tested again because saveLayout drops the layout altogether when it is outdated. Emptied
    // entries make the next use read the rows anew.
    if (m_layout)
        m_layout->clear();
}

void TQVNDBGrid::saveLayout(bool flushing) {
    // Entries older than the stored rows are dropped, so that they do not overwrite what has
    // changed since.
    if (LayoutOutdated()) {
        m_layout.reset();
        return;
    }
    // Fewer than two entries are not saved, much as applyLayoutSteps applies nothing to a grid of
    // at most one column.
    if (FormName.isEmpty() || m_layoutReset || !m_layout || m_layout->size() < 2)
        return;
    std::vector<LayoutEntry>& entries = *m_layout;
    const QString where = layoutWhere() + QStringLiteral(" AND FIELD_NAME = ?");
    // The grid's columns are written together (inside the window's transaction when it saves
    // all its grids), not one commit per column.
    std::optional<TTransaction> transaction;
    try {
        // If the transaction cannot be started, nothing is written or reported, and the entries
        // stay in memory for a later save.
        transaction.emplace(TDatabase::byName(LayoutDatabase));
    } catch (const std::exception&) {
        return;
    }
    for (const LayoutEntry& entry : entries) {
        if (entry.Name.isEmpty())
            continue;
        // Finds the state loaded under this name. Entries added by recordWidths or recordOrder
        // have "1" in their Ref members, so they normally find no reference and go straight on to
        // the database.
        const auto reference = std::find_if(entries.begin(), entries.end(), [&](const LayoutEntry& e) {
            return sameName(e.RefName, entry.Name);
        });
        if (reference != entries.end()) {
            const int s = scaled(reference->RefWidth);
            const int c = scaled(entry.Width);
            // Widths count as equal within one character, provided the current one is above 10.
            // From 100 to 104 pixels is 16 against 17 and is skipped; from 100 to 110 is 16
            // against 18 and goes on. A width of 65 pixels or less goes on in any case and is
            // compared with the stored row.
            const bool sameWidth = s - c >= -1 && s - c <= 1 && c > 10;
            if (sameWidth && (!SaveFieldOrder || entry.Order == reference->RefOrder))
                continue;
        }
        const QVariantList key = layoutKey() << entry.Name;
        const QVariant width = int(layoutNumber(entry.Width));
        // An entry without an order is stored as null and not as 0.
        const QVariant order = entry.Order.isEmpty() ? QVariant() : QVariant(int(layoutNumber(entry.Order)));
        // A statement that fails leaves that column as stored; the others are still written.
        try {
            QSqlQuery stored =
                OpenSqlQuery(LayoutDatabase,
                             (SaveFieldOrder ? QStringLiteral("SELECT FIELD_WIDTH,FIELD_ORDER FROM ")
                                             : QStringLiteral("SELECT FIELD_WIDTH FROM ")) +
                                 LayoutTable + where,
                             key);
            // The row decides between INSERT and UPDATE. It may be missing even for a loaded
            // entry, for instance after deleteLayoutField.
            if (!stored.next()) {
                if (SaveFieldOrder)
                    ExecSql(LayoutDatabase,
                            QStringLiteral("INSERT INTO ") + LayoutTable +
                                QStringLiteral(
                                    "(USE_ID,FORM_NAME,DBGRID_NAME,FIELD_NAME,FIELD_WIDTH,FIELD_ORDER) "
                                    "VALUES(?,?,?,?,?,?)"),
                            key + QVariantList{width, order});
                else
                    ExecSql(
                        LayoutDatabase,
                        QStringLiteral("INSERT INTO ") + LayoutTable +
                            QStringLiteral(
                                "(USE_ID,FORM_NAME,DBGRID_NAME,FIELD_NAME,FIELD_WIDTH) VALUES(?,?,?,?,?)"),
                        key + QVariantList{width});
                continue;
            }
            // Compares the texts exactly, without the tolerance above, and spares the UPDATE when
            // the row already holds these values.
            const bool sameRow = layoutText(stored.value(0)) == entry.Width &&
                                 (!SaveFieldOrder || layoutText(stored.value(1)) == entry.Order);
            if (sameRow)
                continue;
            if (SaveFieldOrder)
                ExecSql(LayoutDatabase,
                        QStringLiteral("UPDATE ") + LayoutTable +
                            QStringLiteral(" SET FIELD_WIDTH = ?,FIELD_ORDER = ?") + where,
                        QVariantList{width, order} + key);
            else
                ExecSql(LayoutDatabase,
                        QStringLiteral("UPDATE ") + LayoutTable + QStringLiteral(" SET FIELD_WIDTH = ?") +
                            where,
                        QVariantList{width} + key);
        } catch (const std::exception&) {
        }
    }
    try {
        // The Ref values below change only after a successful commit; after a failed one the next
        // save finds the same differences again.
        transaction->commit();
    } catch (const std::exception&) {
        return;
    }
    // FlushLayout empties the entries next, so their Ref values need no update.
    if (flushing)
        return;
    // What is in memory is what is stored now: a window that only hid and shows again records
    // its later changes against it.
    for (LayoutEntry& entry : entries) {
        entry.RefName = entry.Name;
        entry.RefWidth = entry.Width;
        entry.RefOrder = entry.Order;
    }
}

// ---------------------------------------------------------------- layout: applying

TQVNDBGrid::LayoutEntry* TQVNDBGrid::findEntry(const QString& name) {
    if (!m_layout)
        return nullptr;
    // The pointer leads into the vector and goes stale when an entry is added, so a caller has to
    // finish with it before appending.
    for (LayoutEntry& entry : *m_layout)
        if (sameName(entry.Name, name))
            return &entry;
    return nullptr;
}

// Carries the stored layout into the field descriptions: widths turned from pixels into
// characters, visibility, and with SaveFieldOrder the order of the dataset's fields. A layout
// without entries changes nothing, whereas one with entries hides the fields it does not list.
void TQVNDBGrid::ApplyLayoutToFields(TFieldsDataArray& fieldsData, TDataSet& dataSet) {
    ensureLayoutLoaded();
    if (!m_layout || fieldsData.isEmpty())
        return;
    std::vector<LayoutEntry>& entries = *m_layout;
    if (SaveFieldOrder) {
        // Neighbours change places only when the later one is strictly smaller, so entries of
        // one order keep their loaded sequence.
        for (size_t pass = 1; pass < entries.size(); ++pass)
            for (size_t i = 0; i + pass < entries.size(); ++i)
                if (layoutNumber(entries[i + 1].Order) < layoutNumber(entries[i].Order))
                    std::swap(entries[i], entries[i + 1]);
        // The place in the sorted list becomes the index, not the stored number: orders 0, 5 and 9
        // give 0, 1 and 2. An entry whose field is absent still uses up its place.
        for (size_t k = 0; k < entries.size(); ++k)
            if (TField* field = dataSet.FindField(entries[k].Name))
                field->SetIndex(int(k));
    }
    for (const LayoutEntry& entry : entries) {
        for (TFieldsData& item : fieldsData) {
            // A description with width -1 is left as it is, whatever width the layout holds for
            // it.
            if (item.FieldName.isEmpty() || !sameName(item.FieldName, entry.Name) || item.Width == -1)
                continue;
            const int w = scaled(entry.Width);
            // A stored 100 gives 16 characters and is used; a stored 9 gives 1 (from 1.44) and is
            // treated as no width at all.
            if (w >= 2) {
                item.Width = w;
                continue;
            }
            // At width 0 a sum or count column stays visible, while another column is hidden and
            // loses its stored row.
            item.Width = 0;
            if (isSumOrCount(item.FooterKind)) {
                item.Visible = true;
            } else {
                item.Visible = false;
                deleteLayoutField(item.FieldName);
            }
        }
    }
    if (entries.empty())
        return;
    for (TFieldsData& item : fieldsData) {
        const bool stored = std::any_of(entries.begin(), entries.end(), [&](const LayoutEntry& e) {
            return sameName(e.Name, item.FieldName);
        });
        if (!stored)
            item.Visible = false;
    }
}

void TQVNDBGrid::ApplyLayout() {
    // The call after a finished run only clears the flag and returns, and the one after that
    // applies the layout again. FlushLayout clears the flag itself, so the next call then works at
    // once.
    if (LayoutApplied) {
        LayoutApplied = false;
        return;
    }
    const bool sumsActive = m_sums.Active;
    // Totals and the recording of widths are switched off while the columns are only partly
    // arranged. The restore runs after an exception as well, or both would stay off.
    m_sums.Active = false;
    SetColWidthChange = false;
    auto restore = [&] {
        m_sums.Active = sumsActive;
        LayoutApplied = true;
        SetColWidthChange = true;
    };
    try {
        applyLayoutSteps();
    } catch (...) {
        restore();
        throw;
    }
    restore();
    // Comes after the restore, because RecalcFooters computes nothing while m_sums is inactive.
    // The geometry is last, as the strip has a height only if the steps have left footers.
    rebuildSumItems();
    RecalcFooters();
    updateGeometries();
}

// Works in three passes: the descriptions set captions, visibility and footers; the stored layout
// then shows or hides columns by their width; a last pass over the descriptions has the final word
// on hidden columns.
void TQVNDBGrid::applyLayoutSteps() {
    Programmatic programmatic(this);
    const auto hideByWidth = [this](int column, const TFieldsData& item) {
        // Width -1 hides a column and sets its kept width to 0, whereas -2 hides it but leaves the
        // width for when it is shown again.
        if (item.Width == -1) {
            setColumnShown(column, false);
            setLayoutWidth(column, 0);
        } else if (item.Width == -2) {
            setColumnShown(column, false);
        }
    };
    if (!FieldsData.isEmpty()) {
        m_footers.clear();
        for (const TFieldsData& item : FieldsData) {
            // Leaves the whole method and not just the loop: with at most one column there are no
            // footers, and the stored layout is not applied either.
            if (ColumnCount() <= 1)
                return;
            const int column = item.FieldName.isEmpty() ? -1 : FieldColumn(item.FieldName);
            if (column < 0)
                continue;
            TField* field = ColumnField(column);
            field->SetDisplayLabel(item.Caption);
            if (item.Width == -1 || item.Width == -2)
                hideByWidth(column, item);
            else
                setColumnShown(column, item.Visible);
            // The caption has just come: a column that no layout sizes is fitted to it.
            if (item.Width >= 0 && item.Visible && !findEntry(field->FieldName()))
                setLayoutWidth(column, qMax(layoutWidth(column), defaultColumnWidth(field)));
            Footer footer;
            if (item.FooterKind == QLatin1String("@Sum")) {
                footer.Kind = FooterKind::Sum;
                // A sum that names no field adds up the column it stands under.
                footer.SumField = item.FooterField.isEmpty() ? field->FieldName() : item.FooterField;
                footer.Alignment = Qt::AlignRight;
            } else if (item.FooterKind == QLatin1String("@Count")) {
                footer.Kind = FooterKind::Count;
                footer.Format = item.FooterFormat;
                footer.Alignment = Qt::AlignRight;
            } else if (!item.FooterKind.isEmpty()) {
                footer.Kind = FooterKind::Text;
                footer.Text = item.FooterKind;
                footer.Alignment = item.Kind == QLatin1String("N") ? Qt::AlignRight : Qt::AlignLeft;
            } else {
                continue;
            }
            // Stored in upper case because FooterText and drawFooter look it up that way; a field
            // described twice keeps the later footer.
            m_footers.insert(field->FieldName().toUpper(), footer);
        }
        gridModel()->RefreshHeaders();
    }
    if (!FormName.isEmpty()) {
        if (ColumnCount() <= 1)
            return;
        if (!m_layout || m_layout->empty() || LayoutOutdated())
            loadLayout(true);
        for (const TFieldsData& item : FieldsData) {
            if (!item.Visible || item.FieldName.isEmpty())
                continue;
            const int column = FieldColumn(item.FieldName);
            const LayoutEntry* entry = findEntry(item.FieldName);
            if (column < 0 || !entry)
                continue;
            // This limit is in pixels and not in characters: a stored 10 hides the column, 11
            // shows it. The stored width decides only on visibility here and is not set as the
            // column's size.
            if (RoundHalfEven(layoutNumber(entry->Width)) > 10) {
                setColumnShown(column, true);
            } else if (!isSumOrCount(item.FooterKind)) {
                setColumnShown(column, false);
                setLayoutWidth(column, 0);
            } else {
                // A sum or count column is not hidden for a small width; it is shown at width 0,
                // where drawFooter passes over it.
                setColumnShown(column, true);
                setLayoutWidth(column, 0);
            }
        }
    }
    if (!FieldsData.isEmpty()) {
        // Runs last so that a column with width -1 or -2 ends up hidden even if the stored layout
        // has just shown it.
        for (const TFieldsData& item : FieldsData) {
            if (ColumnCount() <= 1)
                return;
            if (item.FieldName.isEmpty())
                continue;
            // Goes through all columns, so that each one bound to a field of this name is treated.
            for (int column = 0; column < ColumnCount(); ++column) {
                TField* field = ColumnField(column);
                if (!field || !sameName(field->FieldName(), item.FieldName))
                    continue;
                field->SetDisplayLabel(item.Caption);
                hideByWidth(column, item);
            }
        }
        gridModel()->RefreshHeaders();
    }
}

void TQVNDBGrid::recordWidths() {
    TDataSet* dataSet = DataSet();
    // SetColWidthChange is false while a layout is being applied, so the sizes set then do not
    // become the user's own.
    if (!m_layout || !dataSet || !dataSet->IsOpen() || !SetColWidthChange)
        return;
    for (int column = 0; column < ColumnCount(); ++column) {
        TField* field = ColumnField(column);
        if (!field)
            continue;
        const QString width = QString::number(layoutWidth(column));
        if (LayoutEntry* entry = findEntry(field->FieldName())) {
            const int r = scaled(entry->Width);
            const int c = scaled(width);
            // Small differences are ignored: with 100 pixels recorded (16 characters), 105 (17)
            // changes nothing and 110 (18) is taken. A width of 65 pixels or less is taken in any
            // case, so that a column dragged nearly shut is recorded as such.
            if (r - c >= 2 || r - c <= -2 || c <= 10)
                entry->Width = width;
            continue;
        }
        // The Ref members get "1" because no stored state was loaded for this column; saveLayout
        // then looks for its row in the table.
        m_layout->push_back({field->FieldName(), width, SaveFieldOrder ? QString::number(column) : QString(),
                             QStringLiteral("1"), QStringLiteral("1"), QStringLiteral("1")});
    }
}

void TQVNDBGrid::recordOrder() {
    if (!SaveFieldOrder || !m_layout)
        return;
    // Moving one column shifts those in between as well, so the number of every column with a
    // field is written anew.
    for (int column = 0; column < ColumnCount(); ++column) {
        TField* field = ColumnField(column);
        if (!field)
            continue;
        if (LayoutEntry* entry = findEntry(field->FieldName())) {
            entry->Order = QString::number(column);
            continue;
        }
        m_layout->push_back({field->FieldName(), QString::number(layoutWidth(column)),
                             QString::number(column), QStringLiteral("1"), QStringLiteral("1"),
                             QStringLiteral("1")});
    }
}

void TQVNDBGrid::ApplyCellAttr(TField* field, TGridCanvas& canvas, TGridDrawState state) {
    if (OnApplyCellAttr)
        OnApplyCellAttr(field, canvas, state);
}

// ---------------------------------------------------------------- footers

void TQVNDBGrid::rebuildSumItems() {
    // Clearing makes the item numbers held by the footers void, so each sum and count footer gets
    // a new one here; text footers have none.
    m_sums.Clear();
    for (Footer& footer : m_footers) {
        if (footer.Kind == FooterKind::Sum)
            footer.SumItem = m_sums.Add(TFooterOperation::Sum, footer.SumField);
        else if (footer.Kind == FooterKind::Count)
            footer.SumItem = m_sums.Add(TFooterOperation::Count, QString());
    }
}

void TQVNDBGrid::RecalcFooters() {
    TDataSet* dataSet = DataSet();
    // While a record is being edited the totals of the last calculation stay, and the strip is
    // repainted in either case.
    if (m_sums.Active && dataSet && dataSet->IsOpen() && !dataSet->Editing())
        m_sums.Recalculate(*dataSet);
    m_footer->update();
}

QString TQVNDBGrid::FooterText(int column) const {
    TField* field = ColumnField(column);
    if (!field)
        return {};
    const auto found = m_footers.constFind(field->FieldName().toUpper());
    if (found == m_footers.constEnd())
        return {};
    QString text;
    switch (found->Kind) {
    case FooterKind::Sum:
        text = GridNumberText(m_sums.Item(found->SumItem).Value);
        break;
    case FooterKind::Count:
        text = formatCount(found->Format, m_sums.Item(found->SumItem).Value);
        break;
    case FooterKind::Text:
        text = found->Text;
        break;
    }
    const TFieldsData* item = fieldsDataItem(field->FieldName());
    // The decimals apply to numeric columns only. An empty text is left empty, as turning it into
    // a number and back would produce a value nobody calculated.
    if (item && item->Kind == QLatin1String("N") && !item->FooterDecimals.isEmpty() && !text.isEmpty()) {
        const int decimals = RoundHalfEven(MoneyStrToFloat(item->FooterDecimals));
        text = GridNumberText(MoneyStrToFloat(RoundToText(decimals, item->RoundRule, MoneyStrToFloat(text))));
    }
    return text;
}

int TQVNDBGrid::footerHeight() const {
    // The two extra pixels are those drawFooter leaves above and below its cells: with rows of 20
    // the strip is 22 high and a cell is again 20.
    return verticalHeader()->defaultSectionSize() + 2;
}

void TQVNDBGrid::updateGeometries() {
    // Setting the margins below lays the grid out again, which comes back here: the table would
    // reset the bottom margin to nothing then, and the footer would go under the scroll bar.
    if (m_inGeometries)
        return;
    QTableView::updateGeometries();
    // The table resets the margins around its rows; the footer strip takes the bottom one
    // back, between the rows and the scroll bar.
    if (!m_footer)
        return;
    m_inGeometries = true;
    const int height = hasFooters() ? footerHeight() : 0;
    const QMargins margins = viewportMargins();
    if (margins.bottom() != height)
        setViewportMargins(margins.left(), margins.top(), margins.right(), height);
    const QRect rows = viewport()->geometry();
    // The strip starts at the frame, so it also runs under the row titles and ends at the right
    // edge of the rows. That is why drawFooter adds the width of the vertical header to each
    // cell's position.
    m_footer->setGeometry(frameWidth(), rows.bottom() + 1, rows.right() + 1 - frameWidth(), height);
    m_footer->setVisible(height > 0);
    m_inGeometries = false;
}

// ---------------------------------------------------------------- drawing

void TQVNDBGrid::drawDataCell(QPainter& painter, const QStyleOptionViewItem& option,
                              const QModelIndex& index) {
    TField* field = ColumnField(index.column());
    TGridDrawState state;
    TGridCanvas canvas = cellCanvas(option, index, state, QPalette::Active);
    // The handler can alter the canvas, so it has to run before brush, font and pen are taken from
    // it.
    if (field)
        ApplyCellAttr(field, canvas, state);
    painter.save();
    painter.fillRect(option.rect, canvas.Brush);
    painter.setFont(canvas.Font);
    painter.setPen(canvas.FontColor);
    const QString text = index.data().toString();
    DrawCellText(painter, option.rect, text, field ? field->Alignment() : Qt::AlignLeft);
    const TFieldsData* item = field ? fieldsDataItem(field->FieldName()) : nullptr;
    if (item && item->Money) {
        bool negative = false;
        // The digits come from the field's value in the dataset and not from the displayed text,
        // which may be formatted.
        const QString digits = MoneyDigits(DataSet()->RowValue(index.row(), field).toDouble(), &negative);
        const int cells = MoneyCellCount(int(digits.size()), item->DigitCount, option.rect.width());
        DrawMoneyCells(painter, option.rect, digits, cells, negative, text.isEmpty(), canvas.Brush,
                       canvas.FontColor);
    }
    painter.restore();
}

void TQVNDBGrid::paintEvent(QPaintEvent* event) {
    QTableView::paintEvent(event);
    if (!ShowEmptyRows || ColumnCount() == 0)
        return;
    // Ruled rows without a record fill the grid below the last record, so that a short list
    // still looks like a ledger page; money columns show their empty digit cells there.
    QPainter painter(viewport());
    DrawEmptyRows(painter, *this, [&](int column, const QRect& cell) {
        const TField* field = ColumnField(column);
        const TFieldsData* item = field ? fieldsDataItem(field->FieldName()) : nullptr;
        // Only a column with a fixed DigitCount gets cells here, as an empty row has no amount to
        // take their number from.
        if (item && item->Money && item->DigitCount > 0)
            DrawMoneyCells(painter, cell, QString(), MoneyCellCount(0, item->DigitCount, columnWidth(column)),
                           false, true, palette().base(), palette().color(QPalette::Text));
    });
}

void TQVNDBGrid::drawFooter(QPainter& painter) {
    const QRect strip(0, 0, m_footer->width(), m_footer->height());
    painter.fillRect(strip, palette().button());
    const int left = verticalHeader()->isHidden() ? 0 : verticalHeader()->width();
    const QRect rows(left, 0, viewport()->width(), strip.height());
    // Columns scrolled partly out to the left would otherwise be painted over the area under the
    // row titles.
    painter.setClipRect(rows);
    painter.setPen(palette().color(QPalette::Mid));
    painter.drawLine(strip.topLeft(), strip.topRight());
    for (int column = 0; column < ColumnCount(); ++column) {
        if (!columnShown(column) || columnWidth(column) == 0)
            continue;
        // The cell is one pixel narrower than the column to leave room for the line on its right.
        // With titles 30 wide, a column of 80 at viewport position 100 gets a cell from 130 to 208
        // and its line at 209.
        const QRect cell(left + columnViewportPosition(column), 1, columnWidth(column) - 1,
                         strip.height() - 2);
        if (!cell.intersects(rows))
            continue;
        TField* field = ColumnField(column);
        const auto found = field ? m_footers.constFind(field->FieldName().toUpper()) : m_footers.constEnd();
        const QString text = FooterText(column);
        const TFieldsData* item = field ? fieldsDataItem(field->FieldName()) : nullptr;
        painter.setPen(palette().color(QPalette::ButtonText));
        if (found != m_footers.constEnd())
            DrawCellText(painter, cell, text, found->Alignment);
        if (item && item->Money) {
            QString amount = text.trimmed();
            // A leading full-width yen sign is taken off before the text is read as a number.
            if (amount.startsWith(QChar(0xFFE5)))
                amount = amount.mid(1);
            bool negative = false;
            // An empty footer gives no digits at all, rather than those of a zero amount.
            const QString digits =
                amount.isEmpty() ? QString() : MoneyDigits(MoneyStrToFloat(amount), &negative);
            DrawMoneyCells(painter, cell, digits,
                           MoneyCellCount(int(digits.size()), item->DigitCount, columnWidth(column)),
                           negative, text.isEmpty(), palette().button(),
                           palette().color(QPalette::ButtonText));
        } else if (item && !item->FooterField.isEmpty()) {
            painter.fillRect(cell, palette().button());
        }
        painter.setPen(palette().color(QPalette::Mid));
        painter.drawLine(cell.right() + 1, cell.top(), cell.right() + 1, cell.bottom());
    }
}
