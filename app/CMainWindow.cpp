/*
 * Runs the main window: four tabs, a status line and the commands that reach it as messages.
 * MessageReceived handles a few codes itself and offers the rest to the purchase, KSeF, list and
 * window handlers in turn. Row commands start from the id in the selected row, and after a
 * deletion or a payment change just the rows concerned are updated. Editors, reports and settings
 * sit in WindowSlots, so a repeated command finds the window already open. A sending to KSeF lives
 * in fSendRun, and SendingNews stores its messages, passes them on and updates the list from them.
 */
#include "app/CMainWindow.h"

#include "app/AboutWindow.h"
#include "app/CKopieZapasowe.h"
#include "app/CMenuBar.h"
#include "app/CommandCodes.h"
#include "app/DeleteConfirmation.h"
#include "app/ETab.h"
#include "app/PurchaseCommands.h"
#include "app/WindowFactories.h"
#include "clients/NewClientWindow.h"
#include "invoices/CZaplata.h"
#include "invoices/NewDocumentWindow.h"
#include "invoices/CorrectionLock.h"
#include "invoices/FinalInvoice.h"
#include "invoices/KsefSendRun.h"
#include "ksef/api/KsefEnvironment.h"
#include "reports/CZestawienie.h"
#include "platform/app/BMessenger.h"
#include "platform/interface/BAlert.h"
#include "settings/CUstawieniaKsef.h"
#include "settings/KsefCertificateBox.h"
#include "settings/KsefLoginPrompt.h"
#include "platform/app/AppDefs.h"
#include "platform/app/BApplication.h"
#include "platform/columnlist/ColumnListView.h"
#include "platform/interface/BButton.h"
#include "platform/interface/BMenuItem.h"
#include "platform/interface/BStringView.h"
#include "platform/interface/ChangeGuard.h"
#include "products/NewProductWindow.h"
#include "store/InvoicePayments.h"
#include "printing/InvoiceLoader.h"
#include "printing/PrintWindow.h"
#include "printing/PrintedInvoice.h"
#include "purchases/CPurchaseView.h"
#include "store/CorrectionRegister.h"
#include "store/KsefRegister.h"
#include "store/RecordId.h"
#include "store/dbSQL.h"

namespace {
const BRect kMainFrame(10, 30, 750, 580);
constexpr float kStatusHeight = 15;
// The column of each list that names its record in the delete question.
constexpr int32 kInvoiceNumberColumn = 2;
constexpr int32 kClientNameColumn = 3;
constexpr int32 kProductNameColumn = 3;
} // namespace

// The four report slots stand in the order HandleWindowCommand uses: 0 is the invoice list, 1
// unpaid, 2 the current month, 3 the last 30 days. A change here has to be made there too.
CMainWindow::CMainWindow()
    : BWindow(kMainFrame, "Kolvex - fakturowanie", B_TITLED_WINDOW,
              B_NOT_RESIZABLE | B_NOT_ZOOMABLE, B_CURRENT_WORKSPACE),
      fReports{WindowSlot(ReportKind::InvoiceList().viewName), WindowSlot(ReportKind::Unpaid().viewName),
               WindowSlot(ReportKind::CurrentMonth().viewName), WindowSlot(ReportKind::Last30Days().viewName)}
{
    AddChild(new CMenuBar(BRect(0, 0, 1, 1), "menubar"));
    // The tabs and the status view must exist before UpdateStatusLine, which reads the settings
    // through fDocumentView's database and writes into fStatusLine.
    BuildTabs();
    BuildStatusLine();
    UpdateStatusLine();
    // What the "Koniec" item's label says; a field being typed in takes the capital W.
    AddShortcut('W', B_SHIFT_KEY, new BMessage(kMsgQuit));
}

// The tabs and their views belong to the view tree, which BWindow destroys; a sending
// still going is stopped first (fSendRun).
CMainWindow::~CMainWindow() = default;

