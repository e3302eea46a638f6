#include "tests/support/DesktopStub.h"

#include <QDesktopServices>

DesktopStub::DesktopStub() {
    QDesktopServices::setUrlHandler(QStringLiteral("file"), this, "open");
}

DesktopStub::~DesktopStub() {
    QDesktopServices::unsetUrlHandler(QStringLiteral("file"));
}
