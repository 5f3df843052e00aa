#pragma once
#include <memory>

#include "ksef/api/KsefTransport.h"

// KsefTransport through libcurl: HTTPS with the peer's certificate and host name always
// verified, http and https only, no redirects followed, one connection kept alive between
// requests. One instance per thread.
class KsefHttp : public KsefTransport {
public:
    // timeoutMs bounds each whole request; connectTimeoutMs the making of a connection.
    explicit KsefHttp(long timeoutMs = 60000, long connectTimeoutMs = 10000);
    ~KsefHttp() override;
    KsefHttp(const KsefHttp&) = delete;
    KsefHttp& operator=(const KsefHttp&) = delete;

    KsefHttpResponse Perform(const KsefHttpRequest& request) override;

private:
    struct Handle;
    std::unique_ptr<Handle> fHandle;
    long fTimeoutMs;
    long fConnectTimeoutMs;
};