void CMainWindow::BuildTabs()
{
    BRect tabFrame = Bounds();
    tabFrame.top = 19; // below the menu bar, whatever its height
    // With bounds of 0, 0, 740, 550 the tabs take the height from 19 to 535, and the status line
    // made by BuildStatusLine starts at 535.
    tabFrame.bottom -= kStatusHeight;
    fTabView = new ETab(tabFrame);
    fTabView->SetFontSize(11);

    BRect viewFrame = fTabView->Bounds().InsetByCopy(2, 5);
    viewFrame.bottom -= fTabView->TabHeight();
    fDocumentView = new CDocumentView(viewFrame);
    fClientView = new CClientView(viewFrame);
    fProductView = new CProductView(viewFrame);
    fPurchaseView = new CPurchaseView(viewFrame);
    fPurchases = std::make_unique<PurchaseCommands>(this, fPurchaseView);
    // A tab's label is its view's name.
    fTabView->AddTab(fDocumentView);
    fTabView->AddTab(fClientView);
    fTabView->AddTab(fProductView);
    fTabView->AddTab(fPurchaseView);
    AddChild(fTabView);
}

void CMainWindow::BuildStatusLine()
{
    BRect bounds = Bounds();
    BStringView* status =
        new BStringView(BRect(0, bounds.bottom - kStatusHeight, bounds.right, bounds.bottom), "",
                        "Gotowy", B_FOLLOW_LEFT_RIGHT | B_FOLLOW_BOTTOM);
    status->SetViewColor(216, 216, 216);
    status->SetFontSize(10);
    AddChild(status);
    fStatusLine = status;
}

// Builds the whole text anew, so it also replaces the note about a printed invoice. Without a
// register, or when its settings cannot be read, the environment part is left out.
void CMainWindow::UpdateStatusLine()
{
    KsefRegister ksef(*fDocumentView->fDbSQL);
    KsefSettings settings;
    std::string error;
    std::string text = "Gotowy";
    if (ksef.HasRegister() && ksef.ReadSettings(&settings, &error)) {
        if (settings.environment == "prod")
            text += "   ·   KSeF: środowisko produkcyjne";
        else
            text += "   ·   KSeF: środowisko " +
                    KsefEnvironment::Describe(settings.environment, KsefEnvironment::AddressFor(settings.environment)) +
                    " — wysłane faktury nie mają mocy prawnej";
    }
    const std::string expiry = ksef.HasRegister() ? KsefCertificateBox::ExpiryNotes(*fDocumentView->fDbSQL, true)
                                                  : std::string();
    // Only the first note goes into the line. With no line break in the text, find returns npos
    // and substr takes all of it.
    if (!expiry.empty())
        text += "   ·   " + expiry.substr(0, expiry.find('\n'));
    fStatusLine->SetText(text.c_str());
}

void CMainWindow::MessageReceived(BMessage* message)
{
    switch (message->what) {
    case kMsgQuit:
        // The question is asked here because QuitRequested asks only when the current message is
        // B_QUIT_REQUESTED, and now it is kMsgQuit. The returned value is not needed:
        // QuitRequested itself posts the quit to the application.
        if (EditorsLetGo())
            QuitRequested();
        break;
    case kMsgShowAbout:
        (new AboutWindow(Frame()))->Show();
        break;
    case kMsgDataRestored:
        ReloadAfterRestore();
        break;
    case kMsgPaymentsChanged:
        PaymentsChanged(message);
        break;
    case PrintWindow::kMsgPrinted: {
        // Where the printed invoice went, until the status line says something else.
        std::string text;
        if (message->FindString("text", &text) == B_OK)
            fStatusLine->SetText(text.c_str());
        break;
    }
    case kMsgCorrectDocument:
        CorrectDocument(message);
        break;
    default:
        // The handlers are tried from left to right and the first to return true ends the search.
        // A code none of them knows goes to BWindow.
        if (!fPurchases->Handle(message) && !HandleKsefCommand(message) && !HandleListCommand(message->what) &&
            !HandleWindowCommand(message->what))
            BWindow::MessageReceived(message);
        break;
    }
}

bool CMainWindow::QuitRequested()
{
    // The close box asks as "Koniec" does; the end a signal asks for does not.
    const BMessage* asked = CurrentMessage();
    // CurrentMessage is null when no message is being handled, and then nothing is asked. The
    // check stands before the stops below, so a user who decides to stay keeps the running
    // sending.
    if (asked != nullptr && asked->what == B_QUIT_REQUESTED && !EditorsLetGo())
        return false;
    // A sending is cancelled and waited for: the register stays true, and no thread
    // outlives the program's end.
    if (fSendRun)
        fSendRun->Stop();
    fPurchases->Stop();
    be_app->PostMessage(B_QUIT_REQUESTED);
    return true;
}

