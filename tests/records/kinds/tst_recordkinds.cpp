#include "framework/QVClock.h"
#include "framework/QVGlobal.h"
#include "platform/db/TDatabase.h"
#include "platform/db/TTransaction.h"
#include "records/attachments/AttachmentFiles.h"
#include "records/catalogue/CatalogueProfile.h"
#include "records/kinds/KindDelete.h"
#include "records/kinds/RecordKinds.h"
#include "records/notes/NoteProfile.h"
#include "tests/support/FileSizeLimit.h"
#include "tests/support/TestDatabase.h"
#include "tests/support/TestMain.h"

#include <QCoreApplication>
#include <QTest>

// A member still to come, registered as a member would: an owner with its documents, a
// photograph and a map kept under its key; a child hanging on it with pictures and a note; a
// year's settings (a catalogue and its lists' layouts) kept under the owner's key; a kind hung on
// a kind nobody registered; and two kinds hung on each other.

namespace {

const QString Owner = QStringLiteral("probe owner");
const QString Child = QStringLiteral("probe child");
const QString Ring = QStringLiteral("probe ring a");

const TAttachmentProfile& probeFiles() {
    static const TAttachmentProfile profile{.Table = QStringLiteral("PROBE_FILE_TABLE"),
                                            .OwnerKey = QStringLiteral("OWNER_ID")};
    return profile;
}

const TAttachmentProfile& probePictures() {
    static const TAttachmentProfile profile{.Table = QStringLiteral("PROBE_PICTURE_TABLE"),
                                            .OwnerKey = QStringLiteral("CHILD_ID"),
                                            .Pictures = true};
    return profile;
}

const TNoteProfile& probeNote() {
    static const TNoteProfile profile{.Table = QStringLiteral("PROBE_NOTE_TABLE"),
                                      .KeyColumn = QStringLiteral("CHILD_ID")};
    return profile;
}

const TPhotographProfile& probePhotograph() {
    static const TPhotographProfile profile{.Folder = TPhotographFolder::Attachments,
                                            .Table = QStringLiteral("PROBE_OWNER_TABLE"),
                                            .KeyColumn = QStringLiteral("OWNER_ID"),
                                            .KindColumn = QStringLiteral("PHOTO_KIND")};
    return profile;
}

const TCatalogueProfile& probeCatalogue() {
    static const TCatalogueProfile profile = [] {
        TCatalogueProfile catalogue;
        catalogue.Table = QStringLiteral("PROBE_FIELD_TABLE");
        catalogue.YearColumn = QStringLiteral("OWNER_ID");
        catalogue.LayoutTable = QStringLiteral("PROBE_LAYOUT_TABLE");
        catalogue.LayoutPrefix = QStringLiteral("ProbeList");
        catalogue.OtherLayouts = {
            {.Table = QStringLiteral("PROBE_LAYOUT_TABLE"), .Suffix = QStringLiteral("9")}};
        return catalogue;
    }();
    return profile;
}

void registerProbes() {
    RecordKinds::Register(
        {.Name = Owner,
         .Table = QStringLiteral("PROBE_OWNER_TABLE"),
         .KeyColumn = QStringLiteral("OWNER_ID"),
         .Attachments = {{.Profile = &probeFiles(), .Failure = {.Alone = "owner's documents"}}},
         .Photograph = &probePhotograph(),
         .KeyedRows = {{QStringLiteral("PROBE_MAP_TABLE"), QStringLiteral("OWNER_ID")}},
         .Purge = TPurgeGroup::Staff,
         .PurgedTables = {QStringLiteral("PROBE_SHOW_TABLE")}});
    RecordKinds::Register(
        {.Name = Child,
         .Table = QStringLiteral("PROBE_CHILD_TABLE"),
         .KeyColumn = QStringLiteral("CHILD_ID"),
         .Owner = Owner,
         .OwnerColumn = QStringLiteral("OWNER_ID"),
         .RowsFailure = "children with their owner",
         .Attachments = {{.Profile = &probePictures(),
                          .Failure = {.Alone = "child's pictures",
                                      .WithOwner = "pictures with their owner"}}},
         .Notes = {{.Profile = &probeNote(),
                    .Failure = {.Alone = "child's note", .WithOwner = "note with its owner"}}}});
    RecordKinds::Register(
        {.Name = QStringLiteral("probe settings"), .Owner = Owner, .Catalogues = {&probeCatalogue()}});
    RecordKinds::Register({.Name = QStringLiteral("probe stray"),
                           .Table = QStringLiteral("PROBE_STRAY_TABLE"),
                           .KeyColumn = QStringLiteral("STRAY_ID"),
                           .Owner = QStringLiteral("nobody"),
                           .OwnerColumn = QStringLiteral("OWNER_ID")});
    RecordKinds::Register({.Name = Ring,
                           .Table = QStringLiteral("PROBE_RING_A"),
                           .KeyColumn = QStringLiteral("A_ID"),
                           .Owner = QStringLiteral("probe ring b"),
                           .OwnerColumn = QStringLiteral("B_ID")});
    RecordKinds::Register({.Name = QStringLiteral("probe ring b"),
                           .Table = QStringLiteral("PROBE_RING_B"),
                           .KeyColumn = QStringLiteral("B_ID"),
                           .Owner = Ring,
                           .OwnerColumn = QStringLiteral("A_ID")});
}

// Where each owner's rows are, by the owner's number in place of '#': the table and its
// condition.
struct TProbeRows {
    const char* table;
    const char* where;
};
const TProbeRows OwnerRows[] = {
    {"PROBE_OWNER_TABLE", "OWNER_ID = 'O#'"}, {"PROBE_FILE_TABLE", "OWNER_ID = 'O#'"},
    {"PROBE_CHILD_TABLE", "OWNER_ID = 'O#'"}, {"PROBE_PICTURE_TABLE", "CHILD_ID = 'C#'"},
    {"PROBE_NOTE_TABLE", "CHILD_ID = 'C#'"},  {"PROBE_MAP_TABLE", "OWNER_ID = 'O#'"},
    {"PROBE_FIELD_TABLE", "OWNER_ID = 'O#'"}, {"PROBE_LAYOUT_TABLE", "FORM_NAME IN ('ProbeListO#', 'O#9')"},
};
// A document, an untitled document (no file), a child with a picture and a note, the map,
// the catalogue and two layouts.
constexpr int RowsOfAnOwner = 10;

QStringList tablesOf(const QList<TAttachmentTable>& tables) {
    QStringList names;
    for (const TAttachmentTable& table : tables)
        names << table.Table + ':' + table.IdColumn + ':' + table.TitleColumn;
    return names;
}

} // namespace

