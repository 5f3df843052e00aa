// Sending to the stand-in of KSeF: the token flow, acceptance into the register, the
// faults KSeF can make, duplicates, cancelling, corrections after their invoices.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <fstream>
#include <thread>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include "KsefDataFile.h"
#include "SenderFixture.h"
#include "StandIn.h"
#include "ksef/api/KsefCrypto.h"
#include "ksef/api/KsefEnvironment.h"
#include "ksef/api/KsefNumber.h"
#include "ksef/api/KsefSender.h"
#include "store/KsefRegister.h"
#include "store/dbSQL.h"

namespace {

// A port of this machine nothing listens on.
int UnusedPort()
{
    // The socket is bound but never put into listening state, so a later connection to its port is
    // refused at once instead of hanging until a timeout.
    int fd = socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t length = sizeof address;
    // sin_port is still zero from the value initialisation, which makes the kernel pick a free
    // port. getsockname then reads the choice back, and ntohs turns it from network order into a
    // plain number.
    bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address);
    getsockname(fd, reinterpret_cast<sockaddr*>(&address), &length);
    close(fd);
    return ntohs(address.sin_port);
}

// Runs xmllint on xml against one of the project's schemas; "" when valid.
std::string Validate(const std::string& xml, const std::string& schema, const std::string& folder)
{
    // The catalog lets xmllint resolve what the schemas refer to from local files, since --nonet
    // forbids fetching over the network.
    const std::string schemas = std::string(KOLVEX_SOURCE_DIR) + "/ksef/schema";
    const std::string file = folder + "/check.xml";
    // The stream is a temporary, destroyed at the end of this statement, so the file is flushed
    // and closed before xmllint opens it. Each call overwrites the same check.xml.
    std::ofstream(file, std::ios::binary) << xml;
    // The single quotes matter: a schema name such as schemat_FA(3)_v1-0E.xsd has parentheses,
    // which the shell would otherwise read as syntax. 2>&1 is needed because xmllint writes its
    // findings to stderr, while popen reads stdout.
    const std::string command = "XML_CATALOG_FILES='" + schemas + "/catalog.xml' xmllint --noout --nonet --schema '" +
                                schemas + "/" + schema + "' '" + file + "' 2>&1";
    std::string output;
    FILE* pipe = popen(command.c_str(), "r");
    char buffer[512];
    // The output is drained before pclose, which then waits for xmllint and gives its exit status.
    while (pipe && fgets(buffer, sizeof buffer, pipe))
        output += buffer;
    int status = pipe ? pclose(pipe) : -1;
    // xmllint prints a line even for a valid document, so on success the output is dropped and the
    // caller can compare the result with "".
    return status == 0 ? "" : output;
}

// Base of the parameterised fixtures below as well, which is how they too can check the order in
// which invoices arrived.
class KsefSend : public SenderFixture {
protected:
    // The invoice numbers in the order the stand-in received them.
    static std::vector<std::string> Received(const StandIn& standIn)
    {
        std::vector<std::string> numbers;
        for (const std::string& line : standIn.Events("invoice")) {
            // The searched text, with its quotes, colon and space, is 11 characters long, so
            // adding 11 lands on the first character of the value. From "number": "1/2026" the
            // next quote is 6 characters on, giving 1/2026. Each invoice event has to carry this
            // field, spaced exactly so.
            const size_t at = line.find("\"number\": \"") + 11;
            numbers.push_back(line.substr(at, line.find('"', at) - at));
        }
        return numbers;
    }
};

