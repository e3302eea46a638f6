#include "reports/listpreview/OwnPrintForm.h"
#include "tests/support/TestMain.h"

#include "platform/print/TListReport.h"
#include "tests/support/TestInput.h"
#include "windowkit/forms/QVListPreview.h"

#include <QPointer>
#include <QStatusBar>
#include <QTest>
#include <QToolBar>
#include <QToolButton>
#include <memory>

// The list preview as a window opens it with a report of its own (the users window's printing
// through it is tested with the shell, under tests/app).

class TestPrevForm : public QObject {
    Q_OBJECT

    std::unique_ptr<QWidget> m_main;

    static QString status(TPrevForm* form) { return form->sbarPrint->currentMessage(); }

private Q_SLOTS:
    void init() {
        m_main = std::make_unique<QWidget>();
        m_main->resize(1024, 700);
    }
    void cleanup() {
        delete GPrevForm.data();
        m_main.reset();
    }

    // A list that offers no export keeps the button hidden.
    void exportHiddenUnlessShown() {
        TListPreviewRequest request;
        request.Report = std::make_shared<TListReport>();
        QPointer<TPrevForm> form = OpenListPreview(request, m_main.get());
        QCOMPARE(GPrevForm.data(), form.data());
        QVERIFY(QTest::qWaitForWindowExposed(form));
        QVERIFY(!TestInput::shownOnBar(form->ToolBar1, form->Button_Excel));
        QTRY_COMPARE(status(form), QStringLiteral("总共1页,第1页"));
    }
};

QV_TEST_MAIN(TestPrevForm)
#include "tst_prevform.moc"
