#pragma once

#include <QByteArray>
#include <QFile>
#include <QString>
#include <QTemporaryDir>

#include <sys/stat.h>

// While it lives, .xls workbooks are read through a stand-in of the reader program (named to the
// program by QV_XLS_READER): a script of the mode given, or, with no script, a program that is not
// there.
class XlsReaderStandIn {
public:
    explicit XlsReaderStandIn(const QByteArray& script = {}, mode_t mode = 0755)
        : m_program(m_folder.filePath(QStringLiteral("qvxlsreader"))) {
        if (!script.isEmpty()) {
            QFile file(m_program);
            if (file.open(QIODevice::WriteOnly))
                file.write(script);
            file.close();
            ::chmod(QFile::encodeName(m_program).constData(), mode);
        }
        qputenv("QV_XLS_READER", QFile::encodeName(m_program));
    }
    ~XlsReaderStandIn() { qunsetenv("QV_XLS_READER"); }
    XlsReaderStandIn(const XlsReaderStandIn&) = delete;
    XlsReaderStandIn& operator=(const XlsReaderStandIn&) = delete;

    const QString& program() const { return m_program; }

private:
    QTemporaryDir m_folder;
    QString m_program;
};
