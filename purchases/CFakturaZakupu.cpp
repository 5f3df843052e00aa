#include "purchases/CFakturaZakupu.h"

#include "platform/app/AppDefs.h"
#include "platform/app/BMessage.h"
#include "platform/columnlist/CLVColumn.h"
#include "platform/columnlist/CLVEasyItem.h"
#include "platform/columnlist/ColumnListView.h"
#include "platform/interface/BButton.h"
#include "platform/interface/BFont.h"
#include "platform/interface/BStringView.h"
#include "platform/interface/BView.h"
#include "purchases/PurchaseXml.h"
#include "settings/PlaceOnMainFrame.h"
#include "store/ReceivedRegister.h"
#include "store/dbSQL.h"

namespace {

const BRect kWindowFrame(0, 0, 640, 470);
const rgb_color kBackground = {216, 216, 216, 255};

const CLVColumnEntry kColumns[] = {
    {nullptr, 20, CLV_SPACER, 20},
    {"Pole", 170, CLV_NOT_MOVABLE, 20},
    {"Wartość", 410, CLV_NOT_MOVABLE, 20},
};

std::string TitleOf(const ReceivedInvoice& invoice)
{
    return "Faktura zakupu" + (invoice.invoiceNumber.empty() ? std::string() : " " + invoice.invoiceNumber);
}

} // namespace

CFakturaZakupu::CFakturaZakupu(BRect mainFrame, dbSQL& db, int64 id)
    : BWindow(kWindowFrame, "Faktura zakupu", B_FLOATING_WINDOW, B_NOT_RESIZABLE | B_NOT_ZOOMABLE),
      fMainFrame(mainFrame), fDb(db), fId(id)
{
    ReceivedInvoice invoice;
    std::string error;
    if (ReceivedRegister(fDb).Find(fId, &invoice, &error)) {
        SetTitle(TitleOf(invoice).c_str());
        fRows = PurchaseFacts::Of(invoice);
    } else {
        fRows.push_back({"Uwaga", "Nie ma tej faktury w pliku danych" + (error.empty() ? std::string(".") : ": " + error)});
    }
    CreateGUI();
    AddShortcut(B_ESCAPE, 0, new BMessage(kMsgPurchaseFactsClose));
}

CFakturaZakupu::~CFakturaZakupu() = default;

void CFakturaZakupu::CreateGUI()
{
    BView* top = new BView(Bounds(), "fakturazakupudraw", B_FOLLOW_ALL_SIDES, B_WILL_DRAW);
    top->SetViewColor(kBackground);
    BView* container = nullptr;
    fFacts = new ColumnListView(BRect(10, 10, 614, 360), &container, "fakty", B_FOLLOW_LEFT | B_FOLLOW_TOP,
                                B_WILL_DRAW | B_FRAME_EVENTS | B_NAVIGABLE, B_SINGLE_SELECTION_LIST, false, false,
                                true, false, B_FANCY_BORDER, be_plain_font);
    fFacts->AddColumns(kColumns);
    fFacts->SetSelectionMessage(new BMessage(kMsgPurchaseFactSelected));
    for (const PurchaseFacts::Fact& fact : fRows) {
        auto* row = new CLVEasyItem(0, false, false, 16);
        row->SetColumnContent(1, fact.label.c_str());
        row->SetColumnContent(2, fact.text.c_str());
        fFacts->AddItem(row);
    }
    top->AddChild(container);
    fDetail = new BStringView(BRect(10, 372, 630, 430), "szczegoly", "");
    fDetail->SetWordWrap(true);
    top->AddChild(fDetail);
    top->AddChild(new BButton(BRect(420, 438, 520, 458), "xml", "Zapisz XML...", new BMessage(kMsgPurchaseFactsXml)));
    top->AddChild(new BButton(BRect(530, 438, 630, 458), "zamknij", "Zamknij", new BMessage(kMsgPurchaseFactsClose)));
    AddChild(top);
    ShowDetail();
}

void CFakturaZakupu::Show()
{
    PlaceOnMainFrame(this, fMainFrame);
    BWindow::Show();
    fFacts->MakeFocus(true);
}

const char* CFakturaZakupu::Detail() const { return fDetail->Text(); }

void CFakturaZakupu::ShowDetail()
{
    const int32 selected = fFacts->CurrentSelection();
    if (selected < 0 || size_t(selected) >= fRows.size()) {
        fDetail->SetText("");
        return;
    }
    const PurchaseFacts::Fact& fact = fRows[size_t(selected)];
    fDetail->SetText((fact.label + ": " + fact.text).c_str());
}

void CFakturaZakupu::MessageReceived(BMessage* message)
{
    switch (message->what) {
    case kMsgPurchaseFactSelected:
        ShowDetail();
        break;
    case kMsgPurchaseFactsXml:
        PurchaseXml::Save(fDb, fId);
        break;
    case kMsgPurchaseFactsClose:
        PostMessage(B_QUIT_REQUESTED);
        break;
    default:
        BWindow::MessageReceived(message);
        break;
    }
}
