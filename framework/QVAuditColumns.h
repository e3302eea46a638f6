#pragma once

#include "framework/QVTypes.h"

#include <QList>
#include <QString>

// The audit columns of a record table as every list, catalogue and find dialog describes them,
// in the order they show: who made the row ("建档人员") and when ("建档日期"), who changed it last
// ("修改人员") and when ("修改日期"). Shown; offered to the find dialogs (names typed, dates
// picked) where `findable`; read under the statement's alias of the record table where one is
// given.
QList<TFieldsData> AuditColumns(bool findable, const QString& tableAlias = {});
