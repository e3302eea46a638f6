#pragma once

class TDatabase;

// Writes that belong together: begun on construction, rolled back on destruction unless
// committed. Nested transactions are savepoints of the outer one.
class TTransaction {
public:
    explicit TTransaction(TDatabase& database);
    ~TTransaction();
    TTransaction(const TTransaction&) = delete;
    TTransaction& operator=(const TTransaction&) = delete;

    void commit();

private:
    TDatabase& m_database;
    bool m_done = false;
};
