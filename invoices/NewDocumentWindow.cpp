#include "invoices/NewDocumentWindow.h"

#include <cmath>

#include "invoices/CDocumentView.h"
#include "invoices/CorrectionLock.h"
#include "invoices/DocumentBuyerFields.h"
#include "invoices/DocumentLineEntry.h"
#include "invoices/DocumentLineList.h"
#include "invoices/DateTextControl.h"
#include "invoices/DocumentPaymentFields.h"
#include "invoices/DocumentSums.h"
#include "invoices/DocumentWriter.h"
#include "invoices/EditorControls.h"
#include "invoices/FinalInvoice.h"
#include "invoices/InvoiceNumber.h"
#include "platform/app/AppDefs.h"
#include "platform/columnlist/ColumnListView.h"
#include "platform/interface/BAlert.h"
#include "platform/interface/BButton.h"
#include "platform/interface/BCheckBox.h"
#include "platform/interface/BMenuItem.h"
#include "platform/interface/BMenuField.h"
#include "platform/interface/BStringView.h"
#include "platform/interface/BTextControl.h"
#include "platform/interface/FieldRefusal.h"
#include "platform/interface/InitTextControl.h"
#include "store/CorrectionRegister.h"
#include "store/DateRules.h"
#include "store/KsefRegister.h"
#include "store/InvoicePayments.h"
#include "store/KsefState.h"
#include "store/RecordId.h"
#include "store/dbSQL.h"

namespace {

// The line entry's box has a third row (the split payment mark, "Ceny brutto"): everything
// below it stands 30 lower than it used to.
const BRect kFrame(0, 0, 595, 500);
const rgb_color kBackgroundColor = {216, 216, 216, 255};

const BRect kLineListFrame(10, 120, 570, 280);
const DocumentLineEntry::Frames kLineEntryFrames = {
    BRect(10, 300, 580, 410), // the box "Dane towaru / usługi"
    BRect(480, 420, 580, 440), // "Dodaj pozycję"
    BRect(370, 420, 470, 440), // "Usuń pozycję"
};
const BRect kTotalFrame(20, 420, 300, 440);
// Beside the amount due, left of "Usuń pozycję".
const BRect kPaidFrame(190, 422, 268, 440);
const BRect kPaidDayFrame(272, 420, 366, 440);

void ShowAlert(const char* text, alert_type type)
{
    (new BAlert("Kolvex", text, "OK", nullptr, nullptr, 0, type))->Go();
}

std::string TitleFor(const std::string& number, const std::string& series)
{
    return "Faktura " + number + " / " + series;
}

} // namespace

NewDocumentWindow::NewDocumentWindow(BRect mainFrame, CDocumentView* view, const char* id,
                                     const char* copyFrom)
    : BWindow(kFrame, "Faktura", B_FLOATING_WINDOW, B_NOT_RESIZABLE | B_NOT_ZOOMABLE),
      fDocumentView(view),
      fId(id ? id : ""),
      fMainFrame(mainFrame)
{
    fHeader.issued = GetDate(0);
    fHeader.sold = GetDate(0);

    fBackground = new BView(kFrame, "newdocumentdraw", B_FOLLOW_ALL_SIDES, B_WILL_DRAW);
    fBackground->SetViewColor(kBackgroundColor);

    const std::string copied = fId.empty() && copyFrom != nullptr ? copyFrom : "";
    fCopied = !copied.empty();
    if (!fId.empty()) {
        GetRow(fId.c_str());
    } else {
        // A copy takes the buyer and the payment; the number, the dates and the place
        // are a new invoice's.
        if (!copied.empty())
            GetRow(copied.c_str());
        fHeader.issued = GetDate(0);
        fHeader.sold = GetDate(0);
        fHeader.place = GetMiastoFromDatabase();
        GetNextNumber();
    }
    CreateGUI();
    // Sets the title and the save button once the window runs.
    PostMessage(kMsgNumberChanged);
    if (!fId.empty() || !copied.empty()) {
        ListProdukty(fId.empty() ? copied.c_str() : fId.c_str());
        fLineEntry->UpdateGrossPricesBox();
        SumaProdukty();
    }
    fPayment->Load(Db(), IdNumber(), fHeaderFields->Cash(), fHeader.issued);
    if (!fId.empty())
        ShowKsefState();
    AddChild(fBackground);
    SetTitle(TitleFor(fHeader.number, fHeader.series).c_str());
    AddShortcut('s', B_COMMAND_KEY, new BMessage(kMsgSaveDocument));
    AddShortcut(B_ESCAPE, 0, new BMessage(kMsgCancelDocument));
    // After the due date and the title: what the window opened with, to tell a change.
    PostMessage(ChangeGuard::kMsgTake);
}

