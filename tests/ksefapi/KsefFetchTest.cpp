// Fetching the invoices the firm receives from the stand-in of KSeF: a first fetch over
// several packages, a second one that adds nothing, a kill mid-fetch and the resume, KSeF's
// limits kept, faults on the way, and a file that is not FA(3) kept and marked.
#include <gtest/gtest.h>

#include <signal.h>

#include <algorithm>
#include <chrono>
#include <set>
#include <thread>

#include "KsefDataFile.h"
#include "KsefTool.h"
#include "StandIn.h"
#include "ksef/api/KsefCrypto.h"
#include "ksef/api/KsefFetcher.h"
#include "ksef/api/KsefTime.h"
#include "store/ReceivedRegister.h"
#include "store/dbSQL.h"

namespace {

KsefFetchOptions OptionsFor(const StandIn& standIn, const KsefDataFile& data)
{
    KsefFetchOptions options;
    options.dataFile = data.Path();
    options.environment = "test";
    options.apiAddress = standIn.Address();
    options.policy.firstBackoffMs = 50;
    options.policy.pollIntervalMs = 50;
    options.timeoutMs = 20000;
    return options;
}

struct Fetched {
    bool ok = false;
    std::string error;
    KsefFetcher::Summary summary;
    std::vector<KsefFetchProgress> news;
};

Fetched Fetch(const KsefFetchOptions& options)
{
    Fetched fetched;
    KsefFetcher fetcher(options, StandIn::kToken,
                        [&fetched](const KsefFetchProgress& progress) { fetched.news.push_back(progress); });
    fetched.ok = fetcher.Run(&fetched.error);
    fetched.summary = fetcher.GetSummary();
    return fetched;
}

StandIn::Options Received(int count, int packageLimit, std::vector<std::string> faults = {})
{
    StandIn::Options options;
    options.received = count;
    options.packageLimit = packageLimit;
    // Small parts of 16 × 1024 = 16384 bytes, so that a package is split into several and a fault
    // can hit one part among others.
    options.partSize = 16 * 1024;
    options.faults = std::move(faults);
    return options;
}

// Requests of method whose path starts with path.
size_t Requests(const StandIn& standIn, const std::string& method, const std::string& path)
{
    // No quote follows path, so it matches as a prefix. A caller that wants the whole path ends it
    // with a quote itself, as the tests do for /invoices/exports to leave out the status requests
    // below it.
    const std::string call = "\"method\": \"" + method + "\", \"path\": \"" + path;
    size_t count = 0;
    for (const std::string& line : standIn.Events("request"))
        count += line.find(call) != std::string::npos ? 1 : 0;
    return count;
}

// The "from" of every export the stand-in was asked for, in order.
std::vector<std::string> ExportStarts(const StandIn& standIn)
{
    std::vector<std::string> starts;
    for (const std::string& line : standIn.Events("export")) {
        const size_t at = line.find("\"start\": \"");
        // An export without a start gives an empty text instead of being skipped, so position n
        // here is still export n in Events. The searched key is 10 characters long, hence at + 10.
        starts.push_back(at == std::string::npos ? "" : line.substr(at + 10, line.find('"', at + 10) - at - 10));
    }
    return starts;
}

std::string Count(const KsefDataFile& data)
{
    // Rows and distinct KSeF numbers side by side: 2000|2000 means that nothing is missing and
    // nothing is stored twice.
    return data.Value("SELECT count(*) || '|' || count(DISTINCT ksef_number) FROM ksef_received");
}

class KsefFetchTest : public ::testing::Test {
protected:
    void Start(const StandIn::Options& options)
    {
        fStandIn = std::make_unique<StandIn>(options);
        ASSERT_TRUE(fStandIn->Started());
    }

