#include "platform/db/DbErrors.h"
#include "platform/db/TDatabase.h"
#include "platform/db/TSession.h"
#include "platform/db/TTransaction.h"
#include "tests/support/FileSizeLimit.h"
#include "tests/support/TestDatabase.h"
#include "tests/support/TestMain.h"

#include <QDir>
#include <QFile>
#include <QTest>
#include <optional>

class TestDatabaseConnection : public QObject {
    Q_OBJECT

    // An empty file of the name in the test database's DataFile.
    static QString emptyDataFile(const TestDatabase& db, const QString& name) {
        QDir().mkpath(db.dataFolder() + "/DataFile");
        QFile f(db.dataFolder() + "/DataFile/" + name);
        f.open(QIODevice::WriteOnly);
        return f.fileName();
    }

private Q_SLOTS:
    void opensByNameFromTheAlias() {
        TestDatabase db;
        QVERIFY2(db.isValid(), qPrintable(db.error()));
        TDatabase& main = TDatabase::byName(TSession::MainDatabaseName);
        QCOMPARE(QDir(main.folder()).absolutePath(), QDir(db.databaseFolder()).absolutePath());
        QCOMPARE(TSession::aliasFailure(TSession::MainAlias), QString());
        QCOMPARE(db.value("PRAGMA journal_mode").toString(), QString("delete"));
    }

    // While a backup or restore holds the database unavailable, the open connection is closed
    // and no caller opens it again; afterwards it opens as before.
    void unavailableDatabaseRefusesToOpen() {
        TestDatabase db;
        QVERIFY2(db.isValid(), qPrintable(db.error()));
        TDatabase::byName(TSession::MainDatabaseName);
        {
            const TDatabase::TUnavailable unavailable;
            QVERIFY(!TDatabase::find(TSession::MainDatabaseName));
            QVERIFY_THROWS_EXCEPTION(EDBEngineError, TDatabase::byName(TSession::MainDatabaseName));
            QVERIFY_THROWS_EXCEPTION(EDBEngineError,
                                     TDatabase::open(TSession::MainDatabaseName, TSession::MainAlias));
            QVERIFY(!TDatabase::find(TSession::MainDatabaseName));
        }
        QCOMPARE(db.count("SELECT COUNT(*) FROM SYS_COMPANY_TABLE WHERE COMPANY_ID = 'G001'"), 1);
    }

    void missingAliasOrFileIsAnOpenError() {
        TestDatabase db;
        TDatabase::closeAll();
        QFile::remove(TSession::databaseFile(db.databaseFolder()));
        QCOMPARE(TSession::aliasFailure(TSession::MainAlias),
                 QString("不能打开数据库文件“%1”：文件或文件夹不存在")
                     .arg(QDir::toNativeSeparators(TSession::databaseFile(db.databaseFolder()))));
        try {
            TDatabase::byName(TSession::MainDatabaseName);
            QFAIL("opened a missing database");
        } catch (const EDBEngineError& e) {
            QCOMPARE(e.entries().first().errorCode, EDBEngineError::OpenFailed);
        }
        // SQLite must not have made an empty file in its place.
        QVERIFY(!QFile::exists(TSession::databaseFile(db.databaseFolder())));
    }

    void closedConnectionOpensAgainOnNextUse() {
        TestDatabase db;
        db.exec("CREATE TABLE T_X (A VARCHAR(4)); INSERT INTO T_X VALUES ('1')");
        db.database().close();
        QCOMPARE(db.count("SELECT COUNT(*) FROM T_X"), 1);
    }

    void transactionsRollBackUnlessCommitted() {
        TestDatabase db;
        db.exec("CREATE TABLE T_X (A VARCHAR(4))");
        {
            TTransaction outer(db.database());
            db.database().exec("INSERT INTO T_X VALUES ('1')");
            {
                TTransaction inner(db.database());
                db.database().exec("INSERT INTO T_X VALUES ('2')");
            }
            {
                TTransaction inner(db.database());
                db.database().exec("INSERT INTO T_X VALUES ('3')");
                inner.commit();
            }
            outer.commit();
        }
        QCOMPARE(db.count("SELECT COUNT(*) FROM T_X"), 2);
        QCOMPARE(db.count("SELECT COUNT(*) FROM T_X WHERE A = '2'"), 0);
        {
            TTransaction t(db.database());
            db.database().exec("DELETE FROM T_X");
        }
        QCOMPARE(db.count("SELECT COUNT(*) FROM T_X"), 2);
        QVERIFY(!db.database().inTransaction());
    }

