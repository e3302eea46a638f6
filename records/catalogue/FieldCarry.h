#pragma once

#include "records/catalogue/CatalogueProfile.h"

#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>

class TSlotDefinitionRules;

// A record's values carried from one layout of its fields (a school year's catalogue) into
// another's: a student copied or moved into a class of another school year, his score records
// with him, a map kept for the fields of a layout that a slot changed. Every road that carries
// values between two layouts asks this one rule, so that a value is never shown under a field
// it was not typed for.
//
// A value of the record's own (the number, the name, the term, the note: a kind the profile
// marks so) stays in its column whatever either layout calls it. The value of a free column
// goes only to the same field of the other layout (SameField), wherever that layout keeps it.
// A free column of the other layout that no field carries into is emptied, except one that
// neither layout gives a field: what it holds is shown nowhere either way, and stays.
class TFieldCarry {
public:
    TFieldCarry(const TSlotDefinitionRules& rules, const QList<TCatalogueRow>& from,
                const QList<TCatalogueRow>& to);

    // Whether a field of one layout is a field of the other: the same caption (SameCaption) on
    // columns of the same kind (text, number, date), and for a text, a column of the
    // other that holds every text the first one's holds. The columns are told by the rules' kinds
    // (a catalogue row's own type and width only for a column no kind names).
    static bool SameField(const TSlotDefinitionRules& rules, const TCatalogueRow& from,
                          const TCatalogueRow& to);

    // The column of the first layout whose value a column of the other takes; empty when it
    // takes none (it is emptied). A column that is no free column takes its own.
    QString SourceOf(const QString& column) const;
    // The same as a statement's value: the column's name, or NULL.
    QString SourceExpression(const QString& column) const;
    // Where the value of a column of the first layout goes in the other; empty when nowhere.
    QString TargetOf(const QString& column) const;
    // Every free column of the record, each of which the carry sets.
    const QStringList& FreeColumns() const { return m_free; }
    // The fields of the first layout that the other has not, in the first's slot order: their
    // values are not carried.
    const QList<TCatalogueRow>& Lost() const { return m_lost; }

private:
    QStringList m_free;
    QHash<QString, QString> m_source;
    QList<TCatalogueRow> m_lost;
};
