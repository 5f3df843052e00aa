/*
 * Builds the window of a correction invoice on a CorrectionDraft and writes the result back. The
 * constructor reads the draft, decides from it whether the window is read-only, and then creates
 * the controls, which start from the draft's values. Commands arrive in MessageReceived, where the
 * shared editor parts get them before the window's own cases. Saving runs CheckCorrection and then
 * Write, which relies on the difference the check has just computed in fSums. The database is
 * reached through the document view, so the view has to outlive the window.
 */
#include "invoices/CorrectionWindow.h"

#include <algorithm>
#include <cmath>

#include "invoices/CDocumentView.h"
#include "invoices/CorrectionLock.h"
#include "invoices/CorrectionDraft.h"
#include "invoices/DocumentCommands.h"
#include "invoices/DocumentLineEntry.h"
#include "invoices/DocumentLineList.h"
#include "invoices/DocumentSums.h"
#include "invoices/EditorControls.h"
#include "invoices/FinalInvoice.h"
#include "invoices/LineRules.h"
#include "ksef/BuyerId.h"
#include "ksef/Decimal.h"
#include "platform/app/AppDefs.h"
#include "platform/columnlist/ColumnListView.h"
#include "platform/interface/BAlert.h"
#include "platform/interface/BButton.h"
#include "platform/interface/BFont.h"
#include "platform/interface/BMenu.h"
#include "platform/interface/BMenuItem.h"
#include "platform/interface/BPopUpMenu.h"
#include "platform/interface/BStringView.h"
#include "platform/interface/BTextControl.h"
#include "platform/interface/FieldRefusal.h"
#include "store/AmountRules.h"
#include "store/RecordId.h"
#include "store/dbSQL.h"

namespace {

// The window cannot be resized, and the frames below are fixed places inside this one. A part made
// taller means moving those under it and raising this height.
const BRect kFrame(0, 0, 740, 642);
const rgb_color kBackgroundColor = {216, 216, 216, 255};

// The invoice editor's header at its own places, moved down under the corrected invoice.
const BRect kHeaderFrame(0, 22, 595, 126);
const BRect kBuyerBox(10, 128, 730, 196);
// A list's frame is its own: its scroll bars stand below and right of it.
const BRect kBeforeFrame(10, 204, 570, 272);
// The 20 units between the lists (272 to 292), and between this one and the line entry's box (374
// to 394), leave room for the scroll bars below them.
const BRect kAfterFrame(10, 292, 570, 374);
const DocumentLineEntry::Frames kLineEntryFrames = {
    BRect(10, 394, 580, 504),  // the box "Dane towaru / usługi", with its third row
    BRect(600, 414, 730, 434), // "Dodaj pozycję"
    BRect(600, 444, 730, 464), // "Usuń pozycję"
};
const BRect kTableFrame(10, 512, 716, 592);
const BRect kTotalFrame(20, 608, 330, 628);
const float kButtonsTop = 606;

// TypKorekty, as the schema names its effects.
const char* const kEffects[] = {
    "1 – w dacie ujęcia faktury pierwotnej",
    "2 – w dacie wystawienia korekty",
    "3 – w innej dacie",
};

const char* const kReasonName = "Przyczyna korekty";
const char* const kNothingChanged =
    "Korekta niczego nie zmienia: zmień pozycje po korekcie albo dane nabywcy.";

void ShowAlert(const std::string& text, alert_type type)
{
    (new BAlert("Kolvex", text.c_str(), "OK", nullptr, nullptr, 0, type))->Go();
}

std::string TitleFor(const std::string& number, const std::string& series)
{
    return "Faktura korygująca " + number + " / " + series;
}

// Compares by position, so the same two lines in another order count as a change. Both sides go
// through ToStored, which limits the comparison to the values a correction keeps of a line.
bool SameLines(const std::vector<DocumentLine>& a, const std::vector<DocumentLine>& b)
{
    if (a.size() != b.size())
        return false;
    for (size_t i = 0; i < a.size(); i++) {
        const CorrectionLine x = ToStored(a[i]), y = ToStored(b[i]);
        if (x.nazwa != y.nazwa || x.ilosc != y.ilosc || x.jm != y.jm ||
            x.suma_netto != y.suma_netto || x.vat != y.vat || x.pkwiu != y.pkwiu ||
            x.netto != y.netto)
            return false;
    }
    return true;
}

// The buyer's tax number as FA(3) identifies it; a text it cannot read stands for itself.
std::string Identity(const std::string& nip)
{
    // Comparing the parsed kind, prefix and number lets two spellings that parse alike count as
    // one identity. A parsed identity begins with a number, so the "?" keeps unreadable text from
    // ever matching one; two unreadable texts match only when they are identical.
    BuyerId id;
    if (!id.Parse(nip, "PL", false))
        return "?" + nip;
    return std::to_string(id.GetKind()) + id.Prefix() + id.Number();
}

} // namespace

