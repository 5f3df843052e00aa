#include "ksef/api/KsefSecret.h"

#include <dlfcn.h>

#include <mutex>

namespace {

template <typename Function> bool Find(void* library, const char* name, Function* into)
{
    *into = reinterpret_cast<Function>(dlsym(library, name));
    return *into != nullptr;
}

} // namespace

const KsefSecret* KsefSecret::Get()
{
    static std::once_flag once;
    static KsefSecret secret;
    static const KsefSecret* loaded = nullptr;
    std::call_once(once, [] {
        // By its soname, from the system's library folders, as the linker would have.
        void* library = dlopen("libsecret-1.so.0", RTLD_NOW | RTLD_LOCAL);
        if (library == nullptr)
            return;
        // g_object_unref comes with it (GObject, which libsecret needs).
        if (Find(library, "secret_service_get_sync", &secret.serviceGetSync) &&
            Find(library, "secret_password_storev_sync", &secret.passwordStorevSync) &&
            Find(library, "secret_password_lookupv_sync", &secret.passwordLookupvSync) &&
            Find(library, "secret_password_clearv_sync", &secret.passwordClearvSync) &&
            Find(library, "secret_password_free", &secret.passwordFree) &&
            Find(library, "g_object_unref", &secret.objectUnref))
            loaded = &secret; // kept loaded until the program ends
    });
    return loaded;
}
