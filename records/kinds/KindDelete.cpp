/*
 * Deletes what is kept for a record, depth first: attachments, then the kinds hanging on it, its
 * notes, its settings and its photograph's file name. A cascade object carries the walk, holding
 * the path of kinds being removed and the files collected so far. Nothing is removed from disk
 * here; the caller's list gets the names only after the steps have succeeded. Deleting a whole
 * record runs the same walk and then drops the record's own row.
 */
#include "records/kinds/KindDelete.h"

#include "framework/QVStoredLayouts.h"
#include "platform/db/TDatabase.h"
#include "records/attachments/AttachmentFiles.h"
#include "records/catalogue/CatalogueProfile.h"
#include "records/kinds/RecordKinds.h"
#include "records/notes/NoteProfile.h"

#include <QSqlQuery>

namespace {

// Runs one step; one with a message of its own fails with it, keeping the failure's cause (a
// database the disk refused).
template <typename Work> void runStep(const QString& failure, Work&& work) {
    // Without a message the exception passes through unchanged, so the caller sees the original
    // error.
    if (failure.isEmpty()) {
        work();
        return;
    }
    try {
        work();
    } catch (const std::exception& error) {
        throw EDependantsDeleteError(failure, FailureCause(error));
    }
}

// Table and column names cannot be bound, so they go into the statement's text and must come from
// the registered kinds and their profiles; only the value is bound. Finding no row is not an
// error.
void deleteWhere(const TDatabase& database, const QString& table, const QString& column,
                 const QString& value) {
    database.exec(QStringLiteral("DELETE FROM %1 WHERE %2 = ?").arg(table, column), {value});
}

// The content files of the owner's attachments: only a row with a title has one, and an empty
// identifier names none.
QStringList attachmentFiles(const TDatabase& database, const TAttachmentProfile& profile,
                            const QString& key) {
    QSqlQuery rows =
        database.exec(QStringLiteral("SELECT %1,%2 FROM %3 WHERE %4 = ?")
                          .arg(profile.IdColumn(), profile.TitleColumn(), profile.Table, profile.OwnerKey),
                      {key});
    QStringList files;
    while (rows.next()) {
        if (!rows.value(0).toString().isEmpty() && !rows.value(1).toString().isEmpty())
            files << AttachmentFiles::ContentFile(rows.value(0).toString());
    }
    return files;
}

// Has to be read before the dependants' rows are deleted, since the keys are found only through
// those rows.
QStringList dependantKeys(const TDatabase& database, const TRecordKind& dependant, const QString& ownerKey) {
    QSqlQuery rows = database.exec(QStringLiteral("SELECT %1 FROM %2 WHERE %3 = ?")
                                       .arg(dependant.KeyColumn, dependant.Table, dependant.OwnerColumn),
                                   {ownerKey});
    QStringList keys;
    while (rows.next())
        keys << rows.value(0).toString();
    return keys;
}

// What a kind keeps under a record's key besides its own rows: the catalogues kept per record
// with the stored layouts of the lists laid out from them, and the keyed rows.
void removeSettings(const TDatabase& database, const TRecordKind& kind, const QString& key) {
    for (const TCatalogueProfile* catalogue : kind.Catalogues) {
        // In a catalogue kept per record the year column holds the record's key, which is why the
        // key is matched against it. Other catalogues are not the record's own and stay.
        if (!catalogue->PerYear())
            continue;
        deleteWhere(database, catalogue->Table, catalogue->YearColumn, key);
        // The layout's name is the prefix followed by the key: prefix P and key 12 remove the
        // layout P12.
        if (!catalogue->LayoutTable.isEmpty())
            StoredLayouts::Remove(database, catalogue->LayoutTable, catalogue->LayoutPrefix + key);
        for (const TYearLayoutKey& layout : catalogue->OtherLayouts)
            StoredLayouts::Remove(database, layout.Table, layout.FormName(key));
    }
    for (const TKeyedRows& rows : kind.KeyedRows)
        deleteWhere(database, rows.Table, rows.Column, key);
}

// Serves one delete: Remove for the top record, then Finish. After a throw the path is left as it
// stood, so the object is not to be used again.
class TCascade {
public:
    TCascade(const TDatabase& database, QStringList& files)
        : m_database(database)
        , m_files(files) {}