CorrectionWindow* CorrectionWindow::ForNew(BRect mainFrame, CDocumentView* view, int64 chosen)
{
    return new CorrectionWindow(mainFrame, view, 0, chosen);
}

CorrectionWindow* CorrectionWindow::ForStored(BRect mainFrame, CDocumentView* view, int64 id)
{
    return new CorrectionWindow(mainFrame, view, id, 0);
}

CorrectionWindow::CorrectionWindow(BRect mainFrame, CDocumentView* view, int64 correctionId,
                                   int64 chosen)
    : BWindow(kFrame, "Faktura korygująca", B_FLOATING_WINDOW, B_NOT_RESIZABLE | B_NOT_ZOOMABLE),
      fDocumentView(view), fMainFrame(mainFrame)
{
    fBackground = new BView(kFrame, "korektadraw", B_FOLLOW_ALL_SIDES, B_WILL_DRAW);
    fBackground->SetViewColor(kBackgroundColor);
    // The factories pass 0 for the id that does not apply, so a positive correctionId alone
    // selects the stored correction.
    const bool loaded = correctionId > 0 ? fDraft.ReadStored(Db(), correctionId, &fLoadError)
                                         : fDraft.ReadNew(Db(), chosen, &fLoadError);
    const int64 stored = fDraft.record.documentId;
    std::string locked = fLoadError;
    // The locks are checked only for a loaded correction that has a document id; a new one has
    // nothing to lock yet. The first check that holds ends the chain and leaves its reason in
    // locked. After a failed load locked already carries the load error, so the note below shows
    // whichever reason applies.
    fReadOnly = !loaded || (stored > 0 && (FinalInvoice::Check(Db(), stored, &locked) ||
                                           CorrectionLock::Check(Db(), stored, &locked)));
    // This needs fDraft, fLoadError and fReadOnly settled, since the texts and the choice of
    // buttons depend on them. The lists and sums filled next exist only after it.
    CreateGUI();
    if (loaded) {
        fBefore->ListLines(fDraft.LinesBefore());
        fLines->ListLines(fDraft.linesAfter);
        UpdateSums();
        // Sets the title and the save button once the window runs.
        PostMessage(kMsgNumberChanged);
    }
    if (fReadOnly) {
        ShowNote(locked);
        // Runs after the controls are in place, so that it reaches them. Closing stays possible,
        // and so does issuing another correction; fAnotherButton is null here when the load
        // failed.
        DisableControls(fBackground, {fCancelButton, fAnotherButton});
    }
    AddChild(fBackground);
    SetTitle(TitleFor(fDraft.header.number, fDraft.header.series).c_str());
}

// Defined here because the header only forward-declares the line list, line entry and sums, and
// unique_ptr needs complete types to delete them. Members are destroyed in reverse order, so
// fLineEntry goes before the fLines it was given.
CorrectionWindow::~CorrectionWindow() = default;

void CorrectionWindow::Show()
{
    // The placement rule, kept from rising above the main window: this window is taller
    // than the others and its title bar stays on the screen.
    const float left = std::trunc(fMainFrame.right / 2) - int32(kFrame.Width()) / 2;
    const float top = std::trunc(fMainFrame.bottom / 2) - int32(kFrame.Height()) / 2;
    MoveTo(std::max(left, fMainFrame.left), std::max(top, fMainFrame.top));
    BWindow::Show();
}

// Controls ------------------------------------------------------------------------------

