/*
 * Checks the report template's lines and cells without an editor: defaults, height rules, merges,
 * line copies, margins and painting. Cell setters refresh what a single cell needs, and
 * UpdateLines then turns those needs into line heights, tops and rectangles, so the tests change
 * cells first, lay out next and measure last. Merges are links between an owner and its slaves in
 * lower lines, and the tests follow these links through adding, releasing and freeing cells. The
 * painting tests draw into an image at zero margins and read single pixels.
 */
#include "reports/TReportCell.h"
#include "reports/TReportTemplate.h"
#include "tests/reports/ReportSamples.h"
#include "tests/support/TestMain.h"

#include <QImage>
#include <QPainter>
#include <QTest>

// The template model: new cells and templates, the height rules, merges, copies and drawing.
class TestReportModel : public QObject {
    Q_OBJECT

private:
    // One line of one cell of the given width, laid out.
    static TReportCell* singleCell(TReportTemplate& page, int width) {
        // CreateLine takes the left edge, the number of cells and the total width, so with one
        // cell the full width goes to it. The page owns the cell, and the returned pointer is good
        // only while that line exists.
        page.AppendLine()->CreateLine(page.LeftMarginPx, 1, width);
        page.UpdateLines();
        return page.LineAt(0)->CellAt(0);
    }

private Q_SLOTS:
    void newCell() {
        const TReportCell cell;
        QCOMPARE(cell.CellLeftMargin, 5);
        // A cell outside any line has no position yet; the layout pass numbers cells from 0.
        QCOMPARE(cell.CellIndex, -1);
        QVERIFY(cell.LeftLine && cell.TopLine && cell.RightLine && cell.BottomLine);
        // Only the sum of the four border widths is checked; with the default of one pixel each it
        // is 4.
        QCOMPARE(cell.LeftLineWidth + cell.TopLineWidth + cell.RightLineWidth + cell.BottomLineWidth, 4);
        QCOMPARE(cell.TextColor, 0x000000u);
        QCOMPARE(cell.BackColor, 0xFFFFFFu);
        QCOMPARE(cell.HorzAlign, 0);
        QCOMPARE(cell.VertAlign, 1);
        QCOMPARE(cell.LogFont.FaceName(), QStringLiteral("宋体"));
        QCOMPARE(cell.LogFont.Height(), -16);
        QCOMPARE(int(cell.LogFont.CharSet()), 1);
        QCOMPARE(cell.LogFont.Weight(), 0);
        QVERIFY(!cell.HasPicture && cell.OwnerCell == nullptr && cell.SlaveCells.isEmpty());
    }

    void widthIsNeverBelowTen() {
        TReportTemplate page;
        TReportCell* cell = singleCell(page, 100);
        // The request for 3 is raised to 10. The later request for 10 therefore equals the stored
        // width.
        cell->SetCellWidth(3);
        QCOMPARE(cell->CellWidth, 10);
        // The same width again recomputes nothing.
        cell->RequiredCellHeight = 999;
        // The planted 999 would be overwritten by any new calculation of the height, so finding it
        // again shows that the setter left early.
        cell->SetCellWidth(10);
        QCOMPARE(cell->RequiredCellHeight, 999);
    }

