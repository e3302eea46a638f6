/*
 * Runs the report editor's table operations on an in-memory page and checks the lines, cells and
 * merges they leave behind. Apart from newTable, the tests fill a fresh page through table(), mark
 * cells through select() where the operation acts on a selection, call it, and look cells up again
 * by their new place. Refusals are proved by comparing the page's saved bytes from before and
 * after the call. ModelProblem gives an empty string for a consistent page; randomEdits asks it
 * after each step of a long mixed run, which also saves and reloads the page.
 */
#include "reports/TReportCell.h"
#include "reports/TReportEditor.h"
#include "reports/TReportTemplate.h"
#include "tests/reports/ReportSamples.h"
#include "tests/support/TestMain.h"

#include <QTest>
#include <random>

using Places = QList<QPair<int, int>>;

// The grid control's editing operations, on the model alone.
class TestReportEditor : public QObject {
    Q_OBJECT

private:
    // Reads the widths in cell order from the line as it stands, so comparing the list also checks
    // how many cells an edit left.
    static QList<int> widths(const TReportLine* line) {
        QList<int> result;
        for (const auto& cell : line->Cells)
            result << cell->CellWidth;
        return result;
    }

    // A table whose cells are named by their place: "r0c0", "r0c1", ...
    static void table(TReportEditor& editor, int columns, int lines) {
        // NewTable turns down a page that already holds a table, so this helper needs a page
        // without lines. A failed check returns from the helper only; the calling test carries on.
        QVERIFY(editor.NewTable(columns, lines));
        for (int l = 0; l < lines; ++l)
            for (int c = 0; c < columns; ++c)
                editor.Page().LineAt(l)->CellAt(c)->SetCellText(QStringLiteral("r%1c%2").arg(l).arg(c));
        // The texts were set on the cells directly, so the layout is brought up to date before a
        // test reads heights or positions.
        editor.UpdateLines();
    }

    static TReportCell* at(TReportEditor& editor, int line, int cell) {
        return editor.Page().LineAt(line)->CellAt(cell);
    }

    // Replaces the selection. In each pair the line comes first, then the cell, and the pair is
    // resolved against the page as it stands at the call.
    static void select(TReportEditor& editor, const Places& places) {
        editor.ClearSelect();
        for (const auto& [line, cell] : places)
            editor.AddSelectedCell(at(editor, line, cell));
    }

private Q_SLOTS:
    void newTable() {
        TReportTemplate page;
        TReportEditor editor(page);
        QVERIFY(editor.NewTable(3, 4));
        QCOMPARE(page.LineCount(), 4);
        for (const auto& line : page.Lines) {
            // The 214 here and the 322 of two-column tables both fit a width of 644 divided in
            // whole pixels, with the remainder dropped. The third cell then starts at 77 + 428 =
            // 505.
            QCOMPARE(widths(line.get()), (QList<int>{214, 214, 214}));
            QCOMPARE(line->CellAt(0)->CellLeft, 77);
            QCOMPARE(line->CellAt(2)->CellLeft, 77 + 2 * 214);
        }
        QCOMPARE(page.LineAt(3)->LineTop, 77 + 3 * 20);

        // A refused NewTable must leave the existing table untouched, which the saved bytes show
        // for the whole page at once.
        const QByteArray before = ReportSamples::Bytes(page);
        QVERIFY(!editor.NewTable(2, 2));
        QCOMPARE(ReportSamples::Bytes(page), before);
        // The message is compared literally, so a change of its wording has to be made here too.
        QCOMPARE(TReportEditor::NewTableRefusedText,
                 QStringLiteral("关闭正在编辑的报表后，才能建立新表格。"));
    }

