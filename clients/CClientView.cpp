#include "clients/CClientView.h"

#include "clients/ClientItem.h"
#include "platform/columnlist/CLVColumn.h"
#include "platform/columnlist/ColumnListView.h"
#include "platform/interface/BButton.h"
#include "store/RecordId.h"
#include "store/dbSQL.h"

namespace {

// The plain system font at the size the tab's layout was drawn for: the labels of
// the buttons and the column headers fit their frames.
constexpr float kControlFontSize = 10;

struct ColumnSpec {
    const char* label;
    float width;
    float minWidth;
    uint32 flags;
};

const ColumnSpec kColumns[] = {
    {nullptr, 20, 20, 0x24E},
    {"ID", 40, 20, CLV_HIDDEN},
    {"Symbol", 160, 120, CLV_SORT_KEYABLE},
    {"Firma", 320, 270, CLV_SORT_KEYABLE | CLV_TELL_ITEMS_WIDTH},
    {"Miasto", 130, 110, CLV_SORT_KEYABLE},
    {"NIP", 85, 80, CLV_SORT_KEYABLE},
};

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
    SetViewColor(216, 216, 216);
    const uint32 follow = B_FOLLOW_RIGHT | B_FOLLOW_TOP;
    const uint32 flags = B_WILL_DRAW | B_NAVIGABLE;
    fAddButton = new BButton(BRect(590, 0, 700, 25), "badd", "Dodaj kontrahenta",
                             new BMessage(kMsgAddClient), follow, flags);
    fEditButton = new BButton(BRect(470, 0, 580, 25), "bdel", "Edytuj kontrahenta",
                              new BMessage(kMsgEditClient), follow, flags);
    fDeleteButton = new BButton(BRect(340, 0, 440, 25), "bdel", "Usuń kontrahenta",
                                new BMessage(kMsgDeleteClient), follow, flags);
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
    fList->SetSelectionMessage(new BMessage(kMsgClientSelected));
    fList->SetInvocationMessage(new BMessage(kMsgEditClient));
    // Sorting: the kit's default text comparison (case-blind, empty equals any).
    fList->SetSortFunction(nullptr);
    fList->SetFontSize(11);
    AddChild(container);
}

void CClientView::LoadData()
{
    dbResult rows = fDbSQL->fetch_row("SELECT symbol, firma, miasto, nip, id FROM clients");
    for (int32 row = 1; row <= rows.Rows(); ++row)
        fList->AddItem(new ClientItem(0, rows.Cell(row, 0), rows.Cell(row, 1),
                                      rows.Cell(row, 2), rows.Cell(row, 3), rows.Cell(row, 4)));
    Invalidate();
}

void CClientView::DelProduct(const char* id)
{
    // The id comes from the list's hidden column, so it is always a stored row id.
    fDbSQL->exec("DELETE FROM clients WHERE id=?", {dbValue(ReadId(id))});
    fEditButton->SetEnabled(false);
    fDeleteButton->SetEnabled(false);
}
