#pragma once

#include "reports/TReportEditor.h"
#include "reports/TReportTemplate.h"

#include <QImage>
#include <QPoint>
#include <QWidget>
#include <array>
#include <optional>

class QIODevice;
class QTextEdit;

// The window that shows one template or one built page at its paper size, scaled by the zoom,
// and lets the user select cells, drag line and column borders and type cell texts in place.
// The template and every operation on it live in the model (Page(), Editor()); this class
// paints them and turns mouse and keys into those operations.
class TReportControl : public QWidget {
    Q_OBJECT

public:
    explicit TReportControl(QWidget* parent = nullptr);
    ~TReportControl() override;

    TReportTemplate& Page() { return m_page; }
    TReportEditor& Editor() { return m_editor; }

    // Draw as printed: no grey grid lines, no selection.
    bool PrintLook = false;
    bool DesignerEdit = false;
    std::int32_t CustomPaperWidth = 0;
    std::int32_t CustomPaperHeight = 0;

    // Column widths the preview records when the user drags a border of a shown page: 40 rows
    // of 40 widths, row 39 column 0 holding the last row filled. 0 marks an entry never recorded.
    using TWidthRecord = std::array<std::array<std::int32_t, 40>, 40>;
    std::optional<TWidthRecord> WidthRecord;
    // The lines the recorded widths apply to when the page's line count differs.
    std::int32_t RecordLineLimit = 0;
    // Set by the engine while its preview is shown, with the number of the page's head lines
    // (the preview window's tag); a border drag then records the widths and reports it.
    bool PreviewRecording = false;
    int PreviewTag = 0;
    // Head lines 0 to headLines, then the lines from FooterLineIndex on, into the next rows.
    void RecordWidths(int headLines);
    // Loads the page in stream, gives its cells the recorded widths and writes it back.
    void ApplyWidthsToStream(QIODevice& stream);

    // Page size (the page of the template's paper on the printer, or on the PDF without one; or
    // the saved one) and the window sized to it at the zoom.
    void CalcWndSize();
    void SetZoom(int percent);
    void SetWndSize(int width, int height);
    void GetMargin(std::int32_t& left, std::int32_t& top, std::int32_t& right, std::int32_t& bottom) const;
    void SetMargin(std::int32_t left, std::int32_t top, std::int32_t right, std::int32_t bottom);
    void ClearTemplate();
    void UpdateLines();

    void SaveTemplate(QIODevice& device, qint64 position);
    // False when the stream holds no template: "格式不正确" is shown in a plain box with the
    // application title and the template shown stays.
    bool LoadTemplate(QIODevice& device, qint64 position);
    void SaveToFile(const QString& fileName);
    bool LoadFromFile(const QString& fileName);

    // The new table, or the "警告" box when the template has lines already.
    void NewTable(int columns, int lines);

    // Any picture format Qt reads (bitmap, JPEG, icon); EFOpenError when the file cannot be read.
    void LoadCellPicture(TReportCell* cell, const QString& fileName);
    QImage GetCellPicture(const TReportCell* cell) const;
    void ClearCellPicture(TReportCell* cell);

    // Closes the in-place editor; the typed text is already in the cell.
    void FreeEdit();

Q_SIGNALS:
    // A border drag of a previewed page recorded its widths.
    void WidthsRecorded();

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;

private:
    enum class Drag { None, Select, Line, Column };

    QPoint toPage(const QPoint& window) const;
    QRect toWindow(const TRect& rect) const;
    void invalidatePage(const TRect& rect);
    void updateSelection(const QPoint& point, bool extend);
    void updateCursor(const QPoint& point);
    void openEditor(TReportCell* cell);
    void editTextChanged();
    void placeEditor();
    void paintMarginMarks(QPainter& painter) const;
    // The page strip the border drag's feedback line covers.
    TRect dragFeedback() const;

    TReportTemplate m_page;
    TReportEditor m_editor;
    QTextEdit* m_edit = nullptr;
    Drag m_drag = Drag::None;
    QPoint m_dragStart;
    int m_dragPosition = 0;
    int m_dragLowest = 0;
    int m_dragHighest = 0;
    TReportCell* m_dragCell = nullptr;
    TReportEditor::ColumnDrag m_columnDrag;
};
