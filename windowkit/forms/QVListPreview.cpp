/*
 * Turns a dataset's records into rows of display text, and holds the one process-wide opener
 * through which a window shows a list preview.
 */
#include "windowkit/forms/QVListPreview.h"

#include "platform/db/TDataSet.h"

QList<QStringList> ListPreviewRows(const TDataSet& dataSet, const QStringList& fieldNames, bool numbered) {
    // The names are resolved once, ahead of the loop, so the look-up does not repeat for each
    // record.
    QList<const TField*> fields;
    for (const QString& name : fieldNames)
        fields << dataSet.FieldByName(name);
    QList<QStringList> rows;
    rows.reserve(dataSet.RecordCount());
    for (int row = 0; row < dataSet.RecordCount(); ++row) {
        QStringList texts;
        if (numbered)
            texts << QString::number(row + 1);
        for (const TField* field : fields)
            texts << dataSet.RowText(row, field);
        rows << texts;
    }
    return rows;
}

namespace QVListPreview {

namespace {

Opener& registered() {
    // A function-local static is built on the first call, so registering works even during static
    // initialisation.
    static Opener opener;
    return opener;
}

} // namespace

void Register(Opener opener) {
    registered() = std::move(opener);
}

QWidget* Open(const TListPreviewRequest& request, QWidget* owner) {
    return registered() ? registered()(request, owner) : nullptr;
}

} // namespace QVListPreview
