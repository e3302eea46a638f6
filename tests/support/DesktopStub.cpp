#include "tests/support/DesktopStub.h"

DesktopStub::DesktopStub(Programs programs)
    : m_programs(programs) {
    TShellOpen::SetCurrent(this);
}

DesktopStub::~DesktopStub() {
    TShellOpen::SetCurrent(nullptr);
}

bool DesktopStub::Open(const QString& path) {
    if (m_programs == Programs::Missing)
        return false;
    opened << QUrl::fromLocalFile(path);
    return true;
}
