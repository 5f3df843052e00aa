#include "ksef/cert/KsefOnline.h"

#include "ksef/api/KsefHttp.h"
#include "ksef/api/KsefSender.h"

namespace {

// The making of a connection, within the request's own time.
constexpr long kConnectMs = 10000;

} // namespace

KsefOutcome KsefOnline::Run(const KsefSendOptions& options, const std::string& nip, const KsefLogin& login,
                            const std::atomic<bool>* cancel, const Work& work)
{
    KsefOutcome outcome;
    std::string address;
    if (!KsefSender::ResolveAddress(options, &address, &outcome.message))
        return outcome;
    KsefHttp http(options.timeoutMs, kConnectMs, cancel);
    KsefClient client(http, address, options.policy, cancel);
    outcome = login.Authenticate(client, nip);
    if (!outcome.ok) {
        outcome.message = "uwierzytelnianie w KSeF nieudane: " + outcome.message;
        return outcome;
    }
    return work(client);
}
