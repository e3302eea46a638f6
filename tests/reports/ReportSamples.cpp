/*
 * Builds templates for the report tests, turns them into bytes and back, and checks the links
 * between their lines and cells. Bytes() and Read() go through memory buffers, while WriteFile()
 * puts bytes on disk for code that opens a template by file name. OlderLayout() works on the saved
 * bytes alone, so it depends on the exact field order of the current stream.
 */
#include "tests/reports/ReportSamples.h"

#include "reports/TReportCell.h"
#include "reports/TReportStream.h"
#include "reports/TReportTemplate.h"
#include "tests/support/TestData.h"

#include <QBuffer>
#include <QFile>
#include <QImage>
#include <QSet>
#include <QtEndian>

namespace ReportSamples {

// Makes four lines of 1, 4, 3 and 3 cells, each line as wide as the page between its margins. The
// cells must exist before the later steps can reach them by index.
void BuildSample(TReportTemplate& page, bool withPicture) {
    const int width = page.PageWidth - page.LeftMarginPx - page.RightMarginPx;
    page.AppendLine()->CreateLine(page.LeftMarginPx, 1, width);
    page.AppendLine()->CreateLine(page.LeftMarginPx, 4, width);
    page.AppendLine()->CreateLine(page.LeftMarginPx, 3, width);
    page.AppendLine()->CreateLine(page.LeftMarginPx, 3, width);
    page.UpdateLines();

    TReportCell* title = page.LineAt(0)->CellAt(0);
    title->SetCellText(QStringLiteral("学生成绩表"));
    title->HorzAlign = 1;
    // A copy is changed and set back, so the font fields not named here keep their values.
    TLogFont big = title->LogFont;
    big.SetHeight(-24);
    big.SetWeight(700);
    big.SetFaceName(QStringLiteral("楷体_GB2312"));
    title->SetLogFont(big);

    TReportLine* heads = page.LineAt(1);
    heads->CellAt(0)->SetCellText(QStringLiteral("姓名\r\n(学号)"));
    heads->CellAt(1)->SetCellText(QStringLiteral("#D.SCORE"));
    heads->CellAt(1)->SetCellDispFormat(QStringLiteral("0.00"));
    heads->CellAt(1)->HorzAlign = 2;
    heads->CellAt(2)->SetCellText(QStringLiteral("备注\r\n"));
    heads->CellAt(2)->Diagonal = 0x101;
    heads->CellAt(2)->SetBackColor(0xC0FFFF);
    if (withPicture) {
        QImage picture(3, 2, QImage::Format_RGB32);
        picture.fill(Qt::red);
        // One blue pixel in the lower row of a red picture shows up swapped rows or swapped colour
        // channels.
        picture.setPixel(1, 1, qRgb(0, 0, 255));
        heads->CellAt(3)->Picture.SetImage(picture);
        heads->CellAt(3)->HasPicture = true;
    }

    TReportCell* owner = page.LineAt(2)->CellAt(0);
    owner->SetCellText(QStringLiteral("合并"));
    // Joins the first cells of the third and fourth lines: the upper one owns, the lower one is
    // its slave.
    owner->AddSlave(page.LineAt(3)->CellAt(0));
    page.LineAt(3)->CellAt(1)->SetBottomLineWidth(2);
    page.LineAt(3)->CellAt(2)->SetRightLine(false);
    // Needed again, as the texts, the font and the merge came after the first call.
    page.UpdateLines();
}

// Rewrites a complete current stream, saved without pictures, in an older layout by copying it
// piece by piece and skipping what that layout lacks. Lengths are read from the bytes unchecked,
// so a truncated stream must not be passed.
QByteArray OlderLayout(const QByteArray& current, std::uint16_t magic) {
    const auto int32At = [&](qsizetype at) {
        return qFromLittleEndian<std::int32_t>(current.constData() + at);
    };
    // The head is 59 bytes: the magic in its first two, the line count in its last four. Writing
    // into the copy leaves the input as it was.
    QByteArray out = current.left(59);
    qToLittleEndian(magic, out.data());
    const std::int32_t lines = int32At(55);
    qsizetype at = 59;
    // The cell counts of all the lines stand together before the first line's own bytes, so they
    // are gathered first.
    QList<std::int32_t> counts;
    for (int i = 0; i < lines; ++i, at += 4)
        counts << int32At(at);
    out += current.mid(59, at - 59);
    for (const std::int32_t count : counts) {
        out += current.mid(at, 32);
        at += 32;
        for (int c = 0; c < count; ++c) {
            // A cell has 100 fixed bytes, then a length and its text, then a length and its
            // format. For a cell at 200 with 6 bytes of text and 4 of format, textEnd is 310 and
            // formatEnd 318.
            const qsizetype textEnd = at + 100 + 4 + int32At(at + 100);
            out += current.mid(at, textEnd - at);
            const qsizetype formatEnd = textEnd + 4 + int32At(textEnd);
            // Only this layout keeps the display format; for another magic its length and its
            // bytes are both dropped.
            if (magic == TReportStream::MagicV2)
                out += current.mid(textEnd, formatEnd - textEnd);
            // The picture flag (0, as the template has none) is left out.
            const qsizetype fontAt = formatEnd + 1;
            const std::int32_t slaves = int32At(fontAt + 60 + 8);
            // Each slave takes 8 bytes after the count. In the example the font is at 319 and the
            // count at 387, so one slave ends the cell at 399.
            const qsizetype end = fontAt + 60 + 8 + 4 + 8 * qsizetype(slaves);
            out += current.mid(fontAt, end - fontAt);
            at = end;
        }
    }
    out += current.mid(at, 20);
    return out;
}

// Returns the first broken link in words, with lines and cells counted from zero, or an empty
// string when the links agree in both directions.
QString ModelProblem(const TReportTemplate& page) {
    // Every cell the page holds is gathered first, so an owner or slave pointer can be looked up
    // by address before it is followed; a freed cell is reported, not read.
    QSet<const TReportCell*> cells;
    for (const auto& line : page.Lines)
        for (const auto& cell : line->Cells)
            cells.insert(cell.get());
    for (qsizetype i = 0; i < page.LineCount(); ++i) {
        const TReportLine* line = page.LineAt(i);
        if (line->OwnerControl != &page)
            return QStringLiteral("line %1 has another holder").arg(i);
        for (qsizetype c = 0; c < line->CellCount(); ++c) {
            const TReportCell* cell = line->CellAt(c);
            const QString where = QStringLiteral("cell %1 of line %2").arg(c).arg(i);
            if (cell->OwnerLine != line)
                return where + QStringLiteral(" names another line");
            if (cell->OwnerCell) {
                if (!cells.contains(cell->OwnerCell))
                    return where + QStringLiteral(" names a freed owner");
                // Catches both a missing entry and a double one.
                if (cell->OwnerCell->SlaveCells.count(cell) != 1)
                    return where + QStringLiteral(" is not listed once by its owner");
                if (!cell->SlaveCells.isEmpty())
                    return where + QStringLiteral(" is a slave and an owner");
            }
            for (const TReportCell* slave : cell->SlaveCells) {
                if (!cells.contains(slave))
                    return where + QStringLiteral(" lists a freed slave");
                if (slave->OwnerCell != cell)
                    return where + QStringLiteral(" lists a slave of another owner");
            }
        }
    }
    return {};
}

QByteArray Bytes(TReportTemplate& page) {
    QBuffer buffer;
    buffer.open(QIODevice::ReadWrite);
    page.SaveTemplate(buffer, 0);
    return buffer.data();
}

void Read(TReportTemplate& page, const QByteArray& bytes, const QString& message) {
    QBuffer buffer;
    // The data has to be set before opening, because QBuffer ignores setData() while it is open.
    buffer.setData(bytes);
    buffer.open(QIODevice::ReadOnly);
    page.LoadTemplate(buffer, 0, message);
}

bool WriteFile(const QString& fileName, const QByteArray& bytes) {
    QFile file(fileName);
    // False when the file cannot be opened or takes fewer bytes than given; an existing file is
    // replaced.
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

// Adds a line with one cell per text, so two texts at 200 make it 400 wide. The caller runs
// UpdateLines() after the last line.
void AddLine(TReportTemplate& page, const QStringList& texts, int cellWidth, int dragHeight) {
    TReportLine* line = page.AppendLine();
    line->CreateLine(page.LeftMarginPx, int(texts.size()), int(texts.size()) * cellWidth);
    for (int i = 0; i < texts.size(); ++i)
        line->CellAt(i)->SetCellText(texts.at(i));
    line->SetDragHeight(dragHeight);
}

QString DataFile(const QString& name) {
    return TestDataPath(QStringLiteral("reports/") + name);
}

} // namespace ReportSamples
