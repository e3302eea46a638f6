/*
 * Holds the application title in one static that reads as ProductTitle until SetApplicationTitle
 * replaces it.
 */
#include "app/forms/QVProductTitle.h"

namespace QVProductTitle {

namespace {

QString& title() {
    static QString current = ProductTitle;
    return current;
}

} // namespace

QString ApplicationTitle() {
    return title();
}

void SetApplicationTitle(const QString& newTitle) {
    title() = newTitle;
}

} // namespace QVProductTitle
