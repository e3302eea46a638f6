/*
 * Keeps the program's current service in one pointer that is never null.
 */
#include "platform/shell/TImeService.h"

namespace {

TImeService& noService() {
    static TImeService none;
    return none;
}

// Returns the pointer itself by reference, so SetCurrent can assign through it.
TImeService*& current() {
    static TImeService* service = &noService();
    return service;
}

} // namespace

TImeService& TImeService::Current() {
    return *current();
}

void TImeService::SetCurrent(TImeService* service) {
    current() = service ? service : &noService();
}