TEST_F(KsefSend, AcceptedInvoicesHaveTheirKsefNumberExactXmlAndUpoInTheRegister)
{
    StandIn standIn;
    ASSERT_TRUE(standIn.Started());
    fData.AddInvoice(1);
    // The second argument replaces the default number, which for document 1 would read 1/2026. The
    // slashes and the series prefix must reach the register unchanged, as checked after the loop.
    fData.AddInvoice(2, "FV/7/2026");
    std::string error;
    ASSERT_TRUE(Send(Options(standIn, {1, 2}), &error)) << error;
    EXPECT_TRUE(fSummary.AllAccepted());
    EXPECT_EQ(fSummary.accepted, 2u);
    for (int64 id : {1, 2}) {
        KsefRecord record = Record(id);
        EXPECT_EQ(record.status, "accepted");
        EXPECT_TRUE(KsefNumber::IsValid(record.ksefNumber)) << record.ksefNumber;
        // A KSeF number begins with the seller's ten-digit NIP, so the first 10 characters must
        // equal it.
        EXPECT_EQ(record.ksefNumber.substr(0, 10), KsefDataFile::kSellerNip);
        EXPECT_EQ(record.sellerNip, KsefDataFile::kSellerNip);
        EXPECT_EQ(record.issueDate, "2026-05-04");
        EXPECT_EQ(record.xmlSha256, KsefCrypto::Base64(KsefCrypto::Sha256(record.xml)));
        EXPECT_EQ(Validate(record.xml, "schemat_FA(3)_v1-0E.xsd", fData.Folder()), "");
        EXPECT_EQ(Validate(record.upo, "upo-v4-3.xsd", fData.Folder()), "");
        EXPECT_NE(record.upo.find(record.ksefNumber), std::string::npos);
        EXPECT_NE(record.upo.find(record.xmlSha256), std::string::npos);
        EXPECT_FALSE(record.acceptedAt.empty());
        EXPECT_NE(FinalMessage(id).find(record.ksefNumber), std::string::npos) << FinalMessage(id);
    }
    EXPECT_EQ(Record(2).invoiceNumber, "FV/7/2026");
    // What KSeF got is byte for byte what the register keeps.
    auto received = standIn.Events("invoice");
    // An assertion that stops the test, because received[0] is read next and must exist.
    ASSERT_EQ(received.size(), 2u);
    EXPECT_NE(received[0].find(Record(1).xmlSha256), std::string::npos);
    EXPECT_EQ(standIn.Events("close").size(), 1u);

    // Sending again sends nothing twice.
    ASSERT_TRUE(Send(Options(standIn, {1, 2}), &error)) << error;
    EXPECT_TRUE(fSummary.AllAccepted());
    EXPECT_EQ(standIn.Events("invoice").size(), 2u);
    EXPECT_NE(FinalMessage(1).find("już przyjęta"), std::string::npos);
}

TEST_F(KsefSend, AWrongTokenIsRefusedWithKsefsCodeAndNothingIsSent)
{
    StandIn standIn;
    ASSERT_TRUE(standIn.Started());
    fData.AddInvoice(1);
    std::string error;
    // Send returns false when the run as a whole cannot go on, as with this login. A refusal of a
    // single invoice leaves it true and is told through the record and the final message, as the
    // duplicate test below shows.
    EXPECT_FALSE(Send(Options(standIn, {1}), &error, "not-the-token"));
    // Here 450 is the status of the login. The same number in the rejected-invoice case further
    // down is the code of an invoice, so the text is checked along with it.
    EXPECT_NE(error.find("450"), std::string::npos) << error;
    EXPECT_NE(error.find("Nieprawidłowy token"), std::string::npos) << error;
    EXPECT_TRUE(standIn.Events("invoice").empty());
    // The try failed: the record says so, for the list's "błąd wysyłki".
    EXPECT_EQ(Record(1).status, "unsent");
    EXPECT_NE(Record(1).errorText.find("uwierzytelnianie w KSeF nieudane"), std::string::npos) << Record(1).errorText;
    // The chosen invoice is counted as failed even though the run ended before reaching it.
    EXPECT_EQ(fSummary.failed, 1u);
}

// No answer at all: said as a connection that failed, in Polish, what to check first;
// the library's words only on the detail line.
TEST_F(KsefSend, ALoginWithNoServerThereIsAConnectionFailureSaidInPolish)
{
    fData.AddInvoice(1);
    KsefSendOptions options;
    options.dataFile = fData.Path();
    options.apiAddress = "http://127.0.0.1:" + std::to_string(UnusedPort()) + "/v2";
    options.ids = {1};
    options.policy.attempts = 2;
    options.policy.firstBackoffMs = 10;
    std::string error;
    EXPECT_FALSE(Send(options, &error));
    EXPECT_EQ(FinalMessage(1), "nie wysłano: brak połączenia z KSeF");
    // rfind with position 0 can match at the very start only, so this is a prefix test. What
    // follows "Szczegóły: " is the library's own wording and is left unchecked.
    EXPECT_EQ(error.rfind("Brak połączenia z internetem lub serwer KSeF nie odpowiada — sprawdź połączenie i "
                          "spróbuj ponownie.\nSzczegóły: ",
                          0),
              0u)
        << error;
    // The login step is where the connection failed, yet the message must not blame the login:
    // that would send the user to check the token instead of the network.
    EXPECT_EQ(error.find("uwierzytelnianie"), std::string::npos) << error;
    EXPECT_EQ(Record(1).status, "unsent");
    // Compared whole, so the detail line shown in the error must not get into the register.
    EXPECT_EQ(Record(1).errorText,
              "Brak połączenia z internetem lub serwer KSeF nie odpowiada — sprawdź połączenie i spróbuj ponownie.");
}

