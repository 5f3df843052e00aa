#pragma once
#include <list>
#include <string>
#include <unordered_map>

struct sqlite3;
struct sqlite3_stmt;

// The prepared statements of one connection, kept by their text: a statement run again is
// reset and bound anew instead of prepared anew. At most `capacity` are kept, the least
// recently used going first. A statement being stepped is never handed out twice: a second
// use of the same text meanwhile gets one of its own.
class dbStatementCache {
public:
    // A statement in use. Done with it (destroyed), it is reset, its values unbound, and
    // kept or finalized.
    class Lease {
    public:
        Lease() = default;
        ~Lease();
        Lease(Lease&& other) noexcept;
        Lease& operator=(Lease&& other) noexcept;
        Lease(const Lease&) = delete;
        Lease& operator=(const Lease&) = delete;

        sqlite3_stmt* Handle() const { return fHandle; }

    private:
        friend class dbStatementCache;
        void Release();

        sqlite3_stmt* fHandle = nullptr;
        bool* fBusy = nullptr; // the cache entry's flag; null for a statement of its own
    };

    explicit dbStatementCache(size_t capacity = 32);
    ~dbStatementCache(); // finalizes every kept statement
    dbStatementCache(const dbStatementCache&) = delete;
    dbStatementCache& operator=(const dbStatementCache&) = delete;

    // What a statement text holds.
    enum Shape { kOne, kSeveral, kNone };

    // The statement `text` on `db`. Returns the engine's result code of preparing it and sets
    // *shape. Only a text of exactly one statement (blanks and ";" may follow it) gives a
    // statement and is kept; a text of several statements or of none gives an empty lease.
    int Acquire(sqlite3* db, const std::string& text, Lease* lease, Shape* shape);
    // Finalizes every statement that is not in use (before the connection closes).
    void Clear();

private:
    struct Entry {
        std::string text;
        sqlite3_stmt* handle;
        bool busy;
    };
    using Entries = std::list<Entry>;

    void Evict();

    size_t fCapacity;
    Entries fEntries; // most recently used first
    std::unordered_map<std::string, Entries::iterator> fByText;
};