    void combine2x2() {
        TReportTemplate page;
        TReportEditor editor(page);
        table(editor, 3, 3);
        select(editor, {{0, 0}, {0, 1}, {1, 0}, {1, 1}});
        editor.CombineCell();
        TReportCell* owner = at(editor, 0, 0);
        // Along a line only the first cell's text survives, so r0c1 and r1c1 are gone; down the
        // lines the remaining texts are joined from top to bottom.
        QCOMPARE(owner->CellText, QStringLiteral("r0c0r1c0"));
        QCOMPARE(owner->CellWidth, 2 * 214);
        QCOMPARE(owner->SlaveCells, QList<TReportCell*>{at(editor, 1, 0)});
        // The second cell of both lines is removed and the first takes over its width, so two
        // cells remain in each line and r0c2 moves to index 1.
        QCOMPARE(page.LineAt(0)->CellCount(), 2);
        QCOMPARE(page.LineAt(1)->CellCount(), 2);
        QCOMPARE(at(editor, 0, 1)->CellText, QStringLiteral("r0c2"));
        // The selection ends up on the owner alone. Other tests rely on this and call the next
        // operation straight after CombineCell.
        QCOMPARE(editor.SelectedCells, QList<TReportCell*>{owner});
        QCOMPARE(owner->CellRect.Height(), 40);
        QCOMPARE(ReportSamples::ModelProblem(page), QString());
    }

    void combineNeedsEqualSpans_data() {
        QTest::addColumn<Places>("places");
        QTest::newRow("L shape") << Places{{0, 0}, {0, 1}, {1, 0}};
        QTest::newRow("shifted") << Places{{0, 0}, {1, 1}};
        QTest::newRow("one cell") << Places{{0, 0}};
    }
    void combineNeedsEqualSpans() {
        QFETCH(Places, places);
        TReportTemplate page;
        TReportEditor editor(page);
        table(editor, 3, 3);
        select(editor, places);
        // Taken after selecting, so that the comparison shows only what CombineCell does. The
        // refusal must keep the selection as well as the page.
        const QByteArray before = ReportSamples::Bytes(page);
        const QList<TReportCell*> selected = editor.SelectedCells;
        editor.CombineCell();
        QCOMPARE(ReportSamples::Bytes(page), before);
        QCOMPARE(editor.SelectedCells, selected);
    }

    // Combining merged blocks side by side gives one block as wide as both.
    void combineMergedBlocks() {
        TReportTemplate page;
        TReportEditor editor(page);
        table(editor, 3, 2);
        select(editor, {{0, 0}, {1, 0}});
        editor.CombineCell();
        select(editor, {{0, 1}, {1, 1}});
        editor.CombineCell();
        select(editor, {{0, 0}, {0, 1}});
        editor.CombineCell();
        TReportCell* owner = at(editor, 0, 0);
        QCOMPARE(owner->CellWidth, 428);
        QCOMPARE(at(editor, 1, 0)->CellWidth, 428);
        QCOMPARE(owner->SlaveCells, QList<TReportCell*>{at(editor, 1, 0)});
        QCOMPARE(page.LineAt(1)->CellCount(), 2);
        QCOMPARE(ReportSamples::ModelProblem(page), QString());
    }

    void vsplit_data() {
        QTest::addColumn<int>("count");
        QTest::addColumn<QList<int>>("widths");
        // What is left over after the whole-pixel division goes to the second column: 100 / 3
        // gives 33, and the spare pixel makes the second one 34.
        QTest::newRow("3") << 3 << QList<int>{33, 34, 33};
        // The count is cut to what fits: 100 / 12 allows 8 columns, and the 4 pixels beyond 8 * 12
        // = 96 widen the second one to 16.
        QTest::newRow("20, no column below 12 pixels") << 20 << QList<int>{12, 16, 12, 12, 12, 12, 12, 12};
        QTest::newRow("1") << 1 << QList<int>{100};
    }
    void vsplit() {
        QFETCH(int, count);
        QFETCH(QList<int>, widths);
        TReportTemplate page;
        TReportEditor editor(page);
        table(editor, 1, 3);
        // A merged cell 100 pixels wide: its slave line splits alike, the new slaves under the new owners.
        at(editor, 0, 0)->SetCellWidth(100);
        // Both lines need the same width before the merge, because CombineCell leaves cells with
        // unequal spans alone.
        at(editor, 1, 0)->SetCellWidth(100);
        select(editor, {{0, 0}, {1, 0}});
        editor.CombineCell();
        editor.VSplitCell(count);
        // The fetched list named widths hides the helper of the same name, so the helper is called
        // through the class.
        QCOMPARE(TestReportEditor::widths(page.LineAt(0)), widths);
        QCOMPARE(TestReportEditor::widths(page.LineAt(1)), widths);
        for (int c = 0; c < widths.size(); ++c)
            QCOMPARE(at(editor, 0, c)->SlaveCells, QList<TReportCell*>{at(editor, 1, c)});
        QCOMPARE(ReportSamples::ModelProblem(page), QString());
    }