TEST_F(KsefSend, CheckConnectionAuthenticatesOnlyAndSaysTheResult)
{
    StandIn standIn;
    ASSERT_TRUE(standIn.Started());
    // No ids are given: the check needs a login and no invoices.
    KsefSendOptions options = Options(standIn, {});
    KsefOutcome good = KsefSender::CheckConnection(options, StandIn::kToken);
    EXPECT_TRUE(good.ok) << good.message;
    EXPECT_EQ(good.message, "Połączenie z KSeF działa: środowisko testowe (TE), " +
                                KsefEnvironment::HostOf(standIn.Address()) + ", NIP 7790000008.");
    KsefOutcome bad = KsefSender::CheckConnection(options, "wrong");
    EXPECT_FALSE(bad.ok);
    EXPECT_NE(bad.message.find("Nie można połączyć się z KSeF"), std::string::npos) << bad.message;
    EXPECT_TRUE(standIn.Events("invoice").empty());
    // The token is redeemed through the whole flow: challenge, token, status, redeem.
    std::string requests;
    // The request lines are joined and searched for each path. This proves that every step took
    // place, not the order they came in.
    for (const std::string& line : standIn.Events("request"))
        requests += line;
    for (const char* path : {"/auth/challenge", "/auth/ksef-token", "/auth/token/redeem", "public-key-certificates"})
        EXPECT_NE(requests.find(path), std::string::npos) << path;
}

// One row of the fault table. The status and the received count are checked separately because a
// lost answer can leave KSeF holding an invoice the sender knows nothing about.
struct FaultCase {
    // Becomes part of the gtest test name, so it must be unique and made of letters and digits,
    // without spaces.
    const char* name;
    std::vector<std::string> faults;
    const char* status;   // register status after the run
    size_t received;      // invoices the stand-in received
    const char* said;     // part of the final message or of the run's error
};

class KsefFault : public KsefSend, public ::testing::WithParamInterface<FaultCase> {};

TEST_P(KsefFault, EndsRightAndTheRegisterTellsTheTruth)
{
    const FaultCase& fault = GetParam();
    StandIn::Options options;
    options.faults = fault.faults;
    // Has to be longer than the request timeout the fixture sets, or the slow-answer case would
    // pass without a retry ever taking place.
    options.slowSeconds = 3;
    StandIn standIn(options);
    ASSERT_TRUE(standIn.Started());
    fData.AddInvoice(1);
    std::string error;
    bool ran = Send(Options(standIn, {1}), &error);
    KsefRecord record = Record(1);
    EXPECT_EQ(record.status, fault.status) << error << FinalMessage(1);
    EXPECT_EQ(standIn.Events("invoice").size(), fault.received);
    // A run that was given up explains itself in error, one that went through in the invoice's
    // final message, so the row's text is looked for in whichever applies.
    std::string said = ran ? FinalMessage(1) : error;
    EXPECT_NE(said.find(fault.said), std::string::npos) << said;
    // Checks both directions at once: the summary may claim success exactly when the row expects
    // "accepted". In the rejected case ran is true but AllAccepted is false, and false equals
    // false. Testing ran first keeps an aborted run from counting as success.
    EXPECT_EQ(ran && fSummary.AllAccepted(), std::string(fault.status) == "accepted");
    if (record.status == "accepted") {
        EXPECT_FALSE(record.upo.empty());
    }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, KsefFault,
    ::testing::Values(
        FaultCase{"RateLimitWaitsRetryAfter", {"429:/sessions/online$:1"}, "accepted", 1, "przyjęta"},
        FaultCase{"ServerErrorsAreRetried", {"500:/auth/challenge:2", "503:/invoices/[^/]+$:2"}, "accepted", 1,
                  "przyjęta"},
        FaultCase{"ASlowAnswerPastTheTimeoutIsRetried", {"slow:/public-key-certificates:1"}, "accepted", 1,
                  "przyjęta"},
        FaultCase{"DroppedBeforeKsefGotItIsSentAgainOnce", {"drop-before:POST .*/invoices$:1"}, "accepted", 1,
                  "przyjęta"},
        FaultCase{"DroppedAfterKsefGotItIsFoundNotResent", {"drop-after:POST .*/invoices$:1"}, "accepted", 1,
                  "przyjęta"},
        FaultCase{"AnExpiredAccessTokenIsRefreshedOnce", {"expire-access"}, "accepted", 1, "przyjęta"},
        FaultCase{"RejectedWithCodeAndDetails", {"reject:^1/2026$:1"}, "rejected", 1,
                  "kod 450: Błąd weryfikacji semantyki dokumentu faktury (Stand-in: odrzucenie na życzenie"},
        FaultCase{"ASendThatKeepsFailingStaysUnsent", {"500:POST .*/invoices$:20"}, "unsent", 0, "HTTP 500"},
        FaultCase{"RateLimitedTooLongIsSaid", {"429:/auth/challenge:20"}, "unsent", 0, "KSeF ogranicza liczbę zapytań"},
        FaultCase{"KsefDownIsSaidAndMarkedAFailedSend", {"503:.*:200"}, "unsent", 0, "HTTP 503"}),
    [](const ::testing::TestParamInfo<FaultCase>& param) { return param.param.name; });