    void heightRules_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("width");
        QTest::addColumn<int>("topWidth");
        QTest::addColumn<int>("bottomWidth");
        QTest::addColumn<int>("required");
        // Text height + 2 + top and bottom border widths; one 宋体 -16 line is 16 pixels.
        QTest::newRow("empty is one 汉 line") << QString() << 100 << 1 << 1 << 16 + 4;
        QTest::newRow("one line") << QStringLiteral("A") << 100 << 1 << 1 << 16 + 4;
        // A closing CR LF opens a further, empty text line: 2 * 16 + 2 + 1 + 1 = 36.
        QTest::newRow("trailing CR LF adds a line") << QStringLiteral("A\r\n") << 100 << 1 << 1 << 32 + 4;
        QTest::newRow("CR LF between") << QStringLiteral("A\r\nB") << 100 << 1 << 1 << 32 + 4;
        QTest::newRow("only CR LF") << QStringLiteral("\r\n") << 100 << 1 << 1 << 32 + 4;
        // A lone LF at the end does not count as a further line, unlike CR LF, so the height stays
        // at 20.
        QTest::newRow("trailing LF adds none") << QStringLiteral("A\n") << 100 << 1 << 1 << 16 + 4;
        // The 100 pixels less two inner margins of 5 and a pixel on either side leave 88, room for
        // five 16-pixel characters. Twelve characters take lines of 5, 5 and 2, hence 48.
        QTest::newRow("wrapped Chinese")
            << QStringLiteral("汉字汉字汉字汉字汉字汉字") << 100 << 1 << 1 << 48 + 4;
        // Top and bottom widths enter separately: 16 + 2 + 3 + 2 = 23.
        QTest::newRow("border widths count") << QStringLiteral("A") << 100 << 3 << 2 << 16 + 7;
        // Five 16-pixel characters fill the 80 pixels between the inner margins, but the text is
        // drawn a pixel further in on either side, where they take two lines.
        QTest::newRow("as wide as drawn") << QStringLiteral("汉字汉字汉") << 90 << 1 << 1 << 32 + 4;
        // The two inner margins use up all 10 pixels, so nothing can be wrapped. The cell then
        // asks for a single 16-pixel line, whatever its text: 16 + 2 + 1 + 1 = 20.
        QTest::newRow("no wider than twice the margin")
            << QStringLiteral("汉字\r\n汉字\r\n汉字") << 10 << 1 << 1 << 20;
        // The borders still count in a cell this narrow: 16 + 2 + 3 + 4 = 25.
        QTest::newRow("narrow with wide borders") << QStringLiteral("A") << 10 << 3 << 4 << 25;
    }
    void heightRules() {
        QFETCH(QString, text);
        QFETCH(int, width);
        QFETCH(int, topWidth);
        QFETCH(int, bottomWidth);
        QFETCH(int, required);
        TReportTemplate page;
        TReportCell* cell = singleCell(page, width);
        cell->SetTopLineWidth(topWidth);
        cell->SetBottomLineWidth(bottomWidth);
        cell->SetCellText(text);
        page.UpdateLines();
        // With a single cell in the line, the cell's need, the line's height and the height of the
        // laid-out rectangle must all agree.
        QCOMPARE(cell->RequiredCellHeight, required);
        QCOMPARE(page.LineAt(0)->GetLineHeight(), required);
        QCOMPARE(cell->CellRect.Height(), required);
    }

    void faceSizeSetsTheHeight() {
        TReportTemplate page;
        TReportCell* cell = singleCell(page, 200);
        TLogFont font = cell->LogFont;
        font.SetHeight(-24);
        // The font is changed in a copy and set as a whole, because the setter is what
        // recalculates the height. No layout pass runs before the check, and the empty cell is
        // measured as one line of the new size: 24 + 2 + 1 + 1 = 28.
        cell->SetLogFont(font);
        QCOMPARE(cell->RequiredCellHeight, 24 + 4);
    }

    // A dragged height below what the cells need changes nothing; a larger one raises the line.
    void dragHeight_data() {
        QTest::addColumn<int>("drag");
        QTest::addColumn<int>("height");
        QTest::newRow("lower than the content") << 10 << 36;
        QTest::newRow("as high as the content") << 36 << 36;
        QTest::newRow("higher") << 50 << 50;
    }
    void dragHeight() {
        QFETCH(int, drag);
        QFETCH(int, height);
        TReportTemplate page;
        TReportCell* cell = singleCell(page, 200);
        cell->SetCellText(QStringLiteral("两行\r\n文字"));
        // The second line is there to show that whatever lies below moves with the new height.
        page.AppendLine()->CreateLine(page.LeftMarginPx, 1, 200);
        // The drag height is only a lower bound: the line takes the larger of it and the 36 pixels
        // its two text lines need. It takes effect at the next UpdateLines.
        page.LineAt(0)->SetDragHeight(drag);
        page.UpdateLines();
        QCOMPARE(page.LineAt(0)->GetLineHeight(), height);
        QCOMPARE(page.LineAt(1)->LineTop, page.TopMarginPx + height);
    }

    // The owner's text needs more than its lines give: only the bottom-most slave's line grows,
    // by exactly the missing height.
    void mergedHeight_data() {
        QTest::addColumn<int>("textLines");
        QTest::addColumn<QList<int>>("heights");
        QTest::newRow("fits") << 2 << QList<int>{20, 20, 20};
        // Three text lines need 3 * 16 + 4 = 52, less than the 60 pixels the block's lines give
        // together.
        QTest::newRow("three lines fit") << 3 << QList<int>{20, 20, 20};
        // Four text lines need 68 against the 60 available, so the last line grows by 8 to 28.
        QTest::newRow("one line short") << 4 << QList<int>{20, 20, 20 + 8};
        // Six text lines need 100, which is 40 more than the block has, and the last line becomes
        // 60 high.
        QTest::newRow("three lines short") << 6 << QList<int>{20, 20, 20 + 40};
    }
    void mergedHeight() {
        QFETCH(int, textLines);
        QFETCH(QList<int>, heights);
        TReportTemplate page;
        for (int i = 0; i < 3; ++i)
            page.AppendLine()->CreateLine(page.LeftMarginPx, 2, 200);
        page.UpdateLines();
        TReportCell* owner = page.LineAt(0)->CellAt(0);
        owner->AddSlave(page.LineAt(1)->CellAt(0));
        owner->AddSlave(page.LineAt(2)->CellAt(0));
        QStringList text;
        for (int i = 0; i < textLines; ++i)
            text << QStringLiteral("行");
        owner->SetCellText(text.join(QStringLiteral("\r\n")));
        page.UpdateLines();
        // The full need of the merged text is kept in a field of its own. It must not be charged
        // to the owner's line, which stays at 20 in all these cases.
        QCOMPARE(owner->MergedTextHeight, textLines * 16 + 4);
        QList<int> laid;
        for (const auto& line : page.Lines)
            laid << line->GetLineHeight();
        QCOMPARE(laid, heights);
        // The owner's rectangle covers all three lines of the block but just its own column, 200 /
        // 2 = 100 wide.
        QCOMPARE(owner->CellRect.Height(), heights[0] + heights[1] + heights[2]);
        QCOMPARE(owner->CellRect.Width(), 100);
    }

    void addSlave() {
        TReportTemplate page;
        for (int i = 0; i < 3; ++i)
            page.AppendLine()->CreateLine(page.LeftMarginPx, 1, 100);
        TReportCell* owner = page.LineAt(0)->CellAt(0);
        TReportCell* first = page.LineAt(1)->CellAt(0);
        TReportCell* second = page.LineAt(2)->CellAt(0);
        owner->SetCellText(QStringLiteral("上"));
        first->SetCellText(QStringLiteral("中"));
        second->SetCellText(QStringLiteral("下"));
        owner->AddSlave(first);
        // Adding the same slave twice must do nothing the second time, neither repeat its entry in
        // the list nor append text again.
        owner->AddSlave(first);
        owner->AddSlave(second);
        // The texts are joined in the order the slaves are added, with nothing between them, and
        // each slave's own text is emptied.
        QCOMPARE(owner->CellText, QStringLiteral("上中下"));
        QCOMPARE(owner->SlaveCount(), 2);
        QVERIFY(first->OwnerCell == owner && second->OwnerCell == owner);
        QVERIFY(first->CellText.isEmpty() && second->CellText.isEmpty());

        // Undoes the links but not the text: the owner keeps the joined string and the released
        // cells stay empty.
        owner->RemoveAllSlaves();
        QCOMPARE(owner->CellText, QStringLiteral("上中下"));
        QCOMPARE(owner->SlaveCount(), 0);
        QVERIFY(!first->OwnerCell && !second->OwnerCell);
        QVERIFY(first->CellText.isEmpty() && second->CellText.isEmpty());
    }

    // Merging an owner into another hands its slaves over: one owner per block.
    void addSlaveTakesTheSlavesOver() {
        TReportTemplate page;
        for (int i = 0; i < 3; ++i)
            page.AppendLine()->CreateLine(page.LeftMarginPx, 1, 100);
        TReportCell* top = page.LineAt(0)->CellAt(0);
        TReportCell* middle = page.LineAt(1)->CellAt(0);
        TReportCell* bottom = page.LineAt(2)->CellAt(0);
        middle->AddSlave(bottom);
        // The middle cell already owns the bottom one. Both must end up directly under the top
        // cell, the middle one first, because a slave with slaves of its own would break the rule
        // of one owner per block.
        top->AddSlave(middle);
        QCOMPARE(top->SlaveCells, (QList<TReportCell*>{middle, bottom}));
        QVERIFY(middle->SlaveCells.isEmpty());
        QVERIFY(bottom->OwnerCell == top);
    }

    // A cell freed while merged leaves the merge, so nothing points at it afterwards.
    void freedCellsLeaveTheirMerge() {
        TReportTemplate page;
        for (int i = 0; i < 3; ++i)
            page.AppendLine()->CreateLine(page.LeftMarginPx, 1, 100);
        TReportCell* owner = page.LineAt(0)->CellAt(0);
        owner->AddSlave(page.LineAt(1)->CellAt(0));
        owner->AddSlave(page.LineAt(2)->CellAt(0));
        // Erasing a line destroys its cells, and the slave in it has to remove itself from the
        // owner's list.
        page.Lines.erase(page.Lines.begin() + 1);
        QCOMPARE(owner->SlaveCount(), 1);
        // This destroys the owner, so its pointer may not be used from here on. The line left over
        // is the former third one, now at index 0, and its cell must have lost its link to the
        // owner.
        page.Lines.erase(page.Lines.begin());
        QVERIFY(page.LineAt(0)->CellAt(0)->OwnerCell == nullptr);
    }

    void copyLineExtendsAMergedBlock_data() {
        QTest::addColumn<bool>("insertMode");
        QTest::newRow("append below the block") << false;
        QTest::newRow("insert above a slave line") << true;
    }
    void copyLineExtendsAMergedBlock() {
        QFETCH(bool, insertMode);
        TReportTemplate page;
        for (int i = 0; i < 2; ++i)
            page.AppendLine()->CreateLine(page.LeftMarginPx, 2, 200);
        TReportCell* owner = page.LineAt(0)->CellAt(0);
        TReportCell* slave = page.LineAt(1)->CellAt(0);
        owner->AddSlave(slave);
        // A property set on the slave itself, to show that the copied cell takes its look from the
        // cell it was copied from.
        slave->Diagonal = 0x4;
        page.LineAt(1)->CellAt(1)->SetCellText(QStringLiteral("不复制"));
        // The empty line goes in first and shifts those below it. With insertion at 1 the slave's
        // line is then at index 2, while with appending at 2 it stays at 1; the source index in
        // the next call allows for this.
        TReportLine* copy = page.InsertLine(insertMode ? 1 : 2);
        copy->CopyLine(*page.LineAt(insertMode ? 2 : 1), insertMode);
        page.UpdateLines();
        TReportCell* copied = copy->CellAt(0);
        QVERIFY(copied->OwnerCell == owner);
        // The copy joins the owner's list at the place that matches its line: before the old slave
        // when inserted above it, after it when appended below.
        QCOMPARE(owner->SlaveCells,
                 insertMode ? (QList<TReportCell*>{copied, slave}) : (QList<TReportCell*>{slave, copied}));
        QCOMPARE(copied->Diagonal, 0x4);
        // The neighbour's text stays behind, so a copied line takes over format and merges but no
        // content.
        QVERIFY(copy->CellAt(1)->CellText.isEmpty());
        QCOMPARE(owner->CellRect.Height(), 60);
    }

    void createLine() {
        TReportLine line;
        // The line works without a page. Three cells from 100 pixels get 100 / 3 = 33 each, the
        // spare pixel is dropped, and the lefts run 40, 73, 106.
        line.CreateLine(40, 3, 100);
        QCOMPARE(line.CellCount(), 3);
        QList<int> lefts, widths;
        for (const auto& cell : line.Cells) {
            lefts << cell->CellLeft;
            widths << cell->CellWidth;
            QVERIFY(cell->OwnerLine == &line);
        }
        QCOMPARE(lefts, (QList<int>{40, 73, 106}));
        QCOMPARE(widths, (QList<int>{33, 33, 33}));
    }

    void layoutPass() {
        TReportTemplate page;
        ReportSamples::BuildSample(page);
        // Recomputes the layout independently: lines follow one another from the top margin
        // without gaps, and the cells do the same from the left margin.
        int top = page.TopMarginPx;
        for (int i = 0; i < page.LineCount(); ++i) {
            const TReportLine* line = page.LineAt(i);
            QCOMPARE(line->LineIndex, i);
            QCOMPARE(line->LineTop, top);
            // The right edge is compared with itself here, so this proves the other three sides;
            // the check after the cell loop ties the right edge to the sum of the widths.
            QCOMPARE(line->LineRect,
                     (TRect{page.LeftMarginPx, top, line->LineRect.right, top + line->GetLineHeight()}));
            int left = page.LeftMarginPx;
            for (int c = 0; c < line->CellCount(); ++c) {
                QCOMPARE(line->CellAt(c)->CellIndex, c);
                QCOMPARE(line->CellAt(c)->CellLeft, left);
                left += line->CellAt(c)->CellWidth;
            }
            QCOMPARE(line->LineRect.right, left);
            top += line->GetLineHeight();
        }
        // The centred text sits in the middle of its line; the title line is 24 + 4 high.
        QCOMPARE(page.LineAt(0)->GetLineHeight(), 28);
        const TReportCell* twoLines = page.LineAt(1)->CellAt(0);
        // The two-line cell sets the height of its line, so its text starts right below the top
        // border and the extra pixel, at an offset of 2.
        QCOMPARE(twoLines->TextRect.top, twoLines->CellRect.top + 2);
        const TReportCell* oneLine = page.LineAt(1)->CellAt(1);
        // This cell has 16 pixels of text in the 32 available, and half of the free 16 goes above
        // it: 2 + 8.
        QCOMPARE(oneLine->TextRect.top, oneLine->CellRect.top + 2 + 8);
    }

    void margins() {
        TReportTemplate page;
        // Listed as left, right, top, bottom, whereas SetMargin and GetMargin take left, top,
        // right, bottom.
        QCOMPARE((QList<int>{page.LeftMarginPx, page.RightMarginPx, page.TopMarginPx, page.BottomMarginPx}),
                 (QList<int>{77, 38, 77, 58}));
        page.AppendLine()->CreateLine(0, 2, 100);
        // The new template's own millimetres change nothing; set others first.
        page.SetMargin(20, 20, 10, 15);
        QCOMPARE(page.LeftMarginPx, 77);
        // An intermediate value is needed because equal millimetres are ignored. The starting 77
        // pixels are not what 20 millimetres convert to, as the 72 below shows.
        page.SetMargin(10, 10, 10, 10);
        page.SetMargin(20, 20, 10, 15);
        // The two directions have their own scale: 20 millimetres become 72 pixels across but 70
        // down.
        QCOMPARE((QList<int>{page.LeftMarginPx, page.TopMarginPx, page.RightMarginPx, page.BottomMarginPx}),
                 (QList<int>{72, 70, 36, 52}));
        // No UpdateLines call stands before this, so SetMargin itself must lay the page out again,
        // moving even a line that was created at left 0.
        QCOMPARE(page.LineAt(0)->LineTop, 70);
        QCOMPARE(page.LineAt(0)->CellAt(0)->CellLeft, 72);
        int left, top, right, bottom;
        page.GetMargin(left, top, right, bottom);
        QCOMPARE((QList<int>{left, top, right, bottom}), (QList<int>{20, 20, 10, 15}));
    }

    // Cells without borders show grey grid lines on every edge on screen, and nothing printed.
    void gridLines_data() {
        QTest::addColumn<bool>("printLook");
        QTest::newRow("screen") << false;
        QTest::newRow("print") << true;
    }
    void gridLines() {
        QFETCH(bool, printLook);
        TReportTemplate page;
        // Zero margins make page positions equal to image pixels, so the points below can be read
        // off the cell sizes.
        page.SetMargin(0, 0, 0, 0);
        for (int i = 0; i < 2; ++i)
            page.AppendLine()->CreateLine(0, 2, 80);
        page.UpdateLines();
        for (const auto& line : page.Lines)
            for (const auto& cell : line->Cells) {
                cell->SetLeftLine(false);
                cell->SetTopLine(false);
                cell->SetRightLine(false);
                cell->SetBottomLine(false);
            }
        // Border widths take part in the heights, so the page is laid out again once the borders
        // are off.
        page.UpdateLines();
        QImage image(100, 60, QImage::Format_RGB32);
        image.fill(Qt::white);
        QPainter painter(&image);
        for (const auto& line : page.Lines)
            for (const auto& cell : line->Cells)
                cell->PaintCell(painter, printLook);
        painter.end();
        const QRgb expected = printLook ? qRgb(255, 255, 255) : qRgb(192, 192, 192);
        // Read from the layout instead of assuming 20, since the borders were switched off.
        const int h = page.LineAt(0)->GetLineHeight();
        // Outer left, outer top, the middle column edge, the middle line edge, outer right and bottom.
        for (const QPoint& p :
             {QPoint(0, 5), QPoint(20, 0), QPoint(40, 5), QPoint(20, h), QPoint(80, 5), QPoint(60, 2 * h)})
            QCOMPARE(image.pixel(p), expected);
        // Inside a cell the image stays white in both looks; only the edges may turn grey.
        QCOMPARE(image.pixel(20, 5), qRgb(255, 255, 255));
    }

    void paintCell() {
        TReportTemplate page;
        page.SetMargin(0, 0, 0, 0);
        // The cell covers x 0 to 59 and is 20 pixels high, so its right border falls on x 60 and
        // its bottom border on y 20.
        TReportCell* cell = singleCell(page, 60);
        cell->SetBackColor(0xFF0000); // blue in the program's $BBGGRR
        cell->Diagonal = 0x1;
        cell->SetCellText(QStringLiteral("汉"));
        QImage image(80, 40, QImage::Format_RGB32);
        image.fill(Qt::white);
        QPainter painter(&image);
        cell->PaintCell(painter, true);
        painter.end();
        QCOMPARE(image.pixel(0, 10), qRgb(0, 0, 0));
        // The last pixel before the right border already shows the back colour, here blue.
        QCOMPARE(image.pixel(59, 18), qRgb(0, 0, 255));
        // The point is the middle of the 60 by 20 cell. The text is set at the left and does not
        // reach it, so the black found here is the diagonal.
        QCOMPARE(image.pixel(30, 10), qRgb(0, 0, 0)); // on the diagonal
        // Painting must not spill past the right border.
        QCOMPARE(image.pixel(70, 10), qRgb(255, 255, 255));
        // A slave draws nothing.
        TReportTemplate other;
        other.SetMargin(0, 0, 0, 0);
        other.AppendLine()->CreateLine(0, 1, 60);
        other.AppendLine()->CreateLine(0, 1, 60);
        other.UpdateLines();
        other.LineAt(0)->CellAt(0)->AddSlave(other.LineAt(1)->CellAt(0));
        other.UpdateLines();
        QImage blank(80, 80, QImage::Format_RGB32);
        blank.fill(Qt::white);
        QPainter slavePainter(&blank);
        // Only the slave is painted, and with the screen look, in which even a borderless cell
        // would show grid lines.
        other.LineAt(1)->CellAt(0)->PaintCell(slavePainter, false);
        slavePainter.end();
        // The slave's line runs from y 20 to 40, so its left edge would appear at this point if it
        // were drawn.
        QCOMPARE(blank.pixel(0, 30), qRgb(255, 255, 255));
    }
};

QV_TEST_MAIN(TestReportModel)
#include "tst_reportmodel.moc"
