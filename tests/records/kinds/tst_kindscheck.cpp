/*
 * Checks the table and column names given by kinds of record against the schema of a test
 * database, made anew for every data row. Two tests register the program's kinds and call
 * RecordKinds::CheckAgainst, first on the schema as installed, then with one table or column
 * renamed. The third passes its kinds straight to KindFaults: it creates the probe tables, takes
 * the list from sound(), lets one entry of Broken spoil it and compares the whole answer with that
 * entry's faults. Any change to the schema has to come before the check.
 */
#include "apps/qvstudents/ProgramKinds.h"
#include "records/catalogue/CatalogueProfile.h"
#include "records/kinds/KindsCheck.h"
#include "records/kinds/RecordKinds.h"
#include "records/notes/NoteProfile.h"
#include "records/photographs/PhotographProfile.h"
#include "tests/support/TestDatabase.h"
#include "tests/support/TestMain.h"

#include <QHash>
#include <QTest>

// The kinds of record against the database they are walked on: the program's own against a fresh
// installation, and kinds of a member still to come, whole and then each broken in one rule.

namespace KindsCheckProbes {

// These names open the expected fault texts in Broken, which spell them out again, so a renamed
// kind needs its texts changed too.
const QString Owner = QStringLiteral("probe owner");
const QString Child = QStringLiteral("probe child");
const QString Settings = QStringLiteral("probe settings");

// The tables the probes name, as their member's installation would make them.
const char* const Tables = "CREATE TABLE PROBE_OWNER_TABLE (OWNER_ID TEXT, PHOTO_KIND TEXT);"
                           "CREATE TABLE PROBE_FILE_TABLE (FILE_RECORD_ID TEXT, OWNER_ID TEXT, "
                           "FILE_TITLE_NAME TEXT, FILE_ORDER INTEGER);"
                           "CREATE TABLE PROBE_CHILD_TABLE (CHILD_ID TEXT, OWNER_ID TEXT);"
                           "CREATE TABLE PROBE_NOTE_TABLE (CHILD_ID TEXT, NOTE TEXT);"
                           "CREATE TABLE PROBE_MAP_TABLE (OWNER_ID TEXT, COLUMN_NAME TEXT);"
                           "CREATE TABLE PROBE_FIELD_TABLE (OWNER_ID TEXT, FIELD_NAME TEXT);"
                           "CREATE TABLE PROBE_LAYOUT_TABLE (FORM_NAME TEXT, FIELD_NAME TEXT);"
                           "CREATE TABLE PROBE_SHOW_TABLE (OWNER_ID TEXT)";

const TAttachmentProfile& files(const QString& table = QStringLiteral("PROBE_FILE_TABLE")) {
    // Static because the kinds keep a pointer to the profile, which has to outlive this call. Each
    // table name gets its own entry, so asking for a missing table leaves the sound profile's
    // names unchanged.
    static QHash<QString, TAttachmentProfile> profiles;
    if (!profiles.contains(table))
        profiles.insert(table, {.Table = table, .OwnerKey = QStringLiteral("OWNER_ID")});
    return profiles[table];
}

const TNoteProfile& note(const QString& table = QStringLiteral("PROBE_NOTE_TABLE")) {
    static QHash<QString, TNoteProfile> profiles;
    if (!profiles.contains(table))
        profiles.insert(
            table,
            {.Table = table, .KeyColumn = QStringLiteral("CHILD_ID"), .NoteColumn = QStringLiteral("NOTE")});
    return profiles[table];
}

// Keyed by the column, unlike files() and note(): the fault wanted here is a column missing from
// PROBE_OWNER_TABLE, which does exist.
const TPhotographProfile& photograph(const QString& kindColumn = QStringLiteral("PHOTO_KIND")) {
    static QHash<QString, TPhotographProfile> profiles;
    if (!profiles.contains(kindColumn))
        profiles.insert(kindColumn, {.Table = QStringLiteral("PROBE_OWNER_TABLE"),
                                     .KeyColumn = QStringLiteral("OWNER_ID"),
                                     .KindColumn = kindColumn});
    return profiles[kindColumn];
}

const TCatalogueProfile& catalogue(const QString& layoutTable = QStringLiteral("PROBE_LAYOUT_TABLE")) {
    static QHash<QString, TCatalogueProfile> profiles;
    // Only the layouts' table varies; PROBE_FIELD_TABLE and its column stay good, so a spoiled
    // catalogue lacks one thing.
    if (!profiles.contains(layoutTable)) {
        TCatalogueProfile profile;
        profile.Table = QStringLiteral("PROBE_FIELD_TABLE");
        profile.YearColumn = QStringLiteral("OWNER_ID");
        profile.LayoutTable = layoutTable;
        profiles.insert(layoutTable, profile);
    }
    return profiles[layoutTable];
}

// An owner with its documents, photograph, map and a table of its shape; a child hanging on it
// with a note; settings kept under the owner's key.
QList<TRecordKind> sound() {
    // The order is fixed: the entries of Broken reach the owner as kinds[0], the child as kinds[1]
    // and the settings as kinds[2].
    return {{.Name = Owner,
             .Table = QStringLiteral("PROBE_OWNER_TABLE"),
             .KeyColumn = QStringLiteral("OWNER_ID"),
             .Attachments = {{.Profile = &files()}},
             .Photograph = &photograph(),
             .KeyedRows = {{QStringLiteral("PROBE_MAP_TABLE"), QStringLiteral("OWNER_ID")}},
             .Purge = TPurgeGroup::Staff,
             .PurgedTables = {QStringLiteral("PROBE_SHOW_TABLE")}},
            {.Name = Child,
             .Table = QStringLiteral("PROBE_CHILD_TABLE"),
             .KeyColumn = QStringLiteral("CHILD_ID"),
             .Owner = Owner,
             .OwnerColumn = QStringLiteral("OWNER_ID"),
             .Notes = {{.Profile = &note()}}},
            {.Name = Settings, .Owner = Owner, .Catalogues = {&catalogue()}}};
}

// One rule broken: what changes in the sound kinds, and what the check says of it.
struct TBroken {
    const char* rule;
    // A plain function pointer, so the lambdas in Broken can capture nothing; they edit the list
    // they are given in place.
    void (*spoil)(QList<TRecordKind>& kinds);
    // The complete list expected, in order; empty means that the kinds fit.
    QStringList faults;
};

const TBroken Broken[] = {
    {"a kind whole", [](QList<TRecordKind>&) {}, {}},
    {"an owner nobody registered",
     [](QList<TRecordKind>& kinds) { kinds[1].Owner = "nobody"; },
     {"probe child: hangs on nobody, which no kind of record is"}},
    {"kinds hung on each other",
     [](QList<TRecordKind>& kinds) {
         kinds[0].Owner = Child;
         // PROBE_OWNER_TABLE does have OWNER_ID, so the circle is the only fault; it is expected
         // twice, once from each kind in it.
         kinds[0].OwnerColumn = "OWNER_ID";
     },
     {"probe owner: hangs on itself through probe child",
      "probe child: hangs on itself through probe owner"}},
    {"a table",
     [](QList<TRecordKind>& kinds) { kinds[1].Table = "PROBE_GONE_TABLE"; },
     {"probe child: no table PROBE_GONE_TABLE"}},
    {"a key",
     [](QList<TRecordKind>& kinds) { kinds[0].KeyColumn = "OWNER_NO"; },
     {"probe owner: PROBE_OWNER_TABLE has no column OWNER_NO"}},
    {"an owner column",
     [](QList<TRecordKind>& kinds) { kinds[1].OwnerColumn = "PARENT_ID"; },
     {"probe child: PROBE_CHILD_TABLE has no column PARENT_ID"}},
    {"a keyed-row column",
     [](QList<TRecordKind>& kinds) { kinds[0].KeyedRows[0].Column = "YEAR_ID"; },
     {"probe owner: PROBE_MAP_TABLE has no column YEAR_ID"}},
    {"the attachments' table",
     [](QList<TRecordKind>& kinds) { kinds[0].Attachments[0].Profile = &files("PROBE_GONE_FILE_TABLE"); },
     {"probe owner: no table PROBE_GONE_FILE_TABLE"}},
    {"the note's table",
     [](QList<TRecordKind>& kinds) { kinds[1].Notes[0].Profile = &note("PROBE_GONE_NOTE_TABLE"); },
     {"probe child: no table PROBE_GONE_NOTE_TABLE"}},
    {"the photograph's column",
     [](QList<TRecordKind>& kinds) { kinds[0].Photograph = &photograph("PHOTO_TYPE"); },
     {"probe owner: PROBE_OWNER_TABLE has no column PHOTO_TYPE"}},
    {"the catalogue's layouts",
     [](QList<TRecordKind>& kinds) { kinds[2].Catalogues[0] = &catalogue("PROBE_GONE_LAYOUT_TABLE"); },
     {"probe settings: no table PROBE_GONE_LAYOUT_TABLE"}},
    {"a table of the kind's shape",
     [](QList<TRecordKind>& kinds) { kinds[0].PurgedTables = {"PROBE_GONE_SHOW_TABLE"}; },
     {"probe owner: no table PROBE_GONE_SHOW_TABLE"}},
};

} // namespace KindsCheckProbes

