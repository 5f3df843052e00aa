/*
 * Shows the clients table as a searchable list with buttons to add, edit and delete. The
 * constructor builds the controls first, because LoadData fills the list that CreateGUI makes.
 * After that the list is kept in step row by row: ShowSaved reads one client again and puts it in,
 * RemoveRow takes one out. Rows are matched by the record id in a hidden column.
 */
#include "clients/CClientView.h"

#include <iterator>

#include "clients/ClientItem.h"
#include "platform/columnlist/CLVListFill.h"
#include "platform/columnlist/CLVListTab.h"
#include "platform/columnlist/ColumnListView.h"
#include "platform/interface/BButton.h"
#include "store/RecordId.h"
#include "store/dbSQL.h"

namespace {

const CLVColumnEntry kColumns[] = {
    {nullptr, 20, CLV_SPACER, 20},
    {"ID", 40, CLV_HIDDEN, 20},
    {"Symbol", 160, CLV_SORT_KEYABLE, 120},
    {"Firma", 320, CLV_SORT_KEYABLE | CLV_TELL_ITEMS_WIDTH, 270},
    {"Miasto", 130, CLV_SORT_KEYABLE, 110},
    {"NIP", 85, CLV_SORT_KEYABLE, 80},
};
// Index of the hidden ID entry in kColumns; it must follow if the columns are reordered.
constexpr int32 kIdColumn = 1;

ClientItem* MakeItem(const dbRow& row, CLVTextArena* arena);

} // namespace

CClientView::CClientView(BRect frame)
    : BView(frame, "Kontrahenci", B_FOLLOW_ALL_SIDES, B_WILL_DRAW | B_FRAME_EVENTS),
      fDbSQL(std::make_unique<dbSQL>())
{
    CreateGUI(frame);
    LoadData();
}

CClientView::~CClientView()
{
    fDbSQL->close();
}

void CClientView::CreateGUI(BRect /*frame*/)
{
    // Sorting: the kit's default text comparison (case-blind, empty equals any).
    CLVListTab::Layout layout{
        {{BRect(590, 0, 700, 25), "badd", "Dodaj kontrahenta", kMsgAddClient, true},
         {BRect(470, 0, 580, 25), "bdel", "Edytuj kontrahenta", kMsgEditClient, false},
         {BRect(340, 0, 440, 25), "bdel", "Usuń kontrahenta", kMsgDeleteClient, false}},
        B_FOLLOW_RIGHT | B_FOLLOW_TOP,
        kColumns,
        static_cast<int32>(std::size(kColumns)),
        kMsgClientSelected,
        kMsgEditClient,
        nullptr,
        nullptr,
        false,
        nullptr,
        {3, 2, 5}, // name, symbol, NIP
        -1,
    };
    // Filled in the order of the layout's button entries: add, edit, delete.
    BButton* buttons[3];
    BView* container = nullptr;
    fList = CLVListTab::Build(this, layout, buttons, &container, &fSearch);
    fAddButton = buttons[0];
    fEditButton = buttons[1];
    fDeleteButton = buttons[2];
    AddChild(container);
}

namespace {

// Cells are taken by position, so both queries that feed this must select symbol, firma, miasto,
// nip, id in that order. The bulk load passes the fill's arena; a single row passes none.
ClientItem* MakeItem(const dbRow& row, CLVTextArena* arena)
{
    return new ClientItem(0, row.Cell(0), row.Cell(1), row.Cell(2), row.Cell(3), row.Cell(4), arena);
}

} // namespace

void CClientView::LoadData()
{
    CLVListFill fill(fList);
    fDbSQL->fetch_each("SELECT symbol, firma, miasto, nip, id FROM clients",
                       [&fill](const dbRow& row) { fill.Add(MakeItem(row, fill.Arena())); });
    Invalidate();
}

// A replaced id of 0, or one equal to id, means there is no old row to take out. If the query
// finds no client with this id, the list gets no new item.
void CClientView::ShowSaved(int64 id, int64 replaced)
{
    if (replaced != 0 && replaced != id)
        RemoveRow(IdText(replaced).c_str());
    ClientItem* item = nullptr;
    fDbSQL->fetch_each("SELECT symbol, firma, miasto, nip, id FROM clients WHERE id=?", {dbValue(id)},
                       [&item](const dbRow& row) { item = MakeItem(row, nullptr); });
    if (item != nullptr)
        fList->PutItem(item, kIdColumn);
}

void CClientView::RemoveRow(const char* id)
{
    delete fList->RemoveItem(fList->FindItem(kIdColumn, id));
}

// Deletes the client's record only; its row stays in the list until RemoveRow is called. Both
// buttons are disabled even when the statement fails, so the result is the only sign of failure.
bool CClientView::DelProduct(const char* id)
{
    // The id comes from the list's hidden column, so it is always a stored row id.
    const bool deleted = fDbSQL->exec("DELETE FROM clients WHERE id=?", {dbValue(ReadId(id))});
    fEditButton->SetEnabled(false);
    fDeleteButton->SetEnabled(false);
    return deleted;
}
