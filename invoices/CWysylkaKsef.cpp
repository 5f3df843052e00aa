/*
 * Shows the course of a KSeF run from the messages it receives and does no sending itself. On
 * kMsgKsefProgress, Progressed gets the invoice's row from RowOf, puts the first line of the news
 * in the list and the whole text in fNews, and moves the bar. Waiting and RunEnded work on
 * fLatest, and RunEnded also gives the bar its last text. ShowDetail, called after each of them
 * and on a selection, picks between the selected row's news and fLatest. fRows and fNews share the
 * invoice id as key, which a hidden column also carries.
 */
#include "invoices/CWysylkaKsef.h"

#include "invoices/KsefSendRun.h"
#include "ksef/api/KsefEnvironment.h"
#include "ksef/api/KsefNetworkFailure.h"
#include "platform/app/AppDefs.h"
#include "platform/app/BMessage.h"
#include "platform/columnlist/CLVColumn.h"
#include "platform/columnlist/CLVEasyItem.h"
#include "platform/columnlist/ColumnListView.h"
#include "platform/interface/BButton.h"
#include "platform/interface/BFont.h"
#include "platform/interface/BStatusBar.h"
#include "platform/interface/BStringView.h"
#include "platform/interface/BView.h"
#include "settings/PlaceOnMainFrame.h"
#include "store/RecordId.h"

namespace {

const BRect kWindowFrame(0, 0, 560, 340);
const rgb_color kBackground = {216, 216, 216, 255};

// Indexes into kColumns, so both must keep the same order. kId is hidden from the user but not
// spare: ShowDetail reads the invoice id back from it.
enum Column { kSpacer, kId, kNumber, kResult };

const CLVColumnEntry kColumns[] = {
    {nullptr, 20, CLV_SPACER, 20},
    {"ID", 40, CLV_HIDDEN, 20},
    {"Faktura", 95, CLV_NOT_MOVABLE, 20},
    {"Wynik", 400, CLV_NOT_MOVABLE, 20},
};

std::string EnvironmentText(const std::string& name)
{
    std::string text = "Środowisko KSeF: " + KsefEnvironment::Describe(name, KsefEnvironment::AddressFor(name));
    // Only the exact name "prod" gets the warning that accepted invoices are final; any other name
    // is described as having no legal force.
    if (name == "prod")
        text += " — faktury przyjęte są ostateczne";
    else
        text += " — faktury bez mocy prawnej";
    return text;
}

} // namespace

const KsefRunKind CWysylkaKsef::kSending = {"Wysyłanie do KSeF", "wysylkaksefdraw", 0};

// No target is needed: kSending has cancelCode 0, so no cancel button is made and no cancel code
// is posted.
CWysylkaKsef::CWysylkaKsef(BRect mainFrame, const std::string& environment)
    : CWysylkaKsef(mainFrame, environment, kSending, nullptr)
{
}

CWysylkaKsef::CWysylkaKsef(BRect mainFrame, const std::string& environment, const KsefRunKind& kind,
                           BLooper* target)
    : BWindow(kWindowFrame, kind.title, B_FLOATING_WINDOW, B_NOT_RESIZABLE | B_NOT_ZOOMABLE),
      fMainFrame(mainFrame), fEnvironment(environment), fKind(kind), fTarget(target)
{
    CreateGUI();
    AddShortcut(B_ESCAPE, 0, new BMessage(kMsgKsefSendingClose));
}

CWysylkaKsef::~CWysylkaKsef() = default;

void CWysylkaKsef::CreateGUI()
{
    BView* top = new BView(Bounds(), fKind.viewName, B_FOLLOW_ALL_SIDES, B_WILL_DRAW);
    top->SetViewColor(kBackground);
    fEnvironmentLine = new BStringView(BRect(10, 8, 550, 24), "srodowisko", EnvironmentText(fEnvironment).c_str());
    top->AddChild(fEnvironmentLine);
    fProgress = new BStatusBar(BRect(10, 30, 550, 68), "postep", "Przygotowanie…");
    top->AddChild(fProgress);
    CreateList(top);
    fDetail = new BStringView(BRect(10, 246, 550, 296), "szczegoly", "");
    fDetail->SetWordWrap(true);
    top->AddChild(fDetail);
    BButton* close = new BButton(BRect(450, 306, 550, 326), "zamknij", "Zamknij",
                                 new BMessage(kMsgKsefSendingClose));
    if (fKind.cancelCode != 0) {
        fCancel = new BButton(BRect(340, 306, 440, 326), "anuluj", "Anuluj", new BMessage(fKind.cancelCode));
        top->AddChild(fCancel);
    }
    top->AddChild(close);
    AddChild(top);
}

void CWysylkaKsef::CreateList(BView* top)
{
    BView* container = nullptr;
    // The list hands back its surrounding view through container; that view, not the list itself,
    // is what gets added to the window's background view.
    fResults = new ColumnListView(BRect(10, 76, 534, 236), &container, "wyniki", B_FOLLOW_LEFT | B_FOLLOW_TOP,
                                  B_WILL_DRAW | B_FRAME_EVENTS | B_NAVIGABLE, B_SINGLE_SELECTION_LIST, false,
                                  false, true, false, B_FANCY_BORDER, be_plain_font);
    fResults->AddColumns(kColumns);
    fResults->SetSelectionMessage(new BMessage(kMsgKsefResultSelected));
    top->AddChild(container);
}

void CWysylkaKsef::Show()
{
    PlaceOnMainFrame(this, fMainFrame);
    BWindow::Show();
}