    void deleteEveryCellOfAMiddleLine() {
        TReportTemplate page;
        TReportEditor editor(page);
        table(editor, 2, 3);
        select(editor, {{1, 0}, {1, 1}});
        // Both pointers are aimed at cells about to be deleted; DeleteCell has to clear them, or
        // the editor would keep addresses of cells that no longer exist.
        editor.CurrentCell = at(editor, 1, 1);
        editor.EditCell = at(editor, 1, 0);
        editor.DeleteCell();
        QCOMPARE(page.LineCount(), 2);
        QCOMPARE(at(editor, 1, 0)->CellText, QStringLiteral("r2c0"));
        QCOMPARE(page.LineAt(1)->LineTop, 77 + 20);
        QVERIFY(!editor.CurrentCell && !editor.EditCell && editor.SelectedCells.isEmpty());
    }

    void deleteAMergeOwnerFreesItsSlaves() {
        TReportTemplate page;
        TReportEditor editor(page);
        table(editor, 2, 2);
        select(editor, {{0, 0}, {1, 0}});
        editor.CombineCell();
        editor.DeleteCell();
        QCOMPARE(page.LineAt(0)->CellCount(), 1);
        QCOMPARE(page.LineAt(1)->CellCount(), 1);
        QCOMPARE(at(editor, 1, 0)->CellText, QStringLiteral("r1c1"));
        QCOMPARE(ReportSamples::ModelProblem(page), QString());
    }

    void deleteLineReleasesMerges() {
        TReportTemplate page;
        TReportEditor editor(page);
        table(editor, 2, 3);
        select(editor, {{0, 0}, {1, 0}, {2, 0}});
        editor.CombineCell();
        editor.CurrentCell = at(editor, 0, 0);
        editor.DeleteLine();
        QCOMPARE(page.LineCount(), 2);
        QVERIFY(!editor.CurrentCell);
        QVERIFY(!at(editor, 0, 0)->OwnerCell && !at(editor, 1, 0)->OwnerCell);
        QVERIFY(at(editor, 0, 0)->CellText.isEmpty());
        QCOMPARE(ReportSamples::ModelProblem(page), QString());
    }

    void linesExtendAMergedBlock_data() {
        QTest::addColumn<bool>("insert");
        QTest::newRow("add below") << false;
        QTest::newRow("insert above the slave line") << true;
    }
    void linesExtendAMergedBlock() {
        QFETCH(bool, insert);
        TReportTemplate page;
        TReportEditor editor(page);
        table(editor, 2, 2);
        select(editor, {{0, 0}, {1, 0}});
        editor.CombineCell();
        TReportCell* owner = at(editor, 0, 0);
        TReportCell* slave = at(editor, 1, 0);
        if (insert) {
            editor.ClearSelect();
            editor.AddSelectedCell(at(editor, 1, 1));
            editor.InsertLine();
        } else {
            editor.ClearSelect();
            editor.AddLine();
        }
        QCOMPARE(page.LineCount(), 3);
        TReportCell* made = at(editor, insert ? 1 : 2, 0);
        // The slave list must stay in order from top to bottom: an inserted line's cell comes
        // before the old slave, an added line's cell after it.
        QCOMPARE(owner->SlaveCells,
                 insert ? (QList<TReportCell*>{made, slave}) : (QList<TReportCell*>{slave, made}));
        QCOMPARE(owner->CellRect.Height(), 60);
        QCOMPARE(ReportSamples::ModelProblem(page), QString());
    }

