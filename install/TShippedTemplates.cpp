#include "install/TShippedTemplates.h"

#include "platform/base/Exceptions.h"
#include "platform/db/DbErrors.h"
#include "platform/db/TDatabase.h"
#include "reports/TReportDescription.h"
#include "reports/TReportTemplate.h"

#include <QBuffer>
#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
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

// Whether the file is one an earlier version of the program wrote for a shipped template
// whose description has changed since (for either kind of school), by its SHA-256: such a file
// was never changed by its user, and is written again from the current description. When a
// description changes, the digest of the file it wrote until then goes here.
bool isFormerFile(const QString& id, const QString& target) {
    static const QHash<QString, QSet<QByteArray>> former = {
        {QStringLiteral("200700000007"),
         {"7bd8886b42c7371bb87d6956749b7d4d54ab3ece3a19404fab81d9c967ccfc32"}},
        {QStringLiteral("200700000012"),
         {"4b5c99757f10c9c0826dd752eaa39780bcc2c4bd375dd3f85fe2f42ae06ce8bb",
          "fd5a9f7434e593e073a289c5086b429d43e2e4ee0fd52ad489b3566db6fee8da",
          "352c2a4f841087b71312fc8d9c83c12668b15624a2bc1132ea646272d447af91",
          "ecb2d5af85d4de69e6815712ca7ce0dd17930365a4123b51118bfd0bb309c444"}},
        {QStringLiteral("200700000013"),
         {"551e4dd3d51e03d2214847d0d002b93a499a77702ffee6bc4a480d62e44a2c67",
          "dd168583cbb9de0a07c64741dc752e280bff88c97747ac6b06391beb5a065231",
          "41754817d5384e3f9f9d19e2f80335afe811443cbcb5c4a111f4f966e49cc8ae",
          "a5136425a8de9779f0b570d651b74391a3f2ad6237f0bd95bd8d5ce2b5a7622d"}},
        {QStringLiteral("200700000014"),
         {"c2228699ea92bb3b6dadb5c78b478a22ee961b336f398f5c2c5a9f2f1d57dd09",
          "a5937c1af1187cab29b2cff7b68eb207a5d2faed9259b51a7ed18b483b9a4cb3",
          "a578d6c3268c25380f16e893e2650c86b4fea3f4c648145ff9dfe3e7eb8e6815",
          "2b893297edcdb002f675063dd3813743250033df60200d61e231cedafbf7806f"}},
    };
    const auto digests = former.constFind(id);
    if (digests == former.constEnd())
        return false;
    QFile present(target);
    return present.open(QIODevice::ReadOnly) &&
           digests->contains(QCryptographicHash::hash(present.readAll(), QCryptographicHash::Sha256).toHex());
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
        if (QFileInfo::exists(target) ? !isFormerFile(id, target) : registeredOnly && !found.Ids.contains(id))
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
