/*
 * Builds the product tab on its own database connection and keeps its list in step with the
 * products table. The constructor fills the whole list; after that ShowSaved refreshes a single
 * row and RemoveRow takes one out, both going by the hidden id column. DelProduct changes only the
 * table and the buttons, so the row leaves the list through RemoveRow.
 */
#include "products/CProductView.h"

#include <iterator>

#include "platform/columnlist/CLVListFill.h"
#include "platform/columnlist/CLVListTab.h"
#include "platform/columnlist/ColumnListView.h"
#include "platform/interface/BButton.h"
#include "products/ProductItem.h"
#include "store/RecordId.h"
#include "store/dbSQL.h"

namespace {

const CLVColumnEntry kColumns[] = {
    {nullptr, 20, CLV_SPACER, 20},
    {"ID", 32, CLV_HIDDEN, 20},
    {"Kod", 100, CLV_SORT_KEYABLE | CLV_TELL_ITEMS_WIDTH, 80},
    {"Nazwa", 350, CLV_SORT_KEYABLE, 350},
    {"Cena netto", 99, CLV_SORT_KEYABLE, 90},
    {"VAT %", 45, CLV_SORT_KEYABLE, 50},
    {"PKWiU", 95, CLV_SORT_KEYABLE, 90},
};
// Position of "ID" in kColumns, where the spacer is 0. The sort columns in the layout count the
// same way, so a column inserted in front shifts them all.
constexpr int32 kIdColumn = 1;

// Cells are taken by position, so both SELECTs must keep the order kod, nazwa, netto, vat, id,
// pkwiu.
ProductItem* MakeItem(const dbRow& row, CLVTextArena* arena)
{
    return new ProductItem(0, row.Cell(0), row.Cell(1), row.Cell(2), row.Cell(3), row.Cell(4),
                           row.Cell(5), arena);
}

} // namespace

CProductView::CProductView(BRect frame)
    : BView(frame, "Produkty / Usługi", B_FOLLOW_ALL_SIDES, B_WILL_DRAW | B_FRAME_EVENTS),
      fDbSQL(std::make_unique<dbSQL>())
{
    CLVListTab::Layout layout{
        {{BRect(580, 0, 700, 25), "badd", "Dodaj produkt / usługa", kMsgAddProduct, true},
         {BRect(440, 0, 570, 25), "bdel", "Edytuj produkt / usługę", kMsgEditProduct, false},
         {BRect(290, 0, 400, 25), "bdel", "Usuń produkt / usługę", kMsgDeleteProduct, false}},
        B_FOLLOW_LEFT | B_FOLLOW_TOP,
        kColumns,
        static_cast<int32>(std::size(kColumns)),
        kMsgProductSelected,
        kMsgEditProduct,
        ProductItem::MyCompare,
        ProductItem::SortNumber,
        false,
        ColumnListView::CompareEmptyFirst,
        {3, 2}, // name, code
        -1,
    };
    BButton* buttons[3];
    BView* container = nullptr;
    fList = CLVListTab::Build(this, layout, buttons, &container, &fSearch);
    // The indexes follow the order of the buttons in the layout: add, edit, delete.
    fAddButton = buttons[0];
    fEditButton = buttons[1];
    fDeleteButton = buttons[2];
    LoadProducts();
    AddChild(container);
}

CProductView::~CProductView()
{
    fDbSQL->close();
}

void CProductView::LoadProducts()
{
    CLVListFill fill(fList);
    fDbSQL->fetch_each("SELECT kod, nazwa, netto, vat, id, pkwiu FROM products",
                       [&fill](const dbRow& row) { fill.Add(MakeItem(row, fill.Arena())); });
}

void CProductView::ShowSaved(int64 id, int64 replaced)
{
    // After a save that stored product 7 anew as 12, row 7 goes first; with equal ids the row is
    // left for PutItem.
    if (replaced != 0 && replaced != id)
        RemoveRow(IdText(replaced).c_str());
    // Stays null when the product is no longer in the table, and then nothing is put in the list.
    ProductItem* item = nullptr;
    fDbSQL->fetch_each("SELECT kod, nazwa, netto, vat, id, pkwiu FROM products WHERE id=?",
                       {dbValue(id)}, [&item](const dbRow& row) { item = MakeItem(row, nullptr); });
    if (item != nullptr)
        fList->PutItem(item, kIdColumn);
}

void CProductView::RemoveRow(const char* id)
{
    // RemoveItem hands the item back, and it is deleted here.
    delete fList->RemoveItem(fList->FindItem(kIdColumn, id));
}

bool CProductView::DelProduct(const char* id)
{
    // The id comes from the list's hidden column, so it is always a stored row id.
    const bool deleted = fDbSQL->exec("DELETE FROM products WHERE id=?", {dbValue(ReadId(id))});
    fEditButton->SetEnabled(false);
    fDeleteButton->SetEnabled(false);
    return deleted;
}
