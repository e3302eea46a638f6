#include "app/UserFormUnit.h"
#include "tests/support/TestMain.h"

#include "framework/QVQueryUnit.h"
#include "platform/sheet/TSheetReader.h"
#include "reports/export/QVExcelUnit.h"
#include "reports/listpreview/OwnPrintForm.h"
#include "tests/support/DesktopStub.h"
#include "tests/support/FileSizeLimit.h"
#include "tests/support/LoggedOnUser.h"
#include "tests/support/MessageRecorder.h"
#include "tests/support/PdfText.h"
#include "tests/support/PreviewedReport.h"
#include "tests/support/TestDatabase.h"
#include "tests/support/TestInput.h"
#include "tests/support/WhenModal.h"
#include "tests/support/XdgOpenStandIn.h"
#include "windowkit/forms/QVChildUnit.h"

#include <QAbstractButton>
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QMessageBox>
#include <QPointer>
#include <QPrintPreviewWidget>
#include <QPrinterInfo>
#include <QStatusBar>
#include <QTemporaryDir>
#include <QTest>
#include <QToolBar>
#include <QToolButton>
#include <QUrl>
#include <memory>

// The users list printed from the users window: its preview with the page count, the page
// moves, zoom and keys, printing to a PDF file and the spreadsheet export (the preview's own
// tests are under tests/reports/listpreview).

namespace {

// The administrator and 79 more users: 80 rows, three pages of 38.
void addNumberedUsers(const TestDatabase& db, int count) {
    db.exec("INSERT INTO SYS_USER_TABLE (USE_ID, USE_NAME, USE_PASSWORD, SYS_USER, STOP_RIGHT, CREATE_DATE) "
            "VALUES "
            "('001', '管理员', '1', '是', '有效', '2007-01-05')");
    for (int i = 2; i <= count; ++i)
        db.exec(QStringLiteral(
                    "INSERT INTO SYS_USER_TABLE (USE_ID, USE_NAME, USE_PASSWORD, SYS_USER, STOP_RIGHT, "
                    "CREATE_DATE) VALUES ('%1', '用户%1', '1', '否', '有效', '2007-01-06')")
                    .arg(i, 3, 10, QLatin1Char('0')));
}

} // namespace

class TestUserPrint : public QObject {
    Q_OBJECT

    LoggedOnUser m_user{QStringLiteral("001"), QStringLiteral("管理员"), true};
    std::unique_ptr<TestDatabase> m_db;
    std::unique_ptr<QWidget> m_main;
    QPointer<TUserForm> m_users;
    QTemporaryDir m_dir;
    DesktopStub m_desktop;
    // The report the users window handed its last preview.
    PreviewedReport m_previewed;

    // The users window's print button pressed: the preview it opens.
    TPrevForm* printUsers() {
        m_users = new TUserForm(m_main.get());
        m_users->QVChild->ShowChild(1);
        if (!m_users->button_print->isEnabled())
            return nullptr;
        m_users->button_print->click();
        if (!GPrevForm || !QTest::qWaitForWindowExposed(GPrevForm))
            return nullptr;
        QApplication::setActiveWindow(GPrevForm);
        return GPrevForm;
    }
    static QString status(TPrevForm* form) { return form->sbarPrint->currentMessage(); }

private Q_SLOTS:
    void init() {
        m_previewed.reset();
        m_db = std::make_unique<TestDatabase>();
        QVERIFY2(m_db->isValid(), qPrintable(m_db->error()));
        addNumberedUsers(*m_db, 80);
        m_main = std::make_unique<QWidget>();
        m_main->resize(1024, 700);
        TQVChild::SetMainForm(m_main.get());
        m_desktop.opened.clear();
    }
    void cleanup() {
        delete GPrevForm.data();
        delete m_users.data();
        TQVChild::SetMainForm(nullptr);
        m_main.reset();
        m_db.reset();
    }

