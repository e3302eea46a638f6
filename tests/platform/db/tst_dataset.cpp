/*
 * Runs a query object against a freshly made three-row table and checks both what the dataset
 * shows and what the database really holds. The init slot builds the table before each scenario
 * and cleanup drops it after, so no scenario depends on the rows another left. Changes reach the
 * table by two roads: at once on Post, or held in a cache and written by ApplyUpdates through the
 * statements of a TUpdateSQL. Slots ending in _data supply the rows for the slot of the same name,
 * which QTest runs once per row. Stored values are read back through the test database, past the
 * dataset, so a value that is only cached cannot pass for a written one.
 */
#include "platform/base/Exceptions.h"
#include "platform/db/DbErrors.h"
#include "platform/db/DeclaredNames.h"
#include "platform/db/TDatabase.h"
#include "platform/db/TField.h"
#include "platform/db/TQuery.h"
#include "platform/db/TUpdateSQL.h"
#include "tests/support/TestDatabase.h"
#include "tests/support/TestMain.h"

#include <QTest>
#include <memory>

// Scenarios of the dataset against a small table: what the windows rely on when they
// open, move, edit, insert, cancel, post and apply.
class TestDataSet : public QObject {
    Q_OBJECT

    std::unique_ptr<TestDatabase> m_db;

    // The rows are unlike each other on purpose of use: 002 has a null SCORE and BIRTHDAY and the
    // only NOTE, and the ages 12, 13 and 11 serve later as lookup keys. Changing a value here
    // breaks expectations spread over many scenarios.
    void fill() {
        m_db->exec("CREATE TABLE T_PEOPLE (ID VARCHAR(10) PRIMARY KEY, NAME VARCHAR(16), AGE INTEGER,"
                   " SCORE FLOAT, BIRTHDAY DATE, NOTE MEMO);"
                   "INSERT INTO T_PEOPLE VALUES ('001','张三',12,90.5,'2010-03-04',NULL);"
                   "INSERT INTO T_PEOPLE VALUES ('002','李四',13,NULL,NULL,'x');"
                   "INSERT INTO T_PEOPLE VALUES ('003','王五',11,88,'2011-12-31',NULL)");
    }
    // The default statement sorts by ID, so the row current after Open is 001 and the positions
    // the scenarios count on hold. The caller owns the query and opens it, which leaves room to
    // set handlers, update statements and parameters first.
    static std::unique_ptr<TQuery> query(const QString& sql = "SELECT * FROM T_PEOPLE ORDER BY ID") {
        auto q = std::make_unique<TQuery>();
        q->Name = "Query1";
        q->SetSQLText(sql);
        return q;
    }
    // Reads the stored name through the test database and not through the query under test. The id
    // is put into the statement as it stands, so it must hold no quote.
    QString name(const QString& id) const {
        return m_db->value("SELECT NAME FROM T_PEOPLE WHERE ID = '" + id + "'").toString();
    }
    // The modify, insert and delete statements in the shape the windows write them.
    static void setUpdateStatements(TUpdateSQL& u) {
        // The row is found by :OLD_ID, the key as it was read, while :ID carries the new one:
        // changing 001 to 101 sets ID to 101 where ID is 001. SCORE, BIRTHDAY and NOTE are not in
        // the list, so an edit of those is not stored through this statement.
        u.ModifySQL = QStringList{"update T_PEOPLE", "set",   "  ID = :ID,",   "  NAME = :NAME,",
                                  "  AGE = :AGE",    "where", "  ID = :OLD_ID"};
        u.InsertSQL =
            QStringList{"insert into T_PEOPLE", "  (ID, NAME, AGE)", "values", "  (:ID, :NAME, :AGE)"};
        // A key edited before the delete must not matter, so the row is again sought by its old
        // key.
        u.DeleteSQL = QStringList{"delete from T_PEOPLE", "where", "  ID = :OLD_ID"};
    }
    // A query of the table whose changes are cached until applied through those statements in u.
    static std::unique_ptr<TQuery> cachedQuery(TUpdateSQL& u) {
        // The query is given the address of u, so u has to outlive it. Callers declare u before
        // the query, and locals are destroyed in reverse order.
        setUpdateStatements(u);
        auto q = query();
        q->UpdateObject = &u;
        q->SetCachedUpdates(true);
        return q;
    }

private Q_SLOTS:
    // QTest calls this before every test function and every data row. When the check of the
    // database fails it returns before fill, and QTest then does not run the scenario.
    void init() {
        m_db = std::make_unique<TestDatabase>();
        QVERIFY2(m_db->isValid(), qPrintable(m_db->error()));
        fill();
    }
    // The scenario's queries are locals and are already gone when this runs, so the database is
    // released after the datasets that used it.
    void cleanup() { m_db.reset(); }

    // The expected kinds and sizes are those written in the CREATE TABLE statement of fill, and
    // the texts are those of row 001 and then row 002.
    void fieldsTakeKindsAndSizesFromTheTable() {
        auto q = query();
        q->Open();
        QCOMPARE(q->RecordCount(), 3);
        QCOMPARE(q->FieldByName("ID")->DataType(), TFieldType::ftString);
        QCOMPARE(q->FieldByName("NAME")->Size(), 16);
        QCOMPARE(q->FieldByName("AGE")->DataType(), TFieldType::ftInteger);
        QCOMPARE(q->FieldByName("SCORE")->DataType(), TFieldType::ftFloat);
        QCOMPARE(q->FieldByName("BIRTHDAY")->DataType(), TFieldType::ftDate);
        QCOMPARE(q->FieldByName("NOTE")->DataType(), TFieldType::ftMemo);
        // The column is declared NAME and asked for as name: fields are found whatever the case.
        QCOMPARE(q->FieldByName("name")->AsString(), QString("张三"));
        QCOMPARE(q->FieldByName("SCORE")->AsString(), QString("90.5"));
        QCOMPARE(q->FieldByName("BIRTHDAY")->AsString(), QString("2010-03-04"));
        q->Next();
        // A null reads as empty text, so AsString alone cannot tell it from a stored empty string;
        // IsNull can.
        QCOMPARE(q->FieldByName("SCORE")->AsString(), QString());
        QVERIFY(q->FieldByName("SCORE")->IsNull());
        // An unknown field name raises an error, so callers of FieldByName have no null pointer to
        // expect for a misspelt name.
        QVERIFY_THROWS_EXCEPTION(EDatabaseError, q->FieldByName("MISSING"));
    }

