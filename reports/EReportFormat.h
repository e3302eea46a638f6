#pragma once

#include "platform/base/Exceptions.h"

// A template or page stream that is not one: a wrong magic number, or a stream that is
// damaged (ends early, counts or pairs outside what it holds). Carries the reader's own
// message, which the caller shows in a plain box with the application title; the template
// that was loaded before stays as it was.
class EReportFormat : public Exception {
public:
    using Exception::Exception;
    QString className() const override { return QStringLiteral("EReportFormat"); }
};
