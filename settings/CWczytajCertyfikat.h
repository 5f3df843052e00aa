#pragma once
#include <memory>

#include "ksef/cert/KsefCertificate.h"
#include "platform/app/BMessenger.h"
#include "platform/interface/BWindow.h"

class BFilePanel;
class BStringView;
class BTextControl;

// Command codes of the loading window's own controls, and what it tells its owner.
enum : uint32 {
    kMsgKsefChooseFile = 'kwwy',          // a "Wybierz..." ("field": 0 certificate, 1 key, 2 PKCS#12)
    kMsgKsefFileChosen = 'kwpl',          // a panel's answer ("field", "path")
    kMsgKsefLoadCertificate = 'kwwc',     // "Wczytaj"
    kMsgKsefLoadClose = 'kwan',           // "Anuluj", Escape
    kMsgKsefCertificatesChanged = 'kczm', // to the owner: a certificate was kept or let go ("type")
};

// "Wczytaj certyfikat KSeF": the firm's certificate as the taxpayer's KSeF application
// gives it — the certificate file (.crt/.cer/.pem, PEM or DER) and its private key
// (encrypted PKCS#8), or one PKCS#12 file (.p12/.pfx) — each typed or chosen with
// "Wybierz...", and the key's password typed hidden. "Wczytaj" checks everything
// (KsefCertificateStore::Import): a refusal is said in the window with its reason and
// nothing is kept; a certificate of the same type already held is replaced only after
// asking. Then the owner hears kMsgKsefCertificatesChanged and the window closes.
class CWczytajCertyfikat : public BWindow {
public:
    CWczytajCertyfikat(BRect mainFrame, KsefCertificateType type, BMessenger owner);
    ~CWczytajCertyfikat() override;

    void MessageReceived(BMessage* message) override;
    void Show() override;

    // Loads what the fields say; false when refused (said in the window).
    bool Load();

private:
    BTextControl* AddPathField(BView* top, float y, const char* name, const char* label, int32 field);

    BRect fMainFrame;
    KsefCertificateType fType;
    BMessenger fOwner;
    BTextControl* fFields[3] = {nullptr, nullptr, nullptr};
    std::unique_ptr<BFilePanel> fPanels[3];
    BTextControl* fPassword = nullptr;
    BStringView* fResult = nullptr;
};