    void navigationEndsAndBookmarks() {
        auto q = query();
        q->Open();
        QVERIFY(q->Bof());
        // Prior on the first row stays there: the position remains 1 and Bof remains true.
        q->Prior();
        QVERIFY(q->Bof());
        QCOMPARE(q->RecNo(), 1);
        q->Next();
        const TBookmark second = q->GetBookmark();
        q->Next();
        // Standing on the last row is not yet the end. Eof turns true only when a further Next
        // finds nothing to move to, and the record shown is then still 003. A loop that runs until
        // Eof therefore handles the last row too.
        QVERIFY(!q->Eof());
        q->Next();
        QVERIFY(q->Eof());
        QCOMPARE(q->FieldByName("ID")->AsString(), QString("003"));
        q->GotoBookmark(second);
        QCOMPARE(q->FieldByName("ID")->AsString(), QString("002"));
        QVERIFY(q->Locate("NAME", QString("王五")));
        QCOMPARE(q->RecNo(), 3);
        // A search that finds nothing leaves the current record where it was, here the third one.
        QVERIFY(!q->Locate("NAME", QString("nobody")));
        QCOMPARE(q->RecNo(), 3);
    }

    // Edits two fields of row 001 and cancels. Both the dataset and the table must show the values
    // from before the edit.
    void editAndCancelRestoresValues() {
        auto q = query();
        q->Open();
        q->Edit();
        QCOMPARE(q->State(), TDataSetState::dsEdit);
        q->FieldByName("NAME")->SetAsString("赵六");
        q->FieldByName("AGE")->SetAsString("20");
        // During an edit OldValue still gives the name as it was read, while the field itself
        // already holds the new text. Update statements with :OLD_ parameters depend on this.
        QCOMPARE(q->FieldByName("NAME")->OldValue().toString(), QString("张三"));
        q->Cancel();
        QCOMPARE(q->State(), TDataSetState::dsBrowse);
        QCOMPARE(q->FieldByName("NAME")->AsString(), QString("张三"));
        QCOMPARE(q->FieldByName("AGE")->AsInteger(), 12);
        QCOMPARE(name("001"), QString("张三"));
    }

    // Starts from the second row and appends. The new row counts at once, so RecordCount goes from
    // 3 to 4 and back to 3 on Cancel, while the table is not touched.
    void insertAndCancelRemovesTheRow() {
        auto q = query();
        q->Open();
        q->Next();
        q->Append();
        QCOMPARE(q->State(), TDataSetState::dsInsert);
        QCOMPARE(q->RecordCount(), 4);
        // A new row starts out with null in its key, not with a copy of the row that was current.
        QVERIFY(q->FieldByName("ID")->IsNull());
        q->FieldByName("ID")->SetAsString("009");
        q->Cancel();
        QCOMPARE(q->RecordCount(), 3);
        QVERIFY(!q->Locate("ID", QString("009")));
        QCOMPARE(m_db->count("SELECT COUNT(*) FROM T_PEOPLE"), 3);
    }

    void cancelledInsertReturnsToTheRecordBeforeAndTellsTheScroll() {
        auto q = query();
        int scrolls = 0;
        q->AfterScroll = [&scrolls](TDataSet&) { ++scrolls; };
        q->Open();
        q->Append();
        // Opening and appending fire AfterScroll as well, so the count restarts here to measure
        // the cancel alone.
        scrolls = 0;
        q->Cancel();
        // Append had left row 001, so the cancel goes back to 001. Unlike a cancelled edit, this
        // changes the current record, and the handler must hear of it exactly once.
        QCOMPARE(q->FieldByName("ID")->AsString(), QString("001"));
        QCOMPARE(scrolls, 1);
    }

    // Whatever empties a dataset leaves it at both ends, as a dataset opened empty is.
    void emptiedDatasetIsAtBothEnds_data() {
        QTest::addColumn<QString>("how");
        QTest::newRow("last row deleted") << "delete";
        QTest::newRow("new row cancelled") << "cancel";
        QTest::newRow("cached new row cancelled") << "cancel updates";
    }
    void emptiedDatasetIsAtBothEnds() {
        QFETCH(QString, how);
        TUpdateSQL u;
        // The delete case opens a single row and removes it uncached. The other two need an empty
        // start, so their cached query gets a condition that no row meets.
        auto q = how == "delete" ? query("SELECT * FROM T_PEOPLE WHERE ID = '001'") : cachedQuery(u);
        if (how != "delete")
            q->SetSQLText("SELECT * FROM T_PEOPLE WHERE ID = 'none'");
        q->Open();
        if (how == "delete") {
            q->Delete();
        } else {
            q->Append();
            q->FieldByName("ID")->SetAsString("009");
            if (how == "cancel") {
                q->Cancel();
            } else {
                // Post moves the new row into the cache, so Cancel would no longer reach it;
                // CancelUpdates has to throw it away.
                q->Post();
                q->CancelUpdates();
            }
        }
        // An empty dataset is before its first and after its last row at once, so both ends must
        // be true together. Otherwise a loop on Eof would run once over no record.
        QVERIFY(q->IsEmpty());
        QVERIFY(q->Bof());
        QVERIFY(q->Eof());
    }

    // No cache and no update object are set here, so each Post and the Delete go straight to the
    // table.
    void postWithoutCacheWritesAtOnce() {
        auto q = query();
        q->Open();
        q->Edit();
        // The quote would end a text literal if the value were pasted into a statement, so the
        // name coming back whole shows that it is carried correctly, Chinese characters included.
        q->FieldByName("NAME")->SetAsString("O'Neil 小明");
        q->Post();
        QCOMPARE(name("001"), QString("O'Neil 小明"));
        q->Append();
        q->FieldByName("ID")->SetAsString("O'1");
        q->FieldByName("BIRTHDAY")->SetAsString("2009-2-3");
        q->Post();
        // The date was typed as 2009-2-3 and is stored with month and day padded to two digits. In
        // the condition the doubled quote stands for the single one in the key O'1.
        QCOMPARE(m_db->value("SELECT BIRTHDAY FROM T_PEOPLE WHERE ID = 'O''1'").toString(),
                 QString("2009-02-03"));
        // After the post the appended row is still current, so this removes O'1 and not one of the
        // first three.
        q->Delete();
        QCOMPARE(m_db->count("SELECT COUNT(*) FROM T_PEOPLE WHERE ID = 'O''1'"), 0);
    }

