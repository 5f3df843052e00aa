/*
 * Opens libcurl at run time and fills a table of its functions, through which requests then call
 * it. The work is done once, under call_once, by whichever thread asks first. Later calls get the
 * same table or the same reason for failure.
 */
#include "ksef/api/KsefCurl.h"

#include <mutex>

#include "ksef/api/KsefLibrary.h"

const KsefCurl* KsefCurl::Get(const char** why)
{
    static std::once_flag once;
    static KsefCurl curl;
    static const KsefCurl* loaded = nullptr;
    static const char* failure = "nie można wczytać biblioteki libcurl (libcurl.so.4)";
    std::call_once(once, [] {
        void* library = KsefLibrary::Open("libcurl.so.4");
        if (library == nullptr)
            return;
        CURLcode (*globalInit)(long) = nullptr;
        // The chain stops at the first function not found. loaded then stays null, so a
        // half-filled table is not handed out.
        const bool found = KsefLibrary::Find(library, "curl_global_init", &globalInit) &&
                           KsefLibrary::Find(library, "curl_easy_init", &curl.easyInit) &&
                           KsefLibrary::Find(library, "curl_easy_cleanup", &curl.easyCleanup) &&
                           KsefLibrary::Find(library, "curl_easy_reset", &curl.easyReset) &&
                           KsefLibrary::Find(library, "curl_easy_setopt", &curl.easySetopt) &&
                           KsefLibrary::Find(library, "curl_easy_perform", &curl.easyPerform) &&
                           KsefLibrary::Find(library, "curl_easy_getinfo", &curl.easyGetinfo) &&
                           KsefLibrary::Find(library, "curl_easy_strerror", &curl.easyStrerror) &&
                           KsefLibrary::Find(library, "curl_slist_append", &curl.slistAppend) &&
                           KsefLibrary::Find(library, "curl_slist_free_all", &curl.slistFreeAll);
        if (!found) {
            failure = "biblioteka libcurl.so.4 nie ma potrzebnych funkcji";
            return;
        }
        // Must succeed before any easy handle is made, so the table is published only after it.
        if (globalInit(CURL_GLOBAL_DEFAULT) != CURLE_OK) {
            failure = "nie można uruchomić biblioteki libcurl";
            return;
        }
        loaded = &curl; // kept loaded until the program ends
    });
    // A failure lasts until the program ends, because call_once does not run the loading again.
    if (loaded == nullptr && why != nullptr)
        *why = failure;
    return loaded;
}