    // The pages arrive on page 1; the moves renew the text with a blank after the comma and
    // never leave the pages.
    void pageMoves() {
        TPrevForm* form = printUsers();
        QVERIFY(form);
        QCOMPARE(form->windowTitle(), QStringLiteral("打印预览窗口"));
        QVERIFY(form->windowFlags() & Qt::WindowStaysOnTopHint);
        QCOMPARE(m_previewed->Title, QStringLiteral("用户列表"));
        QTRY_COMPARE(status(form), QStringLiteral("总共3页,第1页"));
        form->sbtnEnd->click();
        QCOMPARE(status(form), QStringLiteral("总共3页, 第3页"));
        QCOMPARE(form->OwnQRPre->currentPage(), 3);
        form->sbtnNext->click();
        QCOMPARE(status(form), QStringLiteral("总共3页, 第3页"));
        form->sbtnPre->click();
        QCOMPARE(status(form), QStringLiteral("总共3页, 第2页"));
        form->sbtnFirst->click();
        form->sbtnPre->click();
        QCOMPARE(status(form), QStringLiteral("总共3页, 第1页"));
        QCOMPARE(form->OwnQRPre->currentPage(), 1);
    }

    void zoom() {
        TPrevForm* form = printUsers();
        QVERIFY(form);
        form->sbtnAll->click();
        QCOMPARE(form->OwnQRPre->zoomMode(), QPrintPreviewWidget::FitInView);
        form->sbtn100->click();
        QCOMPARE(form->OwnQRPre->zoomFactor(), 1.0);
        QTest::keyClick(form->OwnQRPre, Qt::Key_Up, Qt::ControlModifier);
        QCOMPARE(form->OwnQRPre->zoomFactor(), 1.01);
        QTest::keyClick(form->OwnQRPre, Qt::Key_Down, Qt::ControlModifier);
        QTest::keyClick(form->OwnQRPre, Qt::Key_Down, Qt::ControlModifier);
        QCOMPARE(form->OwnQRPre->zoomFactor(), 0.99);
    }

    // Esc closes the window, and F4 while its button is enabled; closing frees it.
    void keysClose_data() {
        QTest::addColumn<int>("key");
        QTest::addColumn<bool>("closeEnabled");
        QTest::addColumn<bool>("closes");
        QTest::newRow("Esc") << int(Qt::Key_Escape) << true << true;
        QTest::newRow("F4") << int(Qt::Key_F4) << true << true;
        QTest::newRow("F4 with the button off") << int(Qt::Key_F4) << false << false;
    }
    void keysClose() {
        QFETCH(int, key);
        QFETCH(bool, closeEnabled);
        QFETCH(bool, closes);
        QPointer<TPrevForm> form = printUsers();
        QVERIFY(form);
        QVERIFY(QTest::qWaitForWindowActive(form));
        form->CloseSB->setEnabled(closeEnabled);
        QTest::keyClick(form->OwnQRPre, Qt::Key(key));
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QCOMPARE(form.isNull(), closes);
    }

    // Without a printer, printing writes the three pages into the PDF file the user chooses.
    void printsToPdf() {
        if (!QPrinterInfo::availablePrinters().isEmpty())
            QSKIP("a printer is installed here: the pages would go to it");
        TPrevForm* form = printUsers();
        QVERIFY(form);
        QVERIFY(QTest::qWaitForWindowActive(form));
        const QString file = m_dir.filePath(QStringLiteral("users.pdf"));
        MessageRecorder messages;
        ChooseFileWhenAsked(file);
        QTest::keyClick(form->OwnQRPre, Qt::Key_F11);
        QCOMPARE(messages.texts(), QStringList());
        const QStringList pages = PdfPages(file);
        QCOMPARE(pages.size(), 3);
        QVERIFY(pages.at(0).contains(QStringLiteral("用户列表")));
        QVERIFY(pages.at(0).contains(QStringLiteral("管理员")));
        QVERIFY(pages.at(0).contains(QStringLiteral("共:3页")));
        QVERIFY(pages.at(2).contains(QStringLiteral("用户080")));
        QVERIFY(pages.at(2).contains(QStringLiteral("第:3页")));
        QCOMPARE(QDir(m_dir.path()).entryList(QDir::Files | QDir::Hidden), QStringList{"users.pdf"});
    }