bool NewDocumentWindow::HasChanges() const
{
    return fCopied || fGuard.Changed(fBackground);
}

bool NewDocumentWindow::QuitRequested()
{
    // A copy not yet saved is work to lose as well.
    return fGuard.AllowsClose(this, fBackground, fCopied);
}

NewDocumentWindow::~NewDocumentWindow() = default;

// Puts the window's middle at half the main frame's right and bottom, in whole pixels: right 1023
// and bottom 767 give 511 - 297 = 214 and 383 - 235 = 148.
void NewDocumentWindow::Show()
{
    const float half = static_cast<float>(static_cast<int32>(kFrame.Width()) / 2);
    const float halfHeight = static_cast<float>(static_cast<int32>(kFrame.Height()) / 2);
    MoveTo(std::trunc(fMainFrame.right / 2) - half, std::trunc(fMainFrame.bottom / 2) - halfHeight);
    BWindow::Show();
}

void NewDocumentWindow::ShowKsefState()
{
    fReadOnly = FinalInvoice::Check(Db(), IdNumber(), &fKsefText);
    // A final invoice says that already; its corrections are named beside the buttons.
    if (!fReadOnly)
        fReadOnly = CorrectionLock::Check(Db(), IdNumber(), &fKsefText);
    if (!fReadOnly) {
        KsefRegister ksef(Db());
        KsefSettings settings;
        KsefRecord record;
        std::string error;
        if (ksef.HasRegister() && ksef.ReadSettings(&settings, &error) &&
            ksef.Find(IdNumber(), settings.environment, &record, &error)) {
            const KsefState state = KsefState::Of(record.status, record.ksefNumber, record.errorText);
            if (state.kind == KsefState::kRejected)
                fKsefText = "KSeF odrzucił tę fakturę: " + record.errorText;
            else if (state.kind == KsefState::kSendFailed)
                fKsefText = "Błąd wysyłki do KSeF: " + record.errorText;
        }
    }
    ShowCorrections();
    if (fKsefText.empty())
        return;
    BStringView* note = new BStringView(BRect(20, 442, 580, 462), "ksef", fKsefText.c_str());
    note->SetFontSize(10);
    note->SetWordWrap(true);
    note->SetToolTip(fKsefText.c_str());
    fBackground->AddChild(note);
    if (!fReadOnly)
        return;
    // What cannot change any more is changed by a correction.
    fCorrectButton = new BButton(BRect(270, 465, 380, 485), "correct", "Wystaw korektę",
                                 new BMessage(kMsgCorrectDocument));
    fBackground->AddChild(fCorrectButton);
    // The payment stays open: it is no part of the invoice KSeF holds.
    DisableControls(fBackground, {fCancelButton, fCorrectButton, fPayment->Tick(), fPayment->Day()});
}

void NewDocumentWindow::ShowCorrections()
{
    fCorrections = CorrectionLock::Corrections(Db(), IdNumber());
    if (fCorrections.empty())
        return;
    BStringView* named = new BStringView(BRect(390, 467, 585, 483), "korekty", fCorrections.c_str());
    named->SetFontSize(10);
    named->SetToolTip(fCorrections.c_str());
    fBackground->AddChild(named);
}

void NewDocumentWindow::IssueCorrection()
{
    fDocumentView->AskForCorrection(IdNumber());
    PostMessage(B_QUIT_REQUESTED);
}

void NewDocumentWindow::MessageReceived(BMessage* message)
{
    // A final invoice only shows its due date and closes: no line opens, no button wakes
    // up, nothing saves.
    const uint32 what = message->what;
    // The payment stays open on a final invoice: it is no part of what KSeF holds.
    const bool payment = what == kMsgPaymentTicked || what == kMsgPaymentDay || what == ChangeGuard::kMsgTake;
    if (fReadOnly && !TakenWhenReadOnly(what) && !payment) {
        BWindow::MessageReceived(message);
        return;
    }
    if (RouteToParts(what, *fHeaderFields, *fBuyerFields, *fLineEntry)) {
        // Enter in a line field adds the line, as "Dodaj pozycję" does.
        if (what == kMsgProductNameChanged && fLineEntry->AddsOnEnter(message))
            PostMessage(kMsgAddLine);
        return;
    }
    switch (message->what) {
    case kMsgAddLine:
        AddPozycja();
        SumaProdukty();
        break;
    case kMsgNumberChanged:
        NumberChanged();
        break;
    case kMsgDeleteLine:
        DelPozycja();
        SumaProdukty();
        // The disabled button would pass the focus on to "Anuluj".
        fLineEntry->FocusLineEntry();
        break;
    case kMsgCancelDocument:
        PostMessage(B_QUIT_REQUESTED);
        break;
    case kMsgCorrectDocument:
        IssueCorrection();
        break;
    case kMsgSaveDocument:
        // Also Ctrl+S: what stops the save is said.
        if (SaveDocument())
            PostMessage(B_QUIT_REQUESTED);
        break;
    case kMsgPaymentFormChosen:
        fPayment->FormChanged(fHeaderFields->Cash(), fHeaderFields->Issued());
        break;
    case kMsgPaymentTicked:
        fPayment->Ticked();
        if (fReadOnly)
            StorePaymentNow();
        break;
    case kMsgPaymentDay:
        fPayment->SetTouched(true);
        if (fReadOnly)
            StorePaymentNow();
        break;
    case ChangeGuard::kMsgTake:
        fGuard.Take(fBackground);
        break;
    default:
        BWindow::MessageReceived(message);
        break;
    }
}

