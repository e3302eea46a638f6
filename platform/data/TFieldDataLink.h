#pragma once

#include <QString>
#include <functional>

class TDataSource;
class TDataSet;
class TField;

// What a data-aware control holds: the data source and the name of the field it shows. The
// control gives the link three steps: show the field (on open, scroll, cancel, or a change of
// the value by code), follow the editing state (typing allowed or not), and write its text
// into the field. The link writes only what the user changed, and only while the record is
// being edited; it never starts an edit unless the data source's AutoEdit allows it.
class TFieldDataLink {
public:
    TFieldDataLink() = default;
    ~TFieldDataLink();
    TFieldDataLink(const TFieldDataLink&) = delete;
    TFieldDataLink& operator=(const TFieldDataLink&) = delete;

    TDataSource* DataSource() const { return m_source; }
    void SetDataSource(TDataSource* source);
    const QString& FieldName() const { return m_fieldName; }
    void SetFieldName(const QString& name);

    // The data set of the data source, or null.
    TDataSet* DataSet() const;
    // The named field while the dataset is active (and the data source enabled), else null.
    TField* Field() const;
    bool Active() const;

    // A read-only link never lets its control change the field.
    bool ReadOnly() const { return m_readOnly; }
    void SetReadOnly(bool readOnly);

    // The record is being edited and this link may change it.
    bool Editing() const { return m_editing; }
    // Asks the data source to start an edit (only AutoEdit does); true when editing.
    bool Edit();
    // The field may take a value from the control now.
    bool CanModify() const;

    // The control's text differs from the field's since it was last shown or written.
    bool Modified() const { return m_modified; }
    void SetModified() { m_modified = true; }
    // Shows the field's value again, dropping what was typed.
    void Reset();
    // Writes the control's text into the field when it was changed. An error of the write
    // propagates and leaves the text marked as changed.
    void UpdateRecord();

    std::function<void()> OnDataChange;
    std::function<void()> OnEditingChange;
    std::function<void()> OnUpdateData;

private:
    friend class TDataSource;
    void stateChanged();
    void recordChanged(TField* field);
    void sourceDestroyed();
    void reload();
    void updateEditing();

    TDataSource* m_source = nullptr;
    QString m_fieldName;
    bool m_readOnly = false;
    bool m_editing = false;
    bool m_modified = false;
    bool m_updating = false;
};
