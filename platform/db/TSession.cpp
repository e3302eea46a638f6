#include "platform/db/TSession.h"

#include <QDir>
#include <QFileInfo>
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

} // namespace

QString aliasPath(const QString& alias) {
    QSettings settings(aliasFile(), QSettings::IniFormat);
    QString path = settings.value(keyOf(alias)).toString();
    while (path.size() > 1 && (path.endsWith(QLatin1Char('/')) || path.endsWith(QLatin1Char('\\'))))
        path.chop(1);
    return path;
}

bool aliasExists(const QString& alias) {
    const QString path = aliasPath(alias);
    return !path.isEmpty() && QFileInfo(databaseFile(path)).isFile();
}

bool registerAlias(const QString& alias, const QString& folder) {
    QDir().mkpath(QFileInfo(aliasFile()).absolutePath());
    QSettings settings(aliasFile(), QSettings::IniFormat);
    settings.setValue(keyOf(alias), QDir(folder).absolutePath());
    settings.sync();
    return settings.status() == QSettings::NoError;
}

QString databaseFile(const QString& folder) {
    return QDir(folder).filePath(DatabaseFileName);
}

} // namespace TSession
