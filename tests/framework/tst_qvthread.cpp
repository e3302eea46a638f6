#include "framework/QVThreadUnit.h"
#include "framework/TQVThreadFormUnit.h"
#include "tests/support/TestInput.h"
#include "tests/support/TestMain.h"

#include <QApplication>
#include <QProgressBar>
#include <QPushButton>
#include <QTest>

using TestInput::click;

// The progress dialog as a long operation drives it: caption, bars, positions, the stop
// button and the screen cursor.
class TestQVThread : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void cleanup() { SetScreenCursor(Qt::ArrowCursor); }

    void showsCaptionAnimationAndBar() {
        TQVThread progress;
        progress.Caption = "正在备份数据......";
        progress.Kind = crDelete;
        progress.SetMax(40);
        progress.SetProgressBar1(true);
        progress.SetPosition(5);
        progress.Start();
        TThreadForm* form = progress.Form();
        QVERIFY(form && form->isVisible());
        QVERIFY(progress.Active);
        QCOMPARE(form->windowTitle(), QString("正在备份数据......"));
        QVERIFY(form->windowFlags() & Qt::WindowStaysOnTopHint);
        QVERIFY(!form->isModal());
        QCOMPARE(form->Animate1->Kind(), crDelete);
        QVERIFY(form->Animate1->Active());
        QCOMPARE(form->ProgressBar1->maximum(), 40);
        QCOMPARE(form->ProgressBar1->value(), 0);
        progress.SetPosition(12);
        QCOMPARE(form->ProgressBar1->value(), 12);
        // A new maximum while showing takes effect at once and starts the bar again.
        progress.SetMax(7);
        QCOMPARE(form->ProgressBar1->maximum(), 7);
        QCOMPARE(form->ProgressBar1->value(), 0);
        progress.Stop();
        QVERIFY(!progress.Form());
        QVERIFY(!progress.Active);
    }

    void secondStartWhileShowingDoesNothing() {
        TQVThread progress;
        progress.Caption = "第一";
        progress.Start();
        TThreadForm* form = progress.Form();
        progress.Caption = "第二";
        progress.Start();
        QCOMPARE(progress.Form(), form);
        QCOMPARE(form->windowTitle(), QString("第一"));
    }

    void barFlags_data() {
        QTest::addColumn<int>("bar");
        QTest::newRow("bar 1") << 1;
        QTest::newRow("bar 2") << 2;
        QTest::newRow("bar 3") << 3;
    }
    void barFlags() {
        QFETCH(int, bar);
        TQVThread progress;
        const auto set = [&](bool v) {
            bar == 1   ? progress.SetProgressBar1(v)
            : bar == 2 ? progress.SetProgressBar2(v)
                       : progress.SetProgressBar3(v);
        };
        const auto read = [&] {
            return bar == 1   ? progress.ProgressBar1()
                   : bar == 2 ? progress.ProgressBar2()
                              : progress.ProgressBar3();
        };
        set(true);
        QVERIFY(!read()); // no window yet
        progress.Start();
        QVERIFY(read());
        set(false);
        QVERIFY(!read());
        set(true);
        QVERIFY(read());
        // The stop button only records the request; reading a bar's flag passes it on.
        click(progress.Form()->button_close);
        QVERIFY(!progress.StopRequested);
        read();
        QVERIFY(progress.StopRequested);
        QVERIFY(progress.Active);
    }

    // The close box the window manager adds stops the work as the stop button does; the window
    // stays until the work ends.
    void closingTheWindowAsksToStop() {
        TQVThread progress;
        progress.SetProgressBar1(true);
        progress.Start();
        QVERIFY(!progress.Form()->close());
        QVERIFY(progress.Form()->isVisible());
        progress.ProgressBar1();
        QVERIFY(progress.StopRequested);
        QVERIFY(progress.Active);
    }

    void stopReturnsTheDefaultCursorWhateverWasSet() {
        QApplication::setOverrideCursor(Qt::CrossCursor);
        QApplication::setOverrideCursor(Qt::IBeamCursor);
        TQVThread progress;
        progress.Start();
        QCOMPARE(QApplication::overrideCursor()->shape(), Qt::WaitCursor);
        progress.Stop();
        QCOMPARE(QApplication::overrideCursor(), nullptr);
        // Stopping without a window only resets the flag and the cursor.
        QApplication::setOverrideCursor(Qt::CrossCursor);
        progress.Active = true;
        progress.Stop();
        QVERIFY(!progress.Active);
        QCOMPARE(QApplication::overrideCursor(), nullptr);
    }
};

QV_TEST_MAIN(TestQVThread)
#include "tst_qvthread.moc"
