#include "framework/QVApplication.h"
#include "framework/QVNDBGrid.h"
#include "framework/QVPlaceWidget.h"
#include "framework/QVQueryUnit.h"
#include "platform/db/TQuery.h"
#include "tests/support/ChildWindowFixture.h"
#include "tests/support/MessageRecorder.h"
#include "tests/support/TestMain.h"
#include "windowkit/forms/QVChildUnit.h"
#include "windowkit/forms/QVDFormUnit.h"

#include <QPointer>
#include <QTest>
#include <memory>

namespace {

// A data window that owns datasets of its own, registers them with its child component and
// has no destructor: the kit alone must see that nothing touches them once they are gone.
// Its datasets are members, so they go before the base classes' destructors run.
class OwnDataSetsForm : public TQVDForm {
public:
    explicit OwnDataSetsForm(QWidget* owner)
        : TQVDForm(owner) {
        setObjectName("OwnDataSetsForm");
        Query->SetSQLText("SELECT NAME_ID, AUTO_ID FROM SYS_ID_TABLE ORDER BY NAME_ID");
        Options.SetSQLText("SELECT NAME_ID FROM SYS_ID_TABLE");
        QVChild->AddDataSet(&Options, 1);
        Users = std::make_unique<TQVQuery>(this);
        Users->SetSQLText("SELECT USE_ID, USE_NAME FROM SYS_USER_TABLE");
        QVChild->AddDataSet(Users.get());
        Grid = PlaceWidget<TQVNDBGrid>(Panel1, "DBGrid", QRect(4, 4, 720, 320));
        Grid->SetDataSet(Users.get());
        Create();
    }

    TQVNDBGrid* Grid;
    TQuery Options;
    std::unique_ptr<TQVQuery> Users;

protected:
    void FormShow() override {
        TQVDForm::FormShow();
        Query->OpenQuery();
        Options.Open();
        Users->OpenQuery();
    }
};

} // namespace

class TestWindowLifetime : public QObject, ChildWindowFixture::ChildWindowTest {
    Q_OBJECT

private Q_SLOTS:
    void initTestCase() { GUserId = "U01"; }
    void init() { openMainForm(QSize(1024, 700)); }
    void cleanup() { closeMainForm(); }

    void destroyedWithoutFault_data();
    void destroyedWithoutFault();
};

// However the window ends (closed by the user, closed by code, or destroyed with its owner
// while still open), its own datasets go first and nothing reaches them afterwards; a close
// closes every dataset the window registered.
void TestWindowLifetime::destroyedWithoutFault_data() {
    QTest::addColumn<QString>("end");
    QTest::newRow("closed by its close box") << "close box";
    QTest::newRow("closed by code") << "close";
    QTest::newRow("destroyed while open") << "delete";
}

void TestWindowLifetime::destroyedWithoutFault() {
    QFETCH(QString, end);
    MessageRecorder recorder;
    QPointer<OwnDataSetsForm> form = new OwnDataSetsForm(m_main.get());
    form->QVChild->ShowChild(1);
    QVERIFY(QTest::qWaitForWindowExposed(form));
    QVERIFY(form->Options.Active());
    QVERIFY(form->Users->Active());

    if (end == "delete") {
        delete form.data();
    } else {
        if (end == "close box")
            QVERIFY(form->close());
        else
            form->done(0);
        // The close closed the window's datasets, its own as well, before anything was freed.
        QVERIFY(form);
        QVERIFY(!form->Options.Active());
        QVERIFY(!form->Users->Active());
        QVERIFY(!form->Query->Active());
        QTRY_VERIFY(!form);
    }
    QVERIFY(!form);
    QVERIFY(recorder.messages().isEmpty());
}

QV_TEST_QVAPP_MAIN(TestWindowLifetime)

#include "tst_windowlifetime.moc"