// Gathers the state of the invoice, client and product editors first, so one question covers them
// together. Without changes no question is asked and the answer is true.
bool CMainWindow::EditorsLetGo()
{
    bool changed = false;
    if (auto* invoice = dynamic_cast<NewDocumentWindow*>(fDocumentEditor.Window()))
        changed = changed || invoice->HasChanges();
    if (auto* client = dynamic_cast<NewClientWindow*>(fClientEditor.Window()))
        changed = changed || client->HasChanges();
    if (auto* product = dynamic_cast<NewProductWindow*>(fProductEditor.Window()))
        changed = changed || product->HasChanges();
    return !changed || ChangeGuard::AskDiscard();
}

// Selection changes and deletions of the three tabs.
bool CMainWindow::HandleListCommand(uint32 code)
{
    CDocumentView* documents = fDocumentView;
    CClientView* clients = fClientView;
    CProductView* products = fProductView;
    switch (code) {
    case kMsgDocumentSelected:
        EnableRowButtons(documents->fList, {documents->fDeleteButton, documents->fPrintButton,
                                            documents->fEditButton, documents->fCorrectButton});
        UpdateSendButton();
        UpdateListMenu();
        return true;
    case kMsgMarkPaid:
        AskPaymentDate();
        return true;
    case kMsgMarkUnpaid:
        MarkUnpaid();
        return true;
    case kMsgClientSelected:
        EnableRowButtons(clients->fList, {clients->fDeleteButton, clients->fEditButton});
        return true;
    case kMsgProductSelected:
        EnableRowButtons(products->fList, {products->fDeleteButton, products->fEditButton});
        return true;
    case kMsgDeleteDocument:
        DeleteDocument();
        return true;
    case kMsgDeleteClient:
        DeleteSelected(
            clients->fList, {DeleteConfirmation::kClient, kClientNameColumn},
            [clients](const char* id) { return clients->DelProduct(id); },
            [clients](const char* id) { clients->RemoveRow(id); });
        return true;
    case kMsgDeleteProduct:
        DeleteSelected(
            products->fList, {DeleteConfirmation::kProduct, kProductNameColumn},
            [products](const char* id) { return products->DelProduct(id); },
            [products](const char* id) { products->RemoveRow(id); });
        return true;
    default:
        return false;
    }
}

// The codes that open windows.
bool CMainWindow::HandleWindowCommand(uint32 code)
{
    const BRect frame = Frame();
    CDocumentView* documents = fDocumentView;
    CClientView* clients = fClientView;
    CProductView* products = fProductView;
    // The factories build nothing yet: OpenNewEditor calls one with null for a new record,
    // OpenSelectedInEditor with the selected id.
    const EditorFactory clientEditor = [frame, clients](const char* id) {
        return WindowFactories::NewClientEditor(frame, clients, id);
    };
    const EditorFactory documentEditor = [frame, documents](const char* id) {
        return WindowFactories::NewDocumentEditor(frame, documents, id);
    };
    const EditorFactory productEditor = [frame, products](const char* id) {
        return WindowFactories::NewProductEditor(frame, products, id);
    };
    switch (code) {
    case kMsgAddClient:
        OpenNewEditor(fClientEditor, clientEditor);
        return true;
    case kMsgEditClient:
        OpenSelectedInEditor(fClientEditor, clients->fList, clientEditor);
        return true;
    case kMsgAddDocument:
        OpenNewEditor(fDocumentEditor, documentEditor);
        return true;
    case kMsgCopyDocument: {
        // As "Nowy dokument": nothing while an invoice editor is open.
        const std::string from = SelectedId(documents->fList);
        if (!from.empty())
            OpenNewEditor(fDocumentEditor, [frame, documents, from](const char*) {
                return WindowFactories::NewDocumentCopy(frame, documents, from.c_str());
            });
        return true;
    }
    case kMsgEditDocument:
        EditDocument();
        return true;
    case kMsgAddProduct:
        OpenNewEditor(fProductEditor, productEditor);
        return true;
    case kMsgEditProduct:
        OpenSelectedInEditor(fProductEditor, products->fList, productEditor);
        return true;
    case kMsgPrintDocument:
        OpenPrintChoice();
        return true;
    case kMsgCompanyData:
        OpenSettings(fCompanyData, WindowFactories::CompanyData);
        return true;
    case kMsgVatRates:
        OpenSettings(fVatRates, WindowFactories::VatRates);
        return true;
    case kMsgUnits:
        OpenSettings(fUnits, WindowFactories::Units);
        return true;
    case kMsgBackups:
        // The restore window gets this one as its target: after a restore it posts
        // kMsgDataRestored, which leads to ReloadAfterRestore.
        if (!fBackups.IsOpen())
            fBackups.Remember(WindowFactories::Backups(frame, this));
        return true;
    case kMsgReportInvoices:
        OpenReport(fReports[0], ReportKind::InvoiceList());
        return true;
    case kMsgReportUnpaid:
        OpenReport(fReports[1], ReportKind::Unpaid());
        return true;
    case kMsgReportMonth:
        OpenReport(fReports[2], ReportKind::CurrentMonth());
        return true;
    case kMsgReport30Days:
        OpenReport(fReports[3], ReportKind::Last30Days());
        return true;
    default:
        return false;
    }
}

