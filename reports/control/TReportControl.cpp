#include "reports/control/TReportControl.h"

#include "framework/QVMessageSink.h"
#include "platform/base/Exceptions.h"
#include "platform/gui/Colors.h"
#include "platform/gui/PictureFile.h"
#include "platform/print/TPrinter.h"
#include "platform/text/Gb18030.h"
#include "reports/EReportFormat.h"
#include "reports/TReportCell.h"
#include "reports/TReportStream.h"

#include <QFile>
#include <QGuiApplication>
#include <QMouseEvent>
#include <QPaintEvent>
#include <QPainter>
#include <QTextEdit>
#include <algorithm>

namespace {

// How close to a cell's right or bottom edge a press starts a border drag.
constexpr int EdgeGrip = 3;

bool nearEdge(int edge, int coordinate) {
    return std::abs(edge - coordinate) <= EdgeGrip;
}

bool overlaps(const TRect& a, const TRect& b) {
    return a.left < b.right && b.left < a.right && a.top < b.bottom && b.top < a.bottom;
}

// The edit control's line breaks are CR LF; Qt's are LF.
QString toEditText(const QString& cellText) {
    QString text = cellText;
    text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    return text;
}

QString toCellText(const QString& editText) {
    QString text = editText;
    text.replace(QStringLiteral("\n"), QStringLiteral("\r\n"));
    return text;
}

} // namespace

TReportControl::TReportControl(QWidget* parent)
    : QWidget(parent)
    , m_editor(m_page) {
    setAutoFillBackground(true);
    QPalette palette = this->palette();
    palette.setColor(QPalette::Window, Qt::white);
    setPalette(palette);
    setMouseTracking(true);
    m_editor.OnInvalidate = [this](const TRect& rect) { invalidatePage(rect); };
    m_editor.OnEditCellFreed = [this] { FreeEdit(); };
    CalcWndSize();
}

TReportControl::~TReportControl() {
    m_editor.OnInvalidate = nullptr;
    m_editor.OnEditCellFreed = nullptr;
}

QPoint TReportControl::toPage(const QPoint& window) const {
    return {int(window.x() * 100.0 / m_page.Zoom), int(window.y() * 100.0 / m_page.Zoom)};
}

QRect TReportControl::toWindow(const TRect& rect) const {
    const auto scale = [this](int value) { return int(value * m_page.Zoom / 100.0 + 0.5); };
    return QRect(QPoint(scale(rect.left), scale(rect.top)),
                 QPoint(scale(rect.right) - 1, scale(rect.bottom) - 1));
}

void TReportControl::invalidatePage(const TRect& rect) {
    update(toWindow(rect).adjusted(-1, -1, 1, 1));
}

void TReportControl::CalcWndSize() {
    if (m_page.SavedPageWidth == 0) {
        // The page of the template's own paper, on the printer or, without one, the PDF.
        const QSize page = TPrinter::Current().PageFor(
            {m_page.PaperSize, m_page.PaperOrientation, m_page.PaperLength, m_page.PaperWidth});
        m_page.PageWidth = page.width();
        m_page.PageHeight = page.height();
    } else {
        m_page.PageWidth = m_page.SavedPageWidth;
        m_page.PageHeight = m_page.SavedPageHeight;
    }
    m_page.SavedPageWidth = m_page.PageWidth;
    m_page.SavedPageHeight = m_page.PageHeight;
    resize(int(m_page.PageWidth * m_page.Zoom / 100.0 + 0.5),
           int(m_page.PageHeight * m_page.Zoom / 100.0 + 0.5));
}

void TReportControl::SetZoom(int percent) {
    m_page.Zoom = percent;
    CalcWndSize();
    update();
}

void TReportControl::SetWndSize(int width, int height) {
    m_page.PageWidth = m_page.SavedPageWidth = width;
    m_page.PageHeight = m_page.SavedPageHeight = height;
    resize(int(width * m_page.Zoom / 100.0 + 0.5), int(height * m_page.Zoom / 100.0 + 0.5));
}

