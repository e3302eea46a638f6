#include "apps/qvinstall/QVInstaller.h"
#include "install/TShippedTemplates.h"
#include "platform/db/TSession.h"
#include "platform/print/TPrintDialog.h"
#include "reports/EReportFormat.h"
#include "reports/TReportCell.h"
#include "reports/TReportDescription.h"
#include "reports/TReportLine.h"
#include "reports/TReportTemplate.h"
#include "reports/run/TReportRunTime.h"
#include "tests/reports/ReportMemoryDataSet.h"
#include "tests/support/MessageRecorder.h"
#include "tests/support/WhenModal.h"

#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QLineEdit>
#include <QProcess>
#include <QPushButton>
#include <QRegularExpression>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QTest>

namespace {

const QStringList ShippedIds = {"200700000007", "200700000008", "200700000009", "200700000010",
                                "200700000011", "200700000012", "200700000013", "200700000014"};

// The small record every template is filled from, by caption, and how it prints; the other
// captions print "-".
struct FixtureValue {
    QString Caption;
    QVariant Value;
    QString Printed;
};
const QList<FixtureValue> FixtureValues = {
    {QStringLiteral("班级"), QStringLiteral("初一(2)班"), QStringLiteral("初一(2)班")},
    {QStringLiteral("学号"), QStringLiteral("20260117"), QStringLiteral("20260117")},
    {QStringLiteral("姓名"), QStringLiteral("王小明"), QStringLiteral("王小明")},
    {QStringLiteral("教师编号"), QStringLiteral("T0042"), QStringLiteral("T0042")},
    {QStringLiteral("教师姓名"), QStringLiteral("李文华"), QStringLiteral("李文华")},
    {QStringLiteral("学期"), QStringLiteral("2026上"), QStringLiteral("2026上")},
    {QStringLiteral("语文"), 91.0, QStringLiteral("91")},
    {QStringLiteral("养老保险"), 1234.5, QStringLiteral("1,234.50")},
    {QStringLiteral("基本工资"), 3000.0, QStringLiteral("3,000.00")},
};

const FixtureValue* fixture(const QString& caption) {
    for (const FixtureValue& value : FixtureValues)
        if (value.Caption == caption)
            return &value;
    return nullptr;
}

// The captions a description's cells name in braces or square brackets.
QStringList captionsOf(const QString& description) {
    QStringList captions;
    static const QRegularExpression placeholder(QStringLiteral("[{\\[]([^}\\]]+)[}\\]]"));
    for (auto it = placeholder.globalMatch(description); it.hasNext();) {
        const QString caption = it.next().captured(1).trimmed();
        if (!captions.contains(caption))
            captions << caption;
    }
    return captions;
}

QString pdfText(const QString& pdf) {
    QProcess reader;
    reader.start(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), pdf, QStringLiteral("-")});
    if (!reader.waitForFinished(30000) || reader.exitCode() != 0)
        return {};
    return QString::fromUtf8(reader.readAllStandardOutput());
}

} // namespace

// The templates the installation ships: written from their descriptions into every new database
// folder, read back by the template stream, and each filled and printed from a small record.
class TestShippedTemplates : public QObject {
    Q_OBJECT

private:
    QTemporaryDir m_home;

private Q_SLOTS:
    void initTestCase() { qputenv("QV_ALIAS_FILE", m_home.filePath(QStringLiteral("aliases.ini")).toUtf8()); }

    void freshInstallationHoldsEveryTemplate() {
        QCOMPARE(TShippedTemplates::Ids(), ShippedIds);
        const QString folder = m_home.filePath(QStringLiteral("fresh/db"));
        const auto result = QVInstaller::Install(folder, false, QString());
        QVERIFY2(result.ok, qPrintable(result.message));
        for (const QString& id : ShippedIds) {
            TReportTemplate page;
            page.LoadFromFile(QDir(folder).filePath(id));
            QVERIFY2(page.LineCount() >= 4, qPrintable(id));
        }
    }

