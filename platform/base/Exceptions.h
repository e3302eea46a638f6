#pragma once

#include <QString>
#include <exception>

// The exception kinds the program raises. An operation that cannot go on shows its message
// and throws EAbort, which the guard at the event-loop boundary swallows; every other kind
// reaches the error mapper, which turns it into a Chinese message by its class.
class Exception : public std::exception {
public:
    explicit Exception(QString message = {}, QString cause = {})
        : m_message(std::move(message))
        , m_cause(std::move(cause))
        , m_utf8(m_message.toUtf8()) {}
    const QString& message() const { return m_message; }
    // What the system said kept the work from being done, in the office's words: the file,
    // folder or database that could not be written or read and the system's reason (a full
    // disk); empty when no such cause is known. Carried unchanged to the box that reports the
    // failure (FailureCause).
    const QString& cause() const { return m_cause; }
    const char* what() const noexcept override { return m_utf8.constData(); }
    // The class name the error box shows in front of the message.
    virtual QString className() const { return QStringLiteral("Exception"); }

protected:
    void setCause(QString cause) { m_cause = std::move(cause); }

private:
    QString m_message;
    QString m_cause;
    QByteArray m_utf8;
};

// The cause an exception carries (Exception::cause); empty for any other exception.
inline QString FailureCause(const std::exception& error) {
    const auto* known = dynamic_cast<const Exception*>(&error);
    return known ? known->cause() : QString();
}

// The silent abort: the message, if any, has been shown already. An abort after a failure the
// system caused (a full disk) keeps that cause, for a caller that reports its own failure.
class EAbort : public Exception {
public:
    explicit EAbort(QString cause = {})
        : Exception(QStringLiteral("Operation aborted"), std::move(cause)) {}
    QString className() const override { return QStringLiteral("EAbort"); }
};

// A text that is not a valid number or date, or that holds what cannot be stored as bytes.
class EConvertError : public Exception {
public:
    using Exception::Exception;
    QString className() const override { return QStringLiteral("EConvertError"); }
};

// A value outside its range, or an index outside a list.
class ERangeError : public Exception {
public:
    using Exception::Exception;
    QString className() const override { return QStringLiteral("ERangeError"); }
};

// Throws the silent abort.
[[noreturn]] inline void Abort() {
    throw EAbort();
}

// A file stream that cannot open its file for reading.
class EFOpenError : public Exception {
public:
    explicit EFOpenError(const QString& fileName, const QString& reason)
        : Exception(QStringLiteral("Cannot open file \"%1\". %2").arg(fileName, reason)) {}
    QString className() const override { return QStringLiteral("EFOpenError"); }
};

// A file stream that cannot create or write its file; the cause, where given, names it with the
// system's reason in the office's words.
class EFCreateError : public Exception {
public:
    explicit EFCreateError(const QString& fileName, const QString& reason, QString cause = {})
        : Exception(QStringLiteral("Cannot create file \"%1\". %2").arg(fileName, reason), std::move(cause)) {
    }
    QString className() const override { return QStringLiteral("EFCreateError"); }
};
