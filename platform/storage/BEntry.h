#pragma once
#include <string>

#include "platform/app/SupportDefs.h"

class BPath;

// A named place in the file system; it need not exist.
class BEntry {
public:
    // An empty entry: InitCheck() is B_NO_INIT.
    BEntry();
    // SetTo(path).
    explicit BEntry(const char* path);

    // Points the entry at `path` (relative paths from the current folder).
    status_t SetTo(const char* path);
    // Points the entry at the file of the running executable (/proc/self/exe).
    status_t SetToExecutable();
    // B_OK once set.
    status_t InitCheck() const { return fStatus; }
    // True when something exists at the entry's path.
    bool Exists() const;

    // Copies the entry's path into `path`.
    status_t GetPath(BPath* path) const;
    // The entry of the folder holding this one; B_ENTRY_NOT_FOUND for "/".
    status_t GetParent(BEntry* parent) const;

private:
    std::string fPath;
    status_t fStatus;
};
