/*
 * Seeds one hash entry per family field up front, so that set can refuse a name by its absence
 * before storing anything.
 */
#include "framework/QVFieldCaptions.h"

TFieldCaptions::TFieldCaptions(const QStringList& fieldNames) {
    for (const QString& name : fieldNames)
        m_captions.insert(name, QString());
}

bool TFieldCaptions::set(const QString& fieldName, const QString& caption) {
    const auto it = m_captions.find(fieldName);
    if (it == m_captions.end())
        return false;
    *it = caption;
    return true;
}

QString TFieldCaptions::value(const QString& fieldName) const {
    return m_captions.value(fieldName);
}
