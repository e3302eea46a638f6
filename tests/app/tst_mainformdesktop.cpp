#include "app/QVStartup.h"
#include "framework/ErrorMsgUnit.h"
#include "framework/SelectReportFormUnit.h"
#include "platform/print/TPrinter.h"
#include "reports/connect/ReportConnections.h"
#include "reports/control/TReportControl.h"
#include "reports/designer/TColorForm.h"
#include "reports/designer/TMarginkForm.h"
#include "reports/designer/TReportDesignForm.h"
#include "reports/designer/TfrmNewTable.h"
#include "tests/support/ChoiceAnswer.h"
#include "tests/support/DesktopFixture.h"
#include "tests/support/MessageRecorder.h"
#include "tests/support/TestInput.h"
#include "tests/support/WhenModal.h"
#include "tests/support/XDesktop.h"

#include <QColorDialog>
#include <QFileDialog>
#include <QFontDialog>
#include <QLineEdit>
#include <QMessageBox>
#include <QPageSetupDialog>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QTest>
#include <functional>

// The main window and the standard dialogs of Qt the program opens, on a real X server under a
// window manager: the main window a second start brings back stands as it stood before it was
// minimised, its frame on the screen, and every standard dialog carries a close box only, as the
// program's own dialogs do.

using namespace XDesktop;

namespace {

enum class QtOpening {
    PageSetupOfTheDesigner,
    PrintDialog,
    PdfFileOfThePrintDialog,
    ColourOfTheMainWindow,
    ColourOfTheDesigner,
    FontOfTheDesigner,
    PictureOfTheMainWindow,
    SaveOfTheMessageWindow
};

} // namespace

Q_DECLARE_METATYPE(QtOpening)

class TestMainFormDesktop : public QObject, DesktopFixture::DesktopTest {
    Q_OBJECT

    // The designer as a template chooser or a preview opens it over the window that prints, with
    // a table of one cell, the cell selected.
    std::unique_ptr<TReportDesignForm> openDesigner() {
        auto designer = std::make_unique<TReportDesignForm>(m_main.get());
        designer->show();
        WhenModal<TfrmNewTable>([](TfrmNewTable* table) {
            table->Edit1->setText(QStringLiteral("1"));
            table->Edit2->setText(QStringLiteral("1"));
            TestInput::clickButton(table, QStringLiteral("OKBtn"));
        });
        designer->Action(QStringLiteral("新建表格(&N)"))->trigger();
        TReportControl& grid = *designer->ReportControl1;
        grid.Editor().AddSelectedCell(grid.Page().LineAt(0)->CellAt(0));
        return designer;
    }

    // Opens the dialog of the case as the program opens it; `shown` reads it once it shows, and
    // it is closed after.
    void open(QtOpening opening, const std::function<void(QDialog*)>& shown) {
        switch (opening) {
        case QtOpening::PageSetupOfTheDesigner: {
            // 报表属性设置, its Setup, the printer's standard paper.
            const auto designer = openDesigner();
            WhenModal<QPageSetupDialog>(shown);
            WhenModal<TMarginkForm>([](TMarginkForm* properties) {
                ChoiceAnswer::whenChoice(2);
                TestInput::clickButton(properties, QStringLiteral("SetupBtn"));
            });
            designer->Action(QStringLiteral("报表属性设置(&M)"))->trigger();
            designer->Saved = true;
            return;
        }
        case QtOpening::PrintDialog:
        case QtOpening::PdfFileOfThePrintDialog: {
            if (opening == QtOpening::PrintDialog) {
                WhenModal<QDialog>(shown);
            } else {
                WhenModal<QDialog>([shown](QDialog* print) {
                    WhenModal<QFileDialog>(shown);
                    TestInput::clickButton(print, QStringLiteral("BrowseButton"));
                });
            }
            int from = 0;
            int to = 0;
            TPrinter::Current().ExecPrintDialog(m_main.get(), 1, 3, from, to);
            return;
        }
        case QtOpening::ColourOfTheMainWindow:
            WhenModal<QColorDialog>(shown);
            m_main->N11->trigger();
            return;
        case QtOpening::ColourOfTheDesigner: {
            const auto designer = openDesigner();
            WhenModal<QColorDialog>(shown);
            WhenModal<TColorForm>(
                [](TColorForm* colours) { TestInput::clickButton(colours, QStringLiteral("FrontBtn")); });
            designer->Action(QStringLiteral("颜色..."))->trigger();
            designer->Saved = true;
            return;
        }
        case QtOpening::FontOfTheDesigner: {
            const auto designer = openDesigner();
            WhenModal<QFontDialog>(shown);
            designer->Action(QStringLiteral("字体..."))->trigger();
            designer->Saved = true;
            return;
        }
        case QtOpening::PictureOfTheMainWindow:
            WhenModal<QFileDialog>(shown);
            WhenModal<TSelectReportForm>([](TSelectReportForm* choice) {
                choice->RadioButton1->setChecked(true);
                TestInput::clickButton(choice, QStringLiteral("Button_ok"));
            });
            m_main->N6->trigger();
            return;
        case QtOpening::SaveOfTheMessageWindow: {
            TErrorMsgForm messages(m_main.get());
            messages.show();
            WhenModal<QFileDialog>(shown);
            TestInput::click(messages.Button_Save);
            return;
        }
        }
    }

private Q_SLOTS:
    void initTestCase() {
        startDesktop();
        RegisterReportConnections();
    }