    void splitKeepsTheJoinedText() {
        TReportTemplate page;
        TReportEditor editor(page);
        table(editor, 1, 3);
        select(editor, {{0, 0}, {1, 0}, {2, 0}});
        editor.CombineCell();
        // CombineCell left the owner selected, and that is the cell CanSplit and SplitCell work
        // on.
        QVERIFY(editor.CanSplit());
        editor.SplitCell();
        // Splitting does not hand the texts back: the whole joined text stays in the top cell and
        // the former slaves remain empty.
        QCOMPARE(at(editor, 0, 0)->CellText, QStringLiteral("r0c0r1c0r2c0"));
        QVERIFY(at(editor, 1, 0)->CellText.isEmpty() && at(editor, 2, 0)->CellText.isEmpty());
        QCOMPARE(at(editor, 0, 0)->SlaveCount(), 0);
        QCOMPARE(page.LineAt(2)->GetLineHeight(), 20);
    }

    void addAndInsertCells() {
        TReportTemplate page;
        TReportEditor editor(page);
        table(editor, 2, 2);
        select(editor, {{0, 1}, {1, 1}});
        editor.CombineCell();
        // A cell added right of the merged block belongs to no merge.
        select(editor, {{1, 0}});
        // The new cell goes to the right end of the line, not next to the selected cell. It stands
        // at index 2, past the slave at index 1, and starts at 77 + 644 = 721.
        editor.AddCell();
        QCOMPARE(page.LineAt(1)->CellCount(), 3);
        QVERIFY(!at(editor, 1, 2)->OwnerCell);
        QCOMPARE(at(editor, 1, 2)->CellLeft, 77 + 2 * 322);
        select(editor, {{0, 0}});
        at(editor, 0, 0)->SetBackColor(0x00FF00);
        // The new cell takes the place of the selected one and copies its width and back colour
        // but not its text. The old cell moves right by 322.
        editor.InsertCell();
        QCOMPARE(widths(page.LineAt(0)), (QList<int>{322, 322, 322}));
        QCOMPARE(at(editor, 0, 0)->BackColor, 0x00FF00u);
        QVERIFY(at(editor, 0, 0)->CellText.isEmpty());
        QCOMPARE(at(editor, 0, 1)->CellLeft, 77 + 322);
        QCOMPARE(ReportSamples::ModelProblem(page), QString());
    }

    void hitTest() {
        TReportTemplate page;
        TReportEditor editor(page);
        table(editor, 2, 3);
        select(editor, {{1, 0}, {2, 0}});
        editor.CombineCell();
        QVERIFY(editor.CellFromPoint(80, 77 + 20) == at(editor, 1, 0));
        QVERIFY(editor.CellFromPoint(80, 77 + 19) == at(editor, 0, 0));
        QVERIFY(editor.CellFromPoint(80, 77 + 50) == at(editor, 1, 0));
        QVERIFY(editor.CellFromPoint(77 + 322, 80) == at(editor, 0, 1));
        // Left of the table there is no cell, and the result is null.
        QVERIFY(editor.CellFromPoint(10, 80) == nullptr);
    }

    void lineDrag_data() {
        QTest::addColumn<int>("drop");
        QTest::addColumn<int>("height");
        QTest::newRow("above the content") << 77 + 10 << 36;
        QTest::newRow("below") << 77 + 60 << 60;
    }
    void lineDrag() {
        QFETCH(int, drop);
        QFETCH(int, height);
        TReportTemplate page;
        TReportEditor editor(page);
        table(editor, 2, 2);
        // The text that needs 36 pixels stands in the neighbour of the dragged cell, so the lower
        // limit must come from the whole line and not from the dragged cell alone.
        at(editor, 0, 1)->SetCellText(QStringLiteral("两\r\n行"));
        editor.UpdateLines();
        // The new height is the drop position less the line's top: 137 - 77 = 60. A drop at 87
        // asks for 10 and is held at 36.
        editor.EndLineDrag(at(editor, 0, 0), drop);
        QCOMPARE(page.LineAt(0)->GetLineHeight(), height);
        QCOMPARE(page.LineAt(1)->LineTop, 77 + height);
    }

