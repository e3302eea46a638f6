#pragma once

#include "platform/base/Exceptions.h"

#include <QImage>
#include <QString>
#include <QtGlobal>

// What the report engine reads of a dataset: an exact record count, navigation, bookmarks, and
// the current record's fields by name (ignoring case) with their kind, null, number, display
// text and picture. The engine never sees a window; the program's datasets reach it through an
// adapter, and tests through an in-memory table.
class TReportDataSet {
public:
    enum class FieldKind { Text, Number, Graphic };

    virtual ~TReportDataSet() = default;

    virtual bool Active() const = 0;
    virtual void Open() = 0;
    // The number of records, exact: the page walk counts on it.
    virtual int RecordCount() const = 0;
    virtual void First() = 0;
    virtual void Next() = 0;
    virtual void Prior() = 0;
    virtual void Last() = 0;
    virtual bool Eof() const = 0;
    virtual quint64 GetBookmark() const = 0;
    virtual void GotoBookmark(quint64 bookmark) = 0;

    // The field's position, -1 when the dataset has no field of that name (any case).
    virtual int FieldIndex(const QString& name) const = 0;
    virtual FieldKind Kind(int field) const = 0;
    virtual bool IsNull(int field) const = 0;
    virtual double AsFloat(int field) const = 0;
    virtual QString DisplayText(int field) const = 0;
    virtual QImage Picture(int field) const = 0;

    // Bound controls stop or start following the current record.
    virtual void DisableControls() = 0;
    virtual void EnableControls() = 0;
};

// A field the dataset lacks, named as the database engine names it.
class EReportDataError : public Exception {
public:
    using Exception::Exception;
    QString className() const override { return QStringLiteral("EDatabaseError"); }
};