void TReportControl::GetMargin(std::int32_t& left, std::int32_t& top, std::int32_t& right,
                               std::int32_t& bottom) const {
    m_page.GetMargin(left, top, right, bottom);
}

void TReportControl::SetMargin(std::int32_t left, std::int32_t top, std::int32_t right, std::int32_t bottom) {
    m_page.SetMargin(left, top, right, bottom);
    update();
}

void TReportControl::ClearTemplate() {
    FreeEdit();
    m_editor.ClearTemplate();
    update();
}

void TReportControl::UpdateLines() {
    m_editor.UpdateLines();
}

void TReportControl::SaveTemplate(QIODevice& device, qint64 position) {
    m_page.SaveTemplate(device, position);
}

bool TReportControl::LoadTemplate(QIODevice& device, qint64 position) {
    try {
        FreeEdit();
        m_page.LoadTemplate(device, position, TReportTemplate::ControlFormatMessage);
    } catch (const EReportFormat& error) {
        MessageSink().Show(TMessageKind::Plain, QGuiApplication::applicationDisplayName(), error.message(),
                           this);
        return false;
    }
    m_editor.ForgetCells();
    resize(m_page.PageWidth, m_page.PageHeight);
    UpdateLines();
    update();
    return true;
}

void TReportControl::SaveToFile(const QString& fileName) {
    m_page.SaveToFile(fileName);
}

bool TReportControl::LoadFromFile(const QString& fileName) {
    QFile file(fileName);
    if (!file.open(QIODevice::ReadOnly))
        throw EFOpenError(fileName, file.errorString());
    return LoadTemplate(file, 0);
}

void TReportControl::NewTable(int columns, int lines) {
    if (!m_editor.NewTable(columns, lines))
        MessageSink().Show(TMessageKind::Prompt, QStringLiteral("警告"), TReportEditor::NewTableRefusedText,
                           this);
}

void TReportControl::LoadCellPicture(TReportCell* cell, const QString& fileName) {
    const PictureFile::TRead picture = PictureFile::Read(fileName, {}, PictureFile::PageRoom());
    if (!picture.Reason.isEmpty())
        throw EFOpenError(fileName, picture.Reason);
    cell->Picture.SetImage(picture.Image);
    cell->HasPicture = true;
    update();
}

QImage TReportControl::GetCellPicture(const TReportCell* cell) const {
    return cell->Picture.Image();
}

void TReportControl::ClearCellPicture(TReportCell* cell) {
    cell->Picture.Clear();
    cell->HasPicture = false;
    update();
}

void TReportControl::FreeEdit() {
    if (!m_edit)
        return;
    QTextEdit* edit = m_edit;
    m_edit = nullptr;
    m_editor.EditCell = nullptr;
    edit->hide();
    edit->deleteLater();
}

void TReportControl::paintMarginMarks(QPainter& painter) const {
    painter.setPen(QPen(QColor(128, 128, 128), 1));
    const int left = m_page.LeftMarginPx, top = m_page.TopMarginPx;
    const int right = m_page.PageWidth - m_page.RightMarginPx,
              bottom = m_page.PageHeight - m_page.BottomMarginPx;
    const int mark = 25;
    painter.drawLine(left, top, left, top - mark);
    painter.drawLine(left, top, left - mark, top);
    painter.drawLine(right, top, right, top - mark);
    painter.drawLine(right, top, right + mark, top);
    painter.drawLine(left, bottom, left, bottom + mark);
    painter.drawLine(left, bottom, left - mark, bottom);
    painter.drawLine(right, bottom, right, bottom + mark);
    painter.drawLine(right, bottom, right + mark, bottom);
}

