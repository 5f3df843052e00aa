/*
 * Loads libsecret on the first call and hands out one shared table of its functions. Later calls
 * return the same result, a failed load included.
 */
#include "ksef/api/KsefSecret.h"

#include <mutex>

#include "ksef/api/KsefLibrary.h"

const KsefSecret* KsefSecret::Get()
{
    static std::once_flag once;
    static KsefSecret secret;
    static const KsefSecret* loaded = nullptr;
    // call_once makes other threads wait until the table is filled. loaded is set only when all
    // six functions were found, so a partly filled table is not handed out.
    std::call_once(once, [] {
        void* library = KsefLibrary::Open("libsecret-1.so.0");
        if (library == nullptr)
            return;
        // g_object_unref comes with it (GObject, which libsecret needs).
        if (KsefLibrary::Find(library, "secret_service_get_sync", &secret.serviceGetSync) &&
            KsefLibrary::Find(library, "secret_password_storev_sync", &secret.passwordStorevSync) &&
            KsefLibrary::Find(library, "secret_password_lookupv_sync", &secret.passwordLookupvSync) &&
            KsefLibrary::Find(library, "secret_password_clearv_sync", &secret.passwordClearvSync) &&
            KsefLibrary::Find(library, "secret_password_free", &secret.passwordFree) &&
            KsefLibrary::Find(library, "g_object_unref", &secret.objectUnref))
            loaded = &secret; // kept loaded until the program ends
    });
    return loaded;
}