    void eachPrintsAFilledPage_data() {
        QTest::addColumn<QString>("id");
        QTest::addColumn<QString>("title");
        const QStringList titles = {"学生资料报表",     "学生登记表",         "教师登记表",
                                    "教师资料",         "教师保险及薪金资料", "学生考试成绩",
                                    "学生考试成绩统计", "学生考试成绩通知单"};
        for (int i = 0; i < ShippedIds.size(); ++i)
            QTest::newRow(qPrintable(titles[i])) << ShippedIds[i] << titles[i];
    }
    void eachPrintsAFilledPage() {
        QFETCH(QString, id);
        QFETCH(QString, title);
        const QString folder = m_home.filePath(QStringLiteral("fresh/db"));
        QVERIFY(QFile::exists(QDir(folder).filePath(id)));

        // The fields as a window hands them: every caption the template names, for both kinds
        // of placeholder, over one record.
        const QStringList captions = captionsOf(TShippedTemplates::Description(id));
        TPrintFieldsArray fields;
        fields.setLength(int(captions.size()));
        QStringList columns;
        QVariantList row;
        for (int i = 0; i < captions.size(); ++i) {
            const QString field = QStringLiteral("F%1").arg(i);
            fields[i] = TPrintFields{field, captions[i], QStringLiteral("M"), true, true};
            columns << field;
            const FixtureValue* value = fixture(captions[i]);
            row << (value ? value->Value : QVariant(QStringLiteral("-")));
        }
        // The record sheets print the photograph by its field.
        for (const QString photo : {QStringLiteral("STUDENTS_PHOTO"), QStringLiteral("EMPLOYEE_PHOTO")}) {
            if (TShippedTemplates::Description(id).contains(QStringLiteral("@M.") + photo)) {
                QImage image(60, 80, QImage::Format_RGB32);
                image.fill(Qt::darkCyan);
                columns << photo;
                row << image;
            }
        }
        ReportMemoryDataSet data(columns, {row});

        TReportRunTime engine;
        engine.PrintFields = fields;
        engine.SetReportFile(QDir(folder).filePath(id));
        engine.DefaultDataSet = &data;
        engine.SetVarValue(QStringLiteral("单位名称"), QStringLiteral("育才实验学校"));

        QTemporaryDir dir;
        const QString pdf = dir.filePath(id + QStringLiteral(".pdf"));
        WhenModal<TPrintDialog>([&](TPrintDialog* dialog) {
            dialog->PrinterBox->setCurrentIndex(dialog->PrinterBox->count() - 1);
            dialog->FileEdit->setText(pdf);
            dialog->OkButton->click();
        });
        MessageRecorder messages;
        engine.PrintReport(false);
        QVERIFY2(messages.texts().isEmpty(), qPrintable(messages.texts().join('\n')));
        const QString text = pdfText(pdf);
        QCOMPARE(text.count(QLatin1Char('\f')), 1);
        QVERIFY2(text.contains(QStringLiteral("育才实验学校")), qPrintable(text));
        QVERIFY2(text.contains(title), qPrintable(text));
        int filled = 0;
        for (const QString& caption : captions) {
            if (const FixtureValue* value = fixture(caption)) {
                QVERIFY2(text.contains(value->Printed), qPrintable(caption + QStringLiteral(": ") + text));
                ++filled;
            }
        }
        QVERIFY2(filled >= 2, qPrintable(id));
        // A placeholder the engine did not translate would print as written.
        QVERIFY2(!text.contains(QLatin1Char('{')) && !text.contains(QLatin1Char('[')), qPrintable(text));
    }

    void registrationSheetHoldsThePhotographBesideTheFirstRows() {
        const auto page =
            TReportDescription::Parse(TShippedTemplates::Description(QStringLiteral("200700000008")));
        const TReportCell* photo = page->LineAt(3)->CellAt(4);
        QCOMPARE(photo->CellText, QStringLiteral("@M.STUDENTS_PHOTO"));
        QCOMPARE(photo->SlaveCount(), 3);
        QCOMPARE(photo->SlaveCells.last()->OwnerLine, page->LineAt(6));
    }

