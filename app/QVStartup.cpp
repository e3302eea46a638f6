#include "app/QVStartup.h"
#include "install/TSchemaUpgrade.h"
#include "install/TShippedTemplates.h"

#include "app/DMUnit.h"
#include "app/EnrolFormUnit.h"
#include "app/LogonFormUnit.h"
#include "app/MainFormUnit.h"
#include "app/ShowFormUnit.h"
#include "app/maintenance/StartupRecoveryUnit.h"
#include "framework/QVFun.h"
#include "framework/QVGlobal.h"
#include "framework/QVModalResult.h"
#include "platform/db/TDatabase.h"
#include "platform/db/TSession.h"
#include "records/kinds/RecordKinds.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <QTimer>

std::unique_ptr<TMainForm> RunStartup(const TStartupOptions& options) {
    auto splash = std::make_unique<TShowForm>();
    splash->tmMainTimer->setInterval(options.SplashMilliseconds);
    splash->show();
    splash->repaint();
    QCoreApplication::processEvents();

    GDataBaseMissing = false;
    TDM dataModule;
    if (GDataBaseMissing)
        return nullptr;
    // The main window's creation holds the single-copy lock and finishes what a killed restore,
    // purge or replacement left: a second copy must not upgrade or sweep the database under the
    // first, and a restored older database is upgraded only once it is in place.
    auto mainForm = std::make_unique<TMainForm>();
    // Another copy runs and has been asked to the front: this one ends.
    if (!mainForm->SingleInstanceOk())
        return nullptr;
    // Every window expects the program's schema: an older database is upgraded here, a newer
    // or a failed one ends the start-up with its reason.
    const TSchemaUpgrade::TOutcome schema =
        TSchemaUpgrade().Upgrade(TSession::aliasPath(TSession::MainAlias));
    if (!schema.Ok()) {
        ShowError(schema.Message);
        return nullptr;
    }
    // What the deletes, the purges and the recovery walk names the tables of the schema as it now
    // stands: a kind of record that does not fit it is a fault of the build, and ends the start.
    RecordKinds::CheckAgainst(TDatabase::byName(TSession::MainDatabaseName));
    // A database made before the report templates shipped gets the files its register names;
    // one that cannot be written shows as missing when it is printed.
    TShippedTemplates::WriteMissing(TSession::aliasPath(TSession::MainAlias), true);

    while (splash->tmMainTimer->isActive())
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
    splash.reset();

    const double administrators =
        GetSqlNumber(TSession::MainDatabaseName,
                     QStringLiteral("SELECT  Count(USE_ID) from SYS_USER_TABLE WHERE  SYS_USER ='是'"));
    int result = mrCancel;
    if (administrators > 0) {
        TLogonForm logon;
        result = logon.exec();
    } else {
        TEnrolForm enrol;
        result = enrol.exec();
    }
    if (result != mrOk)
        return nullptr;
    return mainForm;
}