void TReportControl::paintEvent(QPaintEvent* event) {
    QPainter painter(this);
    const double scale = m_page.Zoom / 100.0;
    const QRect updateWindow = event->rect();
    const TRect area{int(updateWindow.left() / scale), int(updateWindow.top() / scale),
                     int((updateWindow.right() + 1) / scale + 0.5) + 1,
                     int((updateWindow.bottom() + 1) / scale + 0.5) + 1};
    painter.scale(double(width()) / std::max(m_page.PageWidth, 1),
                  double(height()) / std::max(m_page.PageHeight, 1));
    painter.setPen(Qt::black);
    painter.setBrush(Qt::white);
    painter.drawRect(0, 0, m_page.PageWidth, m_page.PageHeight);
    paintMarginMarks(painter);

    for (const auto& line : m_page.Lines)
        for (const auto& cell : line->Cells) {
            if (!overlaps(cell->CellRect, area))
                continue;
            cell->PaintPicture(painter);
            cell->PaintCell(painter, PrintLook);
        }

    if (!PrintLook) {
        painter.save();
        painter.setCompositionMode(QPainter::RasterOp_SourceXorDestination);
        for (const TReportCell* cell : std::as_const(m_editor.SelectedCells))
            painter.fillRect(cell->CellRect.ToQRect(), Qt::white);
        painter.restore();
    }

    if (m_drag == Drag::Line || m_drag == Drag::Column) {
        painter.setPen(QPen(Qt::black, 1, Qt::DotLine));
        if (m_drag == Drag::Line)
            painter.drawLine(0, m_dragPosition, m_page.PageWidth, m_dragPosition);
        else
            painter.drawLine(m_dragPosition, 0, m_dragPosition, m_page.PageHeight);
    }
}

void TReportControl::mousePressEvent(QMouseEvent* event) {
    const QPoint point = toPage(event->position().toPoint());
    if (event->button() == Qt::RightButton) {
        TReportCell* cell = m_editor.CellFromPoint(point.x(), point.y());
        if (!cell) {
            m_editor.ClearSelect();
        } else if (!m_editor.IsCellSelected(cell)) {
            m_editor.ClearSelect();
            m_editor.AddSelectedCell(cell);
        }
        QWidget::mousePressEvent(event);
        return;
    }
    if (event->button() != Qt::LeftButton)
        return QWidget::mousePressEvent(event);
    // A press at another zoom only returns to 100 per cent.
    if (m_page.Zoom != 100) {
        SetZoom(100);
        return;
    }
    FreeEdit();
    TReportCell* cell = m_editor.CellFromPoint(point.x(), point.y());
    if (cell && nearEdge(cell->CellRect.bottom, point.y())) {
        m_drag = Drag::Line;
        m_dragCell = cell;
        m_dragLowest = cell->GetCellTop() + 5;
        m_dragHighest = m_page.PageHeight - 10;
        m_dragPosition = std::clamp(point.y(), m_dragLowest, std::max(m_dragLowest, m_dragHighest));
        setCursor(Qt::SizeVerCursor);
    } else if (cell && nearEdge(cell->CellRect.right, point.x())) {
        m_drag = Drag::Column;
        m_dragCell = cell;
        m_columnDrag = m_editor.StartColumnDrag(cell, m_page.PageWidth);
        m_dragLowest = m_columnDrag.Lowest;
        m_dragHighest = m_columnDrag.Highest;
        m_dragPosition = std::clamp(point.x(), m_dragLowest, std::max(m_dragLowest, m_dragHighest));
        setCursor(Qt::SizeHorCursor);
    } else {
        m_drag = Drag::Select;
        if (event->modifiers() != Qt::ShiftModifier)
            m_editor.ClearSelect();
        m_editor.AddSelectedCell(cell);
        m_dragStart = point;
        m_dragCell = cell;
    }
    update();
    QWidget::mousePressEvent(event);
}

