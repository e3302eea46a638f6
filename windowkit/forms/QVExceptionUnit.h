#pragma once

#include <QString>
#include <exception>

class EDBEngineError;

// Turns the exceptions that no window handled into messages: known database-engine errors into
// Chinese prompts, conversion errors into input hints, the silent abort into nothing, and the
// rest into an error box with the exception's class and message. Installed as the application's
// exception handler by the main window.
void HandleAppException(const std::exception& error);

void ShowEngineError(const EDBEngineError& error);
// The first entry of the error against the table of known engine errors: its prompt, or the
// general "数据库操作错误" with the detail box to follow.
void ShowKnownEngineError(const EDBEngineError& error, int index);
void ShowConvertError(const std::exception& error);
void ShowDatabaseError(const std::exception& error);
void ShowRangeError(const std::exception& error);
void ShowOtherError(const std::exception& error);
// The error box with text, unless a friendly prompt was shown already for this exception.
void ShowErrorDetail(const QString& text);
