#include "invoices/KsefRunLogin.h"

#include "ksef/KsefReader.h"
#include "ksef/Nip.h"
#include "ksef/api/KsefEnvironment.h"
#include "ksef/api/KsefToken.h"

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
    if (error->empty()) {
        const KsefEnvironment* where = KsefEnvironment::Find(environment);
        *error = std::string("brak tokenu KSeF dla środowiska ") + (where ? where->label : environment.c_str()) +
                 " i NIP " + nip + " — wpisz go w oknie „Ustawienia KSeF...”";
    }
    return false;
}