    KsefDataFile fData;
    std::unique_ptr<StandIn> fStandIn;
};

TEST_F(KsefFetchTest, AFirstFetchOfTwoThousandOverSeveralPackagesThenASecondAddsNothing)
{
    Start(Received(2000, 300));
    Fetched first = Fetch(OptionsFor(*fStandIn, fData));
    ASSERT_TRUE(first.ok) << first.error;
    EXPECT_TRUE(first.summary.complete);
    EXPECT_EQ(Count(fData), "2000|2000");
    EXPECT_EQ(first.summary.stored, 2000u);
    // Windows of three months from 1 February, each in packages of 300 at most; a truncated
    // package's last invoice starts the next one, so it comes twice and is stored once.
    EXPECT_GE(first.summary.packages, (2000u + 299u) / 300u);
    // Whatever was found beyond the 2000 distinct invoices is a repeat from a package boundary and
    // must count as known, not as stored: with 2010 found, 10 are known.
    EXPECT_EQ(first.summary.known, first.summary.found - 2000);
    // Poland is one hour ahead of UTC in winter, so 1 February at 00:00 is 31 January at 23:00
    // UTC.
    EXPECT_EQ(ExportStarts(*fStandIn).front(), "2026-01-31T23:00:00.000+00:00") << "midnight in Poland";
    EXPECT_EQ(Requests(*fStandIn, "GET", "/storage/"), fStandIn->Events("part").size());
    EXPECT_GT(fStandIn->Events("part").size(), first.summary.packages) << "packages of several parts";
    EXPECT_TRUE(fStandIn->Events("limit").empty()) << "KSeF's limits were kept";
    // "Faktura n z m": every invoice found once, m the invoices of the packages so far.
    ASSERT_EQ(first.news.size(), first.summary.found);
    EXPECT_EQ(first.news.back().index, first.summary.found);
    EXPECT_EQ(first.news.back().total, first.summary.found);
    // The one file that is not FA(3): kept with KSeF's bytes (their hash is KSeF's), marked.
    EXPECT_EQ(first.summary.marked, 1u);
    // The zero byte found in xml shows that the broken file was stored as it came, not cut at that
    // byte or tidied.
    EXPECT_EQ(fData.Value("SELECT (problem LIKE 'plik nie jest poprawnym XML%') || '|' || (instr(xml, x'00') > 0) || "
                          "'|' || invoice_number || '|' || kind FROM ksef_received WHERE problem <> ''"),
              "1|1|FV/2026/1334|VAT")
        << "what the file cannot say comes from KSeF's list";
    EXPECT_EQ(fData.Value("SELECT count(*) FROM ksef_received WHERE kind='KOR'"), "1");
    EXPECT_EQ(fData.Value("SELECT count(*) FROM ksef_received WHERE currency='EUR'"), "1");
    const std::string continuation = fData.Value("SELECT continuation FROM ksef_fetch_state");
    int64_t reached = 0;
    ASSERT_TRUE(KsefTime::Parse(continuation, &reached)) << continuation;
    // The times are in microseconds: 5 × 60 × 1000000 is five minutes, the most the kept point may
    // lag behind now.
    EXPECT_GT(reached, KsefTime::Now() - 5LL * 60 * 1000000) << "up to KSeF's high water mark";

    const size_t exports = fStandIn->Events("export").size();
    Fetched second = Fetch(OptionsFor(*fStandIn, fData));
    ASSERT_TRUE(second.ok) << second.error;
    EXPECT_EQ(second.summary.stored, 0u);
    EXPECT_EQ(Count(fData), "2000|2000");
    EXPECT_EQ(fStandIn->Events("export").size(), exports + 1) << "one export, from the point kept";
    EXPECT_EQ(ExportStarts(*fStandIn).back(), continuation);
}

TEST_F(KsefFetchTest, AFetchKilledMidwayResumesWhereItStoppedAndStoresEveryInvoiceOnce)
{
    // The first parts come slowly, so the kill finds the fetch among a package's parts.
    StandIn::Options options = Received(2000, 300, {"slow:GET /storage/:60"});
    options.slowSeconds = 0.15;
    Start(options);
    // The fetch needs a process of its own, as SIGKILL would otherwise end the test too. The
    // signal cannot be caught, so what remains in the file is what the fetch had committed.
    Tool first(fData.Folder(),
               {"fetch", "--env", "test", "--api", fStandIn->Address(), "--data", fData.Path()}, Tool::kEnvironment);
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    // When the table cannot be read at that moment Value gives a text that atoi turns into 0, so
    // the loop just tries again. After 60 seconds it gives up, and the check on stored fails if
    // there are still too few rows.
    while (std::chrono::steady_clock::now() < end &&
           std::atoi(fData.Value("SELECT count(*) FROM ksef_received").c_str()) < 300)
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    kill(first.Pid(), SIGKILL);
    // Waiting also makes sure the process is gone before the rows are counted, so stored cannot
    // grow afterwards. A death by SIGKILL is reported as 128 + 9 = 137.
    EXPECT_EQ(first.Wait(), 128 + SIGKILL);
    const int stored = std::atoi(fData.Value("SELECT count(*) FROM ksef_received").c_str());
    ASSERT_GE(stored, 300);
    ASSERT_LT(stored, 2000) << "the kill came too late to cut the fetch";
    const std::string kept = fData.Value("SELECT continuation FROM ksef_fetch_state");
    ASSERT_NE(kept, "<none>");
    // Taken before the resume: the count of exports so far is the index of the first one the
    // resume asks for.
    const size_t exports = fStandIn->Events("export").size();

    Fetched resumed = Fetch(OptionsFor(*fStandIn, fData));
    ASSERT_TRUE(resumed.ok) << resumed.error;
    EXPECT_EQ(Count(fData), "2000|2000");
    EXPECT_EQ(ExportStarts(*fStandIn)[exports], kept) << "the resume starts at the point the kill left";
    // With 600 stored by the killed run, for example, the resume must store 1400; an invoice it
    // meets again is not counted as stored.
    EXPECT_EQ(resumed.summary.stored, size_t(2000 - stored)) << "exactly what was missing";
    EXPECT_LT(resumed.summary.found, 2000u) << "the packages stored whole are not fetched again";
}

TEST_F(KsefFetchTest, TooManyRequestsAreWaitedOutAndKsefsLimitsKept)
{
    Start(Received(120, 50, {"429:POST /invoices/exports$:2", "429:GET /invoices/exports/:2"}));
    Fetched fetched = Fetch(OptionsFor(*fStandIn, fData));
    ASSERT_TRUE(fetched.ok) << fetched.error;
    EXPECT_EQ(Count(fData), "120|120");
    // The two orders answered with 429 are requests but not exports: if 3 exports were made, there
    // were 5 requests.
    EXPECT_EQ(Requests(*fStandIn, "POST", "/invoices/exports\""), fStandIn->Events("export").size() + 2);
    EXPECT_TRUE(fStandIn->Events("limit").empty());
}

TEST_F(KsefFetchTest, TheHourlyLimitOfExportsHoldsAcrossRunsAndNothingIsAskedBeyondIt)
{
    Start(Received(10, 50));
    // Twenty exports in the last hour, by an earlier run: the next may go an hour after the
    // first of them.
    const long long now = std::chrono::duration_cast<std::chrono::milliseconds>(
                              std::chrono::system_clock::now().time_since_epoch())
                              .count();
    std::string times;
    // Twenty times in milliseconds, one second apart, the first 3000 s (50 minutes) ago and the
    // last 2981 s ago. All lie within the hour and the first leaves it only in 10 minutes, so the
    // fetch must end with an error that names the time instead of waiting.
    for (int i = 0; i < 20; i++)
        times += std::to_string(now - 3000 * 1000 + i * 1000) + " ";
    ASSERT_TRUE(fData.Sql("INSERT INTO ksef_fetch_state (environment, context_nip, exports) VALUES ('test', "
                          "'7790000008', '" + times + "')"));
    Fetched fetched = Fetch(OptionsFor(*fStandIn, fData));
    EXPECT_FALSE(fetched.ok);
    EXPECT_NE(fetched.error.find("następne pobieranie będzie możliwe o"), std::string::npos) << fetched.error;
    EXPECT_EQ(Requests(*fStandIn, "POST", "/invoices/exports\""), 0u);
    EXPECT_EQ(Count(fData), "0|0");
}

struct Fault {
    const char* name;
    std::vector<std::string> faults;
};

class KsefFetchFaults : public KsefFetchTest, public ::testing::WithParamInterface<Fault> {};

TEST_P(KsefFetchFaults, AFetchThroughAFaultStoresEveryInvoiceOnce)
{
    Start(Received(150, 40, GetParam().faults));
    Fetched fetched = Fetch(OptionsFor(*fStandIn, fData));
    ASSERT_TRUE(fetched.ok) << fetched.error;
    EXPECT_EQ(Count(fData), "150|150");
}

// The last argument makes name a part of the test's name, so names must be unique and free of
// spaces and punctuation.
INSTANTIATE_TEST_SUITE_P(
    Faults, KsefFetchFaults,
    ::testing::Values(Fault{"DroppedMidPackage", {"drop-after:GET /storage/.*/2$:1"}},
                      Fault{"PartNotAnswered", {"drop-before:GET /storage/:2"}},
                      Fault{"ServerErrorOnStatus", {"500:GET /invoices/exports/:2", "503:POST /invoices/exports$:1"}},
                      Fault{"ExpiredToken", {"expire-access"}}),
    [](const ::testing::TestParamInfo<Fault>& fault) { return std::string(fault.param.name); });

TEST_F(KsefFetchTest, ADamagedPartStoresNothingOfItsPackageAndTheNextFetchBringsIt)
{
    Start(Received(100, 500, {"corrupt:GET /storage/.*/1$:1"}));
    Fetched damaged = Fetch(OptionsFor(*fStandIn, fData));
    EXPECT_FALSE(damaged.ok);
    EXPECT_NE(damaged.error.find("nie zgadza się z rozmiarem albo skrótem"), std::string::npos) << damaged.error;
    EXPECT_EQ(Count(fData), "0|0");
    EXPECT_EQ(fData.Value("SELECT continuation FROM ksef_fetch_state"), "2026-01-31T23:00:00.000000+00:00")
        << "the first day is kept, the point did not move past it";
    Fetched again = Fetch(OptionsFor(*fStandIn, fData));
    ASSERT_TRUE(again.ok) << again.error;
    EXPECT_EQ(Count(fData), "100|100");
}

TEST_F(KsefFetchTest, ARangeOfDatesBringsItsInvoicesOnly)
{
    // The package limit is above the number of invoices, so no package is cut and the month takes
    // a single export, as checked at the end.
    Start(Received(300, 1000));
    KsefFetchOptions options = OptionsFor(*fStandIn, fData);
    options.from = "2026-06-01";
    options.to = "2026-06-30";
    Fetched fetched = Fetch(options);
    ASSERT_TRUE(fetched.ok) << fetched.error;
    // Poland is two hours ahead of UTC in summer, so June runs from 31 May 22:00 to 30 June 22:00
    // UTC, with the last day included. The bounds are compared as text, which works for times
    // written from year down to hour.
    const std::string outside =
        fData.Value("SELECT count(*) FROM ksef_received WHERE stored_at < '2026-05-31T22' OR stored_at >= '2026-06-30T22'");
    EXPECT_EQ(outside, "0");
    // Guards the check above, which an empty table would pass too.
    EXPECT_GT(std::atoi(fData.Value("SELECT count(*) FROM ksef_received").c_str()), 10);
    EXPECT_EQ(ExportStarts(*fStandIn), std::vector<std::string>{"2026-05-31T22:00:00.000+00:00"});
}

TEST_F(KsefFetchTest, TheCommandRefusesWhatItCannotDo)
{
    Start(Received(10, 50));
    // Exit code 2 goes with arguments the command does not take, 1 with values it understands but
    // refuses.
    const struct {
        std::vector<std::string> args;
        int exit;
        const char* said;
    } cases[] = {
        {{"fetch", "12"}, 2, "pobieranie nie przyjmuje numerów ID"},
        {{"fetch", "--unsent"}, 2, "nieznany argument: --unsent"},
        {{"fetch", "--from", "2026-02-30"}, 1, "nieprawidłowa data początkowa: \"2026-02-30\""},
        {{"fetch", "--from", "2026-06-01", "--to", "2026-05-01"}, 1, "data końcowa jest wcześniejsza niż początkowa"},
        {{"fetch", "--api", "http://ksef.example.com/v2"}, 1, "dozwolone tylko z tym komputerem"},
    };
    for (const auto& c : cases) {
        std::vector<std::string> args = c.args;
        if (std::find(args.begin(), args.end(), "--api") == args.end())
            args.insert(args.end(), {"--api", fStandIn->Address()});
        args.insert(args.end(), {"--env", "test", "--data", fData.Path()});
        Tool tool(fData.Folder(), args, Tool::kEnvironment);
        EXPECT_EQ(tool.Wait(), c.exit) << c.args.back();
        EXPECT_NE(tool.Err().find(c.said), std::string::npos) << tool.Err();
    }
    EXPECT_EQ(Count(fData), "0|0");
    EXPECT_TRUE(fStandIn->Events("export").empty());
}

} // namespace