TEST_F(KsefSend, AnExpiredAccessTokenIsRefreshedOnceNotEveryTime)
{
    StandIn::Options options;
    options.faults = {"expire-access"};
    StandIn standIn(options);
    ASSERT_TRUE(standIn.Started());
    fData.AddInvoice(1);
    // A second invoice gives the sender a further chance to use the old token. One refresh across
    // both shows that the renewed token is kept for the rest of the run.
    fData.AddInvoice(2);
    std::string error;
    ASSERT_TRUE(Send(Options(standIn, {1, 2}), &error)) << error;
    EXPECT_TRUE(fSummary.AllAccepted());
    EXPECT_EQ(standIn.Events("refresh").size(), 1u);
}

TEST_F(KsefSend, ADuplicateIsSaidAsSuchNeverAsSuccess)
{
    StandIn standIn;
    ASSERT_TRUE(standIn.Started());
    fData.AddInvoice(1);
    std::string error;
    ASSERT_TRUE(Send(Options(standIn, {1}), &error)) << error;
    // Kept now because the row is deleted next, and the refusal has to name this number later.
    const std::string original = Record(1).ksefNumber;
    // The register lost (a test record may be cleared), the same invoice goes again.
    ASSERT_TRUE(fData.Sql("DELETE FROM ksef_invoices"));
    // The run itself succeeds: KSeF answered, and its answer was a refusal of the invoice. With
    // the register row gone, the sender cannot know beforehand that the invoice was accepted.
    ASSERT_TRUE(Send(Options(standIn, {1}), &error)) << error;
    EXPECT_FALSE(fSummary.AllAccepted());
    KsefRecord record = Record(1);
    EXPECT_EQ(record.status, "rejected");
    EXPECT_EQ(record.errorCode, "440");
    // The original's number may appear in the error text but not in the number field, where it
    // would make this rejected record look accepted.
    EXPECT_TRUE(record.ksefNumber.empty());
    EXPECT_NE(record.errorText.find(original), std::string::npos) << record.errorText;
    EXPECT_NE(FinalMessage(1).find("duplikat faktury"), std::string::npos) << FinalMessage(1);
}

TEST_F(KsefSend, ASellerOtherThanTheSessionsContextIsRefused)
{
    StandIn standIn;
    ASSERT_TRUE(standIn.Started());
    fData.AddInvoice(1);
    KsefSendOptions options = Options(standIn, {1});
    // The login is made for a NIP other than the 7790000008 the invoice names as seller. The login
    // passes, and the refusal comes for the invoice, with its own code.
    options.contextNip = "5265877635";
    std::string error;
    ASSERT_TRUE(Send(options, &error)) << error;
    EXPECT_EQ(Record(1).status, "rejected");
    EXPECT_EQ(Record(1).errorCode, "410");
}