    // A present file may be the user's own design; a database in use gets only what its
    // register names.
    void existingFilesStayAndOnlyRegisteredOnesAreWritten() {
        const QString folder = m_home.filePath(QStringLiteral("older/db"));
        const auto result = QVInstaller::Install(folder, false, QString());
        QVERIFY2(result.ok, qPrintable(result.message));
        const QDir dir(folder);
        for (const QString& id : ShippedIds)
            QVERIFY(QFile::remove(dir.filePath(id)));
        {
            QFile own(dir.filePath(ShippedIds[0]));
            QVERIFY(own.open(QIODevice::WriteOnly));
            own.write("mine");
        }
        {
            QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("older"));
            db.setDatabaseName(TSession::databaseFile(folder));
            QVERIFY(db.open());
            QSqlQuery insert(db);
            for (const QString& id : {ShippedIds[0], ShippedIds[1]})
                QVERIFY(insert.exec(QStringLiteral("INSERT INTO SYS_PRINT_NAME_TABLE (PRINT_INDEX, PRINT_ID, "
                                                   "PRINT_TYPE, PRINT_NAME) VALUES ('K', '%1', 'M', 'T')")
                                        .arg(id)));
            db.close();
        }
        QSqlDatabase::removeDatabase(QStringLiteral("older"));
        QCOMPARE(TShippedTemplates::WriteMissing(folder, true), QString());
        QFile own(dir.filePath(ShippedIds[0]));
        QVERIFY(own.open(QIODevice::ReadOnly));
        QCOMPARE(own.readAll(), QByteArray("mine"));
        QVERIFY(QFile::exists(dir.filePath(ShippedIds[1])));
        for (int i = 2; i < ShippedIds.size(); ++i)
            QVERIFY(!QFile::exists(dir.filePath(ShippedIds[i])));
    }

    // qvinstall --ensure on a database made before the templates shipped writes the files its
    // register names.
    void ensureBringsBackRegisteredTemplates() {
        const QString folder = m_home.filePath(QStringLiteral("ensured/db"));
        qputenv("QV_ALIAS_FILE", m_home.filePath(QStringLiteral("ensured.ini")).toUtf8());
        auto result = QVInstaller::Install(folder, false, TSession::MainAlias);
        QVERIFY2(result.ok, qPrintable(result.message));
        for (const QString& id : ShippedIds)
            QVERIFY(QFile::remove(QDir(folder).filePath(id)));
        {
            QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("ensured"));
            db.setDatabaseName(TSession::databaseFile(folder));
            QVERIFY(db.open());
            QSqlQuery insert(db);
            QVERIFY(insert.exec(
                QStringLiteral("INSERT INTO SYS_PRINT_NAME_TABLE (PRINT_INDEX, PRINT_ID, PRINT_TYPE, "
                               "PRINT_NAME) VALUES ('StudentsForm2', '200700000008', 'M', '学生登记表')")));
            db.close();
        }
        QSqlDatabase::removeDatabase(QStringLiteral("ensured"));
        result = QVInstaller::Ensure(m_home.filePath(QStringLiteral("elsewhere")), TSession::MainAlias);
        QVERIFY2(result.ok, qPrintable(result.message));
        QVERIFY(QFile::exists(QDir(folder).filePath(QStringLiteral("200700000008"))));
        QVERIFY(!QFile::exists(QDir(folder).filePath(QStringLiteral("200700000007"))));
        qputenv("QV_ALIAS_FILE", m_home.filePath(QStringLiteral("aliases.ini")).toUtf8());
    }

    void descriptionErrorsNameTheirLine_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("message");
        QTest::newRow("cell before line") << "cell 10 | x"
                                          << "第 1 行: 单元格前没有行";
        QTest::newRow("unknown option") << "line\n  cell 10 wide | x"
                                        << "第 2 行: 不认识的选项: wide";
        QTest::newRow("join without cell above") << "line\n cell 10\nline\n cell 20 join"
                                                 << "第 4 行";
        QTest::newRow("margins after a line") << "line\nmargins 1 2 3 4"
                                              << "第 2 行: 页边距要写在第一行之前";
        QTest::newRow("width not a number") << "line\n cell ten"
                                            << "第 2 行: 不是数字: ten";
    }
    void descriptionErrorsNameTheirLine() {
        QFETCH(QString, text);
        QFETCH(QString, message);
        try {
            TReportDescription::Parse(text);
            QFAIL("no error");
        } catch (const EReportFormat& e) {
            QVERIFY2(e.message().contains(message), qPrintable(e.message()));
        }
    }
};

QTEST_MAIN(TestShippedTemplates)
#include "tst_shippedtemplates.moc"
