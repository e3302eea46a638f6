#pragma once

#include "install/QVInstaller.h"
#include "platform/db/TSession.h"

#include <QDir>
#include <QProcess>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QTest>
#include <functional>
#include <memory>

// The program itself, started as a person starts it, its message boxes written to the standard
// error, in a home of the test's: the alias file, the settings and the school installed there.
namespace ProgramProcess {

// Installs a school in home/school with one administrator, its alias in home/aliases.ini; the
// test fails when it cannot.
inline void installSchool(const QString& home) {
    const QByteArray aliases = QFile::encodeName(home + "/aliases.ini");
    qputenv("QV_ALIAS_FILE", aliases);
    const auto installed = QVInstaller::Install(home + "/school/db", false, TSession::MainAlias);
    qunsetenv("QV_ALIAS_FILE");
    QVERIFY2(installed.ok, qPrintable(installed.message));
    {
        QSqlDatabase db = QSqlDatabase::addDatabase("QSQLITE", "users");
        db.setDatabaseName(TSession::databaseFile(home + "/school/db"));
        QVERIFY(db.open());
        QVERIFY(QSqlQuery(db).exec("INSERT INTO SYS_USER_TABLE (USE_ID, USE_NAME, USE_PASSWORD, SYS_USER, "
                                   "STOP_RIGHT) VALUES ('001', '甲', 'a', '是', '有效')"));
    }
    QSqlDatabase::removeDatabase("users");
}

// The environment of a start from the home: the test's own, its alias file and settings there, the
// temporary folder given, and no runtime folder. The single running copy is the database's: the
// copies started on the home's school meet each other and no copy of a person using this machine.
inline QProcessEnvironment environment(const QString& home, const QString& aliasFile, const QString& temp) {
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("QV_ALIAS_FILE", aliasFile);
    env.insert("QV_MESSAGES_TO_STDERR", "1");
    env.insert("HOME", home);
    env.insert("XDG_CONFIG_HOME", home + "/config");
    env.insert("TMPDIR", temp);
    env.remove("XDG_RUNTIME_DIR");
    return env;
}

// Starts the program, from the folder given or the test's own; `inChild` runs in its process
// before the program does (as another account).
inline std::unique_ptr<QProcess>
start(const QProcessEnvironment& env, const std::function<void()>& inChild = {}, const QString& folder = {}) {
    auto process = std::make_unique<QProcess>();
    process->setProcessEnvironment(env);
    if (inChild)
        process->setChildProcessModifier(inChild);
    if (!folder.isEmpty())
        process->setWorkingDirectory(folder);
    process->start(QVSTUDENTS_PATH, {});
    process->waitForStarted();
    return process;
}

// The message boxes the program wrote, one "caption: text" a line.
inline QStringList boxes(QProcess& process) {
    QStringList lines;
    for (const QString& line : QString::fromUtf8(process.readAllStandardError()).split('\n'))
        if (line.startsWith(QStringLiteral("提示信息: ")) || line.startsWith(QStringLiteral("错误信息: ")))
            lines << line;
    return lines;
}

} // namespace ProgramProcess