TEST_F(KsefSend, CancelledSendLeavesWhatLeftAsSentAndTheNextRunResolvesIt)
{
    StandIn standIn;
    ASSERT_TRUE(standIn.Started());
    for (int id = 1; id <= 3; id++)
        fData.AddInvoice(id);
    std::atomic<bool> cancel{false};
    std::string error;
    // The cancel comes from the progress callback as soon as the first invoice is reported as
    // sent, so invoices 2 and 3 must not leave. Whether Send returns true for a cancelled run is
    // left open here.
    Send(Options(standIn, {1, 2, 3}), &error, StandIn::kToken, &cancel, [&](const KsefProgress& progress) {
        if (progress.status == "sent")
            cancel = true;
    });
    EXPECT_EQ(standIn.Events("invoice").size(), 1u);
    EXPECT_EQ(Record(1).status, "sent");
    // KSeF's answer to the post had arrived before the cancel, so its reference is stored and the
    // next run can ask about this invoice.
    EXPECT_FALSE(Record(1).invoiceRef.empty());
    EXPECT_NE(Record(2).status, "accepted");

    ASSERT_TRUE(Send(Options(standIn, {1, 2, 3}), &error)) << error;
    EXPECT_TRUE(fSummary.AllAccepted());
    // One invoice from the cancelled run plus numbers 2 and 3 now makes 3. A resend of the first
    // would make 4.
    EXPECT_EQ(standIn.Events("invoice").size(), 3u);
}

// A quit while KSeF keeps an answer back: the request in flight is cut off, not waited
// out, and the register says what is true (sent, KSeF's answer unknown).
TEST_F(KsefSend, CancelCutsARequestInFlightAndTheRegisterStaysTrue)
{
    StandIn::Options hanging;
    hanging.faults = {"hang-after:POST .*/invoices$:1"};
    StandIn standIn(hanging);
    ASSERT_TRUE(standIn.Started());
    fData.AddInvoice(1);
    KsefSendOptions options = Options(standIn, {1});
    options.timeoutMs = 60000; // longer than the hang: only the cancel can end it early
    std::atomic<bool> cancel{false};
    std::string error;
    const auto start = std::chrono::steady_clock::now();
    // Send blocks until the run ends, so it needs its own thread for the test to cancel it. The
    // lambda captures options, error and cancel by reference, and these must outlive the thread,
    // hence the join before anything is checked.
    std::thread sending([&] { Send(options, &error, StandIn::kToken, &cancel); });
    ASSERT_TRUE(standIn.WaitFor("hang", 30));
    cancel = true;
    sending.join();
    // The bound lies far below the 60 s request timeout, so waiting that out would fail here.
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(15))
        << "the sender waited for the held-back answer";
    EXPECT_EQ(Record(1).status, "sent");
    // Unlike in the previous test, no answer came back, so there is no reference. The status
    // "sent" still has to stand, because the invoice may have reached KSeF.
    EXPECT_EQ(Record(1).invoiceRef, "");

    ASSERT_TRUE(Send(Options(standIn, {1}), &error)) << error;
    EXPECT_EQ(Record(1).status, "accepted");
    // Without a reference the next run still has to find the invoice at KSeF. A second invoice
    // event would mean it was posted again.
    EXPECT_EQ(standIn.Events("invoice").size(), 1u) << "sent twice";
}

TEST_F(KsefSend, UnsentChoosesWhatIsNotYetInKsef)
{
    StandIn standIn;
    ASSERT_TRUE(standIn.Started());
    for (int id = 1; id <= 3; id++)
        fData.AddInvoice(id);
    std::string error;
    ASSERT_TRUE(Send(Options(standIn, {2}), &error)) << error;
    KsefSendOptions options = Options(standIn, {});
    options.unsent = true;
    ASSERT_TRUE(Send(options, &error)) << error;
    EXPECT_EQ(fSummary.chosen, 2u);
    EXPECT_TRUE(fSummary.AllAccepted());
    EXPECT_EQ(standIn.Events("invoice").size(), 3u);
    // With nothing left to choose, the run still succeeds and sends nothing.
    ASSERT_TRUE(Send(options, &error)) << error;
    EXPECT_EQ(fSummary.chosen, 0u);
    EXPECT_EQ(standIn.Events("invoice").size(), 3u);
}

