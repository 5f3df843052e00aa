#pragma once
#include <atomic>
#include <functional>
#include <string>

#include "ksef/api/KsefClient.h"
#include "ksef/cert/KsefLogin.h"

struct KsefSendOptions;

// Logs into KSeF where options say (its environment or address, its policy and time
// bounds) as the firm with NIP nip, then runs work with the client; on the caller's
// thread (a worker in the windows). A cancel cuts it short. The outcome is the login's
// when it failed, else the work's.
class KsefOnline {
public:
    using Work = std::function<KsefOutcome(KsefClient& client)>;

    static KsefOutcome Run(const KsefSendOptions& options, const std::string& nip, const KsefLogin& login,
                           const std::atomic<bool>* cancel, const Work& work);
};
