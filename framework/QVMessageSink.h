#pragma once

#include <QString>

class QWidget;

// Every message box of the program passes through one sink. The program's sink shows
// Qt message boxes; tests put a recording sink in its place to read each text and give
// each answer.
// Plain: no icon and an OK button, as the report engine shows a template it cannot read.
enum class TMessageKind { Prompt, Error, Question, Information, Plain };

class QVMessageSink {
public:
    virtual ~QVMessageSink() = default;
    // Shows one box and returns true for Yes/OK, false for No/Cancel.
    virtual bool Show(TMessageKind kind, const QString& caption, const QString& text, QWidget* owner) = 0;
};

// Replaces the sink; nullptr restores the program's own. The caller keeps ownership.
void SetMessageSink(QVMessageSink* sink);
QVMessageSink& MessageSink();