void CorrectionWindow::CreateGUI()
{
    // After a failed load the draft may hold only part of the invoice's data, so a dash stands in
    // for it.
    const std::string corrected = fLoadError.empty()
                                      ? "Faktura korygowana: " + fDraft.correctedNumber +
                                            " z dnia " + fDraft.correctedIssued + " · " +
                                            fDraft.correctedKsef
                                      : std::string("Faktura korygowana: —");
    fCorrectedLine = new BStringView(BRect(10, 6, 730, 22), "korygowana", corrected.c_str());
    BFont bold(be_bold_font);
    bold.SetSize(11);
    fCorrectedLine->SetFont(&bold);
    fBackground->AddChild(fCorrectedLine);

    BView* header = new BView(kHeaderFrame, "naglowek", B_FOLLOW_LEFT | B_FOLLOW_TOP, B_WILL_DRAW);
    header->SetViewColor(kBackgroundColor);
    fBackground->AddChild(header);
    fHeaderFields = std::make_unique<DocumentHeaderFields>(header, *fDocumentView, fDraft.header);
    CreateCorrectionFields(header);
    // The due date is computed once the window runs.
    PostMessage(kMsgTermChanged);

    fBuyerFields = std::make_unique<DocumentBuyerFields>(
        fBackground, kBuyerBox, "Dane nabywcy po korekcie", Db(), fDraft.buyerAfter);
    fBefore = std::make_unique<DocumentLineList>(fBackground, kBeforeFrame, Db(),
                                                 DocumentLineList::kReadOnly);
    // Has to exist before the line entry below, which takes it by reference.
    fLines = std::make_unique<DocumentLineList>(fBackground, kAfterFrame, Db(),
                                                DocumentLineList::kEditable);
    for (const auto& [frame, text] :
         {std::pair<BRect, const char*>{BRect(590, 204, 730, 220), "Przed korektą"},
          {BRect(590, 292, 730, 308), "Po korekcie"}}) {
        auto* caption = new BStringView(frame, "", text);
        caption->SetFont(&bold);
        fBackground->AddChild(caption);
    }
    fLineEntry = std::make_unique<DocumentLineEntry>(fBackground, kLineEntryFrames, *fLines, Db());
    // A correction states its differences net, as the lines before it.
    fLineEntry->KeepPricesNet();
    fSums = std::make_unique<DocumentSums>(fBackground, kTotalFrame, kTableFrame);
    CreateButtons();
}

void CorrectionWindow::CreateCorrectionFields(BView* parent)
{
    // Left of the sale date and of the payment form, where the invoice editor has its buyer.
    const FieldPlan reason = {
        "przyczyna", BRect(10, 50, 380, 70), "Przyczyna korekty: ", "Przyczyna korekty:  ", 0, "",
        256};
    fReason = AddPlannedField(parent, reason, fDraft.record.reason);
    fEffectMenu = new BPopUpMenu("typkorekty");
    for (const char* effect : kEffects)
        fEffectMenu->AddItem(new BMenuItem(effect, nullptr));
    // The effect is stored as a number from 1 and the menu counts from 0, so "2" marks the item at
    // index 1. A value outside the list finds no item and leaves the menu unmarked.
    if (BMenuItem* marked = fEffectMenu->ItemAt(ReadWholeNumber(fDraft.record.effect) - 1))
        marked->SetMarked(true);
    AddMenuField(parent, "typkorekty", BRect(10, 80, 290, 100),
                 "Skutek: ", be_plain_font->StringWidth("Skutek:  "), fEffectMenu);
}

void CorrectionWindow::CreateButtons()
{
    fZeroButton = new BButton(BRect(600, 330, 730, 350), "dozera", "Koryguj do zera",
                              new BMessage(kMsgZeroLines));
    fCancelButton = new BButton(BRect(390, kButtonsTop, 490, kButtonsTop + 20), "cancel", "Anuluj",
                                new BMessage(kMsgCancelDocument));
    fSaveButton = new BButton(BRect(500, kButtonsTop, 610, kButtonsTop + 20), "save",
                              "Zapisz korektę", new BMessage(kMsgSaveDocument));
    for (BButton* button : {fZeroButton, fCancelButton, fSaveButton})
        fBackground->AddChild(button);
    // Stays disabled until NumberChanged finds a number in the field; the constructor posts that
    // message after a successful load.
    fSaveButton->SetEnabled(false);
    // A correction that only shows itself can be corrected again.
    if (fReadOnly && fLoadError.empty()) {
        fAnotherButton = new BButton(BRect(620, kButtonsTop, 730, kButtonsTop + 20), "another",
                                     "Wystaw korektę", new BMessage(kMsgCorrectDocument));
        fBackground->AddChild(fAnotherButton);
    }
}