const char* CWysylkaKsef::Detail() const { return fDetail->Text(); }

void CWysylkaKsef::MessageReceived(BMessage* message)
{
    switch (message->what) {
    case kMsgKsefProgress:
        Progressed(message);
        break;
    case kMsgKsefFinished:
        RunEnded(message);
        break;
    case kMsgKsefWaiting:
        Waiting(message);
        break;
    case kMsgKsefResultSelected:
        ShowDetail();
        break;
    case kMsgKsefSendingClose:
        PostMessage(B_QUIT_REQUESTED);
        break;
    default:
        // The code is known only at run time, so it cannot be a case label. The test for zero
        // keeps a kind without a cancel button from reaching fCancel, which is null then.
        if (fKind.cancelCode != 0 && message->what == fKind.cancelCode) {
            // The run ends when its thread has stopped; the end is said as it comes.
            fCancel->SetEnabled(false);
            if (fTarget != nullptr)
                fTarget->PostMessage(fKind.cancelCode);
            break;
        }
        BWindow::MessageReceived(message);
        break;
    }
}

// Returns the invoice's one row, adding it on the first news. The number is written when the row
// is made; id 17 without a number reads "ID 17".
CLVEasyItem* CWysylkaKsef::RowOf(int64 id, const std::string& number)
{
    auto found = fRows.find(id);
    if (found != fRows.end())
        return found->second;
    auto* row = new CLVEasyItem(0, false, false, 16);
    row->SetColumnContent(kId, IdText(id).c_str());
    row->SetColumnContent(kNumber, number.empty() ? ("ID " + IdText(id)).c_str() : number.c_str());
    fResults->AddItem(row);
    fRows[id] = row;
    return row;
}

void CWysylkaKsef::Progressed(BMessage* message)
{
    int32 index = 0, total = 0;
    int64 id = 0;
    bool final = false;
    std::string number, news;
    message->FindInt32("index", &index);
    message->FindInt32("total", &total);
    message->FindInt64("id", &id);
    message->FindString("number", &number);
    message->FindString("message", &news);
    message->FindBool("final", &final);
    CLVEasyItem* row = RowOf(id, number);
    // The row says what happened; the detail line only shows below, with the whole news.
    row->SetColumnContent(kResult, KsefNetworkFailure::FirstLine(news).c_str());
    fNews[id] = news;
    fResults->InvalidateItem(fResults->IndexOf(row));
    // Of the news an invoice brings, only the one marked final counts it as done. With index 3,
    // total 5 and two finals so far, the bar stands at 2 of 5 and reads "Faktura 3 z 5".
    if (final)
        fDone++;
    fLatest = (number.empty() ? "ID " + IdText(id) : number) + ": " + news;
    fProgress->SetMaxValue(float(total));
    fProgress->Reset("Faktura ");
    fProgress->SetTo(float(fDone), std::to_string(index).c_str(), ("z " + std::to_string(total)).c_str());
    ShowDetail();
}

// Touches neither rows nor bar. The text is seen only while no row is selected, and the next
// progress message replaces it.
void CWysylkaKsef::Waiting(BMessage* message)
{
    std::string what;
    message->FindString("message", &what);
    fLatest = "Czekanie: " + what + ".";
    ShowDetail();
}

void CWysylkaKsef::RunEnded(BMessage* message)
{
    std::string error, summary;
    int32 chosen = 0, accepted = 0;
    message->FindString("error", &error);
    message->FindInt32("chosen", &chosen);
    message->FindInt32("accepted", &accepted);
    fFinished = true;
    if (fCancel != nullptr)
        fCancel->SetEnabled(false);
    std::string said;
    // The first match wins: a given summary comes before everything, then a run with nothing
    // chosen and no error, then an error, then the plain count such as "3 z 5".
    if (message->FindString("summary", &summary) == B_OK)
        said = "Zakończono: " + summary + (error.empty() ? "" : " Przerwano: " + error + ".");
    else if (chosen == 0 && error.empty())
        said = "Nie ma faktur do wysłania: wszystkie są już przyjęte w KSeF.";
    else if (!error.empty())
        said = KsefNetworkFailure::WithDetail("Zakończono: " + KsefNetworkFailure::FirstLine(error),
                                              KsefNetworkFailure::Detail(error));
    else
        said = "Zakończono: przyjęte przez KSeF " + std::to_string(accepted) + " z " + std::to_string(chosen) + ".";
    // With nothing chosen the bar is set to 1 of 1, so it ends full and its range is not zero. If
    // 5 were chosen and 3 finished, it stops at 3 of 5.
    fProgress->SetMaxValue(float(chosen > 0 ? chosen : 1));
    fProgress->Reset(KsefNetworkFailure::FirstLine(said).c_str());
    fProgress->SetTo(float(chosen > 0 ? fDone : 1));
    // The bar says how it ended; below stays the last invoice's news, unless none came.
    if (fRows.empty() || !error.empty())
        fLatest = said;
    ShowDetail();
}

void CWysylkaKsef::ShowDetail()
{
    const int32 selected = fResults->CurrentSelection();
    if (selected < 0) {
        fDetail->SetText(fLatest.c_str());
        return;
    }
    const CLVListItem* row = fResults->ItemAt(selected);
    // The id went into the hidden column as text and comes back through ReadId. fNews has an entry
    // for it because Progressed stores news for each row it adds.
    const std::string& news = fNews[ReadId(row->ColumnText(kId))];
    fDetail->SetText((std::string(row->ColumnText(kNumber)) + ": " + news).c_str());
}
