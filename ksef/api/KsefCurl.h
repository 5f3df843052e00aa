#pragma once
#include <curl/curl.h>

// libcurl, loaded by the first request instead of with the program: the program's start
// does not wait for it and the many libraries it brings, which only KSeF work uses.
// Initialised once (curl_global_init) when loaded; usable from any thread after Get().
struct KsefCurl {
    CURL* (*easyInit)();
    void (*easyCleanup)(CURL*);
    void (*easyReset)(CURL*);
    CURLcode (*easySetopt)(CURL*, CURLoption, ...);
    CURLcode (*easyPerform)(CURL*);
    CURLcode (*easyGetinfo)(CURL*, CURLINFO, ...);
    const char* (*easyStrerror)(CURLcode);
    curl_slist* (*slistAppend)(curl_slist*, const char*);
    void (*slistFreeAll)(curl_slist*);

    // The system's libcurl, or null when it cannot be loaded (the reason in *why when given).
    static const KsefCurl* Get(const char** why = nullptr);
};
