#include "platform/files/FileRoutines.h"
#include "platform/sheet/TSheetReader.h"
#include "platform/sheet/TSheetWriter.h"
#include "tests/support/FileSizeLimit.h"
#include "tests/support/TestMain.h"
#include "tests/support/XlsxCells.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

// New workbooks as the export fills them: values stored as a spreadsheet program stores typed
// ones, rows handed to the file as they are finished, and a file that appears whole or not at all.
class TestSheetWriter : public QObject {
    Q_OBJECT

    QTemporaryDir m_dir;

    QString path(const QString& name = QStringLiteral("list.xlsx")) const { return m_dir.filePath(name); }
    // The folder holds nothing but the named files: no part file is left behind.
    void onlyFiles(const QStringList& names) const {
        QCOMPARE(QDir(m_dir.path()).entryList(QDir::Files | QDir::Hidden), names);
    }

private Q_SLOTS:
    void cleanup() {
        for (const QString& name : QDir(m_dir.path()).entryList(QDir::Files | QDir::Hidden))
            QFile::remove(m_dir.filePath(name));
    }

    void valuesAreStoredAsTyped_data() {
        QTest::addColumn<QString>("value");
        QTest::addColumn<bool>("asText");
        QTest::addColumn<QString>("type");
        QTest::newRow("whole number") << "42" << false << "n";
        QTest::newRow("decimal") << "1234567.89" << false << "n";
        QTest::newRow("padded number") << " 7 " << false << "n";
        QTest::newRow("name") << "张三" << false << "inlineStr";
        QTest::newRow("signed") << "-0.5" << false << "n";
        QTest::newRow("exponent") << "1e5" << false << "n";
        QTest::newRow("not a number") << "nan" << false << "inlineStr";
        QTest::newRow("thousands separator") << "1,234" << false << "inlineStr";
        QTest::newRow("two signs") << "+-5" << false << "inlineStr";
        QTest::newRow("full-width digits") << "１２" << false << "inlineStr";
        QTest::newRow("digits in a text cell") << "320102200001011234" << true << "inlineStr";
    }
    void valuesAreStoredAsTyped() {
        QFETCH(QString, value);
        QFETCH(bool, asText);
        QFETCH(QString, type);
        QString error;
        auto sheet = TSheetWriter::Create(path(), QStringLiteral("名单"), error);
        QVERIFY2(sheet, qPrintable(error));
        if (asText)
            sheet->SetNumberFormatLocal(1, 1, QStringLiteral("@"));
        sheet->SetValue(1, 1, value);
        QVERIFY2(sheet->Save(error), qPrintable(error));
        const XlsxCell cell = ReadXlsxCells(path()).value(QStringLiteral("A1"));
        QCOMPARE(cell.type, type);
        if (type == QLatin1String("n"))
            QCOMPARE(cell.value.toDouble(), value.trimmed().toDouble());
        else
            QCOMPARE(cell.value, value);
        QCOMPARE(cell.format, asText ? QStringLiteral("@") : QString());
    }

    // A number is stored in the fewest digits that read back as it (76.6, not the sixteen digits
    // 76.59999999999999), and the rest of the sheet as it was written; the workbook still reads.
    void numbersInTheirFewestDigits_data() {
        QTest::addColumn<double>("number");
        QTest::addColumn<QString>("stored");
        QTest::newRow("an average") << 76.6 << "76.6";
        QTest::newRow("tenths") << 88.6 << "88.6";
        QTest::newRow("tenths rounding up") << 79.4 << "79.4";
        QTest::newRow("negative") << -0.3 << "-0.3";
        // Sixteen digits are what the workbook keeps of a number: a tail past them is not kept.
        QTest::newRow("a tail past sixteen digits") << 0.1 + 0.2 << "0.3";
        QTest::newRow("a half") << 95.5 << "95.5";
        QTest::newRow("fifteen digits") << 123456789012345.0 << "123456789012345";
    }
    void numbersInTheirFewestDigits() {
        QFETCH(double, number);
        QFETCH(QString, stored);
        QString error;
        auto sheet = TSheetWriter::Create(path(), QStringLiteral("成绩"), error);
        QVERIFY2(sheet, qPrintable(error));
        sheet->SetText(1, 1, QStringLiteral("总分<v>"));
        sheet->SetNumberFormatLocal(1, 2, QStringLiteral("0.0"));
        sheet->SetNumber(1, 2, number);
        sheet->SetValue(2, 1, QStringLiteral("张三"));
        sheet->SetNumber(2, 2, 7);
        QVERIFY2(sheet->Save(error), qPrintable(error));
        onlyFiles({QStringLiteral("list.xlsx")});
        const auto cells = ReadXlsxCells(path());
        QCOMPARE(cells.value(QStringLiteral("B1")).value, stored);
        QCOMPARE(cells.value(QStringLiteral("B1")).type, QStringLiteral("n"));
        QCOMPARE(cells.value(QStringLiteral("B1")).format, QStringLiteral("0.0"));
        QCOMPARE(cells.value(QStringLiteral("A1")).value, QStringLiteral("总分<v>"));
        QCOMPARE(cells.value(QStringLiteral("B2")).value, QStringLiteral("7"));
        const auto reader = TSheetReader::Open(path(), error);
        QVERIFY2(reader, qPrintable(error));
        QStringList row;
        QVERIFY(reader->NextRow(row));
        QCOMPARE(row, QStringList({"张三", "7"}));
    }

