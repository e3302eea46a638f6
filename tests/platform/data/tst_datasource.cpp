/*
 * Runs a real TQuery over a two-row table through a TDataSource and checks what controls bound to
 * its fields show and write back. Each test gets a fresh database, query and source; the query
 * starts closed, and a test that uses a FakeControl attaches it before Open so that it hears the
 * opening. Changes travel from the dataset through the source to the link's callbacks. Typed text
 * goes the other way: it waits in the control, marked as modified, until UpdateRecord or Post
 * moves it into the field.
 */
#include "platform/base/Exceptions.h"
#include "platform/data/TDataSource.h"
#include "platform/data/TFieldDataLink.h"
#include "platform/db/TQuery.h"
#include "tests/support/TestDatabase.h"
#include "tests/support/TestMain.h"

#include <QSignalSpy>
#include <QTest>
#include <memory>

namespace {

// The smallest data-aware control: a text shown from one field and written back.
struct FakeControl {
    TFieldDataLink link;
    QString text;
    int reloads = 0;
    int editingChanges = 0;

    // The callbacks capture this, so a FakeControl must stay where it was built. They are set
    // before the source and field are, so that a notification raised while attaching already finds
    // them.
    FakeControl(TDataSource* source, const QString& field) {
        link.OnDataChange = [this] {
            ++reloads;
            // A closed dataset or a disabled source leaves the link without a field, and the
            // control then goes blank.
            text = link.Field() ? link.Field()->AsString() : QString();
        };
        link.OnEditingChange = [this] { ++editingChanges; };
        // Needs a field to be present. A conversion error from SetAsString passes through here to
        // whoever asked for the update.
        link.OnUpdateData = [this] { link.Field()->SetAsString(text); };
        link.SetDataSource(source);
        link.SetFieldName(field);
    }
    // What a user's keystroke does: change the text and mark the link.
    void type(const QString& t) {
        // Does not start an edit itself: the tests put the query into edit state first.
        text = t;
        link.SetModified();
    }
};

} // namespace

// The data source between a query and its controls: what the controls show, when they may
// change the record, and when their text reaches the fields.
class TestDataSource : public QObject {
    Q_OBJECT

    std::unique_ptr<TestDatabase> m_db;
    std::unique_ptr<TQuery> m_query;
    std::unique_ptr<TDataSource> m_source;

    // Reads through the test database, not through m_query, so it sees what was stored and not an
    // edit still pending.
    QString storedName(const QString& id) const {
        return m_db->value("SELECT NAME FROM T_PUPIL WHERE ID = '" + id + "'").toString();
    }

private Q_SLOTS:
    void init() {
        m_db = std::make_unique<TestDatabase>();
        QVERIFY2(m_db->isValid(), qPrintable(m_db->error()));
        m_db->exec("CREATE TABLE T_PUPIL (ID VARCHAR(10) PRIMARY KEY, NAME VARCHAR(16), AGE INTEGER);"
                   "INSERT INTO T_PUPIL VALUES ('001','张三',12);"
                   "INSERT INTO T_PUPIL VALUES ('002','李四',13)");
        m_query = std::make_unique<TQuery>();
        // The order makes 001 the first row, which the tests rely on after Open, and 002 the one
        // Next reaches.
        m_query->SetSQLText("SELECT * FROM T_PUPIL ORDER BY ID");
        m_source = std::make_unique<TDataSource>();
        m_source->SetDataSet(m_query.get());
    }
    void cleanup() {
        // Users go before what they use. The source must go first also because handlers left on it
        // by a test refer to that test's finished locals, so the query may no longer notify it.
        m_source.reset();
        m_query.reset();
        m_db.reset();
    }

    void controlShowsTheCurrentRowAndNothingWhenClosedOrDisabled() {
        FakeControl name(m_source.get(), "NAME");
        QCOMPARE(name.text, QString());
        m_query->Open();
        QCOMPARE(name.text, QString("张三"));
        m_query->Next();
        QCOMPARE(name.text, QString("李四"));
        // The query stays open on the second row, so enabling the source again brings back 李四
        // without any move.
        m_source->SetEnabled(false);
        QCOMPARE(name.text, QString());
        QVERIFY(!name.link.Active());
        m_source->SetEnabled(true);
        QCOMPARE(name.text, QString("李四"));
        m_query->Close();
        QCOMPARE(name.text, QString());
        QVERIFY(name.link.Field() == nullptr);
    }

    void typingNeverStartsAnEditUnlessAutoEditIsOn() {
        FakeControl name(m_source.get(), "NAME");
        m_query->Open();
        QVERIFY(!name.link.Edit());
        QCOMPARE(m_query->State(), TDataSetState::dsBrowse);

        m_source->AutoEdit = true;
        QVERIFY(name.link.Edit());
        QCOMPARE(m_query->State(), TDataSetState::dsEdit);
        // Back to browse with AutoEdit still on, so that only the read-only flag can refuse the
        // next Edit.
        m_query->Cancel();

        name.link.SetReadOnly(true);
        QVERIFY(!name.link.Edit());
        QCOMPARE(m_query->State(), TDataSetState::dsBrowse);
    }

