#pragma once

#include "reports/TReportEditor.h"
#include "reports/TReportTemplate.h"

#include <QImage>
#include <QPoint>
#include <QWidget>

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

    // Page size (the printer's page, or the saved one) and the window sized to it at the zoom.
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
    // The in-place editor while it is open.
    QTextEdit* EditWindow() const { return m_edit; }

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
