/*
 * Stores, finds and deletes a token through libsecret's blocking calls, filed under the
 * environment and NIP. Each operation checks for a session bus before calling libsecret, and
 * Failed turns a GError into text for the caller. Nothing is cached here, so each call asks the
 * keyring again.
 */
#include "ksef/api/KsefTokenStore.h"

#include <libsecret/secret.h>
#include <sys/stat.h>

#include <cstdlib>

namespace {

const SecretSchema* Schema()
{
    // Built once and kept for the life of the process. The null name ends the attribute list. With
    // SECRET_SCHEMA_NONE libsecret also matches on the schema name, so changing the name or an
    // attribute would leave tokens already stored out of reach.
    static SecretSchema schema = [] {
        SecretSchema made{};
        made.name = "application.x-vnd.open.kolvex.KsefToken";
        made.flags = SECRET_SCHEMA_NONE;
        made.attributes[0] = {"environment", SECRET_SCHEMA_ATTRIBUTE_STRING};
        made.attributes[1] = {"nip", SECRET_SCHEMA_ATTRIBUTE_STRING};
        made.attributes[2] = {nullptr, SECRET_SCHEMA_ATTRIBUTE_STRING};
        return made;
    }();
    return &schema;
}

// A session bus must already run: without one, GLib would try to start one.
bool HasSessionBus()
{
    if (std::getenv("DBUS_SESSION_BUS_ADDRESS") != nullptr)
        return true;
    const char* runtime = std::getenv("XDG_RUNTIME_DIR");
    struct stat info;
    return runtime != nullptr && stat((std::string(runtime) + "/bus").c_str(), &info) == 0;
}

// Takes ownership of problem: it is freed here, so callers must not use it afterwards. Without a
// problem, error is left as it was.
bool Failed(GError* problem, std::string* error)
{
    if (problem == nullptr)
        return false;
    *error = std::string("pęk kluczy: ") + problem->message;
    g_error_free(problem);
    return true;
}

} // namespace

bool KsefTokenStore::Available()
{
    if (!HasSessionBus())
        return false;
    GError* problem = nullptr;
    SecretService* service = secret_service_get_sync(SECRET_SERVICE_NONE, nullptr, &problem);
    if (problem != nullptr)
        g_error_free(problem);
    if (service == nullptr)
        return false;
    g_object_unref(service);
    return true;
}

bool KsefTokenStore::Store(const std::string& environment, const std::string& nip, const std::string& token,
                           std::string* error)
{
    if (!HasSessionBus()) {
        *error = "pęk kluczy nie jest dostępny";
        return false;
    }
    std::string label = "Kolvex: token KSeF (" + environment + ", NIP " + nip + ")";
    GError* problem = nullptr;
    // The name and value pairs must match the schema and end with nullptr. An item with the same
    // pairs is replaced, not added beside the old one.
    gboolean stored = secret_password_store_sync(Schema(), SECRET_COLLECTION_DEFAULT, label.c_str(), token.c_str(),
                                                 nullptr, &problem, "environment", environment.c_str(), "nip",
                                                 nip.c_str(), nullptr);
    return !Failed(problem, error) && stored;
}

bool KsefTokenStore::Lookup(const std::string& environment, const std::string& nip, std::string* token,
                            std::string* error)
{
    error->clear();
    if (!HasSessionBus())
        return false;
    GError* problem = nullptr;
    gchar* secret = secret_password_lookup_sync(Schema(), nullptr, &problem, "environment", environment.c_str(),
                                                "nip", nip.c_str(), nullptr);
    // No match gives a null secret with no GError, so error stays empty and the caller can tell an
    // absent token from a failure.
    if (Failed(problem, error) || secret == nullptr)
        return false;
    *token = secret;
    secret_password_free(secret); // wipes it
    return true;
}

bool KsefTokenStore::Remove(const std::string& environment, const std::string& nip, std::string* error)
{
    if (!HasSessionBus()) {
        *error = "pęk kluczy nie jest dostępny";
        return false;
    }
    GError* problem = nullptr;
    // The call returns FALSE also when nothing matched, so only a GError counts as failure and
    // removing an absent token succeeds.
    secret_password_clear_sync(Schema(), nullptr, &problem, "environment", environment.c_str(), "nip", nip.c_str(),
                               nullptr);
    return !Failed(problem, error);
}
