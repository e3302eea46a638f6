#pragma once

#include "reports/fill/TReportDataSet.h"

#include <QObject>

class TDataSet;
class TField;

// A dataset of the program as the report engine reads it. A window that prints creates one as
// its child, named as the component its SetDataSet lines name ("Form.Query"), so that the
// engine finds it among the live windows. The dataset stays the window's.
class TReportDataSetAdapter : public QObject, public TReportDataSet {
    Q_OBJECT

public:
    TReportDataSetAdapter(TDataSet* dataSet, const QString& name, QObject* owner);

    TDataSet* DataSet() const { return m_dataSet; }

    bool Active() const override;
    void Open() override;
    int RecordCount() const override;
    void First() override;
    void Next() override;
    void Prior() override;
    void Last() override;
    bool Eof() const override;
    quint64 GetBookmark() const override;
    void GotoBookmark(quint64 bookmark) override;
    int FieldIndex(const QString& name) const override;
    FieldKind Kind(int field) const override;
    bool IsNull(int field) const override;
    double AsFloat(int field) const override;
    QString DisplayText(int field) const override;
    QImage Picture(int field) const override;
    void DisableControls() override;
    void EnableControls() override;

private:
    TField* field(int index) const;

    TDataSet* m_dataSet;
};