class TestRecordKinds : public QObject {
    Q_OBJECT

    std::unique_ptr<TestDatabase> m_db;

    int rowsOf(const QString& n) const {
        int rows = 0;
        for (const TProbeRows& probe : OwnerRows)
            rows += m_db->count(
                QStringLiteral("SELECT COUNT(*) FROM %1 WHERE %2")
                    .arg(QLatin1String(probe.table), QString::fromLatin1(probe.where).replace('#', n)));
        return rows;
    }

    QString dataFile(const QString& id) const { return m_db->dataFolder() + "/DataFile/" + id; }

private Q_SLOTS:
    void initTestCase() { registerProbes(); }

    void init() {
        m_db = std::make_unique<TestDatabase>();
        QVERIFY2(m_db->isValid(), qPrintable(m_db->error()));
        GDataPath = m_db->dataFolder();
        m_db->exec("CREATE TABLE PROBE_OWNER_TABLE (OWNER_ID TEXT, PHOTO_KIND TEXT);"
                   "CREATE TABLE PROBE_FILE_TABLE (FILE_RECORD_ID TEXT, OWNER_ID TEXT, FILE_TITLE_NAME TEXT);"
                   "CREATE TABLE PROBE_CHILD_TABLE (CHILD_ID TEXT, OWNER_ID TEXT);"
                   "CREATE TABLE PROBE_PICTURE_TABLE (PICTURE_RECORD_ID TEXT, CHILD_ID TEXT, "
                   "PICTURE_TITLE_NAME TEXT);"
                   "CREATE TABLE PROBE_NOTE_TABLE (CHILD_ID TEXT, NOTE TEXT);"
                   "CREATE TABLE PROBE_MAP_TABLE (OWNER_ID TEXT, COLUMN_NAME TEXT);"
                   "CREATE TABLE PROBE_FIELD_TABLE (OWNER_ID TEXT, FIELD_NAME TEXT);"
                   "CREATE TABLE PROBE_LAYOUT_TABLE (FORM_NAME TEXT, FIELD_NAME TEXT);"
                   "CREATE TABLE PROBE_SHOW_TABLE (OWNER_ID TEXT);"
                   "CREATE TABLE PROBE_RING_A (A_ID TEXT, B_ID TEXT);"
                   "CREATE TABLE PROBE_RING_B (B_ID TEXT, A_ID TEXT);");
        for (const QString n : {"1", "2"}) {
            m_db->exec(
                QString("INSERT INTO PROBE_OWNER_TABLE VALUES ('O#', '.JPG');"
                        "INSERT INTO PROBE_FILE_TABLE VALUES ('F#', 'O#', 'a.doc'), ('U#', 'O#', '');"
                        "INSERT INTO PROBE_CHILD_TABLE VALUES ('C#', 'O#');"
                        "INSERT INTO PROBE_PICTURE_TABLE VALUES ('P#', 'C#', 'b.jpg');"
                        "INSERT INTO PROBE_NOTE_TABLE VALUES ('C#', 'x');"
                        "INSERT INTO PROBE_MAP_TABLE VALUES ('O#', 'NAME');"
                        "INSERT INTO PROBE_FIELD_TABLE VALUES ('O#', 'NAME');"
                        "INSERT INTO PROBE_LAYOUT_TABLE VALUES ('ProbeListO#', 'NAME'), ('O#9', 'NAME')")
                    .replace('#', n));
        }
        m_db->exec(
            "INSERT INTO PROBE_RING_A VALUES ('a1', 'b1'); INSERT INTO PROBE_RING_B VALUES ('b1', 'a1')");
        QCOMPARE(rowsOf("1"), RowsOfAnOwner);
    }
    void cleanup() { m_db.reset(); }

