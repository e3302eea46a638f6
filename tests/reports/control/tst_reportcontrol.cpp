#include "platform/base/Exceptions.h"
#include "reports/TReportCell.h"
#include "reports/control/TReportControl.h"
#include "tests/reports/ReportSamples.h"
#include "tests/support/MessageRecorder.h"
#include "tests/support/TestMain.h"

#include <QBuffer>
#include <QClipboard>
#include <QGuiApplication>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QTextEdit>
#include <memory>

// The grid control driven by the mouse and the keyboard: the cells, lines and selection it
// leaves behind. A new table of 3 x 3 has cells 214 pixels wide from x = 77 and lines 20 high
// from y = 77.
class TestReportControl : public QObject {
    Q_OBJECT

private:
    std::unique_ptr<TReportControl> m_control;

    TReportCell* at(int line, int cell) { return m_control->Page().LineAt(line)->CellAt(cell); }
    QList<int> widths(int line) {
        QList<int> result;
        for (const auto& cell : m_control->Page().LineAt(line)->Cells)
            result << cell->CellWidth;
        return result;
    }
    // The middle of a cell, in window pixels at zoom 100.
    QPoint inside(int line, int cell) {
        const TRect& r = at(line, cell)->CellRect;
        return {(r.left + r.right) / 2, (r.top + r.bottom) / 2};
    }
    // The in-place editor the control shows; null while none is open.
    QTextEdit* shownEditor() const {
        for (QTextEdit* edit : m_control->findChildren<QTextEdit*>(QStringLiteral("EditWindow")))
            if (edit->isVisible())
                return edit;
        return nullptr;
    }
    void drag(QPoint from, QPoint to, Qt::KeyboardModifiers modifiers = {}) {
        QTest::mousePress(m_control.get(), Qt::LeftButton, modifiers, from);
        QTest::mouseMove(m_control.get(), (from + to) / 2);
        QTest::mouseMove(m_control.get(), to);
        QTest::mouseRelease(m_control.get(), Qt::LeftButton, modifiers, to);
    }

private Q_SLOTS:
    void init() {
        m_control = std::make_unique<TReportControl>();
        m_control->NewTable(3, 3);
        m_control->show();
        QVERIFY(QTest::qWaitForWindowExposed(m_control.get()));
    }
    void cleanup() { m_control.reset(); }

    void clickAtAnotherZoomOnlyResetsIt() {
        m_control->SetZoom(50);
        QCOMPARE(m_control->width(), 379);
        QTest::mouseClick(m_control.get(), Qt::LeftButton, {}, QPoint(100, 45));
        QCOMPARE(m_control->Page().Zoom, 100);
        QCOMPARE(m_control->width(), 758);
        QVERIFY(m_control->Editor().SelectedCells.isEmpty());
        QTest::mouseClick(m_control.get(), Qt::LeftButton, {}, inside(1, 1));
        QCOMPARE(m_control->Editor().SelectedCells, QList<TReportCell*>{at(1, 1)});
    }

    void selecting() {
        drag(inside(0, 0), inside(1, 1));
        QCOMPARE(m_control->Editor().SelectedCells.size(), 4);
        // Shift adds to the selection; a plain click starts anew.
        QTest::mouseClick(m_control.get(), Qt::LeftButton, Qt::ShiftModifier, inside(2, 2));
        QCOMPARE(m_control->Editor().SelectedCells.size(), 5);
        QTest::mouseClick(m_control.get(), Qt::LeftButton, {}, inside(2, 0));
        QCOMPARE(m_control->Editor().SelectedCells, QList<TReportCell*>{at(2, 0)});
    }

    void rightClickOnASelectedCellKeepsTheSelection() {
        drag(inside(0, 0), inside(0, 2));
        QCOMPARE(m_control->Editor().SelectedCells.size(), 3);
        QTest::mouseClick(m_control.get(), Qt::RightButton, {}, inside(0, 1));
        QCOMPARE(m_control->Editor().SelectedCells.size(), 3);
        QTest::mouseClick(m_control.get(), Qt::RightButton, {}, inside(2, 1));
        QCOMPARE(m_control->Editor().SelectedCells, QList<TReportCell*>{at(2, 1)});
        QTest::mouseClick(m_control.get(), Qt::RightButton, {}, QPoint(20, 20));
        QVERIFY(m_control->Editor().SelectedCells.isEmpty());
    }

    // At a cell's bottom-right corner the line drag wins.
    void cornerDragsTheLine() {
        const TRect r = at(0, 0)->CellRect;
        drag(QPoint(r.right - 1, r.bottom - 1), QPoint(r.right + 40, r.bottom + 30));
        QCOMPARE(m_control->Page().LineAt(0)->GetLineHeight(), r.bottom + 30 - r.top);
        QCOMPARE(widths(0), (QList<int>{214, 214, 214}));
    }

