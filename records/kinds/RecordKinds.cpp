#include "records/kinds/RecordKinds.h"

#include "platform/base/Exceptions.h"
#include "records/catalogue/CatalogueProfile.h"
#include "records/kinds/KindsCheck.h"
#include "records/notes/NoteProfile.h"

#include <optional>

namespace {

QList<TRecordKind>& registered() {
    static QList<TRecordKind> kinds;
    return kinds;
}

const TRecordKind* findKind(const QString& name) {
    for (const TRecordKind& kind : registered()) {
        if (kind.Name == name)
            return &kind;
    }
    return nullptr;
}

void appendTable(QList<TAttachmentTable>& tables, const TAttachmentTable& table) {
    for (const TAttachmentTable& listed : std::as_const(tables)) {
        if (listed.Table == table.Table)
            return;
    }
    tables.append(table);
}

TAttachmentTable attachmentTable(const TAttachmentProfile& profile) {
    return {profile.Table, profile.IdColumn(), profile.TitleColumn()};
}

// A table's rows as records that hang on another: their key, the column naming the record they
// hang on, and that record's kind.
struct Hanging {
    QString KeyColumn;
    QString OwnerColumn;
    const TRecordKind* Owner = nullptr;
};

// The column of a kind's table that names where its records stand: the record they hang on, or
// the place of a kind that hangs on none.
QString standingColumn(const TRecordKind& kind) {
    return kind.Owner.isEmpty() ? kind.PlaceColumn : kind.OwnerColumn;
}

std::optional<Hanging> hangingOf(const QString& table) {
    for (const TRecordKind& kind : std::as_const(registered())) {
        if (kind.HasRecords() && kind.Table == table) {
            const TRecordKind* owner = kind.Owner.isEmpty() ? nullptr : findKind(kind.Owner);
            // One hung on a kind nobody registered has no place but its key.
            return Hanging{kind.KeyColumn, kind.Owner.isEmpty() || owner ? standingColumn(kind) : QString(),
                           owner};
        }
    }
    for (const TRecordKind& kind : std::as_const(registered())) {
        if (!kind.HasRecords())
            continue;
        for (const TKindAttachments& attachments : kind.Attachments)
            if (attachments.Profile->Table == table)
                return Hanging{attachments.Profile->IdColumn(), attachments.Profile->OwnerKey, &kind};
        // A note is kept under its owner's key.
        for (const TKindNote& note : kind.Notes)
            if (note.Profile->Table == table)
                return Hanging{note.Profile->KeyColumn, note.Profile->KeyColumn, &kind};
    }
    return std::nullopt;
}

} // namespace

