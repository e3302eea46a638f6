/*
 * Runs a private CUPS daemon out of a temporary folder, so that printing can be tested without a
 * real printer. Start builds the folder, writes the configuration and backend, launches cupsd and
 * points CUPS clients at its socket. AddQueue then makes queues whose jobs end as PDF files in one
 * output folder, where NewPdfs picks them up. Start must have succeeded before queues are added,
 * since they need the socket and the output path it sets.
 */
#include "tests/reports/connect/StandInPrintService.h"

#include "tests/support/EndWithTest.h"

#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>
#include <QTest>
#include <sys/stat.h>
#include <unistd.h>

namespace {

const QString CupsPrograms = QStringLiteral("/usr/lib/cups");
const QString CupsPdfPpd = QStringLiteral("/usr/share/ppd/cups-pdf/CUPS-PDF_opt.ppd");
// Serves as both the backend's file name and the scheme of the queues' device address; CUPS finds
// a backend by that scheme, so the two must stay the same.
const QString Backend = QStringLiteral("pdf-files");

// True only when the whole text was taken; the count is compared in UTF-8 bytes, not characters.
bool write(const QString& path, const QString& text) {
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(text.toUtf8()) == text.toUtf8().size();
}

// The queues' backend: the job's PostScript made a PDF file in the folder its device names
// (pdf-files:/folder), with the Ghostscript call cups-pdf makes, whole under its name only once
// written. Listed with no arguments, it offers no device.
const char* BackendScript = R"(#!/bin/sh
[ $# -eq 0 ] && exit 0
folder="${DEVICE_URI#*:}"
gs -q -dCompatibilityLevel=1.4 -dNOPAUSE -dBATCH -dSAFER -sDEVICE=pdfwrite \
    -sOutputFile="$folder/.job-$1" -dAutoRotatePages=/PageByPage -dAutoFilterColorImages=false \
    -dColorImageFilter=/FlateEncode -dPDFSETTINGS=/prepress -c -f "${6:--}" &&
    mv "$folder/.job-$1" "$folder/job-$1.pdf"
)";

} // namespace

// The daemon is stopped here, before the members are destroyed, so its folder still exists while
// it shuts down.
StandInPrintService::~StandInPrintService() {
    Stop();
}

// Returns an empty string once the service answers, otherwise the reason it cannot run. The needed
// programs and the user are checked before anything is created.
QString StandInPrintService::Start() {
    const QString cupsd =
        QStandardPaths::findExecutable(QStringLiteral("cupsd"), {QStringLiteral("/usr/sbin")});
    if (cupsd.isEmpty())
        return QStringLiteral("no cupsd (Debian's cups)");
    if (QStandardPaths::findExecutable(QStringLiteral("lpadmin")).isEmpty())
        return QStringLiteral("no lpadmin (Debian's cups-client)");
    if (QStandardPaths::findExecutable(QStringLiteral("gs")).isEmpty())
        return QStringLiteral("no gs (Debian's ghostscript)");
    if (!QFileInfo::exists(CupsPdfPpd))
        return QStringLiteral("no cups-pdf printer description (Debian's printer-driver-cups-pdf)");
    if (getuid() != 0)
        return QStringLiteral("cupsd runs its filters and backends only when started as root");
    if (!m_dir.isValid())
        return QStringLiteral("no temporary folder");
    const QDir dir(m_dir.path());
    // Making bin/backend also makes bin, which the links below need.
    for (const char* folder : {"root", "spool", "cache", "state", "tmp", "log", "bin/backend", "pdf"})
        dir.mkpath(QLatin1String(folder));
    // The filters run as the service's own user: they pass through the folder and write their
    // temporary files in its tmp, as in the system's /tmp.
    ::chmod(QFile::encodeName(m_dir.path()).constData(), 0711);
    ::chmod(QFile::encodeName(dir.filePath(QStringLiteral("tmp"))).constData(), 01777);
    // The system's filters and helpers, with the service's own backend beside them.
    const QString programs = dir.filePath(QStringLiteral("bin"));
    // ServerBin names a single folder, so the system's are linked into it one by one. The backend
    // folder is not among them: it is a real one, so that only this service's backend is in it.
    for (const char* kind : {"filter", "daemon", "cgi-bin", "notifier", "monitor", "driver"})
        QFile::link(CupsPrograms + QLatin1Char('/') + QLatin1String(kind),
                    programs + QLatin1Char('/') + QLatin1String(kind));
    const QString backend = programs + QStringLiteral("/backend/") + Backend;
    // Run as root, as cupsd runs a backend that others may not read.
    if (!write(backend, QString::fromLatin1(BackendScript)) ||
        ::chmod(QFile::encodeName(backend).constData(), 0700) != 0)
        return QStringLiteral("the service's backend could not be written");
    m_output = dir.filePath(QStringLiteral("pdf"));
    m_socket = dir.filePath(QStringLiteral("cups.sock"));
    const QString conf = dir.filePath(QStringLiteral("cupsd.conf"));
    const QString files = dir.filePath(QStringLiteral("cups-files.conf"));
    if (!write(conf, QStringLiteral("Listen %1\nLogLevel warn\nBrowsing No\nWebInterface No\n"
                                    "<Policy default>\n<Limit All>\nOrder deny,allow\n</Limit>\n</Policy>\n"
                                    "<Location />\nOrder allow,deny\nAllow all\n</Location>\n")
                         .arg(m_socket)) ||
        !write(files,
               QStringLiteral("ServerRoot %1\nRequestRoot %2\nCacheDir %3\nStateDir %4\nTempDir %5\n"
                              "ErrorLog %6/error_log\nAccessLog %6/access_log\nPageLog %6/page_log\n"
                              "Printcap %4/printcap\nServerBin %7\n")
                   .arg(dir.filePath(QStringLiteral("root")), dir.filePath(QStringLiteral("spool")),
                        dir.filePath(QStringLiteral("cache")), dir.filePath(QStringLiteral("state")),
                        dir.filePath(QStringLiteral("tmp")), dir.filePath(QStringLiteral("log")), programs)))
        return QStringLiteral("the service's configuration could not be written");
    m_cupsd.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    // The modifier runs in the child between fork and exec. The process id is taken in the
    // capture, in the parent, so it is the test's and not the child's.
    m_cupsd.setChildProcessModifier([test = ::getpid()] { EndWithTest(test); });
    // With -f cupsd stays in the foreground; in the background it would leave the process watched
    // here, and neither the state check nor Stop would reach it.
    m_cupsd.start(cupsd, {QStringLiteral("-f"), QStringLiteral("-c"), conf, QStringLiteral("-s"), files});
    if (!m_cupsd.waitForStarted(10000))
        return QStringLiteral("cupsd did not start: ") + m_cupsd.errorString();
    // A started process does not listen yet, so the socket file is awaited for up to ten seconds.
    // The wait ends early when cupsd exits, for instance over its configuration.
    const QDeadlineTimer deadline(10000);
    while (!QFileInfo::exists(m_socket) && !deadline.hasExpired() && m_cupsd.state() == QProcess::Running)
        QTest::qWait(50);
    if (!QFileInfo::exists(m_socket))
        return QStringLiteral("cupsd made no socket");
    // Set in the test's own environment, so the lpadmin and lpstat processes started later inherit
    // it and talk to this daemon instead of the system's.
    qputenv("CUPS_SERVER", m_socket.toLocal8Bit());
    return {};
}

