#pragma once
#include <string>

#include "ksef/cert/KsefCredential.h"
#include "ksef/cert/KsefCredentialFile.h"

class dbSQL;

// A certificate the firm holds, and where its private key is.
struct KsefHeldCertificate {
    KsefCertificateType type = KsefCertificateType::kAuthentication;
    KsefCertificate certificate;
    bool inKeyring = false;   // the key and its password are in the desktop's keyring; else:
    std::string keyPath;      // the key's own file (encrypted), its password asked once per run
    bool keyIsPkcs12 = false;
    std::string name;         // the name KSeF gave it, when it was requested here

    // "Uwierzytelnianie: Hurtownia Łąka (NIP 7790000008)" and the lines below it, for
    // the windows and `kolvex-ksef cert show`.
    std::string Describe() const;
    // Where the key is, in words.
    std::string KeyPlace() const;
    // What to say at time now (seconds since 1970) of the end coming (30 days before it)
    // or gone; empty otherwise. brief: a few words, for the status line.
    std::string ExpiryNote(long long now, bool brief = false) const;
    static const int kWarningDays = 30;
};

// The firm's KSeF certificates, one of each type: the certificate (public) in the data
// file (ksef_certificates, so backups carry it), the private key and its password never
// there but in the keyring (KsefKeyStore) — or, without a keyring, the key in its own
// file, its path remembered, the password held in memory for the run. Every change is
// whole or not at all.
//
// For code that signs with a held certificate (a login, KOD II of an offline invoice):
//   KsefCertificateStore store(db);
//   KsefCredential offline;
//   if (!store.Open(KsefCertificateType::kOffline, "", &offline, &error)) ...
//   offline.key.Handle() // EVP_PKEY*, with offline.certificate
class KsefCertificateStore {
public:
    explicit KsefCertificateStore(dbSQL& db) : fDb(db) {}

    // Reads files with password, checks them as a certificate of type, and holds it in
    // place of the one of that type. A login certificate also makes the certificate the
    // way the program logs in. False with a Polish reason, nothing kept.
    bool Import(const KsefCredentialFiles& files, const std::string& password, KsefCertificateType type,
                KsefHeldCertificate* held, std::string* error);
    // Holds a credential made on this machine (a certificate KSeF issued for a key made
    // here), its key encrypted with password: in the keyring, else written (with the
    // certificate) into keyFolder, which is made when missing.
    bool Keep(const KsefCredential& credential, const std::string& password, const std::string& name,
              const std::string& keyFolder, KsefHeldCertificate* held, std::string* error);
    // The certificate held of type; false with an empty error when there is none.
    bool Find(KsefCertificateType type, KsefHeldCertificate* held, std::string* error);
    // Forgets the certificate of type and its key (the key's own file is left alone).
    bool Remove(KsefCertificateType type, std::string* error);

    // True when opening the key needs a password this run does not have yet.
    static bool NeedsPassword(const KsefHeldCertificate& held);
    // The held certificate of type with its private key, ready to sign: never an expired
    // one (the error names it and since when). password is used when the key is in its
    // own file and no password is held for this run yet; a right one is then held.
    bool Open(KsefCertificateType type, const std::string& password, KsefCredential* credential, std::string* error);

    // Where a firm's data file keeps the keys made here when no keyring runs.
    static std::string KeyFolderOf(const std::string& dataFile);

private:
    bool Hold(const KsefCredential& credential, const std::string& password, const std::string& name,
              const std::string& keyFile, bool keyIsPkcs12, KsefHeldCertificate* held, std::string* error);

    dbSQL& fDb;
};
