#pragma once
#include <string>
#include <vector>

#include "tests/support/DataSandbox.h"
#include "tests/support/TestSupport.h"

class CMainWindow;
class ColumnListView;

// A main window over a small data file: three invoices (two with lines), four clients
// and four products, with the NULLs, Polish letters and odd values that the lists
// must show as they are.
class ShellTest : public kt::GuiTest {
protected:
    // Fills the data file with the fixture rows.
    void InsertFixtureRows();
    // Builds and shows the main window as the application does, runs until idle.
    CMainWindow* OpenMainWindow();

    // The texts of column `column` of every row, in list order.
    static std::vector<std::string> Column(const ColumnListView* list, int32 column);
    // Selects the row whose hidden id is `id` and runs until idle.
    static void SelectId(ColumnListView* list, const std::string& id);

    DataSandbox fData;
    kt::AlertResponder fAlerts;
};
