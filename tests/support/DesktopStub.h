#pragma once

#include <QList>
#include <QObject>
#include <QUrl>

// While it lives, the files the program hands to the desktop to open (an exported workbook,
// a document) are recorded here instead of opened; or, as on a machine with no program for
// them, none opens and the program learns that it failed.
class DesktopStub : public QObject {
    Q_OBJECT

public:
    enum class Programs { Installed, Missing };
    explicit DesktopStub(Programs programs = Programs::Installed);
    ~DesktopStub() override;

    QList<QUrl> opened;

public Q_SLOTS:
    void open(const QUrl& url) { opened << url; }
};
