/*
 * Settles which NIP a KSeF run works under and which login it uses. Login either copies the
 * certificate login prepared beforehand or builds one from the token that Token finds for the
 * environment and NIP.
 */
#include "invoices/KsefRunLogin.h"

#include "ksef/KsefReader.h"
#include "ksef/Nip.h"
#include "ksef/api/KsefEnvironment.h"
#include "ksef/api/KsefCrypto.h"
#include "ksef/api/KsefToken.h"
#include "ksef/cert/KsefLoginChoice.h"

std::string KsefRunLogin::ContextNip(dbSQL& db, const KsefSettings& settings)
{
    if (!settings.contextNip.empty())
        return Nip::DigitsOf(settings.contextNip);
    KsefSeller seller;
    std::string error;
    return KsefReader(db).ReadSeller(&seller, &error) ? Nip::DigitsOf(seller.nip) : std::string();
}

bool KsefRunLogin::Token(const std::string& environment, const std::string& nip, std::string* token,
                         std::string* error)
{
    if (KsefToken::Find(environment, nip, token, error))
        return true;
    // An empty error after a failed Find means no token is kept; a text already there is left as
    // it is. Callers should therefore pass an empty error.
    if (error->empty()) {
        const KsefEnvironment* where = KsefEnvironment::Find(environment);
        *error = std::string("brak tokenu KSeF dla środowiska ") + (where ? where->label : environment.c_str()) +
                 " i NIP " + nip + " — wpisz go w oknie „Ustawienia KSeF...”";
    }
    return false;
}

bool KsefRunLogin::Login(const KsefSettings& settings, const std::string& environment, const std::string& nip,
                         const KsefLogin& prepared, KsefLogin* login, std::string* error)
{
    if (KsefLoginChoice::WayOf(settings.login) == KsefLogin::kCertificate) {
        // A certificate cannot be loaded here, so the caller must have prepared it.
        if (prepared.GetWay() != KsefLogin::kCertificate) {
            *error = "nie przygotowano certyfikatu KSeF do logowania — wczytaj go w oknie „Ustawienia KSeF...”";
            return false;
        }
        *login = prepared;
        return true;
    }
    std::string token;
    const bool found = Token(environment, nip, &token, error);
    if (found)
        *login = KsefLogin::WithToken(token);
    // Reached whether or not a token was found, so the local copy is wiped before either return.
    KsefCrypto::Wipe(&token);
    return found;
}
