#include "windowkit/forms/QVProductTitle.h"

namespace QVProductTitle {

namespace {

QString& title() {
    static QString current = ProductTitle;
    return current;
}

} // namespace

QString MainCaption(const QString& schoolName) {
    return schoolName + ProductTitle;
}

QString ApplicationTitle() {
    return title();
}

void SetApplicationTitle(const QString& newTitle) {
    title() = newTitle;
}

} // namespace QVProductTitle
