#include "framework/QVIme.h"

#include "framework/QVGlobal.h"

namespace {

TImeService& noService() {
    static TImeService none;
    return none;
}

TImeService*& current() {
    static TImeService* service = &noService();
    return service;
}

bool switchesOn(const QString& imeName) {
    return !imeName.isEmpty() && imeName != TImeService::Current().DefaultName();
}

} // namespace

TImeService& TImeService::Current() {
    return *current();
}

void TImeService::SetCurrent(TImeService* service) {
    current() = service ? service : &noService();
}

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
    if (!found.isEmpty())
        GImeName = found;
}