    // Files that belong to deleted rows go only once the rows are gone for good.
    void filesAreRemovedOnlyAfterTheCommit() {
        TestDatabase db;
        const auto file = [&db](const QString& name) { return emptyDataFile(db, name); };
        const QString committed = file("a.jpg"), rolledBack = file("b.jpg"), innerUndone = file("c.jpg"),
                      innerKept = file("d.jpg");
        {
            TTransaction t(db.database());
            t.removeFileAfterCommit(committed);
            {
                TTransaction inner(db.database());
                db.database().removeFileAfterCommit(innerUndone);
            }
            {
                TTransaction inner(db.database());
                inner.removeFileAfterCommit(innerKept);
                inner.commit();
            }
            QVERIFY(QFile::exists(committed));
            QVERIFY(QFile::exists(innerKept));
            t.commit();
        }
        QVERIFY(!QFile::exists(committed));
        QVERIFY(!QFile::exists(innerKept));
        QVERIFY(QFile::exists(innerUndone));
        {
            TTransaction t(db.database());
            t.removeFileAfterCommit(rolledBack);
        }
        QVERIFY(QFile::exists(rolledBack));
        // The next transaction does not inherit what the rolled-back one named.
        {
            TTransaction t(db.database());
            t.commit();
        }
        QVERIFY(QFile::exists(rolledBack));
        // Outside a transaction there is no commit to wait for: naming a file is a mistake.
        QVERIFY_THROWS_EXCEPTION(EDatabaseError, db.database().removeFileAfterCommit(rolledBack));
        QVERIFY(QFile::exists(rolledBack));
    }

    // Files written for the rows a transaction adds go with its rollback, of the whole or of the
    // savepoint that named them, and stay once it commits.
    void filesWrittenForRowsGoWithARollback() {
        TestDatabase db;
        const auto file = [&db](const QString& name) { return emptyDataFile(db, name); };
        const QString rolledBack = file("a.jpg"), innerUndone = file("b.jpg"), committed = file("c.jpg");
        {
            TTransaction t(db.database());
            db.database().removeFileAfterRollback(rolledBack);
        }
        QVERIFY(!QFile::exists(rolledBack));
        {
            TTransaction t(db.database());
            {
                TTransaction inner(db.database());
                db.database().removeFileAfterRollback(innerUndone);
            }
            QVERIFY(!QFile::exists(innerUndone));
            {
                TTransaction inner(db.database());
                db.database().removeFileAfterRollback(committed);
                inner.commit();
            }
            t.commit();
        }
        QVERIFY(QFile::exists(committed));
        QVERIFY_THROWS_EXCEPTION(EDatabaseError, db.database().removeFileAfterRollback(committed));
    }

    // A write the disk refuses inside a transaction makes SQLite roll the whole of it back: the
    // statements that follow are refused with the failure's cause rather than each written on
    // its own, and the transaction's commit fails; after it the database writes again.
    void statementsAfterARolledBackTransactionAreRefused() {
        TestDatabase db;
        db.exec("CREATE TABLE T_R (R VARCHAR(8))");
        TDatabase& database = db.database();
        QString cause;
        {
            TTransaction transaction(database);
            {
                const FileSizeLimit noRoom(0);
                QVERIFY_THROWS_EXCEPTION(EDBEngineError, database.exec("INSERT INTO T_R VALUES ('first')"));
            }
            try {
                database.exec("INSERT INTO T_R VALUES ('second')");
            } catch (const EDBEngineError& error) {
                cause = DatabaseWriteFailure(error);
            }
            QVERIFY_THROWS_EXCEPTION(EDBEngineError, transaction.commit());
        }
        QCOMPARE(cause, QString("数据库“%1”不能写入：文件超过了系统允许的大小").arg(database.filePath()));
        QCOMPARE(db.count("SELECT COUNT(*) FROM T_R"), 0);
        QVERIFY(!database.inTransaction());
        database.exec("INSERT INTO T_R VALUES ('third')");
        QCOMPARE(db.count("SELECT COUNT(*) FROM T_R"), 1);
    }

