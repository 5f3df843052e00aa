/*
 * Offers the offline modes, asks for an end date when the chosen mode needs one, and freezes one
 * invoice through KsefOfflineIssue. The constructor builds the controls and then runs ModeChanged,
 * which keeps the date field and the deadline line in step with the pop-up. Issue reads the mode
 * and the date, and either writes the refusal into the window or sends kMsgOfflineIssued to the
 * target and posts a quit. fDone is set on success alone, so a refused attempt can be repeated and
 * a successful one cannot.
 */
#include "invoices/CWystawOffline.h"

#include <ctime>

#include "ksef/KsefOfflineIssue.h"
#include "ksef/cert/KsefCertificateStore.h"
#include "platform/app/AppDefs.h"
#include "platform/app/BMessage.h"
#include "platform/interface/BBox.h"
#include "platform/interface/BButton.h"
#include "platform/interface/BFont.h"
#include "platform/interface/BMenuField.h"
#include "platform/interface/BMenuItem.h"
#include "platform/interface/BPopUpMenu.h"
#include "platform/interface/BStringView.h"
#include "platform/interface/BTextControl.h"
#include "platform/interface/InitTextControl.h"
#include "settings/PlaceOnMainFrame.h"
#include "store/DateRules.h"
#include "store/dbSQL.h"

namespace {

const BRect kWindowFrame(0, 0, 460, 250);
const rgb_color kBackground = {216, 216, 216, 255};
// The longer label plus spare spaces: both fields measure this one text for their divider, so
// their inputs start at the same x.
const char* const kDivider = "Koniec niedostępności KSeF:   ";
const int32 kDateBytes = 10;

// The position is the mode: Mode() returns the marked index, which is cast to OfflineMode::Mode,
// so reordering these entries would freeze invoices under the wrong mode.
const char* const kModes[] = {
    "offline24 — z wyboru firmy",
    "offline — niedostępność KSeF ogłoszona przez Ministerstwo",
    "awaryjny — awaria KSeF ogłoszona przez Ministerstwo",
};

} // namespace

CWystawOffline::CWystawOffline(BRect mainFrame, int64 id, const std::string& number, BMessenger target)
    : BWindow(kWindowFrame, "Wystaw offline", B_FLOATING_WINDOW, B_NOT_RESIZABLE | B_NOT_ZOOMABLE),
      fMainFrame(mainFrame), fId(id), fTarget(target)
{
    BView* top = new BView(Bounds(), "wystawofflinedraw", B_FOLLOW_ALL_SIDES, B_WILL_DRAW);
    top->SetViewColor(kBackground);
    const std::string text = "Faktura " + number +
                             " zostanie wystawiona bez KSeF: jej plik FA(3) i kody na wydruku będą ostateczne. "
                             "Program wyśle ją do KSeF, gdy tylko będzie to możliwe.";
    BStringView* about = new BStringView(BRect(10, 8, 450, 52), "opis", text.c_str());
    about->SetWordWrap(true);
    top->AddChild(about);

    BBox* box = new BBox(BRect(10, 58, 450, 152), "", B_FOLLOW_LEFT | B_FOLLOW_TOP);
    box->SetLabel("Tryb");
    BMenu* menu = new BPopUpMenu("");
    for (const char* mode : kModes)
        menu->AddItem(new BMenuItem(mode, new BMessage(kMsgOfflineModeChosen)));
    menu->ItemAt(0)->SetMarked(true);
    fMode = new BMenuField(BRect(10, 20, 430, 40), "tryb", "Tryb: ", menu);
    fMode->SetDivider(be_plain_font->StringWidth(kDivider));
    box->AddChild(fMode);
    fEnd = new BTextControl(BRect(10, 46, 300, 66), "koniec", "Koniec niedostępności KSeF: ", "",
                            new BMessage(kMsgOfflineIssue));
    fEnd->SetDivider(be_plain_font->StringWidth(kDivider));
    InitTextControl(fEnd, "", kDateBytes);
    box->AddChild(fEnd);
    fDeadline = new BStringView(BRect(10, 70, 430, 88), "termin", "");
    box->AddChild(fDeadline);
    top->AddChild(box);

    fProblem = new BStringView(BRect(10, 158, 450, 206), "blad", "");
    fProblem->SetWordWrap(true);
    top->AddChild(fProblem);
    top->AddChild(new BButton(BRect(260, 218, 350, 238), "cancel", "Anuluj", new BMessage(kMsgOfflineClose)));
    top->AddChild(new BButton(BRect(360, 218, 450, 238), "wystaw", "Wystaw", new BMessage(kMsgOfflineIssue)));
    AddChild(top);
    AddShortcut(B_ESCAPE, 0, new BMessage(kMsgOfflineClose));
    // Has to come last, as it writes to fEnd and fDeadline; it sets both for the preselected mode
    // before the user has chosen anything.
    ModeChanged();
}

