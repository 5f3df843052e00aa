/*
 * Shows one received invoice in its own window, or an empty window with a reason when the register
 * has no such row. The constructor reads the invoice by its id and builds the document view first,
 * because CreateGUI decides from fDocument whether to lay out pages and whether printing is
 * enabled. After that the controls work by messages: each button posts a code that MessageReceived
 * turns into a print, an XML save or a quit. The outcome of a print goes to the status line and,
 * as a message, to the looper given at construction.
 */
#include "purchases/CFakturaZakupu.h"

#include "platform/app/AppDefs.h"
#include "platform/app/BLooper.h"
#include "platform/app/BMessage.h"
#include "platform/interface/BButton.h"
#include "platform/interface/BScrollView.h"
#include "platform/interface/BStringView.h"
#include "platform/interface/BView.h"
#include "printing/PrintWindow.h"
#include "printing/PrintedDocumentView.h"
#include "purchases/PurchaseDocument.h"
#include "purchases/PurchaseXml.h"
#include "settings/PlaceOnMainFrame.h"
#include "store/ReceivedRegister.h"
#include "store/dbSQL.h"

namespace {

const BRect kWindowFrame(0, 0, 630, 590);
const rgb_color kBackground = {216, 216, 216, 255};
// The document's pages above, scrolled; the status and the buttons in the strip below.
const float kDocumentBottom = 550;
const float kButtonsTop = 560, kButtonsBottom = 580;
const float kScrollBarRoom = 14;

std::string TitleOf(const ReceivedInvoice& invoice)
{
    // The space belongs to the number, so an invoice without one gives the bare "Faktura zakupu"
    // with nothing trailing.
    return "Faktura zakupu" + (invoice.invoiceNumber.empty() ? std::string() : " " + invoice.invoiceNumber);
}

} // namespace

CFakturaZakupu::CFakturaZakupu(BRect mainFrame, dbSQL& db, int64 id, BLooper* reportTo)
    : BWindow(kWindowFrame, "Faktura zakupu", B_FLOATING_WINDOW, B_NOT_RESIZABLE | B_NOT_ZOOMABLE),
      fMainFrame(mainFrame), fDb(db), fId(id), fReportTo(reportTo)
{
    ReceivedInvoice invoice;
    std::string error;
    std::string missing;
    if (ReceivedRegister(fDb).Find(fId, &invoice, &error)) {
        SetTitle(TitleOf(invoice).c_str());
        // The view is 630 - 14 = 616 wide, which leaves the strip at the right for the vertical
        // scroll bar. fDocument stays null when the lookup fails, and the rest of the class takes
        // null to mean "no document".
        fDocument = new PrintedDocumentView(BRect(0, 0, kWindowFrame.Width() - kScrollBarRoom, kDocumentBottom),
                                            PurchaseDocument::Of(invoice), TitleOf(invoice), "Fakturę zakupu");
    } else {
        // The lookup's own error follows a colon when there is one; without it the sentence just
        // ends with a full stop.
        missing = "Nie ma tej faktury w pliku danych" + (error.empty() ? std::string(".") : ": " + error);
    }
    // Must come after fDocument is settled, since CreateGUI reads it.
    CreateGUI(missing);
    AddShortcut(B_ESCAPE, 0, new BMessage(kMsgPurchaseClose));
}

CFakturaZakupu::~CFakturaZakupu() = default;

void CFakturaZakupu::CreateGUI(const std::string& missing)
{
    BView* top = new BView(Bounds(), "fakturazakupudraw", B_FOLLOW_ALL_SIDES, B_WILL_DRAW);
    top->SetViewColor(kBackground);
    if (fDocument != nullptr) {
        // The scroll bars reach every page; the scroll view is held to the strip above the
        // buttons by the view it stands in.
        const BRect area = fDocument->DrawingArea();
        // The view grows to its whole drawing area before the scroll view takes it.
        fDocument->ResizeTo(area.Width(), area.Height());
        BView* pages = new BView(BRect(0, 0, kWindowFrame.Width(), kDocumentBottom), "strony",
                                 B_FOLLOW_LEFT | B_FOLLOW_TOP, 0);
        pages->AddChild(new BScrollView("scroll", fDocument, B_FOLLOW_LEFT | B_FOLLOW_TOP, 0, true, true,
                                        B_FANCY_BORDER));
        top->AddChild(pages);
    }
    // Where a print went: a long path goes on to a second line.
    fStatus = new BStringView(BRect(10, kDocumentBottom + 2, 312, kWindowFrame.bottom - 2), "status", missing.c_str());
    fStatus->SetFontSize(10);
    fStatus->SetWordWrap(true);
    top->AddChild(fStatus);
    BButton* print = new BButton(BRect(320, kButtonsTop, 410, kButtonsBottom), "drukuj", "Drukuj",
                                 new BMessage(kMsgPurchasePrint));
    print->SetEnabled(fDocument != nullptr);
    top->AddChild(print);
    top->AddChild(new BButton(BRect(420, kButtonsTop, 520, kButtonsBottom), "xml", "Zapisz XML...",
                              new BMessage(kMsgPurchaseXml)));
    top->AddChild(new BButton(BRect(530, kButtonsTop, 620, kButtonsBottom), "zamknij", "Zamknij",
                              new BMessage(kMsgPurchaseClose)));
    AddChild(top);
}

void CFakturaZakupu::Show()
{
    // The window is placed before it is shown, so it does not appear in one spot and then jump.
    PlaceOnMainFrame(this, fMainFrame);
    BWindow::Show();
}

const char* CFakturaZakupu::Status() const { return fStatus->Text(); }

void CFakturaZakupu::Print()
{
    if (fDocument == nullptr)
        return;
    fDocument->Print();
    const std::string& printed = fDocument->Printed();
    // An empty result means there is nothing to tell, so the status keeps its former text and no
    // report is sent.
    if (printed.empty())
        return;
    fStatus->SetText(printed.c_str());
    // The tooltip repeats the full text, for a path too long even for the wrapped status.
    fStatus->SetToolTip(printed.c_str());
    if (fReportTo != nullptr) {
        BMessage report(PrintWindow::kMsgPrinted);
        report.AddString("text", printed);
        fReportTo->PostMessage(&report);
    }
}

void CFakturaZakupu::MessageReceived(BMessage* message)
{
    switch (message->what) {
    case kMsgPurchasePrint:
        Print();
        break;
    case kMsgPurchaseXml:
        PurchaseXml::Save(fDb, fId);
        break;
    case kMsgPurchaseClose:
        // Closing goes through the message queue, so the window quits by the normal quit request
        // after this handler has returned.
        PostMessage(B_QUIT_REQUESTED);
        break;
    default:
        BWindow::MessageReceived(message);
        break;
    }
}
