/*
 * Sends one HTTP request at a time through libcurl, whose functions are reached through a table
 * obtained at run time, and turns the outcome into a KsefHttpResponse. The constructor prepares
 * one curl handle, and each Perform resets and reuses it. During the transfer, callbacks fill the
 * response's body and header fields and watch the cancel flag. A transfer that breaks off is
 * reported as a failure with texts, while a completed one carries its HTTP status, even an error
 * status.
 */
#include "ksef/api/KsefHttp.h"

#include <cctype>
#include <cstdlib>

#include "ksef/api/KsefCurl.h"
#include "ksef/api/KsefNetworkFailure.h"

namespace {

// Target of Collect; tooLarge lets Perform tell a body stopped at the cap from other write errors.
struct Collected {
    std::string* body;
    bool tooLarge = false;
};

size_t Collect(char* data, size_t size, size_t count, void* target)
{
    auto* collected = static_cast<Collected*>(target);
    // Checked before appending, so the body never grows past kMaxAnswer; a body of exactly that
    // size still passes.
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
        // For "Retry-After: 30\r\n" the value is " 30\r\n", first is 1 and last is 2, which leaves
        // "30". A blank value becomes empty.
        value = first == std::string::npos ? std::string() : value.substr(first, last - first + 1);
        if (name == "retry-after") {
            char* end = nullptr;
            long seconds = std::strtol(value.c_str(), &end, 10);
            // Only a whole, non-negative number counts: "30" gives 30, while "30s", an HTTP date
            // or an empty value gives -1.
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
    const KsefCurl* lib = nullptr;
    const char* missing = "curl_easy_init"; // what failed when there is no handle
    CURL* curl = nullptr;
    ~Handle()
    {
        if (curl != nullptr)
            lib->easyCleanup(curl);
    }
};

// Does not report a failed setup; curl then stays null and every Perform answers kNotConnected.
KsefHttp::KsefHttp(long timeoutMs, long connectTimeoutMs, const std::atomic<bool>* cancel)
    : fHandle(new Handle), fTimeoutMs(timeoutMs), fConnectTimeoutMs(connectTimeoutMs), fCancel(cancel)
{
    fHandle->lib = KsefCurl::Get(&fHandle->missing);
    if (fHandle->lib != nullptr)
        fHandle->curl = fHandle->lib->easyInit();
}

KsefHttp::~KsefHttp() = default;

// Blocks until the transfer ends. The curl handle is shared by all calls, so two threads must not
// be in here at once.
KsefHttpResponse KsefHttp::Perform(const KsefHttpRequest& request)
{
    KsefHttpResponse response;
    CURL* curl = fHandle->curl;
    if (curl == nullptr) {
        response.failure = KsefHttpResponse::kNotConnected;
        response.failureText = "Nie można przygotować połączenia z KSeF.";
        response.failureDetail = fHandle->missing;
        return response;
    }
    const KsefCurl& lib = *fHandle->lib;
    // Clears the previous request's options, including pointers to its dead locals, but keeps open
    // connections for reuse.
    lib.easyReset(curl);
    // No "Expect: 100-continue": it costs a round trip (or a second's wait) per request.
    curl_slist* headers = lib.slistAppend(nullptr, "Expect:");
    for (const std::string& header : request.headers)
        headers = lib.slistAppend(headers, header.c_str());
    lib.easySetopt(curl, CURLOPT_URL, request.url.c_str());
    lib.easySetopt(curl, CURLOPT_PROTOCOLS_STR, "http,https");
    // A redirect is returned to the caller as a 3xx answer.
    lib.easySetopt(curl, CURLOPT_FOLLOWLOCATION, 0L);
    lib.easySetopt(curl, CURLOPT_SSL_VERIFYPEER, 1L);
    lib.easySetopt(curl, CURLOPT_SSL_VERIFYHOST, 2L);
    lib.easySetopt(curl, CURLOPT_NOSIGNAL, 1L);
    // libcurl may resend a request by itself when a reused connection proves dead; a new
    // connection for a "once" request avoids that.
    lib.easySetopt(curl, CURLOPT_FRESH_CONNECT, request.once ? 1L : 0L);
    // A request can only shorten the limit: with fTimeoutMs 60000, 5000 gives 5000, but 90000 or 0
    // gives 60000.
    lib.easySetopt(curl, CURLOPT_TIMEOUT_MS,
                     request.timeoutMs > 0 && request.timeoutMs < fTimeoutMs ? request.timeoutMs : fTimeoutMs);
    // A body announced larger than the cap is refused before any of it is read.
    lib.easySetopt(curl, CURLOPT_MAXFILESIZE_LARGE, static_cast<curl_off_t>(KsefHttpResponse::kMaxAnswer));
    lib.easySetopt(curl, CURLOPT_CONNECTTIMEOUT_MS, fConnectTimeoutMs);
    if (fCancel != nullptr) {
        lib.easySetopt(curl, CURLOPT_XFERINFOFUNCTION, Progress);
        lib.easySetopt(curl, CURLOPT_XFERINFODATA, const_cast<std::atomic<bool>*>(fCancel));
        // Progress is not called unless this is switched off.
        lib.easySetopt(curl, CURLOPT_NOPROGRESS, 0L);
    }
    // The environment's proxy settings are not followed: requests go where they are sent.
    lib.easySetopt(curl, CURLOPT_PROXY, "");
    lib.easySetopt(curl, CURLOPT_HTTPHEADER, headers);
    lib.easySetopt(curl, CURLOPT_WRITEFUNCTION, Collect);
    Collected collected{&response.body};
    lib.easySetopt(curl, CURLOPT_WRITEDATA, &collected);
    lib.easySetopt(curl, CURLOPT_HEADERFUNCTION, Header);
    lib.easySetopt(curl, CURLOPT_HEADERDATA, &response);
    if (request.method == "POST") {
        lib.easySetopt(curl, CURLOPT_POST, 1L);
        // libcurl does not copy the body, so it must outlive easyPerform; the explicit size lets
        // it contain zero bytes.
        lib.easySetopt(curl, CURLOPT_POSTFIELDS, request.body.data());
        lib.easySetopt(curl, CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(request.body.size()));
    } else if (request.method == "DELETE")
        lib.easySetopt(curl, CURLOPT_CUSTOMREQUEST, "DELETE");
    else
        lib.easySetopt(curl, CURLOPT_HTTPGET, 1L);
    char said[CURL_ERROR_SIZE] = "";
    lib.easySetopt(curl, CURLOPT_ERRORBUFFER, said);
    CURLcode code = lib.easyPerform(curl);
    // The buffer is a local, and the handle outlives this call.
    lib.easySetopt(curl, CURLOPT_ERRORBUFFER, nullptr);
    lib.slistFreeAll(headers);
    if (code != CURLE_OK) {
        // An announced oversize ends with CURLE_FILESIZE_EXCEEDED; an unannounced one is caught by
        // Collect.
        const bool tooLarge = collected.tooLarge || code == CURLE_FILESIZE_EXCEEDED;
        const KsefNetworkFailure failure = KsefNetworkFailure::Of(code);
        response.failure = tooLarge ? KsefHttpResponse::kTooLarge : failure.kind;
        response.failureText = failure.sentence;
        response.failureDetail = *said != '\0' ? said : lib.easyStrerror(code);
        // Drops the partial body and, unlike clear(), its memory too.
        std::string().swap(response.body);
        return response;
    }
    lib.easyGetinfo(curl, CURLINFO_RESPONSE_CODE, &response.status);
    char* type = nullptr;
    // The string belongs to the curl handle, and is null when the answer had no Content-Type.
    if (lib.easyGetinfo(curl, CURLINFO_CONTENT_TYPE, &type) == CURLE_OK && type != nullptr)
        response.contentType = type;
    return response;
}
