#pragma once

#include <QString>
#include <memory>

class QMessageBox;
class QWidget;

// Every message box of the program passes through one sink. The program's sink shows
// Qt message boxes; tests put a recording sink in its place to read each text and give
// each answer.
// Success: a step went through (information icon, OK). DeleteQuestion: a question whose Yes
// deletes or overwrites data, so that its default answer is No. Plain: no icon and an OK
// button, as the report engine shows a template it cannot read.
enum class TMessageKind { Prompt, Error, Question, Information, Success, DeleteQuestion, Plain };

class QVMessageSink {
public:
    virtual ~QVMessageSink() = default;
    // Shows one box and returns true for Yes/OK, false for No/Cancel.
    virtual bool Show(TMessageKind kind, const QString& caption, const QString& text, QWidget* owner) = 0;
    // A warning that asks Yes, No or Cancel (a close that would lose work).
    enum class TAnswer { Yes, No, Cancel };
    virtual TAnswer ShowYesNoCancel(const QString& caption, const QString& text, QWidget* owner);
};

// What Enter answers in a box of this kind (its default button): true for Yes or OK.
bool DefaultAnswer(TMessageKind kind);

// The box the program's sink shows: icon and buttons by kind, at least as wide as its caption
// on a title bar, not yet shown.
std::unique_ptr<QMessageBox> CreateMessageBox(TMessageKind kind, const QString& caption, const QString& text,
                                              QWidget* owner);

// Replaces the sink; nullptr restores the program's own. The caller keeps ownership.
void SetMessageSink(QVMessageSink* sink);
QVMessageSink& MessageSink();
