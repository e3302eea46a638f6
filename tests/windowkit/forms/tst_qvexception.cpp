/*
 * Checks which message boxes HandleAppException shows for each kind of exception, and their exact
 * text. A test hands boxesFor a callable that throws; the helper catches the exception, passes it
 * to the handler and returns the recorded boxes as strings. Those lists are compared whole, so an
 * extra, missing or reordered box fails as surely as a wrong word. The table rows throw exceptions
 * made by hand, while the last two tests provoke real SQLite failures to cover the way from the
 * database to the user.
 */
#include "platform/base/Exceptions.h"
#include "platform/db/DbErrors.h"
#include "platform/db/TDatabase.h"
#include "tests/support/MessageRecorder.h"
#include "tests/support/TestDatabase.h"
#include "tests/support/TestMain.h"
#include "windowkit/forms/QVExceptionUnit.h"

#include <QSqlQuery>
#include <QTest>
#include <functional>
#include <stdexcept>

using Raise = std::function<void()>;
// Lets addColumn and QFETCH carry the callable in the test table. The macro specialises a Qt
// template, so it has to stand outside the anonymous namespace.
Q_DECLARE_METATYPE(Raise)

namespace {

// Builds an engine error with a single entry. Category and subcode are the high and low bytes of
// the code: 0x2601 is 9729 and splits into 38 and 1, the numbers the details box prints.
EDBEngineError engineError(unsigned code, int nativeError = 0,
                           const QString& message = QStringLiteral("engine text")) {
    DbEngineErrorEntry entry;
    entry.errorCode = code;
    entry.category = int(code >> 8);
    entry.subCode = int(code & 0xFF);
    entry.nativeError = nativeError;
    entry.message = message;
    return EDBEngineError(message, {entry});
}

// The boxes the handler shows for what the action raises, as "caption|text".
QStringList boxesFor(const Raise& raise) {
    MessageRecorder recorder;
    try {
        // An action that returns normally skips the handler and yields an empty list.
        raise();
    } catch (const std::exception& error) {
        // Passed by reference, the exception keeps its dynamic type, which the handler needs to
        // word an EDatabaseError differently from a std::runtime_error.
        HandleAppException(error);
    }
    QStringList boxes;
    // Recording order is kept, because the rows with two boxes expect the prompt before the
    // details.
    for (const auto& m : recorder.messages())
        boxes << m.caption + QLatin1Char('|') + m.text;
    return boxes;
}

} // namespace