    // The record goes with its documents, its children with their pictures and notes, the map
    // and the settings kept under its key; the files named are those of titled attachments and
    // the photograph. The other owner keeps all of theirs.
    void deleteTakesWhatHangsOnTheRecord() {
        QStringList files;
        {
            TTransaction transaction(m_db->database());
            DeleteRecord(m_db->database(), Owner, "O1", files);
            transaction.commit();
        }
        QCOMPARE(rowsOf("1"), 0);
        QCOMPARE(rowsOf("2"), RowsOfAnOwner);
        files.sort();
        QCOMPARE(files, (QStringList{dataFile("F1"), dataFile("O1"), dataFile("P1")}));
    }

    // A step that fails says which in the words of the kind: those of the record deleted, or of
    // the record it went with; a step without words of its own lets the database's error through.
    // Nothing is named for removal, and the transaction keeps every row.
    void failingStepSaysWhich_data() {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QString>("key");
        QTest::addColumn<QString>("refusing");
        QTest::addColumn<QString>("message");
        QTest::newRow("owner's documents") << Owner << "O1"
                                           << "PROBE_FILE_TABLE"
                                           << "owner's documents";
        QTest::newRow("children with their owner") << Owner << "O1"
                                                   << "PROBE_CHILD_TABLE"
                                                   << "children with their owner";
        QTest::newRow("pictures with their owner") << Owner << "O1"
                                                   << "PROBE_PICTURE_TABLE"
                                                   << "pictures with their owner";
        QTest::newRow("note with its owner") << Owner << "O1"
                                             << "PROBE_NOTE_TABLE"
                                             << "note with its owner";
        QTest::newRow("child's pictures") << Child << "C1"
                                          << "PROBE_PICTURE_TABLE"
                                          << "child's pictures";
        QTest::newRow("child's note") << Child << "C1"
                                      << "PROBE_NOTE_TABLE"
                                      << "child's note";
        QTest::newRow("settings") << Owner << "O1"
                                  << "PROBE_LAYOUT_TABLE"
                                  << "";
        QTest::newRow("keyed rows") << Owner << "O1"
                                    << "PROBE_MAP_TABLE"
                                    << "";
    }
    void failingStepSaysWhich() {
        QFETCH(QString, kind);
        QFETCH(QString, key);
        QFETCH(QString, refusing);
        QFETCH(QString, message);
        m_db->database().exec("CREATE TRIGGER refuse BEFORE DELETE ON " + refusing +
                              " BEGIN SELECT RAISE(ABORT, 'refused'); END");
        QStringList files;
        QString said;
        bool ownWords = false;
        try {
            TTransaction transaction(m_db->database());
            DeleteDependantRows(m_db->database(), kind, key, files);
            transaction.commit();
        } catch (const EDependantsDeleteError& error) {
            said = error.message();
            ownWords = true;
        } catch (const std::exception& error) {
            said = QString::fromUtf8(error.what());
        }
        if (message.isEmpty()) {
            QVERIFY(!ownWords);
            QVERIFY2(said.contains("refused"), qPrintable(said));
        } else {
            QCOMPARE(said, message);
        }
        QCOMPARE(files, QStringList());
        QCOMPARE(rowsOf("1"), RowsOfAnOwner);
    }

