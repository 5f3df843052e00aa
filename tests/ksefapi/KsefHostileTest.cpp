// A KSeF look-alike that answers in the documented shape with content a careful client
// must refuse: nothing it says is stored unchecked, no wait is unbounded, no answer is
// taken whole, a revoked login is not asked again and again.
#include <gtest/gtest.h>

#include <sys/resource.h>

#include <chrono>

#include "KsefDataFile.h"
#include "SenderFixture.h"
#include "StandIn.h"
#include "ksef/api/KsefNumber.h"
#include "ksef/api/KsefSender.h"
#include "store/KsefRegister.h"
#include "store/dbSQL.h"

namespace {

struct HostileCase {
    const char* name;
    std::vector<std::string> faults;
    const char* status;  // register status of invoice 1 after the run ("" no record)
    bool upo;            // a UPO stored
    const char* said;    // part of invoice 1's final message, or of the run's error
    int invoices = 1;
};

void PrintTo(const HostileCase& hostile, std::ostream* out)
{
    *out << hostile.name;
}

long PeakKilobytes()
{
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_maxrss;
}

class KsefHostile : public SenderFixture, public ::testing::WithParamInterface<HostileCase> {
protected:
    KsefSendOptions Options(const StandIn& standIn, std::vector<int64> ids)
    {
        KsefSendOptions options = SenderFixture::Options(standIn, std::move(ids));
        options.policy.attempts = 2;
        options.policy.pollLimitMs = 1500;
        options.timeoutMs = 5000;
        return options;
    }
};

TEST_P(KsefHostile, NothingUncheckedIsKeptAndTheMessageSaysWhy)
{
    const HostileCase& hostile = GetParam();
    StandIn::Options options;
    options.faults = hostile.faults;
    StandIn standIn(options);
    ASSERT_TRUE(standIn.Started());
    std::vector<int64> ids;
    for (int id = 1; id <= hostile.invoices; id++) {
        fData.AddInvoice(id);
        ids.push_back(id);
    }
    const long peakBefore = PeakKilobytes();
    std::string error;
    const bool ran = Send(Options(standIn, ids), &error);
    const KsefRecord record = Record(hostile.invoices);
    EXPECT_EQ(record.status, hostile.status) << error << FinalMessage(hostile.invoices);
    EXPECT_EQ(!record.upo.empty(), hostile.upo);
    const std::string said = ran ? FinalMessage(hostile.invoices) : error;
    EXPECT_NE(said.find(hostile.said), std::string::npos) << said;
    EXPECT_EQ(said.find('\x1b'), std::string::npos) << "a terminal escape reached the message";
    EXPECT_LT(said.size(), 2000u);
    // Whatever the register holds as a number is one KSeF could have given.
    for (const auto& row : fData.Rows("SELECT ksef_number FROM ksef_invoices WHERE ksef_number <> ''"))
        EXPECT_TRUE(KsefNumber::IsValid(row[0])) << row[0].substr(0, 80);
    EXPECT_LT(PeakKilobytes() - peakBefore, 96 * 1024) << "a huge answer was held in memory";
}

INSTANTIATE_TEST_SUITE_P(
    Cases, KsefHostile,
    ::testing::Values(
        HostileCase{"NumberWithAPath", {"bad-number:traversal"}, "sent", false, "nie ma postaci"},
        HostileCase{"NumberWithSql", {"bad-number:sql"}, "sent", false, "nie ma postaci"},
        HostileCase{"EmptyNumber", {"bad-number:empty"}, "sent", false, "nie ma postaci"},
        HostileCase{"NumberOfAMegabyte", {"bad-number:huge:100"}, "sent", false, "wysłana"},
        HostileCase{"NumberWithTerminalEscapes", {"bad-number:escape"}, "sent", false, "nie ma postaci"},
        HostileCase{"NumberWithAWrongChecksum", {"bad-number:checksum"}, "sent", false, "sumą kontrolną"},
        HostileCase{"NumberOfAnotherSeller", {"bad-number:other-nip"}, "sent", false, "nie zawiera NIP-u"},
        HostileCase{"NumberDatedBeforeTheInvoice", {"bad-number:early"}, "sent", false, "datę wcześniejszą"},
        HostileCase{"NumberGivenTwice", {"bad-number:duplicate"}, "sent", false, "ma już w rejestrze", 2},
        HostileCase{"AcceptedAtInWords", {"bad-acquired:words"}, "sent", false, "czas przyjęcia"},
        HostileCase{"AcceptedAtImpossible", {"bad-acquired:impossible"}, "sent", false, "czas przyjęcia"},
        HostileCase{"UpoAsAnHtmlPage", {"bad-upo:html"}, "accepted", false, "niezgodne ze schematem"},
        HostileCase{"UpoNotXml", {"bad-upo:garbage"}, "accepted", false, "nie jest poprawnym dokumentem XML"},
        HostileCase{"UpoOf63Megabytes", {"bad-upo:huge"}, "accepted", false, "większa niż 1024 KB"},
        HostileCase{"UpoWithAnExternalEntity", {"bad-upo:dtd"}, "accepted", false, "DTD"},
        HostileCase{"UpoOfAnotherInvoice", {"bad-upo:other-number"}, "accepted", false, "innej faktury"},
        HostileCase{"UpoOfAnotherFile", {"bad-upo:other-hash"}, "accepted", false, "inny skrót SHA-256"},
        HostileCase{"UpoAgainstTheSchema", {"bad-upo:invalid"}, "accepted", false, "upo-v4-3.xsd"},
        HostileCase{"UpoWithAWrongMetaHash", {"bad-upo:meta-hash"}, "accepted", false, "swoim skrótem"},
        // The failed login is the program's own word on the record ("błąd wysyłki").
        HostileCase{"JsonOf63Megabytes", {"huge-json:/auth/challenge"}, "unsent", false, "większa niż 1024 KB"},
        HostileCase{"RevokedLoginLogsInOnceMore", {"revoked:again"}, "accepted", true, "przyjęta"},
        HostileCase{"RevokedLoginForGoodStops", {"revoked:always"}, "sent", false, "cofnął dostęp"}),
    [](const ::testing::TestParamInfo<HostileCase>& param) { return param.param.name; });

// A revoked login is asked about once more at most: no poll goes on with dead tokens.
TEST_F(KsefHostile, ARevokedLoginIsNotAskedAgainAndAgain)
{
    StandIn::Options options;
    options.faults = {"revoked:always"};
    StandIn standIn(options);
    ASSERT_TRUE(standIn.Started());
    fData.AddInvoice(1);
    KsefSendOptions send = Options(standIn, {1});
    send.policy.pollLimitMs = 10000;
    std::string error;
    const auto start = std::chrono::steady_clock::now();
    Send(send, &error);
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(5)) << "polled until the limit";
    EXPECT_EQ(standIn.Events("refresh-refused").size(), 1u);
    EXPECT_LT(standIn.Events("request").size(), 20u);
}

