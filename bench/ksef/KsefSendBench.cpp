// Sending 100 invoices in one session to the stand-in of KSeF on 127.0.0.1, beside the
// floor of the same HTTP calls with no crypto and no XML (a second stand-in in plain mode),
// each round timing both (wall time: the work waits on the network), and the crypto and XML
// of one invoice on its own: the client's own work per invoice must stay a small part of
// the whole. A fixed number of rounds keeps the stand-ins within their request limits.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <ctime>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "bench/support/QuietStdout.h"
#include "ksef/Fa3Builder.h"
#include "ksef/KsefReader.h"
#include "ksef/api/KsefCrypto.h"
#include "ksef/api/KsefHttp.h"
#include "ksef/api/KsefSender.h"
#include "store/dbSQL.h"
#include "tests/ksefapi/KsefDataFile.h"
#include "tests/ksefapi/StandIn.h"

using nlohmann::json;

namespace {

const int kInvoices = 100;

KsefRetryPolicy FastPolicy()
{
    KsefRetryPolicy policy;
    policy.pollIntervalMs = 1;
    policy.listIntervalMs = 1;
    policy.firstBackoffMs = 10;
    return policy;
}

StandIn::Options StandInOptions(bool plain)
{
    StandIn::Options options;
    options.plain = plain;
    options.maxRequests = 2000000; // the library runs the floor many hundred times
    return options;
}

// 100 invoices; each round numbers them anew, so KSeF sees no duplicates.
struct Invoices {
    KsefDataFile file;
    int round = 0;

    Invoices()
    {
        for (int id = 1; id <= kInvoices; id++)
            file.AddInvoice(id);
    }

    void NextRound()
    {
        round++;
        // Emptying ksef_invoices keeps a round from starting with rows of the one before. In round
        // 2 invoice 7 gets the number '7/R2'.
        file.Sql("DELETE FROM ksef_invoices; UPDATE documents SET numer = id || '/R" + std::to_string(round) + "'");
    }

