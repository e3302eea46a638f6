#include "platform/text/Gbk.h"
#include "tests/support/TestMain.h"

#include <QTest>

class TestGbk : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void lengthAndTruncation_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("bytes");
        QTest::addColumn<int>("limit");
        QTest::addColumn<QString>("kept");
        QTest::newRow("ascii") << "abc" << 3 << 2 << "ab";
        QTest::newRow("chinese") << "学生资料" << 8 << 5 << "学生";
        QTest::newRow("16 bytes take 8 characters, not 9")
            << "一二三四五六七八九" << 18 << 16 << "一二三四五六七八";
        QTest::newRow("mixed, never split") << "a学b" << 4 << 2 << "a";
        QTest::newRow("empty") << "" << 0 << 4 << "";
        QTest::newRow("zero limit") << "abc" << 3 << 0 << "";
        QTest::newRow("a character outside the basic plane is one")
            << QString::fromUtf8("a𠀀b") << 4 << 3 << QString::fromUtf8("a𠀀");
        QTest::newRow("a lone half of a pair is one")
            << QString(QChar(0xDC00)) + QStringLiteral("b") << 3 << 2 << QString(QChar(0xDC00));
    }
    void lengthAndTruncation() {
        QFETCH(QString, text);
        QFETCH(int, bytes);
        QFETCH(int, limit);
        QFETCH(QString, kept);
        QCOMPARE(Gbk::byteLength(text), bytes);
        QCOMPARE(Gbk::truncateToBytes(text, limit), kept);
    }
};

QV_TEST_GUILESS_MAIN(TestGbk)
#include "tst_gbk.moc"
