#pragma once

#include <QHash>
#include <QString>
#include <QStringList>

// The captions of one family of record fields, as a school year's field catalogue names them.
// Messages and pickers of other windows read a field's caption here. Only the family's own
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
