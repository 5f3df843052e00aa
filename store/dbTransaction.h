#pragma once

class dbSQL;

// A transaction on one connection that rolls back unless committed.
//   dbTransaction t(db);
//   if (!t.IsActive() || !db.exec(...) || !t.Commit()) { alert(db.LastError()); return; }
class dbTransaction {
public:
    // Begins a transaction on `db`.
    explicit dbTransaction(dbSQL& db);
    // Rolls back when begun and not committed; LastError() keeps the error that led here.
    ~dbTransaction();

    dbTransaction(const dbTransaction&) = delete;
    dbTransaction& operator=(const dbTransaction&) = delete;

    // True after a successful begin and before Commit() or Rollback().
    bool IsActive() const { return fActive; }
    // Commits; true when the engine accepted it. A refused commit is rolled back and
    // LastError() keeps the commit's error.
    bool Commit();
    // Rolls back now; true when the engine accepted it.
    bool Rollback();

private:
    dbSQL& fDb;
    bool fActive;
};