// May be called again, or without a start: with no process running it returns at once. The daemon
// gets ten seconds to end by itself before it is killed.
void StandInPrintService::Stop() {
    if (m_cupsd.state() == QProcess::NotRunning)
        return;
    m_cupsd.terminate();
    if (!m_cupsd.waitForFinished(10000)) {
        m_cupsd.kill();
        m_cupsd.waitForFinished(5000);
    }
}

// A program that could not be started, ran beyond thirty seconds, crashed or returned an error
// code gives false.
bool StandInPrintService::lpadmin(const QStringList& arguments) {
    QProcess process;
    process.setProcessChannelMode(QProcess::MergedChannels);
    process.start(QStringLiteral("lpadmin"), arguments);
    return process.waitForFinished(30000) && process.exitStatus() == QProcess::NormalExit &&
           process.exitCode() == 0;
}

bool StandInPrintService::AddQueue(const QString& name) {
    // The device address joins the backend's name and the output folder, as in pdf-files:/folder.
    // -E has to follow -p: there it enables the queue and lets it accept jobs, while ahead of it
    // the option asks for encryption. The second call makes the queue the default, so the queue
    // added last is the default one.
    return lpadmin({QStringLiteral("-p"), name, QStringLiteral("-E"), QStringLiteral("-v"),
                    Backend + QLatin1Char(':') + m_output, QStringLiteral("-P"), CupsPdfPpd}) &&
           lpadmin({QStringLiteral("-d"), name});
}

bool StandInPrintService::RemoveQueue(const QString& name) {
    return lpadmin({QStringLiteral("-x"), name});
}

// A job still being written is named .job-N without the .pdf ending, so the filter passes it over.
QStringList StandInPrintService::pdfsNow() const {
    QStringList files;
    for (const QFileInfo& file : QDir(m_output).entryInfoList({QStringLiteral("*.pdf")}, QDir::Files))
        files << file.absoluteFilePath();
    return files;
}

// Gives the PDFs no earlier call has returned, waiting up to waitMs milliseconds. When time runs
// out, the files found in the last round are returned, possibly none.
QStringList StandInPrintService::NewPdfs(int waitMs) {
    // A job is done when lpstat lists none not completed; its file then stands whole.
    const QDeadlineTimer deadline(waitMs);
    QStringList fresh;
    while (!deadline.hasExpired()) {
        QProcess lpstat;
        lpstat.start(QStringLiteral("lpstat"), {QStringLiteral("-o")});
        lpstat.waitForFinished(10000);
        // The queue is asked before the folder is listed. The other way round, a job ending in
        // between would seem finished while its file was missing from the list.
        const bool pending = !lpstat.readAllStandardOutput().trimmed().isEmpty();
        fresh.clear();
        for (const QString& file : pdfsNow())
            if (!m_seen.contains(file))
                fresh << file;
        // Both conditions are needed: an empty queue alone may mean that the job has not arrived
        // yet, and a new file alone may be the first of several.
        if (!pending && !fresh.isEmpty())
            break;
        QTest::qWait(200);
    }
    // Remembered so that the next call reports only what was printed after this one.
    for (const QString& file : std::as_const(fresh))
        m_seen.insert(file);
    return fresh;
}
