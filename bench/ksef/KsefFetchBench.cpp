// Fetching and storing 10,000 received invoices from the stand-in of KSeF on 127.0.0.1, beside
// the floor of the same HTTP calls (authentication, the export, its status, the package's
// parts) with no decryption, no unpacking, no reading of FA(3) and no storage. Each run
// starts on a fresh data file; the floor's time and the ratio are counters. A fixed number of
// runs, each with one export, keeps within KSeF's limit of exports an hour.
#include <benchmark/benchmark.h>

#include <chrono>
#include <memory>
#include <string>

#include "bench/support/QuietStdout.h"
#include "ksef/api/KsefClient.h"
#include "ksef/api/KsefFetcher.h"
#include "ksef/api/KsefHttp.h"
#include "ksef/api/KsefTime.h"
#include "tests/ksefapi/KsefDataFile.h"
#include "tests/ksefapi/StandIn.h"

namespace {

const int kInvoices = 10000;
// Within one window of the export (three months), so each run asks for one export.
const char* const kSince = "2026-11-01";

KsefRetryPolicy FastPolicy()
{
    KsefRetryPolicy policy;
    policy.pollIntervalMs = 1;
    policy.firstBackoffMs = 10;
    return policy;
}

StandIn& TheStandIn()
{
    static std::unique_ptr<StandIn> standIn;
    if (!standIn) {
        StandIn::Options options;
        options.received = kInvoices;
        options.packageLimit = kInvoices + 1;
        options.receivedSince = kSince;
        options.maxRequests = 100000;
        standIn = std::make_unique<StandIn>(options);
    }
    return *standIn;
}

double Milliseconds(std::chrono::steady_clock::time_point start)
{
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
}

// The program's way, from the login to the last invoice stored.
bool FetchAll(size_t* stored)
{
    KsefDataFile data;
    QuietStdout quiet;
    KsefFetchOptions options;
    options.dataFile = data.Path();
    options.apiAddress = TheStandIn().Address();
    options.from = kSince;
    options.policy = FastPolicy();
    KsefFetcher fetcher(options, StandIn::kToken, nullptr);
    std::string error;
    const bool ran = fetcher.Run(&error);
    *stored = fetcher.GetSummary().stored;
    if (!ran)
        std::fprintf(stderr, "fetch: %s\n", error.c_str());
    return ran;
}

// The same calls, their answers only received.
bool FloorCalls(size_t* bytes)
{
    KsefHttp http(60000, 10000);
    KsefClient client(http, TheStandIn().Address(), FastPolicy());
    if (!client.Authenticate(KsefDataFile::kSellerNip, StandIn::kToken).ok)
        return false;
    int64_t from = 0;
    KsefTime::PolishMidnight(kSince, &from);
    KsefExportQuery query;
    query.from = KsefTime::Format(from);
    KsefExportKey key;
    std::string reference;
    KsefExportStatus status;
    if (!client.StartExport(query, &key, &reference).ok)
        return false;
    do {
        if (!client.ExportStatus(reference, &status).ok)
            return false;
    } while (status.InProgress() && client.Wait(1));
    *bytes = 0;
    for (const KsefPackagePart& part : status.parts) {
        KsefHttpResponse response = http.Perform(KsefHttpRequest{"GET", part.url, {}, "", false});
        if (response.status != 200)
            return false;
        *bytes += response.body.size();
    }
    return status.code == 200;
}

void BM_Fetch10000(benchmark::State& state)
{
    if (!TheStandIn().Started()) {
        state.SkipWithError("the stand-in did not start");
        return;
    }
    size_t bytes = 0, stored = 0;
    FloorCalls(&bytes); // the stand-in makes its package once; neither side pays for that
    double fetchMs = 0, floorMs = 0;
    for (auto _ : state) {
        auto start = std::chrono::steady_clock::now();
        if (!FetchAll(&stored) || stored != size_t(kInvoices)) {
            state.SkipWithError("the fetch did not store every invoice");
            return;
        }
        fetchMs = Milliseconds(start);
        state.SetIterationTime(fetchMs / 1000.0);
        start = std::chrono::steady_clock::now();
        if (!FloorCalls(&bytes)) {
            state.SkipWithError("the floor's calls failed");
            return;
        }
        floorMs = Milliseconds(start);
    }
    state.counters["floor_ms"] = floorMs;
    state.counters["ratio"] = fetchMs / floorMs;
    state.counters["package_bytes"] = double(bytes);
    state.counters["us_per_invoice"] = fetchMs * 1000.0 / kInvoices;
}

BENCHMARK(BM_Fetch10000)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(1)->Repetitions(3)->ReportAggregatesOnly(true);

} // namespace

BENCHMARK_MAIN();
