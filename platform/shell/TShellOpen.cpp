#include "platform/shell/TShellOpen.h"

#include <QCoreApplication>
#include <QDesktopServices>
#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>
#include <QUrl>

#include <utility>

namespace {

TShellOpen& desktopOpener() {
    static TShellOpen opener;
    return opener;
}

TShellOpen*& currentOpener() {
    static TShellOpen* opener = &desktopOpener();
    return opener;
}

// True when Qt's desktop services found a way to open the file.
bool openThroughQt(const QString& file) {
    return QDesktopServices::openUrl(QUrl::fromLocalFile(file));
}

// One run of xdg-open on one file. The application keeps it while xdg-open runs, however long
// after the command that asked, and it goes once xdg-open has ended and the answer is acted on.
class XdgOpenRun final : public QObject {
public:
    XdgOpenRun(const QString& xdgOpen, const QString& file, std::function<void()> notOpened)
        : QObject(QCoreApplication::instance())
        , m_file(file)
        , m_notOpened(std::move(notOpened)) {
        // Nothing of it, or of the program it starts, reaches a pipe that nobody reads.
        m_process.setStandardInputFile(QProcess::nullDevice());
        m_process.setStandardOutputFile(QProcess::nullDevice());
        m_process.setStandardErrorFile(QProcess::nullDevice());
        connect(&m_process, &QProcess::finished, this, [this](int exitCode, QProcess::ExitStatus status) {
            end(status == QProcess::NormalExit && exitCode == 0);
        });
        // A crash ends with finished too; here only an xdg-open that could not be started ends,
        // and Qt's desktop services get the file.
        connect(&m_process, &QProcess::errorOccurred, this, [this](QProcess::ProcessError error) {
            if (error == QProcess::FailedToStart)
                end(openThroughQt(m_file));
        });
        m_process.start(xdgOpen, {file});
    }

    ~XdgOpenRun() override {
        // The application going down ends an xdg-open still running; nobody is told of that end.
        m_process.disconnect(this);
    }

private:
    void end(bool opened) {
        deleteLater();
        if (opened)
            return;
        if (const std::function<void()> notOpened = std::exchange(m_notOpened, nullptr))
            notOpened();
    }

    QString m_file;
    std::function<void()> m_notOpened;
    QProcess m_process{this};
};

} // namespace

void TShellOpen::Open(const QString& path, std::function<void()> notOpened) {
    const QString file = QFileInfo(path).absoluteFilePath();
    const QString xdgOpen = QStandardPaths::findExecutable(QStringLiteral("xdg-open"));
    if (!xdgOpen.isEmpty()) {
        // The application owns the run.
        new XdgOpenRun(xdgOpen, file, std::move(notOpened));
        return;
    }
    if (!openThroughQt(file) && notOpened)
        notOpened();
}

TShellOpen& TShellOpen::Current() {
    return *currentOpener();
}

void TShellOpen::SetCurrent(TShellOpen* opener) {
    currentOpener() = opener ? opener : &desktopOpener();
}
