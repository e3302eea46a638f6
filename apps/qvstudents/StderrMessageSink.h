#pragma once

#include "framework/QVMessageSink.h"

// Writes every message box to the standard error instead of showing it, one line per box:
// "caption: text". Questions are answered No. Installed when the environment variable
// QV_MESSAGES_TO_STDERR is set, so that a test can start the program and read what it says.
class StderrMessageSink : public QVMessageSink {
public:
    bool Show(TMessageKind kind, const QString& caption, const QString& text, QWidget* owner) override;
};
