/*
 * Passes values between one field and its control through callbacks. Typed text is marked by
 * SetModified and reaches the field when UpdateRecord runs OnUpdateData; changes from the source
 * come back through recordChanged and reload. m_editing caches the combined state of link, source
 * and field, so whatever alters one of these here must call updateEditing.
 */
#include "platform/data/TFieldDataLink.h"

#include "platform/data/TDataSource.h"
#include "platform/db/TDataSet.h"

TFieldDataLink::~TFieldDataLink() {
    if (m_source)
        m_source->removeFieldLink(this);
}

void TFieldDataLink::SetDataSource(TDataSource* source) {
    if (source == m_source)
        return;
    if (m_source)
        m_source->removeFieldLink(this);
    m_source = source;
    if (m_source)
        m_source->addFieldLink(this);
    // Editing state comes first, so OnDataChange sees the new one; the reload then drops text
    // typed for the old source.
    updateEditing();
    reload();
}

void TFieldDataLink::SetFieldName(const QString& name) {
    if (name == m_fieldName)
        return;
    m_fieldName = name;
    updateEditing();
    reload();
}

TDataSet* TFieldDataLink::DataSet() const {
    return m_source ? m_source->DataSet() : nullptr;
}

bool TFieldDataLink::Active() const {
    return m_source && m_source->State() != TDataSetState::dsInactive;
}

TField* TFieldDataLink::Field() const {
    if (!Active() || m_fieldName.isEmpty())
        return nullptr;
    // Active implies a linked dataset, so DataSet() is not null here.
    return m_source->DataSet()->FindField(m_fieldName);
}

void TFieldDataLink::SetReadOnly(bool readOnly) {
    if (readOnly == m_readOnly)
        return;
    m_readOnly = readOnly;
    updateEditing();
}

bool TFieldDataLink::Edit() {
    if (!m_readOnly && m_source)
        m_source->Edit();
    // Not the source's answer: on a read-only link this stays false even while the record is in
    // dsEdit.
    return m_editing;
}

bool TFieldDataLink::CanModify() const {
    const TField* field = Field();
    return !m_readOnly && field && !field->ReadOnly();
}

void TFieldDataLink::Reset() {
    reload();
}

void TFieldDataLink::UpdateRecord() {
    if (!m_modified)
        return;
    // When this fails, nothing is written, yet the mark is still cleared below.
    if (m_editing && Field() && OnUpdateData) {
        // The field's change notice must not reload the text being written.
        m_updating = true;
        try {
            OnUpdateData();
        } catch (...) {
            // Left set, this flag would make recordChanged ignore every later change.
            m_updating = false;
            throw;
        }
        m_updating = false;
    }
    m_modified = false;
}

void TFieldDataLink::stateChanged() {
    updateEditing();
}

void TFieldDataLink::recordChanged(TField* field) {
    if (m_updating)
        return;
    if (field && field != Field())
        return;
    reload();
}

void TFieldDataLink::sourceDestroyed() {
    // Cleared first, so the callbacks find no source and the destructor won't call into a dead
    // one.
    m_source = nullptr;
    updateEditing();
    reload();
}

void TFieldDataLink::reload() {
    m_modified = false;
    if (OnDataChange)
        OnDataChange();
}

void TFieldDataLink::updateEditing() {
    const bool editing = !m_readOnly && m_source && m_source->Editing() && Field() != nullptr;
    if (editing == m_editing)
        return;
    m_editing = editing;
    if (OnEditingChange)
        OnEditingChange();
}