    // Dragging the edge of a merged owner drags its lowest slave's line.
    void lineDragOfAMergedCell() {
        TReportTemplate page;
        TReportEditor editor(page);
        table(editor, 2, 2);
        select(editor, {{0, 0}, {1, 0}});
        editor.CombineCell();
        editor.EndLineDrag(at(editor, 0, 0), 77 + 20 + 50);
        QCOMPARE(page.LineAt(0)->GetLineHeight(), 20);
        QCOMPARE(page.LineAt(1)->GetLineHeight(), 50);
    }

    void columnDrag_data() {
        QTest::addColumn<Places>("selection");
        QTest::addColumn<QList<int>>("movedLines");
        QTest::newRow("nothing selected: every line") << Places{} << QList<int>{0, 1, 2};
        QTest::newRow("selected lines only") << Places{{0, 0}, {2, 1}} << QList<int>{0, 2};
        // The selected cell is neither in the dragged cell's line nor at its border, so it does
        // not limit the drag.
        QTest::newRow("selection elsewhere: every line") << Places{{1, 2}} << QList<int>{0, 1, 2};
    }
    void columnDrag() {
        QFETCH(Places, selection);
        QFETCH(QList<int>, movedLines);
        TReportTemplate page;
        TReportEditor editor(page);
        table(editor, 3, 3);
        select(editor, selection);
        const TReportEditor::ColumnDrag drag = editor.StartColumnDrag(at(editor, 0, 0), 758);
        // Both neighbours of the border keep at least 10 pixels: from 77 + 10 = 87 up to 505 - 10
        // = 495.
        QCOMPARE(drag.Lowest, 77 + 10);
        QCOMPARE(drag.Highest, 77 + 2 * 214 - 10);
        // Dropping at 277 makes the left cell 200 wide and its neighbour 505 - 277 = 228. Their
        // sum stays 428, so the third column does not move.
        QVERIFY(editor.EndColumnDrag(drag, 77 + 200));
        for (int line = 0; line < 3; ++line) {
            const QList<int> expected =
                movedLines.contains(line) ? QList<int>{200, 228, 214} : QList<int>{214, 214, 214};
            QCOMPARE(widths(page.LineAt(line)), expected);
        }
    }

    void columnDragRefused_data() {
        QTest::addColumn<int>("dragged");
        QTest::newRow("a slave right of the border") << 0;
        QTest::newRow("a neighbour reaching lower") << 1;
    }
    void columnDragRefused() {
        QFETCH(int, dragged);
        TReportTemplate page;
        TReportEditor editor(page);
        table(editor, 3, 3);
        // Column 1 merged over lines 1 and 2.
        select(editor, {{1, 1}, {2, 1}});
        editor.CombineCell();
        editor.ClearSelect();
        // Line 1's border at column 0 has the owner right of it, reaching lower than line 1; the
        // border of line 2 has a slave right of it.
        editor.AddSelectedCell(at(editor, dragged == 0 ? 2 : 1, 0));
        const TReportEditor::ColumnDrag drag =
            editor.StartColumnDrag(at(editor, dragged == 0 ? 2 : 1, 0), 758);
        // StartColumnDrag still returns a drag for such a border; the refusal comes from
        // EndColumnDrag, which must leave the page as it was. Moving the border in one line alone
        // would pull the merged block's cells apart.
        const QByteArray before = ReportSamples::Bytes(page);
        QVERIFY(!editor.EndColumnDrag(drag, 77 + 200));
        QCOMPARE(ReportSamples::Bytes(page), before);
    }

