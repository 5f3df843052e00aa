#include "ksef/api/KsefHttp.h"

#include <curl/curl.h>

#include <cctype>
#include <cstdlib>
#include <mutex>

#include "ksef/api/KsefNetworkFailure.h"

namespace {

std::once_flag sGlobalInit;

struct Collected {
    std::string* body;
    bool tooLarge = false;
};

size_t Collect(char* data, size_t size, size_t count, void* target)
{
    auto* collected = static_cast<Collected*>(target);
    if (collected->body->size() + size * count > KsefHttpResponse::kMaxAnswer) {
        collected->tooLarge = true;
        return 0; // ends the transfer with an error
    }
    collected->body->append(data, size * count);
    return size * count;
}

// Keeps the headers KSeF's answers carry that the client reads.
size_t Header(char* data, size_t size, size_t count, void* target)
{
    auto* response = static_cast<KsefHttpResponse*>(target);
    std::string line(data, size * count);
    size_t colon = line.find(':');
    if (colon != std::string::npos) {
        std::string name = line.substr(0, colon);
        for (char& c : name)
            c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        std::string value = line.substr(colon + 1);
        size_t first = value.find_first_not_of(" \t");
        size_t last = value.find_last_not_of(" \t\r\n");
        value = first == std::string::npos ? std::string() : value.substr(first, last - first + 1);
        if (name == "retry-after") {
            char* end = nullptr;
            long seconds = std::strtol(value.c_str(), &end, 10);
            response->retryAfter = end != value.c_str() && *end == '\0' && seconds >= 0 ? seconds : -1;
        } else if (name == "x-ms-meta-hash")
            response->metaHash = value;
    }
    return size * count;
}

// Called by libcurl while a transfer runs; non-zero ends it.
int Progress(void* cancel, curl_off_t, curl_off_t, curl_off_t, curl_off_t)
{
    return cancel != nullptr && static_cast<const std::atomic<bool>*>(cancel)->load() ? 1 : 0;
}

} // namespace

struct KsefHttp::Handle {
    CURL* curl = nullptr;
    ~Handle() { curl_easy_cleanup(curl); }
};

KsefHttp::KsefHttp(long timeoutMs, long connectTimeoutMs, const std::atomic<bool>* cancel)
    : fHandle(new Handle), fTimeoutMs(timeoutMs), fConnectTimeoutMs(connectTimeoutMs), fCancel(cancel)
{
    std::call_once(sGlobalInit, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
    fHandle->curl = curl_easy_init();
}

KsefHttp::~KsefHttp() = default;

KsefHttpResponse KsefHttp::Perform(const KsefHttpRequest& request)
{
    KsefHttpResponse response;
    CURL* curl = fHandle->curl;
    if (curl == nullptr) {
        response.failure = KsefHttpResponse::kNotConnected;
        response.failureText = "Nie można przygotować połączenia z KSeF.";
        response.failureDetail = "curl_easy_init";
        return response;
    }
    curl_easy_reset(curl);
    // No "Expect: 100-continue": it costs a round trip (or a second's wait) per request.
    curl_slist* headers = curl_slist_append(nullptr, "Expect:");
    for (const std::string& header : request.headers)
        headers = curl_slist_append(headers, header.c_str());
    curl_easy_setopt(curl, CURLOPT_URL, request.url.c_str());
    curl_easy_setopt(curl, CURLOPT_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(curl, CURLOPT_FOLLOWLOCATION, 0L);
    curl_easy_setopt(curl, CURLOPT_SSL_VERIFYPEER, 1L);
    curl_easy_setopt(curl, CURLOPT_SSL_VERIFYHOST, 2L);
    curl_easy_setopt(curl, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(curl, CURLOPT_FRESH_CONNECT, request.once ? 1L : 0L);
    curl_easy_setopt(curl, CURLOPT_TIMEOUT_MS,
                     request.timeoutMs > 0 && request.timeoutMs < fTimeoutMs ? request.timeoutMs : fTimeoutMs);
    // A body announced larger than the cap is refused before any of it is read.
    curl_easy_setopt(curl, CURLOPT_MAXFILESIZE_LARGE, static_cast<curl_off_t>(KsefHttpResponse::kMaxAnswer));
    curl_easy_setopt(curl, CURLOPT_CONNECTTIMEOUT_MS, fConnectTimeoutMs);
    if (fCancel != nullptr) {
        curl_easy_setopt(curl, CURLOPT_XFERINFOFUNCTION, Progress);
        curl_easy_setopt(curl, CURLOPT_XFERINFODATA, const_cast<std::atomic<bool>*>(fCancel));
        curl_easy_setopt(curl, CURLOPT_NOPROGRESS, 0L);
    }
    // The environment's proxy settings are not followed: requests go where they are sent.
    curl_easy_setopt(curl, CURLOPT_PROXY, "");
    curl_easy_setopt(curl, CURLOPT_HTTPHEADER, headers);
    curl_easy_setopt(curl, CURLOPT_WRITEFUNCTION, Collect);
    Collected collected{&response.body};
    curl_easy_setopt(curl, CURLOPT_WRITEDATA, &collected);
    curl_easy_setopt(curl, CURLOPT_HEADERFUNCTION, Header);
    curl_easy_setopt(curl, CURLOPT_HEADERDATA, &response);
    if (request.method == "POST") {
        curl_easy_setopt(curl, CURLOPT_POST, 1L);
        curl_easy_setopt(curl, CURLOPT_POSTFIELDS, request.body.data());
        curl_easy_setopt(curl, CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(request.body.size()));
    } else if (request.method == "DELETE")
        curl_easy_setopt(curl, CURLOPT_CUSTOMREQUEST, "DELETE");
    else
        curl_easy_setopt(curl, CURLOPT_HTTPGET, 1L);
    char said[CURL_ERROR_SIZE] = "";
    curl_easy_setopt(curl, CURLOPT_ERRORBUFFER, said);
    CURLcode code = curl_easy_perform(curl);
    curl_easy_setopt(curl, CURLOPT_ERRORBUFFER, nullptr);
    curl_slist_free_all(headers);
    if (code != CURLE_OK) {
        const bool tooLarge = collected.tooLarge || code == CURLE_FILESIZE_EXCEEDED;
        const KsefNetworkFailure failure = KsefNetworkFailure::Of(code);
        response.failure = tooLarge ? KsefHttpResponse::kTooLarge : failure.kind;
        response.failureText = failure.sentence;
        response.failureDetail = *said != '\0' ? said : curl_easy_strerror(code);
        std::string().swap(response.body);
        return response;
    }
    curl_easy_getinfo(curl, CURLINFO_RESPONSE_CODE, &response.status);
    char* type = nullptr;
    if (curl_easy_getinfo(curl, CURLINFO_CONTENT_TYPE, &type) == CURLE_OK && type != nullptr)
        response.contentType = type;
    return response;
}