    void init() { logOn(); }

    void cleanup() { logOff(); }

    // The main window maximised, or taken down to its own size, is minimised and the program
    // started again: once its message is confirmed, the running copy is back as it was, at its
    // place, its frame with its title bar and close box on the screen.
    void secondStartBringsTheWindowBackAsItWas_data() {
        QTest::addColumn<bool>("maximised");
        QTest::newRow("maximised") << true;
        QTest::newRow("normal") << false;
    }
    void secondStartBringsTheWindowBackAsItWas() {
        QFETCH(bool, maximised);
        QVERIFY(showMainForm());
        const QRect screen = m_main->screen()->geometry();
        if (!maximised) {
            // As a task bar asks it of the manager.
            m_main->showNormal();
            QTRY_VERIFY(!WindowState(m_main.get()).contains(QStringLiteral("MAXIMIZED_VERT")));
            QVERIFY(WaitUntilManaged(m_main.get()));
        }
        const QRect before = Frame(m_main.get());
        QVERIFY2(screen.contains(before), qPrintable(QDebug::toString(before)));

        Run(QStringLiteral("xdotool"),
            {QStringLiteral("windowminimize"), QStringLiteral("--sync"), HexId(m_main.get())});
        QTRY_VERIFY(m_main->isMinimized());
        QVERIFY(WindowState(m_main.get()).contains(QStringLiteral("HIDDEN")));

        QString said;
        WhenModal<QMessageBox>([&said](QMessageBox* box) {
            said = box->text();
            QTest::keyClick(box, Qt::Key_Return);
        });
        QVERIFY(!RunStartup({.SplashMilliseconds = 0}));
        QCOMPARE(said, QStringLiteral("程序已经运行"));

        QTRY_VERIFY(!m_main->isMinimized());
        QTRY_VERIFY(!WindowState(m_main.get()).contains(QStringLiteral("HIDDEN")));
        QTRY_COMPARE(Frame(m_main.get()), before);
        const QStringList state = WindowState(m_main.get());
        Screenshot(QStringLiteral("second-start-") + QTest::currentDataTag());
        QCOMPARE(state.contains(QStringLiteral("MAXIMIZED_VERT")), maximised);
        QCOMPARE(state.contains(QStringLiteral("MAXIMIZED_HORZ")), maximised);
        QCOMPARE(m_main->isMaximized(), maximised);
    }

    // Each standard dialog of Qt, opened as the program opens it, lets the user close it and
    // neither minimise nor maximise it: a minimised modal dialog would take the whole program off
    // the screen with it.
    void qtDialogsHaveACloseBoxOnly_data() {
        QTest::addColumn<QtOpening>("opening");
        QTest::addColumn<QString>("caption");
        QTest::newRow("page set-up of the designer") << QtOpening::PageSetupOfTheDesigner << "打印设置";
        QTest::newRow("print") << QtOpening::PrintDialog << "打印";
        QTest::newRow("PDF file of the print dialog")
            << QtOpening::PdfFileOfThePrintDialog << "打印到PDF文件";
        QTest::newRow("colour of the main window") << QtOpening::ColourOfTheMainWindow << "选择颜色";
        QTest::newRow("colour of the designer") << QtOpening::ColourOfTheDesigner << "选择颜色";
        QTest::newRow("font of the designer") << QtOpening::FontOfTheDesigner << "选择字体";
        QTest::newRow("picture of the main window") << QtOpening::PictureOfTheMainWindow << "打开";
        QTest::newRow("save of the message window") << QtOpening::SaveOfTheMessageWindow << "另存为";
    }
    void qtDialogsHaveACloseBoxOnly() {
        QFETCH(QtOpening, opening);
        QFETCH(QString, caption);
        MessageRecorder messages;
        QVERIFY(showMainForm());
        bool seen = false;
        QString title;
        QStringList allowed;
        QStringList offers;
        open(opening, [&](QDialog* dialog) {
            QVERIFY(WaitUntilManaged(dialog));
            seen = true;
            title = dialog->windowTitle();
            allowed = AllowedActions(dialog);
            offers = MinimiseOrMaximise(dialog);
            Screenshot(QStringLiteral("qt-dialog-") + QTest::currentDataTag());
        });
        QVERIFY(seen);
        QCOMPARE(title, caption);
        QVERIFY2(allowed.contains(QStringLiteral("CLOSE")), qPrintable(allowed.join(' ')));
        QCOMPARE(offers, QStringList());
        QVERIFY2(messages.texts().isEmpty(), qPrintable(messages.texts().join('\n')));
    }
};

QV_DESKTOP_TEST_MAIN(TestMainFormDesktop)

#include "tst_mainformdesktop.moc"