namespace RecordKinds {

void Register(const TRecordKind& kind) {
    SetRecordPlaceRules(&PlaceRule);
    for (TRecordKind& listed : registered()) {
        if (listed.Name == kind.Name) {
            listed = kind;
            return;
        }
    }
    registered().append(kind);
}

TRecordKind Find(const QString& name) {
    if (const TRecordKind* kind = findKind(name))
        return *kind;
    throw Exception(QStringLiteral("No kind of record is registered as ") + name);
}

QList<TRecordKind> HangingOn(const QString& name) {
    QList<TRecordKind> dependants;
    for (const TRecordKind& kind : std::as_const(registered())) {
        if (kind.Owner == name && !name.isEmpty())
            dependants.append(kind);
    }
    return dependants;
}

TPurgeGroup PurgeOf(const TRecordKind& kind) {
    const TRecordKind* current = &kind;
    // Kinds hanging on each other in a circle belong to no purge.
    for (qsizetype steps = 0; steps <= registered().size(); ++steps) {
        if (current->Owner.isEmpty())
            return current->Purge;
        current = findKind(current->Owner);
        if (!current)
            return TPurgeGroup::None;
    }
    return TPurgeGroup::None;
}

QList<TNamingColumn> NamingColumns(const QString& name) {
    QList<TNamingColumn> columns;
    const auto add = [&columns](const QString& table, const QString& column) {
        for (const TNamingColumn& listed : std::as_const(columns))
            if (listed.Table == table && listed.Column == column)
                return;
        columns.append({table, column});
    };
    const auto settings = [&add](const TRecordKind& kind) {
        for (const TCatalogueProfile* catalogue : kind.Catalogues)
            if (catalogue->PerYear())
                add(catalogue->Table, catalogue->YearColumn);
        for (const TKeyedRows& rows : kind.KeyedRows)
            add(rows.Table, rows.Column);
    };
    const TRecordKind* kind = findKind(name);
    if (!kind)
        return columns;
    for (const TKindAttachments& attachments : kind->Attachments)
        add(attachments.Profile->Table, attachments.Profile->OwnerKey);
    for (const TKindNote& note : kind->Notes)
        add(note.Profile->Table, note.Profile->KeyColumn);
    settings(*kind);
    for (const TRecordKind& dependant : HangingOn(name)) {
        if (dependant.HasRecords())
            add(dependant.Table, dependant.OwnerColumn);
        else
            settings(dependant);
    }
    return columns;
}

TRecordPlaceRule PlaceRule(const QString& table) {
    const std::optional<Hanging> hanging = hangingOf(table);
    if (!hanging || hanging->OwnerColumn.isEmpty())
        return {};
    QStringList columns{QStringLiteral("T0.") + hanging->OwnerColumn};
    QString joins;
    QString naming = columns.first();
    const TRecordKind* owner = hanging->Owner;
    // Kinds hanging on each other in a circle stop where they come round.
    for (qsizetype step = 1;
         owner && owner->HasRecords() && !standingColumn(*owner).isEmpty() && step <= registered().size();
         ++step) {
        const QString alias = QStringLiteral("T%1").arg(step);
        joins += QStringLiteral(" LEFT JOIN %1 %2 ON %2.%3 = %4")
                     .arg(owner->Table, alias, owner->KeyColumn, naming);
        naming = alias + QLatin1Char('.') + standingColumn(*owner);
        columns << naming;
        owner = owner->Owner.isEmpty() ? nullptr : findKind(owner->Owner);
    }
    const TRecordKind* first = hanging->Owner && hanging->Owner->HasRecords() ? hanging->Owner : nullptr;
    return {hanging->KeyColumn, hanging->OwnerColumn,
            QStringLiteral("SELECT T0.%1, %2 FROM %3 T0")
                    .arg(hanging->KeyColumn, columns.join(QStringLiteral(", ")), table) +
                joins,
            first ? first->Table : QString(), first ? first->KeyColumn : QString()};
}

void CheckAgainst(const TDatabase& database) {
    const QStringList faults = KindFaults(registered(), database);
    if (!faults.isEmpty())
        throw EKindsUnfit(QStringLiteral("The kinds of record do not fit the database:\n") +
                          faults.join(QLatin1Char('\n')));
}

} // namespace RecordKinds

QList<TAttachmentTable> AllAttachmentTables() {
    QList<TAttachmentTable> tables;
    for (const TRecordKind& kind : std::as_const(registered())) {
        for (const TKindAttachments& attachments : kind.Attachments)
            appendTable(tables, attachmentTable(*attachments.Profile));
    }
    return tables;
}

QList<TAttachmentTable> FileTables(TPhotographFolder folder) {
    QList<TAttachmentTable> tables =
        folder == TPhotographFolder::Attachments ? AllAttachmentTables() : QList<TAttachmentTable>();
    for (const TRecordKind& kind : std::as_const(registered())) {
        if (kind.Photograph && kind.Photograph->Folder == folder)
            appendTable(tables,
                        {kind.Photograph->Table, kind.Photograph->KeyColumn, kind.Photograph->KindColumn});
    }
    return tables;
}

TPurgeTables PurgeTables(TPurgeGroup group) {
    TPurgeTables purge;
    if (group == TPurgeGroup::None)
        return purge;
    const auto empty = [&purge](const QString& table) {
        if (!purge.Tables.contains(table))
            purge.Tables.append(table);
    };
    for (const TRecordKind& kind : std::as_const(registered())) {
        if (!kind.HasRecords() || RecordKinds::PurgeOf(kind) != group)
            continue;
        empty(kind.Table);
        for (const TKindAttachments& attachments : kind.Attachments) {
            appendTable(purge.Attachments, attachmentTable(*attachments.Profile));
            empty(attachments.Profile->Table);
        }
        for (const TKindNote& note : kind.Notes)
            empty(note.Profile->Table);
        for (const QString& table : kind.PurgedTables)
            empty(table);
    }
    return purge;
}