void CWystawOffline::Show()
{
    PlaceOnMainFrame(this, fMainFrame);
    BWindow::Show();
    fMode->MakeFocus(true);
}

int32 CWystawOffline::Mode() const
{
    // A negative index means no item is marked; it is read as 0, so the cast to OfflineMode::Mode
    // still gives an entry of the pop-up.
    const int32 marked = fMode->Menu()->FindMarkedIndex();
    return marked < 0 ? 0 : marked;
}

const char* CWystawOffline::Problem() const { return fProblem->Text(); }

void CWystawOffline::MessageReceived(BMessage* message)
{
    switch (message->what) {
    case kMsgOfflineModeChosen:
        ModeChanged();
        break;
    case kMsgOfflineIssue:
        Issue();
        break;
    case kMsgOfflineClose:
        PostMessage(B_QUIT_REQUESTED);
        break;
    default:
        BWindow::MessageReceived(message);
        break;
    }
}

void CWystawOffline::ModeChanged()
{
    const auto mode = static_cast<OfflineMode::Mode>(Mode());
    const bool needsEnd = OfflineMode::NeedsEnd(mode);
    fEnd->SetEnabled(needsEnd);
    // Only an empty field is filled, so a date typed earlier survives a switch to another mode and
    // back.
    if (needsEnd && std::string(fEnd->Text()).empty())
        fEnd->SetText(GetDate().c_str());
    fDeadline->SetText(mode == OfflineMode::kOffline24 ? "Wysłać do KSeF do następnego dnia roboczego po wystawieniu."
                       : mode == OfflineMode::kOffline
                           ? "Wysłać do KSeF do następnego dnia roboczego po końcu niedostępności."
                           : "Wysłać do KSeF w ciągu 7 dni roboczych po końcu awarii.");
}

void CWystawOffline::Issue()
{
    // Enter in the field and then "Wystaw" may each ask: once is enough.
    if (fDone)
        return;
    const auto mode = static_cast<OfflineMode::Mode>(Mode());
    dbSQL db(dbSQL::DataFilePath(), dbSQL::kReadWrite);
    KsefCredential offline;
    OfflineRecord frozen;
    std::string error;
    // The two steps share one error string, and the || stops at the first failure, so Freeze never
    // runs without an opened credential. A date left in the disabled field is not passed on: a
    // mode that needs no end gets an empty text.
    if (!KsefCertificateStore(db).Open(KsefCertificateType::kOffline, "", &offline, &error) ||
        !KsefOfflineIssue(db).Freeze(fId, mode, OfflineMode::NeedsEnd(mode) ? fEnd->Text() : "", offline,
                                     std::time(nullptr), &frozen, &error)) {
        fProblem->SetText(("Nie wystawiono: " + error + ".").c_str());
        return;
    }
    fDone = true;
    BMessage issued(kMsgOfflineIssued);
    issued.AddInt64("id", fId);
    // The deadline held in the frozen record goes out, not the general rule shown in fDeadline.
    issued.AddString("deadline", frozen.deadline);
    fTarget.SendMessage(&issued);
    // Posted, so this handler returns first; a second kMsgOfflineIssue already waiting in the
    // queue may still be handled, and meets fDone.
    PostMessage(B_QUIT_REQUESTED);
}
