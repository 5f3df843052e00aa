#pragma once
#include <atomic>
#include <memory>

#include "ksef/api/KsefTransport.h"

// KsefTransport through libcurl: HTTPS with the peer's certificate and host name always
// verified, http and https only, no redirects followed, one connection kept alive between
// requests. One instance per thread.
class KsefHttp : public KsefTransport {
public:
    // timeoutMs bounds each whole request; connectTimeoutMs the making of a connection.
    // A request in flight when *cancel turns true is cut off at once (kDropped: it may
    // have reached KSeF), so a quit never waits for a slow answer.
    explicit KsefHttp(long timeoutMs = 60000, long connectTimeoutMs = 10000,
                      const std::atomic<bool>* cancel = nullptr);
    ~KsefHttp() override;
    KsefHttp(const KsefHttp&) = delete;
    KsefHttp& operator=(const KsefHttp&) = delete;

    KsefHttpResponse Perform(const KsefHttpRequest& request) override;

private:
    struct Handle;
    std::unique_ptr<Handle> fHandle;
    long fTimeoutMs;
    long fConnectTimeoutMs;
    const std::atomic<bool>* fCancel;
};
