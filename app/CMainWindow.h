#pragma once
#include <functional>
#include <initializer_list>
#include <memory>
#include <string>
#include <vector>

#include "app/DeleteConfirmation.h"
#include "app/WindowSlot.h"
#include "platform/interface/BWindow.h"

class BButton;
class BStringView;
class CClientView;
class CDocumentView;
class CProductView;
class CPurchaseView;
class ColumnListView;
class ETab;
class KsefSendRun;
struct ReportKind;
class PurchaseCommands;
struct KsefSendRequest;

// The main window: menu bar, the four list tabs and the status line. Every menu item,
// tab button and list selection arrives here as a command code (CommandCodes.h); it
// opens the other windows (editors and settings windows at most one of a kind), keeps
// the row buttons in step with the selection and runs the deletions.
class CMainWindow : public BWindow {
public:
    // Builds the window; each tab opens its connection and fills its list.
    CMainWindow();
    ~CMainWindow() override;

    void MessageReceived(BMessage* message) override;
    // Asks the application to quit; closing this window ends the program.
    bool QuitRequested() override;

    CDocumentView* DocumentView() const { return fDocumentView; }
    CClientView* ClientView() const { return fClientView; }
    CProductView* ProductView() const { return fProductView; }
    CPurchaseView* PurchaseView() const { return fPurchaseView; }
    ETab* TabView() const { return fTabView; }
    BStringView* StatusLine() const { return fStatusLine; }
    // True while a sending to KSeF runs.
    bool Sending() const;

private:
    using EditorFactory = std::function<BWindow*(const char* id)>;
    using SettingsFactory = BWindow* (*)(BRect mainFrame);

    void BuildTabs();
    void BuildStatusLine();
    bool HandleListCommand(uint32 code);
    // Before the program ends at the user's word: when an open editor holds changes,
    // "Porzucić zmiany?"; false for "Wróć".
    bool EditorsLetGo();
    bool HandleWindowCommand(uint32 code);

    // The id text of the list's selected row, or empty when none is selected.
    static std::string SelectedId(const ColumnListView* list);
    static void EnableRowButtons(const ColumnListView* list,
                                 std::initializer_list<BButton*> buttons);
    // How a list names its records in the delete question.
    struct RecordName {
        DeleteConfirmation::Kind kind;
        int32 column;
    };
    // Asks whether to delete the selected row's record, naming it; on "Usuń" deletes it
    // with remove (true when it was deleted), then takes its row out of the list
    // (removeRow). "Anuluj" changes nothing.
    static void DeleteSelected(ColumnListView* list, RecordName name,
                               const std::function<bool(const char* id)>& remove,
                               const std::function<void(const char* id)>& removeRow);

    void OpenNewEditor(WindowSlot& slot, const EditorFactory& create);
    void OpenSelectedInEditor(WindowSlot& slot, const ColumnListView* list,
                              const EditorFactory& create);
    void OpenSettings(WindowSlot& slot, SettingsFactory create);
    // The print choice for the selected invoice; a correction is refused (said).
    void OpenPrintChoice();
    // A "Zestawienia" window, one of each kind.
    void OpenReport(WindowSlot& slot, const ReportKind& kind);
    // "Usuń dokument": an invoice final in KSeF, or one a correction states as its
    // "before", is refused (said) before the question.
    void DeleteDocument();
    // "Edytuj dokument": the invoice editor, or for a correction its own window.
    void EditDocument();
    // "Koryguj dokument" (or "Wystaw korektę" of a window, naming the document in "id"):
    // a new correction of that document, when no correction window is open.
    void CorrectDocument(BMessage* message);

    // KSeF: the settings, sending, and the news of a sending run.
    bool HandleKsefCommand(BMessage* message);
    // Sends the selected invoice (ids empty: every invoice not yet accepted), after
    // asking when it goes to production. A run already going is only shown.
    void SendToKsef(bool selectedOnly);
    bool PrepareSend(bool selectedOnly, KsefSendRequest* request);
    // Opens the sending window anew, with everything the run has said so far.
    void ShowSending();
    void SendingNews(BMessage* message);
    // The invoice list's menu follows the selection: copying takes one invoice, the
    // payment marks any number.
    void UpdateListMenu();
    // The selected invoices' ids (and numbers, when asked), in list order.
    void SelectedInvoices(std::vector<int64>* ids, std::vector<std::string>* numbers) const;
    // "Oznacz jako zapłaconą...": the payment window for the selected invoices.
    void AskPaymentDate();
    // "Oznacz jako niezapłaconą": the selected invoices, at once.
    void MarkUnpaid();
    // The payment window marked these invoices: their "Zapłata" again.
    void PaymentsChanged(BMessage* message);
    // The status line: "Gotowy", and while invoices go to a test environment, that too.
    void UpdateStatusLine();
    // The send button follows the selection and what KSeF knows of the selected invoice.
    void UpdateSendButton();
    // After a restore: every tab opens its connection again (the file may have been
    // read-only while it was damaged) and fills its list anew, with no row selected.
    void ReloadAfterRestore();

    CDocumentView* fDocumentView = nullptr;
    CProductView* fProductView = nullptr;
    CClientView* fClientView = nullptr;
    WindowSlot fProductEditor{"newproductdraw"};
    WindowSlot fClientEditor{"newclientdraw"};
    WindowSlot fDocumentEditor{"newdocumentdraw"};
    WindowSlot fCorrectionEditor{"korektadraw"};
    WindowSlot fCompanyData{"preffirmadraw"};
    WindowSlot fVatRates{"stawkivatdraw"};
    WindowSlot fUnits{"jednostkidraw"};
    WindowSlot fBackups{"kopiezapasowedraw"};
    WindowSlot fKsefSettings{"ustawieniaksefdraw"};
    WindowSlot fKsefSending{"wysylkaksefdraw"};
    WindowSlot fPayment{"zaplatadraw"};
    // The four "Zestawienia", in the menu's order.
    WindowSlot fReports[4];
    std::unique_ptr<KsefSendRun> fSendRun;
    CPurchaseView* fPurchaseView = nullptr;
    std::unique_ptr<PurchaseCommands> fPurchases;
    BStringView* fStatusLine = nullptr;
    // The last print choice opened; never looked at again (they are not single).
    BWindow* fPrintWindow = nullptr;
    ETab* fTabView = nullptr;
};
