#pragma once
#include <string>
#include <vector>

class dbSQL;

// One row of ksef_certificates: a certificate the firm holds, one of each type
// ("authentication", "offline"), as text. Only what is public is here: the certificate
// (PEM) and where its key is — "keyring" (the key and its password are in the desktop's
// keyring) or "file" (keyPath, an encrypted PKCS#8 or, keyForm "pkcs12", a PKCS#12
// file; the password is asked once per run). Times are UTC "YYYY-MM-DDThh:mm:ssZ".
struct KsefCertificateRow {
    std::string type, certificate, serial, fingerprint, owner, nip, pesel, validFrom, validTo;
    std::string keyPlace, keyPath, keyForm = "pkcs8", name, addedAt;
};

// Reads and writes ksef_certificates (made by DataMigration) through one connection,
// every value bound. A file that was not migrated has no such table: every call fails.
class KsefCertificateTable {
public:
    explicit KsefCertificateTable(dbSQL& db) : fDb(db) {}

    // The row of type; false with an empty error when there is none, with the reason
    // when the query failed.
    bool Find(const std::string& type, KsefCertificateRow* row, std::string* error);
    bool All(std::vector<KsefCertificateRow>* rows, std::string* error);
    // Writes row, replacing the one of its type; addedAt is set to now.
    bool Save(KsefCertificateRow* row, std::string* error);
    bool Remove(const std::string& type, std::string* error);

private:
    bool Fail(std::string* error);

    dbSQL& fDb;
};
