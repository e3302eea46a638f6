#pragma once

#include <QByteArray>
#include <QDir>
#include <QString>
#include <QtGlobal>

// While it lives, the process's temporary folder (TMPDIR, which QDir::tempPath() and the
// program's temporary files follow) is the folder given; the earlier one comes back after.
class TemporaryFolder {
public:
    explicit TemporaryFolder(const QString& folder)
        : m_had(qEnvironmentVariableIsSet("TMPDIR"))
        , m_old(qgetenv("TMPDIR")) {
        qputenv("TMPDIR", QDir(folder).absolutePath().toLocal8Bit());
    }
    ~TemporaryFolder() {
        if (m_had)
            qputenv("TMPDIR", m_old);
        else
            qunsetenv("TMPDIR");
    }
    TemporaryFolder(const TemporaryFolder&) = delete;
    TemporaryFolder& operator=(const TemporaryFolder&) = delete;

private:
    bool m_had;
    QByteArray m_old;
};
