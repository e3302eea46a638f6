/*
 * Reads the template language row by row and builds the page as it goes: a line statement opens a
 * line, and cell statements fill the last one from left to right. Cells marked with join are only
 * noted on the way and tied to their owners after the last row, in the order written. Values go
 * straight into the cells' fields, past the setters that would measure text. The first error ends
 * the reading with an exception, and the half-built page is freed with it.
 */
#include "reports/TReportDescription.h"

#include "reports/EReportFormat.h"
#include "reports/TReportCell.h"
#include "reports/TReportLine.h"
#include "reports/TReportTemplate.h"

#include <QList>
#include <QStringList>
#include <cmath>

namespace TReportDescription {

namespace {

// SourceLine is kept because a missing owner is found only after the reading, when the message
// still has to name the row.
struct Join {
    TReportCell* Cell;
    int SourceLine;
};

[[noreturn]] void fail(int lineNo, const QString& what) {
    // The number goes in first, so that a percent sign in the quoted word is not taken for a
    // placeholder.
    throw EReportFormat(QStringLiteral("模板说明第 %1 行: %2").arg(lineNo).arg(what));
}

int number(const QString& word, int lineNo) {
    bool ok = false;
    // The conversion also fails on an empty word and on a value too large for an int, so those are
    // refused below as well.
    const int value = word.toInt(&ok);
    if (!ok || value < 0)
        fail(lineNo, QStringLiteral("不是数字: ") + word);
    return value;
}

void applyOption(TReportCell& cell, const QString& option, int lineNo, bool& join) {
    // size=9 gives 9 * 96 / 72 = 12 and is stored as -12; size=10 gives 13.33 and is stored as
    // -13.
    if (option.startsWith(QLatin1String("size="))) {
        // Points on a 96-dpi page, as the designer's font dialog stores them.
        cell.LogFont.SetHeight(-int(std::lround(number(option.mid(5), lineNo) * 96.0 / 72.0)));
    } else if (option == QLatin1String("bold")) {
        cell.LogFont.SetWeight(700);
    } else if (option == QLatin1String("center")) {
        cell.HorzAlign = 1;
    } else if (option == QLatin1String("right")) {
        cell.HorzAlign = 2;
    } else if (option == QLatin1String("top")) {
        cell.VertAlign = 0;
    } else if (option == QLatin1String("bottom")) {
        cell.VertAlign = 2;
    } else if (option == QLatin1String("noborder")) {
        cell.LeftLine = cell.TopLine = cell.RightLine = cell.BottomLine = false;
    } else if (option == QLatin1String("nosides")) {
        cell.LeftLine = cell.RightLine = false;
    } else if (option.startsWith(QLatin1String("format="))) {
        // The options were split at spaces and end at the bar, so a display format can hold
        // neither.
        cell.CellDispFormat = option.mid(7);
    } else if (option == QLatin1String("join")) {
        join = true;
    } else {
        fail(lineNo, QStringLiteral("不认识的选项: ") + option);
    }
}

TReportCell* cellAbove(const TReportTemplate& page, int lineIndex, const TReportCell& cell) {
    if (lineIndex <= 0)
        return nullptr;
    // Left edge and width must match exactly. A slave found above stands for its owner, so a
    // column of three joined cells ends up as one owner with two slaves.
    for (const auto& candidate : page.LineAt(lineIndex - 1)->Cells)
        if (candidate->CellLeft == cell.CellLeft && candidate->CellWidth == cell.CellWidth)
            return candidate->OwnerCell ? candidate->OwnerCell : candidate.get();
    return nullptr;
}

} // namespace

std::unique_ptr<TReportTemplate> Parse(const QString& text) {
    auto page = std::make_unique<TReportTemplate>();
    QList<Join> joins;
    const QStringList rows = text.split(QLatin1Char('\n'));
    for (int i = 0; i < rows.size(); ++i) {
        const int lineNo = i + 1;
        const QString row = rows.at(i).trimmed();
        if (row.isEmpty() || row.startsWith(QLatin1Char('#')))
            continue;
        // Only the first bar separates, so a text may hold further ones.
        const qsizetype bar = row.indexOf(QLatin1Char('|'));
        const QStringList words = (bar < 0 ? row : row.left(bar)).split(QLatin1Char(' '), Qt::SkipEmptyParts);
        const QString& keyword = words.first();
        if (keyword == QLatin1String("paper")) {
            if (words.size() < 2 || words.size() > 3 || words[1] != QLatin1String("A4") ||
                (words.size() == 3 && words[2] != QLatin1String("landscape")))
                fail(lineNo, QStringLiteral("纸张只能是 A4 或 A4 landscape"));
            if (page->LineCount() > 0)
                fail(lineNo, QStringLiteral("纸张要写在第一行之前"));
            const bool landscape = words.size() == 3;
            // The device-mode codes of A4 and of its orientation; the page is the A4 page of
            // a template made without a printer, turned when the paper lies across.
            page->PaperSize = 9;
            page->PaperOrientation = landscape ? 2 : 1;
            // The sizes are read from a fresh template and not swapped in place, so that a
            // repeated statement does not turn the page back.
            const TReportTemplate upright;
            page->PageWidth = landscape ? upright.PageHeight : upright.PageWidth;
            page->PageHeight = landscape ? upright.PageWidth : upright.PageHeight;
            page->SavedPageWidth = page->PageWidth;
            page->SavedPageHeight = page->PageHeight;
        } else if (keyword == QLatin1String("margins")) {
            if (words.size() != 5)
                fail(lineNo, QStringLiteral("页边距要四个数"));
            // The first cell of a line starts at the left margin known when it is read, so a later
            // change would leave earlier cells where they were.
            if (page->LineCount() > 0)
                fail(lineNo, QStringLiteral("页边距要写在第一行之前"));
            page->SetMargin(number(words[1], lineNo), number(words[2], lineNo), number(words[3], lineNo),
                            number(words[4], lineNo));
        } else if (keyword == QLatin1String("line")) {
            TReportLine* line = page->AppendLine();
            line->LineIndex = std::int32_t(page->LineCount() - 1);
            if (words.size() > 1)
                line->MinHeight = line->DragHeight = number(words[1], lineNo);
        } else if (keyword == QLatin1String("cell")) {
            if (page->LineCount() == 0)
                fail(lineNo, QStringLiteral("单元格前没有行"));
            if (words.size() < 2)
                fail(lineNo, QStringLiteral("单元格没有宽度"));
            TReportLine* line = page->LineAt(page->LineCount() - 1);
            // Worked out before the cell is appended, while the last cell is still the left
            // neighbour. With a margin of 40, widths of 100 and 60 put the third cell at 200.
            const std::int32_t left = line->CellCount() == 0
                                          ? page->LeftMarginPx
                                          : line->CellAt(line->CellCount() - 1)->CellLeft +
                                                line->CellAt(line->CellCount() - 1)->CellWidth;
            TReportCell* cell = line->AppendCell();
            cell->CellIndex = std::int32_t(line->CellCount() - 1);
            cell->CellLeft = left;
            cell->CellWidth = number(words[1], lineNo);
            bool join = false;
            for (qsizetype w = 2; w < words.size(); ++w)
                applyOption(*cell, words[w], lineNo, join);
            if (bar >= 0)
                cell->CellText = row.mid(bar + 1).trimmed();
            if (join)
                joins.append({cell, lineNo});
        } else {
            fail(lineNo, QStringLiteral("不认识的语句: ") + keyword);
        }
    }
    // In the order written, an upper join is tied before the one below it looks for its owner.
    // AddSlave is not used, as it would add the cell's text to the owner's.
    for (const Join& join : std::as_const(joins)) {
        TReportCell* above = cellAbove(*page, join.Cell->OwnerLine->LineIndex, *join.Cell);
        if (!above)
            fail(join.SourceLine, QStringLiteral("上一行同一位置没有单元格"));
        // The merge as the grid control keeps it: the top cell owns the cells below it, which
        // hold no text of their own.
        join.Cell->CellText.clear();
        join.Cell->OwnerCell = above;
        above->SlaveCells.append(join.Cell);
    }
    return page;
}

} // namespace TReportDescription
