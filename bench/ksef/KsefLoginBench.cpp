// Logging into the stand-in of KSeF on 127.0.0.1 with the firm's KSeF certificate (an
// AuthTokenRequest signed XAdES, EC P-256 and RSA 2048) beside the floor of the same run:
// the token login, the same requests but for the signed document (target: at most 1.2×).
// Real time, a fixed count of logins (the stand-in stops after a request limit); and the
// signing alone, for what of it is the client's own.
#include <benchmark/benchmark.h>

#include <ctime>
#include <memory>

#include "ksef/api/KsefClient.h"
#include "ksef/api/KsefHttp.h"
#include "ksef/cert/KsefCredentialFile.h"
#include "ksef/cert/KsefXadesSigner.h"
#include "tests/ksefapi/StandIn.h"
#include "tests/ksefcert/TestCertificates.h"

namespace {

const int kLogins = 150;
// The NIP the stand-in's certificates are issued for, and the token's.
const char* const kNip = "7790000008";

// One stand-in and the firm's certificates, for every benchmark of the run.
struct Ksef {
    TestCertificates certificates;
    std::unique_ptr<StandIn> standIn;
    KsefCredential ec, rsa;

    Ksef()
    {
        StandIn::Options options;
        options.caDir = certificates.CaDir();
        options.maxRequests = 100000;
        standIn = std::make_unique<StandIn>(options);
        TestCertificates::Recipe recipe;
        ec = Load(certificates.Make("ec", recipe));
        recipe.key = "rsa";
        rsa = Load(certificates.Make("rsa", recipe));
    }

    static KsefCredential Load(const TestCertificates::Made& made)
    {
        KsefCredentialFiles files;
        files.certificatePath = made.crt;
        files.keyPath = made.key;
        KsefCredential credential;
        std::string error;
        KsefCredentialFile::Read(files, TestCertificates::kPassword, &credential, &error);
        return credential;
    }

    static Ksef& Get()
    {
        static Ksef ksef;
        return ksef;
    }
};

KsefRetryPolicy Policy()
{
    KsefRetryPolicy policy;
    policy.pollIntervalMs = 1;
    policy.firstBackoffMs = 10;
    return policy;
}

template <typename Login> void RunLogins(benchmark::State& state, Login login)
{
    Ksef& ksef = Ksef::Get();
    if (!ksef.standIn->Started() || !ksef.ec.IsLoaded() || !ksef.rsa.IsLoaded()) {
        state.SkipWithError("no stand-in or no certificates");
        return;
    }
    KsefHttp http;
    for (auto _ : state) {
        KsefClient client(http, ksef.standIn->Address(), Policy());
        const KsefOutcome outcome = login(client, ksef);
        if (!outcome.ok)
            state.SkipWithError(outcome.message.c_str());
    }
}

// The floor: a KSeF token, encrypted RSA-OAEP for the challenge.
void BM_Floor_TokenLogin(benchmark::State& state)
{
    RunLogins(state, [](KsefClient& client, Ksef&) { return client.Authenticate(kNip, StandIn::kToken); });
}

void BM_CertificateLogin_EcP256(benchmark::State& state)
{
    RunLogins(state, [](KsefClient& client, Ksef& ksef) {
        return client.AuthenticateWithCertificate(kNip, ksef.ec);
    });
}

void BM_CertificateLogin_Rsa2048(benchmark::State& state)
{
    RunLogins(state, [](KsefClient& client, Ksef& ksef) {
        return client.AuthenticateWithCertificate(kNip, ksef.rsa);
    });
}

// The client's own work of a certificate login: the document built and signed.
void BM_SignAuthRequest(benchmark::State& state, bool rsa)
{
    Ksef& ksef = Ksef::Get();
    KsefAuthRequest request;
    request.challenge = "20270102-CR-0123456789-ABCDEF0123-45";
    request.contextNip = kNip;
    request.signingTime = static_cast<long long>(std::time(nullptr));
    for (auto _ : state) {
        std::string xml, error;
        if (!KsefXadesSigner::SignAuthRequest(request, rsa ? ksef.rsa : ksef.ec, &xml, &error))
            state.SkipWithError(error.c_str());
        benchmark::DoNotOptimize(xml);
    }
}

} // namespace

BENCHMARK(BM_Floor_TokenLogin)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(kLogins)->Repetitions(5);
BENCHMARK(BM_CertificateLogin_EcP256)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(kLogins)->Repetitions(5);
BENCHMARK(BM_CertificateLogin_Rsa2048)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(kLogins)->Repetitions(5);
BENCHMARK_CAPTURE(BM_SignAuthRequest, EcP256, false)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_SignAuthRequest, Rsa2048, true)->Unit(benchmark::kMicrosecond);

BENCHMARK_MAIN();
