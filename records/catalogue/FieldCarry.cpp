#include "records/catalogue/FieldCarry.h"

#include "framework/QVFieldCaptions.h"
#include "records/catalogue/FieldCatalogue.h"
#include "records/slots/SlotDefinition.h"

#include <utility>

namespace {

const TCatalogueRow* rowOf(const QList<TCatalogueRow>& rows, const QString& column) {
    for (const TCatalogueRow& row : rows) {
        if (row.FieldName == column)
            return &row;
    }
    return nullptr;
}

} // namespace

bool TFieldCarry::SameField(const TSlotDefinitionRules& rules, const TCatalogueRow& from,
                            const TCatalogueRow& to) {
    if (!SameCaption(from.DisplayName, to.DisplayName))
        return false;
    // What a column takes: its kind letter and, for a text, how long a text.
    const auto column = [&rules](const TCatalogueRow& row) {
        const TSlotKind* kind = rules.FieldDefaults(row.FieldName);
        return kind ? std::pair(CatalogueFieldKind(kind->FieldType), kind->Width)
                    : std::pair(CatalogueFieldKind(row.FieldType), row.Width);
    };
    const auto [fromKind, fromWidth] = column(from);
    const auto [toKind, toWidth] = column(to);
    return fromKind == toKind && (fromKind != QLatin1String("C") || toWidth >= fromWidth);
}

TFieldCarry::TFieldCarry(const TSlotDefinitionRules& rules, const QList<TCatalogueRow>& from,
                         const QList<TCatalogueRow>& to) {
    for (const TSlotKind& kind : rules.Profile().Kinds) {
        if (!kind.Own)
            m_free << kind.Field;
    }
    for (const TCatalogueRow& source : from) {
        if (!m_free.contains(source.FieldName))
            continue;
        bool found = false;
        for (const TCatalogueRow& target : to) {
            if (m_free.contains(target.FieldName) && SameField(rules, source, target)) {
                m_source.insert(target.FieldName, source.FieldName);
                found = true;
                break;
            }
        }
        if (!found)
            m_lost << source;
    }
    for (const QString& column : std::as_const(m_free)) {
        // What neither layout shows stays where it is.
        if (!rowOf(to, column) && !rowOf(from, column))
            m_source.insert(column, column);
    }
}

QString TFieldCarry::SourceOf(const QString& column) const {
    if (!m_free.contains(column))
        return column;
    return m_source.value(column);
}

QString TFieldCarry::SourceExpression(const QString& column) const {
    const QString source = SourceOf(column);
    return source.isEmpty() ? QStringLiteral("NULL") : source;
}

QString TFieldCarry::TargetOf(const QString& column) const {
    if (!m_free.contains(column))
        return column;
    for (auto it = m_source.cbegin(); it != m_source.cend(); ++it) {
        if (it.value() == column)
            return it.key();
    }
    return {};
}
