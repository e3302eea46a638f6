#include "framework/QVGbkLimit.h"

#include "platform/text/Gbk.h"

QValidator::State TGbkLimitValidator::validate(QString& input, int& pos) const {
    if (m_limit <= 0 || Gbk::byteLength(input) <= m_limit)
        return Acceptable;
    // The inserted text ends at the cursor: drop its characters from there backwards.
    while (pos > 0 && Gbk::byteLength(input) > m_limit) {
        int length = 1;
        if (pos > 1 && input.at(pos - 1).isLowSurrogate() && input.at(pos - 2).isHighSurrogate())
            length = 2;
        input.remove(pos - length, length);
        pos -= length;
    }
    if (Gbk::byteLength(input) > m_limit)
        input = Gbk::truncateToBytes(input, m_limit);
    pos = qMin(pos, int(input.size()));
    return Acceptable;
}