// KSeF is optional for private persons: --unsent leaves their invoices home until one is
// sent by its id.
TEST_F(KsefSend, UnsentLeavesPrivatePersonsInvoicesHome)
{
    StandIn standIn;
    ASSERT_TRUE(standIn.Started());
    for (int id = 1; id <= 3; id++)
        fData.AddInvoice(id);
    // Marks the buyer of invoice 3 as a private person; the other two are left as they were.
    ASSERT_TRUE(fData.Sql("INSERT INTO document_sale (document_id, buyer_private) VALUES (3, 1)"));
    KsefSendOptions options = Options(standIn, {});
    options.unsent = true;
    std::string error;
    ASSERT_TRUE(Send(options, &error)) << error;
    EXPECT_EQ(fSummary.chosen, 2u);
    EXPECT_EQ(Record(3).status, "");
    // Naming the id overrides the exclusion: the buyer's kind holds back the automatic choice, not
    // the sending.
    ASSERT_TRUE(Send(Options(standIn, {3}), &error)) << error;
    EXPECT_EQ(Record(3).status, "accepted");
    ASSERT_TRUE(Send(options, &error)) << error;
    // Invoice 3 is accepted by now, and 1 and 2 went in the first run, so the total of 3 below
    // holds one event for each invoice.
    EXPECT_EQ(fSummary.chosen, 0u);
    EXPECT_EQ(standIn.Events("invoice").size(), 3u);
}

TEST_F(KsefSend, AServerWhoseCertificateCannotBeVerifiedGetsNothing)
{
    StandIn::Options options;
    options.tls = true;
    StandIn standIn(options);
    ASSERT_TRUE(standIn.Started());
    fData.AddInvoice(1);
    std::string error;
    EXPECT_FALSE(Send(Options(standIn, {1}), &error));
    // As a prefix test, this requires the Polish explanation to come first. The library's English
    // wording may follow on the detail line alone.
    EXPECT_EQ(error.rfind("Nie udało się nawiązać bezpiecznego połączenia z KSeF", 0), 0u) << error;
    EXPECT_NE(error.find("\nSzczegóły: SSL certificate problem"), std::string::npos) << error;
    // The TLS handshake fails before any HTTP is sent, so neither the token nor the invoice left
    // this machine.
    EXPECT_TRUE(standIn.Events("request").empty());
    EXPECT_EQ(Record(1).status, "unsent");
    EXPECT_EQ(Record(1).errorText.find("SSL"), std::string::npos) << "no English in what the register keeps";
}

// Where requests go: each environment's own address, fixed by the program; another only
// for the test environment, and then plain http only to this machine.
TEST_F(KsefSend, EveryEnvironmentGoesToItsOwnAddressAndOnlyTheTestOneMayBeMoved)
{
    struct Case {
        const char* environment;
        const char* given;
        const char* address; // or, when refused, part of the reason
        bool resolved;
    };
    // An override is accepted for "test" alone, and over plain http just for this machine. "prod"
    // refuses a local address as well as a host that merely starts with the official name, and
    // "demo" refuses even its own address when given explicitly. "production" shows that near
    // names of an environment are not accepted.
    const Case cases[] = {
        {"test", "", "https://api-test.ksef.mf.gov.pl/v2", true},
        {"demo", "", "https://api-demo.ksef.mf.gov.pl/v2", true},
        {"prod", "", "https://api.ksef.mf.gov.pl/v2", true},
        {"test", "http://127.0.0.1:8080/v2", "http://127.0.0.1:8080/v2", true},
        {"test", "http://ksef.example.com/v2", "tylko z tym komputerem", false},
        {"prod", "http://127.0.0.1:8080/v2", "ustalony przez program", false},
        {"prod", "https://api.ksef.mf.gov.pl.example.com/v2", "ustalony przez program", false},
        {"demo", "https://api-demo.ksef.mf.gov.pl/v2", "ustalony przez program", false},
        {"production", "", "nieznane środowisko", false},
    };
    for (const Case& c : cases) {
        KsefSendOptions options;
        options.environment = c.environment;
        options.apiAddress = c.given;
        std::string address, error;
        EXPECT_EQ(KsefSender::ResolveAddress(options, &address, &error), c.resolved) << c.environment << c.given;
        // The expected text is looked for in the address when the row resolves and in the reason
        // when it does not, so a row needs one column for both.
        EXPECT_NE((c.resolved ? address : error).find(c.address), std::string::npos)
            << c.environment << " " << c.given << ": " << address << error;
    }
    // Nothing is sent, nor the register touched, where the address is refused.
    fData.AddInvoice(1);
    KsefSendOptions options;
    options.dataFile = fData.Path();
    options.ids = {1};
    options.environment = "prod";
    options.apiAddress = "http://127.0.0.1:9/v2";
    std::string error;
    EXPECT_FALSE(Send(options, &error));
    EXPECT_NE(error.find("ustalony przez program"), std::string::npos) << error;
    // Records are kept per environment, so the refused run has to be looked up under "prod". The
    // default lookup would find nothing whatever the run had written.
    EXPECT_EQ(Record(1, "prod").status, "");
}

