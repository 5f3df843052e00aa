#pragma once
#include <string>
#include <vector>

#include "tests/support/DataSandbox.h"
#include "tests/support/TestSupport.h"

class BButton;
class BChooserField;
class BMenu;
class BMenuField;
class BTextControl;
class CDocumentView;
class ColumnListView;
class NewDocumentWindow;

// A fresh data file, a host window holding the invoice tab (as the main window does) and
// helpers to drive the invoice editor through its real fields, menus and buttons.
class EditorFixture : public kt::GuiTest {
protected:
    static constexpr const char* kToday = "2024-01-25";

    void SetUp() override;
    void TearDown() override;

    // Company place "Łódź"; clients (two named "Alfa"); products SR1 (2.50 at 22),
    // US1 (10.00, zw) and NK (0.40 at 7).
    void SeedCatalogue();
    // Invoice 5, "0007/2005", buyer Alfa, cash, third term, with two lines (22 and zw).
    void SeedStoredInvoice();

    // Opens the editor for a new invoice (no id) or a stored one, shows it, runs the loop.
    NewDocumentWindow* Open(const char* id = nullptr);

    // Closes the editor as its close box does (the host stays).
    void CloseEditor();

    BTextControl* Field(const char* name) const;
    std::string Shown(const char* name) const;
    BMenu* Menu(const char* fieldName) const;
    // The chooser of that name (the buyer's, the product code's), or null.
    BChooserField* Chooser(const char* fieldName) const;
    BButton* Button(const char* name) const;
    // The label of the marked item of a menu field's menu ("" when none is marked).
    std::string Marked(const char* fieldName) const;

    // Replaces a field's text as a user does (select all, erase, type), then leaves it (Tab).
    void Retype(const char* name, const std::string& text);
    void Press(const char* button);
    // Chooses the item with this label in a menu field's menu; fails the test when absent.
    void Choose(const char* fieldName, const char* label);
    // Selects line `index` (-1: none) as a click does, and double-clicks it when invoke.
    void SelectLine(int32 index, bool invoke = false);

    // Picks the product by code, sets the quantity and adds the line.
    void AddProduct(const char* code, const char* quantity);
    // Types a line into the product fields and adds it.
    void AddTyped(const char* name, const char* quantity, const char* price, const char* rate,
                  const char* pkwiu, const char* unit);

    // Columns 2 to 9 of every line, in list order.
    std::vector<std::vector<std::string>> Lines() const;
    std::string Total() const;
    // The numer column of every row of the invoice list tab, in list order.
    std::vector<std::string> ListedNumbers() const;

    // The window the helpers act on, and its editable line list: the invoice editor's,
    // unless a fixture drives another editor built from the same parts.
    virtual BWindow* Target() const;
    virtual ColumnListView* TargetLines() const;

    DataSandbox fData;
    kt::AlertResponder fAlerts;
    BWindow* fHost = nullptr;
    CDocumentView* fView = nullptr;
    NewDocumentWindow* fEditor = nullptr;
};