// Header ---------------------------------------------------------------------------------

void NewDocumentWindow::CreateGUI()
{
    fHeaderFields = std::make_unique<DocumentHeaderFields>(fBackground, *fDocumentView, fHeader);
    // The due date is computed once the window runs.
    PostMessage(kMsgTermChanged);
    fBuyerFields = std::make_unique<DocumentBuyerFields>(fBackground, Db(), fBuyerText,
                                                         fAddressText);
    fLines = std::make_unique<DocumentLineList>(fBackground, kLineListFrame, Db(),
                                                DocumentLineList::kEditable);
    fLineEntry = std::make_unique<DocumentLineEntry>(fBackground, kLineEntryFrames, *fLines, Db());
    fSums = std::make_unique<DocumentSums>(fBackground, kTotalFrame);
    CreateButtons();
    fPayment = std::make_unique<DocumentPaymentFields>(fBackground, kPaidFrame, kPaidDayFrame);
}

void NewDocumentWindow::CreateButtons()
{
    fCancelButton = new BButton(BRect(30, 465, 130, 485), "cancel", "Anuluj",
                                new BMessage(kMsgCancelDocument));
    fSaveButton = new BButton(BRect(150, 465, 250, 485), "save", "Zapisz dokument",
                              new BMessage(kMsgSaveDocument));
    fBackground->AddChild(fCancelButton);
    fBackground->AddChild(fSaveButton);
    fSaveButton->SetEnabled(false);
}

// Inside the class this name hides the free function. The "::" in the body reaches that function;
// without it the method would call itself.
void NewDocumentWindow::InitTextControl(BTextControl* control, const char* allowed, int maxBytes)
{
    ::InitTextControl(control, allowed, maxBytes);
}

void NewDocumentWindow::GetRow(const char* id)
{
    dbResult row = Db().fetch_row(
        "SELECT numer, data_wystawienia, data_sprzedazy, miejsce_wystawienia, forma_platnosci, "
        "termin, nabywca_nazwa, nabywca_adres FROM documents WHERE id=" +
        IdText(ReadId(id)));
    if (row.Rows() < 1)
        return;
    SplitInvoiceNumber(row.Cell(1, 0), &fHeader.number, &fHeader.series);
    fHeader.issued = row.Text(1, 1);
    fHeader.sold = row.Text(1, 2);
    fHeader.place = row.Text(1, 3);
    fHeader.paymentPosition = row.Text(1, 4);
    fHeader.termPosition = row.Text(1, 5);
    fBuyerText = row.Text(1, 6);
    fAddressText = row.Text(1, 7);
}

// The place proposed on a new invoice; a stored one brings its own from GetRow.
std::string NewDocumentWindow::GetMiastoFromDatabase()
{
    dbResult row = Db().fetch_row("SELECT m_wystawienia FROM config WHERE id=1");
    return row.Text(1, 0);
}

// The argument is ignored and the result is today's date. The "::" is needed because this method
// hides the free function of the same name.
std::string NewDocumentWindow::GetDate(int /*unused*/)
{
    return ::GetDate();
}

void NewDocumentWindow::GetFirmy()
{
    fBuyerFields->GetFirmy();
}

void NewDocumentWindow::GetProdukty()
{
    fLineEntry->GetProdukty();
}

void NewDocumentWindow::LoadDniFromDatabase()
{
    fHeaderFields->LoadDniFromDatabase();
}

void NewDocumentWindow::GetNabywca(const char* firma)
{
    fBuyerFields->GetNabywca(firma);
}

void NewDocumentWindow::ShowProdukt(const char* kod)
{
    fLineEntry->ShowProdukt(kod);
}

void NewDocumentWindow::ObliczTermin()
{
    fHeaderFields->ObliczTermin();
}

void NewDocumentWindow::NumberChanged()
{
    fSaveButton->SetEnabled(!IsEmpty(fHeaderFields->NumberField()));
    SetTitle(TitleFor(fHeaderFields->Number(), fHeaderFields->Series()).c_str());
}