    // Random edits keep the model whole, and every state saves and reloads byte for byte.
    void randomEdits() {
        TReportTemplate page;
        TReportEditor editor(page);
        // The fixed seed makes the run repeatable, so the step named in a failure can be reached
        // again. Adding or removing a single draw changes all later steps.
        std::mt19937 random(24);
        table(editor, 4, 5);
        // Picks a random cell and replaces a slave by its owner, so the result is an unmerged cell
        // or an owner. It is null when the page has no lines or the chosen line has no cells;
        // those checks also keep the modulus from being zero.
        const auto anyCell = [&]() -> TReportCell* {
            if (page.LineCount() == 0)
                return nullptr;
            TReportLine* line = page.LineAt(random() % page.LineCount());
            if (line->CellCount() == 0)
                return nullptr;
            TReportCell* cell = line->CellAt(random() % line->CellCount());
            return cell->OwnerCell ? cell->OwnerCell : cell;
        };
        int mergedSteps = 0;
        for (int step = 0; step < 1500; ++step) {
            // The deletions can empty the page. Only then is a new table made, since NewTable
            // refuses a page with content.
            if (page.LineCount() == 0)
                table(editor, 1 + random() % 5, 1 + random() % 5);
            editor.ClearSelect();
            const int picks = 1 + random() % 4;
            for (int i = 0; i < picks; ++i)
                editor.AddSelectedCell(anyCell());
            if (random() % 3 == 0) {
                // A rectangular block, so that merging happens often.
                TReportCell* cell = anyCell();
                if (cell) {
                    editor.ClearSelect();
                    editor.AddSelectedCell(cell);
                    // The rectangle's bottom is already the first pixel row of the line below, so
                    // this point hits the cell beneath. Under the last line there is none, and the
                    // cell stays selected alone.
                    if (TReportCell* below = editor.CellFromPoint(cell->CellLeft + 1, cell->CellRect.bottom))
                        editor.AddSelectedCell(below);
                }
            }
            switch (random() % 12) {
            case 0:
                editor.CombineCell();
                break;
            case 1:
                editor.SplitCell();
                break;
            case 2:
                editor.DeleteCell();
                break;
            case 3:
                editor.DeleteLine();
                break;
            case 4:
                editor.InsertLine();
                break;
            case 5:
                editor.AddLine();
                break;
            case 6:
                editor.InsertCell();
                break;
            case 7:
                editor.AddCell();
                break;
            case 8:
                editor.VSplitCell(1 + random() % 4);
                break;
            case 9:
                if (TReportCell* cell = anyCell())
                    editor.EndLineDrag(cell, cell->CellRect.top + int(random() % 60));
                break;
            case 10:
                if (TReportCell* cell = anyCell()) {
                    const auto drag = editor.StartColumnDrag(cell, 758);
                    // An empty range has no valid drop and would also give a modulus of zero or
                    // less. Both ends are included: 87 to 495 gives 409 positions.
                    if (drag.Lowest <= drag.Highest)
                        editor.EndColumnDrag(drag,
                                             drag.Lowest + int(random() % (drag.Highest - drag.Lowest + 1)));
                }
                break;
            default: {
                // Undo by reload: what was saved comes back whole.
                const QByteArray saved = ReportSamples::Bytes(page);
                // Must come before the read, which replaces the page's cells; the editor would
                // otherwise hold on to the old ones.
                editor.ForgetCells();
                ReportSamples::Read(page, saved, TReportTemplate::ControlFormatMessage);
                editor.UpdateLines();
                QCOMPARE(ReportSamples::Bytes(page), saved);
                break;
            }
            }
            const QString problem = ReportSamples::ModelProblem(page);
            QVERIFY2(problem.isEmpty(), qPrintable(QStringLiteral("step %1: %2").arg(step).arg(problem)));
            // Whatever the operation did, the selection may hold owners and unmerged cells only,
            // not slaves.
            for (const TReportCell* cell : std::as_const(editor.SelectedCells))
                QVERIFY(!cell->OwnerCell);
            bool merged = false;
            for (const auto& line : page.Lines)
                for (const auto& cell : line->Cells)
                    merged = merged || cell->OwnerCell;
            // Adds one for a step that ends with at least one slave on the page, however many
            // there are.
            mergedSteps += merged;
            const QByteArray saved = ReportSamples::Bytes(page);
            TReportTemplate copy;
            ReportSamples::Read(copy, saved, TReportTemplate::ControlFormatMessage);
            QCOMPARE(ReportSamples::Bytes(copy), saved);
        }
        // The edits worked on merged blocks much of the time.
        QVERIFY2(mergedSteps > 100, qPrintable(QString::number(mergedSteps)));
    }
};

// The Q_OBJECT class is defined in this source file, so its moc file has to be included after the
// class, as is done below.
QV_TEST_MAIN(TestReportEditor)
#include "tst_reporteditor.moc"