void CorrectionWindow::ShowNote(const std::string& text)
{
    // Kept as well for Note(). The view fills the gap at the right between the captions "Przed
    // korektą" and "Po korekcie", so a long text wraps and is repeated whole in the tool tip.
    fNote = text;
    BStringView* note = new BStringView(BRect(590, 222, 730, 290), "uwaga", text.c_str());
    note->SetFontSize(10);
    note->SetWordWrap(true);
    note->SetToolTip(text.c_str());
    fBackground->AddChild(note);
}

// Commands -------------------------------------------------------------------------------

void CorrectionWindow::MessageReceived(BMessage* message)
{
    // A correction that only shows itself shows its due date, closes or starts another.
    if (fReadOnly && !TakenWhenReadOnly(message->what)) {
        BWindow::MessageReceived(message);
        return;
    }
    // Commands the parts take end here and never reach the switch, so a new command code of this
    // window must not collide with theirs.
    if (RouteToParts(message->what, *fHeaderFields, *fBuyerFields, *fLineEntry))
        return;
    switch (message->what) {
    case kMsgAddLine:
        fLineEntry->AddPozycja();
        UpdateSums();
        break;
    case kMsgDeleteLine:
        fLineEntry->DelPozycja();
        // The sums are computed from the list, not kept along with it, so each command here that
        // changes lines has to refresh them afterwards.
        UpdateSums();
        fLineEntry->FocusLineEntry();
        break;
    case kMsgZeroLines:
        // A line open for change is left first: its fields would undo the zero.
        fLines->List()->DeselectAll();
        fLines->ZeroLines();
        UpdateSums();
        break;
    case kMsgNumberChanged:
        NumberChanged();
        break;
    case kMsgCancelDocument:
        PostMessage(B_QUIT_REQUESTED);
        break;
    case kMsgSaveDocument:
        // The window closes only after a successful save; a refused one leaves it open with the
        // typed values.
        if (SaveCorrection())
            PostMessage(B_QUIT_REQUESTED);
        break;
    case kMsgCorrectDocument:
        IssueAnother();
        break;
    default:
        BWindow::MessageReceived(message);
        break;
    }
}

void CorrectionWindow::NumberChanged()
{
    // Only an empty number blocks the button. The other conditions are checked on saving, where
    // the user can be told the reason.
    fSaveButton->SetEnabled(!IsEmpty(fHeaderFields->NumberField()));
    SetTitle(TitleFor(fHeaderFields->Number(), fHeaderFields->Series()).c_str());
}

void CorrectionWindow::UpdateSums()
{
    const std::vector<DocumentLine> before = fDraft.LinesBefore();
    std::string reason;
    // The reason is dropped here, because lines may be incomplete while the user edits;
    // CheckCorrection repeats the computation and reports it.
    fSums->ShowCorrection(before, fLines->ReadLines(), &reason);
}

void CorrectionWindow::IssueAnother()
{
    // Passes the corrected invoice's id, not this correction's. The quit request is only queued,
    // so the call returns before this window goes.
    fDocumentView->AskForCorrection(fDraft.record.correctedId);
    PostMessage(B_QUIT_REQUESTED);
}

// Saving ---------------------------------------------------------------------------------

bool CorrectionWindow::SaveCorrection()
{
    DocumentHeader header;
    std::vector<DocumentLine> lines;
    if (!CheckCorrection(&header, &lines))
        return false;
    return Write(header, lines);
}

