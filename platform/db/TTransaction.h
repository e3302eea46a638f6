#pragma once

class QString;
class TDatabase;

// Writes that belong together: begun on construction, rolled back on destruction unless
// committed. Nested transactions are savepoints of the outer one.
//
// Files that belong to rows being deleted (a student's photograph, an attachment) are not
// removed by the code that deletes the rows: it names them to the transaction, and they are
// removed once the outermost transaction has committed. A rollback, of the whole or of the
// savepoint that named them, removes nothing, so a failed delete never leaves a row without
// its file:
//
//     TTransaction transaction(database);
//     database.exec("DELETE FROM ... WHERE ID = ?", {id});
//     transaction.removeFileAfterCommit(photoPath);
//     transaction.commit();        // the row is gone, then the file
//
// A before-delete handler of a dataset runs inside the delete's transaction and names its
// files to the dataset's database the same way: query.Database().removeFileAfterCommit(path).
class TTransaction {
public:
    explicit TTransaction(TDatabase& database);
    ~TTransaction();
    TTransaction(const TTransaction&) = delete;
    TTransaction& operator=(const TTransaction&) = delete;

    void commit();
    // Removes the file once the outermost transaction has committed; never on a rollback.
    void removeFileAfterCommit(const QString& path);

private:
    TDatabase& m_database;
    bool m_done = false;
};