// Line items ------------------------------------------------------------------------------

void NewDocumentWindow::ListProdukty(const char* id)
{
    fLines->ListProdukty(id);
}

bool NewDocumentWindow::AddPozycja()
{
    return fLineEntry->AddPozycja();
}

void NewDocumentWindow::EditPozycja()
{
    fLineEntry->EditPozycja();
}

void NewDocumentWindow::DelPozycja()
{
    fLineEntry->DelPozycja();
}

bool NewDocumentWindow::SearchNazwa(const char* name) const
{
    return fLines->SearchNazwa(name);
}

void NewDocumentWindow::SumaProdukty()
{
    fSums->SumaProdukty(*fLines);
}

ColumnListView* NewDocumentWindow::LineList() const
{
    return fLines ? fLines->List() : nullptr;
}

int32 NewDocumentWindow::ChangePosition() const
{
    return fLineEntry ? fLineEntry->ChangePosition() : -1;
}

// Numbering and saving ----------------------------------------------------------------------

void NewDocumentWindow::GetNextNumber()
{
    // A correction has a series of its own: the next invoice follows the last invoice.
    dbResult last = Db().fetch_row(CorrectionRegister(Db()).HasTables()
                                       ? "SELECT numer FROM documents WHERE id NOT IN (SELECT document_id FROM "
                                         "document_corrections) ORDER BY id DESC LIMIT 1"
                                       : "SELECT numer FROM documents ORDER BY id DESC LIMIT 1");
    fHeader.number = NextInvoiceNumber(last.Cell(1, 0), &fHeader.series);
    // The first invoice of all gets a series the user can save under: the year.
    if (last.Rows() < 1)
        fHeader.series = FirstInvoiceSeries(GetDate(0));
}

bool NewDocumentWindow::SaveDocument()
{
    DocumentHeader header;
    if (!ReadHeader(&header) || (fPayment->Touched() && !fPayment->Check()))
        return false;
    const bool isNew = fId.empty();
    DocumentWriter writer(Db());
    // The payment the user changed goes with the invoice, or neither is stored.
    const PaymentMark payment = fPayment->Mark();
    DocumentWriter::Addition paid = nullptr;
    if (fPayment->Touched())
        paid = [this, &payment](int64 id, std::string* error) { return InvoicePayments(Db()).Put(id, payment, error); };
    const DocumentWriter::Outcome outcome = writer.Save(header, fLines->ReadLines(), IdNumber(), paid);
    if (!fHeaderFields->ShowSaveOutcome(writer, outcome, isNew))
        return false;
    // From now on this window holds the stored invoice: saving again updates it.
    fId = IdText(writer.SavedId());
    fCopied = false;
    ReloadDocumentList(isNew);
    fGuard.Take(fBackground);
    return true;
}

bool NewDocumentWindow::ReadHeader(DocumentHeader* header)
{
    fHeaderFields->PrepareRead();
    fBuyerFields->PrepareRead();
    // In the order the user reads them: number and series, buyer, then the dates.
    if (!fHeaderFields->CheckNumber() || !fBuyerFields->CheckBuyer() ||
        !fHeaderFields->CheckDates())
        return false;
    fHeaderFields->Read(header);
    fBuyerFields->Read(header);
    header->grossPrices = fLines->GrossPrices();
    return true;
}

void NewDocumentWindow::ReloadDocumentList(bool isNew)
{
    // The list belongs to the main window: its one row changes under that window's lock.
    const bool locked = fDocumentView->LockLooper();
    fDocumentView->ShowSaved(IdNumber(), isNew);
    if (locked)
        fDocumentView->UnlockLooper();
}

// The connection is borrowed from the document view, so this window depends on that view staying
// alive.
dbSQL& NewDocumentWindow::Db() const
{
    return *fDocumentView->fDbSQL;
}

int64 NewDocumentWindow::IdNumber() const
{
    return ReadId(fId);
}

void NewDocumentWindow::StorePaymentNow()
{
    std::string error;
    const std::vector<int64> id{IdNumber()};
    InvoicePayments payments(Db());
    bool stored = fPayment->Check();
    if (stored) {
        const PaymentMark mark = fPayment->Mark();
        stored = mark.state == PaymentMark::kPaid ? payments.MarkPaid(id, mark.paidOn, &error)
                                                  : payments.MarkUnpaid(id, &error);
        if (!stored)
            ShowAlert(error.c_str(), B_STOP_ALERT);
    }
    if (!stored)
        return;
    const bool locked = fDocumentView->LockLooper();
    fDocumentView->UpdatePayments(id);
    if (locked)
        fDocumentView->UnlockLooper();
    fGuard.Take(fBackground);
}
