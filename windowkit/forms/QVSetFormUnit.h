#pragma once

#include <QObject>

class QWidget;

// The second component of every base form: it takes from the form's controls any input
// method chosen when the window was laid out, so that each control switches to the
// remembered input method only when it gets the focus.
class TQVSetForm : public QObject {
    Q_OBJECT

public:
    explicit TQVSetForm(QWidget* form);

    // Clears the input-method names of the form's controls; controls tagged 100 keep theirs.
    void ApplyImeSettings();

private:
    QWidget* m_form;
};
