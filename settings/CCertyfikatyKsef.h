#pragma once
#include <memory>
#include <string>

#include "platform/app/BMessenger.h"
#include "platform/interface/BWindow.h"
#include "settings/KsefLoginPrompt.h"

class BButton;
class BStringView;
class ColumnListView;
class KsefWorker;

// Command codes of the certificate list's own controls and its worker.
enum : uint32 {
    kMsgKsefListRefresh = 'kcod',  // "Odśwież", and at the start
    kMsgKsefListSelected = 'kcwy', // a row chosen
    kMsgKsefListRevoke = 'kcun',   // "Unieważnij"
    kMsgKsefListRevokeAsked = 'kcuz', // its question answered yes: "serial"
    kMsgKsefListAnswered = 'kcsk', // the worker: "ok", "message", a row per "serial" (with "name",
                                   // "type", "status", "validTo"), "revoked" (the serial revoked)
    kMsgKsefListClose = 'kczk',    // "Zamknij", Escape
};

// "Certyfikaty firmy w KSeF": the firm's KSeF certificates as KSeF lists them (active and
// past ones), each with its serial number, name, type, state and end. "Unieważnij"
// revokes the chosen active one after asking; one the program holds is then let go too
// (the owner hears kMsgKsefCertificatesChanged). The work runs off the window's thread,
// logged in as the settings say.
class CCertyfikatyKsef : public BWindow {
public:
    CCertyfikatyKsef(BRect mainFrame, const KsefOnlineChoice& choice, BMessenger owner);
    ~CCertyfikatyKsef() override; // stops the work

    void MessageReceived(BMessage* message) override;
    void Show() override;

    ColumnListView* List() const { return fList; }
    bool Working() const;

private:
    // Asks KSeF (revoking `serial` first, when given).
    void Start(const std::string& serial);
    void Revoke();
    void Answered(BMessage* message);
    void LetGo(const std::string& serial);
    void UpdateRevoke();

    BRect fMainFrame;
    KsefOnlineChoice fChoice;
    BMessenger fOwner;
    std::unique_ptr<KsefWorker> fWork;
    BStringView* fState = nullptr;
    ColumnListView* fList = nullptr;
    BButton* fRevoke = nullptr;
    BButton* fRefresh = nullptr;
};
