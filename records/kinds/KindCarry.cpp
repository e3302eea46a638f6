/*
 * Works out, for one target year fixed at construction, how rows laid out by another year's fields
 * fit the target's. Construction makes one layer for the kind itself and one for each laid-out
 * kind with records that hangs on it. Looking up a carry, listing what would be lost and rewriting
 * rows all go through the same private lookup, which builds a layer's carry for a source year on
 * first use and gives null for the target year. Listing only reads; rewriting updates the rows in
 * place and then runs the kind's rederiving step.
 */
#include "records/kinds/KindCarry.h"

#include "platform/db/TDatabase.h"
#include "records/catalogue/FieldCatalogue.h"
#include "records/kinds/RecordKinds.h"
#include "records/slots/SlotDefinition.h"

#include <QSqlQuery>

// Kinds and fields keep the order in which they first came, and repeats are dropped: adding (K,
// a), (K, b) and (K, a) leaves one entry K with a, b.
void TUncarriedFields::Add(const QString& kind, const QString& field) {
    for (auto& [caption, fields] : Kinds) {
        if (caption == kind) {
            if (!fields.contains(field))
                fields << field;
            return;
        }
    }
    Kinds.append({kind, {field}});
}

// The test goes one way: an empty list is within any other, and other may name more. A field
// agrees only under the same caption, so a under K is not matched by a under another kind.
bool TUncarriedFields::Within(const TUncarriedFields& other) const {
    for (const auto& [caption, fields] : Kinds) {
        for (const QString& field : fields) {
            bool agreed = false;
            for (const auto& [otherCaption, otherFields] : other.Kinds)
                agreed = agreed || (otherCaption == caption && otherFields.contains(field));
            if (!agreed)
                return false;
        }
    }
    return true;
}

// Lines are separated by a break with none after the last, and an empty list gives an empty
// string.
QString TUncarriedFields::Lines() const {
    QStringList lines;
    for (const auto& [caption, fields] : Kinds)
        lines << caption + QStringLiteral("：") + fields.join(QStringLiteral("、"));
    return lines.join(QStringLiteral("\r\n"));
}

// One kind laid out: the record's own, or one hanging on it; the column that picks the rows of
// the record (its key, or the key of the record they hang on), the target year's layout and the
// carries into it, by year.
struct TKindCarry::Layer {
    // The slots pointer is dereferenced here, so a layer is made only for a kind whose LaidOut()
    // has been checked.
    Layer(const TRecordKind& kind, bool own, QList<TCatalogueRow> target)
        : Kind(kind)
        , Rules(*kind.Layout.Slots)
        , Own(own)
        , Column(own ? kind.KeyColumn : kind.OwnerColumn)
        , Target(std::move(target)) {}

    TRecordKind Kind;
    TSlotDefinitionRules Rules;
    bool Own;
    QString Column;
    QList<TCatalogueRow> Target;
    // Inserting into a std::map leaves its other elements where they are, so the carry pointers
    // handed out stay good while further years are added.
    std::map<QString, TFieldCarry> Carries;
};

// The database is kept by reference and read again by later calls, so it must outlive this object.
TKindCarry::TKindCarry(const TDatabase& database, const QString& kind, const QString& targetYear)
    : m_database(database)
    , m_year(targetYear) {
    const auto add = [this](const TRecordKind& laidOut, bool own) {
        m_layers.push_back(std::make_unique<Layer>(
            laidOut, own, LaidOutCatalogue(m_database, *laidOut.Layout.Catalogue, m_year)));
    };
    const TRecordKind own = RecordKinds::Find(kind);
    if (own.LaidOut())
        add(own, true);
    for (const TRecordKind& hanging : RecordKinds::HangingOn(kind)) {
        if (hanging.LaidOut() && hanging.HasRecords())
            add(hanging, false);
    }
}

// Defined here because Layer is complete only in this file, and destroying the unique_ptr members
// needs the complete type.
TKindCarry::~TKindCarry() = default;

// The source year's catalogue is read before the insertion, so a read that throws leaves no entry
// and the next call tries again.
const TFieldCarry* TKindCarry::carry(Layer& layer, const QString& year) {
    if (year == m_year)
        return nullptr;
    auto found = layer.Carries.find(year);
    if (found == layer.Carries.end())
        found =
            layer.Carries
                .try_emplace(year, layer.Rules,
                             LaidOutCatalogue(m_database, *layer.Kind.Layout.Catalogue, year), layer.Target)
                .first;
    return &found->second;
}

const TFieldCarry* TKindCarry::From(const QString& year) {
    // A kind that is not laid out has no layer of its own, and the first layer may then be one
    // that hangs on it; its carry must not pass for the kind's.
    if (m_layers.empty() || !m_layers.front()->Own)
        return nullptr;
    return carry(*m_layers.front(), year);
}

void TKindCarry::AddUncarried(const QString& key, const QString& year, bool withHanging,
                              TUncarriedFields& uncarried) {
    for (const auto& layer : m_layers) {
        if (!layer->Own && !withHanging)
            continue;
        const TFieldCarry* fields = carry(*layer, year);
        if (!fields || fields->Lost().isEmpty())
            continue;
        const QList<TCatalogueRow>& lost = fields->Lost();
        // Selected in the order of the lost fields, so that value i of a row belongs to lost field
        // i below.
        QStringList columns;
        for (const TCatalogueRow& row : lost)
            columns << row.FieldName;
        // The columns are the kind's own slots; only the key is bound.
        QSqlQuery rows = m_database.exec(QStringLiteral("SELECT %1 FROM %2 WHERE %3 = ?")
                                             .arg(columns.join(u','), layer->Kind.Table, layer->Column),
                                         {key});
        // The own layer is picked by the record's key, while a hanging one may give many rows; a
        // field filled in several of them is still named once.
        while (rows.next()) {
            for (int i = 0; i < lost.size(); ++i) {
                const QVariant value = rows.value(i);
                // Null and empty text count as no value, but a stored 0 reads as "0" and is
                // reported.
                if (!value.isNull() && !value.toString().isEmpty())
                    uncarried.Add(layer->Kind.Layout.Caption, lost.at(i).DisplayName);
            }
        }
    }
}

// Opens no transaction, so a caller that wants all layers changed or none has to provide one.
void TKindCarry::Relayout(const QString& key, const QString& year) {
    for (const auto& layer : m_layers) {
        const TFieldCarry* fields = carry(*layer, year);
        if (!fields)
            continue;
        // One assignment for each free column: if C1 draws on C2 and C2 on C1, the row is set with
        // C1 = C2, C2 = C1.
        QStringList assignments;
        for (const QString& column : fields->FreeColumns())
            assignments << column + QStringLiteral(" = ") + fields->SourceExpression(column);
        // SQL reads every value of the row before it sets any: the columns may swap.
        m_database.exec(QStringLiteral("UPDATE %1 SET %2 WHERE %3 = ?")
                            .arg(layer->Kind.Table, assignments.join(QStringLiteral(", ")), layer->Column),
                        {key});
        // Runs after the update so that it finds the values in their new columns. For a hanging
        // layer the key is still that of the record it hangs on.
        if (layer->Kind.Layout.Rederive)
            layer->Kind.Layout.Rederive(m_database, m_year, key);
    }
}