    // Fills `*seller`, which must not be null, and returns the invoices by value, so they outlive
    // the database opened here.
    std::vector<KsefInvoice> Read(KsefSeller* seller)
    {
        dbSQL db(file.Path(), dbSQL::kReadOnly);
        KsefReader reader(db);
        KsefReader::Selection all;
        all.all = true;
        std::vector<KsefInvoice> invoices;
        std::vector<int64_t> missing;
        std::string error;
        reader.ReadSeller(seller, &error);
        reader.ReadInvoices(all, &invoices, &missing, &error);
        return invoices;
    }
};

// One request of the floor; false when the stand-in did not answer 2xx.
bool Call(KsefHttp& http, const std::string& base, const char* method, const std::string& path,
          const std::string& bearer, const std::string& body, json* answer)
{
    // The fields are filled by position, so their order must match KsefHttpRequest.
    KsefHttpRequest request{method, base + path, {"Accept: application/json"}, body, false};
    // The std::string makes this compare text; `==` on two char pointers would compare addresses.
    if (std::string(method) == "POST")
        request.headers.push_back("Content-Type: application/json");
    if (!bearer.empty())
        request.headers.push_back("Authorization: Bearer " + bearer);
    KsefHttpResponse response = http.Perform(request);
    // With `false` as the last argument a body that is not JSON gives a discarded value instead of
    // throwing. The result of Call depends on the transport and the status, not on the body.
    if (answer != nullptr)
        *answer = json::parse(response.body, nullptr, false);
    return response.failure == KsefHttpResponse::kNone && response.status >= 200 && response.status < 300;
}

// The floor's bodies of one round: the XML built beforehand, nothing encrypted.
std::vector<json> FloorBodies(Invoices& invoices)
{
    KsefSeller seller;
    std::vector<KsefInvoice> stored = invoices.Read(&seller);
    Fa3Builder builder(seller, Fa3Builder::Options::At(std::time(nullptr)));
    std::vector<json> bodies;
    for (const KsefInvoice& invoice : stored) {
        std::string xml, reason;
        builder.Build(invoice, &xml, &reason);
        std::string hash = KsefCrypto::Base64(KsefCrypto::Sha256(xml));
        bodies.push_back({{"invoiceHash", hash}, {"invoiceSize", xml.size()}, {"encryptedInvoiceHash", hash},
                          {"encryptedInvoiceSize", xml.size()},
                          {"encryptedInvoiceContent", KsefCrypto::Base64(xml)}, {"offlineMode", false}});
    }
    return bodies;
}

// The floor: the sender's HTTP calls, in the same order and with bodies of the same
// kind, to the plain stand-in at base. False when a request failed.
bool FloorRound(KsefHttp& http, const std::string& base, const std::vector<json>& bodies)
{
    json answer, challenge, started, tokens, session;
    bool ok = Call(http, base, "GET", "/security/public-key-certificates", "", "", &answer) &&
              Call(http, base, "POST", "/auth/challenge", "", "{}", &challenge);
    std::string sealed = KsefCrypto::Base64(std::string(StandIn::kToken) + "|" +
                                            std::to_string(challenge.value("timestampMs", 0LL)));
    ok = ok && Call(http, base, "POST", "/auth/ksef-token", "",
                    json{{"challenge", challenge.value("challenge", "")},
                         {"contextIdentifier", {{"type", "Nip"}, {"value", KsefDataFile::kSellerNip}}},
                         {"encryptedToken", sealed}}
                        .dump(),
                    &started);
    const std::string operation = ok ? started["authenticationToken"].value("token", "") : "";
    ok = ok && Call(http, base, "GET", "/auth/" + started.value("referenceNumber", ""), operation, "", &answer) &&
         Call(http, base, "POST", "/auth/token/redeem", operation, "", &tokens);
    const std::string access = ok ? tokens["accessToken"].value("token", "") : "";
    json open = {{"formCode", {{"systemCode", "FA (3)"}, {"schemaVersion", "1-0E"}, {"value", "FA"}}},
                 {"encryption", {{"encryptedSymmetricKey", "AA=="}, {"initializationVector", "AA=="}}}};
    ok = ok && Call(http, base, "POST", "/sessions/online", access, open.dump(), &session);
    const std::string sessionPath = "/sessions/online/" + session.value("referenceNumber", "");
    std::vector<std::string> references;
    for (const json& body : bodies) {
        ok = ok && Call(http, base, "POST", sessionPath + "/invoices", access, body.dump(), &answer);
        references.push_back(answer.value("referenceNumber", ""));
    }
    const std::string statusPath = "/sessions/" + session.value("referenceNumber", "") + "/invoices/";
    for (const std::string& reference : references)
        ok = ok && Call(http, base, "GET", statusPath + reference, access, "", &answer);
    ok = ok && Call(http, base, "POST", sessionPath + "/close", access, "", nullptr);
    for (const std::string& reference : references)
        ok = ok && Call(http, base, "GET", statusPath + reference + "/upo", access, "", nullptr);
    return ok;
}

using Clock = std::chrono::steady_clock;

double Seconds(Clock::time_point start)
{
    return std::chrono::duration<double>(Clock::now() - start).count();
}

// The program's way, the sender with everything it does, then the floor, in each round.
void BM_Send100InOneSession(benchmark::State& state)
{
    StandIn standIn(StandInOptions(false));
    StandIn plainStandIn(StandInOptions(true));
    Invoices invoices;
    Invoices floorInvoices;
    std::vector<int64> ids;
    for (int id = 1; id <= kInvoices; id++)
        ids.push_back(id);
    KsefHttp http;
    QuietStdout quiet;
    double floorSeconds = 0, sendSeconds = 0;
    for (auto _ : state) {
        invoices.NextRound();
        auto start = Clock::now();
        KsefSendOptions options;
        options.dataFile = invoices.file.Path();
        options.apiAddress = standIn.Address();
        options.ids = ids;
        options.policy = FastPolicy();
        KsefSender sender(options, StandIn::kToken, nullptr);
        std::string error;
        if (!sender.Run(&error) || sender.GetSummary().accepted != kInvoices)
            state.SkipWithError(("send failed: " + error).c_str());
        state.SetIterationTime(Seconds(start));
        sendSeconds += Seconds(start);

        floorInvoices.NextRound();
        const std::vector<json> bodies = FloorBodies(floorInvoices);
        start = Clock::now();
        if (!FloorRound(http, plainStandIn.Address(), bodies))
            state.SkipWithError("a floor request failed");
        floorSeconds += Seconds(start);
    }
    state.counters["invoices"] = kInvoices;
    state.counters["floor_ms"] = floorSeconds * 1000.0 / double(state.iterations());
    state.counters["ratio"] = sendSeconds / floorSeconds;
}

// What the client itself does for one invoice: the FA(3) document, its hash, the AES
// encryption, the encrypted file's hash and the Base64 of the request.
void BM_CryptoAndXmlOfOneInvoice(benchmark::State& state)
{
    Invoices invoices;
    KsefSeller seller;
    std::vector<KsefInvoice> stored;
    {
        // The inner block silences the store while reading and gives standard output back before
        // the loop.
        QuietStdout quiet;
        stored = invoices.Read(&seller);
    }
    std::string key, iv;
    // 32 bytes make an AES-256 key, and 16 are the AES block size that CBC needs for its IV. Both
    // are made once, so generating them is not timed.
    KsefCrypto::Random(32, &key);
    KsefCrypto::Random(16, &iv);
    size_t next = 0;
    for (auto _ : state) {
        Fa3Builder builder(seller, Fa3Builder::Options::At(std::time(nullptr)));
        std::string xml, reason, cipher;
        // Walks through the stored invoices and wraps around: with 100 of them, iteration 101
        // takes the first again. `stored` must not be empty, or the modulo divides by zero.
        builder.Build(stored[next++ % stored.size()], &xml, &reason);
        KsefCrypto::AesCbcEncrypt(key, iv, xml, &cipher);
        // Joining the three results into one string that DoNotOptimize receives keeps the compiler
        // from dropping any of the work.
        std::string body = KsefCrypto::Base64(KsefCrypto::Sha256(xml)) + KsefCrypto::Base64(KsefCrypto::Sha256(cipher)) +
                           KsefCrypto::Base64(cipher);
        benchmark::DoNotOptimize(body);
    }
}

} // namespace

BENCHMARK(BM_Send100InOneSession)
    ->Unit(benchmark::kMillisecond)
    ->UseManualTime()
    ->Iterations(5)
    ->Repetitions(3);
BENCHMARK(BM_CryptoAndXmlOfOneInvoice)->Unit(benchmark::kMicrosecond);

// The library's own main is enough here, because QuietStdout silences the store inside the
// benchmarks and the figures can go to standard output.
BENCHMARK_MAIN();
