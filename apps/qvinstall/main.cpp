#include "apps/qvinstall/QVInstaller.h"
#include "platform/db/TSession.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QTextStream>

int main(int argc, char* argv[])
{
    QCoreApplication app(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("qvinstall"));
    QCommandLineParser parser;
    parser.setApplicationDescription(QStringLiteral("Creates a database folder and registers the alias ") + TSession::MainAlias);
    parser.addHelpOption();
    parser.addPositionalArgument(QStringLiteral("DIR"), QStringLiteral("the database folder to create"));
    QCommandLineOption force(QStringLiteral("force"), QStringLiteral("replace an existing database"));
    parser.addOption(force);
    parser.process(app);
    if (parser.positionalArguments().size() != 1)
        parser.showHelp(2);

    const auto result = QVInstaller::Install(parser.positionalArguments().first(), parser.isSet(force), TSession::MainAlias);
    QTextStream(result.ok ? stdout : stderr) << result.message << Qt::endl;
    return result.ok ? 0 : 1;
}