    // Without update statements a post goes to the one table the statement reads, or to the
    // table named for it; a statement over several tables is read-only.
    void postWithoutStatementsGoesToTheTableRead_data() {
        QTest::addColumn<QString>("sql");
        QTest::addColumn<QString>("updateTable");
        QTest::addColumn<bool>("written");
        // The table is joined with itself under two aliases. That is enough to make the statement
        // read two tables, although both are T_PEOPLE.
        const QString twoTables =
            "SELECT P.ID, P.NAME FROM T_PEOPLE P, T_PEOPLE Q WHERE P.ID = Q.ID ORDER BY P.ID";
        QTest::newRow("one table with a condition") << "SELECT * FROM T_PEOPLE WHERE AGE > 11 ORDER BY ID"
                                                    << "" << true;
        QTest::newRow("one table over several lines") << "select ID, NAME\nfrom T_PEOPLE\norder by ID"
                                                      << "" << true;
        QTest::newRow("two tables") << twoTables << "" << false;
        // Naming the table settles where the change goes, so the same join that is refused in the
        // row above can be written.
        QTest::newRow("two tables, one named") << twoTables << "T_PEOPLE" << true;
    }
    void postWithoutStatementsGoesToTheTableRead() {
        QFETCH(QString, sql);
        QFETCH(QString, updateTable);
        QFETCH(bool, written);
        auto q = query(sql);
        // Left empty in three of the four rows, where the target has to come from the statement
        // itself.
        q->UpdateTableName = updateTable;
        q->Open();
        // Edit and typing succeed even for a statement that cannot be written; the refusal comes
        // with Post.
        q->Edit();
        q->FieldByName("NAME")->SetAsString("赵六");
        if (written)
            q->Post();
        else
            QVERIFY_THROWS_EXCEPTION(EDatabaseError, q->Post());
        // Each of the statements puts 001 first, so that is the row edited. A refused post must
        // leave its stored name as it was.
        QCOMPARE(name("001"), written ? QString("赵六") : QString("张三"));
    }

    // A refusal is told in the user's words: the field by its caption (or, without one, by what
    // it was given), or the date's format; never the conversion's own text.
    void badNumbersAndDatesAreRefusedByKind_data() {
        QTest::addColumn<QString>("field");
        QTest::addColumn<QString>("caption");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("stored");
        QTest::addColumn<QString>("refusal"); // empty: accepted
        const QString badDate = QStringLiteral("请按格式YYYY-MM-DD 输入日期");
        QTest::newRow("integer") << "AGE"
                                 << "年龄"
                                 << " 42 "
                                 << "42"
                                 << "";
        QTest::newRow("integer refuses letters") << "AGE"
                                                 << "年龄"
                                                 << "4x"
                                                 << "12"
                                                 << "年龄是错误的数据";
        QTest::newRow("integer refuses a lone minus") << "AGE"
                                                      << "年龄"
                                                      << "-"
                                                      << "12"
                                                      << "年龄是错误的数据";
        // The digits are sound but the number is too large even for a signed 64-bit integer. It
        // must be refused as bad data rather than cut down or wrapped round.
        QTest::newRow("integer refuses what it cannot hold") << "AGE"
                                                             << "年龄"
                                                             << "99999999999999999999"
                                                             << "12"
                                                             << "年龄是错误的数据";
        // With no caption the message quotes the typed text, here 4x, in place of the field's
        // name.
        QTest::newRow("integer without a caption") << "AGE"
                                                   << ""
                                                   << "4x"
                                                   << "12"
                                                   << "“4x”是错误的数据";
        QTest::newRow("float") << "SCORE"
                               << "成绩"
                               << "0.1"
                               << "0.1"
                               << "";
        QTest::newRow("float refuses a comma") << "SCORE"
                                               << "成绩"
                                               << "1,5"
                                               << "90.5"
                                               << "成绩是错误的数据";
        QTest::newRow("float refuses a lone point") << "SCORE"
                                                    << "成绩"
                                                    << "."
                                                    << "90.5"
                                                    << "成绩是错误的数据";
        QTest::newRow("float refuses a minus and a point") << "SCORE"
                                                           << "成绩"
                                                           << "-."
                                                           << "90.5"
                                                           << "成绩是错误的数据";
        // The message quotes the text without the blanks typed around it: " . " comes back as a
        // lone point.
        QTest::newRow("float without a caption") << "SCORE"
                                                 << ""
                                                 << " . "
                                                 << "90.5"
                                                 << "“.”是错误的数据";
        QTest::newRow("date padded") << "BIRTHDAY"
                                     << "出生日期"
                                     << "2008-1-9"
                                     << "2008-01-09"
                                     << "";
        // A two-digit year is put in the 2000s, here even for 69, which gives 2069.
        QTest::newRow("two-digit year") << "BIRTHDAY"
                                        << "出生日期"
                                        << "69-1-9"
                                        << "2069-01-09"
                                        << "";
        // The shape is right but the day does not exist. The date is refused, not rolled over into
        // March, and the field keeps 2010-03-04.
        QTest::newRow("date refuses 31 February") << "BIRTHDAY"
                                                  << "出生日期"
                                                  << "2008-02-31"
                                                  << "2010-03-04" << badDate;
        // The caption is empty here and the refusal is the same as above, as the date message
        // speaks of the format alone.
        QTest::newRow("date refuses words") << "BIRTHDAY"
                                            << ""
                                            << "明天"
                                            << "2010-03-04" << badDate;
        // Empty text is no bad number. It clears the field, whose text is then empty too.
        QTest::newRow("empty makes null") << "SCORE"
                                          << "成绩"
                                          << ""
                                          << ""
                                          << "";
    }
    // Types one text into one field of row 001. Nothing is posted, so the stored column of the
    // data means what the field holds afterwards: for "4x" in AGE the refusal is raised and the
    // field still reads 12.
    void badNumbersAndDatesAreRefusedByKind() {
        QFETCH(QString, field);
        QFETCH(QString, caption);
        QFETCH(QString, text);
        QFETCH(QString, stored);
        QFETCH(QString, refusal);
        auto q = query();
        q->Open();
        q->Edit();
        TField* f = q->FieldByName(field);
        f->SetDisplayLabel(caption);
        // Stays empty when the text is accepted, which is how the data rows mark acceptance. One
        // comparison thus covers a missing refusal, an unexpected one and a wrong wording.
        QString refused;
        try {
            f->SetAsString(text);
        } catch (const EConvertError& error) {
            refused = error.message();
        }
        QCOMPARE(refused, refusal);
        QCOMPARE(f->AsString(), stored);
    }