    // A write within a transaction that meets its file gone from the path is said by what went:
    // the file, when another took its name in the folder the program holds (another copy's
    // restore), or the folder.
    void replacedWithinATransactionSaysWhatWent_data() {
        QTest::addColumn<bool>("folderMoved");
        QTest::newRow("another file at the path") << false;
        QTest::newRow("the folder renamed aside") << true;
    }
    void replacedWithinATransactionSaysWhatWent() {
        QFETCH(bool, folderMoved);
        TestDatabase db;
        QVERIFY2(db.isValid(), qPrintable(db.error()));
        db.exec("CREATE TABLE T_M (M VARCHAR(8))");
        TDatabase::closeAll();
        QVERIFY(!TSession::holdAlias(TSession::MainAlias).isEmpty());
        TDatabase& database = db.database();
        const QString folder = db.databaseFolder();
        const QString file = database.filePath();
        QString cause;
        {
            TTransaction transaction(database);
            if (folderMoved) {
                QVERIFY(QDir().rename(folder, folder + QStringLiteral(".aside")));
            } else {
                QVERIFY(QFile::copy(file, file + QStringLiteral(".restored")));
                QVERIFY(QFile::rename(file, file + QStringLiteral(".old")));
                QVERIFY(QFile::rename(file + QStringLiteral(".restored"), file));
            }
            try {
                database.exec("INSERT INTO T_M VALUES ('m')");
            } catch (const EDBEngineError& error) {
                cause = DatabaseWriteFailure(error);
            }
        }
        TDatabase::closeAll();
        if (folderMoved)
            QVERIFY(QDir().rename(folder + QStringLiteral(".aside"), folder));
        QCOMPARE(cause, folderMoved ? DatabaseFolderMovedText(folder) : DatabaseFileReplacedText(file));
    }

    void quotedAndChineseValuesSurviveBoundStatements() {
        TestDatabase db;
        db.exec("CREATE TABLE T_X (A VARCHAR(20))");
        db.database().exec("INSERT INTO T_X VALUES (?)", {QString("O'Neil 王小明")});
        QCOMPARE(db.value("SELECT A FROM T_X").toString(), QString("O'Neil 王小明"));
        QCOMPARE(db.database()
                     .exec("SELECT COUNT(*) FROM T_X WHERE A = :a", QVariantHash{{"a", "O'Neil 王小明"}})
                     .next(),
                 true);
    }

    void sqliteErrorsMapToEngineCodes_data() {
        QTest::addColumn<QString>("sql");
        QTest::addColumn<uint>("code");
        QTest::addColumn<bool>("native");
        QTest::newRow("duplicate key")
            << "INSERT INTO T_K VALUES ('a')" << uint(EDBEngineError::KeyViolation) << false;
        QTest::newRow("syntax error is unlisted") << "SELEKT 1" << 0u << true;
    }
    void sqliteErrorsMapToEngineCodes() {
        QFETCH(QString, sql);
        QFETCH(uint, code);
        QFETCH(bool, native);
        TestDatabase db;
        db.exec("CREATE TABLE T_K (K VARCHAR(4) PRIMARY KEY); INSERT INTO T_K VALUES ('a')");
        try {
            db.database().exec(sql);
            QFAIL("no error");
        } catch (const EDBEngineError& e) {
            QCOMPARE(e.entries().size(), 1);
            QCOMPARE(e.entries().first().errorCode, code);
            QCOMPARE(e.entries().first().nativeError != 0, native);
        }
    }

