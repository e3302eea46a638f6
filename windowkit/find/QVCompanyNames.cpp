#include "windowkit/find/QVCompanyNames.h"

#include "framework/QVFun.h"
#include "platform/db/TSession.h"

#include <QSet>
#include <QSqlQuery>
#include <QStringList>

namespace {

// The names from the code up, joined by the separator. A walk that stops below the school (a
// parent without a row, or one met before) puts the separator in front, as an empty name of
// the missing parent would. False when the code itself has no row.
bool companyNames(const QString& code, const QString& separator, QString& name) {
    QStringList names;
    QSet<QString> visited;
    QString current = code;
    bool underSchool = false;
    while (!visited.contains(current)) {
        visited.insert(current);
        QSqlQuery query = OpenSqlQuery(
            TSession::MainDatabaseName,
            QStringLiteral("SELECT PRIOR_ID,COMPANY_NAME FROM SYS_COMPANY_TABLE WHERE COMPANY_ID = ?"),
            {current});
        if (!query.next())
            break;
        names.prepend(query.value(1).toString());
        const QString prior = query.value(0).toString();
        if (prior == QLatin1String("G001")) {
            underSchool = true;
            break;
        }
        current = prior;
    }
    if (names.isEmpty())
        return false;
    name = (underSchool ? QString() : separator) + names.join(separator);
    return true;
}

} // namespace

void GetCompanyFullName(const QString& code, QString& name) {
    companyNames(code, QStringLiteral(" "), name);
}

void GetCompanyPath(const QString& code, QString& name) {
    companyNames(code, QString(), name);
}
