#include "install/QVInstaller.h"
#include "install/TShippedTemplates.h"
#include "platform/db/TSession.h"
#include "platform/files/FileRoutines.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QTextStream>

int main(int argc, char* argv[]) {
    // The alias registry is found in the account's configuration folder, never from the folder
    // the command was run in.
    SettleFolderVariables();
    QCoreApplication app(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("qvinstall"));
    QCommandLineParser parser;
    parser.setApplicationDescription(QStringLiteral("Creates a database folder and registers the alias ") +
                                     TSession::MainAlias);
    parser.addHelpOption();
    parser.addPositionalArgument(QStringLiteral("DIR"), QStringLiteral("the database folder to create"));
    QCommandLineOption force(QStringLiteral("force"), QStringLiteral("replace an existing database"));
    parser.addOption(force);
    QCommandLineOption ensure(
        QStringLiteral("ensure"),
        QStringLiteral(
            "only when the alias is not registered: register it to DIR's database, or install one"));
    parser.addOption(ensure);
    parser.process(app);
    if (parser.positionalArguments().size() != 1)
        parser.showHelp(2);

    const QString folder = parser.positionalArguments().first();
    auto result = parser.isSet(ensure)
                      ? QVInstaller::Ensure(folder, TSession::MainAlias)
                      : QVInstaller::Install(folder, parser.isSet(force), TSession::MainAlias);
    if (result.ok) {
        // The templates the print commands expect, beside the database: every one in a new
        // database; in one found, which may be in use, those its register names (never one its
        // user deleted together with its row). A present file may be the user's own design and
        // stays.
        const QString templates =
            TShippedTemplates::WriteMissing(TSession::aliasPath(TSession::MainAlias), !result.installed);
        if (!templates.isEmpty())
            result = {false, QStringLiteral("不能写入报表模板文件: %1\n").arg(templates) +
                                 QVInstaller::RetryAdvice(TSession::aliasPath(TSession::MainAlias))};
    }
    QTextStream(result.ok ? stdout : stderr) << result.message << Qt::endl;
    return result.ok ? 0 : 1;
}
