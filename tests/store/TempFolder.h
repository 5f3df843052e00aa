#pragma once
#include <string>

// A fresh folder under the system's temporary folder, removed with everything in it.
class TempFolder {
public:
    TempFolder();
    ~TempFolder();
    TempFolder(const TempFolder&) = delete;
    TempFolder& operator=(const TempFolder&) = delete;

    const std::string& Path() const { return fPath; }
    // Path of `name` inside the folder.
    std::string File(const std::string& name) const { return fPath + "/" + name; }

private:
    std::string fPath;
};
