#pragma once
#include "platform/interface/BMenuBar.h"

// The main window's menu bar: "Menu", "Zestawienia" and "Pomoc".
class CMenuBar : public BMenuBar {
public:
    // Follows the window's left, right and top; takes the window's width.
    CMenuBar(BRect frame, const char* name);
    ~CMenuBar() override;

    void CreateMenu();
};
