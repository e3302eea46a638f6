#include "app/MainFormUnit.h"
#include "apps/qvstudents/ProgramWindows.h"
#include "framework/QVApplication.h"
#include "records/kinds/RecordKinds.h"
#include "tests/support/TestData.h"
#include "tests/support/TestMain.h"
#include "windowkit/forms/QVListPreview.h"
#include "windowkit/forms/QVWindowNames.h"
#include "windowkit/forms/QVWindowRegistry.h"

#include "reports/designer/TReportDesignEngine.h"
#include "reports/register/SelectPrintTableFormUnit.h"
#include "reports/run/TReportRunTime.h"

#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QTest>
#include <QWidget>
#include <memory>

// The table of main-menu commands against what the program's subsystems register: a command
// that names a window or command no linked subsystem registers does nothing when chosen, so
// a typo in either place must fail here.
class TestProgramWindows : public QObject {
    Q_OBJECT

    // The windows a list window opens about its current row: the students list's scores and
    // class-teacher buttons.
    const QStringList m_linkedWindows{QVWindowNames::StudentsSubjectForm,
                                      QVWindowNames::StudentsEmployeeForm};

private Q_SLOTS:
    void init() {
        QVWindowRegistry::Clear();
        RegisterProgramWindows();
    }
    void cleanup() { QVWindowRegistry::Clear(); }

    void everyMenuCommandIsRegistered_data() {
        QTest::addColumn<QString>("name");
        QTest::addColumn<bool>("window");
        for (const TMenuCommand& command : TMainForm::MenuCommands())
            QTest::newRow(command.action) << command.name << command.window;
    }

    void everyMenuCommandIsRegistered() {
        QFETCH(QString, name);
        QFETCH(bool, window);
        if (window)
            QVERIFY2(QVWindowRegistry::HasWindow(name), qPrintable(name + " is no registered window"));
        else
            QVERIFY2(QVWindowRegistry::HasCommand(name), qPrintable(name + " is no registered command"));
    }

    void everyLinkedWindowIsRegistered_data() {
        QTest::addColumn<QString>("name");
        for (const QString& name : m_linkedWindows)
            QTest::newRow(qPrintable(name)) << name;
    }

    void everyLinkedWindowIsRegistered() {
        QFETCH(QString, name);
        QVERIFY2(QVWindowRegistry::HasLinkedWindow(name),
                 qPrintable(name + " is no registered linked window"));
    }

    // The report engine's parts in separate libraries are connected: the chooser and the
    // engine's preview open the designer, the designer previews and prints through the engine.
    void reportPartsAreConnected() {
        QVERIFY(TSelectPrintTableForm::Designer);
        QVERIFY(TSelectPrintTableForm::Exporter);
        QVERIFY(TReportRunTime::Designer);
        QVERIFY(TReportRunTime::MarginDialog);
        QVERIFY(TReportDesignEngine::Current().Preview);
        QVERIFY(TReportDesignEngine::Current().Print);
        QVERIFY(TReportDesignEngine::Current().PrinterSetup);
    }

    // The students list's buttons to the scores and the class teachers find their windows.
    void linkedWindowsAreRegistered() {
        for (const QString& name : {QVWindowNames::StudentsSubjectForm, QVWindowNames::StudentsEmployeeForm})
            QVERIFY2(QVWindowRegistry::HasLinkedWindow(name), qPrintable(name));
    }

    // The start-up backup is reached by the main window's start, not by a menu item.
    void startupBackupIsRegistered() { QVERIFY(QVWindowRegistry::HasCommand(QVWindowNames::StartupBackup)); }

    // The windows that print lists reach the list preview.
    void listPreviewIsRegistered() {
        const std::unique_ptr<QWidget> preview(QVListPreview::Open(TListPreviewRequest(), nullptr));
        QVERIFY(preview);
        QVListPreview::Register(nullptr);
    }

    // Every table of the installation whose rows name attachment files belongs to a kind of
    // record the program registers, and goes with one of the purges: a member that forgets to
    // register its kinds, or hangs them on a kind nobody registers, would leave its rows and
    // files behind every delete and purge.
    void everyAttachmentTableHasItsKind() {
        QStringList installed;
        const QDir install(TestSourcePath(QStringLiteral("install")));
        QStringList scripts{install.filePath("schema.sql")};
        for (const QString& step : QDir(install.filePath("upgrade")).entryList({"*.sql"}))
            scripts << install.filePath("upgrade/" + step);
        static const QRegularExpression table(R"(CREATE TABLE (\w+) \((.*?)\n\);)",
                                              QRegularExpression::DotMatchesEverythingOption);
        for (const QString& script : scripts) {
            QFile file(script);
            QVERIFY2(file.open(QIODevice::ReadOnly), qPrintable(script));
            const QString text = QString::fromUtf8(file.readAll());
            for (auto match = table.globalMatch(text); match.hasNext();) {
                const auto found = match.next();
                const QString columns = found.captured(2);
                for (const char* kind : {"FILE", "PICTURE"}) {
                    if (columns.contains(QString("%1_RECORD_ID").arg(kind)) &&
                        columns.contains(QString("%1_TITLE_NAME").arg(kind)))
                        installed << found.captured(1);
                }
            }
        }
        QCOMPARE(installed.size(), 10);
        const auto tables = [](const QList<TAttachmentTable>& attachments) {
            QStringList names;
            for (const TAttachmentTable& attachment : attachments)
                names << attachment.Table;
            names.sort();
            return names;
        };
        installed.sort();
        QCOMPARE(tables(AllAttachmentTables()), installed);
        QCOMPARE(tables(PurgeTables(TPurgeGroup::Students).Attachments +
                        PurgeTables(TPurgeGroup::Staff).Attachments),
                 installed);
    }
};

QV_TEST_QVAPP_MAIN(TestProgramWindows)

#include "tst_programwindows.moc"