    // A stored value that is no number, read as one, is refused in the same words.
    void aStoredValueThatIsNoNumberIsRefusedInWords_data() {
        QTest::addColumn<QString>("field");
        QTest::addColumn<QString>("caption");
        QTest::addColumn<QString>("refusal");
        QTest::newRow("float") << "SCORE"
                               << "成绩"
                               << "成绩是错误的数据";
        QTest::newRow("integer") << "AGE"
                                 << "年龄"
                                 << "年龄是错误的数据";
        QTest::newRow("without a caption") << "SCORE"
                                           << ""
                                           << "“abc”是错误的数据";
    }
    void aStoredValueThatIsNoNumberIsRefusedInWords() {
        QFETCH(QString, field);
        QFETCH(QString, caption);
        QFETCH(QString, refusal);
        // SQLite keeps text that is no number as text even in an INTEGER or FLOAT column, so a
        // table can really hold such a value.
        m_db->exec("UPDATE T_PEOPLE SET " + field + " = 'abc' WHERE ID = '001'");
        auto q = query();
        // Opening must succeed in spite of the bad value. The refusal is due only when the field
        // is read as a number.
        q->Open();
        TField* f = q->FieldByName(field);
        f->SetDisplayLabel(caption);
        QString refused;
        try {
            if (f->DataType() == TFieldType::ftInteger)
                f->AsInteger();
            else
                f->AsFloat();
        } catch (const EConvertError& error) {
            refused = error.message();
        }
        QCOMPARE(refused, refusal);
    }

    void stringFieldKeepsWhatFitsInItsGbkBytes() {
        auto q = query();
        q->Open();
        q->Edit();
        // NAME holds 16 bytes: 8 Chinese characters, not 9; a character is never split.
        q->FieldByName("NAME")->SetAsString("一二三四五六七八九");
        QCOMPARE(q->FieldByName("NAME")->AsString(), QString("一二三四五六七八"));
        // In GBK the letter takes one byte and each Chinese character two, so this text needs 1 +
        // 16 = 17 bytes. Cutting at 16 would halve the last character; it is dropped whole, which
        // leaves 15 bytes.
        q->FieldByName("NAME")->SetAsString("a一二三四五六七八");
        QCOMPARE(q->FieldByName("NAME")->AsString(), QString("a一二三四五六七"));
    }

    // Changes the key of a cached row. The update has to look for 001 and write 101; looked for by
    // its new key, the row would not be found.
    void cachedKeyChangeIsWrittenToTheOldRowOnce() {
        TUpdateSQL u;
        auto q = cachedQuery(u);
        q->Open();
        q->Edit();
        q->FieldByName("ID")->SetAsString("101");
        q->FieldByName("NAME")->SetAsString("O'Neil");
        q->Post();
        QVERIFY(q->UpdatesPending());
        // Posting into the cache leaves the table alone until the apply.
        QCOMPARE(name("001"), QString("张三"));
        q->ApplyUpdates();
        QVERIFY(!q->UpdatesPending());
        // The count stays at 3 and 001 is gone, so the row was changed in place and not added a
        // second time under its new key.
        QCOMPARE(m_db->count("SELECT COUNT(*) FROM T_PEOPLE"), 3);
        QCOMPARE(m_db->count("SELECT COUNT(*) FROM T_PEOPLE WHERE ID = '001'"), 0);
        QCOMPARE(name("101"), QString("O'Neil"));
        // Applying again writes nothing more.
        q->ApplyUpdates();
        QCOMPARE(m_db->count("SELECT COUNT(*) FROM T_PEOPLE"), 3);
    }

    // The statements made from the table itself write every column it has, one added after the
    // window was written included, and change or delete the row its key had when it was read.
    void tableStatementsWriteEveryColumnOfTheTable() {
        // The column is added before the statements are built and the query is opened, so both can
        // know it.
        m_db->exec("ALTER TABLE T_PEOPLE ADD COLUMN LATER VARCHAR(8)");
        auto q = query();
        TUpdateSQL u;
        u.BuildForTable(q->Database(), QStringLiteral("T_PEOPLE"), {QStringLiteral("ID")});
        q->UpdateObject = &u;
        q->SetCachedUpdates(true);
        q->Open();
        // One modify, one insert and one delete are gathered in the cache, so the single apply
        // below goes through all three statements.
        q->Edit();
        q->FieldByName("ID")->SetAsString("101");
        q->FieldByName("NOTE")->SetAsString("备注");
        q->FieldByName("LATER")->SetAsString("后加");
        q->Post();
        q->Append();
        q->FieldByName("ID")->SetAsString("104");
        q->FieldByName("SCORE")->SetAsString("77.5");
        q->FieldByName("LATER")->SetAsString("新");
        q->Post();
        // The edited row keeps its place although its key is now 101, and the new row was
        // appended, so the second row from the top is still 002.
        q->First();
        q->Next();
        QCOMPARE(q->FieldByName("ID")->AsString(), QString("002"));
        q->Delete();
        q->ApplyUpdates();
        // In SQL joining with a null gives null, so this one text proves that both columns were
        // written. NOTE was null before.
        QCOMPARE(m_db->value("SELECT NOTE || LATER FROM T_PEOPLE WHERE ID = '101'").toString(),
                 QString("备注后加"));
        QCOMPARE(m_db->value("SELECT SCORE || LATER FROM T_PEOPLE WHERE ID = '104'").toString(),
                 QString("77.5新"));
        QCOMPARE(m_db->count("SELECT COUNT(*) FROM T_PEOPLE WHERE ID IN ('001', '002')"), 0);
        // Three rows at the start, one added and one deleted: 101, 003 and 104 remain.
        QCOMPARE(m_db->count("SELECT COUNT(*) FROM T_PEOPLE"), 3);
    }

