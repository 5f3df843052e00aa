#include "store/migrations/MigrationStep.h"

// Version 4: the firm's KSeF certificates (public parts only: a private key and its
// password never come into the file) and the choice of login. A file that has sent to
// KSeF already logged in with a token and keeps doing so until a certificate is loaded;
// every other file logs in with a certificate.
std::string KsefCertificatesStep()
{
    return "CREATE TABLE ksef_certificates (\n"
           "    type TEXT PRIMARY KEY CHECK (type IN ('authentication', 'offline')),\n"
           "    certificate TEXT NOT NULL,\n"
           "    serial TEXT NOT NULL,\n"
           "    fingerprint TEXT NOT NULL,\n"
           "    owner TEXT NOT NULL DEFAULT '',\n"
           "    nip TEXT NOT NULL DEFAULT '',\n"
           "    pesel TEXT NOT NULL DEFAULT '',\n"
           "    valid_from TEXT NOT NULL,\n"
           "    valid_to TEXT NOT NULL,\n"
           "    key_place TEXT NOT NULL CHECK (key_place IN ('keyring', 'file')),\n"
           "    key_path TEXT NOT NULL DEFAULT '',\n"
           "    key_form TEXT NOT NULL DEFAULT 'pkcs8' CHECK (key_form IN ('pkcs8', 'pkcs12')),\n"
           "    name TEXT NOT NULL DEFAULT '',\n"
           "    added_at TEXT NOT NULL\n"
           ");\n"
           "ALTER TABLE ksef_settings ADD COLUMN login TEXT NOT NULL DEFAULT 'cert' CHECK (login IN ('cert', 'token'));\n"
           "UPDATE ksef_settings SET login = 'token' WHERE EXISTS (SELECT 1 FROM ksef_invoices);\n";
}
