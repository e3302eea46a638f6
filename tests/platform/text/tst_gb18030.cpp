#include "platform/text/Gb18030.h"
#include "tests/support/TestMain.h"

#include <QTest>

class TestGb18030 : public QObject {
    Q_OBJECT

private Q_SLOTS:
    // What is stored is counted and cut in the bytes written: two for a character GBK holds,
    // four for most it lacks, so that a fixed field never overflows and no character is split.
    void storedLengthAndTruncation_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("bytes");
        QTest::addColumn<int>("limit");
        QTest::addColumn<QString>("kept");
        QTest::newRow("ascii") << "abc" << 3 << 2 << "ab";
        QTest::newRow("a character GBK holds takes two") << "学生" << 4 << 3 << "学";
        QTest::newRow("䶮 has two, in GBK's user area") << "䶮a" << 3 << 2 << "䶮";
        QTest::newRow("most of Extension A takes four") << "㐀a" << 5 << 4 << "㐀";
        QTest::newRow("Extension B is never split") << "a𠮷" << 5 << 4 << "a";
        QTest::newRow("an emoji is never split") << "😀😀" << 8 << 7 << "😀";
        QTest::newRow("what fits is kept whole") << "王䶮𠮷😀" << 12 << 12 << "王䶮𠮷😀";
        QTest::newRow("zero limit") << "abc" << 3 << 0 << "";
    }
    void storedLengthAndTruncation() {
        QFETCH(QString, text);
        QFETCH(int, bytes);
        QFETCH(int, limit);
        QFETCH(QString, kept);
        QCOMPARE(Gb18030::storedLength(text), bytes);
        QCOMPARE(Gb18030::truncateToStored(text, limit), kept);
        QCOMPARE(Gb18030::encode(text).size(), bytes);
    }

    // Every character keeps its bytes: GBK's own where GBK holds it, so that what GBK wrote
    // reads the same, and GB18030's four bytes for the rest.
    void storedBytes_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QByteArray>("hex");
        QTest::newRow("GBK's bytes") << "学生A" << QByteArray("d1a7c9fa41");
        QTest::newRow("Extension A") << "䶮" << QByteArray("fe9f");
        QTest::newRow("Extension B") << "𠮷" << QByteArray("9534b235");
        QTest::newRow("emoji") << "😀" << QByteArray("9439fc36");
        QTest::newRow("empty") << "" << QByteArray();
    }
    void storedBytes() {
        QFETCH(QString, text);
        QFETCH(QByteArray, hex);
        const QByteArray bytes = Gb18030::encode(text);
        QCOMPARE(bytes.toHex(), hex);
        bool ok = false;
        QCOMPARE(Gb18030::decode(bytes, &ok), text);
        QVERIFY(ok);
    }

    // Bytes written before: GBK's euro sign (0x80) has no meaning in GB18030 and still reads as
    // the euro sign; bytes that end inside a character read as no text.
    void olderBytes_data() {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("valid");
        QTest::newRow("GBK's euro sign") << QByteArray("\xd4\xaa\x80", 3) << "元€" << true;
        QTest::newRow("cut inside a character") << QByteArray("a\xd1", 2) << "a" << false;
        QTest::newRow("cut inside a four-byte character") << QByteArray("a\x95\x34", 3) << "a" << false;
    }
    void olderBytes() {
        QFETCH(QByteArray, bytes);
        QFETCH(QString, text);
        QFETCH(bool, valid);
        bool ok = !valid;
        QVERIFY(Gb18030::decode(bytes, &ok).startsWith(text));
        QCOMPARE(ok, valid);
    }
};

QV_TEST_GUILESS_MAIN(TestGb18030)
#include "tst_gb18030.moc"
