/*
 * Builds the KsefLogin a command uses, from a token or from the firm's held certificate. Obtain
 * picks the way, gets the secret it needs, through KeyPassword for a key kept in a file, and fills
 * in login only on success. Secrets read along the way are wiped on both the good and the failed
 * path.
 */
#include "ksef/cli/KsefLoginSource.h"

#include <ctime>

#include "ksef/api/KsefCrypto.h"
#include "ksef/cert/KsefCertificateStore.h"
#include "ksef/cli/KsefTokenSource.h"
#include "store/dbSQL.h"

const char* const KsefLoginSource::kPasswordVariable = "KOLVEX_KSEF_KEY_PASSWORD";

bool KsefLoginSource::KeyPassword(FILE* in, FILE* err, std::string* password)
{
    return KsefTokenSource::ReadSecret(kPasswordVariable, "Hasło klucza certyfikatu KSeF (nie będzie widoczne): ", in,
                                       err, password);
}

bool KsefLoginSource::Obtain(const std::string& dataFile, const std::string& auth, const std::string& environment,
                             const std::string& nip, FILE* in, FILE* err, KsefLogin* login, std::string* error)
{
    dbSQL db(dataFile, dbSQL::kReadOnly);
    // The default depends on what the data file holds; --auth, when given, overwrites it.
    KsefLogin::Way way = KsefLogin::DefaultWay(db);
    if (!auth.empty() && !KsefLogin::ParseWay(auth, &way)) {
        *error = "--auth przyjmuje cert albo token";
        return false;
    }
    if (way == KsefLogin::kToken) {
        std::string token;
        const bool found = KsefTokenSource::Obtain(environment, nip, in, err, &token, error);
        if (found)
            *login = KsefLogin::WithToken(token);
        // Wiping comes after WithToken has used the token, and before the return so that a failed
        // attempt is covered too.
        KsefCrypto::Wipe(&token);
        return found;
    }
    KsefCertificateStore store(db);
    KsefHeldCertificate held;
    // False with an empty error means no such certificate is held, which earns the hint about
    // importing one. A text already in error is a real failure and is passed on unchanged.
    if (!store.Find(KsefCertificateType::kAuthentication, &held, error)) {
        if (error->empty())
            *error = "nie wczytano certyfikatu KSeF do logowania: wczytaj go poleceniem kolvex-ksef cert import "
                     "(albo zaloguj się tokenem: --auth token)";
        return false;
    }
    // The password is asked for last in this chain, only for a key that needs one and a
    // certificate with no validity problem. For an expired certificate nobody is made to type it:
    // Open gets the empty password and its answer decides.
    std::string password;
    if (KsefCertificateStore::NeedsPassword(held) &&
        KsefCredential::ValidityProblem(held.certificate, static_cast<long long>(std::time(nullptr))).empty() &&
        !KeyPassword(in, err, &password)) {
        *error = "klucz certyfikatu KSeF nr " + held.certificate.SerialHex() + " jest w pliku " + held.keyPath +
                 ": podaj jego hasło w zmiennej " + kPasswordVariable + " albo na standardowym wejściu";
        return false;
    }
    KsefCredential credential;
    const bool opened = store.Open(KsefCertificateType::kAuthentication, password, &credential, error);
    KsefCrypto::Wipe(&password);
    if (opened)
        *login = KsefLogin::WithCertificate(credential);
    return opened;
}
