/*
 * Switches the input method as a control gains and loses the focus. Both functions put the name to
 * the same test, so leaving undoes only what entering would have switched on.
 */
#include "framework/QVIme.h"

#include "framework/QVGlobal.h"

namespace {

bool switchesOn(const QString& imeName) {
    return !imeName.isEmpty() && imeName != TImeService::Current().DefaultName();
}

} // namespace

void ImeEnter(const QString& imeName) {
    if (switchesOn(imeName))
        TImeService::Current().Activate(imeName);
}

void ImeExit(const QString& imeName, bool record) {
    TImeService& service = TImeService::Current();
    if (switchesOn(imeName))
        service.RestoreDefault();
    if (!record)
        return;
    const quint32 layout = service.ActiveLayout();
    QString found;
    // Several input methods may share a layout; the last one listed wins.
    for (const TImeInfo& ime : service.Installed())
        if (ime.Layout == layout)
            found = ime.Name;
    // A layout that no installed method names leaves GImeName as it was.
    if (!found.isEmpty())
        GImeName = found;
}
