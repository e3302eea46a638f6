/*
 * Keeps a single opener for the whole process: Register replaces it, and Open returns null while
 * it is empty.
 */
#include "app/forms/QVListPreview.h"

namespace QVListPreview {

namespace {

Opener& registered() {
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
