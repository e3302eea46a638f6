#include "install/TShippedTemplates.h"

#include "platform/base/Exceptions.h"
#include "platform/db/DbErrors.h"
#include "platform/db/TDatabase.h"
#include "reports/TReportDescription.h"
#include "reports/TReportTemplate.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSet>
#include <QSqlQuery>

#include <memory>

namespace TShippedTemplates {

namespace {

const QString ResourceFolder = QStringLiteral(":/install/templates/");
const QString PrimaryFolder = QStringLiteral("primary/");

// What the database folder's register and options say of the templates it needs.
struct Register {
    QSet<QString> Ids;
    bool PrimarySchool = false;
};

// What cannot be read counts as no register row and no primary school.
Register readRegister(const QString& folder) {
    Register found;
    try {
        const std::unique_ptr<TDatabase> database =
            TDatabase::openFolder(QStringLiteral("qvshippedtemplates"), folder);
        QSqlQuery ids = database->exec(QStringLiteral("SELECT PRINT_ID FROM SYS_PRINT_NAME_TABLE"));
        while (ids.next())
            found.Ids.insert(ids.value(0).toString());
        QSqlQuery primary = database->exec(
            QStringLiteral("SELECT AUTO_ID FROM SYS_ID_TABLE WHERE NAME_ID = ?"), {QStringLiteral("小学")});
        found.PrimarySchool = primary.next() && primary.value(0).toString() == QStringLiteral("是");
    } catch (const EDatabaseError&) {
    }
    return found;
}

QString readResource(const QString& name) {
    QFile file(ResourceFolder + name);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return QString::fromUtf8(file.readAll());
}

// Writes the template a description gives; what went wrong, or empty.
QString write(const QString& id, const QString& description, const QString& target) {
    try {
        TReportDescription::Parse(description)->SaveToFile(target);
    } catch (const Exception& e) {
        return id + QStringLiteral(": ") + e.message();
    }
    return {};
}

// The file the installation writes from a description.
QByteArray streamOf(const QString& description) {
    QBuffer stream;
    stream.open(QIODevice::WriteOnly);
    TReportDescription::Parse(description)->SaveTemplate(stream, 0);
    return stream.data();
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
    return readResource(printId + QStringLiteral(".txt"));
}

QString Description(const QString& printId, bool primarySchool) {
    const QString primary =
        primarySchool ? readResource(PrimaryFolder + printId + QStringLiteral(".txt")) : QString();
    return primary.isEmpty() ? Description(printId) : primary;
}

QString WriteMissing(const QString& folder, bool registeredOnly) {
    const Register found = readRegister(folder);
    QStringList errors;
    for (const QString& id : Ids()) {
        const QString target = QDir(folder).filePath(id);
        if (QFileInfo::exists(target) || (registeredOnly && !found.Ids.contains(id)))
            continue;
        const QString error = write(id, Description(id, found.PrimarySchool), target);
        if (!error.isEmpty())
            errors << error;
    }
    return errors.join(QLatin1Char('\n'));
}

QString FitSchoolKind(const QString& folder) {
    const bool primary = readRegister(folder).PrimarySchool;
    QStringList errors;
    for (const QString& id : Ids()) {
        const QString other = Description(id, !primary);
        if (other == Description(id, primary))
            continue;
        QFile present(QDir(folder).filePath(id));
        if (!present.open(QIODevice::ReadOnly))
            continue;
        const QByteArray bytes = present.readAll();
        present.close();
        try {
            if (bytes != streamOf(other))
                continue;
        } catch (const Exception& e) {
            errors << id + QStringLiteral(": ") + e.message();
            continue;
        }
        const QString error = write(id, Description(id, primary), present.fileName());
        if (!error.isEmpty())
            errors << error;
    }
    return errors.join(QLatin1Char('\n'));
}

} // namespace TShippedTemplates
