#pragma once
#include <functional>

#include "ksef/cert/KsefCertificate.h"
#include "platform/app/BMessenger.h"
#include "platform/interface/BBox.h"
#include "settings/KsefLoginPrompt.h"

class BButton;
class BMenu;
class BStringView;
class dbSQL;

// Command codes of the certificate part's own controls (they address the part itself).
enum : uint32 {
    kMsgKsefCertificateKind = 'kcrd',    // "Rodzaj"
    kMsgKsefCertificateLoad = 'kcwc',    // "Wczytaj..."
    kMsgKsefCertificateRemove = 'kcus',  // "Usuń"
    kMsgKsefCertificateRequest = 'kcwn', // "Wystąp o certyfikat..."
    kMsgKsefCertificateList = 'kcls',    // "Certyfikaty w KSeF..."
};

// The part "Certyfikat KSeF" of "Ustawienia KSeF...": for the kind chosen (Uwierzytelnianie,
// which logs in; Offline, which seals invoices issued offline) the certificate held —
// its owner (name, NIP or PESEL), serial number, "ważny od … do …", SHA-256
// fingerprint and where its key is — and, 30 days before it ends or once it has, a
// note saying so. "Wczytaj..." (CWczytajCertyfikat), "Usuń" (asks first),
// "Wystąp o certyfikat..." (CWniosekCertyfikat) and "Certyfikaty w KSeF..."
// (CCertyfikatyKsef). The windows it opens tell its window kMsgKsefCertificatesChanged;
// the window then calls Refresh().
class KsefCertificateBox : public BBox {
public:
    // choice: where and as whom the windows it opens talk to KSeF, asked when one opens;
    // db: the settings window's connection.
    KsefCertificateBox(BRect frame, BRect mainFrame, dbSQL& db, std::function<KsefOnlineChoice()> choice);

    void AttachedToWindow() override;
    void MessageReceived(BMessage* message) override;

    // Shows what is held now.
    void Refresh();
    KsefCertificateType ChosenType() const;
    // The notes of certificates ending or ended, a line each (empty when none); brief
    // for the status line.
    static std::string ExpiryNotes(dbSQL& db, bool brief = false);

private:
    void Remove();

    BRect fMainFrame;
    dbSQL& fDb;
    std::function<KsefOnlineChoice()> fChoice;
    BMenu* fKind = nullptr;
    BStringView* fDetails = nullptr;
    BStringView* fExpiry = nullptr;
    BButton* fRemove = nullptr;
    BMessenger fLoading, fRequesting, fListing;
};