    void editingFollowsTheStateAndTheReadOnlyFlag() {
        FakeControl name(m_source.get(), "NAME");
        FakeControl locked(m_source.get(), "AGE");
        locked.link.SetReadOnly(true);
        m_query->Open();
        QVERIFY(!name.link.Editing());
        m_query->Edit();
        QVERIFY(name.link.Editing());
        QVERIFY(!locked.link.Editing());
        m_query->Cancel();
        QVERIFY(!name.link.Editing());
        // One change for Edit and one for Cancel; opening adds none, since the link was not
        // editing before or after it.
        QCOMPARE(name.editingChanges, 2);
        QCOMPARE(locked.editingChanges, 0);
    }

    void postWritesOnlyWhatWasTyped() {
        FakeControl name(m_source.get(), "NAME");
        FakeControl age(m_source.get(), "AGE");
        m_query->Open();
        m_query->Edit();
        name.type("王五");
        // The untyped control's stale text must not overwrite a value set by code.
        age.text = "99";
        m_query->FieldByName("AGE")->SetAsString("14");
        // Post collects the text of modified links itself, with no UpdateRecord call here: 王五 is
        // written, while the unmarked 99 is passed over and 14 stays.
        m_query->Post();
        QCOMPARE(storedName("001"), QString("王五"));
        QCOMPARE(m_db->value("SELECT AGE FROM T_PUPIL WHERE ID = '001'").toInt(), 14);
        QCOMPARE(age.text, QString("14"));
        QVERIFY(!name.link.Modified());
    }

    void aValueSetByCodeKeepsTheTypingOfOtherControls() {
        FakeControl name(m_source.get(), "NAME");
        m_query->Open();
        m_query->Edit();
        name.type("赵六");
        m_query->FieldByName("AGE")->SetAsString("15");
        QCOMPARE(name.text, QString("赵六"));
        QVERIFY(name.link.Modified());
        // A change of its own field by code shows the new value.
        m_query->FieldByName("NAME")->SetAsString("钱七");
        QCOMPARE(name.text, QString("钱七"));
        QVERIFY(!name.link.Modified());
    }

    void cancelShowsTheStoredValueAgain() {
        FakeControl name(m_source.get(), "NAME");
        m_query->Open();
        m_query->Edit();
        name.type("孙八");
        // Puts the text into the field without posting, so that Cancel has to undo the record as
        // well as the control.
        name.link.UpdateRecord();
        QCOMPARE(m_query->FieldByName("NAME")->AsString(), QString("孙八"));
        m_query->Cancel();
        QCOMPARE(name.text, QString("张三"));
        QCOMPARE(storedName("001"), QString("张三"));
    }

    void aFailedWriteKeepsTheTextMarkedAsTyped() {
        FakeControl age(m_source.get(), "AGE");
        m_query->Open();
        m_query->Edit();
        age.type("abc");
        // AGE is an integer column, so "abc" cannot be converted. The link stays modified, and the
        // corrected 21 goes out with the later Post.
        QVERIFY_THROWS_EXCEPTION(EConvertError, age.link.UpdateRecord());
        QVERIFY(age.link.Modified());
        QCOMPARE(age.text, QString("abc"));
        age.type("21");
        m_query->Post();
        QCOMPARE(m_db->value("SELECT AGE FROM T_PUPIL WHERE ID = '001'").toInt(), 21);
    }

    void theWindowHearsAStateChangeAfterTheControlsFollowedIt() {
        FakeControl name(m_source.get(), "NAME");
        QList<bool> editingSeen;
        m_source->OnStateChange = [&](TDataSource&) { editingSeen.append(name.link.Editing()); };
        QSignalSpy states(m_source.get(), &TDataSource::stateChanged);
        m_query->Open();
        m_query->Edit();
        m_query->Cancel();
        // Open, Edit and Cancel in turn. Were the handler called before the links were updated,
        // the second entry would be false.
        QCOMPARE(editingSeen, (QList<bool>{false, true, false}));
        QCOMPARE(states.count(), 3);
        QCOMPARE(states.at(1).at(0).value<TDataSetState>(), TDataSetState::dsEdit);
    }

    void dataChangesReachTheWindowWithTheField() {
        QList<QString> seen;
        // A null field means the whole record changed, recorded as "*".
        m_source->OnDataChange = [&](TDataSource&, TField* f) {
            seen.append(f ? f->FieldName() : QString("*"));
        };
        m_query->Open();
        seen.clear();
        m_query->Edit();
        m_query->FieldByName("AGE")->SetAsString("30");
        QVERIFY(seen.contains("AGE"));
        seen.clear();
        m_query->Next();
        // value(0) yields an empty string if nothing was reported, so the comparison fails instead
        // of reading past the list.
        QCOMPARE(seen.value(0), QString("*"));
    }

    void aDestroyedDataSourceLeavesItsControlsEmpty() {
        FakeControl name(m_source.get(), "NAME");
        m_query->Open();
        QCOMPARE(name.text, QString("张三"));
        // Here the control outlives its source, so the link has to drop its pointer and reload as
        // empty.
        m_source.reset();
        QVERIFY(name.link.DataSource() == nullptr);
        QCOMPARE(name.text, QString());
        m_query->Next(); // the dataset no longer calls the destroyed data source
    }
};

QV_TEST_GUILESS_MAIN(TestDataSource)
#include "tst_datasource.moc"
