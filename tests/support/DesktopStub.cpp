#include "tests/support/DesktopStub.h"

DesktopStub::DesktopStub(Programs programs)
    : m_programs(programs) {
    TShellOpen::SetCurrent(this);
}

DesktopStub::~DesktopStub() {
    TShellOpen::SetCurrent(nullptr);
}

void DesktopStub::Open(const QString& path, std::function<void()> notOpened) {
    if (m_programs == Programs::Installed)
        opened << QUrl::fromLocalFile(path);
    else if (notOpened)
        notOpened();
}
