#include "ksef/api/KsefCurl.h"

#include <dlfcn.h>

#include <mutex>

namespace {

template <typename Function> bool Find(void* library, const char* name, Function* into)
{
    *into = reinterpret_cast<Function>(dlsym(library, name));
    return *into != nullptr;
}

} // namespace

const KsefCurl* KsefCurl::Get(const char** why)
{
    static std::once_flag once;
    static KsefCurl curl;
    static const KsefCurl* loaded = nullptr;
    static const char* failure = "nie można wczytać biblioteki libcurl (libcurl.so.4)";
    std::call_once(once, [] {
        // By its soname, from the system's library folders, as the linker would have.
        void* library = dlopen("libcurl.so.4", RTLD_NOW | RTLD_LOCAL);
        if (library == nullptr)
            return;
        CURLcode (*globalInit)(long) = nullptr;
        const bool found = Find(library, "curl_global_init", &globalInit) &&
                           Find(library, "curl_easy_init", &curl.easyInit) &&
                           Find(library, "curl_easy_cleanup", &curl.easyCleanup) &&
                           Find(library, "curl_easy_reset", &curl.easyReset) &&
                           Find(library, "curl_easy_setopt", &curl.easySetopt) &&
                           Find(library, "curl_easy_perform", &curl.easyPerform) &&
                           Find(library, "curl_easy_getinfo", &curl.easyGetinfo) &&
                           Find(library, "curl_easy_strerror", &curl.easyStrerror) &&
                           Find(library, "curl_slist_append", &curl.slistAppend) &&
                           Find(library, "curl_slist_free_all", &curl.slistFreeAll);
        if (!found) {
            failure = "biblioteka libcurl.so.4 nie ma potrzebnych funkcji";
            return;
        }
        if (globalInit(CURL_GLOBAL_DEFAULT) != CURLE_OK) {
            failure = "nie można uruchomić biblioteki libcurl";
            return;
        }
        loaded = &curl; // kept loaded until the program ends
    });
    if (loaded == nullptr && why != nullptr)
        *why = failure;
    return loaded;
}