    // A step the disk refuses (here no file may grow, as on a full disk) says which in the words
    // of the kind and keeps the database's cause, its file and the system's reason, for the box.
    void refusedStepKeepsTheCause() {
        QStringList files;
        QString said;
        QString cause;
        try {
            TTransaction transaction(m_db->database());
            const FileSizeLimit noRoom(0);
            DeleteDependantRows(m_db->database(), Owner, "O1", files);
            transaction.commit();
        } catch (const EDependantsDeleteError& error) {
            said = error.message();
            cause = error.cause();
        }
        QCOMPARE(said, QString("owner's documents"));
        QCOMPARE(cause,
                 QString("数据库“%1”不能写入：文件超过了系统允许的大小").arg(m_db->database().filePath()));
        QCOMPARE(files, QStringList());
        QCOMPARE(rowsOf("1"), RowsOfAnOwner);
    }

    // Kinds hung on each other in a circle would delete forever: the delete refuses, and they
    // belong to no purge; nor does a kind hung on a kind nobody registered.
    void kindsInACircleAreRefused() {
        QStringList files;
        TTransaction transaction(m_db->database());
        QVERIFY_THROWS_EXCEPTION(Exception, DeleteDependantRows(m_db->database(), Ring, "a1", files));
        QCOMPARE(RecordKinds::PurgeOf(RecordKinds::Find(Ring)), TPurgeGroup::None);
        QCOMPARE(RecordKinds::PurgeOf(RecordKinds::Find("probe stray")), TPurgeGroup::None);
        QVERIFY_THROWS_EXCEPTION(Exception, RecordKinds::Find("nobody"));
    }

    // Where a record stands, read as stored: the keys of the records it hangs on, up to one that
    // hangs on nothing, so that a child moved to another owner takes its pictures and note with
    // it. A record of a kind that hangs on nothing, or on a kind nobody registered, has no place
    // but its key; a record gone has none; kinds hung on each other in a circle still give one.
    void whereARecordStands_data() {
        QTest::addColumn<QString>("table");
        QTest::addColumn<QString>("key");
        // "-": no place kept; "gone": no record; "...": what the place begins with
        QTest::addColumn<QString>("place");
        QTest::newRow("owner") << "PROBE_OWNER_TABLE"
                               << "O1"
                               << "-";
        QTest::newRow("owner's document") << "PROBE_FILE_TABLE"
                                          << "F1"
                                          << "O1";
        QTest::newRow("child moved") << "PROBE_CHILD_TABLE"
                                     << "C1"
                                     << "O2";
        QTest::newRow("child's picture") << "PROBE_PICTURE_TABLE"
                                         << "P1"
                                         << "C1/O2";
        QTest::newRow("child's note") << "PROBE_NOTE_TABLE"
                                      << "C1"
                                      << "C1/O2";
        QTest::newRow("child gone") << "PROBE_CHILD_TABLE"
                                    << "C9"
                                    << "gone";
        QTest::newRow("stray") << "PROBE_STRAY_TABLE"
                               << "S1"
                               << "-";
        QTest::newRow("ring") << "PROBE_RING_A"
                              << "a1"
                              << "b1/a1/b1...";
    }
    void whereARecordStands() {
        QFETCH(QString, table);
        QFETCH(QString, key);
        QFETCH(QString, place);
        m_db->exec("UPDATE PROBE_CHILD_TABLE SET OWNER_ID = 'O2' WHERE CHILD_ID = 'C1'");
        const TRecordPlaceRule rule = RecordKinds::PlaceRule(table);
        QCOMPARE(rule.IsEmpty(), place == "-");
        if (rule.IsEmpty())
            return;
        const QHash<QString, QStringList> places =
            ReadRecordPlaces(m_db->database(), rule, {key, "elsewhere"});
        QCOMPARE(places.keys(), place == "gone" ? QStringList() : QStringList{key});
        const QString read = places.value(key).join('/');
        if (place.endsWith("..."))
            QCOMPARE(read.left(place.size() - 3), place.chopped(3));
        else if (place != "gone")
            QCOMPARE(read, place);
    }