// Gives the text of column 1, the record's id, or an empty string when no row or more than one is
// selected. Callers such as DeleteSelected and OpenPrintChoice stop on the empty string.
std::string CMainWindow::SelectedId(const ColumnListView* list)
{
    // A row's command acts on one row: with several selected it does nothing.
    if (list->CountSelected() != 1)
        return std::string();
    return list->ItemAt(list->CurrentSelection())->ColumnText(1);
}

void CMainWindow::EnableRowButtons(const ColumnListView* list,
                                   std::initializer_list<BButton*> buttons)
{
    const bool selected = list->CountSelected() == 1;
    for (BButton* button : buttons)
        button->SetEnabled(selected);
}

// Copying acts on one invoice, the payment commands on one or more: with 3 rows selected the copy
// item is off and both payment items are on.
void CMainWindow::UpdateListMenu()
{
    CDocumentView* documents = fDocumentView;
    const int32 selected = documents->fList->CountSelected();
    documents->fCopyItem->SetEnabled(selected == 1);
    documents->fPaidItem->SetEnabled(selected > 0);
    documents->fUnpaidItem->SetEnabled(selected > 0);
}

// CurrentSelection(i) gives the i-th selected row and a negative value past the last, which ends
// the loop. Ids and numbers are added in step, so numbers[k] belongs to ids[k]; numbers may be
// null, as in MarkUnpaid.
void CMainWindow::SelectedInvoices(std::vector<int64>* ids, std::vector<std::string>* numbers) const
{
    const ColumnListView* list = fDocumentView->fList;
    for (int32 i = 0; list->CurrentSelection(i) >= 0; i++) {
        const CLVListItem* row = list->ItemAt(list->CurrentSelection(i));
        ids->push_back(ReadId(row->ColumnText(1)));
        if (numbers != nullptr)
            numbers->push_back(row->ColumnText(kInvoiceNumberColumn));
    }
}

void CMainWindow::AskPaymentDate()
{
    std::vector<int64> ids;
    std::vector<std::string> numbers;
    SelectedInvoices(&ids, &numbers);
    if (ids.empty())
        return;
    // A window still open for an earlier choice gives way to this one.
    if (BWindow* open = fPayment.Window())
        open->PostMessage(B_QUIT_REQUESTED);
    // The old window closes when it gets to its posted message, perhaps after the new one is made;
    // from Remember on, the slot follows the new one.
    BWindow* window = new CZaplata(Frame(), *fDocumentView->fDbSQL, ids, numbers, BMessenger(this));
    fPayment.Remember(window);
    window->Show();
}

// Needs no date, so it writes at once with no window in between. If the write fails, an alert
// shows the reason and the list is left alone.
void CMainWindow::MarkUnpaid()
{
    std::vector<int64> ids;
    SelectedInvoices(&ids, nullptr);
    if (ids.empty())
        return;
    std::string error;
    if (!InvoicePayments(*fDocumentView->fDbSQL).MarkUnpaid(ids, &error)) {
        (new BAlert("Kolvex", error.c_str(), "OK", nullptr, nullptr, 0, B_STOP_ALERT))->Go();
        return;
    }
    fDocumentView->UpdatePayments(ids);
}

