/*
 * Keeps an absolute path as text, with single slashes and none at the end except for the root.
 * SetTo puts the current folder before a relative path; "." and ".." stay as written, and the path
 * need not exist.
 */
#include "platform/storage/BPath.h"

#include <unistd.h>

#include <climits>
#include <vector>

namespace {

std::string CurrentFolder()
{
    std::vector<char> buffer(PATH_MAX);
    if (getcwd(buffer.data(), buffer.size()) == nullptr)
        return "/";
    return buffer.data();
}

// Drops repeated and trailing slashes; keeps a lone "/".
std::string Tidy(const std::string& path)
{
    std::string out;
    out.reserve(path.size());
    for (char c : path) {
        if (c == '/' && !out.empty() && out.back() == '/')
            continue;
        out += c;
    }
    while (out.size() > 1 && out.back() == '/')
        out.pop_back();
    return out;
}

} // namespace

BPath::BPath() : fStatus(B_NO_INIT) {}

BPath::BPath(const char* path, const char* leaf) : fStatus(B_NO_INIT)
{
    SetTo(path, leaf);
}

status_t BPath::SetTo(const char* path, const char* leaf)
{
    // The old text is cleared before path is read, so path must not point into this object.
    Unset();
    if (path == nullptr || *path == '\0')
        return fStatus = B_BAD_VALUE;
    std::string full = path;
    if (full[0] != '/')
        full = CurrentFolder() + "/" + full;
    fPath = Tidy(full);
    fStatus = B_OK;
    if (leaf != nullptr) {
        status_t status = Append(leaf);
        if (status != B_OK) {
            // A refused leaf unsets everything, so the folder alone is never taken for the full
            // path.
            Unset();
            return fStatus = status;
        }
    }
    return B_OK;
}

void BPath::Unset()
{
    fPath.clear();
    fStatus = B_NO_INIT;
}

const char* BPath::Path() const
{
    return fStatus == B_OK ? fPath.c_str() : nullptr;
}

const char* BPath::Leaf() const
{
    if (fStatus != B_OK)
        return nullptr;
    // A set path holds at least one slash; for "/" the leaf is the empty string.
    return fPath.c_str() + fPath.rfind('/') + 1;
}

status_t BPath::Append(const char* path)
{
    if (fStatus != B_OK)
        return B_NO_INIT;
    if (path == nullptr || *path == '\0' || *path == '/')
        return B_BAD_VALUE;
    fPath = Tidy(fPath + "/" + path);
    return B_OK;
}

status_t BPath::GetParent(BPath* parent) const
{
    if (parent == nullptr)
        return B_BAD_VALUE;
    if (fStatus != B_OK)
        return B_NO_INIT;
    if (fPath == "/")
        return B_ENTRY_NOT_FOUND;
    size_t slash = fPath.rfind('/');
    // "/a/b" is cut at 2 and gives "/a"; "/a" has its slash at 0 and gives "/". The text is a
    // copy, so parent may be this object.
    return parent->SetTo(slash == 0 ? "/" : fPath.substr(0, slash).c_str());
}

bool BPath::operator==(const BPath& other) const
{
    return fStatus == other.fStatus && fPath == other.fPath;
}