    // The purge of the owner's group empties the owner's and its children's rows, attachments,
    // notes and the tables of its shape, and removes the attachments' files; the settings kept
    // under its key stay, and the other purge touches none of it.
    void purgeTakesWhatHangsOnTheGroup() {
        const TPurgeTables staff = PurgeTables(TPurgeGroup::Staff);
        const TPurgeTables students = PurgeTables(TPurgeGroup::Students);
        for (const char* table : {"PROBE_OWNER_TABLE", "PROBE_FILE_TABLE", "PROBE_SHOW_TABLE",
                                  "PROBE_CHILD_TABLE", "PROBE_PICTURE_TABLE", "PROBE_NOTE_TABLE"}) {
            QVERIFY2(staff.Tables.contains(table), table);
            QVERIFY2(!students.Tables.contains(table), table);
        }
        for (const char* table : {"PROBE_MAP_TABLE", "PROBE_FIELD_TABLE", "PROBE_LAYOUT_TABLE",
                                  "PROBE_STRAY_TABLE", "PROBE_RING_A", "PROBE_RING_B"}) {
            QVERIFY2(!staff.Tables.contains(table), table);
            QVERIFY2(!students.Tables.contains(table), table);
        }
        const QStringList files{"PROBE_FILE_TABLE:FILE_RECORD_ID:FILE_TITLE_NAME",
                                "PROBE_PICTURE_TABLE:PICTURE_RECORD_ID:PICTURE_TITLE_NAME"};
        for (const QString& table : files) {
            QVERIFY2(tablesOf(staff.Attachments).contains(table), qPrintable(table));
            QVERIFY2(!tablesOf(students.Attachments).contains(table), qPrintable(table));
            QVERIFY2(tablesOf(AllAttachmentTables()).contains(table), qPrintable(table));
        }
    }

    // The start-up recovery finishes the files of a folder by the tables that name them: the
    // attachments and the photographs kept in DataFile, or those kept in the database folder.
    void filesOfAFolder() {
        const QString photographs = "PROBE_OWNER_TABLE:OWNER_ID:PHOTO_KIND";
        const QString documents = "PROBE_FILE_TABLE:FILE_RECORD_ID:FILE_TITLE_NAME";
        QVERIFY(tablesOf(FileTables(TPhotographFolder::Attachments)).contains(photographs));
        QVERIFY(tablesOf(FileTables(TPhotographFolder::Attachments)).contains(documents));
        QVERIFY(!tablesOf(FileTables(TPhotographFolder::Database)).contains(photographs));
        QVERIFY(!tablesOf(FileTables(TPhotographFolder::Database)).contains(documents));
    }

    // A new attachment's identifier is free in the tables of every registered kind: the probe's
    // documents took the next one.
    void newIdentifiersPassTheRegisteredTables() {
        QVClock::setSource([] { return QDateTime(QDate(2026, 12, 12), QTime(10, 0, 0)); });
        QCOMPARE(NewTimeId("Q"), QString("Q261212100000"));
        m_db->exec("INSERT INTO PROBE_FILE_TABLE VALUES ('Q261212100001', 'O1', 'a.doc')");
        QCOMPARE(AttachmentFiles::NewRecordId(m_db->database(), "Q"), QString("Q261212100002"));
        QVClock::setSource({});
    }
};

QV_TEST_OWN_MAIN(argc, argv) {
    QCoreApplication app(argc, argv);
    TestRecordKinds test;
    return QTest::qExec(&test, argc, argv);
}
#include "tst_recordkinds.moc"