void CMainWindow::PaymentsChanged(BMessage* message)
{
    std::vector<int64> ids;
    int64 id = 0;
    // One field name holds several values: ids 4 and 9 are found at index 0 and 1, and the failed
    // search at index 2 ends the loop.
    for (int32 i = 0; message->FindInt64("id", i, &id) == B_OK; i++)
        ids.push_back(id);
    fDocumentView->UpdatePayments(ids);
}

// The caller supplies what differs between lists: the kind and column for the question, remove for
// the data, removeRow for the list. A false from remove leaves the row in place.
void CMainWindow::DeleteSelected(ColumnListView* list, RecordName name,
                                 const std::function<bool(const char* id)>& remove,
                                 const std::function<void(const char* id)>& removeRow)
{
    const std::string id = SelectedId(list);
    if (id.empty())
        return;
    // The row and the id are taken before asking: what is deleted is what was named,
    // whatever happens to the list while the question waits.
    const std::string shown = list->ItemAt(list->CurrentSelection())->ColumnText(name.column);
    if (!DeleteConfirmation::Ask(name.kind, shown))
        return;
    // Only the deleted row leaves the list: the others stay as the user sorted them.
    if (remove(id.c_str()))
        removeRow(id.c_str());
}

// An open editor makes the command do nothing, so what is typed in it is not replaced. When the
// factory returns null the slot stays as it was.
void CMainWindow::OpenNewEditor(WindowSlot& slot, const EditorFactory& create)
{
    if (slot.IsOpen())
        return;
    if (BWindow* window = create(nullptr)) {
        slot.Remember(window);
        window->Show();
    }
}

// Unlike OpenNewEditor it shows an editor that is already open, even if another row is now
// selected; the selected id decides the record only when the slot is free.
void CMainWindow::OpenSelectedInEditor(WindowSlot& slot, const ColumnListView* list,
                                       const EditorFactory& create)
{
    const std::string id = SelectedId(list);
    if (id.empty())
        return;
    // An editor already open keeps its record and is only shown again.
    if (!slot.IsOpen())
        slot.Remember(create(id.c_str()));
    if (BWindow* window = slot.Window())
        window->Show();
}

void CMainWindow::OpenSettings(WindowSlot& slot, SettingsFactory create)
{
    if (!slot.IsOpen())
        slot.Remember(create(Frame()));
}

void CMainWindow::OpenReport(WindowSlot& slot, const ReportKind& kind)
{
    // One window of a kind: choosing it again brings it forward, with its days.
    if (!slot.IsOpen())
        slot.Remember(new CZestawienie(Frame(), kind));
    if (BWindow* window = slot.Window())
        window->Show();
}

// Only a correction is loaded here, as a trial: && skips the load for a plain invoice. The loaded
// value is dropped; what counts is whether loading worked and, if not, the reason.
void CMainWindow::OpenPrintChoice()
{
    const std::string id = SelectedId(fDocumentView->fList);
    if (id.empty())
        return;
    // A correction's page states what its FA(3) states; one whose figures cannot be
    // computed is not printed, as a plain invoice it would state wrong amounts.
    const int64 chosen = ReadId(id);
    PrintedInvoice correction;
    std::string reason;
    if (CorrectionRegister(*fDocumentView->fDbSQL).IsCorrection(chosen) &&
        !InvoiceLoader(*fDocumentView->fDbSQL).Load(chosen, &correction, &reason)) {
        (new BAlert("Kolvex", ("Nie można wydrukować tej faktury korygującej: " + reason + ".").c_str(), "OK",
                    nullptr, nullptr, 0, B_WARNING_ALERT))
            ->Go();
        return;
    }
    fPrintWindow = WindowFactories::PrintChoice(Frame(), ReadId(id), this);
    if (fPrintWindow)
        fPrintWindow->Show();
}

