#include "framework/QVApplication.h"
#include "framework/QVDataSourceUnit.h"
#include "framework/QVEditUnit.h"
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

// What reached the window once its destruction had begun, kept outside the window.
struct LateCalls {
    bool Destroying = false;
    QStringList Calls;
    void note(const char* what) {
        if (Destroying)
            Calls << QLatin1String(what);
    }
};

// A data window that owns datasets of its own, registers them with its child component and
// leaves their ends to the kit: the kit alone must see that nothing touches them once they are
// gone, and that nothing calls the window back while it goes. Its datasets are members, so they
// go before the base classes' destructors run, and the data source over one of them has every
// kind of callback a window gives one: its handlers, the kit's rights hook, slots on its signals
// and a bound control whose changes the window follows. Its destructor only marks that the
// window's destruction has begun.
class OwnDataSetsForm : public TQVDForm {
public:
    OwnDataSetsForm(QWidget* owner, LateCalls& late)
        : TQVDForm(owner)
        , m_late(late) {
        setObjectName("OwnDataSetsForm");
        Query->SetSQLText("SELECT NAME_ID, AUTO_ID FROM SYS_ID_TABLE ORDER BY NAME_ID");
        Options.SetSQLText("SELECT NAME_ID FROM SYS_ID_TABLE");
        QVChild->AddDataSet(&Options, 1);
        Users = std::make_unique<TQVQuery>(this);
        Users->SetSQLText("SELECT USE_ID, USE_NAME FROM SYS_USER_TABLE");
        QVChild->AddDataSet(Users.get());
        Grid = PlaceWidget<TQVNDBGrid>(Panel1, "DBGrid", QRect(4, 4, 720, 320));
        Grid->SetDataSet(Users.get());

        auto* source = new TQVDataSource(this);
        source->SetDataSet(&Options);
        source->ActiveColor = true;
        SetupDataSource(source);
        source->OnStateChange = [this](TDataSource&) { m_late.note("its state handler"); };
        source->OnDataChange = [this](TDataSource&, TField*) { m_late.note("its data handler"); };
        for (TQVDataSource* each : {source, DS})
            each->AfterApplyRights = [this, kit = each->AfterApplyRights] {
                m_late.note("the rights hook");
                if (kit)
                    kit();
            };
        connect(source, &TDataSource::stateChanged, this, [this] { m_late.note("a slot on the state"); });
        connect(source, &TDataSource::dataChanged, this, [this] { m_late.note("a slot on the data"); });
        auto* name = PlaceWidget<TQVDBEdit>(Panel1, "NameEdit", QRect(4, 330, 200, 24));
        name->SetDataSource(source);
        name->SetDataField("NAME_ID");
        connect(name, &QLineEdit::textChanged, this, [this] { m_late.note("a bound control"); });
        Create();
    }
    ~OwnDataSetsForm() override { m_late.Destroying = true; }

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

private:
    LateCalls& m_late;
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
// while still open), its own datasets go first and nothing reaches them afterwards, nor the
// window once its destruction has begun; a close closes every dataset the window registered.
void TestWindowLifetime::destroyedWithoutFault_data() {
    QTest::addColumn<QString>("end");
    QTest::newRow("closed by its close box") << "close box";
    QTest::newRow("closed by code") << "close";
    QTest::newRow("destroyed while open") << "delete";
}

void TestWindowLifetime::destroyedWithoutFault() {
    QFETCH(QString, end);
    MessageRecorder recorder;
    LateCalls late;
    QPointer<OwnDataSetsForm> form = new OwnDataSetsForm(m_main.get(), late);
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
    QVERIFY(late.Destroying);
    QVERIFY2(late.Calls.isEmpty(), qPrintable("called back while destroyed: " + late.Calls.join(", ")));
    QVERIFY(recorder.messages().isEmpty());
}

QV_TEST_QVAPP_MAIN(TestWindowLifetime)

#include "tst_windowlifetime.moc"
