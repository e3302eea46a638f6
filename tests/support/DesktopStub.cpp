#include "tests/support/DesktopStub.h"

#include <QDesktopServices>

DesktopStub::DesktopStub(Programs programs) {
    // The desktop reports a failed open when its handler cannot be called: a name this class
    // has no slot of stands for the missing program.
    QDesktopServices::setUrlHandler(QStringLiteral("file"), this,
                                    programs == Programs::Installed ? "open" : "noProgramForThisFile");
}

DesktopStub::~DesktopStub() {
    QDesktopServices::unsetUrlHandler(QStringLiteral("file"));
}