void TReportControl::updateSelection(const QPoint& point, bool extend) {
    m_editor.AddSelectedCell(m_dragCell);
    const QRect band = QRect(m_dragStart, point).normalized();
    const TRect area{band.left(), band.top(), band.left() + std::max(band.width() - 1, 1),
                     band.top() + std::max(band.height() - 1, 1)};
    if (!extend)
        for (qsizetype i = m_editor.SelectedCells.size() - 1; i >= 0; --i)
            if (!overlaps(m_editor.SelectedCells[i]->CellRect, area))
                m_editor.RemoveSelectedCell(m_editor.SelectedCells[i]);
    for (const auto& line : m_page.Lines) {
        if (!overlaps(line->LineRect, area))
            continue;
        for (const auto& cell : line->Cells)
            if (overlaps(cell->CellRect, area))
                m_editor.AddSelectedCell(cell->OwnerCell ? cell->OwnerCell : cell.get());
    }
}

void TReportControl::updateCursor(const QPoint& point) {
    const TReportCell* cell = m_editor.CellFromPoint(point.x(), point.y());
    if (!cell)
        setCursor(Qt::ArrowCursor);
    else if (nearEdge(cell->CellRect.right, point.x()))
        setCursor(Qt::SizeHorCursor);
    else if (nearEdge(cell->CellRect.bottom, point.y()))
        setCursor(Qt::SizeVerCursor);
    else
        setCursor(Qt::IBeamCursor);
}

void TReportControl::mouseMoveEvent(QMouseEvent* event) {
    const QPoint point = toPage(event->position().toPoint());
    switch (m_drag) {
    case Drag::None:
        updateCursor(point);
        break;
    case Drag::Select:
        updateSelection(point, event->modifiers() == Qt::ShiftModifier);
        break;
    case Drag::Line:
    case Drag::Column: {
        const int wanted = m_drag == Drag::Line ? point.y() : point.x();
        // Only the strips of the old and the new feedback line are drawn again.
        invalidatePage(dragFeedback());
        m_dragPosition = std::clamp(wanted, m_dragLowest, std::max(m_dragLowest, m_dragHighest));
        invalidatePage(dragFeedback());
        break;
    }
    }
    QWidget::mouseMoveEvent(event);
}

TRect TReportControl::dragFeedback() const {
    if (m_drag == Drag::Line)
        return {0, m_dragPosition - 1, m_page.PageWidth, m_dragPosition + 2};
    return {m_dragPosition - 1, 0, m_dragPosition + 2, m_page.PageHeight};
}

void TReportControl::mouseReleaseEvent(QMouseEvent* event) {
    if (event->button() == Qt::LeftButton) {
        const Drag drag = m_drag;
        m_drag = Drag::None;
        bool changed = drag == Drag::Line;
        if (drag == Drag::Line)
            m_editor.EndLineDrag(m_dragCell, m_dragPosition);
        else if (drag == Drag::Column)
            changed = m_editor.EndColumnDrag(m_columnDrag, m_dragPosition);
        m_dragCell = nullptr;
        m_columnDrag = {};
        update();
        if (changed && PreviewRecording && PreviewTag != 0 && !DesignerEdit) {
            RecordWidths(PreviewTag);
            Q_EMIT WidthsRecorded();
        }
    }
    QWidget::mouseReleaseEvent(event);
}

void TReportControl::mouseDoubleClickEvent(QMouseEvent* event) {
    const QPoint point = toPage(event->position().toPoint());
    m_editor.ClearSelect();
    TReportCell* cell = m_editor.CellFromPoint(point.x(), point.y());
    if (cell && cell->CellWidth > 10)
        openEditor(cell);
    // Qt's own handling would take the click for a second press, which closes the editor.
    event->accept();
}

