/*
 * Joins a school's name and the product title without a separator; an empty name gives the title
 * alone.
 */
#include "windowkit/forms/QVProductTitle.h"

namespace QVProductTitle {

QString MainCaption(const QString& schoolName) {
    return schoolName + ProductTitle;
}

} // namespace QVProductTitle
