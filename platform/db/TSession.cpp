#include "platform/db/TSession.h"
#include "platform/files/FileRoutines.h"

#include <QDir>
#include <QFileInfo>
#include <QHash>
#include <QSettings>
#include <QStandardPaths>

namespace TSession {

QString aliasFile() {
    const QString overridden = qEnvironmentVariable("QV_ALIAS_FILE");
    if (!overridden.isEmpty())
        return overridden;
    return QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation) +
           QStringLiteral("/QVSOFTWARE/aliases.ini");
}

namespace {

QString keyOf(const QString& alias) {
    return QStringLiteral("aliases/") + alias + QStringLiteral("/path");
}

QString registeredPath(const QString& alias) {
    QSettings settings(aliasFile(), QSettings::IniFormat);
    QString path = settings.value(keyOf(alias)).toString();
    while (path.size() > 1 && (path.endsWith(QLatin1Char('/')) || path.endsWith(QLatin1Char('\\'))))
        path.chop(1);
    return path;
}

// The folders held, by the registry that named them and the alias: a process that reads another
// registry (a test's own) reads it afresh.
QHash<QString, QString>& heldFolders() {
    static QHash<QString, QString> held;
    return held;
}

QString heldKey(const QString& alias) {
    return aliasFile() + QLatin1Char('\n') + alias;
}

} // namespace

QString aliasPath(const QString& alias) {
    const auto held = heldFolders().constFind(heldKey(alias));
    return held != heldFolders().constEnd() ? *held : registeredPath(alias);
}

QString holdAlias(const QString& alias) {
    const QString folder = registeredPath(alias);
    if (folder.isEmpty())
        heldFolders().remove(heldKey(alias));
    else
        heldFolders().insert(heldKey(alias), folder);
    return folder;
}

bool aliasExists(const QString& alias) {
    const QString path = aliasPath(alias);
    return !path.isEmpty() && QFileInfo(databaseFile(path)).isFile();
}

bool registerAlias(const QString& alias, const QString& folder) {
    MakeFillableFolders(QFileInfo(aliasFile()).absolutePath());
    QSettings settings(aliasFile(), QSettings::IniFormat);
    settings.setValue(keyOf(alias), QDir(folder).absolutePath());
    settings.sync();
    return settings.status() == QSettings::NoError;
}

QString databaseFile(const QString& folder) {
    return QDir(folder).filePath(DatabaseFileName);
}

} // namespace TSession
