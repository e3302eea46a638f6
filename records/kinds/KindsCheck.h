#pragma once

#include "platform/base/Exceptions.h"
#include "records/kinds/RecordKind.h"

#include <QList>
#include <QStringList>

class TDatabase;

// The kinds of record do not fit the database they are walked on: a fault of the build, which a
// sound build never shows its user.
class EKindsUnfit : public Exception {
public:
    using Exception::Exception;
    QString className() const override { return QStringLiteral("EKindsUnfit"); }
};

// What of the kinds does not fit the database, one fault a line, each naming its kind: a kind
// hung on a kind none of them is, or on itself through others; a table or column that the kind,
// or a profile of its attachments, notes, photograph or catalogues, names and the database does
// not declare. Empty when every kind fits.
QStringList KindFaults(const QList<TRecordKind>& kinds, const TDatabase& database);
