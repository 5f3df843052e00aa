/*
 * Fills the main window's menu bar from one table in a single pass, starting a new menu wherever
 * the menu name changes; a chosen item sends the command code of its row.
 */
#include "app/CMenuBar.h"

#include <cstring>

#include "app/CommandCodes.h"
#include "platform/interface/BMenu.h"
#include "platform/interface/BMenuItem.h"

namespace {

// Rows of one menu must stand together, because a name that comes back later in the table would
// open a second menu of that name.
struct MenuRow {
    const char* menu;
    const char* label;
    uint32 code;
};

// Left to right, top to bottom. "SHIFT+W" is part of a label only: no item has a shortcut.
const MenuRow kMenuRows[] = {
    {"Menu", "Dane firmy...", kMsgCompanyData},
    {"Menu", "Stawki VAT", kMsgVatRates},
    {"Menu", "Jednostki miary", kMsgUnits},
    {"Menu", "Kopie zapasowe...", kMsgBackups},
    {"Menu", "Ustawienia KSeF...", kMsgKsefSettings},
    {"Menu", "Wyślij niewysłane do KSeF", kMsgKsefSendUnsent},
    {"Menu", "Koniec      SHIFT+W", kMsgQuit},
    {"Zestawienia", "Lista faktur", kMsgReportInvoices},
    {"Zestawienia", "Lista niezapłaconych faktur", kMsgReportUnpaid},
    {"Zestawienia", "Podsumowanie - bieżący miesiąc", kMsgReportMonth},
    {"Zestawienia", "Podsumowanie - ostatnie 30 dni", kMsgReport30Days},
    {"Pomoc", "O programie...", kMsgShowAbout},
};

} // namespace

CMenuBar::CMenuBar(BRect frame, const char* name)
    : BMenuBar(frame, name, B_FOLLOW_LEFT_RIGHT | B_FOLLOW_TOP, B_ITEMS_IN_ROW, true)
{
    CreateMenu();
}

CMenuBar::~CMenuBar() = default;

void CMenuBar::CreateMenu()
{
    BMenu* menu = nullptr;
    for (const MenuRow& row : kMenuRows) {
        // Compares with the last menu made only: the first seven rows share "Menu" and fill one
        // menu, the eighth starts "Zestawienia".
        if (menu == nullptr || std::strcmp(menu->Name(), row.menu) != 0) {
            menu = new BMenu(row.menu, B_ITEMS_IN_COLUMN);
            AddItem(menu);
        }
        menu->AddItem(new BMenuItem(row.label, new BMessage(row.code)));
    }
}