class TestKindsCheck : public QObject {
    Q_OBJECT

    std::unique_ptr<TestDatabase> m_db;

private Q_SLOTS:
    void init() {
        m_db = std::make_unique<TestDatabase>();
        // A failure here makes Qt Test skip the test function, so the tests can use m_db without
        // checking it.
        QVERIFY2(m_db->isValid(), qPrintable(m_db->error()));
    }
    // Lets the old database go before init() builds the next; the assignment there would otherwise
    // construct the new one first.
    void cleanup() { m_db.reset(); }

    // Every kind the program registers names only tables and columns a fresh installation has.
    void programKindsFitAFreshInstallation() {
        // Runs again for each row of the next test, so registering has to bear repetition within
        // one process.
        RegisterProgramKinds();
        QVERIFY_THROWS_NO_EXCEPTION(RecordKinds::CheckAgainst(m_db->database()));
    }

    // A schema that lost what a kind of the program walks stops the check, naming it.
    void programKindsRefuseASchemaWithoutTheirNames_data() {
        QTest::addColumn<QString>("change");
        // A part of the message that has to appear, not the whole of it.
        QTest::addColumn<QString>("named");
        QTest::newRow("class teachers") << "ALTER TABLE QV_STUDENTS_EMPLOYEE_TABLE RENAME TO QV_TEACHERS"
                                        << "no table QV_STUDENTS_EMPLOYEE_TABLE";
        // Renames a column and keeps its table, to reach the "has no column" wording; the other
        // rows lose a whole table.
        QTest::newRow("score records' student")
            << "ALTER TABLE QV_STUDENTS_SUBJECT_TABLE RENAME COLUMN "
               "STUDENTS_RECORD_ID TO STUDENT_ID"
            << "QV_STUDENTS_SUBJECT_TABLE has no column STUDENTS_RECORD_ID";
        QTest::newRow("staff memos") << "ALTER TABLE QV_EMPLOYEE_NOTE_TABLE RENAME TO QV_MEMOS"
                                     << "no table QV_EMPLOYEE_NOTE_TABLE";
    }
    void programKindsRefuseASchemaWithoutTheirNames() {
        QFETCH(QString, change);
        QFETCH(QString, named);
        RegisterProgramKinds();
        // The rename stays within this row, since init() gives the next one a new database.
        m_db->exec(change);
        try {
            RecordKinds::CheckAgainst(m_db->database());
            // Reached only when nothing was thrown. An exception of another type is not caught
            // below and fails the test as well.
            QFAIL("the check passed");
        } catch (const EKindsUnfit& error) {
            QVERIFY2(error.message().contains(named), qPrintable(error.message()));
        }
    }

    // Each kind is checked against the others and the schema: every fault is named with its
    // kind, and a whole set of kinds has none.
    void faultsNameTheKindAndWhatItLacks_data() {
        // The row carries an index into Broken, which spares declaring TBroken as a metatype.
        QTest::addColumn<int>("broken");
        for (int i = 0; i < int(std::size(KindsCheckProbes::Broken)); ++i)
            QTest::newRow(KindsCheckProbes::Broken[i].rule) << i;
    }
    void faultsNameTheKindAndWhatItLacks() {
        QFETCH(int, broken);
        m_db->exec(KindsCheckProbes::Tables);
        // A new list for each row, so what one entry spoils never reaches the next.
        QList<TRecordKind> kinds = KindsCheckProbes::sound();
        KindsCheckProbes::Broken[broken].spoil(kinds);
        // Compares entire lists: an extra fault, a missing one or a different order fails the row.
        QCOMPARE(KindFaults(kinds, m_db->database()), KindsCheckProbes::Broken[broken].faults);
    }
};

QV_TEST_GUILESS_MAIN(TestKindsCheck)
#include "tst_kindscheck.moc"