// The data file's own say in where invoices go is gone: whatever a file holds there,
// the requests go where the program (or, for tests, its variable) says.
TEST_F(KsefSend, TheDataFileCannotMoveWhereInvoicesGo)
{
    // Two servers run side by side: the data file names lookAlike, the options name standIn. If
    // the file's address were used, the requests would show up at the wrong one.
    StandIn lookAlike, standIn;
    ASSERT_TRUE(lookAlike.Started() && standIn.Started());
    fData.AddInvoice(1);
    ASSERT_TRUE(fData.Sql("UPDATE ksef_settings SET api_address='" + lookAlike.Address() + "'"));
    std::string error;
    ASSERT_TRUE(Send(Options(standIn, {1}), &error)) << error;
    // Checks for requests of every kind, not just invoices, because a login alone would already
    // hand over the token.
    EXPECT_TRUE(lookAlike.Events("request").empty());
    EXPECT_EQ(Record(1).status, "accepted");
}

// The text of the first <name> of xml, or "<none>".
std::string Element(const std::string& xml, const std::string& name)
{
    const size_t start = xml.find("<" + name + ">");
    if (start == std::string::npos)
        return "<none>";
    // The 2 stands for the angle brackets: for P_15 the tag takes 4 + 2 = 6 characters.
    const size_t from = start + name.size() + 2;
    return xml.substr(from, xml.find("</" + name + ">", from) - from);
}

TEST_F(KsefSend, InvoicesGoFirstAndTheCorrectionNamesTheNumberKsefGave)
{
    StandIn standIn;
    ASSERT_TRUE(standIn.Started());
    fData.AddInvoice(1);
    // The correction gets id 2, between the two invoices, so sending in id order would put it
    // second and fail the order check below.
    fData.AddCorrection(2, 1);
    fData.AddInvoice(3);
    KsefSendOptions options = Options(standIn, {});
    options.unsent = true;
    std::string error;
    ASSERT_TRUE(Send(options, &error)) << error;
    EXPECT_TRUE(fSummary.AllAccepted());
    EXPECT_EQ(Received(standIn), (std::vector<std::string>{"1/2026", "3/2026", "2/KOR/2026"}));
    const KsefRecord correction = Record(2);
    EXPECT_EQ(correction.status, "accepted");
    EXPECT_EQ(Element(correction.xml, "RodzajFaktury"), "KOR");
    // This is why the order matters: the number exists only once KSeF has accepted invoice 1, and
    // the correction's XML has to carry it.
    EXPECT_EQ(Element(correction.xml, "NrKSeFFaKorygowanej"), Record(1).ksefNumber);
    // 25.00 → 20.00 at 23 %: VAT 5.75 → 4.60.
    EXPECT_EQ(Element(correction.xml, "P_13_1"), "-5.00");
    EXPECT_EQ(Element(correction.xml, "P_14_1"), "-1.15");
    // The gross difference: 20.00 + 4.60 = 24.60 against 25.00 + 5.75 = 30.75, which is -6.15 and
    // also the sum of the two fields above.
    EXPECT_EQ(Element(correction.xml, "P_15"), "-6.15");
}

TEST_F(KsefSend, ACorrectionOfAnInvoiceIssuedOutsideKsefSaysSo)
{
    StandIn standIn;
    ASSERT_TRUE(standIn.Started());
    fData.AddInvoice(1);
    fData.AddCorrection(2, 1);
    std::string error;
    // Only the correction is chosen, and its invoice has no record at all. That is taken as issued
    // outside KSeF and does not hold the correction back, unlike a record that is rejected or
    // merely sent, which the waiting cases below cover.
    ASSERT_TRUE(Send(Options(standIn, {2}), &error)) << error;
    EXPECT_TRUE(fSummary.AllAccepted());
    EXPECT_EQ(Received(standIn), std::vector<std::string>{"2/KOR/2026"});
    EXPECT_EQ(Element(Record(2).xml, "NrKSeFN"), "1");
    EXPECT_EQ(Record(1).status, "") << "the invoice itself stays outside";
}

