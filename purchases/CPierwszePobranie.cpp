/*
 * Asks for the first day from which received invoices are to be fetched, and passes the answer to
 * the main window. The constructor builds the form with a default day already filled in. "Pobierz"
 * leads to Go, which normalizes and checks the date; a refusal leaves the window open, while an
 * accepted day is posted as a message before the window asks itself to quit. Cancelling only
 * quits, so the main window gets no message from here.
 */
#include "purchases/CPierwszePobranie.h"

#include "invoices/DateTextControl.h"
#include "ksef/api/KsefFetcher.h"
#include "platform/app/AppDefs.h"
#include "platform/app/BLooper.h"
#include "platform/app/BMessage.h"
#include "platform/interface/BAlert.h"
#include "platform/interface/BBox.h"
#include "platform/interface/BButton.h"
#include "platform/interface/BFont.h"
#include "platform/interface/BStringView.h"
#include "platform/interface/BView.h"
#include "platform/interface/InitTextControl.h"
#include "settings/PlaceOnMainFrame.h"
#include "store/DateRules.h"

namespace {
const BRect kWindowFrame(0, 0, 460, 170);
const rgb_color kBackground = {216, 216, 216, 255};
} // namespace

CPierwszePobranie::CPierwszePobranie(BRect mainFrame, BLooper* mainWindow, const std::string& where)
    : BWindow(kWindowFrame, "Pierwsze pobranie z KSeF", B_FLOATING_WINDOW, B_NOT_RESIZABLE | B_NOT_ZOOMABLE),
      fMainFrame(mainFrame), fMainWindow(mainWindow)
{
    BView* top = new BView(Bounds(), "pierwszepobraniedraw", B_FOLLOW_ALL_SIDES, B_WILL_DRAW);
    top->SetViewColor(kBackground);
    BBox* box = new BBox(BRect(10, 10, 450, 125), "", B_FOLLOW_LEFT | B_FOLLOW_TOP);
    box->SetLabel("Pierwsze pobranie faktur zakupu");
    top->AddChild(box);
    BStringView* text = new BStringView(
        BRect(15, 18, 425, 66), "opis",
        ("Kolvex pobierze z KSeF faktury, w których firma jest nabywcą (" + where +
         "). Od którego dnia? Później pobiera tylko nowe.")
            .c_str());
    text->SetWordWrap(true);
    box->AddChild(text);
    fFrom = new DateTextControl(BRect(15, 78, 240, 98), "od", "Od dnia: ", KsefFetcher::kFirstDay, nullptr);
    // The label's room is measured in the plain font, with extra spaces as a gap before the field.
    fFrom->SetDivider(be_plain_font->StringWidth("Od dnia:   "));
    InitTextControl(fFrom, "0123456789-.", 10);
    box->AddChild(fFrom);
    top->AddChild(new BButton(BRect(240, 136, 340, 160), "anuluj", "Anuluj", new BMessage(kMsgFirstFetchCancel)));
    top->AddChild(new BButton(BRect(350, 136, 450, 160), "pobierz", "Pobierz", new BMessage(kMsgFirstFetchGo)));
    AddChild(top);
    AddShortcut(B_ESCAPE, 0, new BMessage(kMsgFirstFetchCancel));
}

CPierwszePobranie::~CPierwszePobranie() = default;

void CPierwszePobranie::Show()
{
    PlaceOnMainFrame(this, fMainFrame);
    BWindow::Show();
    // Focus is set once the window is up, so the user can type the day at once.
    fFrom->MakeFocus(true);
}

void CPierwszePobranie::Go()
{
    // Normalizing comes before the text is read, so that the checks and the message both work on
    // the same rewritten date.
    fFrom->Normalize();
    const std::string from = fFrom->Text();
    // Existence is checked first, because the second test compares plain text, which matches
    // calendar order only for well-formed YYYY-MM-DD dates. If today were 2026-05-04, then
    // 2026-05-05 would be refused and 2026-05-04 itself accepted.
    const char* refusal = !IsCalendarDate(from) ? "Pole „Od dnia” musi zawierać istniejącą datę w postaci RRRR-MM-DD."
                          : from > GetDate()    ? "Pole „Od dnia” nie może zawierać daty późniejszej niż dzisiejsza."
                                                : nullptr;
    if (refusal != nullptr) {
        (new BAlert("Kolvex", refusal, "OK", nullptr, nullptr, 0, B_STOP_ALERT))->Go();
        // The typed date stays in the field, ready to be corrected.
        fFrom->MakeFocus(true);
        return;
    }
    BMessage chosen(kMsgFirstFetchFrom);
    chosen.AddString("from", from);
    fMainWindow->PostMessage(&chosen);
    PostMessage(B_QUIT_REQUESTED);
}

void CPierwszePobranie::MessageReceived(BMessage* message)
{
    switch (message->what) {
    case kMsgFirstFetchGo:
        Go();
        break;
    case kMsgFirstFetchCancel:
        PostMessage(B_QUIT_REQUESTED);
        break;
    default:
        BWindow::MessageReceived(message);
        break;
    }
}