void TReportControl::openEditor(TReportCell* cell) {
    FreeEdit();
    m_editor.EditCell = cell;
    m_edit = new QTextEdit(this);
    m_edit->setObjectName(QStringLiteral("EditWindow"));
    m_edit->setAcceptRichText(false);
    m_edit->setFrameStyle(0);
    m_edit->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_edit->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_edit->document()->setDocumentMargin(0);
    QFont font = cell->LogFont.ToQFont();
    font.setPixelSize(std::max(1, int(cell->LogFont.LineHeight() * m_page.Zoom / 100.0 + 0.5)));
    m_edit->setFont(font);
    QPalette palette = m_edit->palette();
    palette.setColor(QPalette::Base, TColorToQColor(cell->BackColor));
    palette.setColor(QPalette::Text, TColorToQColor(cell->TextColor));
    m_edit->setPalette(palette);
    QTextOption option = m_edit->document()->defaultTextOption();
    option.setAlignment(cell->HorzAlign == 1   ? Qt::AlignHCenter
                        : cell->HorzAlign == 2 ? Qt::AlignRight
                                               : Qt::AlignLeft);
    m_edit->document()->setDefaultTextOption(option);
    m_edit->setPlainText(toEditText(cell->CellText));
    placeEditor();
    connect(m_edit, &QTextEdit::textChanged, this, &TReportControl::editTextChanged);
    m_edit->show();
    m_edit->setFocus();
    m_edit->moveCursor(QTextCursor::End);
}

void TReportControl::placeEditor() {
    if (m_edit && m_editor.EditCell)
        m_edit->setGeometry(toWindow(m_editor.EditCell->TextRect));
}

// The cell takes the text at every keystroke, and it and its line grow while the user types.
void TReportControl::editTextChanged() {
    if (!m_edit || !m_editor.EditCell)
        return;
    QString text = toCellText(m_edit->toPlainText());
    // The editor holds what the stream keeps, counted in the bytes it writes.
    if (Gb18030::storedLength(text) > TReportStream::MaxTextBytes) {
        text = Gb18030::truncateToStored(text, TReportStream::MaxTextBytes);
        const QSignalBlocker block(m_edit);
        m_edit->setPlainText(toEditText(text));
        m_edit->moveCursor(QTextCursor::End);
    }
    m_editor.EditCell->SetCellText(text);
    UpdateLines();
    placeEditor();
}

void TReportControl::RecordWidths(int headLines) {
    if (!WidthRecord)
        WidthRecord.emplace(TWidthRecord{});
    TWidthRecord& record = *WidthRecord;
    constexpr int counterRow = 39;
    int row = 0;
    const auto recordLine = [&](const TReportLine* line) {
        for (qsizetype j = 0; j < std::min<qsizetype>(line->CellCount(), 40); ++j)
            record[size_t(row)][size_t(j)] = line->CellAt(j)->CellWidth;
        ++row;
    };
    for (qsizetype i = 0; i <= headLines && i < m_page.LineCount() && row < counterRow; ++i)
        recordLine(m_page.LineAt(i));
    for (qsizetype i = std::max(0, m_page.FooterLineIndex); i < m_page.LineCount() && row < counterRow; ++i)
        recordLine(m_page.LineAt(i));
    record[counterRow][0] = row - 1;
}

void TReportControl::ApplyWidthsToStream(QIODevice& stream) {
    if (!WidthRecord || !LoadTemplate(stream, 0))
        return;
    const TWidthRecord& record = *WidthRecord;
    const qsizetype lines = m_page.LineCount();
    const qsizetype last = lines - 1 == record[39][0] ? lines - 1 : RecordLineLimit - 1;
    // Only recorded entries: a column never recorded keeps its width.
    for (qsizetype i = 0; i <= last && i < lines && i < 39; ++i) {
        TReportLine* line = m_page.LineAt(i);
        for (qsizetype j = 0; j < std::min<qsizetype>(line->CellCount(), 40); ++j)
            if (const std::int32_t width = record[size_t(i)][size_t(j)]; width > 0)
                line->CellAt(j)->SetCellWidth(width);
    }
    UpdateLines();
    SaveTemplate(stream, 0);
}
