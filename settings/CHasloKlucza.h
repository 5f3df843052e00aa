#pragma once
#include <memory>
#include <string>

#include "ksef/cert/KsefCertificate.h"
#include "platform/app/BMessenger.h"
#include "platform/interface/BWindow.h"

class BStringView;
class BTextControl;

// Command codes of the key password window's own controls.
enum : uint32 {
    kMsgKsefPasswordGiven = 'khdl', // "Dalej", Enter in the field
    kMsgKsefPasswordClose = 'khan', // "Anuluj", Escape
};

// "Hasło klucza certyfikatu": where no keyring runs, the key of the firm's certificate
// stays in its own file and its password is asked once per run. The password typed
// (hidden) is tried on the key; a wrong one is said in the window, which stays; a right
// one is held in memory for the run (KsefKeyStore) and `then` goes to the target, so
// what waited for it goes on. Anuluj sends nothing.
class CHasloKlucza : public BWindow {
public:
    CHasloKlucza(BRect mainFrame, KsefCertificateType type, BMessenger target, BMessage* then);
    ~CHasloKlucza() override;

    void MessageReceived(BMessage* message) override;
    void Show() override;

private:
    void Try();

    BRect fMainFrame;
    KsefCertificateType fType;
    BMessenger fTarget;
    std::unique_ptr<BMessage> fThen;
    BTextControl* fPassword = nullptr;
    BStringView* fProblem = nullptr;
    bool fDone = false;
};