    // Leaves the record's own row to the caller. withOwner chooses between a step's two messages:
    // false for the record the delete was asked for, true for one removed because its owner goes.
    void Remove(const TRecordKind& kind, const QString& key, bool withOwner) {
        // The path holds only the kinds now being removed. If A hangs on B and B on A, deleting an
        // A with such records reaches A again with the path A, B and throws instead of recursing
        // without end.
        if (m_path.contains(kind.Name))
            throw Exception(QStringLiteral("Kinds of record hang on each other in a circle: ") + kind.Name);
        m_path.append(kind.Name);
        const auto said = [withOwner](const TStepFailure& failure) {
            return withOwner ? failure.WithOwner : failure.Alone;
        };
        for (const TKindAttachments& attachments : kind.Attachments) {
            const TAttachmentProfile& profile = *attachments.Profile;
            runStep(said(attachments.Failure), [&] {
                // The file names come from the attachment rows, so they are read before those rows
                // are deleted.
                const QStringList files = attachmentFiles(m_database, profile, key);
                deleteWhere(m_database, profile.Table, profile.OwnerKey, key);
                m_removed << files;
            });
        }
        for (const TRecordKind& dependant : RecordKinds::HangingOn(kind.Name))
            removeDependant(dependant, key);
        QStringList noteTables;
        for (const TKindNote& note : kind.Notes) {
            // Notes of a kind may share a table; it is cleared once, under the message of the
            // first note that names it.
            if (noteTables.contains(note.Profile->Table))
                continue;
            noteTables << note.Profile->Table;
            runStep(said(note.Failure),
                    [&] { deleteWhere(m_database, note.Profile->Table, note.Profile->KeyColumn, key); });
        }
        removeSettings(m_database, kind, key);
        if (kind.Photograph && !key.isEmpty())
            m_removed << PhotographFile(*kind.Photograph, key);
        // Taken off again so that the next record of the same kind, a sibling, is not mistaken for
        // a circle.
        m_path.removeLast();
    }

    // The files are named only once every step has run.
    void Finish() { m_files << m_removed; }

private:
    void removeDependant(const TRecordKind& dependant, const QString& ownerKey) {
        // A kind without records has only settings, and these are kept under the owner's key.
        if (!dependant.HasRecords()) {
            removeSettings(m_database, dependant, ownerKey);
            return;
        }
        QStringList keys;
        // Without a key column the rows cannot be told apart, so nothing is looked for beneath
        // them and they are only deleted by owner.
        if (!dependant.KeyColumn.isEmpty())
            runStep(dependant.RowsFailure, [&] { keys = dependantKeys(m_database, dependant, ownerKey); });
        // With keys 7 and 9, what hangs on 7 goes, then what hangs on 9, and one statement then
        // deletes both rows. The call is not wrapped in a step, so a failure deeper down keeps its
        // own message.
        for (const QString& key : std::as_const(keys))
            Remove(dependant, key, true);
        runStep(dependant.RowsFailure,
                [&] { deleteWhere(m_database, dependant.Table, dependant.OwnerColumn, ownerKey); });
    }

    const TDatabase& m_database;
    QStringList& m_files;
    // Held back from the caller's list until Finish, so a cascade that throws leaves that list as
    // it was.
    QStringList m_removed;
    QStringList m_path;
};

} // namespace

void DeleteDependantRows(const TDatabase& database, const QString& kind, const QString& key,
                         QStringList& files) {
    TCascade cascade(database, files);
    cascade.Remove(RecordKinds::Find(kind), key, false);
    cascade.Finish();
}

void DeleteRecord(const TDatabase& database, const QString& kind, const QString& key, QStringList& files) {
    const TRecordKind record = RecordKinds::Find(kind);
    // A list of its own, because the record's row is still to be deleted: if that fails, the
    // caller's list must not name files whose rows a rollback brings back.
    QStringList removed;
    DeleteDependantRows(database, kind, key, removed);
    deleteWhere(database, record.Table, record.KeyColumn, key);
    files << removed;
}