    void cursors_data() {
        QTest::addColumn<QPoint>("point");
        QTest::addColumn<int>("shape");
        QTest::newRow("inside") << QPoint(150, 85) << int(Qt::IBeamCursor);
        QTest::newRow("right edge") << QPoint(77 + 214 - 2, 85) << int(Qt::SizeHorCursor);
        QTest::newRow("bottom edge") << QPoint(150, 77 + 19) << int(Qt::SizeVerCursor);
        QTest::newRow("corner") << QPoint(77 + 214 - 2, 77 + 19) << int(Qt::SizeHorCursor);
        QTest::newRow("outside") << QPoint(20, 20) << int(Qt::ArrowCursor);
    }
    void cursors() {
        QFETCH(QPoint, point);
        QFETCH(int, shape);
        QTest::mouseMove(m_control.get(), point);
        QCOMPARE(int(m_control->cursor().shape()), shape);
    }

    void lineDraggedAboveItsContent() {
        at(1, 0)->SetCellText(QStringLiteral("两\r\n行"));
        m_control->UpdateLines();
        const TRect r = at(1, 2)->CellRect;
        drag(QPoint(r.left + 20, r.bottom), QPoint(r.left + 20, r.top + 10));
        QCOMPARE(m_control->Page().LineAt(1)->GetLineHeight(), 36);
    }

    void columnDrag_data() {
        QTest::addColumn<bool>("selectFirstLine");
        QTest::addColumn<QList<int>>("movedLines");
        QTest::newRow("nothing selected") << false << QList<int>{0, 1, 2};
        QTest::newRow("first line selected") << true << QList<int>{0};
    }
    void columnDrag() {
        QFETCH(bool, selectFirstLine);
        QFETCH(QList<int>, movedLines);
        if (selectFirstLine)
            m_control->Editor().AddSelectedCell(at(0, 0));
        const int border = 77 + 214;
        drag(QPoint(border - 1, inside(0, 0).y()), QPoint(border - 50, inside(0, 0).y()));
        for (int line = 0; line < 3; ++line)
            QCOMPARE(widths(line),
                     movedLines.contains(line) ? (QList<int>{164, 264, 214}) : (QList<int>{214, 214, 214}));
    }

    void columnDragRefusedByAMergedNeighbour() {
        m_control->Editor().AddSelectedCell(at(1, 1));
        m_control->Editor().AddSelectedCell(at(2, 1));
        m_control->Editor().CombineCell();
        m_control->Editor().ClearSelect();
        const int border = 77 + 214;
        // With the dragged line's cell selected: line 1's neighbour reaches lower; line 2's is a slave.
        for (int line : {1, 2}) {
            m_control->Editor().ClearSelect();
            m_control->Editor().AddSelectedCell(at(line, 0));
            drag(QPoint(border - 1, inside(line, 0).y()), QPoint(border - 50, inside(line, 0).y()));
            QCOMPARE(widths(line), (QList<int>{214, 214, 214}));
        }
    }

    void typingGrowsTheCell() {
        QTest::mouseDClick(m_control.get(), Qt::LeftButton, {}, inside(1, 1));
        QTextEdit* edit = m_control->findChild<QTextEdit*>(QStringLiteral("EditWindow"));
        QVERIFY(edit && edit->isVisible());
        QTest::keyClicks(edit, QStringLiteral("AB"));
        QCOMPARE(at(1, 1)->CellText, QStringLiteral("AB"));
        QCOMPARE(m_control->Page().LineAt(1)->GetLineHeight(), 20);
        QTest::keyClick(edit, Qt::Key_Return);
        QCOMPARE(at(1, 1)->CellText, QStringLiteral("AB\r\n"));
        QCOMPARE(m_control->Page().LineAt(1)->GetLineHeight(), 36);
        QTest::keyClick(edit, Qt::Key_C);
        QCOMPARE(m_control->Page().LineAt(1)->GetLineHeight(), 36);
        QTest::keyClick(edit, Qt::Key_Return);
        QTest::keyClick(edit, Qt::Key_D);
        QCOMPARE(at(1, 1)->CellText, QStringLiteral("AB\r\nc\r\nd"));
        QCOMPARE(m_control->Page().LineAt(1)->GetLineHeight(), 52);
        QCOMPARE(edit->geometry().top(), at(1, 1)->TextRect.top);
        // A click elsewhere closes the editor and keeps the text.
        QTest::mouseClick(m_control.get(), Qt::LeftButton, {}, inside(0, 0));
        QVERIFY(!shownEditor());
        QCOMPARE(at(1, 1)->CellText, QStringLiteral("AB\r\nc\r\nd"));
    }

