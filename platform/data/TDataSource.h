#pragma once

#include "platform/db/TDataSet.h"

#include <QList>
#include <QMetaType>
#include <QObject>
#include <functional>

class TFieldDataLink;

// The state travels in the stateChanged signal.
Q_DECLARE_METATYPE(TDataSetState)

// The link between a dataset and the controls of a window. It listens to the dataset and
// passes every change on: first to the field links of the bound controls (so that they show
// the new values and switch their read-only look), then to the window's own handlers, then as
// Qt signals. A dataset destroyed first leaves the data source without one, and tells nobody:
// a window's datasets are its members, destroyed while the window itself is, so that the
// window's handlers, the slots connected to the signals and the controls (whose own handlers
// are often the window's) would run on a window half gone. Whatever outlives the dataset finds
// it gone when it next asks.
class TDataSource : public QObject, public TDataLink {
    Q_OBJECT

public:
    using Event = std::function<void(TDataSource&)>;
    using FieldEvent = std::function<void(TDataSource&, TField*)>;

    explicit TDataSource(QObject* owner = nullptr);
    ~TDataSource() override;

    TDataSet* DataSet() const { return LinkedDataSet(); }
    void SetDataSet(TDataSet* dataSet);

    // A disabled data source shows its controls no data, as if the dataset were closed.
    bool Enabled() const { return m_enabled; }
    void SetEnabled(bool enabled);

    // Whether typing in a bound control may start an edit of the current record. Off: in
    // this program only the commands (add, edit) start editing.
    bool AutoEdit = false;

    // The dataset's state as the controls see it: inactive without a dataset or while
    // disabled.
    TDataSetState State() const;
    bool Editing() const;

    // Starts an edit for a control about to change a value when AutoEdit allows it; true
    // when the record is being edited afterwards.
    bool Edit();

    // The window's handlers: after the controls have followed a state change, and after a
    // value, the current row or the rows changed (field is null when all may have).
    Event OnStateChange;
    FieldEvent OnDataChange;

    // --- TDataLink: called by the dataset
    void DataSetStateChanged() override;
    void DataSetChanged() override;
    void RecordChanged(TField* field) override;
    void DataSetScrolled() override;
    void UpdateData() override;

Q_SIGNALS:
    void stateChanged(TDataSetState state);
    void dataChanged(TField* field);

protected:
    // The state-change step after the field links followed: runs the window's handler.
    // A derived data source puts its own work in front of it.
    virtual void StateChange();

private:
    friend class TFieldDataLink;
    void addFieldLink(TFieldDataLink* link);
    void removeFieldLink(TFieldDataLink* link);
    void notifyState();
    void notifyData(TField* field, bool wholeRecord);

    bool m_enabled = true;
    QList<TFieldDataLink*> m_fieldLinks;
};
