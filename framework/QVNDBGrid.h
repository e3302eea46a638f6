#pragma once

#include "framework/QVFooterSums.h"
#include "framework/QVGlobal.h"
#include "framework/QVGridBase.h"

#include <QHash>
#include <functional>
#include <optional>
#include <vector>

class QPainter;
class TDataSet;
class TField;
class TQVGridFooter;

// The list grid of every list window: the visible fields of its dataset as columns, captions,
// visibility and footers from the window's field descriptions, and each user's column widths
// and order kept per window key and grid in a grid-layout table.
//
// The editing dataset drives the layout when it opens:
//   1. DisableControls; SetColWidthChange := false; open the dataset;
//   2. ApplyLayoutToFields(FieldsData, dataset) once the fields exist: loads the user's layout
//      and applies it to the field descriptions and to the field order;
//   3. apply the field descriptions to the fields; EnableControls; SetColWidthChange := true;
//   4. LayoutApplied := false; ApplyLayout().
// Closing the dataset clears LayoutApplied; the window's close calls SaveLayout.
class TQVNDBGrid : public TQVGridBase {
    Q_OBJECT

public:
    explicit TQVNDBGrid(QWidget* parent = nullptr);
    ~TQVNDBGrid() override;

    // Tag, Color, ColorOnFocus and FocusColorChange (the background while the grid has the
    // focus, off unless a window sets it) come with the control.

    // Column width changes are recorded into the in-memory layout while set.
    bool SetColWidthChange = false;
    // A double click on a row.
    std::function<void()> OnDblClick;

    // FieldsData (from the base) is shared with the editing dataset: the layout rewrites the
    // items' Width and Visible.
    // The window key stored in FORM_NAME; empty: no layout is stored or applied.
    QString FormName;
    QString UserId;         // the logged-on user at creation
    QString LayoutDatabase; // the database name the layout SQL runs on
    QString LayoutTable;
    // Store and restore the column order besides the widths.
    bool SaveFieldOrder = false;
    bool LayoutApplied = false;
    // Rule empty rows between the last record and the footer.
    bool ShowEmptyRows = false;

    // --- the per-user layout
    // Before the dataset's first show: loads the layout, moves the stored fields to their stored
    // positions, narrows or hides the described fields by their stored widths (deleting the rows
    // of columns narrowed away) and hides the fields the user has no row for.
    void ApplyLayoutToFields(TFieldsDataArray& fieldsData, TDataSet& dataSet);
    // Captions, visibility and footers from FieldsData, then the stored widths, to the columns.
    // When LayoutApplied is already set it only clears it.
    void ApplyLayout();
    // Writes the changed entries in one transaction (the window's close); the in-memory layout
    // then counts as stored.
    void SaveLayout();
    // Writes the changed entries and empties the layout, before the window key changes.
    void FlushLayout();
    // Every user's stored layouts of the window key were removed since the grid read the layout
    // it holds (StoredLayouts): it is never written, and the next reading of the key (the list
    // opened or laid out again) takes the layouts stored from then on, which are written as any.
    bool LayoutOutdated() const;

    // --- footers
    bool SumListActive() const { return m_sums.Active; }
    // Recalculates every footer value over the dataset (while it is browsing).
    void RecalcFooters();
    // The footer text of a column as shown: sum, count or fixed text, rounded by its item.
    QString FooterText(int column) const;

protected:
    // Before a data cell's text is drawn: fires OnApplyCellAttr, so that the window paints the
    // cell by its content.
    virtual void ApplyCellAttr(TField* field, TGridCanvas& canvas, TGridDrawState state);
    void mousePressEvent(QMouseEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void updateGeometries() override;
    void moveCurrentToRow(int row) override;
    void drawDataCell(QPainter& painter, const QStyleOptionViewItem& option,
                      const QModelIndex& index) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // One column of the in-memory layout, as texts: the current values and those loaded.
    struct LayoutEntry {
        QString Name;
        QString Width;
        QString Order;
        QString RefWidth;
        QString RefName;
        QString RefOrder;
    };
    enum class FooterKind { Sum, Count, Text };
    struct Footer {
        FooterKind Kind = FooterKind::Text;
        QString Text;   // a fixed text
        QString Format; // a count's display format
        QString SumField;
        Qt::Alignment Alignment = Qt::AlignLeft;
        int SumItem = -1;
    };
    // A column's geometry kept across a rebuild of the columns while the dataset stays open.
    struct KeptColumn {
        int Width = 0;
        bool Hidden = false;
        int DisplayWidth = 0;
    };
    // Marks width and visibility changes made by the grid itself, which are not recorded.
    class Programmatic;

    // Reads the user's stored rows when the window key is set and no current layout is loaded.
    void ensureLayoutLoaded();
    void loadLayout(bool byOrder);
    void saveLayout(bool flushing);
    void applyLayoutSteps();
    void recordWidths();
    void recordOrder();
    LayoutEntry* findEntry(const QString& name);
    void deleteLayoutField(const QString& fieldName);
    // Asks, then removes the user's stored layout of this window key and grid (a right press).
    void resetUserLayout();
    QString layoutWhere() const;
    QVariantList layoutKey() const;

    // In pixels; a hidden column keeps the width it had.
    int layoutWidth(int column) const;
    void setLayoutWidth(int column, int width);
    bool columnShown(int column) const;
    void setColumnShown(int column, bool visible);
    bool hasFooters() const { return !m_footers.isEmpty(); }

    void keepColumns();
    void columnsReset();
    void dataSetChanged();
    void stateChanged();
    void syncDisplayWidths();
    int defaultColumnWidth(const TField* field);
    void sectionResized(int logical);
    void sectionMoved(int logical, int oldVisual, int newVisual);
    void rebuildSumItems();

    void drawFooter(QPainter& painter);
    int footerHeight() const;

    TQVGridFooter* m_footer = nullptr;
    // The key's removals counted when the layout held was read.
    quint64 m_layoutGeneration = 0;
    // Set once the user went back to the default columns, never cleared: nothing is written
    // until the window is made anew.
    bool m_layoutReset = false;
    std::optional<std::vector<LayoutEntry>> m_layout; // absent until loaded
    QHash<QString, Footer> m_footers;                 // by upper-case field name
    TQVFooterSums m_sums;
    QHash<int, int> m_hiddenWidths;
    QList<int> m_displayWidths; // the display width each column's width was taken from
    QHash<QString, KeptColumn> m_kept;
    int m_programmatic = 0;
    bool m_inGeometries = false;
    bool m_headerPressed = false;
    bool m_widthsPending = false;
};