    // A modify writes the columns the dataset changed and no other, through the statements made
    // from the table (applied from the cache or at once) as through the table read: a value
    // stored meanwhile in another column by another window stays. A row gone meanwhile is still
    // told, whether anything changed or not.
    void modifyWritesOnlyTheChangedColumns_data() {
        QTest::addColumn<QString>("road");
        QTest::addColumn<QString>("note");
        // Three roads with two notes each make six rows. The wording of a road is also what the
        // test switches on, by its beginning and its end, so a new text has to keep to that
        // pattern.
        for (const char* road : {"table statements, cached", "table statements, at once", "the table read"}) {
            QTest::addRow("%s; a note typed", road) << road << "备注";
            QTest::addRow("%s; nothing changed", road) << road << "";
        }
    }
    void modifyWritesOnlyTheChangedColumns() {
        QFETCH(QString, road);
        QFETCH(QString, note);
        auto q = query();
        TUpdateSQL u;
        // On the remaining road no update object is set, and the post must find the table from the
        // statement.
        if (road.startsWith("table statements")) {
            u.BuildForTable(q->Database(), QStringLiteral("T_PEOPLE"), {QStringLiteral("ID")});
            q->UpdateObject = &u;
        }
        q->SetCachedUpdates(road.endsWith("cached"));
        q->Open();
        // This runs after Open, so the dataset still holds 12 and 张三. A modify that wrote all
        // columns would put those stale values back.
        m_db->exec("UPDATE T_PEOPLE SET AGE = 40, NAME = '张山' WHERE ID = '001'");
        q->Edit();
        if (!note.isEmpty())
            q->FieldByName("NOTE")->SetAsString(note);
        q->Post();
        // Only the cached road needs the apply. It must report success even when nothing was typed
        // and there is no column to write.
        if (q->CachedUpdates())
            QVERIFY(q->ApplyUpdates());
        // The expected text is 40张山 followed by the note, if one was typed. The ifnull is needed
        // because a null NOTE would turn the whole joined text into null.
        QCOMPARE(
            m_db->value("SELECT AGE || NAME || ifnull(NOTE, '') FROM T_PEOPLE WHERE ID = '001'").toString(),
            "40张山" + note);

        // The row disappears behind the dataset's back. The edit that follows types nothing, so
        // the loss must be noticed even with no changed column to write.
        m_db->exec("DELETE FROM T_PEOPLE WHERE ID = '001'");
        q->Edit();
        // The cache puts off the contact with the table: there Post succeeds and the apply raises
        // the error, while on the other roads Post itself does.
        if (q->CachedUpdates()) {
            q->Post();
            QVERIFY_THROWS_EXCEPTION(EDatabaseError, q->ApplyUpdates());
        } else {
            QVERIFY_THROWS_EXCEPTION(EDatabaseError, q->Post());
        }
    }

    // A table or key the database does not declare is a fault of the window, named at once: its
    // statements would otherwise fail only at the first save, or write nothing.
    void tableStatementsRefuseNamesTheDatabaseLacks_data() {
        QTest::addColumn<QString>("table");
        QTest::addColumn<QStringList>("keys");
        QTest::addColumn<QString>("named");
        QTest::newRow("no such table") << "T_NOBODY" << QStringList{"ID"} << "no table T_NOBODY";
        // Two of the three keys are missing and the message names both, leaving out ID, which
        // exists.
        QTest::newRow("no such key") << "T_PEOPLE" << QStringList{"ID", "CODE", "SERIAL"}
                                     << "T_PEOPLE has no column CODE, SERIAL";
    }
    void tableStatementsRefuseNamesTheDatabaseLacks() {
        QFETCH(QString, table);
        QFETCH(QStringList, keys);
        QFETCH(QString, named);
        TUpdateSQL u;
        try {
            u.BuildForTable(m_db->database(), table, keys);
            // Reached only if no exception came. Without it, names that were wrongly accepted
            // would slip past the comparison in the handler.
            QFAIL("the statements were made");
        } catch (const EUndeclaredName& error) {
            QCOMPARE(error.message(), named);
        }
        // The refusal comes before any statement is set, so the object is not left half built.
        QCOMPARE(u.ModifySQL, QStringList());
        // A key is the column however its case is written, as SQLite reads it.
        QCOMPARE(u.BuildForTable(m_db->database(), "t_people", {"id"}).value(0), QString("ID"));
    }

    // Caches a change of 001, a new 004 and a new row that takes the existing key 002. The first
    // two would succeed alone, so this shows that an apply is written as a whole or not at all.
    void failedApplyWritesNothingAndKeepsAllPending() {
        TUpdateSQL u;
        auto q = cachedQuery(u);
        q->Open();
        q->Edit();
        q->FieldByName("NAME")->SetAsString("甲");
        q->Post();
        q->Append();
        q->FieldByName("ID")->SetAsString("004");
        q->Post();
        // The third change collides with an existing key.
        q->Append();
        q->FieldByName("ID")->SetAsString("002");
        q->Post();
        QVERIFY_THROWS_EXCEPTION(EDBEngineError, q->ApplyUpdates());
        QCOMPARE(name("001"), QString("张三"));
        // The insert of 004 came before the failing one and must have been undone with it.
        QCOMPARE(m_db->count("SELECT COUNT(*) FROM T_PEOPLE"), 3);
        QVERIFY(q->UpdatesPending());
        // The failing record is current; mend it and the same apply writes all three.
        QCOMPARE(q->FieldByName("ID")->AsString(), QString("002"));
        q->Edit();
        q->FieldByName("ID")->SetAsString("005");
        q->Post();
        q->ApplyUpdates();
        QCOMPARE(name("001"), QString("甲"));
        // The three rows of the start plus 004 and 005. The mended record is still applied as an
        // insert, though it was edited after its first post.
        QCOMPARE(m_db->count("SELECT COUNT(*) FROM T_PEOPLE"), 5);
    }

    // Window code can tell a duplicate key by the engine's error code instead of reading the
    // message. The test posts a second 001 without a cache, so the error comes straight out of
    // Post.
    void keyViolationMapsToTheEngineCode() {
        auto q = query();
        q->Open();
        q->Append();
        q->FieldByName("ID")->SetAsString("001");
        try {
            q->Post();
            QFAIL("a duplicate key was posted");
        } catch (const EDBEngineError& e) {
            QCOMPARE(e.entries().first().errorCode, EDBEngineError::KeyViolation);
            QCOMPARE(e.entries().first().nativeError, 0);
        }
        // The refused row is still being inserted, so what was typed is kept and can be mended or
        // cancelled.
        QCOMPARE(q->State(), TDataSetState::dsInsert);
    }

