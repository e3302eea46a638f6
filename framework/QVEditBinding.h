#pragma once

#include "platform/data/TFieldDataLink.h"

class QKeyEvent;
class TQVCustomEdit;

// The field binding of the data-aware text boxes (data edit and both families of data combo
// edits): the text shows the field, typing is possible only while the record is being edited,
// a string field's size becomes the length limit, and the text is written back on request.
class TQVEditBinding {
public:
    // The link is the text box's own; it outlives the binding.
    TQVEditBinding(TQVCustomEdit* edit, TFieldDataLink& link);

    // Clears a length limit that came from the field named so far, so that the next field's
    // size applies; runs before the text box names another field.
    void ResetMaxLength();
    bool TextReadOnly() const;
    // The data part of the key-press step: a character the field cannot hold is dropped with
    // a beep; typing asks the data source for an edit; Esc shows the field's value again.
    int KeyPressStep(int ch);
    // Delete and Shift+Insert change the text too.
    void KeyDownStep(const QKeyEvent* event);
    // The control gained or lost the focus: the field's value is shown again.
    void SetFocused(bool focused);

private:
    void dataChange();
    void updateData();

    TQVCustomEdit* m_edit;
    TFieldDataLink& m_link;
    bool m_focused = false;
};
