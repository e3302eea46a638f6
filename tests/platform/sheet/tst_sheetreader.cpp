#include "platform/sheet/TSheetReader.h"
#include "tests/support/TestData.h"
#include "tests/support/TestMain.h"

#include "platform/sheet/TSheetWriter.h"

#include <QFile>
#include <QTemporaryDir>
#include <QTest>

// The first sheet of the workbooks other spreadsheet programs write, read as the import needs
// it; and the files that are no readable workbook, refused with a reason.

namespace {

QString sheet(const char* name) {
    return TestDataPath(QStringLiteral("sheets/") + QLatin1String(name));
}

QList<QStringList> allRows(TSheetReader& reader) {
    QList<QStringList> rows;
    QStringList cells;
    while (reader.NextRow(cells))
        rows << cells;
    return rows;
}

// The number cells of every row, a row as "column=value ...".
QStringList allNumbers(TSheetReader& reader) {
    QStringList rows;
    QStringList cells;
    while (reader.NextRow(cells)) {
        QStringList numbers;
        for (const TSheetNumber& number : reader.Numbers())
            numbers << QStringLiteral("%1=%2").arg(number.Column).arg(number.Value);
        rows << numbers.join(QLatin1Char(' '));
    }
    return rows;
}

} // namespace

class TestSheetReader : public QObject {
    Q_OBJECT

private Q_SLOTS:
    // The rows as texts, and which cells of them the sheet holds as numbers (dates, times,
    // booleans and texts of digits are none).
    void firstSheet_data() {
        QTest::addColumn<QString>("file");
        QTest::addColumn<QList<QStringList>>("rows");
        QTest::addColumn<QStringList>("numbers");
        const QStringList blank{"", "", "", "", ""};
        QTest::newRow(".xlsx") << sheet("students.xlsx")
                               << QList<QStringList>{{"00012", "张三", "2013-02-01", "12", "1.5"},
                                                     {"", " 李四 ", "", "", "3"},
                                                     blank,
                                                     {"00014", "王五", "2015-01-01", "TRUE", "18:00:00"}}
                               << QStringList{"3=12 4=1.5", "4=3", "", ""};
        QTest::newRow(".xls") << sheet("students.xls")
                              << QList<QStringList>{{"00012", "张三", "2013-02-01", "12", "1.5"},
                                                    {"", " 李四 ", "", "", "3"},
                                                    blank,
                                                    {"00014", "王五", "", "", ""}}
                              << QStringList{"3=12 4=1.5", "4=3", "", ""};
    }
    void firstSheet() {
        QFETCH(QString, file);
        QFETCH(QList<QStringList>, rows);
        QFETCH(QStringList, numbers);
        QString error;
        const auto reader = TSheetReader::Open(file, error);
        QVERIFY2(reader, qPrintable(error));
        QCOMPARE(reader->Headings(), QStringList({"学号", "姓名", "出生日期", "F4", "身高"}));
        QCOMPARE(reader->RowCount(), rows.size());
        QCOMPARE(allRows(*reader), rows);
        QVERIFY(reader->Error().isEmpty());
        // Read again from the top.
        reader->Rewind();
        QCOMPARE(allNumbers(*reader), numbers);
    }

    // Opened for streaming, a reader gives the same rows without a pass of its own first.
    void streamedRows() {
        QFETCH(QString, file);
        QFETCH(QList<QStringList>, rows);
        QString error;
        const auto reader = TSheetReader::Open(file, error, TSheetReader::TOpenCheck::Start);
        QVERIFY2(reader, qPrintable(error));
        QCOMPARE(allRows(*reader), rows);
        QVERIFY(reader->Error().isEmpty());
        QCOMPARE(reader->RowCount(), rows.size());
    }
    void streamedRows_data() { firstSheet_data(); }

    // A sheet opened for streaming tells of its damage when the rows reach it.
    void streamedDamage() {
        QString error;
        const auto reader =
            TSheetReader::Open(sheet("cut-sheet.xlsx"), error, TSheetReader::TOpenCheck::Start);
        QVERIFY2(reader, qPrintable(error));
        allRows(*reader);
        QCOMPARE(reader->Error(), QString("Excel文件已损坏"));
    }

    // Prefixed elements, character references, CDATA, comments and processing instructions
    // read as any XML reader gives them.
    void otherWritersMarkup() {
        QString error;
        const auto reader = TSheetReader::Open(sheet("prefixed.xlsx"), error);
        QVERIFY2(reader, qPrintable(error));
        QCOMPARE(reader->Headings(), QStringList({"姓名", "备注"}));
        QCOMPARE(allRows(*reader), QList<QStringList>({{"张&三", "<中文> \"a'"}, {"李<四>", "2.5"}}));
        QVERIFY(reader->Error().isEmpty());
    }

    // The kind of workbook goes by its content: a .xlsx renamed .xls still opens.
    void contentDecides() {
        QTemporaryDir dir;
        const QString renamed = dir.filePath("学生.xls");
        QVERIFY(QFile::copy(sheet("students.xlsx"), renamed));
        QString error;
        const auto reader = TSheetReader::Open(renamed, error);
        QVERIFY2(reader, qPrintable(error));
        QCOMPARE(reader->RowCount(), 4);
    }