// Stops at the first refusal, so the user gets one message at a time. lines may be filled by then,
// but header is written only once the checks have passed.
bool CorrectionWindow::CheckCorrection(DocumentHeader* header, std::vector<DocumentLine>* lines)
{
    fHeaderFields->PrepareRead();
    fBuyerFields->PrepareRead();
    // Clears the mark a previous attempt may have left on the field.
    MarkField(fReason, false);
    // In the order the user reads them: number, reason, buyer, dates, then what changed.
    if (!fHeaderFields->CheckNumber())
        return false;
    if (IsEmpty(fReason))
        return Refuse(fReason, EmptyFieldText(kReasonName));
    if (!fBuyerFields->CheckBuyer() || !fHeaderFields->CheckDates() || !CheckBuyerId())
        return false;
    const std::vector<DocumentLine> before = fDraft.LinesBefore();
    *lines = fLines->ReadLines();
    std::string reason;
    // Besides refusing lines that cannot be summed, this brings fSums up to date with exactly the
    // lines to be saved, and Write takes the difference from there.
    if (!fSums->ShowCorrection(before, *lines, &reason)) {
        ShowAlert("Sum korekty nie można policzyć: " + reason + ".", B_WARNING_ALERT);
        return false;
    }
    const CorrectionBuyer after = ToStored(fBuyerFields->Current());
    const CorrectionBuyer& was = fDraft.record.buyerBefore;
    const bool sameBuyer = after.nazwa == was.nazwa && after.adres == was.adres &&
                           after.kod == was.kod && after.miasto == was.miasto &&
                           after.nip == was.nip;
    // A changed buyer with the same lines is a valid correction, and so are changed lines with the
    // same buyer; only both unchanged is refused.
    if (sameBuyer && SameLines(before, *lines)) {
        ShowAlert(kNothingChanged, B_WARNING_ALERT);
        return false;
    }
    fHeaderFields->Read(header);
    fBuyerFields->Read(header);
    return true;
}

bool CorrectionWindow::CheckBuyerId()
{
    const std::string typed = fBuyerFields->Current().nip;
    const std::string& was = fDraft.record.buyerBefore.nip;
    // Compared by identity rather than by text, so a rewritten number that parses to the same one
    // passes.
    if (Identity(typed) == Identity(was))
        return true;
    const std::string why =
        "NIP-u nabywcy nie zmienia się fakturą korygującą: KSeF nie przyjmuje korekty "
        "błędnego NIP-u. Przywróć NIP z faktury (" +
        (was.empty() ? std::string("pusty") : was) +
        "), wystaw korektę do zera („Koryguj do zera”), a potem nową fakturę z właściwym "
        "NIP-em.";
    return Refuse(fBuyerFields->NipField(), why);
}

bool CorrectionWindow::Write(const DocumentHeader& header, const std::vector<DocumentLine>& lines)
{
    // Works on a copy, so a failed save leaves the draft, and with it CorrectionId(), as it was.
    CorrectionRecord record = fDraft.record;
    record.reason = fReason->Text();
    // The reverse of the marking in CreateCorrectionFields: index 1 gives "2". With nothing marked
    // the index is -1, which max lifts to 0, so "1" is stored.
    record.effect = std::to_string(std::max<int32>(fEffectMenu->FindMarkedIndex(), 0) + 1);
    const int64 difference = fSums->Difference();
    // Taken now, because the callback below puts the new id into the record.
    const bool isNew = record.documentId <= 0;
    DocumentWriter writer(Db());
    // The writer hands the callback the document's id, which a new correction does not have
    // before. The callback stores the correction's record and then the total, and its false with a
    // reason in error reports a failure of either. The comma expression sets that reason and
    // yields false in one step.
    const DocumentWriter::Outcome outcome =
        writer.Save(header, lines, record.documentId, [&](int64 id, std::string* error) {
            record.documentId = id;
            // The total of a correction is its difference, signed: what the buyer pays or gets
            // back.
            const std::string total = Decimal::FromGrosze(difference);
            return CorrectionRegister(Db()).Save(record, error) &&
                   (Db().exec("UPDATE documents SET suma_brutto=? WHERE id=" + IdText(id),
                              {total}) ||
                    (*error = Db().LastError(), false));
        });
    if (!fHeaderFields->ShowSaveOutcome(writer, outcome, isNew))
        return false;
    // From here on the draft describes the stored document, so another save would change it
    // instead of adding a second one.
    fDraft.record = record;
    fDraft.record.documentId = writer.SavedId();
    fDocumentView->Reload();
    return true;
}

// State ----------------------------------------------------------------------------------

ColumnListView* CorrectionWindow::LineList() const
{
    // Null until CreateGUI has made the list.
    return fLines ? fLines->List() : nullptr;
}

ColumnListView* CorrectionWindow::BeforeList() const
{
    return fBefore ? fBefore->List() : nullptr;
}

dbSQL& CorrectionWindow::Db() const
{
    return *fDocumentView->fDbSQL;
}
