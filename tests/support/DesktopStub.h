#pragma once

#include <QList>
#include <QObject>
#include <QUrl>

// While it lives, the files the program hands to the desktop to open (an exported workbook,
// a document) are recorded here instead of opened.
class DesktopStub : public QObject {
    Q_OBJECT

public:
    DesktopStub();
    ~DesktopStub() override;

    QList<QUrl> opened;

public Q_SLOTS:
    void open(const QUrl& url) { opened << url; }
};
