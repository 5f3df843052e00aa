/*
 * Keeps one KSeF token per environment and NIP by handing each call to a single KsefKeyring, built
 * on first use and shared by the process. The pair of attributes made by Of is the key, so Store,
 * Lookup and Remove must all build it there to reach the same entry.
 */
#include "ksef/api/KsefTokenStore.h"

#include "ksef/api/KsefKeyring.h"

namespace {

const KsefKeyring& Keyring()
{
    static const KsefKeyring keyring("application.x-vnd.open.kolvex.KsefToken", {"environment", "nip"});
    return keyring;
}

KsefKeyring::Attributes Of(const std::string& environment, const std::string& nip)
{
    // These names must stay the same as those given to the keyring above.
    return {{"environment", environment}, {"nip", nip}};
}

} // namespace

bool KsefTokenStore::Available()
{
    return KsefKeyring::Available();
}

bool KsefTokenStore::Store(const std::string& environment, const std::string& nip, const std::string& token,
                           std::string* error)
{
    return Keyring().Store(Of(environment, nip), "Kolvex: token KSeF (" + environment + ", NIP " + nip + ")", token,
                           error);
}

bool KsefTokenStore::Lookup(const std::string& environment, const std::string& nip, std::string* token,
                            std::string* error)
{
    return Keyring().Lookup(Of(environment, nip), token, error);
}

bool KsefTokenStore::Remove(const std::string& environment, const std::string& nip, std::string* error)
{
    return Keyring().Remove(Of(environment, nip), error);
}
