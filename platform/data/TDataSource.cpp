/*
 * Fans each dataset notice out to the field links, the handler and the signal. The enabled flag
 * gates notices coming from the dataset and also makes State report dsInactive, so links of a
 * disabled source find no field. SetDataSet and SetEnabled send both notices themselves, state
 * before data, so that links settle their editing state before they reload.
 */
#include "platform/data/TDataSource.h"

#include "platform/data/TFieldDataLink.h"

TDataSource::TDataSource(QObject* owner)
    : QObject(owner) {}

TDataSource::~TDataSource() {
    // Walks a copy, as a handler run by a link may attach or detach links and change m_fieldLinks.
    for (TFieldDataLink* link : QList<TFieldDataLink*>(m_fieldLinks))
        link->sourceDestroyed();
}

void TDataSource::SetDataSet(TDataSet* dataSet) {
    if (dataSet == LinkedDataSet())
        return;
    LinkTo(dataSet);
    notifyState();
    notifyData(nullptr, true);
}

void TDataSource::SetEnabled(bool enabled) {
    if (enabled == m_enabled)
        return;
    // Set before notifying, because the links read it back through State.
    m_enabled = enabled;
    notifyState();
    notifyData(nullptr, true);
}

TDataSetState TDataSource::State() const {
    return LinkedDataSet() && m_enabled ? LinkedDataSet()->State() : TDataSetState::dsInactive;
}

bool TDataSource::Editing() const {
    const TDataSetState state = State();
    return state == TDataSetState::dsEdit || state == TDataSetState::dsInsert;
}

bool TDataSource::Edit() {
    // A record already in dsEdit or dsInsert needs no call and still gives true.
    if (AutoEdit && State() == TDataSetState::dsBrowse)
        LinkedDataSet()->Edit();
    return Editing();
}

void TDataSource::addFieldLink(TFieldDataLink* link) {
    if (!m_fieldLinks.contains(link))
        m_fieldLinks.append(link);
}

void TDataSource::removeFieldLink(TFieldDataLink* link) {
    m_fieldLinks.removeAll(link);
}

void TDataSource::notifyState() {
    for (TFieldDataLink* link : QList<TFieldDataLink*>(m_fieldLinks))
        link->stateChanged();
    StateChange();
    Q_EMIT stateChanged(State());
}

void TDataSource::notifyData(TField* field, bool wholeRecord) {
    // Null makes every link reload; a named field reloads just the links showing it.
    for (TFieldDataLink* link : QList<TFieldDataLink*>(m_fieldLinks))
        link->recordChanged(wholeRecord ? nullptr : field);
    if (OnDataChange)
        OnDataChange(*this, field);
    Q_EMIT dataChanged(field);
}

void TDataSource::StateChange() {
    if (OnStateChange)
        OnStateChange(*this);
}

void TDataSource::DataSetStateChanged() {
    if (m_enabled)
        notifyState();
}

void TDataSource::DataSetChanged() {
    if (m_enabled)
        notifyData(nullptr, true);
}

void TDataSource::RecordChanged(TField* field) {
    if (m_enabled)
        notifyData(field, field == nullptr);
}

void TDataSource::DataSetScrolled() {
    if (m_enabled)
        notifyData(nullptr, true);
}

void TDataSource::UpdateData() {
    if (!m_enabled)
        return;
    // A link that throws ends the loop, leaving later links unwritten and still marked as
    // modified.
    for (TFieldDataLink* link : QList<TFieldDataLink*>(m_fieldLinks))
        link->UpdateRecord();
}
