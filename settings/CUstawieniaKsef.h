#pragma once
#include <memory>
#include <string>

#include "platform/interface/BWindow.h"
#include "store/KsefRegister.h"

class BBox;
class BButton;
class BLooper;
class BMenu;
class BStringView;
class BTextControl;
class KsefCertificateBox;
class KsefWorker;
class dbSQL;
struct KsefOnlineChoice;

// Command codes of the KSeF settings window (its own controls, its worker) and the one
// it sends to the main window.
enum : uint32 {
    kMsgKsefEnvironmentChosen = 'kuse', // an item of "Środowisko"
    kMsgKsefLoginChosen = 'kulg',       // an item of "Logowanie"
    kMsgKsefNipCommitted = 'kuni',      // the NIP field committed
    kMsgKsefTokenChange = 'kuzm',       // "Zmień"
    kMsgKsefTokenRemove = 'kuus',       // "Usuń"
    kMsgKsefCheck = 'kusp',             // "Sprawdź połączenie"
    kMsgKsefChecked = 'kusw',           // the check's outcome: "ok" (bool), "message"
    kMsgKsefSaveSettings = 'kuza',      // "Zapisz"
    kMsgKsefCloseSettings = 'quit',     // "Anuluj", Escape
    kMsgKsefSettingsChanged = 'kuok',   // to the main window: the settings were saved
};

// "Ustawienia KSeF": the environment invoices go to (Testowe, Przedprodukcyjne,
// Produkcyjne; its host shown beside it, fixed by the program), the NIP the firm works in (the company data's unless another is given;
// its checksum is checked), how the program logs in ("Logowanie: certyfikatem KSeF /
// tokenem KSeF"), the legal basis of the VAT exemption that invoices with "zw" lines
// carry, the firm's KSeF certificates (KsefCertificateBox) and the KSeF token. The
// token field only says whether a token is kept (in the keyring, or in memory for this
// run where no keyring runs); "Zmień" takes a new one, typed hidden, kept by "Zapisz";
// "Usuń" forgets it after asking. "Sprawdź połączenie" logs in as chosen, off the
// window's thread, and says the outcome. "Zapisz" writes the settings into the data
// file and tells the main window, as does every change of the certificates.
class CUstawieniaKsef : public BWindow {
public:
    // mainFrame places the window; mainWindow hears kMsgKsefSettingsChanged. Not shown.
    CUstawieniaKsef(BRect mainFrame, BLooper* mainWindow);
    ~CUstawieniaKsef() override; // stops a check still running

    void MessageReceived(BMessage* message) override;
    // Moves the window to its place by the main frame, then shows it.
    void Show() override;

    // Writes the settings (and a new token); false when refused (said, and the window
    // keeps what was typed).
    bool Save();

    // The environment chosen in the window ("test", "demo", "prod").
    std::string ChosenEnvironment() const;
    // The NIP the token and the check go with: the field's digits.
    std::string ChosenNip() const;
    // "cert" or "token", as "Logowanie" says.
    std::string ChosenLogin() const;
    bool Checking() const;

private:
    void CreateGUI();
    void CreateFirmBox(BView* top);
    void CreateInvoiceBox(BView* top);
    void CreateTokenBox(BView* top);
    void AddLoginField(BBox* box);
    // Where and as whom the check and the certificate windows talk to KSeF.
    KsefOnlineChoice OnlineChoice() const;
    void CertificatesChanged(BMessage* message);
    void ShowEnvironmentNote();
    // The token field says where the token of the chosen environment and NIP is kept.
    void ShowTokenPlace();
    void ChangeToken();
    void RemoveToken();
    void StartCheck();
    void CheckEnded(BMessage* message);
    bool Editing() const { return fEditingToken; }

    BRect fMainFrame;
    BLooper* fMainWindow;
    std::unique_ptr<dbSQL> fDb;
    KsefSettings fSettings;
    std::string fCompanyNip;
    bool fHasRegister = false;
    bool fEditingToken = false;
    std::unique_ptr<KsefWorker> fCheck;

    BMenu* fEnvironmentMenu = nullptr;
    BMenu* fLoginMenu = nullptr;
    KsefCertificateBox* fCertificates = nullptr;
    BStringView* fEnvironmentNote = nullptr;
    BStringView* fEnvironmentHost = nullptr;
    BTextControl* fNip = nullptr;
    BTextControl* fZwBasis = nullptr;
    BTextControl* fToken = nullptr;
    BStringView* fKeyringNote = nullptr;
    BButton* fChangeButton = nullptr;
    BButton* fRemoveButton = nullptr;
    BButton* fCheckButton = nullptr;
    BStringView* fCheckResult = nullptr;
};
