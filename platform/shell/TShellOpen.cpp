#include "platform/shell/TShellOpen.h"

#include <QCoreApplication>
#include <QDesktopServices>
#include <QEventLoop>
#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>
#include <QTimer>
#include <QUrl>

#include <memory>
#include <optional>

namespace {

// Long enough for xdg-open to try every way it knows and give up, which takes it well under a
// second; short enough that a desktop where it waits for the program costs the user a moment.
constexpr int XdgOpenBound = 3000;

TShellOpen& desktopOpener() {
    static TShellOpen opener;
    return opener;
}

TShellOpen*& currentOpener() {
    static TShellOpen* opener = &desktopOpener();
    return opener;
}

// xdg-open's answer: true when it exited 0, or still runs the program it started when the wait
// is over; nothing when it could not be started.
std::optional<bool> runXdgOpen(const QString& xdgOpen, const QString& path) {
    auto process = std::make_unique<QProcess>();
    // Nothing of it, or of the program it starts, reaches a pipe that nobody reads.
    process->setStandardInputFile(QProcess::nullDevice());
    process->setStandardOutputFile(QProcess::nullDevice());
    process->setStandardErrorFile(QProcess::nullDevice());
    QEventLoop wait;
    QObject::connect(process.get(), &QProcess::finished, &wait, &QEventLoop::quit);
    QObject::connect(process.get(), &QProcess::errorOccurred, &wait, &QEventLoop::quit);
    QTimer::singleShot(XdgOpenBound, &wait, &QEventLoop::quit);
    process->start(xdgOpen, {path});
    // The windows repaint meanwhile; the user's clicks and keys wait until the answer is in.
    if (process->state() != QProcess::NotRunning)
        wait.exec(QEventLoop::ExcludeUserInputEvents);
    if (process->error() == QProcess::FailedToStart)
        return std::nullopt;
    if (process->state() != QProcess::NotRunning) {
        // It goes once the program ends.
        QProcess* running = process.release();
        running->setParent(QCoreApplication::instance());
        QObject::connect(running, &QProcess::finished, running, &QObject::deleteLater);
        return true;
    }
    return process->exitStatus() == QProcess::NormalExit && process->exitCode() == 0;
}

} // namespace

bool TShellOpen::Open(const QString& path) {
    const QString file = QFileInfo(path).absoluteFilePath();
    const QString xdgOpen = QStandardPaths::findExecutable(QStringLiteral("xdg-open"));
    if (!xdgOpen.isEmpty()) {
        if (const std::optional<bool> opened = runXdgOpen(xdgOpen, file))
            return *opened;
    }
    return QDesktopServices::openUrl(QUrl::fromLocalFile(file));
}

TShellOpen& TShellOpen::Current() {
    return *currentOpener();
}

void TShellOpen::SetCurrent(TShellOpen* opener) {
    currentOpener() = opener ? opener : &desktopOpener();
}