void CMainWindow::DeleteDocument()
{
    CDocumentView* documents = fDocumentView;
    const std::string id = SelectedId(documents->fList);
    std::string kept;
    // Both checks return true when the invoice has to stay and put the reason in kept. They run
    // before the delete question, so the user is not asked about a deletion that is then refused.
    if (!id.empty() && (FinalInvoice::Check(*documents->fDbSQL, ReadId(id), &kept) ||
                        CorrectionLock::Check(*documents->fDbSQL, ReadId(id), &kept))) {
        (new BAlert("Kolvex", kept.c_str(), "OK", nullptr, nullptr, 0, B_STOP_ALERT))->Go();
        return;
    }
    DeleteSelected(
        documents->fList, {DeleteConfirmation::kInvoice, kInvoiceNumberColumn},
        [documents](const char* chosen) { return documents->DelDocument(chosen); },
        [documents](const char* chosen) { documents->RemoveRow(chosen); });
}

// A stored correction goes to its own slot and editor, so it and an ordinary invoice can be open
// side by side. The id here only decides which way to go: OpenSelectedInEditor reads the selection
// again.
void CMainWindow::EditDocument()
{
    CDocumentView* documents = fDocumentView;
    const BRect frame = Frame();
    const std::string id = SelectedId(documents->fList);
    if (!id.empty() && CorrectionRegister(*documents->fDbSQL).IsCorrection(ReadId(id))) {
        OpenSelectedInEditor(fCorrectionEditor, documents->fList, [frame, documents](const char* chosen) {
            return WindowFactories::StoredCorrection(frame, documents, ReadId(chosen));
        });
        return;
    }
    OpenSelectedInEditor(fDocumentEditor, documents->fList, [frame, documents](const char* chosen) {
        return WindowFactories::NewDocumentEditor(frame, documents, chosen);
    });
}

void CMainWindow::CorrectDocument(BMessage* message)
{
    int64 chosen = 0;
    // Without an id in the message the selected row is meant. An id of zero or less opens nothing.
    if (message->FindInt64("id", &chosen) != B_OK)
        chosen = ReadId(SelectedId(fDocumentView->fList));
    if (chosen <= 0)
        return;
    // One correction at a time, as one invoice editor: an open one is only shown.
    if (!fCorrectionEditor.IsOpen())
        fCorrectionEditor.Remember(WindowFactories::NewCorrection(Frame(), fDocumentView, chosen));
    if (BWindow* window = fCorrectionEditor.Window())
        window->Show();
}

// A finished run stays in fSendRun until the next one replaces it, so the pointer alone does not
// tell whether something is being sent.
bool CMainWindow::Sending() const { return fSendRun && fSendRun->Running(); }

bool CMainWindow::HandleKsefCommand(BMessage* message)
{
    switch (message->what) {
    case kMsgKsefSettings:
        if (!fKsefSettings.IsOpen())
            fKsefSettings.Remember(WindowFactories::KsefSettings(Frame(), this));
        return true;
    case kMsgKsefSettingsChanged:
        // New settings can name another environment, so the status line and the KSeF column are
        // redone. The send button comes after the column because it asks the view whether the
        // invoice is accepted.
        UpdateStatusLine();
        fDocumentView->UpdateKsefAll();
        UpdateSendButton();
        fPurchases->Reload(false);
        return true;
    case kMsgSendDocument:
        SendToKsef(true);
        return true;
    case kMsgKsefSendUnsent:
        SendToKsef(false);
        return true;
    case kMsgKsefProgress:
    case kMsgKsefFinished:
    case kMsgKsefWaiting:
        SendingNews(message);
        return true;
    default:
        return false;
    }
}

