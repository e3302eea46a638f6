#include "framework/QVGbkLimit.h"

#include "platform/text/Gbk.h"

#include <QLineEdit>

void TGbkLimitValidator::Guard(QLineEdit* edit) {
    edit->setValidator(this);
    if (m_edit == edit)
        return;
    if (m_edit)
        disconnect(m_edit, nullptr, this, nullptr);
    m_edit = edit;
    m_before = edit->text();
    connect(edit, &QLineEdit::textChanged, this, [this](const QString& text) { m_before = text; });
}

QValidator::State TGbkLimitValidator::validate(QString& input, int& pos) const {
    // The edit counts as modified only by what the user did since its text was last set: a text
    // it was given passes whole.
    if (m_limit <= 0 || !m_edit || !m_edit->isModified())
        return Acceptable;
    const int allowed = qMax(m_limit, Gbk::byteLength(m_before));
    // The inserted text ends at the cursor: drop its characters from there backwards.
    while (pos > 0 && Gbk::byteLength(input) > allowed) {
        int length = 1;
        if (pos > 1 && input.at(pos - 1).isLowSurrogate() && input.at(pos - 2).isHighSurrogate())
            length = 2;
        input.remove(pos - length, length);
        pos -= length;
    }
    return Acceptable;
}
