#pragma once

#include "platform/shell/TShellOpen.h"

#include <QList>
#include <QUrl>

// While it lives, the files the program hands to the desktop to open (an exported workbook,
// a document) are recorded here instead of opened; or, as on a machine with no program for
// them, none opens and the program learns that it failed.
class DesktopStub : public TShellOpen {
public:
    enum class Programs { Installed, Missing };
    explicit DesktopStub(Programs programs = Programs::Installed);
    ~DesktopStub() override;

    QList<QUrl> opened;

    void Open(const QString& path, std::function<void()> notOpened) override;

private:
    Programs m_programs;
};