// Fills request and returns true when the sending may start. It stops at the first obstacle: no
// readable register, no single row selected, a login that is not ready, or a refusal of the
// production question.
bool CMainWindow::PrepareSend(bool selectedOnly, KsefSendRequest* request)
{
    dbSQL& db = *fDocumentView->fDbSQL;
    KsefRegister ksef(db);
    std::string error;
    if (!ksef.HasRegister() || !ksef.ReadSettings(&request->settings, &error)) {
        (new BAlert("Kolvex",
                    "Plik danych nie ma rejestru KSeF (jest tylko do odczytu albo nie dało się go "
                    "przygotować). Niczego nie wysłano.",
                    "OK", nullptr, nullptr, 0, B_STOP_ALERT))
            ->Go();
        return false;
    }
    request->dataFile = dbSQL::DataFilePath();
    if (selectedOnly) {
        const std::string id = SelectedId(fDocumentView->fList);
        if (id.empty())
            return false;
        request->ids.push_back(ReadId(id));
    }
    // For one invoice ids holds it and this is false; for the bulk command ids stays empty and
    // this flag says what to send.
    request->notAccepted = !selectedOnly;
    // The message has the code of the command being run, so delivering it to this window takes the
    // whole path through SendToKsef again, checks included.
    if (!KsefLoginPrompt::ReadyForRun(request->dataFile, request->settings, this,
                                      new BMessage(selectedOnly ? uint32(kMsgSendDocument) : uint32(kMsgKsefSendUnsent)),
                                      "Niczego nie wysłano", &request->login))
        return false;
    if (request->settings.environment != "prod")
        return true;
    const std::string what = selectedOnly ? "tę fakturę" : "wszystkie faktury jeszcze nieprzyjęte";
    const std::string question = "Wysłać " + what + " do KSeF w środowisku produkcyjnym (" +
                                 KsefEnvironment::HostOf(KsefEnvironment::AddressFor("prod")) +
                                 ")?\n\nFaktura przyjęta w produkcji "
                                 "ma moc prawną i jest ostateczna: zmienić ją można tylko fakturą "
                                 "korygującą.";
    return (new BAlert("Kolvex", question.c_str(), "Wyślij", "Anuluj", nullptr, 0, B_WARNING_ALERT))->Go() == 0;
}

void CMainWindow::SendToKsef(bool selectedOnly)
{
    // A second command during a run starts nothing, whichever of the two it is; it shows the
    // progress of the run under way.
    if (Sending()) {
        ShowSending();
        return;
    }
    KsefSendRequest request;
    if (!PrepareSend(selectedOnly, &request))
        return;
    // Without the reset, make_unique would construct the new run before the assignment destroyed
    // the old one.
    fSendRun.reset(); // the last run has ended; its thread is joined here
    fSendRun = std::make_unique<KsefSendRun>(request, BMessenger(this));
    ShowSending();
}

// Needs fSendRun to be set, which holds at both calls in SendToKsef. The new window is filled from
// the kept messages, so one opened in the middle of a run shows it from the start. This window
// handles one message at a time, so no news is forwarded during the replay.
void CMainWindow::ShowSending()
{
    if (BWindow* open = fKsefSending.Window())
        open->PostMessage(B_QUIT_REQUESTED);
    BWindow* window = WindowFactories::KsefSending(Frame(), fSendRun->Environment());
    fKsefSending.Remember(window);
    for (const BMessage& said : fSendRun->Kept())
        window->PostMessage(const_cast<BMessage*>(&said));
}

void CMainWindow::SendingNews(BMessage* message)
{
    if (!fSendRun)
        return;
    // Kept before it is passed on, and even if no window is open, so that ShowSending can replay
    // it later.
    fSendRun->Keep(*message);
    if (BWindow* window = fKsefSending.Window())
        window->PostMessage(message);
    bool final = false;
    int64 id = 0;
    message->FindBool("final", &final);
    // The list's column follows the register as each invoice's end comes.
    if (final && message->FindInt64("id", &id) == B_OK)
        fDocumentView->UpdateKsef(id);
    if (message->what == kMsgKsefFinished || final)
        UpdateSendButton();
}

void CMainWindow::UpdateSendButton()
{
    CDocumentView* documents = fDocumentView;
    const int32 selected = documents->fList->CurrentSelection();
    // The count is tested first: && keeps KsefAccepted from being asked about a row when none or
    // several are selected.
    documents->fSendButton->SetEnabled(documents->fList->CountSelected() == 1 &&
                                       !documents->KsefAccepted(selected));
}

void CMainWindow::ReloadAfterRestore()
{
    CDocumentView* documents = fDocumentView;
    CClientView* clients = fClientView;
    CProductView* products = fProductView;
    // The dbSQL of these three views is opened again before their lists are read, so that they
    // fill from the restored data.
    documents->fDbSQL->open();
    clients->fDbSQL->open();
    products->fDbSQL->open();
    documents->fList->MakeEmpty();
    documents->LoadDocuments();
    clients->fList->MakeEmpty();
    clients->LoadData();
    products->fList->MakeEmpty();
    products->LoadProducts();
    fPurchases->Reload(true);
    // Comes after the document view's open(), since it reads the settings through that database,
    // and the restored file may hold other settings.
    UpdateStatusLine();
    // Emptying a list with a selected row posts its selection code, which disables
    // that tab's row buttons.
}
