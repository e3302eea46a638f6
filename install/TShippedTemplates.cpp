#include "install/TShippedTemplates.h"

#include "platform/base/Exceptions.h"
#include "platform/db/TSession.h"
#include "reports/TReportDescription.h"
#include "reports/TReportTemplate.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSet>
#include <QSqlDatabase>
#include <QSqlQuery>

namespace TShippedTemplates {

namespace {

const QString ResourceFolder = QStringLiteral(":/install/templates/");

QSet<QString> registeredIds(const QString& folder) {
    QSet<QString> ids;
    const QString connectionName = QStringLiteral("qvshippedtemplates");
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), connectionName);
        db.setDatabaseName(TSession::databaseFile(folder));
        db.setConnectOptions(QStringLiteral("QSQLITE_OPEN_READONLY"));
        if (db.open()) {
            QSqlQuery query(db);
            if (query.exec(QStringLiteral("SELECT PRINT_ID FROM SYS_PRINT_NAME_TABLE")))
                while (query.next())
                    ids.insert(query.value(0).toString());
            db.close();
        }
    }
    QSqlDatabase::removeDatabase(connectionName);
    return ids;
}

} // namespace

QStringList Ids() {
    QStringList ids;
    for (const QString& name :
         QDir(ResourceFolder).entryList({QStringLiteral("*.txt")}, QDir::Files, QDir::Name))
        ids << QFileInfo(name).completeBaseName();
    return ids;
}

QString Description(const QString& printId) {
    QFile file(ResourceFolder + printId + QStringLiteral(".txt"));
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return QString::fromUtf8(file.readAll());
}

QString WriteMissing(const QString& folder, bool registeredOnly) {
    const QSet<QString> registered = registeredOnly ? registeredIds(folder) : QSet<QString>();
    QStringList errors;
    for (const QString& id : Ids()) {
        const QString target = QDir(folder).filePath(id);
        if (QFileInfo::exists(target) || (registeredOnly && !registered.contains(id)))
            continue;
        try {
            TReportDescription::Parse(Description(id))->SaveToFile(target);
        } catch (const Exception& e) {
            errors << id + QStringLiteral(": ") + e.message();
        }
    }
    return errors.join(QLatin1Char('\n'));
}

} // namespace TShippedTemplates
