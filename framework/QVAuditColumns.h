#pragma once

#include "framework/QVTypes.h"

#include <QLatin1String>
#include <QList>
#include <QString>

// The audit columns of a record table by name, as the stamps of a save write them: who made the
// row and when, who changed it last and when.
namespace AuditColumn {
inline constexpr QLatin1String CreateName("CREATE_NAME");
inline constexpr QLatin1String CreateDate("CREATE_DATE");
inline constexpr QLatin1String EditName("EDIT_NAME");
inline constexpr QLatin1String EditDate("EDIT_DATE");
} // namespace AuditColumn

// The audit columns as every list, catalogue and find dialog describes them, in the order they
// show: who made the row ("建档人员") and when ("建档日期"), who changed it last ("修改人员") and
// when ("修改日期"). Shown; offered to the find dialogs (names typed, dates picked) where
// `findable`; read under the statement's alias of the record table where one is given.
QList<TFieldsData> AuditColumns(bool findable, const QString& tableAlias = {});
