#include "records/kinds/KindsCheck.h"

#include "platform/db/DeclaredNames.h"
#include "platform/db/TDatabase.h"
#include "records/attachments/AttachmentProfile.h"
#include "records/catalogue/CatalogueProfile.h"
#include "records/notes/NoteProfile.h"
#include "records/photographs/PhotographProfile.h"

#include <QHash>

namespace {

const TRecordKind* findIn(const QList<TRecordKind>& kinds, const QString& name) {
    for (const TRecordKind& kind : kinds) {
        if (kind.Name == name)
            return &kind;
    }
    return nullptr;
}

// The fault of the kind's owner: one that none of the kinds is, or a chain of owners that comes
// back to the kind. A fault further up the chain is that of the kind it belongs to.
QString ownerFault(const QList<TRecordKind>& kinds, const TRecordKind& kind) {
    if (kind.Owner.isEmpty())
        return {};
    if (!findIn(kinds, kind.Owner))
        return QStringLiteral("hangs on %1, which no kind of record is").arg(kind.Owner);
    QStringList chain;
    for (const TRecordKind* owner = findIn(kinds, kind.Owner); owner && !chain.contains(owner->Name);
         owner = findIn(kinds, owner->Owner)) {
        if (owner->Name == kind.Name)
            return chain.isEmpty()
                       ? QStringLiteral("hangs on itself")
                       : QStringLiteral("hangs on itself through ") + chain.join(QStringLiteral(", "));
        chain << owner->Name;
    }
    return {};
}

// The names a kind walks: each table once, with the columns of it that the kit reads or writes.
using TNamedTable = std::pair<QString, QStringList>;

QList<TNamedTable> namesOf(const TRecordKind& kind) {
    QList<TNamedTable> names;
    const auto add = [&names](const QString& table, QStringList columns) {
        if (table.isEmpty())
            return;
        columns.removeAll(QString());
        for (TNamedTable& named : names) {
            if (named.first == table) {
                named.second << columns;
                return;
            }
        }
        names.append({table, columns});
    };
    add(kind.Table, {kind.KeyColumn, kind.Owner.isEmpty() ? kind.PlaceColumn : kind.OwnerColumn,
                     kind.Tree.ParentColumn, kind.Tree.NameColumn});
    for (const TKindAttachments& attachments : kind.Attachments) {
        const TAttachmentProfile& profile = *attachments.Profile;
        add(profile.Table,
            {profile.IdColumn(), profile.OwnerKey, profile.TitleColumn(), profile.OrderColumn()});
    }
    for (const TKindNote& note : kind.Notes)
        add(note.Profile->Table, {note.Profile->KeyColumn, note.Profile->NoteColumn});
    if (const TPhotographProfile* photograph = kind.Photograph)
        add(photograph->Table, {photograph->KeyColumn, photograph->KindColumn, photograph->NameColumn});
    // The stored layouts go by the grid's form name.
    for (const TCatalogueProfile* catalogue : kind.Catalogues) {
        add(catalogue->Table, {catalogue->YearColumn});
        add(catalogue->LayoutTable, {QStringLiteral("FORM_NAME")});
        for (const TYearLayoutKey& layout : catalogue->OtherLayouts)
            add(layout.Table, {QStringLiteral("FORM_NAME")});
    }
    for (const TKeyedRows& rows : kind.KeyedRows)
        add(rows.Table, {rows.Column});
    for (const QString& table : kind.PurgedTables)
        add(table, {});
    return names;
}

} // namespace

QStringList KindFaults(const QList<TRecordKind>& kinds, const TDatabase& database) {
    QStringList faults;
    // Tables the kinds share are read once.
    QHash<QString, QStringList> declared;
    for (const TRecordKind& kind : kinds) {
        const QString named = kind.Name + QStringLiteral(": ");
        if (const QString fault = ownerFault(kinds, kind); !fault.isEmpty())
            faults << named + fault;
        // A node's delete would not ask about the records of a member no kind is.
        for (const QString& member : kind.Tree.Members)
            if (!findIn(kinds, member))
                faults << named + QStringLiteral("places %1 in its nodes, which no kind of record is")
                                      .arg(member);
        for (const auto& [table, columns] : namesOf(kind)) {
            if (!declared.contains(table))
                declared.insert(table, database.tableColumns(table));
            if (const QString fault = UndeclaredNames(table, declared.value(table), columns);
                !fault.isEmpty())
                faults << named + fault;
        }
    }
    return faults;
}