// Unhandled exceptions as the user meets them: one friendly prompt for the engine errors the
// program knows, a hint for typing errors, silence for the abort, and the details otherwise.
class TestQVException : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void messages_data() {
        QTest::addColumn<Raise>("raise");
        QTest::addColumn<QStringList>("boxes");
        const QString prompt = QStringLiteral("提示信息|");
        const QString error = QStringLiteral("错误信息|");
        // The code and native error are captured by value: the callable runs later, in messages(),
        // when this call's arguments are long gone.
        auto engine = [](unsigned code, int native = 0) {
            return Raise([code, native] { throw engineError(code, native); });
        };
        QTest::newRow("referenced row")
            << engine(0x2606) << QStringList{prompt + "其它的数据库表中存在对该纪录的引用,纪录不能删除"};
        QTest::newRow("open failed") << engine(0x2A12) << QStringList{prompt + "数据库打开过程发生错误"};
        QTest::newRow("duplicate key") << engine(0x2601) << QStringList{prompt + "数据库主键重复"};
        QTest::newRow("changed by another")
            << engine(0x2A0B)
            << QStringList{prompt + "数据已被其它用户修改,请重新查找刷新该记录,查看其它用户修改后的数据"};
        QTest::newRow("too large") << engine(0x272D) << QStringList{prompt + "数据太大,不能保存数据"};
        QTest::newRow("table busy") << engine(0x2803) << QStringList{prompt + "有未关闭的数据表"};
        QTest::newRow("unknown code: prompt and details")
            << engine(0x2222)
            << QStringList{prompt + "数据库操作错误",
                           error + "EDBEngineError:ErrorCode: (8738,34,34,0)\tengine text\r"};
        // The same code as "duplicate key", but the nonzero native error 19 makes it an unknown
        // one: the general prompt comes first, then the details with 19 in last place.
        QTest::newRow("known code from a server is not the known error")
            << engine(0x2601, 19)
            << QStringList{prompt + "数据库操作错误",
                           error + "EDBEngineError:ErrorCode: (9729,38,1,19)\tengine text\r"};
        // With no entry there is no code to look up, so the details heading appears alone, without
        // a prompt.
        QTest::newRow("engine error without entries")
            << Raise([] { throw EDBEngineError(QStringLiteral("x"), {}); })
            << QStringList{error + "EDBEngineError:ErrorCode:\t"};
        QTest::newRow("abort is silent") << Raise([] { Abort(); }) << QStringList{};
        // The next three rows throw the same class, so only the message text can select the hint.
        // A text that matches neither known pattern is shown unchanged under the prompt caption.
        QTest::newRow("date typed wrong")
            << Raise([] { throw EConvertError(QStringLiteral("'2024-13-40' is not a valid date")); })
            << QStringList{prompt + "请按格式YYYY-MM-DD 输入日期"};
        QTest::newRow("format mismatch") << Raise([] {
            throw EConvertError(QStringLiteral("Format '%d' invalid or incompatible with argument"));
        }) << QStringList{prompt + "指定的格式与参数类型不匹配!"};
        QTest::newRow("other conversion")
            << Raise([] { throw EConvertError(QStringLiteral("'abc' is not a valid integer value")); })
            << QStringList{prompt + "'abc' is not a valid integer value"};
        QTest::newRow("database error")
            << Raise([] { throw EDatabaseError(QStringLiteral("Field 'X' not found")); })
            << QStringList{error + "EDatabaseError:Field 'X' not found"};
        QTest::newRow("range error") << Raise([] {
            throw ERangeError(QStringLiteral("List index out of bounds (3)"));
        }) << QStringList{error + "ERangeError:List index out of bounds (3)"};
        // A plain Exception is shown without a class name in front, unlike its subclasses and the
        // std::runtime_error in the last row.
        QTest::newRow("the program's own message")
            << Raise([] { throw Exception(QStringLiteral("备份文件不能读")); })
            << QStringList{error + "备份文件不能读"};
        QTest::newRow("a file the disk refused, with its cause")
            << Raise([] {
                   throw EFCreateError(QStringLiteral("/data/db/T1"), QStringLiteral("File too large"),
                                       QStringLiteral("不能写入 /data/db/T1：文件超过了系统允许的大小"));
               })
            << QStringList{error + "EFCreateError:Cannot create file \"/data/db/T1\". File too large\n"
                                   "不能写入 /data/db/T1：文件超过了系统允许的大小"};
        QTest::newRow("anything else")
            << Raise([] { throw std::runtime_error("boom"); }) << QStringList{error + "Exception:boom"};
    }

    void messages() {
        QFETCH(Raise, raise);
        QFETCH(QStringList, boxes);
        QCOMPARE(boxesFor(raise), boxes);
    }

    // A friendly prompt keeps the next exception's details: the flag lives for one exception.
    void promptDoesNotSilenceTheNextError() {
        // Run only for its effect on the handler's state, so the returned boxes are dropped.
        boxesFor([] { throw engineError(0x2601); });
        QCOMPARE(boxesFor([] { throw EDatabaseError(QStringLiteral("later")); }),
                 QStringList{QStringLiteral("错误信息|EDatabaseError:later")});
    }

    // SQLite's own failures arrive at the user's words: a duplicate key in a real table.
    void realDuplicateKeyGetsItsPrompt() {
        TestDatabase db;
        QVERIFY2(db.isValid(), qPrintable(db.error()));
        db.exec(QStringLiteral("INSERT INTO SYS_USER_TABLE (USE_ID, USE_NAME) VALUES ('001', 'a')"));
        const QStringList boxes = boxesFor([&db] {
            // Only USE_ID repeats the row stored above; USE_NAME differs, so the clash comes from
            // the key.
            db.database().exec(
                QStringLiteral("INSERT INTO SYS_USER_TABLE (USE_ID, USE_NAME) VALUES ('001', 'b')"));
        });
        QCOMPARE(boxes, QStringList{QStringLiteral("提示信息|数据库主键重复")});
    }

    // A write the full database cannot take reaches the user as such, with the database's file,
    // not as a code to decipher: every road that lets the error through says it so.
    void fullDatabaseIsSaidWithItsFile() {
        TestDatabase db;
        QVERIFY2(db.isValid(), qPrintable(db.error()));
        QSqlQuery pages = db.database().exec(QStringLiteral("PRAGMA page_count"));
        QVERIFY(pages.next());
        // Capping the file at its present page count stands in for a full disk: SQLite can no
        // longer add a page.
        db.database().exec(QStringLiteral("PRAGMA max_page_count = ") + pages.value(0).toString());
        const QStringList boxes = boxesFor([&db] {
            // The hex text of 100,000 random bytes is 200,000 characters long, so the insert needs
            // new pages and hits the cap.
            db.database().exec(QStringLiteral("INSERT INTO SYS_USER_TABLE (USE_ID, USE_NAME, NOTE) "
                                              "VALUES ('001', 'a', hex(randomblob(100000)))"));
        });
        QCOMPARE(boxes, QStringList{QStringLiteral("提示信息|数据库操作错误\n数据库“%1”不能写入：磁盘已满")
                                        .arg(db.database().filePath())});
    }
};

QV_TEST_MAIN(TestQVException)
#include "tst_qvexception.moc"
