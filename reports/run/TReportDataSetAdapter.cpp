#include "reports/run/TReportDataSetAdapter.h"

#include "platform/db/TDataSet.h"

TReportDataSetAdapter::TReportDataSetAdapter(TDataSet* dataSet, const QString& name, QObject* owner)
    : QObject(owner)
    , m_dataSet(dataSet) {
    setObjectName(name);
}

TField* TReportDataSetAdapter::field(int index) const {
    return m_dataSet->Fields(index);
}

bool TReportDataSetAdapter::Active() const {
    return m_dataSet->Active();
}

void TReportDataSetAdapter::Open() {
    m_dataSet->Open();
}

int TReportDataSetAdapter::RecordCount() const {
    return m_dataSet->RecordCount();
}

void TReportDataSetAdapter::First() {
    m_dataSet->First();
}

void TReportDataSetAdapter::Next() {
    m_dataSet->Next();
}

void TReportDataSetAdapter::Prior() {
    m_dataSet->Prior();
}

void TReportDataSetAdapter::Last() {
    m_dataSet->Last();
}

bool TReportDataSetAdapter::Eof() const {
    return m_dataSet->Eof();
}

quint64 TReportDataSetAdapter::GetBookmark() const {
    return m_dataSet->GetBookmark();
}

void TReportDataSetAdapter::GotoBookmark(quint64 bookmark) {
    if (m_dataSet->BookmarkValid(bookmark))
        m_dataSet->GotoBookmark(bookmark);
}

int TReportDataSetAdapter::FieldIndex(const QString& name) const {
    for (int i = 0; i < m_dataSet->FieldCount(); ++i)
        if (field(i)->FieldName().compare(name, Qt::CaseInsensitive) == 0)
            return i;
    return -1;
}

TReportDataSet::FieldKind TReportDataSetAdapter::Kind(int index) const {
    const TField* f = field(index);
    if (f->IsNumeric())
        return FieldKind::Number;
    if (f->DataType() == TFieldType::ftBlob)
        return FieldKind::Graphic;
    return FieldKind::Text;
}

bool TReportDataSetAdapter::IsNull(int index) const {
    return field(index)->IsNull();
}

double TReportDataSetAdapter::AsFloat(int index) const {
    return field(index)->AsFloat();
}

QString TReportDataSetAdapter::DisplayText(int index) const {
    return field(index)->AsString();
}

QImage TReportDataSetAdapter::Picture(int index) const {
    return QImage::fromData(field(index)->Value().toByteArray());
}

void TReportDataSetAdapter::DisableControls() {
    m_dataSet->DisableControls();
}

void TReportDataSetAdapter::EnableControls() {
    m_dataSet->EnableControls();
}