TEST_F(KsefSend, KsefRefusesACorrectionOfAnInvoiceItNeverAccepted)
{
    StandIn standIn;
    ASSERT_TRUE(standIn.Started());
    fData.AddInvoice(1);
    fData.AddCorrection(2, 1);
    ASSERT_TRUE(fData.Sql("INSERT INTO ksef_invoices (document_id, environment, status, ksef_number) VALUES "
                          "(1, 'test', 'accepted', '7790000008-20260504-0123456789AB-00')"));
    std::string error;
    ASSERT_TRUE(Send(Options(standIn, {2}), &error)) << error;
    const KsefRecord record = Record(2);
    EXPECT_EQ(record.status, "rejected");
    EXPECT_EQ(record.errorCode, "450");
    EXPECT_NE(record.errorText.find("7790000008-20260504-0123456789AB-00"), std::string::npos)
        << record.errorText;
}

// While the invoice is not in KSeF, its correction is not sent; the report says why.
struct WaitCase {
    const char* name;
    std::vector<std::string> faults;
    // An SQL fragment with two values, status and error_text, put as it stands into the VALUES
    // list. 'sent', NULL therefore means sent with no error.
    const char* registerRow; // the invoice's record before the run (then only the correction
                             // is chosen), or null
    const char* said;
};

class KsefCorrectionWaits : public KsefSend, public ::testing::WithParamInterface<WaitCase> {};

TEST_P(KsefCorrectionWaits, WhileItsInvoiceIsNotInKsef)
{
    const WaitCase& c = GetParam();
    StandIn::Options standInOptions;
    standInOptions.faults = c.faults;
    StandIn standIn(standInOptions);
    ASSERT_TRUE(standIn.Started());
    fData.AddInvoice(1);
    fData.AddCorrection(2, 1);
    std::vector<int64> ids{1, 2};
    if (c.registerRow) {
        ASSERT_TRUE(fData.Sql(std::string("INSERT INTO ksef_invoices (document_id, environment, status, "
                                          "error_text) VALUES (1, 'test', ") +
                              c.registerRow + ")"));
        // With a planted record, the invoice is left out of the run, so its state has to come from
        // the register and not from this run's own results.
        ids = {2};
    }
    std::string error;
    // A correction that waits is not a failure of the run; it shows in the summary and in the
    // final message.
    ASSERT_TRUE(Send(Options(standIn, ids), &error)) << error;
    EXPECT_FALSE(fSummary.AllAccepted());
    EXPECT_NE(FinalMessage(2).find("czeka: faktura korygowana 1/2026"), std::string::npos)
        << FinalMessage(2);
    EXPECT_NE(FinalMessage(2).find(c.said), std::string::npos) << FinalMessage(2);
    for (const std::string& number : Received(standIn))
        EXPECT_NE(number, "2/KOR/2026");
    // Waiting leaves no record, not even "unsent", because nothing was tried for the correction.
    EXPECT_EQ(Record(2).status, "");
}

// The first two rows reach the same refusal by different ways: one happens in this run, the other
// is read from the register, whose stored error text is quoted in parentheses. In the last row the
// invoice's own sending fails, and the correction must be held back just the same.
INSTANTIATE_TEST_SUITE_P(
    Cases, KsefCorrectionWaits,
    ::testing::Values(
        WaitCase{"RefusedInThisRun", {"reject:^1/2026$:1"}, nullptr, "została odrzucona przez KSeF"},
        WaitCase{"RefusedBefore", {}, "'rejected', 'Błąd weryfikacji'",
                 "została odrzucona przez KSeF (Błąd weryfikacji)"},
        WaitCase{"NotYetChecked", {}, "'sent', NULL", "nie ma jeszcze numeru KSeF"},
        WaitCase{"FailedToGo", {"500:POST .*/invoices$:20"}, nullptr, "nie została wysłana"}),
    [](const ::testing::TestParamInfo<WaitCase>& p) { return p.param.name; });

} // namespace
