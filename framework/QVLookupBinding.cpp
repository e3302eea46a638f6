/*
 * Fills a control's list from another dataset and keeps its current item in step with a bound
 * field. m_keys runs parallel to the items shown, so a field value becomes an index and a picked
 * index becomes a key again. Data flows from SetLookup through fill to dataChange, and back
 * through Picked.
 */
#include "framework/QVLookupBinding.h"

#include "platform/data/TDataSource.h"
#include "platform/db/TDataSet.h"
#include "platform/db/TField.h"

#include <QObject>

QList<QPair<QVariant, QString>> TLookupSource::Items() const {
    QList<QPair<QVariant, QString>> items;
    TDataSet* dataSet = ListSource ? ListSource->DataSet() : nullptr;
    if (!dataSet || ListSource->State() == TDataSetState::dsInactive)
        return items;
    const TField* key = dataSet->FindField(KeyField);
    const TField* list = dataSet->FindField(ListField.isEmpty() ? KeyField : ListField);
    if (!key || !list)
        return items;
    for (int row = 0; row < dataSet->RecordCount(); ++row)
        items.append({dataSet->RowValue(row, key), dataSet->RowText(row, list)});
    return items;
}

TQVLookupBinding::TQVLookupBinding(QObject* owner, TFieldDataLink& link, TItemView view)
    : m_owner(owner)
    , m_link(link)
    , m_view(std::move(view)) {
    m_link.OnDataChange = [this] { dataChange(); };
}

void TQVLookupBinding::SetLookup(const TLookupSource& lookup) {
    // Without this the former source would go on refilling the list.
    QObject::disconnect(m_listConnection);
    m_lookup = lookup;
    if (m_lookup.ListSource)
        m_listConnection =
            QObject::connect(m_lookup.ListSource, &TDataSource::dataChanged, m_owner, [this] { fill(); });
    fill();
}

void TQVLookupBinding::fill() {
    m_loading = true;
    m_view.Clear();
    m_keys.clear();
    for (const auto& item : m_lookup.Items()) {
        m_keys.append(item.first);
        m_view.Add(item.second);
    }
    m_loading = false;
    dataChange();
}

void TQVLookupBinding::dataChange() {
    // Setting the current item may make the control report a pick; m_loading lets Picked ignore
    // it, so showing a value never writes one.
    m_loading = true;
    const TField* field = m_link.Field();
    // A value that is not among the keys gives -1, which is no current item.
    m_view.SetCurrent(field ? int(m_keys.indexOf(field->Value())) : -1);
    m_loading = false;
}

void TQVLookupBinding::Picked(int index) {
    if (m_loading || index < 0 || index >= m_keys.size())
        return;
    if (!m_link.Edit() || !m_link.CanModify()) {
        dataChange();
        return;
    }
    m_link.Field()->SetValue(m_keys.at(index));
}

bool TQVLookupBinding::PassesLock(int key) {
    return key == Qt::Key_Tab || key == Qt::Key_Backtab || key == Qt::Key_Return || key == Qt::Key_Enter ||
           key == Qt::Key_Escape;
}
