#pragma once
#include <set>
#include <string>
#include <vector>

#include "tests/support/TestSupport.h"

class CMainWindow;

// The program in-process over a data file of the test's own, in a folder of its own
// that an unprivileged user may also work in: the main window as the application builds
// it, its commands, and plain looks at what the file holds.
class ProgramFixture : public kt::GuiTest
{
protected:
    static constexpr const char* kToday = "2024-03-15";

    void SetUp() override;
    void TearDown() override;

    // A fresh data file at Path(), with one client, one product and one invoice with a line.
    void MakeDataFile();
    // Builds and shows the main window as the application does, runs until idle.
    CMainWindow* Start();
    // Posts `command` to the main window and returns the window that holds `viewName`.
    BWindow* Open(uint32 command, const char* viewName);

    const std::string& Path() const { return fPath; }
    const std::string& Folder() const { return fFolder; }
    // Every row of every table as text (NULL apart from ""): "nothing else changed".
    std::string Dump() const;
    // The same with the rows the statements delete left out (the file is not changed).
    std::string DumpWithout(const std::vector<std::string>& deletions) const;
    // Names of everything under the folder (recursive).
    std::set<std::string> FolderEntries() const;
    // The bytes of a file ("<none>" when it does not exist).
    static std::string FileBytes(const std::string& path);

    kt::AlertResponder fAlerts;
    CMainWindow* fMain = nullptr;

private:
    std::string fFolder;
    std::string fPath;
};