    // Row 002 is given the taken key 003. The handler opens the failing record for editing and
    // aborts, so that after the apply has ended the user stands in that record with the typed
    // values.
    void updateErrorHandlerCanReturnTheRecordToEdit() {
        TUpdateSQL u;
        auto q = cachedQuery(u);
        int calls = 0;
        q->OnUpdateError = [&calls](TDataSet& ds, const EDatabaseError&, TUpdateKind kind,
                                    TUpdateAction& action) {
            ++calls;
            QCOMPARE(kind, TUpdateKind::ukModify);
            ds.Edit();
            // Aborting makes the apply raise EAbort instead of the database error, because the
            // handler has already dealt with it.
            action = TUpdateAction::uaAbort;
        };
        q->Open();
        q->Next();
        q->Edit();
        q->FieldByName("ID")->SetAsString("003");
        q->Post();
        QVERIFY_THROWS_EXCEPTION(EAbort, q->ApplyUpdates());
        QCOMPARE(calls, 1);
        QCOMPARE(q->State(), TDataSetState::dsEdit);
        QCOMPARE(q->FieldByName("ID")->AsString(), QString("003"));
        q->FieldByName("ID")->SetAsString("007");
        // The new key 007 has not been posted by the test. The apply must take the open edit
        // along, or the row would not be found under 007 below.
        q->ApplyUpdates();
        QCOMPARE(name("007"), QString("李四"));
    }

    // Row 001 is given the taken key 003 and row 002 a new name. Skipping passes over the first
    // and still writes the second, unlike a failed apply without a handler, which writes nothing.
    void skippedUpdateStaysPendingAndTheApplySaysSo() {
        TUpdateSQL u;
        auto q = cachedQuery(u);
        q->OnUpdateError = [](TDataSet&, const EDatabaseError&, TUpdateKind, TUpdateAction& action) {
            action = TUpdateAction::uaSkip;
        };
        q->Open();
        q->Edit();
        q->FieldByName("ID")->SetAsString("003"); // taken
        q->Post();
        q->Next();
        q->Edit();
        q->FieldByName("NAME")->SetAsString("写了");
        q->Post();
        // The result is the only sign of the skipped row, as no exception is raised. A caller that
        // ignores it would take all changes for written.
        QVERIFY(!q->ApplyUpdates());
        QCOMPARE(name("002"), QString("写了"));
        QVERIFY(q->UpdatesPending());
        q->First();
        QCOMPARE(q->UpdateStatus(), TUpdateStatus::usModified);
        // Mended, the change that was skipped is written by the next apply, and only it.
        q->Edit();
        q->FieldByName("ID")->SetAsString("008");
        q->Post();
        QVERIFY(q->ApplyUpdates());
        QVERIFY(!q->UpdatesPending());
        // The row still stood under 001 in the table, so the mended change has to be looked for by
        // that first key and not by the refused 003.
        QCOMPARE(name("008"), QString("张三"));
        QCOMPARE(m_db->count("SELECT COUNT(*) FROM T_PEOPLE"), 3);
    }

    void deletedRowsAreAppliedAndCancelledUpdatesRestore() {
        TUpdateSQL u;
        auto q = cachedQuery(u);
        q->Open();
        // After the delete the next row, 002, becomes current, and the edit below works on it.
        q->Delete();
        q->Edit();
        q->FieldByName("NAME")->SetAsString("改");
        q->Post();
        // A deleted row leaves the count at once, though the table still holds it until the apply.
        QCOMPARE(q->RecordCount(), 2);
        // Undoes both kinds of change: the deleted 001 comes back and 002 gets its old name again.
        q->CancelUpdates();
        QCOMPARE(q->RecordCount(), 3);
        QVERIFY(!q->UpdatesPending());
        QVERIFY(q->Locate("ID", QString("002")));
        QCOMPARE(q->FieldByName("NAME")->AsString(), QString("李四"));
        // The restored row is back in first place, and deleting it again checks that it can go
        // through a real apply after having been cancelled.
        q->First();
        q->Delete();
        q->ApplyUpdates();
        QCOMPARE(m_db->count("SELECT COUNT(*) FROM T_PEOPLE WHERE ID = '001'"), 0);
    }

    // Covers windows that write a row with their own statement and then bring the dataset into
    // line. PostCommitted and DeleteCommitted finish the change in the dataset without leaving it
    // pending.
    void rowsWrittenByStatementAreNotAppliedAgain() {
        TUpdateSQL u;
        auto q = cachedQuery(u);
        q->Open();
        q->Edit();
        q->FieldByName("NAME")->SetAsString("已写");
        // The table is written first, and the dataset is told afterwards that its edit is already
        // stored.
        m_db->exec("UPDATE T_PEOPLE SET NAME = '已写' WHERE ID = '001'");
        q->PostCommitted();
        QVERIFY(!q->UpdatesPending());
        m_db->exec("DELETE FROM T_PEOPLE WHERE ID = '002'");
        q->Next();
        q->DeleteCommitted();
        QVERIFY(!q->UpdatesPending());
        // Nothing is pending, so this apply must leave the two remaining rows as they are.
        q->ApplyUpdates();
        QCOMPARE(m_db->count("SELECT COUNT(*) FROM T_PEOPLE"), 2);
    }

