#pragma once

#include <QValidator>

// Holds a line edit's text to a length in GBK bytes, the way the field widths count it (two
// bytes per Chinese character). What is typed, pasted or committed by an input method beyond
// the limit is cut off where it was inserted, so a 16-byte field takes 8 Chinese characters.
class TGbkLimitValidator : public QValidator {
    Q_OBJECT

public:
    explicit TGbkLimitValidator(QObject* parent = nullptr)
        : QValidator(parent) {}

    // 0 is unlimited.
    int Limit() const { return m_limit; }
    void SetLimit(int bytes) { m_limit = bytes; }

    State validate(QString& input, int& pos) const override;

private:
    int m_limit = 0;
};
