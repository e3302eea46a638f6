#pragma once

#include <QProcess>
#include <QSet>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>

// A print service of the test's own, standing in for the school office's printer: cupsd on a
// socket in a temporary folder, with its own configuration, spool, cache, logs and programs, and
// queues that write each job as a PDF file into a folder of the service's own, as Debian's
// cups-pdf makes it (PostScript through Ghostscript's pdfwrite), but never into the account's
// home, which every service of the account shares. The program finds it through CUPS_SERVER,
// which Start sets; the machine's own print service and its configuration are never touched.
// Stopped, and its folder removed, when destroyed.
class StandInPrintService {
public:
    StandInPrintService() = default;
    ~StandInPrintService();
    StandInPrintService(const StandInPrintService&) = delete;
    StandInPrintService& operator=(const StandInPrintService&) = delete;

    // Empty when it runs; else why it cannot (cupsd or the cups-pdf backend missing, ...).
    QString Start();
    void Stop();
    // A queue writing PDF files, made the default one; false when lpadmin failed.
    bool AddQueue(const QString& name);
    bool RemoveQueue(const QString& name);

    // The PDF files the queues wrote since the last call, waiting up to the time given for the
    // queues' jobs to end.
    QStringList NewPdfs(int waitMs = 60000);

private:
    bool lpadmin(const QStringList& arguments);
    QStringList pdfsNow() const;

    QTemporaryDir m_dir;
    QProcess m_cupsd;
    QString m_socket;
    // Where the queues write their files, and those already taken.
    QString m_output;
    QSet<QString> m_seen;
};