    // Cells come in any order within the open rows; the reader gets them back in place.
    void cellsInAnyOrderOfTheOpenRows() {
        QString error;
        auto sheet = TSheetWriter::Create(path(), QStringLiteral("名单"), error);
        QVERIFY(sheet);
        sheet->SetValue(1, 2, QStringLiteral("姓名"));
        sheet->SetValue(2, 2, QStringLiteral("张三"));
        sheet->SetValue(1, 1, QStringLiteral("编号"));
        sheet->SetNumber(2, 1, 1);
        sheet->FinishRowsBefore(3);
        sheet->SetValue(3, 1, QStringLiteral("2"));
        sheet->SetValue(3, 2, QStringLiteral("李四"));
        QVERIFY(sheet->Save(error));
        const auto reader = TSheetReader::Open(path(), error);
        QVERIFY2(reader, qPrintable(error));
        QCOMPARE(reader->Headings(), QStringList({"编号", "姓名"}));
        QStringList row;
        QVERIFY(reader->NextRow(row));
        QCOMPARE(row, QStringList({"1", "张三"}));
        QVERIFY(reader->NextRow(row));
        QCOMPARE(row, QStringList({"2", "李四"}));
        QVERIFY(!reader->NextRow(row));
    }

    void finishedRowsCannotChange() {
        QString error;
        auto sheet = TSheetWriter::Create(path(), QStringLiteral("名单"), error);
        QVERIFY(sheet);
        sheet->SetValue(1, 1, QStringLiteral("a"));
        sheet->FinishRowsBefore(2);
        QVERIFY_THROWS_EXCEPTION(ESheetError, sheet->SetValue(1, 2, QStringLiteral("b")));
        QVERIFY_THROWS_EXCEPTION(ESheetError, sheet->SetValue(0, 1, QStringLiteral("b")));
        QVERIFY_THROWS_EXCEPTION(ESheetError, sheet->SetValue(2, 16385, QStringLiteral("b")));
    }

    // A sheet name a spreadsheet program refuses refuses the workbook, and leaves no file.
    void refusedSheetNames_data() {
        QTest::addColumn<QString>("name");
        QTest::newRow("slash") << "2006/2007";
        QTest::newRow("too long") << QString(32, QLatin1Char('x'));
        QTest::newRow("empty") << "";
    }
    void refusedSheetNames() {
        QFETCH(QString, name);
        QString error;
        QVERIFY(!TSheetWriter::Create(path(), name, error));
        QVERIFY(!error.isEmpty());
        onlyFiles({});
    }

    // An older file is replaced whole on Save, and kept as it was by a workbook never saved.
    void replacesOnlyOnSave() {
        {
            QFile old(path());
            QVERIFY(old.open(QIODevice::WriteOnly));
            old.write("older");
        }
        QString error;
        {
            auto unsaved = TSheetWriter::Create(path(), QStringLiteral("名单"), error);
            QVERIFY(unsaved);
            unsaved->SetValue(1, 1, QStringLiteral("new"));
        }
        onlyFiles({QStringLiteral("list.xlsx")});
        QFile kept(path());
        QVERIFY(kept.open(QIODevice::ReadOnly));
        QCOMPARE(kept.readAll(), QByteArray("older"));
        kept.close();

        auto sheet = TSheetWriter::Create(path(), QStringLiteral("名单"), error);
        QVERIFY(sheet);
        sheet->SetValue(1, 1, QStringLiteral("new"));
        QVERIFY(sheet->Save(error));
        onlyFiles({QStringLiteral("list.xlsx")});
        QCOMPARE(ReadXlsxCells(path()).value(QStringLiteral("A1")).value, QStringLiteral("new"));
        QVERIFY(QFileInfo(path()).permissions() & QFile::ReadOwner);
    }

    void unwritableFolder() {
        QString error;
        const QString missing = m_dir.filePath(QStringLiteral("missing/list.xlsx"));
        QVERIFY(!TSheetWriter::Create(missing, QStringLiteral("名单"), error));
        QCOMPARE(error, QStringLiteral("不能写入 %1：文件或文件夹不存在").arg(missing));
    }

    // A disk with room for the workbook but not for the rows the library writes out first, into
    // the temporary folder: a workbook cut off there is refused, not put in place of the older
    // file, and the temporary folder is named with the system's reason.
    void refusedTemporaryFilesKeepTheOlderFile() {
        {
            QFile old(path());
            QVERIFY(old.open(QIODevice::WriteOnly));
            old.write("older");
        }
        QString error;
        auto sheet = TSheetWriter::Create(path(), QStringLiteral("名单"), error);
        QVERIFY(sheet);
        for (int row = 1; row <= 20000; ++row) {
            sheet->SetText(row, 1, QStringLiteral("张三同学"));
            sheet->SetText(row, 2, QStringLiteral("第一中学初一年级（1）班"));
            sheet->FinishRowsBefore(row + 1);
        }
        bool saved = true;
        {
            const FileSizeLimit room(512 * 1024);
            saved = sheet->Save(error);
        }
        QVERIFY(!saved);
        QVERIFY2(error.startsWith(QStringLiteral("不能写入 %1：").arg(TemporaryFolder())), qPrintable(error));
        sheet.reset();
        onlyFiles({QStringLiteral("list.xlsx")});
        QFile kept(path());
        QVERIFY(kept.open(QIODevice::ReadOnly));
        QCOMPARE(kept.readAll(), QByteArray("older"));
    }
};

QV_TEST_GUILESS_MAIN(TestSheetWriter)
#include "tst_sheetwriter.moc"
