#include "reports/TReportStream.h"

#include "platform/text/Gb18030.h"
#include "reports/EReportFormat.h"
#include "reports/TReportCell.h"
#include "reports/TReportTemplate.h"

#include <QSet>
#include <QtEndian>
#include <cstring>

namespace TReportStream {

namespace {

constexpr qsizetype HeaderSize = 59;
constexpr qsizetype LineRecordSize = 32;
constexpr qsizetype CellFixedSize = 100;
constexpr qsizetype TrailerSize = 20;

class Writer {
public:
    void int32(std::int32_t value) {
        char b[4];
        qToLittleEndian(value, b);
        m_out.append(b, 4);
    }
    void uint16(std::uint16_t value) {
        char b[2];
        qToLittleEndian(value, b);
        m_out.append(b, 2);
    }
    void byte(std::uint8_t value) { m_out.append(char(value)); }
    void rect(const TRect& r) {
        int32(r.left);
        int32(r.top);
        int32(r.right);
        int32(r.bottom);
    }
    void text(const QString& value) {
        QByteArray bytes = Gb18030::encode(value);
        // A text longer than any reader takes is cut where a reader would refuse it.
        if (bytes.size() > MaxTextBytes)
            bytes = Gb18030::encode(Gb18030::truncateToStored(value, MaxTextBytes));
        int32(std::int32_t(bytes.size()));
        m_out.append(bytes);
    }
    void raw(const QByteArray& bytes) { m_out.append(bytes); }
    void raw(const std::uint8_t* data, qsizetype size) {
        m_out.append(reinterpret_cast<const char*>(data), size);
    }
    QByteArray take() { return std::move(m_out); }

private:
    QByteArray m_out;
};

class Reader {
public:
    Reader(const QByteArray& data, const QString& message)
        : m_data(data)
        , m_message(message) {}

    qsizetype remaining() const { return m_data.size() - m_pos; }
    qsizetype consumed() const { return m_pos; }
    [[noreturn]] void damaged() const { throw EReportFormat(m_message); }

