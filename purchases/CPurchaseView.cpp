/*
 * Lists the received invoices of the environment chosen in the settings and keeps the row buttons
 * in step with the selection. The constructor opens the connection, then builds the controls, then
 * loads the rows; loading needs both the list and the search bar to exist. LoadPurchases adds rows
 * and collects the months for the search bar, while Reload empties the list around it and restores
 * the selection by register id. The buttons only send command codes; the work behind them is done
 * elsewhere.
 */
#include "purchases/CPurchaseView.h"

#include <iterator>
#include <cstring>
#include <set>

#include "platform/columnlist/CLVListFill.h"
#include "platform/columnlist/CLVListTab.h"
#include "platform/columnlist/CLVSearchBar.h"
#include "platform/columnlist/ColumnListView.h"
#include "platform/interface/BButton.h"
#include "purchases/PurchaseItem.h"
#include "store/KsefRegister.h"
#include "store/ReceivedRegister.h"
#include "store/RecordId.h"
#include "store/dbSQL.h"

namespace {

constexpr uint32 kSortable = CLV_SORT_KEYABLE;

// Wider together than the page: the list scrolls sideways to the KSeF number.
const CLVColumnEntry kColumns[] = {
    {nullptr, 20, CLV_SPACER, 20},
    {"ID", 40, CLV_HIDDEN, 20},
    {"Numer", 90, kSortable, 20},
    {"Wystawca", 160, kSortable, 20},
    {"NIP", 70, kSortable, 20},
    {"Wystawiono", 68, kSortable, 20},
    {"Netto", 72, kSortable, 20},
    {"VAT", 64, kSortable, 20},
    {"Brutto", 72, kSortable, 20},
    {"Rodzaj", 46, kSortable, 20},
    {"Numer KSeF", 235, kSortable, 20},
};

} // namespace

CPurchaseView::CPurchaseView(BRect frame)
    : BView(frame, "Zakupy", B_FOLLOW_ALL_SIDES, B_WILL_DRAW | B_FRAME_EVENTS),
      fDbSQL(std::make_unique<dbSQL>(dbSQL::DataFilePath(),
                                     dbSQL::DataFileReadOnly() ? dbSQL::kReadOnly : dbSQL::kReadWrite))
{
    CreateGUI();
    LoadPurchases();
}

void CPurchaseView::Open()
{
    fDbSQL->open(dbSQL::DataFilePath(), dbSQL::DataFileReadOnly() ? dbSQL::kReadOnly : dbSQL::kReadWrite);
}

CPurchaseView::~CPurchaseView()
{
    fDbSQL->close();
}

void CPurchaseView::CreateGUI()
{
    const float w = Bounds().right;
    // The buttons come back from Build in the order given here, so reordering them means changing
    // the assignments below too.
    CLVListTab::Layout layout{
        {{BRect(w - 150, 0, w - 30, 25), "bpobierz", "Pobierz z KSeF", kMsgFetchPurchases, true},
         {BRect(20, 0, 140, 25), "bpokaz", "Pokaż fakturę", kMsgShowPurchase, false},
         {BRect(160, 0, 280, 25), "bxml", "Zapisz XML...", kMsgSavePurchaseXml, false}},
        B_FOLLOW_RIGHT | B_FOLLOW_TOP,
        kColumns,
        static_cast<int32>(std::size(kColumns)),
        kMsgPurchaseSelected,
        kMsgShowPurchase,
        PurchaseItem::MyCompare,
        PurchaseItem::SortNumber,
        true,
        nullptr,
        {3, 4, 2, 10}, // seller, NIP, number, KSeF number
        5,             // the months of the date of issue
    };
    BButton* buttons[3];
    BView* container = nullptr;
    fList = CLVListTab::Build(this, layout, buttons, &container, &fSearch);
    fFetchButton = buttons[0];
    fShowButton = buttons[1];
    fXmlButton = buttons[2];
    AddChild(container);
}

void CPurchaseView::LoadPurchases()
{
    KsefSettings settings;
    std::string error;
    // Without the register or readable settings there is no environment to list, so the months are
    // cleared as well and no rows are added.
    if (!ReceivedRegister(*fDbSQL).HasRegister() || !KsefRegister(*fDbSQL).ReadSettings(&settings, &error)) {
        fSearch->SetMonths({});
        return;
    }
    CLVListFill fill(fList);
    // A set, so each month is offered once however many invoices it has, and in ascending order.
    std::set<std::string> months;
    fDbSQL->fetch_each(ReceivedRegister::ListQuery(), {settings.environment}, [&fill, &months](const dbRow& row) {
        const char* issued = row.Cell(4);
        // The first seven characters of the issue date are its month: "2026-05-04" gives
        // "2026-05". A null or shorter date adds no month, but its row is still listed.
        if (issued != nullptr && std::strlen(issued) >= 7)
            months.insert(std::string(issued, 7));
        const char* problem = row.Cell(11);
        PurchaseItem::Texts texts{row.Cell(0), row.Cell(1), row.Cell(2), row.Cell(3),  row.Cell(4),
                                  row.Cell(5), row.Cell(6), row.Cell(7), row.Cell(8),  row.Cell(9),
                                  row.Cell(10), problem != nullptr && *problem != '\0'};
        // The row's texts go to the arena of this fill, shared by the rows of one load.
        fill.Add(new PurchaseItem(texts, fill.Arena()));
    });
    fSearch->SetMonths({months.begin(), months.end()});
}

int64 CPurchaseView::SelectedId() const
{
    const int32 index = fList->CurrentSelection();
    // An id of 0 stands for "nothing selected", and callers depend on that.
    return index < 0 ? 0 : ReadId(fList->ItemAt(index)->ColumnText(1));
}

void CPurchaseView::Reload()
{
    // The id is taken before the list is emptied, since the row it is read from is gone
    // afterwards. The row number would not do: new invoices can shift it.
    const int64 selected = SelectedId();
    fList->MakeEmpty();
    LoadPurchases();
    // With 0 selected the loop does not run at all. If the invoice is no longer listed, nothing is
    // selected.
    for (int32 index = 0; selected != 0 && index < fList->CountItems(); index++)
        if (ReadId(fList->ItemAt(index)->ColumnText(1)) == selected) {
            fList->Select(index);
            break;
        }
    // Needed even when no row was found again, so that the row buttons go grey along with the lost
    // selection.
    UpdateButtons();
}

void CPurchaseView::UpdateButtons()
{
    const bool selected = fList->CurrentSelection() >= 0;
    fShowButton->SetEnabled(selected);
    fXmlButton->SetEnabled(selected);
}
