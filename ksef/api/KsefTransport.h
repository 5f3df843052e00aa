#pragma once
#include <string>
#include <vector>

// One HTTP exchange with KSeF.
struct KsefHttpRequest {
    std::string method; // "GET", "POST" or "DELETE"
    std::string url;
    std::vector<std::string> headers; // "Name: value"
    std::string body;
    // On a connection of its own: libcurl silently repeats a request whose kept-alive
    // connection died before an answer, which must never happen to one sent once.
    bool once = false;
    long timeoutMs = 0; // the whole request, when shorter than the transport's own
};

struct KsefHttpResponse {
    // kNone: an answer came (status is set). kNotConnected: the request never left this
    // machine (no connection could be made), so KSeF surely did not get it. kTimeout and
    // kDropped: the request may have reached KSeF, its answer did not arrive. kTooLarge:
    // the answer passed kMaxAnswer and was not taken (the request did reach the server).
    enum Failure { kNone, kNotConnected, kTimeout, kDropped, kRefused, kTooLarge };
    // No answer of KSeF's documentation comes near it: an answer is held in memory only
    // up to this size, so a hostile server cannot make the program hold gigabytes.
    static constexpr size_t kMaxAnswer = 1024 * 1024;
    Failure failure = kNone;
    std::string failureText;   // Polish, for the user
    std::string failureDetail; // the library's own words
    long status = 0;
    std::string body;
    std::string contentType;
    long retryAfter = -1;   // seconds, from Retry-After; -1 when absent
    std::string metaHash;   // x-ms-meta-hash
};

// Carries requests; KsefHttp over the network, test doubles in tests.
class KsefTransport {
public:
    virtual ~KsefTransport() = default;
    virtual KsefHttpResponse Perform(const KsefHttpRequest& request) = 0;
};