    // A write the database cannot take names the database's file and the system's reason, a full
    // database as a full disk; nothing of the statement is stored. Any other error says nothing
    // of the disk.
    // A failure of the disk is said as a failed read or a failed write, as SQLite's code tells.
    void diskFailureSaysReadOrWrite_data() {
        QTest::addColumn<int>("code");
        QTest::addColumn<QString>("said");
        QTest::newRow("a read") << (10 | (1 << 8)) << "数据库“?”不能读取：坏";
        QTest::newRow("a short read") << (10 | (2 << 8)) << "数据库“?”不能读取：坏";
        QTest::newRow("a write") << (10 | (3 << 8)) << "数据库“?”不能写入：坏";
        QTest::newRow("a full database") << 13 << "数据库“?”不能写入：磁盘已满";
    }
    void diskFailureSaysReadOrWrite() {
        QFETCH(int, code);
        QFETCH(QString, said);
        const EDBEngineError error = EDBEngineError::fromSqlite(code, QStringLiteral("坏"));
        QCOMPARE(DatabaseWriteFailure(error), said);
        QCOMPARE(error.cause(), said);
    }

    // What is no fault of the record has words of its own, whichever SQLite code it comes as:
    // another copy at work, a damaged file, a folder moved away. None is the old engine's "table
    // busy" or a read-only file.
    void refusalNamesWhatWasRefused_data() {
        QTest::addColumn<int>("code");
        QTest::addColumn<QString>("said");
        const QString busy =
            QStringLiteral("数据库“?”正被本程序的另一个副本使用（导入、备份或清理），请稍后再试");
        QTest::newRow("busy") << 5 << busy;
        QTest::newRow("busy recovering") << (5 | (1 << 8)) << busy;
        QTest::newRow("locked") << 6 << busy;
        const QString damaged = QStringLiteral(
            "数据库“?”已损坏，不能读取\n请先将数据库文件夹复制一份，再用系统管理菜单下的数据修复");
        QTest::newRow("damaged") << 11 << damaged;
        QTest::newRow("not a database") << 26 << damaged;
        QTest::newRow("moved") << (8 | (4 << 8)) << DatabaseFolderMovedText(QStringLiteral("?"));
        QTest::newRow("a read-only file") << 8 << QStringLiteral("数据库“?”不能写入：数据库文件是只读的");
    }
    void refusalNamesWhatWasRefused() {
        QFETCH(int, code);
        QFETCH(QString, said);
        const EDBEngineError error = EDBEngineError::fromSqlite(code, QStringLiteral("坏"));
        QCOMPARE(DatabaseWriteFailure(error), said);
    }

    void failedWriteNamesTheFileAndTheReason_data() {
        QTest::addColumn<bool>("full");
        QTest::addColumn<QString>("reason");
        QTest::newRow("no page left") << true << "磁盘已满";
        QTest::newRow("the file may not grow") << false << "文件超过了系统允许的大小";
    }
    void failedWriteNamesTheFileAndTheReason() {
        QFETCH(bool, full);
        QFETCH(QString, reason);
        TestDatabase db;
        db.exec("CREATE TABLE T_B (B BLOB)");
        TDatabase& database = db.database();
        QSqlQuery pages = database.exec("PRAGMA page_count");
        QVERIFY(pages.next());
        if (full)
            database.exec("PRAGMA max_page_count = " + pages.value(0).toString());
        QString said;
        try {
            std::optional<FileSizeLimit> noGrowth;
            if (!full)
                noGrowth.emplace(0);
            database.exec("INSERT INTO T_B VALUES (randomblob(100000))");
        } catch (const EDBEngineError& e) {
            QCOMPARE(e.entries().first().errorCode, EDBEngineError::WriteFailed);
            said = DatabaseWriteFailure(e);
        }
        QCOMPARE(said, QString("数据库“%1”不能写入：%2").arg(database.filePath(), reason));
        QCOMPARE(db.count("SELECT COUNT(*) FROM T_B"), 0);
        try {
            database.exec("SELEKT 1");
        } catch (const EDBEngineError& e) {
            QCOMPARE(DatabaseWriteFailure(e), QString());
        }
    }
};

QV_TEST_GUILESS_MAIN(TestDatabaseConnection)
#include "tst_database.moc"