    // A PDF file the disk refuses is said with the file and the reason; an earlier file of that
    // name stays as it was, with nothing cut off beside it.
    void refusedPdfKeepsTheEarlierFile() {
        if (!QPrinterInfo::availablePrinters().isEmpty())
            QSKIP("a printer is installed here: the pages would go to it");
        TPrevForm* form = printUsers();
        QVERIFY(form);
        QVERIFY(QTest::qWaitForWindowActive(form));
        QTemporaryDir dir;
        const QString file = dir.filePath(QStringLiteral("users.pdf"));
        QFile earlier(file);
        QVERIFY(earlier.open(QIODevice::WriteOnly));
        earlier.write("earlier");
        earlier.close();
        MessageRecorder messages;
        ChooseFileWhenAsked(file);
        // The file dialog asks before it names an earlier file.
        WhenModal<QMessageBox>([](QMessageBox* replace) { replace->button(QMessageBox::Yes)->click(); });
        {
            const FileSizeLimit noRoom(0);
            QTest::keyClick(form->OwnQRPre, Qt::Key_F11);
        }
        QCOMPARE(messages.texts(),
                 QStringList{QStringLiteral("PDF文件不能写入：%1\n不能写入 %1：文件超过了系统允许的大小")
                                 .arg(QDir::toNativeSeparators(file))});
        QCOMPARE(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden), QStringList{"users.pdf"});
        QVERIFY(earlier.open(QIODevice::ReadOnly));
        QCOMPARE(earlier.readAll(), QByteArray("earlier"));
    }

    // The users list exports its five columns with running numbers.
    void exportsTheUsers() {
        TPrevForm* form = printUsers();
        QVERIFY(form);
        QVERIFY(TestInput::shownOnBar(form->ToolBar1, form->Button_Excel));
        const QString file = m_dir.filePath(QStringLiteral("用户列表.xlsx"));
        MessageRecorder messages;
        ChooseFileWhenAsked(file);
        form->Button_Excel->click();
        QCOMPARE(messages.texts(), QStringList());
        QString error;
        const auto reader = TSheetReader::Open(file, error);
        QVERIFY2(reader, qPrintable(error));
        QCOMPARE(reader->Headings(),
                 QStringList({"序号", "用户编号", "用户姓名", "用户状态", "备注", "建档日期"}));
        QCOMPARE(reader->RowCount(), 80);
        QStringList row;
        QVERIFY(reader->NextRow(row));
        // A user number is a text: it keeps its zeros.
        QCOMPARE(row, QStringList({"1", "001", "管理员", "有效", "", "2007-01-05"}));
        QCOMPARE(m_desktop.opened, QList<QUrl>{QUrl::fromLocalFile(file)});
    }

    // Where xdg-open, once it ends, has opened nothing, the user learns where the workbook went,
    // over the window the user is in by then: the preview, or the users window when the preview
    // was closed meanwhile. The export does not wait for xdg-open: the preview pages on while it
    // runs.
    void exportToldOverTheWindowLeft_data() {
        QTest::addColumn<bool>("closed");
        QTest::newRow("the preview stays") << false;
        QTest::newRow("the preview closed meanwhile") << true;
    }
    void exportToldOverTheWindowLeft() {
        QFETCH(bool, closed);
        QPointer<TPrevForm> form = printUsers();
        QVERIFY(form);
        QTRY_COMPARE(status(form), QStringLiteral("总共3页,第1页"));
        const QString file = m_dir.filePath(QStringLiteral("用户列表.xlsx"));
        QFile::remove(file);
        MessageRecorder messages;
        XdgOpenStandIn xdgOpen(XdgOpenStandIn::Kind::KeepsRunning, 4);
        ChooseFileWhenAsked(file);
        xdgOpen.run([&] { form->Button_Excel->click(); });
        QVERIFY2(!xdgOpen.noticedDuringCommand(), "the export waited for xdg-open");
        QTRY_COMPARE(xdgOpen.given(), file);
        form->sbtnEnd->click();
        QCOMPARE(status(form), QStringLiteral("总共3页, 第3页"));
        QWidget* left = form;
        if (closed) {
            form->CloseSB->click();
            QTRY_VERIFY(form.isNull());
            QApplication::setActiveWindow(m_users);
            left = m_users;
        }
        QVERIFY(xdgOpen.running());
        QCOMPARE(messages.texts(), QStringList());
        xdgOpen.release();
        QVERIFY(XdgOpenStandIn::programLetGo());
        QCOMPARE(messages.texts(),
                 QStringList{QStringLiteral("没有能打开Excel文件的程序，数据已导出到文件：\r\n") +
                             QDir::toNativeSeparators(file)});
        QCOMPARE(messages.messages().first().owner, left);
    }
};

QV_TEST_MAIN(TestUserPrint)
#include "tst_userprint.moc"
