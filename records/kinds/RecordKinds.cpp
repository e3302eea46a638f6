#include "records/kinds/RecordKinds.h"

#include "platform/base/Exceptions.h"
#include "records/catalogue/CatalogueProfile.h"
#include "records/kinds/KindsCheck.h"
#include "records/notes/NoteProfile.h"

#include <optional>

namespace {

// Said of a record moved by a kind that names no place of its own.
const QString MovedElsewhere = QStringLiteral("该记录已被其它用户移动到其它位置，不能保存");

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
// hang on, that record's kind, and the kind whose table it is (none for attachments and notes).
struct Hanging {
    QString KeyColumn;
    QString OwnerColumn;
    const TRecordKind* Owner = nullptr;
    const TRecordKind* Own = nullptr;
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
                           owner, &kind};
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

// A node of a tree hangs on its parent in its own table; its delete asks about its children and
// the records of the tree's member kinds placed in it. Its place is its parent and its name: a
// code freed by a delete is given again, and the node a window read under it is then another.
TRecordPlaceRule treeRule(const TRecordKind& kind) {
    const TKindTree& tree = kind.Tree;
    TRecordPlaceRule rule{
        .KeyColumn = kind.KeyColumn,
        .OwnerColumn = tree.ParentColumn,
        .Select = QStringLiteral("SELECT T0.%1, T0.%2, T0.%3 FROM %4 T0")
                      .arg(kind.KeyColumn, tree.ParentColumn, tree.NameColumn, kind.Table),
        .OwnerTable = kind.Table,
        .OwnerKeyColumn = kind.KeyColumn,
        .MovedWords = kind.MovedWords.isEmpty() ? MovedElsewhere : kind.MovedWords,
        .OwnerGoneWords =
            QStringLiteral("上级%1已被其它用户删除或在其它窗口被删除，不能保存").arg(tree.NodeCaption),
        .Table = kind.Table,
        .NameColumn = tree.NameColumn,
        .TopOwner = tree.Top,
        .NodeGoneWords = QStringLiteral("该%1已被其它用户删除或在其它窗口被删除").arg(tree.NodeCaption),
        .NodeReplacedWords = QStringLiteral("该%1已被其它用户修改，现名为“%2”，本次操作未执行")
                                 .arg(tree.NodeCaption, QStringLiteral("%1")),
        .NodeChangedWords = QStringLiteral("该%1的下级%1或%2已被其它用户修改，不能删除")
                                .arg(tree.NodeCaption, tree.MembersCaption)};
    for (const QString& name : tree.Members)
        if (const TRecordKind* member = findKind(name); member && member->HasRecords())
            rule.Members.append({member->Table, member->KeyColumn, standingColumn(*member)});
    return rule;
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
    if (hanging && hanging->Own && hanging->Own->Tree.IsTree())
        return treeRule(*hanging->Own);
    if (!hanging || hanging->OwnerColumn.isEmpty())
        return {};
    QStringList columns{QStringLiteral("T0.") + hanging->OwnerColumn};
    QString joins;
    QString naming = columns.first();
    const TRecordKind* owner = hanging->Owner;
    // The kind the chain ends at says where its records moved.
    const TRecordKind* top = owner ? owner : hanging->Own;
    // Kinds hanging on each other in a circle stop where they come round.
    for (qsizetype step = 1;
         owner && owner->HasRecords() && !standingColumn(*owner).isEmpty() && step <= registered().size();
         ++step) {
        const QString alias = QStringLiteral("T%1").arg(step);
        joins += QStringLiteral(" LEFT JOIN %1 %2 ON %2.%3 = %4")
                     .arg(owner->Table, alias, owner->KeyColumn, naming);
        naming = alias + QLatin1Char('.') + standingColumn(*owner);
        columns << naming;
        top = owner;
        owner = owner->Owner.isEmpty() ? nullptr : findKind(owner->Owner);
    }
    if (owner)
        top = owner;
    const TRecordKind* first = hanging->Owner && hanging->Owner->HasRecords() ? hanging->Owner : nullptr;
    return {.KeyColumn = hanging->KeyColumn,
            .OwnerColumn = hanging->OwnerColumn,
            .Select = QStringLiteral("SELECT T0.%1, %2 FROM %3 T0")
                          .arg(hanging->KeyColumn, columns.join(QStringLiteral(", ")), table) +
                      joins,
            .OwnerTable = first ? first->Table : QString(),
            .OwnerKeyColumn = first ? first->KeyColumn : QString(),
            .MovedWords = top && !top->MovedWords.isEmpty() ? top->MovedWords : MovedElsewhere};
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
