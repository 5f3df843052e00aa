#pragma once
#include <string>
#include <vector>

// One HTTP exchange with KSeF.
struct KsefHttpRequest {
    std::string method; // "GET" or "POST"
    std::string url;
    std::vector<std::string> headers; // "Name: value"
    std::string body;
    // On a connection of its own: libcurl silently repeats a request whose kept-alive
    // connection died before an answer, which must never happen to one sent once.
    bool once = false;
};

struct KsefHttpResponse {
    // kNone: an answer came (status is set). kNotConnected: the request never left this
    // machine (no connection could be made), so KSeF surely did not get it. kTimeout and
    // kDropped: the request may have reached KSeF, its answer did not arrive.
    enum Failure { kNone, kNotConnected, kTimeout, kDropped, kRefused };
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
