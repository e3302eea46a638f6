#include "app/MainFormUnit.h"
#include "app/QVStartup.h"
#include "apps/qvstudents/ProgramWindows.h"
#include "apps/qvstudents/StderrMessageSink.h"
#include "framework/QVApplication.h"
#include "platform/files/FileRoutines.h"
#include "windowkit/forms/QVExceptionUnit.h"

#include <memory>

int main(int argc, char* argv[]) {
    // Before Qt reads them: a temporary, configuration, runtime or home folder named from the
    // folder the program was started from would put the program's files and settings there.
    SettleFolderVariables();
    // Outlives the application, whose windows may still show boxes while they go.
    StderrMessageSink stderrMessages;
    QVApplication app(argc, argv);
    if (qEnvironmentVariableIsSet("QV_MESSAGES_TO_STDERR"))
        SetMessageSink(&stderrMessages);

    // The windows and commands the menu reaches by name.
    RegisterProgramWindows();

    // The splash, the logon and the setup come and go before the main window shows; none of
    // them is the last window of the program.
    QApplication::setQuitOnLastWindowClosed(false);
    std::unique_ptr<TMainForm> mainForm;
    try {
        mainForm = RunStartup();
    } catch (const std::exception& error) {
        HandleAppException(error);
        return 1;
    }
    if (!mainForm)
        return 0;
    QApplication::setQuitOnLastWindowClosed(true);
    mainForm->show();
    return QApplication::exec();
}
