#include "platform/db/DeclaredNames.h"

QString UndeclaredNames(const QString& table, const QStringList& declared, const QStringList& names) {
    if (declared.isEmpty())
        return QStringLiteral("no table %1").arg(table);
    QStringList missing;
    for (const QString& name : names) {
        if (!declared.contains(name, Qt::CaseInsensitive) && !missing.contains(name))
            missing << name;
    }
    return missing.isEmpty()
               ? QString()
               : QStringLiteral("%1 has no column %2").arg(table, missing.join(QStringLiteral(", ")));
}