    void refused_data() {
        QTest::addColumn<QString>("file");
        QTest::addColumn<QString>("reason");
        QTest::newRow("archive cut in half") << sheet("truncated.xlsx") << "Excel文件已损坏或不是Excel工作簿";
        QTest::newRow("sheet part missing") << sheet("missing-sheet.xlsx") << "Excel文件里的工作表不能读取";
        QTest::newRow("sheet cut inside a row") << sheet("cut-sheet.xlsx") << "Excel文件已损坏";
        QTest::newRow("compound file without workbook")
            << sheet("no-workbook.xls") << "Excel文件有密码保护或已损坏";
        QTest::newRow("text renamed") << QString("text") << "不是Excel工作簿文件";
        QTest::newRow("no such file") << QString("/nonexistent/学生.xlsx") << "文件不能打开";
    }
    void refused() {
        QFETCH(QString, file);
        QTemporaryDir dir;
        if (file == QLatin1String("text")) {
            file = dir.filePath("学生.xlsx");
            QFile text(file);
            QVERIFY(text.open(QIODevice::WriteOnly));
            text.write("学号,姓名\n00012,张三\n");
        }
        QString error;
        QVERIFY(!TSheetReader::Open(file, error));
        QTEST(error, "reason");
    }

    // A number reads as the sheet shows it where its format pads it with zeros; a number of more
    // whole digits than a sheet keeps, as its kept digits and zeros. The row gives the cell's
    // value as the number it is. A number format that does not pad leaves the number's text as
    // it is; digits typed as text stay text.
    void numbersAsTheSheetShowsThem_data() {
        QTest::addColumn<QString>("format");
        QTest::addColumn<double>("value");
        QTest::addColumn<QString>("text");
        QTest::newRow("000") << "000" << 26.0 << "026";
        QTest::newRow("00000") << "00000" << 2026.0 << "02026";
        QTest::newRow("000, negative") << "000" << -5.0 << "-005";
        QTest::newRow("000, a fraction rounded") << "000" << 26.5 << "027";
        QTest::newRow("000.00") << "000.00" << 26.5 << "026.50";
        QTest::newRow("000.0#") << "000.0#" << 26.125 << "026.13";
        QTest::newRow("000 for the negative as well") << "000;-000" << 7.0 << "007";
        QTest::newRow("18 zeros, an ID-card number")
            << "000000000000000000" << 110101201309101234.0 << "110101201309101000";
        QTest::newRow("0, an ID-card number") << "0" << 110101201309101234.0 << "110101201309101000";
        QTest::newRow("general, an ID-card number") << "" << 110101201309101234.0 << "110101201309101000";
        QTest::newRow("0.00") << "0.00" << 1.5 << "1.5";
        QTest::newRow("thousands") << "#,##0" << 12345.0 << "12345";
        QTest::newRow("percentage") << "00%" << 0.05 << "0.05";
    }
    void numbersAsTheSheetShowsThem() {
        QFETCH(QString, format);
        QFETCH(double, value);
        QTemporaryDir dir;
        const QString file = dir.filePath("学生.xlsx");
        QString error;
        {
            std::unique_ptr<TSheetWriter> writer = TSheetWriter::Create(file, "学生", error);
            QVERIFY2(writer, qPrintable(error));
            writer->SetText(1, 1, "学号");
            writer->SetText(1, 2, "编号");
            if (!format.isEmpty())
                writer->SetNumberFormatLocal(2, 1, format);
            writer->SetNumber(2, 1, value);
            writer->SetNumberFormatLocal(2, 2, "@");
            writer->SetValue(2, 2, "026");
            QVERIFY2(writer->Save(error), qPrintable(error));
        }
        const auto reader = TSheetReader::Open(file, error);
        QVERIFY2(reader, qPrintable(error));
        QStringList cells;
        QVERIFY(reader->NextRow(cells));
        QTEST(cells.value(0), "text");
        QCOMPARE(cells.value(1), QString("026"));
        QCOMPARE(reader->Numbers().size(), 1);
        QCOMPARE(reader->Numbers().first().Column, 0);
        QCOMPARE(reader->Numbers().first().Value, value);
    }

    void typedText_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("expected");
        QTest::newRow("whole number") << SheetText::Number(12.0) << "12";
        QTest::newRow("negative whole") << SheetText::Number(-3.0) << "-3";
        QTest::newRow("fraction") << SheetText::Number(1234567.89) << "1234567.89";
        QTest::newRow("long student number") << SheetText::Number(201912345678.0) << "201912345678";
        QTest::newRow("fifteen digits") << SheetText::Number(999999999999999.0) << "999999999999999";
        QTest::newRow("sixteen digits, one lost")
            << SheetText::Number(-1234567890123456.0) << "-1234567890123460";
        QTest::newRow("beyond 21 digits") << SheetText::Number(1.5e21) << "1.5e+21";
        QTest::newRow("first of March 1900") << SheetText::FromSerial(61, true, false, false) << "1900-03-01";
        QTest::newRow("first day") << SheetText::FromSerial(1, true, false, false) << "1900-01-01";
        QTest::newRow("date and time")
            << SheetText::FromSerial(45000.5, true, true, false) << "2023-03-15 12:00:00";
        QTest::newRow("1904 system") << SheetText::FromSerial(0, true, false, true) << "1904-01-01";
        QTest::newRow("time rounds to a second")
            << SheetText::FromSerial(0.999999999, false, true, false) << "00:00:00";
    }
    void typedText() {
        QFETCH(QString, text);
        QTEST(text, "expected");
    }
};

QV_TEST_GUILESS_MAIN(TestSheetReader)
#include "tst_sheetreader.moc"
