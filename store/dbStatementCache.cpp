/*
 * Lends prepared statements out by their text. Acquire finds an entry through fByText, whose
 * iterators point into the fEntries list, and marks it busy; the Lease resets the statement and
 * clears that flag when it ends. Leases point at flags inside the entries, so they must end before
 * the cache does.
 */
#include "store/dbStatementCache.h"

#include <sqlite3.h>

#include <cctype>
#include <utility>

namespace {

bool OnlyBlanks(const char* text)
{
    for (; *text != '\0'; text++) {
        if (!std::isspace(static_cast<unsigned char>(*text)) && *text != ';')
            return false;
    }
    return true;
}

} // namespace

dbStatementCache::Lease::~Lease()
{
    Release();
}

dbStatementCache::Lease::Lease(Lease&& other) noexcept
    : fHandle(std::exchange(other.fHandle, nullptr)), fBusy(std::exchange(other.fBusy, nullptr))
{
}

dbStatementCache::Lease& dbStatementCache::Lease::operator=(Lease&& other) noexcept
{
    if (this != &other) {
        Release();
        fHandle = std::exchange(other.fHandle, nullptr);
        fBusy = std::exchange(other.fBusy, nullptr);
    }
    return *this;
}

void dbStatementCache::Lease::Release()
{
    if (fHandle == nullptr)
        return;
    if (fBusy != nullptr) {
        // Reset ends the statement's read of the file; unbinding frees the copied values.
        sqlite3_reset(fHandle);
        sqlite3_clear_bindings(fHandle);
        *fBusy = false;
    } else {
        sqlite3_finalize(fHandle);
    }
    fHandle = nullptr;
    fBusy = nullptr;
}

dbStatementCache::dbStatementCache(size_t capacity) : fCapacity(capacity) {}

dbStatementCache::~dbStatementCache()
{
    Clear();
}

int dbStatementCache::Acquire(sqlite3* db, const std::string& text, Lease* lease, Shape* shape)
{
    *lease = Lease();
    *shape = kOne;
    auto found = fByText.find(text);
    if (found != fByText.end() && !found->second->busy) {
        // Splicing moves the list node without copying it, so the iterator in fByText and pointers
        // to the entry stay valid.
        fEntries.splice(fEntries.begin(), fEntries, found->second);
        Entry& entry = fEntries.front();
        entry.busy = true;
        lease->fHandle = entry.handle;
        lease->fBusy = &entry.busy;
        return SQLITE_OK;
    }
    sqlite3_stmt* handle = nullptr;
    const char* tail = nullptr;
    int rc = sqlite3_prepare_v3(db, text.c_str(), static_cast<int>(text.size()),
                                SQLITE_PREPARE_PERSISTENT, &handle, &tail);
    if (rc != SQLITE_OK) {
        sqlite3_finalize(handle);
        return rc;
    }
    // A null handle means blanks or comments. "SELECT 1; SELECT 2" leaves the tail " SELECT 2" and
    // counts as kSeveral, while "SELECT 1; " leaves one blank and stays kOne.
    if (handle == nullptr || !OnlyBlanks(tail)) {
        *shape = handle == nullptr ? kNone : kSeveral;
        sqlite3_finalize(handle);
        return SQLITE_OK;
    }
    lease->fHandle = handle;
    if (found != fByText.end())
        return SQLITE_OK; // the kept one is being stepped: this one is used once
    Evict();
    fEntries.push_front(Entry{text, handle, true});
    fByText.emplace(text, fEntries.begin());
    lease->fBusy = &fEntries.front().busy;
    return SQLITE_OK;
}

void dbStatementCache::Evict()
{
    // Walks from the least recently used end and passes over busy entries. With a capacity of 32
    // and 32 kept, one idle entry goes, leaving room for the one Acquire adds next.
    for (auto entry = fEntries.end(); fEntries.size() >= fCapacity && entry != fEntries.begin();) {
        --entry;
        if (entry->busy)
            continue;
        sqlite3_finalize(entry->handle);
        // The map key is read from the entry, so this must come before the entry is erased.
        fByText.erase(entry->text);
        entry = fEntries.erase(entry);
    }
}

void dbStatementCache::Clear()
{
    for (auto entry = fEntries.begin(); entry != fEntries.end();) {
        // A lease still uses this handle and flag, so the entry stays.
        if (entry->busy) {
            ++entry;
            continue;
        }
        sqlite3_finalize(entry->handle);
        fByText.erase(entry->text);
        entry = fEntries.erase(entry);
    }
}