    // Pasted past what the stream keeps, a text stops where the stream would cut it, counted in
    // the bytes the stream writes: the cell holds what a save keeps, no less and no more.
    void pastedTextStopsWhereTheStreamStops_data() {
        QTest::addColumn<QString>("pasted");
        QTest::addColumn<QString>("kept");
        const QString ji = QStringLiteral("𠮷");
        QTest::newRow("characters GBK holds") << QString(1501, QChar(0x6C49)) << QString(1500, QChar(0x6C49));
        QTest::newRow("characters GBK lacks") << ji.repeated(751) << ji.repeated(750);
        QTest::newRow("never split") << QStringLiteral("a") + ji.repeated(750)
                                     << QStringLiteral("a") + ji.repeated(749);
    }
    void pastedTextStopsWhereTheStreamStops() {
        QFETCH(QString, pasted);
        QFETCH(QString, kept);
        QGuiApplication::clipboard()->setText(pasted);
        QTest::mouseDClick(m_control.get(), Qt::LeftButton, {}, inside(1, 1));
        QTextEdit* edit = shownEditor();
        QVERIFY(edit);
        QTest::keyClick(edit, Qt::Key_V, Qt::ControlModifier);
        QCOMPARE(edit->toPlainText(), kept);
        QCOMPARE(at(1, 1)->CellText, kept);
        TReportTemplate saved;
        ReportSamples::Read(saved, ReportSamples::Bytes(m_control->Page()), QStringLiteral("damaged"));
        QCOMPARE(saved.LineAt(1)->CellAt(1)->CellText, kept);
    }

    // An operation that frees the edited cell closes the editor.
    void freeingTheEditedCellClosesTheEditor() {
        QTest::mouseDClick(m_control.get(), Qt::LeftButton, {}, inside(1, 1));
        QVERIFY(shownEditor());
        m_control->Editor().AddSelectedCell(at(1, 0));
        m_control->Editor().DeleteLine();
        QVERIFY(!shownEditor());
        QVERIFY(!m_control->Editor().EditCell);
        QCOMPARE(m_control->Page().LineCount(), 2);
    }

    void narrowCellsOpenNoEditor() {
        at(0, 0)->SetCellWidth(10);
        m_control->UpdateLines();
        QTest::mouseDClick(m_control.get(), Qt::LeftButton, {}, QPoint(77 + 4, 85));
        QVERIFY(!shownEditor());
    }

    void messages() {
        MessageRecorder recorder;
        m_control->NewTable(2, 2);
        QCOMPARE(recorder.messages().size(), 1);
        QCOMPARE(recorder.messages().first().caption, QStringLiteral("警告"));
        QCOMPARE(recorder.last(), QStringLiteral("关闭正在编辑的报表后，才能建立新表格。"));
        QCOMPARE(m_control->Page().LineCount(), 3);

        QTemporaryDir dir;
        const QString name = dir.filePath(QStringLiteral("T1"));
        QVERIFY(ReportSamples::WriteFile(name, "\x58\xAA not a template"));
        at(0, 0)->SetCellText(QStringLiteral("留下"));
        QVERIFY(!m_control->LoadFromFile(name));
        QCOMPARE(recorder.last(), QStringLiteral("格式不正确"));
        QCOMPARE(recorder.messages().last().kind, TMessageKind::Plain);
        QCOMPARE(at(0, 0)->CellText, QStringLiteral("留下"));

        m_control->SaveToFile(name);
        m_control->ClearTemplate();
        QVERIFY(m_control->LoadFromFile(name));
        QCOMPARE(at(0, 0)->CellText, QStringLiteral("留下"));
        QVERIFY(!m_control->Editor().CurrentCell);
    }

    void cellPictures_data() {
        QTest::addColumn<QString>("format");
        QTest::newRow("bitmap") << QStringLiteral("bmp");
        QTest::newRow("JPEG") << QStringLiteral("jpg");
        QTest::newRow("icon") << QStringLiteral("ico");
    }
    void cellPictures() {
        QFETCH(QString, format);
        QTemporaryDir dir;
        const QString name = dir.filePath(QStringLiteral("p.") + format);
        QImage image(8, 6, QImage::Format_RGB32);
        image.fill(Qt::green);
        QVERIFY(image.save(name, qPrintable(format)));
        m_control->LoadCellPicture(at(0, 0), name);
        QVERIFY(at(0, 0)->HasPicture);
        QCOMPARE(m_control->GetCellPicture(at(0, 0)).size(), QSize(8, 6));
        // Stored as a bitmap file, whatever it was read from.
        QVERIFY(at(0, 0)->Picture.Bytes().startsWith("BM"));
        m_control->ClearCellPicture(at(0, 0));
        QVERIFY(!at(0, 0)->HasPicture);
        QVERIFY_THROWS_EXCEPTION(
            EFOpenError, m_control->LoadCellPicture(at(0, 0), dir.filePath(QStringLiteral("none.bmp"))));
    }
};

QV_TEST_MAIN(TestReportControl)
#include "tst_reportcontrol.moc"
