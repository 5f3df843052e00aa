#pragma once
#include <string>

#include "platform/app/SupportDefs.h"

// An absolute file-system path. Relative paths given to it are taken from the current
// folder; repeated and trailing "/" are dropped ("." and ".." are kept as written).
class BPath {
public:
    // An empty path: InitCheck() is B_NO_INIT and Path() null.
    BPath();
    // SetTo(path, leaf).
    explicit BPath(const char* path, const char* leaf = nullptr);

    // Sets the path to `path`, with `leaf` (a relative path) appended when given.
    // B_BAD_VALUE for a null or empty path or an absolute leaf.
    status_t SetTo(const char* path, const char* leaf = nullptr);
    // Makes the path empty again.
    void Unset();
    // B_OK once set.
    status_t InitCheck() const { return fStatus; }

    // The whole path, or null when not set.
    const char* Path() const;
    // The last component ("" for "/"), or null when not set.
    const char* Leaf() const;

    // Appends the relative path `path` ("data/data.db"). B_BAD_VALUE for an absolute or
    // empty path, B_NO_INIT when not set.
    status_t Append(const char* path);
    // The folder holding this path. B_ENTRY_NOT_FOUND for "/", B_NO_INIT when not set.
    status_t GetParent(BPath* parent) const;

    bool operator==(const BPath& other) const;
    bool operator!=(const BPath& other) const { return !(*this == other); }

private:
    std::string fPath;
    status_t fStatus;
};
