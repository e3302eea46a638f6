#include "reports/TReportTemplate.h"

#include "platform/base/Exceptions.h"
#include "platform/files/FileRoutines.h"
#include "reports/TReportCell.h"
#include "reports/TReportStream.h"

#include <QBuffer>
#include <QFile>
#include <QIODevice>
#include <QRectF>
#include <QSizeF>
#include <QTransform>
#include <algorithm>
#include <cmath>

const QString TReportTemplate::ControlFormatMessage = QStringLiteral("格式不正确");
const QString TReportTemplate::FileFormatMessage = QStringLiteral("打开报表错误");
const QString TReportTemplate::StreamFormatMessage = QStringLiteral("格式不正确...");

namespace {

// Page pixels are pixels of a 96-dpi screen. A new template converts its margins as the
// original did, with 25 millimetres to the inch.
std::int32_t defaultMarginPx(std::int32_t millimetres) {
    return std::int32_t(millimetres * 96.0 / 25 + 0.5);
}

// Margins set later use the ratios of an A4 page (758/210 across, 1037/297 down), cut to these
// digits, to the nearest pixel with halves to the even neighbour.
std::int32_t horizontalMarginPx(std::int32_t millimetres) {
    return std::int32_t(std::nearbyint(millimetres * 3.6095238));
}

std::int32_t verticalMarginPx(std::int32_t millimetres) {
    return std::int32_t(std::nearbyint(millimetres * 3.49158249158));
}

} // namespace

std::int32_t TReportTemplate::ClampExtent(qint64 length) {
    return std::int32_t(std::clamp<qint64>(length, 0, MaxExtent));
}

TReportTemplate::TReportTemplate()
    : LeftMarginPx(defaultMarginPx(LeftMarginMM))
    , TopMarginPx(defaultMarginPx(TopMarginMM))
    , RightMarginPx(defaultMarginPx(RightMarginMM))
    , BottomMarginPx(defaultMarginPx(BottomMarginMM)) {}

TReportTemplate::~TReportTemplate() {
    ClearTemplate();
}

TReportLine* TReportTemplate::InsertLine(qsizetype index) {
    auto line = std::make_unique<TReportLine>();
    line->OwnerControl = this;
    return Lines.insert(Lines.begin() + index, std::move(line))->get();
}

void TReportTemplate::GetMargin(std::int32_t& left, std::int32_t& top, std::int32_t& right,
                                std::int32_t& bottom) const {
    left = LeftMarginMM;
    top = TopMarginMM;
    right = RightMarginMM;
    bottom = BottomMarginMM;
}

void TReportTemplate::SetMargin(std::int32_t left, std::int32_t top, std::int32_t right,
                                std::int32_t bottom) {
    if (left == LeftMarginMM && top == TopMarginMM && right == RightMarginMM && bottom == BottomMarginMM)
        return;
    LeftMarginMM = left;
    TopMarginMM = top;
    RightMarginMM = right;
    BottomMarginMM = bottom;
    LeftMarginPx = horizontalMarginPx(left);
    RightMarginPx = horizontalMarginPx(right);
    TopMarginPx = verticalMarginPx(top);
    BottomMarginPx = verticalMarginPx(bottom);
    UpdateLines();
}

QTransform TReportTemplate::PaperTransform(const QRectF& printableMillimetres) const {
    const double scale = std::min(printableMillimetres.width() / std::max(PageWidth, 1),
                                  printableMillimetres.height() / std::max(PageHeight, 1));
    return QTransform(scale, 0, 0, scale, printableMillimetres.left(), printableMillimetres.top());
}

QTransform TReportTemplate::PaperTransform(const QSizeF& sheetMillimetres) const {
    return PaperTransform(QRectF(QPointF(0, 0), sheetMillimetres));
}

void TReportTemplate::GrowToHoldLines() {
    std::int32_t widest = 0;
    for (const auto& line : Lines)
        widest = std::max(widest, line->LineRect.right);
    const qint64 needed = qint64(widest) + RightMarginPx;
    if (PageWidth <= 0 || needed <= PageWidth)
        return;
    PageHeight = ClampExtent(std::llround(double(PageHeight) * double(needed) / PageWidth));
    PageWidth = ClampExtent(needed);
    SavedPageWidth = PageWidth;
    SavedPageHeight = PageHeight;
}

void TReportTemplate::UpdateLines() {
    for (const auto& line : Lines)
        for (const auto& cell : line->Cells)
            if (cell->SlaveCount() > 0)
                cell->CalcMinHeight();
    for (const auto& line : Lines)
        line->CalcLineHeight();
    for (size_t i = 0; i < Lines.size(); ++i) {
        TReportLine& line = *Lines[i];
        line.LineIndex = std::int32_t(i);
        if (i == 0)
            line.SetLineTop(TopMarginPx);
        else
            line.SetLineTop(Lines[i - 1]->LineTop + Lines[i - 1]->GetLineHeight());
        line.GetLineRect();
    }
}

void TReportTemplate::ClearTemplate() {
    while (!Lines.empty())
        Lines.pop_back();
}

void TReportTemplate::SaveTemplate(QIODevice& device, qint64 position) {
    Zoom = 100;
    device.seek(position);
    device.write(TReportStream::Write(*this));
}

void TReportTemplate::LoadTemplate(QIODevice& device, qint64 position, const QString& message) {
    device.seek(position);
    const QByteArray data = device.read(device.size() - position);
    TReportTemplate fresh;
    const qsizetype used = TReportStream::Read(data, fresh, message);
    device.seek(position + used);

    Zoom = fresh.Zoom;
    PageWidth = fresh.PageWidth;
    PageHeight = fresh.PageHeight;
    LeftMarginMM = fresh.LeftMarginMM;
    TopMarginMM = fresh.TopMarginMM;
    RightMarginMM = fresh.RightMarginMM;
    BottomMarginMM = fresh.BottomMarginMM;
    LeftMarginPx = fresh.LeftMarginPx;
    TopMarginPx = fresh.TopMarginPx;
    RightMarginPx = fresh.RightMarginPx;
    BottomMarginPx = fresh.BottomMarginPx;
    ReservedByte = fresh.ReservedByte;
    ReservedValue1 = fresh.ReservedValue1;
    ReservedValue2 = fresh.ReservedValue2;
    PaperSize = fresh.PaperSize;
    PaperOrientation = fresh.PaperOrientation;
    PaperLength = fresh.PaperLength;
    PaperWidth = fresh.PaperWidth;
    FooterLineIndex = fresh.FooterLineIndex;
    SavedPageWidth = fresh.SavedPageWidth;
    SavedPageHeight = fresh.SavedPageHeight;
    Lines.swap(fresh.Lines);
    for (const auto& line : Lines)
        line->OwnerControl = this;
}

void TReportTemplate::SaveToFile(const QString& fileName) {
    QBuffer stream;
    stream.open(QIODevice::WriteOnly);
    SaveTemplate(stream, 0);
    QString reason;
    if (!WriteFileWhole(fileName, stream.data(), &reason))
        throw EFCreateError(fileName, reason, reason);
}

void TReportTemplate::LoadFromFile(const QString& fileName) {
    QFile file(fileName);
    if (!file.open(QIODevice::ReadOnly))
        throw EFOpenError(fileName, file.errorString());
    LoadTemplate(file, 0, ControlFormatMessage);
}