    const char* take(qsizetype size) {
        if (size < 0 || size > remaining())
            damaged();
        const char* at = m_data.constData() + m_pos;
        m_pos += size;
        return at;
    }
    std::int32_t int32() { return qFromLittleEndian<std::int32_t>(take(4)); }
    // A stored length: within what a page holds.
    std::int32_t extent() { return within(0, TReportTemplate::MaxExtent); }
    // A stored position: within the farthest any line or cell reaches.
    std::int32_t position() { return within(-TReportTemplate::MaxPosition, TReportTemplate::MaxPosition); }
    std::int32_t within(std::int32_t lowest, std::int32_t highest) {
        const std::int32_t value = int32();
        if (value < lowest || value > highest)
            damaged();
        return value;
    }
    std::uint16_t uint16() { return qFromLittleEndian<std::uint16_t>(take(2)); }
    std::uint8_t byte() { return std::uint8_t(*take(1)); }
    TRect rect() {
        TRect r;
        r.left = position();
        r.top = position();
        r.right = position();
        r.bottom = position();
        return r;
    }
    // The bytes up to the first zero byte, if any, make the text.
    QString text() {
        const std::int32_t length = int32();
        if (length < 0 || length > MaxTextBytes)
            damaged();
        const char* bytes = take(length);
        return Gb18030::decode(QByteArray(bytes, qsizetype(strnlen(bytes, size_t(length)))));
    }
    // A cell referred to by a stored (line index, cell index) pair; none for a negative index.
    TReportCell* cell(const TReportTemplate& page, bool negativeMeansNone) {
        const std::int32_t line = int32();
        const std::int32_t index = int32();
        if (negativeMeansNone && (line < 0 || index < 0))
            return nullptr;
        if (line < 0 || line >= page.LineCount() || index < 0 || index >= page.LineAt(line)->CellCount())
            damaged();
        return page.LineAt(line)->CellAt(index);
    }

private:
    const QByteArray& m_data;
    const QString& m_message;
    qsizetype m_pos = 0;
};

void writeCell(Writer& out, const TReportCell& cell) {
    out.int32(cell.CellLeftMargin);
    out.int32(cell.CellIndex);
    out.int32(cell.CellLeft);
    out.int32(cell.CellWidth);
    out.rect(cell.CellRect);
    out.rect(cell.TextRect);
    out.int32(cell.CellHeight);
    out.int32(cell.RequiredCellHeight);
    out.int32(cell.MergedTextHeight);
    out.byte(cell.LeftLine);
    out.int32(cell.LeftLineWidth);
    out.byte(cell.TopLine);
    out.int32(cell.TopLineWidth);
    out.byte(cell.RightLine);
    out.int32(cell.RightLineWidth);
    out.byte(cell.BottomLine);
    out.int32(cell.BottomLineWidth);
    out.int32(cell.Diagonal);
    out.int32(std::int32_t(cell.TextColor));
    out.int32(std::int32_t(cell.BackColor));
    out.int32(cell.HorzAlign);
    out.int32(cell.VertAlign);
    out.text(cell.CellText);
    out.text(cell.CellDispFormat);
    // A picture that is set but empty has no bitmap to follow its flag.
    const bool picture = cell.HasPicture && !cell.Picture.IsEmpty();
    out.byte(picture);
    if (picture)
        out.raw(cell.Picture.Bytes());
    out.raw(cell.LogFont.Bytes().data(), TLogFont::Size);
    if (const TReportCell* owner = cell.OwnerCell) {
        out.int32(owner->OwnerLine ? owner->OwnerLine->LineIndex : -1);
        out.int32(owner->CellIndex);
    } else {
        out.int32(-1);
        out.int32(-1);
    }
    out.int32(std::int32_t(cell.SlaveCells.size()));
    for (const TReportCell* slave : cell.SlaveCells) {
        out.int32(slave->OwnerLine ? slave->OwnerLine->LineIndex : -1);
        out.int32(slave->CellIndex);
    }
}

void readCell(Reader& in, std::uint16_t magic, const TReportTemplate& page, TReportCell& cell) {
    cell.CellLeftMargin = in.extent();
    cell.CellIndex = in.int32();
    cell.CellLeft = in.position();
    cell.CellWidth = in.extent();
    cell.CellRect = in.rect();
    cell.TextRect = in.rect();
    cell.CellHeight = in.extent();
    cell.RequiredCellHeight = in.extent();
    cell.MergedTextHeight = in.extent();
    cell.LeftLine = in.byte() != 0;
    cell.LeftLineWidth = in.extent();
    cell.TopLine = in.byte() != 0;
    cell.TopLineWidth = in.extent();
    cell.RightLine = in.byte() != 0;
    cell.RightLineWidth = in.extent();
    cell.BottomLine = in.byte() != 0;
    cell.BottomLineWidth = in.extent();
    cell.Diagonal = in.int32();
    cell.TextColor = std::uint32_t(in.int32());
    cell.BackColor = std::uint32_t(in.int32());
    cell.HorzAlign = in.int32();
    cell.VertAlign = in.int32();
    cell.CellText = in.text();
    if (magic != MagicV1)
        cell.CellDispFormat = in.text();
    if (magic == MagicV3) {
        cell.HasPicture = in.byte() != 0;
        if (cell.HasPicture) {
            const qsizetype length = TReportPicture::StoredLength(in.take(0), in.remaining());
            if (length == 0)
                in.damaged();
            cell.Picture.SetBytes(QByteArray(in.take(length), length));
        }
    }
    cell.LogFont = TLogFont::FromBytes(in.take(TLogFont::Size));
    TReportCell* owner = in.cell(page, true);
    if (owner == &cell)
        in.damaged();
    cell.OwnerCell = owner;
    const std::int32_t slaves = in.int32();
    if (slaves < 0 || qint64(slaves) * 8 > in.remaining())
        in.damaged();
    for (std::int32_t i = 0; i < slaves; ++i)
        cell.SlaveCells.append(in.cell(page, false));
}

// Every slave is listed once by its owner, every listed cell names the lister as its owner,
// an owner is no slave, and an owner's slaves stand in lines of their own, apart from its line:
// what the merge operations keep, what lets the cells leave their merges safely when they are
// freed, and what keeps a merged cell no taller than the page's lines.
void checkMerges(Reader& in, const TReportTemplate& page) {
    qint64 slaves = 0, listed = 0;
    for (const auto& line : page.Lines)
        for (const auto& cell : line->Cells) {
            listed += cell->SlaveCells.size();
            if (!cell->SlaveCells.isEmpty()) {
                QSet<const TReportLine*> lines{line.get()};
                for (const TReportCell* slave : cell->SlaveCells) {
                    if (slave->OwnerCell != cell.get() || lines.contains(slave->OwnerLine))
                        in.damaged();
                    lines.insert(slave->OwnerLine);
                }
            }
            if (cell->OwnerCell) {
                ++slaves;
                if (!cell->SlaveCells.isEmpty() || !cell->OwnerCell->SlaveCells.contains(cell.get()))
                    in.damaged();
            }
        }
    if (slaves != listed)
        in.damaged();
}

QByteArray writeTemplate(const TReportTemplate& source) {
    Writer out;
    out.uint16(MagicV3);
    out.int32(100);
    out.int32(source.PageWidth);
    out.int32(source.PageHeight);
    out.int32(source.LeftMarginPx);
    out.int32(source.TopMarginPx);
    out.int32(source.RightMarginPx);
    out.int32(source.BottomMarginPx);
    out.int32(source.LeftMarginMM);
    out.int32(source.TopMarginMM);
    out.int32(source.RightMarginMM);
    out.int32(source.BottomMarginMM);
    out.byte(source.ReservedByte);
    out.int32(source.ReservedValue1);
    out.int32(source.ReservedValue2);
    out.int32(std::int32_t(source.Lines.size()));
    for (const auto& line : source.Lines)
        out.int32(std::int32_t(line->Cells.size()));
    for (const auto& line : source.Lines) {
        out.int32(line->LineIndex);
        out.int32(line->MinHeight);
        out.int32(line->DragHeight);
        out.int32(line->LineTop);
        out.rect(line->LineRect);
        for (const auto& cell : line->Cells)
            writeCell(out, *cell);
    }
    out.int32(source.PaperSize);
    out.int32(source.PaperOrientation);
    out.int32(source.PaperLength);
    out.int32(source.PaperWidth);
    out.int32(source.FooterLineIndex);
    return out.take();
}

// A stream refused half-way may leave one side of a merge pair set; the cells must not rely on
// each other when they are freed.
void releaseMerges(const TReportTemplate& page) {
    for (const auto& line : page.Lines)
        for (const auto& cell : line->Cells) {
            cell->OwnerCell = nullptr;
            cell->SlaveCells.clear();
        }
}

qsizetype readTemplate(const QByteArray& data, TReportTemplate& into, const QString& message) {
    Reader in(data, message);
    const std::uint16_t magic = in.uint16();
    if (magic != MagicV1 && magic != MagicV2 && magic != MagicV3)
        in.damaged();
    in.int32(); // the stored zoom: a template is always read at 100
    into.Zoom = 100;
    into.PageWidth = in.extent();
    into.PageHeight = in.extent();
    into.SavedPageWidth = into.PageWidth;
    into.SavedPageHeight = into.PageHeight;
    into.LeftMarginPx = in.extent();
    into.TopMarginPx = in.extent();
    into.RightMarginPx = in.extent();
    into.BottomMarginPx = in.extent();
    into.LeftMarginMM = in.extent();
    into.TopMarginMM = in.extent();
    into.RightMarginMM = in.extent();
    into.BottomMarginMM = in.extent();
    into.ReservedByte = in.byte();
    into.ReservedValue1 = in.int32();
    into.ReservedValue2 = in.int32();

    // Every cell exists before any record is read, so that pairs may point forward; the counts
    // are held against the bytes that are left before anything is created.
    const std::int32_t lineCount = in.extent();
    if (qint64(lineCount) * (4 + LineRecordSize) > in.remaining())
        in.damaged();
    std::vector<std::int32_t> cellCounts(size_t(lineCount), 0);
    const qint64 smallestCell =
        CellFixedSize + 4 + (magic != MagicV1 ? 4 : 0) + (magic == MagicV3 ? 1 : 0) + TLogFont::Size + 8 + 4;
    qint64 needed = qint64(lineCount) * LineRecordSize + TrailerSize;
    for (std::int32_t& count : cellCounts) {
        count = in.extent();
        needed += count * smallestCell;
        if (needed > in.remaining())
            in.damaged();
    }
    for (const std::int32_t count : cellCounts)
        into.AppendLine()->CreateLine(0, count, 0);

    for (const auto& line : into.Lines) {
        line->LineIndex = in.int32();
        line->MinHeight = in.extent();
        // A drag above the line's bottom leaves a height below its cells' (even below 0), which
        // the line does not take.
        line->DragHeight = in.within(-TReportTemplate::MaxPosition, TReportTemplate::MaxExtent);
        line->LineTop = in.position();
        line->LineRect = in.rect();
        for (const auto& cell : line->Cells)
            readCell(in, magic, into, *cell);
    }
    checkMerges(in, into);

    into.PaperSize = in.int32();
    into.PaperOrientation = in.int32();
    // Tenths of a millimetre, of paper no larger than a page's extent at 3.49 pixels a millimetre.
    into.PaperLength = in.within(0, TReportTemplate::MaxExtent * 3);
    into.PaperWidth = in.within(0, TReportTemplate::MaxExtent * 3);
    into.FooterLineIndex = in.int32();
    return in.consumed();
}

} // namespace

QByteArray Write(const TReportTemplate& source) {
    return writeTemplate(source);
}

qsizetype Read(const QByteArray& data, TReportTemplate& into, const QString& message) {
    try {
        return readTemplate(data, into, message);
    } catch (...) {
        releaseMerges(into);
        throw;
    }
}

} // namespace TReportStream
