#pragma once

#include <QHash>
#include <QString>
#include <QStringList>

// Whether two captions name the same field: the blanks round a caption are no part of it (an
// earlier version stored some with them). The one rule wherever a field is known by its caption:
// the find window's field chosen, a report template's {caption} and [caption], and a value
// carried into another layout's field.
inline bool SameCaption(const QString& one, const QString& other) {
    return one.trimmed() == other.trimmed();
}

// The captions of one family of record fields, as the field catalogue of the whole school names
// them. Messages and pickers of other windows read a field's caption here. Only the family's own
// fields are kept: a catalogue row of any other field stores nothing.
class TFieldCaptions {
public:
    explicit TFieldCaptions(const QStringList& fieldNames);

    // Stores the caption of a field of the family; false for a name outside it.
    bool set(const QString& fieldName, const QString& caption);
    // The caption last stored for the field; empty until then, and for a name outside the family.
    QString value(const QString& fieldName) const;

private:
    QHash<QString, QString> m_captions;
};
