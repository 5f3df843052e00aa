/*
 * Marks the chosen invoices as paid on one date. Enter in the date field and the "Oznacz" button
 * both go through Confirm, which normalizes and checks the date, has InvoicePayments store it for
 * the invoices in fIds and tells fTold. The window quits after that only if Confirm returned true.
 * After a refusal it stays open with its ids unchanged, so the user can correct the date and try
 * again.
 */
#include "invoices/CZaplata.h"

#include "invoices/DateTextControl.h"
#include "platform/app/BMessage.h"
#include "platform/interface/BAlert.h"
#include "platform/interface/BBox.h"
#include "platform/interface/BButton.h"
#include "platform/interface/BFont.h"
#include "platform/interface/BStringView.h"
#include "platform/interface/BView.h"
#include "platform/interface/FieldRefusal.h"
#include "platform/interface/InitTextControl.h"
#include "settings/PlaceOnMainFrame.h"
#include "store/DateRules.h"
#include "store/InvoicePayments.h"

namespace {

const BRect kWindowFrame(0, 0, 320, 140);
const rgb_color kBackground = {216, 216, 216, 255};
// The numbers named in the window; more are counted.
constexpr size_t kNamed = 3;

// Five numbers A to E give "Faktury (5): A, B, C i 2 inne"; exactly three are all named, with no
// tail.
std::string Chosen(const std::vector<std::string>& numbers)
{
    if (numbers.size() == 1)
        return "Faktura " + numbers.front();
    std::string text = "Faktury (" + std::to_string(numbers.size()) + "): ";
    for (size_t i = 0; i < numbers.size() && i < kNamed; i++)
        text += (i > 0 ? ", " : "") + numbers[i];
    if (numbers.size() > kNamed)
        text += " i " + std::to_string(numbers.size() - kNamed) + " inne";
    return text;
}

} // namespace

CZaplata::CZaplata(BRect mainFrame, dbSQL& db, std::vector<int64> ids,
                   const std::vector<std::string>& numbers, BMessenger told)
    : BWindow(kWindowFrame, "Zapłata", B_FLOATING_WINDOW, B_NOT_RESIZABLE | B_NOT_ZOOMABLE),
      fMainFrame(mainFrame), fDb(db), fIds(std::move(ids)), fTold(told)
{
    CreateGUI(numbers);
    AddShortcut(B_ESCAPE, 0, new BMessage(kMsgPaymentCancel));
}

CZaplata::~CZaplata() = default;

void CZaplata::CreateGUI(const std::vector<std::string>& numbers)
{
    BView* top = new BView(kWindowFrame, "zaplatadraw", B_FOLLOW_ALL_SIDES, B_WILL_DRAW);
    top->SetViewColor(kBackground);
    BBox* box = new BBox(BRect(10, 10, 310, 95), "", B_FOLLOW_LEFT | B_FOLLOW_TOP);
    box->SetLabel("Oznacz jako zapłaconą");
    top->AddChild(box);
    BStringView* chosen = new BStringView(BRect(10, 18, 290, 34), "faktury", Chosen(numbers).c_str());
    // The same text again, for when the numbers do not fit the line.
    chosen->SetToolTip(Chosen(numbers).c_str());
    box->AddChild(chosen);
    fDate = new DateTextControl(BRect(10, 45, 200, 65), "datazaplaty", "Data zapłaty: ", GetDate().c_str(),
                                new BMessage(kMsgPaymentDate));
    fDate->SetDivider(be_plain_font->StringWidth("Data zapłaty:  "));
    InitTextControl(fDate, "0123456789-.", 10);
    box->AddChild(fDate);
    top->AddChild(new BButton(BRect(110, 105, 200, 125), "anuluj", "Anuluj", new BMessage(kMsgPaymentCancel)));
    top->AddChild(new BButton(BRect(210, 105, 300, 125), "oznacz", "Oznacz", new BMessage(kMsgPaymentConfirm)));
    AddChild(top);
    // Comes after AddChild(top), because a view takes the focus of the window it is attached to.
    fDate->MakeFocus(true);
}

void CZaplata::Show()
{
    PlaceOnMainFrame(this, fMainFrame);
    BWindow::Show();
}

void CZaplata::MessageReceived(BMessage* message)
{
    switch (message->what) {
    case kMsgPaymentDate:
        // Enter in the field confirms; leaving it only writes the date as stored.
        if (fDate->CommittedByEnter() && Confirm())
            PostMessage(B_QUIT_REQUESTED);
        break;
    case kMsgPaymentConfirm:
        if (Confirm())
            PostMessage(B_QUIT_REQUESTED);
        break;
    case kMsgPaymentCancel:
        PostMessage(B_QUIT_REQUESTED);
        break;
    default:
        BWindow::MessageReceived(message);
        break;
    }
}

bool CZaplata::Confirm()
{
    // Done first, because the check and MarkPaid both read the field's text and so see the same
    // normalized date.
    fDate->Normalize();
    std::string error;
    if (!IsCalendarDate(fDate->Text())) {
        RefuseField(fDate, "Pole „Data zapłaty” musi zawierać istniejącą datę w postaci RRRR-MM-DD.");
        return false;
    }
    // The date has passed the check here, so a failure lies in the storing; fTold hears nothing of
    // it.
    if (!InvoicePayments(fDb).MarkPaid(fIds, fDate->Text(), &error)) {
        (new BAlert("Kolvex", error.c_str(), "OK", nullptr, nullptr, 0, B_STOP_ALERT))->Go();
        return false;
    }
    // Clears the mark that RefuseField may have left on an earlier attempt.
    MarkField(fDate, false);
    BMessage changed(kMsgPaymentsChanged);
    // One message serves all the invoices: the ids are values under the same name, so ids 4 and 9
    // become "id" at index 0 and 1.
    for (int64 id : fIds)
        changed.AddInt64("id", id);
    fTold.SendMessage(&changed);
    return true;
}
