#pragma once
#include <memory>

#include "ksef/cert/KsefCertificate.h"
#include "platform/app/BMessenger.h"
#include "platform/interface/BWindow.h"
#include "settings/KsefLoginPrompt.h"

class BMenu;
class BButton;
class BStringView;
class BTextControl;
class KsefWorker;

// Command codes of the request window's own controls and its worker.
enum : uint32 {
    kMsgKsefRequestSend = 'kwws',     // "Wyślij wniosek"
    kMsgKsefRequestProgress = 'kwwp', // the worker: "step"
    kMsgKsefRequestDone = 'kwwk',     // the worker: "ok", "message"
    kMsgKsefRequestClose = 'kwzm',    // "Zamknij", Escape
};

// "Wniosek o certyfikat KSeF": asks KSeF for a certificate of the type chosen, under the
// name typed, for a key pair made on this machine (EC P-256, or RSA 2048) whose private
// key is kept encrypted with the password typed twice (KsefEnrollment, then
// KsefCertificateStore::Keep). Logged in as the settings say; the work runs off the
// window's thread and says each step. The owner hears kMsgKsefCertificatesChanged once
// the certificate is kept. Closing the window cancels what is under way.
class CWniosekCertyfikat : public BWindow {
public:
    CWniosekCertyfikat(BRect mainFrame, KsefCertificateType type, const KsefOnlineChoice& choice, BMessenger owner);
    ~CWniosekCertyfikat() override; // stops the work

    void MessageReceived(BMessage* message) override;
    void Show() override;
    bool Working() const;

private:
    void Send();
    void Done(BMessage* message);

    BRect fMainFrame;
    KsefOnlineChoice fChoice;
    BMessenger fOwner;
    std::unique_ptr<KsefWorker> fWork;
    BMenu* fTypeMenu = nullptr;
    BMenu* fKeyMenu = nullptr;
    BTextControl* fName = nullptr;
    BTextControl* fPassword = nullptr;
    BTextControl* fRepeat = nullptr;
    BStringView* fProgress = nullptr;
    BButton* fSend = nullptr;
};
