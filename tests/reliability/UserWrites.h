#pragma once
// Every kind of write a user makes, done as the user does it: the window opened from the
// main window, texts typed into its fields, the writing button pressed.
#include <string>
#include <utility>
#include <vector>

#include "platform/app/SupportDefs.h"

class BTextControl;
class BWindow;
class CMainWindow;

struct UserWrite {
    using Typed = std::vector<std::pair<BTextControl*, std::string>>;

    const char* name;
    uint32 command;       // opens the window, sent to the main window
    const char* viewName; // the window's background view
    // Types the write's texts (and picks from menus) in `window`; says what it typed.
    Typed (*fill)(BWindow* window);
    const char* button;  // the button that writes
    bool closesWhenDone; // an editor closes after writing; a dictionary stays open
    bool ownConnection;  // the window opens a connection of its own (else the tab's)
    // A query whose single value is `stored` once the write went through.
    const char* check;
    const char* stored;
};

// The writes a user can make: invoice, client, product, company data and both
// dictionaries, each with texts that need the Polish letters.
const std::vector<UserWrite>& UserWrites();

// Opens the window of `write` from `main`, fills it and presses its button; returns the
// window (null when it did not open) and what was typed.
BWindow* DoUserWrite(CMainWindow* main, const UserWrite& write, UserWrite::Typed* typed);
