/*
 * Stores, finds and removes secrets in the desktop keyring through libsecret's synchronous calls.
 * A call first checks for a session bus, then turns the attributes into a GLib table and passes it
 * with the schema the constructor built. libsecret itself comes from KsefSecret::Get(), which
 * HasSessionBus() has already found non-null by the time a caller dereferences it. A GError ends
 * in Failed(), which turns it into text and frees it; Available() just frees its own.
 */
#include "ksef/api/KsefKeyring.h"

#include <sys/stat.h>

#include <cstdlib>
#include <memory>
#include <vector>

#include "ksef/api/KsefSecret.h"

// The strings the C schema points to are kept beside it, because SecretSchema holds bare pointers
// and copies nothing.
struct KsefKeyring::Schema {
    SecretSchema schema{};
    std::vector<std::string> names;
};

namespace {

// A session bus must already run: without one, GLib would try to start one.
bool HasSessionBus()
{
    if (KsefSecret::Get() == nullptr)
        return false; // no libsecret: no keyring either
    if (std::getenv("DBUS_SESSION_BUS_ADDRESS") != nullptr)
        return true;
    // With XDG_RUNTIME_DIR as /run/user/1000 this looks for /run/user/1000/bus. It shows that the
    // socket exists, not that a keyring answers; Available() asks that.
    const char* runtime = std::getenv("XDG_RUNTIME_DIR");
    struct stat info;
    return runtime != nullptr && stat((std::string(runtime) + "/bus").c_str(), &info) == 0;
}

// Takes over problem: the message is copied before the error is freed. With a null problem *error
// is left alone.
bool Failed(GError* problem, std::string* error)
{
    if (problem == nullptr)
        return false;
    *error = std::string("pęk kluczy: ") + problem->message;
    g_error_free(problem);
    return true;
}

bool NoBus(std::string* error)
{
    *error = "pęk kluczy nie jest dostępny";
    return false;
}

using Table = std::unique_ptr<GHashTable, decltype(&g_hash_table_unref)>;

// The attributes as libsecret takes them; the table points into `attributes`.
Table Of(const KsefKeyring::Attributes& attributes)
{
    // Made without destroy functions, so freeing the table leaves the strings to the map, which
    // must outlive it.
    Table table(g_hash_table_new(g_str_hash, g_str_equal), g_hash_table_unref);
    for (const auto& attribute : attributes)
        g_hash_table_insert(table.get(), const_cast<char*>(attribute.first.c_str()),
                            const_cast<char*>(attribute.second.c_str()));
    return table;
}

} // namespace

KsefKeyring::KsefKeyring(std::string kind, std::initializer_list<const char*> attributeNames)
    : fKind(std::move(kind)), fSchema(new Schema)
{
    fSchema->names.assign(attributeNames.begin(), attributeNames.end());
    fSchema->schema.name = fKind.c_str();
    fSchema->schema.flags = SECRET_SCHEMA_NONE;
    // The last slot is kept for the null name that ends the list, so names beyond the array's room
    // are left out.
    size_t at = 0;
    for (const std::string& name : fSchema->names)
        if (at + 1 < sizeof fSchema->schema.attributes / sizeof fSchema->schema.attributes[0])
            fSchema->schema.attributes[at++] = {name.c_str(), SECRET_SCHEMA_ATTRIBUTE_STRING};
    fSchema->schema.attributes[at] = {nullptr, SECRET_SCHEMA_ATTRIBUTE_STRING};
}

KsefKeyring::~KsefKeyring()
{
    delete fSchema;
}

bool KsefKeyring::Available()
{
    if (!HasSessionBus())
        return false;
    GError* problem = nullptr;
    const KsefSecret& secret = *KsefSecret::Get();
    SecretService* service = secret.serviceGetSync(SECRET_SERVICE_NONE, nullptr, &problem);
    if (problem != nullptr)
        g_error_free(problem);
    if (service == nullptr)
        return false;
    secret.objectUnref(service);
    return true;
}

bool KsefKeyring::Store(const Attributes& attributes, const std::string& label, const std::string& secret,
                        std::string* error) const
{
    if (!HasSessionBus())
        return NoBus(error);
    GError* problem = nullptr;
    Table table = Of(attributes);
    const gboolean stored = KsefSecret::Get()->passwordStorevSync(
        &fSchema->schema, table.get(), SECRET_COLLECTION_DEFAULT, label.c_str(), secret.c_str(), nullptr, &problem);
    // Failed() runs first, so a GError is freed whatever stored says.
    return !Failed(problem, error) && stored;
}

bool KsefKeyring::Lookup(const Attributes& attributes, std::string* secret, std::string* error) const
{
    // Cleared first, so that false with an empty error can mean there was nothing to find.
    error->clear();
    if (!HasSessionBus())
        return false;
    GError* problem = nullptr;
    Table table = Of(attributes);
    const KsefSecret& library = *KsefSecret::Get();
    gchar* found = library.passwordLookupvSync(&fSchema->schema, table.get(), nullptr, &problem);
    if (Failed(problem, error) || found == nullptr)
        return false;
    *secret = found;
    library.passwordFree(found); // wipes it
    return true;
}

bool KsefKeyring::Remove(const Attributes& attributes, std::string* error) const
{
    if (!HasSessionBus())
        return NoBus(error);
    GError* problem = nullptr;
    Table table = Of(attributes);
    KsefSecret::Get()->passwordClearvSync(&fSchema->schema, table.get(), nullptr, &problem);
    // The call's own result is not looked at: removing a secret that is not there counts as
    // success.
    return !Failed(problem, error);
}
