#include "invoices/CDocumentView.h"

#include "invoices/DocumentItem.h"
#include "platform/columnlist/CLVColumn.h"
#include "platform/columnlist/ColumnListView.h"
#include "platform/interface/BAlert.h"
#include "platform/interface/BButton.h"
#include "store/AmountRules.h"
#include "store/DateRules.h"
#include "store/RecordId.h"
#include "store/dbSQL.h"
#include "store/dbTransaction.h"

namespace {

// The plain system font at the size the tab's layout was drawn for: the labels of
// the buttons and the column headers fit their frames.
constexpr float kControlFontSize = 10;

struct ColumnSpec {
    const char* label;
    float width;
    uint32 flags;
};

constexpr uint32 kSpacerFlags = CLV_NOT_MOVABLE | CLV_NOT_RESIZABLE | CLV_LOCK_AT_BEGINNING |
                                CLV_MERGE_WITH_RIGHT | CLV_PUSH_PASS;
constexpr uint32 kFixedSortable = CLV_SORT_KEYABLE | CLV_NOT_RESIZABLE;
constexpr float kMinWidth = 20.0f;

const ColumnSpec kColumns[] = {
    {nullptr, 20, kSpacerFlags},
    {"ID", 40, CLV_HIDDEN},
    {"Nr.faktury", 75, kFixedSortable | CLV_TELL_ITEMS_WIDTH},
    {"Wystawiono", 68, kFixedSortable},
    {"Wartość", 80, kFixedSortable},
    {"Klient", 400, kFixedSortable},
    {"Termin", 69, kFixedSortable},
};

const char* const kListQuery =
    "SELECT id, numer, data_wystawienia, suma_brutto, nabywca_nazwa, termin "
    "FROM documents ORDER BY id";

} // namespace

CDocumentView::CDocumentView(BRect frame)
    : BView(frame, "Dokumenty", B_FOLLOW_ALL_SIDES, B_WILL_DRAW | B_FRAME_EVENTS),
      fDbSQL(std::make_unique<dbSQL>()),
      fFrame(frame)
{
    CreateGUI();
    LoadDocuments();
}

CDocumentView::~CDocumentView()
{
    fDbSQL->close();
}

void CDocumentView::CreateGUI()
{
    SetViewColor(216, 216, 216);
    const float w = Bounds().right;
    const uint32 follow = B_FOLLOW_RIGHT | B_FOLLOW_TOP;
    const uint32 flags = B_WILL_DRAW | B_NAVIGABLE;

    fNewButton = new BButton(BRect(w - 120, 0, w - 30, 25), "badd", "Nowy dokument",
                             new BMessage(kMsgAddDocument), follow, flags);
    fEditButton = new BButton(BRect(510, 0, 610, 25), "bedit", "Edytuj dokument",
                              new BMessage(kMsgEditDocument), follow, flags);
    fDeleteButton = new BButton(BRect(380, 0, 480, 25), "bdel", "Usuń dokument",
                                new BMessage(kMsgDeleteDocument), follow, flags);
    fPrintButton = new BButton(BRect(20, 0, 160, 25), "bprn", "Drukuj dokument",
                               new BMessage(kMsgPrintDocument), follow, flags);
    // In the free space between printing and deleting.
    fSendButton = new BButton(BRect(200, 0, 340, 25), "bksef", "Wyślij do KSeF",
                              new BMessage(kMsgSendDocument), follow, flags);
    for (BButton* button : {fNewButton, fEditButton, fDeleteButton, fPrintButton, fSendButton}) {
        button->SetFontSize(kControlFontSize);
        AddChild(button);
    }
    for (BButton* button : {fEditButton, fDeleteButton, fPrintButton, fSendButton})
        button->SetEnabled(false);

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
        fList->AddColumn(new CLVColumn(entry.label, entry.width, entry.flags, kMinWidth));
    fList->SetSelectionMessage(new BMessage(kMsgDocumentSelected));
    fList->SetInvocationMessage(new BMessage(kMsgEditDocument));
    fList->SetSortFunction(DocumentItem::MyCompare);
    fList->SetFontSize(11);
    AddChild(container);
}

void CDocumentView::LoadDocuments()
{
    dbResult rows = fDbSQL->fetch_row(kListQuery);
    for (int32 row = 1; row <= rows.Rows(); ++row) {
        const char* issued = rows.Cell(row, 2);
        const char* total = rows.Cell(row, 3);
        // A row without a date or a total shows those cells (and the due date) empty.
        std::string due;
        if (issued && *issued) {
            int32 days = ReadWholeNumber(GetIleDni(ReadWholeNumber(rows.Cell(row, 5))));
            due = GetDateSet(issued, days);
        }
        std::string value = total ? std::string(total) + "zł" : std::string();
        fList->AddItem(new DocumentItem(0, rows.Cell(row, 0), rows.Cell(row, 1), issued,
                                        value.c_str(), rows.Cell(row, 4), due.c_str()));
    }
}

bool CDocumentView::DelDocument(const char* id)
{
    // The id comes from the list's hidden column, so it is always a stored row id.
    const std::vector<dbValue> key{dbValue(ReadId(id))};
    bool deleted = false;
    {
        // Both deletes or neither: an invoice never loses only its lines.
        dbTransaction transaction(*fDbSQL);
        deleted = transaction.IsActive() &&
                  fDbSQL->fetch_row("DELETE FROM documents WHERE id=?", key).IsValid() &&
                  fDbSQL->fetch_row("DELETE FROM documents_zamowienie WHERE id_document=?", key)
                      .IsValid() &&
                  transaction.Commit();
        if (!deleted) {
            std::string reason = fDbSQL->LastError();
            transaction.Rollback();
            (new BAlert("Kolvex", reason.empty() ? "Nie udało się usunąć dokumentu." : reason.c_str(),
                        "OK", nullptr, nullptr, 0, B_STOP_ALERT))
                ->Go();
        }
    }
    for (BButton* button : {fDeleteButton, fPrintButton, fEditButton, fSendButton})
        button->SetEnabled(false);
    return deleted;
}

std::string CDocumentView::GetDateSet(const char* date, int32 days) const
{
    return ::GetDateSet(date, days);
}

std::string CDocumentView::GetIleDni(int64 id)
{
    return ::GetIleDni(*fDbSQL, id);
}