    // In the lists "state" and "update" come from an attached data link and the other names from
    // the dataset's own handlers. Sharing one list shows how the two are interleaved.
    void eventsFireInTheEngineOrder_data() {
        QTest::addColumn<QString>("operation");
        QTest::addColumn<QStringList>("events");
        QTest::newRow("open") << "open" << QStringList{"BeforeOpen", "state", "AfterOpen", "AfterScroll"};
        QTest::newRow("append") << "append" << QStringList{"BeforeInsert", "BeforeScroll", "state",
                                                           "OnNewRecord",  "AfterInsert",  "AfterScroll"};
        QTest::newRow("edit") << "edit" << QStringList{"BeforeEdit", "state", "AfterEdit"};
        // The link is asked for its data before BeforePost runs, so that the handler already sees
        // what was typed in the controls.
        QTest::newRow("post") << "post" << QStringList{"update", "BeforePost", "state", "AfterPost"};
        // Cancelling an edit asks the link for no data and fires no scroll, since the same record
        // stays current.
        QTest::newRow("cancel") << "cancel" << QStringList{"BeforeCancel", "state", "AfterCancel"};
        QTest::newRow("delete") << "delete"
                                << QStringList{"BeforeDelete", "BeforeScroll", "AfterDelete", "AfterScroll"};
        QTest::newRow("next") << "next" << QStringList{"BeforeScroll", "AfterScroll"};
        // The list is that of edit, then post, then next, one after the other: moving away saves
        // the edit first.
        QTest::newRow("move while editing posts first")
            << "editnext"
            << QStringList{"BeforeEdit", "state",     "AfterEdit",    "update",     "BeforePost",
                           "state",      "AfterPost", "BeforeScroll", "AfterScroll"};
        QTest::newRow("close") << "close" << QStringList{"BeforeClose", "state", "AfterClose"};
    }
    void eventsFireInTheEngineOrder() {
        QFETCH(QString, operation);
        QFETCH(QStringList, events);
        auto q = query();
        QStringList seen;
        // Stands in for a data-aware control and notes two of its notifications in the same list
        // the handlers write to.
        struct Spy : TDataLink {
            QStringList* seen;
            void DataSetStateChanged() override { seen->append("state"); }
            void UpdateData() override { seen->append("update"); }
        } spy;
        spy.seen = &seen;
        q->AddDataLink(&spy);
        // Makes a handler that adds its name to the list. Only the pointer to the name is
        // captured, which holds because string literals are passed.
        auto log = [&seen](const char* name) { return [&seen, name](TDataSet&) { seen << name; }; };
        q->BeforeOpen = log("BeforeOpen");
        q->AfterOpen = log("AfterOpen");
        q->BeforeClose = log("BeforeClose");
        q->AfterClose = log("AfterClose");
        q->BeforeInsert = log("BeforeInsert");
        q->OnNewRecord = log("OnNewRecord");
        q->AfterInsert = log("AfterInsert");
        q->BeforeEdit = log("BeforeEdit");
        q->AfterEdit = log("AfterEdit");
        q->BeforePost = log("BeforePost");
        q->AfterPost = log("AfterPost");
        q->BeforeCancel = log("BeforeCancel");
        q->AfterCancel = log("AfterCancel");
        q->BeforeDelete = log("BeforeDelete");
        q->AfterDelete = log("AfterDelete");
        q->BeforeScroll = log("BeforeScroll");
        q->AfterScroll = log("AfterScroll");
        if (operation != "open")
            q->Open();
        // Post and cancel need an edit already under way, and its events belong to the
        // preparation.
        if (operation == "post" || operation == "cancel")
            q->Edit();
        if (operation == "post")
            q->FieldByName("NAME")->SetAsString("新");
        // Drops the events of the preparation, so that the list compared below holds those of the
        // tested operation alone.
        seen.clear();
        if (operation == "open")
            q->Open();
        else if (operation == "append")
            q->Append();
        else if (operation == "edit")
            q->Edit();
        else if (operation == "post")
            q->Post();
        else if (operation == "cancel")
            q->Cancel();
        else if (operation == "delete")
            q->Delete();
        else if (operation == "next")
            q->Next();
        else if (operation == "close")
            q->Close();
        else if (operation == "editnext") {
            // This edit comes after the list was cleared, as its events are part of what the row
            // expects.
            q->Edit();
            q->FieldByName("NAME")->SetAsString("新");
            q->Next();
        }
        QCOMPARE(seen, events);
        q->RemoveDataLink(&spy);
    }

    // A Before handler can veto an operation by raising EAbort, which passes through to the
    // caller. The veto comes before any change, so the dataset stays in browse state.
    void beforeHandlerAbortLeavesTheStateUnchanged() {
        auto q = query();
        q->BeforeEdit = [](TDataSet&) { Abort(); };
        q->BeforeInsert = [](TDataSet&) { Abort(); };
        q->Open();
        QVERIFY_THROWS_EXCEPTION(EAbort, q->Edit());
        QCOMPARE(q->State(), TDataSetState::dsBrowse);
        QVERIFY_THROWS_EXCEPTION(EAbort, q->Append());
        QCOMPARE(q->State(), TDataSetState::dsBrowse);
        // The refused append must not leave an empty fourth row behind.
        QCOMPARE(q->RecordCount(), 3);
    }

    // While controls are disabled the link hears nothing; what happened meanwhile is told in
    // summary once they are enabled again.
    void disabledControlsHearOneRefreshWhenEnabled() {
        auto q = query();
        struct Counter : TDataLink {
            int changed = 0, scrolled = 0, state = 0;
            void DataSetChanged() override { ++changed; }
            void DataSetScrolled() override { ++scrolled; }
            void DataSetStateChanged() override { ++state; }
        } counter;
        q->AddDataLink(&counter);
        q->Open();
        // Opening already notified the link, so the counts start again from zero.
        counter.changed = counter.scrolled = counter.state = 0;
        q->DisableControls();
        // The calls nest. Two disables need two enables, and the first enable below must still be
        // silent.
        q->DisableControls();
        q->Next();
        q->Edit();
        q->Cancel();
        q->EnableControls();
        QCOMPARE(counter.changed, 0);
        q->EnableControls();
        // The move, the edit and the cancel become one full refresh. The scroll is not told by
        // itself, and the two changes of state, into edit and back, are told as one.
        QCOMPARE(counter.changed, 1);
        QCOMPARE(counter.scrolled, 0);
        QCOMPARE(counter.state, 1);
        q->RemoveDataLink(&counter);
    }

    // The lookup takes AGE of each person as the key of a class. CLASS_ID is a text column here,
    // so the number 12 has to match the text '12'.
    void lookupFieldShowsTheOtherDatasetsValue() {
        m_db->exec("CREATE TABLE T_CLASS (CLASS_ID VARCHAR(9), CLASS_NAME VARCHAR(20));"
                   "INSERT INTO T_CLASS VALUES ('12', '一年级一班');"
                   "INSERT INTO T_CLASS VALUES ('13', '一年级二班')");
        // Declared before the query that looks into it, so it is destroyed after it.
        auto classes = query("SELECT * FROM T_CLASS");
        classes->Open();
        auto q = query();
        // Added before Open: the new field, its key field in this query, then the other dataset
        // with its key and result fields.
        q->AddLookupField("CLASS_NAME", "AGE", classes.get(), "CLASS_ID", "CLASS_NAME");
        q->Open();
        QCOMPARE(q->FieldByName("CLASS_NAME")->AsString(), QString("一年级一班"));
        q->Next();
        QCOMPARE(q->FieldByName("CLASS_NAME")->AsString(), QString("一年级二班"));
        q->Next();
        // The third person is 11 and there is no such class. A key without a match gives empty
        // text, not an error.
        QCOMPARE(q->FieldByName("CLASS_NAME")->AsString(), QString());
        // The other dataset's current row does not move.
        QCOMPARE(classes->RecNo(), 1);
    }

