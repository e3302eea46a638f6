#pragma once

#include <QProcess>
#include <QSet>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>

// A print service of the test's own, standing in for the school office's printer: cupsd on a
// socket in a temporary folder, with its own configuration, spool, cache and logs, and queues
// that write each job as a PDF file (Debian's cups-pdf). The program finds it through
// CUPS_SERVER, which Start sets; the machine's own print service and its configuration are
// never touched. Stopped, and its PDF files removed, when destroyed.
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

    // What starts the title of every job the test prints, so that its PDF files are told from
    // those of other tests printing at the same time: the folder the queues write to is the
    // user's, shared by every print service of the machine.
    QString Token() const;
    // The PDF files the queues wrote since the last call for jobs whose title starts with the
    // token, waiting up to the time given for the queues' jobs to end.
    QStringList NewPdfs(int waitMs = 60000);

private:
    bool lpadmin(const QStringList& arguments);
    QStringList pdfsNow() const;

    QTemporaryDir m_dir;
    QProcess m_cupsd;
    QString m_socket;
    // Where cups-pdf writes the user's files, and those that were there before.
    QString m_output;
    bool m_outputMade = false;
    QSet<QString> m_seen;
    QStringList m_written;
};
