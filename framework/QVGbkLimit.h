#pragma once

#include <QPointer>
#include <QString>
#include <QValidator>

class QLineEdit;

// Holds what the user types into a line edit to a length in GBK bytes, the way the field widths
// count it (two bytes per Chinese character). What is typed, pasted or committed by an input
// method beyond the limit is cut off where it was inserted, so a 16-byte field takes 8 Chinese
// characters. A text the edit is given (a field's value, a window's text) is never cut: it is
// shown whole, and typing into one already over the limit adds nothing to it.
class TGbkLimitValidator : public QValidator {
    Q_OBJECT

public:
    explicit TGbkLimitValidator(QObject* parent = nullptr)
        : QValidator(parent) {}

    // 0 is unlimited.
    int Limit() const { return m_limit; }
    void SetLimit(int bytes) { m_limit = bytes; }

    // Becomes the validator of edit, and follows its text.
    void Guard(QLineEdit* edit);

    State validate(QString& input, int& pos) const override;

private:
    int m_limit = 0;
    QPointer<QLineEdit> m_edit;
    // The edit's text before the change being validated.
    QString m_before;
};