// One piece of work is bounded in total: however often KSeF asks to wait, the sending
// gives up once the next wait would pass the limit, and says what it waited for.
TEST_F(KsefHostile, RetryAfterIsBoundedInTotalAndEveryWaitIsSaid)
{
    StandIn::Options options;
    options.faults = {"retry-after:POST /sessions/online$:10"};
    options.retryAfter = 1;
    StandIn standIn(options);
    ASSERT_TRUE(standIn.Started());
    fData.AddInvoice(1);
    KsefSendOptions send = Options(standIn, {1});
    send.policy.totalLimitMs = 2500;
    send.policy.rateLimitWaits = 100;
    std::string error;
    const auto start = std::chrono::steady_clock::now();
    ASSERT_TRUE(Send(send, &error)) << error;
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(6));
    EXPECT_NE(FinalMessage(1).find("łączny czas"), std::string::npos) << FinalMessage(1);
    ASSERT_FALSE(fNotices.empty());
    EXPECT_EQ(fNotices[0], "KSeF prosi o odczekanie 1 s");
    EXPECT_EQ(Record(1).status, "");
}

// A UPO refused once (its hash did not match) is fetched again by the next sending of
// what is not finished yet, without sending the invoice again.
TEST_F(KsefHostile, ARefusedUpoIsFetchedAgainByTheNextUnsentSend)
{
    StandIn::Options options;
    options.faults = {"bad-upo:meta-hash"};
    StandIn standIn(options);
    ASSERT_TRUE(standIn.Started());
    fData.AddInvoice(1);
    std::string error;
    ASSERT_TRUE(Send(Options(standIn, {1}), &error)) << error;
    ASSERT_EQ(Record(1).status, "accepted");
    ASSERT_TRUE(Record(1).upo.empty());
    KsefSendOptions unsent = Options(standIn, {});
    unsent.unsent = true;
    ASSERT_TRUE(Send(unsent, &error)) << error;
    EXPECT_FALSE(Record(1).upo.empty());
    EXPECT_EQ(standIn.Events("invoice").size(), 1u) << "sent again";
}

// Many invoices are followed through the session's list within KSeF's documented limits
// (20 reads of the list a minute, 120 of one invoice), never one query per invoice per
// second; the run ends by closing its session and its login.
TEST_F(KsefHostile, ManyInvoicesStayWithinTheDocumentedLimitsAndTheRunEndsItsLogin)
{
    StandIn::Options options;
    options.fast = false;
    options.limits = true;
    StandIn standIn(options);
    ASSERT_TRUE(standIn.Started());
    std::vector<int64> ids;
    for (int id = 1; id <= 30; id++) {
        fData.AddInvoice(id);
        ids.push_back(id);
    }
    KsefSendOptions send = Options(standIn, ids);
    send.policy.pollIntervalMs = 1000;
    send.policy.listIntervalMs = 3000;
    send.policy.pollLimitMs = 30000;
    std::string error;
    ASSERT_TRUE(Send(send, &error)) << error;
    EXPECT_TRUE(standIn.Events("limited").empty()) << standIn.Events("limited")[0];
    for (int64 id : ids)
        EXPECT_EQ(Record(id).status, "accepted") << id;
    EXPECT_EQ(standIn.Events("close").size(), 1u);
    EXPECT_EQ(standIn.Events("revoke").size(), 1u);
}

// A session a killed run left open is closed by the next run.
TEST_F(KsefHostile, ASessionAKilledRunLeftOpenIsClosedByTheNext)
{
    StandIn standIn;
    ASSERT_TRUE(standIn.Started());
    fData.AddInvoice(1);
    std::string error;
    ASSERT_TRUE(Send(Options(standIn, {1}), &error)) << error;
    // As a kill leaves it: the session recorded open (the stand-in's is closed, so it
    // answers 21180, which counts as closed).
    ASSERT_TRUE(fData.Sql("UPDATE ksef_sessions SET closed_at=NULL"));
    fData.AddInvoice(2);
    ASSERT_TRUE(Send(Options(standIn, {2}), &error)) << error;
    EXPECT_EQ(fData.Value("SELECT count(*) FROM ksef_sessions WHERE closed_at IS NULL"), "0");
    EXPECT_EQ(standIn.Events("close").size(), 2u);
}

} // namespace
