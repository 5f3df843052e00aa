/*
 * Keeps a path and the status of setting it, leaving the path work to BPath; only Exists asks
 * whether anything is there.
 */
#include "platform/storage/BEntry.h"

#include <sys/stat.h>
#include <unistd.h>

#include <climits>
#include <vector>

#include "platform/storage/BPath.h"

BEntry::BEntry() : fStatus(B_NO_INIT) {}

BEntry::BEntry(const char* path) : fStatus(B_NO_INIT)
{
    SetTo(path);
}

status_t BEntry::SetTo(const char* path)
{
    BPath tidy;
    fStatus = tidy.SetTo(path);
    // After a failure Path() is null, which a std::string must not be given.
    fPath = fStatus == B_OK ? tidy.Path() : "";
    return fStatus;
}

status_t BEntry::SetToExecutable()
{
    std::vector<char> buffer(PATH_MAX + 1);
    // readlink writes no closing zero, so one byte is held back for it.
    ssize_t length = readlink("/proc/self/exe", buffer.data(), buffer.size() - 1);
    if (length <= 0) {
        fPath.clear();
        return fStatus = B_ENTRY_NOT_FOUND;
    }
    buffer[length] = '\0';
    return SetTo(buffer.data());
}

bool BEntry::Exists() const
{
    struct stat info;
    // lstat does not follow links, so a symbolic link with a missing target still exists.
    return fStatus == B_OK && lstat(fPath.c_str(), &info) == 0;
}

status_t BEntry::GetPath(BPath* path) const
{
    if (path == nullptr)
        return B_BAD_VALUE;
    if (fStatus != B_OK)
        return B_NO_INIT;
    return path->SetTo(fPath.c_str());
}

status_t BEntry::GetParent(BEntry* parent) const
{
    if (parent == nullptr)
        return B_BAD_VALUE;
    BPath path, folder;
    status_t status = GetPath(&path);
    if (status == B_OK)
        status = path.GetParent(&folder);
    if (status != B_OK)
        return status;
    return parent->SetTo(folder.Path());
}
