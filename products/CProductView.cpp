#include "products/CProductView.h"

#include "platform/columnlist/CLVColumn.h"
#include "platform/columnlist/ColumnListView.h"
#include "platform/interface/BButton.h"
#include "products/ProductItem.h"
#include "store/RecordId.h"
#include "store/dbSQL.h"

namespace {

// The plain system font at the size the tab's layout was drawn for, so the column
// headers and the buttons' long labels ("Usuń produkt / usługę") fit, as on the other tabs.
constexpr float kControlFontSize = 10;

struct ColumnSpec {
    const char* label;
    float width;
    float minWidth;
    uint32 flags;
};

const ColumnSpec kColumns[] = {
    {nullptr, 20, 20, 0x24E},
    {"ID", 32, 20, CLV_HIDDEN},
    {"Kod", 100, 80, CLV_SORT_KEYABLE | CLV_TELL_ITEMS_WIDTH},
    {"Nazwa", 350, 350, CLV_SORT_KEYABLE},
    {"Cena netto", 99, 90, CLV_SORT_KEYABLE},
    {"VAT %", 45, 50, CLV_SORT_KEYABLE},
    {"PKWiU", 95, 90, CLV_SORT_KEYABLE},
};

} // namespace

CProductView::CProductView(BRect frame)
    : BView(frame, "Produkty / Usługi", B_FOLLOW_ALL_SIDES, B_WILL_DRAW | B_FRAME_EVENTS),
      fDbSQL(std::make_unique<dbSQL>())
{
    SetViewColor(216, 216, 216);
    const uint32 follow = B_FOLLOW_LEFT | B_FOLLOW_TOP;
    const uint32 flags = B_WILL_DRAW | B_NAVIGABLE;
    fAddButton = new BButton(BRect(580, 0, 700, 25), "badd", "Dodaj produkt / usługa",
                             new BMessage(kMsgAddProduct), follow, flags);
    fEditButton = new BButton(BRect(440, 0, 570, 25), "bdel", "Edytuj produkt / usługę",
                              new BMessage(kMsgEditProduct), follow, flags);
    fDeleteButton = new BButton(BRect(290, 0, 400, 25), "bdel", "Usuń produkt / usługę",
                                new BMessage(kMsgDeleteProduct), follow, flags);
    for (BButton* button : {fAddButton, fEditButton, fDeleteButton}) {
        button->SetFontSize(kControlFontSize);
        AddChild(button);
    }
    fEditButton->SetEnabled(false);
    fDeleteButton->SetEnabled(false);

    BRect listFrame = Bounds();
    listFrame.left += 1;
    listFrame.top += 35;
    listFrame.right -= 17;
    listFrame.bottom -= 5;
    BFont labelFont(be_plain_font);
    labelFont.SetSize(kControlFontSize);
    BView* container = nullptr;
    fList = new ColumnListView(listFrame, &container, nullptr, B_FOLLOW_ALL_SIDES,
                               B_WILL_DRAW | B_FRAME_EVENTS | B_NAVIGABLE,
                               B_SINGLE_SELECTION_LIST, false, false, true, true,
                               B_FANCY_BORDER, &labelFont);
    for (const ColumnSpec& entry : kColumns)
        fList->AddColumn(new CLVColumn(entry.label, entry.width, entry.flags, entry.minWidth));
    fList->SetSelectionMessage(new BMessage(kMsgProductSelected));
    fList->SetInvocationMessage(new BMessage(kMsgEditProduct));
    fList->SetSortFunction(ProductItem::MyCompare);
    fList->SetFontSize(11);
    LoadProducts();
    AddChild(container);
}

CProductView::~CProductView()
{
    fDbSQL->close();
}

void CProductView::LoadProducts()
{
    dbResult rows =
        fDbSQL->fetch_row("SELECT kod, nazwa, netto, vat, id, pkwiu FROM products");
    for (int32 row = 1; row <= rows.Rows(); ++row)
        fList->AddItem(new ProductItem(0, rows.Cell(row, 0), rows.Cell(row, 1),
                                       rows.Cell(row, 2), rows.Cell(row, 3), rows.Cell(row, 4),
                                       rows.Cell(row, 5)));
}

void CProductView::DelProduct(const char* id)
{
    // The id comes from the list's hidden column, so it is always a stored row id.
    fDbSQL->exec("DELETE FROM products WHERE id=?", {dbValue(ReadId(id))});
    fEditButton->SetEnabled(false);
    fDeleteButton->SetEnabled(false);
}
