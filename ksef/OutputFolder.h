#pragma once
#include <string>

// A folder that files are written into whole or not at all, and never through a link
// or over a file someone else planted under the temporary name.
class OutputFolder {
public:
    explicit OutputFolder(const std::string& path) : fPath(path) {}

    // Creates the folder, with any missing parents, unless it exists. False with a reason
    // when it cannot be made or the path is not a folder.
    bool Prepare(std::string* error) const;

    // Writes text as the file name in the folder: into a new file of its own, opened with
    // O_CREAT|O_EXCL (never an existing file or link), then renamed over name. False
    // with a reason on failure, leaving nothing behind.
    bool Write(const std::string& name, const std::string& text, std::string* error) const;

    const std::string& Path() const { return fPath; }

    // Writes every byte of text to fd, through interrupted writes; false (errno set) on
    // failure.
    static bool WriteAll(int fd, const std::string& text);

private:
    int CreateTemporary(const std::string& name, std::string* temporary) const;

    std::string fPath;
};