    // The lookup values come from an index of the other dataset, which follows its changes.
    void lookupFieldFollowsChangesOfTheOtherDataset() {
        m_db->exec("CREATE TABLE T_CLASS (CLASS_ID INTEGER, CLASS_NAME VARCHAR(20));"
                   "INSERT INTO T_CLASS VALUES (12, '一年级一班');"
                   "INSERT INTO T_CLASS VALUES (12, '重复的键取第一行');"
                   "INSERT INTO T_CLASS VALUES (13, '一年级二班')");
        auto classes = query("SELECT * FROM T_CLASS");
        classes->Open();
        auto q = query();
        q->AddLookupField("CLASS_NAME", "AGE", classes.get(), "CLASS_ID", "CLASS_NAME");
        q->Open();
        const TField* lookup = q->FieldByName("CLASS_NAME");
        // RowText reads a given row, counted from 0, without moving to it. Rows 0, 1 and 2 have
        // the ages 12, 13 and 11, and of the two classes 12 the first one counts.
        QCOMPARE(q->RowText(0, lookup), QString("一年级一班"));
        QCOMPARE(q->RowText(2, lookup), QString());
        classes->Append();
        classes->FieldByName("CLASS_ID")->SetAsString("11");
        classes->FieldByName("CLASS_NAME")->SetAsString("新班");
        classes->Post();
        // Before the append the key 11 had no match, so an index kept from the earlier reads would
        // still give empty text.
        QCOMPARE(q->RowText(2, lookup), QString("新班"));
        QVERIFY(classes->Locate("CLASS_ID", 13));
        classes->Edit();
        classes->FieldByName("CLASS_NAME")->SetAsString("改名");
        // The change is visible before it is posted: the lookup follows the values in the edit,
        // not only the stored ones.
        QCOMPARE(q->RowText(1, lookup), QString("改名"));
        classes->Post();
        classes->First();
        classes->Delete();
        // With the first class 12 deleted, the second row of the same key takes its place.
        QCOMPARE(q->RowText(0, lookup), QString("重复的键取第一行"));
        classes->Close();
        // A closed dataset has no values to offer, so the lookup falls back to empty text instead
        // of showing old ones.
        QCOMPARE(q->RowText(0, lookup), QString());
        m_db->exec("UPDATE T_CLASS SET CLASS_NAME = '重开' WHERE CLASS_ID = 12");
        classes->Open();
        // The table was changed while the dataset was closed, so the text must come from the rows
        // read anew.
        QCOMPARE(q->RowText(0, lookup), QString("重开"));
        // A key that reads as the same number finds the row, as a search does.
        QCOMPARE(classes->Lookup("CLASS_ID", {QString("13")}, "CLASS_NAME").toString(), QString("改名"));
        // Several key fields; a wanted empty text finds a row whose key is null.
        m_db->exec("INSERT INTO T_CLASS VALUES (14, NULL)");
        classes->Close();
        classes->Open();
        // Key fields are separated by semicolons, and the wanted values stand in the same order.
        QCOMPARE(classes->Lookup("CLASS_ID;CLASS_NAME", {13, QString("改名")}, "CLASS_ID").toInt(), 13);
        // Class 12 exists and so does the name, but in different rows. All the keys have to match
        // in one row.
        QVERIFY(classes->Lookup("CLASS_ID;CLASS_NAME", {12, QString("改名")}, "CLASS_ID").isNull());
        QCOMPARE(classes->Lookup("CLASS_ID;CLASS_NAME", {14, QString()}, "CLASS_ID").toInt(), 14);
        QCOMPARE(classes->Lookup("CLASS_NAME", {QString("")}, "CLASS_ID").toInt(), 14);
        QVERIFY(classes->Lookup("CLASS_NAME", {QString("无此班")}, "CLASS_ID").isNull());
    }

    void parametersAreBoundByName() {
        auto q = query("SELECT * FROM T_PEOPLE WHERE NAME = :NAME OR ID = :id");
        q->ParamByName("NAME") = QString("李四");
        // The statement writes :id and the value is set under ID, so names match in either case.
        // The value would make the condition true for every row if it were pasted into the text;
        // bound, it is compared as one odd key, and only 李四 is found by name.
        q->ParamByName("ID") = QString("x' OR '1'='1");
        q->Open();
        QCOMPARE(q->RecordCount(), 1);
        QCOMPARE(q->FieldByName("ID")->AsString(), QString("002"));
    }

    void fieldOrderCanBeChanged() {
        auto q = query();
        q->Open();
        // AGE moves to the front and pushes ID from 0 to 1. The value must move with its field, so
        // AGE still reads 12 and not the first column's text.
        q->FieldByName("AGE")->SetIndex(0);
        QCOMPARE(q->Fields(0)->FieldName(), QString("AGE"));
        QCOMPARE(q->Fields(1)->FieldName(), QString("ID"));
        QCOMPARE(q->FieldByName("ID")->Index(), 1);
        QCOMPARE(q->FieldByName("AGE")->AsInteger(), 12);
    }

    // Checks both orders of destruction: a link that goes before its dataset, and a dataset that
    // goes before its link.
    void linksAndDatasetsMayGoInEitherOrder() {
        struct Link : TDataLink {
            int destroyed = 0;
            void DataSetDestroyed() override { ++destroyed; }
        };
        Link outlives;
        {
            auto q = query();
            outlives.LinkTo(q.get());
            QCOMPARE(outlives.LinkedDataSet(), q.get());
            {
                Link shortLived;
                shortLived.LinkTo(q.get());
            }
            // The link that went is no longer told anything.
            q->Open();
        }
        // The dataset went at the end of the block above. It told the surviving link once and
        // cleared its pointer, so the link cannot reach a dataset that no longer exists.
        QCOMPARE(outlives.destroyed, 1);
        QCOMPARE(outlives.LinkedDataSet(), nullptr);
    }

    // The query object survives the closing and is merely inactive, so its owner can still use and
    // destroy it.
    void closingTheDatabaseClosesItsDatasets() {
        auto q = query();
        q->Open();
        m_db->database().closeDataSets();
        QVERIFY(!q->Active());
    }
};

// Q_OBJECT stands in a source file here, so the code moc generates for the class is included at
// the end, after the class is complete.
QV_TEST_GUILESS_MAIN(TestDataSet)
#include "tst_dataset.moc"
