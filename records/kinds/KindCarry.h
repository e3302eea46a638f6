#pragma once

#include "records/catalogue/FieldCarry.h"
#include "records/kinds/RecordKind.h"

#include <QList>
#include <QPair>
#include <QString>
#include <QStringList>
#include <map>
#include <memory>
#include <vector>

class TDatabase;

// What records put into another school year cannot carry there: by kind (its caption), the
// fields that hold a value in one of them and that the year's layout has not (TFieldCarry).
struct TUncarriedFields {
    QList<QPair<QString, QStringList>> Kinds;

    bool IsEmpty() const { return Kinds.isEmpty(); }
    void Add(const QString& kind, const QString& field);
    // Whether every field named here is named in other.
    bool Within(const TUncarriedFields& other) const;
    // A line a kind: its caption and its fields.
    QString Lines() const;
};

// A kind's records, with those of the kinds laid out that hang on them (a student's score
// records), carried from the layouts of their school years into the layout of one year. Each
// school year's catalogue is read once; a year without one is laid out as its windows would lay
// it out. Throws on a database error.
class TKindCarry {
public:
    TKindCarry(const TDatabase& database, const QString& kind, const QString& targetYear);
    ~TKindCarry();

    // The carry of the kind's own records from a school year; null from the target year, whose
    // records keep every column.
    const TFieldCarry* From(const QString& year);
    // Adds what the record (its key), in the school year, cannot carry; with those hanging on it
    // when withHanging.
    void AddUncarried(const QString& key, const QString& year, bool withHanging, TUncarriedFields& uncarried);
    // Lays the record and those hanging on it out by the target year's fields (a move): each
    // value put under the same field, the free columns no field takes emptied, and what they
    // derive written again. Nothing from the target year.
    void Relayout(const QString& key, const QString& year);

private:
    struct Layer;
    const TFieldCarry* carry(Layer& layer, const QString& year);

    const TDatabase& m_database;
    QString m_year;
    // The kind itself first, then the kinds hanging on it.
    std::vector<std::unique_ptr<Layer>> m_layers;
};
