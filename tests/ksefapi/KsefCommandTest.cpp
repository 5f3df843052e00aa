// kolvex-ksef send as a user runs it: killed mid-send and run again, the token kept out
// of the log, the data file and the process's arguments, usage refusals.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <dirent.h>
#include <fstream>
#include <sstream>
#include <thread>

#include "KsefDataFile.h"
#include "KsefTool.h"
#include "StandIn.h"

namespace {

// Counts lines that contain the text, so two matches in one line count once.
size_t Count(const std::vector<std::string>& lines, const std::string& text)
{
    size_t count = 0;
    for (const std::string& line : lines)
        count += line.find(text) != std::string::npos ? 1 : 0;
    return count;
}

std::string EveryBackup(const std::string& folder)
{
    std::string all;
    if (DIR* dir = opendir((folder + "/backup").c_str())) {
        while (dirent* entry = readdir(dir))
            all += Slurp(folder + "/backup/" + entry->d_name);
        closedir(dir);
    }
    return all;
}

// How many times text is in the memory of process pid (what a core dump would hold).
size_t CopiesInMemory(pid_t pid, const std::string& text)
{
    std::ifstream maps("/proc/" + std::to_string(pid) + "/maps");
    const int mem = open(("/proc/" + std::to_string(pid) + "/mem").c_str(), O_RDONLY);
    size_t copies = 0;
    std::string line;
    while (mem >= 0 && std::getline(maps, line)) {
        unsigned long from = 0, to = 0;
        char perms[8] = "";
        // The sanitizers' shadow (terabytes, never written) is no memory a dump holds.
        if (std::sscanf(line.c_str(), "%lx-%lx %7s", &from, &to, perms) != 3 || perms[0] != 'r' ||
            to - from > (1ul << 32) || line.find("[vvar]") != std::string::npos ||
            line.find("[vsyscall]") != std::string::npos)
            continue;
        // In pieces that overlap by the text's length, so none is missed at a border.
        const size_t piece = 1 << 20;
        std::string bytes(piece + text.size(), '\0');
        for (unsigned long at = from; at < to; at += piece) {
            const size_t want = std::min<size_t>(bytes.size(), to - at);
            const ssize_t got = pread(mem, &bytes[0], want, static_cast<off_t>(at));
            if (got <= 0)
                continue;
            const std::string seen(bytes.data(), static_cast<size_t>(got));
            for (size_t found = seen.find(text); found != std::string::npos && found < piece;
                 found = seen.find(text, found + 1))
                copies++;
        }
    }
    if (mem >= 0)
        close(mem);
    return copies;
}

// A sender at work holds the token once, its own copy: none is left in the
// environment, in stdio's buffer or in a string it outgrew, whichever way it came.
TEST(KsefCommand, ASenderAtWorkHoldsTheTokenOnce)
{
    for (Tool::TokenWay way : {Tool::kEnvironment, Tool::kStandardInput}) {
        SCOPED_TRACE(way == Tool::kEnvironment ? "environment" : "standard input");
        StandIn::Options options;
        options.faults = {"hang-before:POST /sessions/online$:1"};
        StandIn standIn(options);
        ASSERT_TRUE(standIn.Started());
        KsefDataFile data;
        data.AddInvoice(1);
        Tool sender(data.Folder(), {"send", "1", "--env", "test", "--api", standIn.Address(), "--data", data.Path()},
                    way);
        ASSERT_TRUE(standIn.WaitFor("hang", 30)) << sender.Err();
        size_t expected = 1;
#if defined(__SANITIZE_ADDRESS__)
        // AddressSanitizer's runtime keeps its own copy of the starting environment; the
        // program as shipped has no such copy.
        expected += way == Tool::kEnvironment ? 1 : 0;
#endif
        EXPECT_EQ(CopiesInMemory(sender.Pid(), StandIn::kToken), expected);
        kill(sender.Pid(), SIGKILL);
        sender.Wait();
    }
}

class KsefKill : public ::testing::TestWithParam<const char*> {};

TEST_P(KsefKill, AResendAfterAKillFindsTheTrueStateAndSendsNothingTwice)
{
    StandIn::Options options;
    options.faults = {std::string(GetParam()) + ":POST .*/invoices$:1"};
    StandIn standIn(options);
    ASSERT_TRUE(standIn.Started());
    KsefDataFile data;
    data.AddInvoice(1);
    data.AddInvoice(2);
    // --verbose: the statement log on standard output, to be looked through for the token.
    const std::vector<std::string> args = {"send", "1", "2", "--env", "test", "--api", standIn.Address(),
                                           "--data", data.Path(), "--verbose"};
    Tool first(data.Folder(), args, Tool::kEnvironment);
    ASSERT_TRUE(standIn.WaitFor("hang", 30)) << first.Err();
    const std::string cmdline = Slurp("/proc/" + std::to_string(first.Pid()) + "/cmdline");
    EXPECT_NE(cmdline.find("send"), std::string::npos);
    EXPECT_EQ(cmdline.find(StandIn::kToken), std::string::npos);
    EXPECT_EQ(Slurp("/proc/" + std::to_string(first.Pid()) + "/environ").find(StandIn::kToken), std::string::npos)
        << "the variable is still in the process's environment";
    kill(first.Pid(), SIGKILL);
    EXPECT_EQ(first.Wait(), 128 + SIGKILL);
    // What the register says of the killed send: sent, KSeF's answer unknown.
    EXPECT_EQ(data.Value("SELECT status || '|' || invoice_ref FROM ksef_invoices WHERE document_id=1"), "sent|");
    EXPECT_EQ(data.Value("SELECT count(*) FROM ksef_invoices WHERE document_id=2"), "0");

    Tool second(data.Folder(), args, Tool::kEnvironment);
    EXPECT_EQ(second.Wait(), 0) << second.Err();
    EXPECT_EQ(data.Value("SELECT group_concat(status) FROM ksef_invoices ORDER BY document_id"), "accepted,accepted");
    auto received = standIn.Events("invoice");
    EXPECT_EQ(Count(received, "\"1/2026\""), 1u);
    EXPECT_EQ(Count(received, "\"2/2026\""), 1u);
    EXPECT_NE(second.Err().find("[2/2] Faktura 2/2026 (ID 2): przyjęta, numer KSeF 7790000008-"), std::string::npos)
        << second.Err();

    // The token is in none of what the program leaves behind.
    for (const std::string& left : {first.Out(), first.Err(), second.Out(), second.Err(), data.Bytes(),
                                    EveryBackup(data.Folder())})
        EXPECT_EQ(left.find(StandIn::kToken), std::string::npos);
    EXPECT_NE(second.Out().find("SQL Exec Query: INSERT INTO ksef_invoices"), std::string::npos)
        << "the log was looked at: " << second.Out().substr(0, 300) << second.Err().substr(0, 300);
}

INSTANTIATE_TEST_SUITE_P(Moments, KsefKill, ::testing::Values("hang-before", "hang-after"),
                         [](const ::testing::TestParamInfo<const char*>& param) {
                             // Test names may not contain hyphens, so the parameter cannot be used
                             // as it is.
                             return std::string(param.param) == "hang-before" ? "BeforeKsefGotIt" : "AfterKsefGotIt";
                         });

TEST(KsefCommand, TheTokenCanComeOnStandardInput)
{
    StandIn standIn;
    ASSERT_TRUE(standIn.Started());
    KsefDataFile data;
    data.AddInvoice(1);
    // The constructor clears the token variable for this way, so standard input is the only source
    // left.
    Tool tool(data.Folder(), {"send", "--unsent", "--env", "test", "--api", standIn.Address(), "--data", data.Path()},
              Tool::kStandardInput);
    EXPECT_EQ(tool.Wait(), 0) << tool.Err();
    EXPECT_EQ(data.Value("SELECT status FROM ksef_invoices"), "accepted");
    EXPECT_EQ(tool.Out().find(StandIn::kToken), std::string::npos);
    EXPECT_EQ(tool.Err().find(StandIn::kToken), std::string::npos);
}

// The basis of the exemption kept in the settings goes with a "zw" line unless
// --zw-basis gives another; with neither the command says its option.
TEST(KsefCommand, AZwLineGoesWithTheStoredBasisUnlessTheOptionGivesOne)
{
    struct Case {
        const char* stored;
        const char* option; // nullptr: not given
        int code;
        const char* basis;  // P_19A sent, or nullptr
        const char* said;   // on standard error
    };
    // In order: stored basis only, both with the option winning, option only, and neither, which
    // must be refused before anything is sent.
    const Case cases[] = {
        {"art. 113 ust. 1 ustawy o VAT", nullptr, 0, "art. 113 ust. 1 ustawy o VAT", "Przyjęte przez KSeF: 1 z 1"},
        {"art. 113 ust. 1 ustawy o VAT", "art. 43 ust. 1 pkt 37", 0, "art. 43 ust. 1 pkt 37", "Przyjęte przez KSeF: 1 z 1"},
        {"", "art. 43 ust. 1 pkt 37", 0, "art. 43 ust. 1 pkt 37", "Przyjęte przez KSeF: 1 z 1"},
        {"", nullptr, 1, nullptr, "pozycja ze stawką zw wymaga podstawy zwolnienia (--zw-basis)"},
    };
    StandIn standIn;
    ASSERT_TRUE(standIn.Started());
    int number = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.stored) + " / " + (c.option ? c.option : "-"));
        KsefDataFile data;
        data.AddInvoice(1, "ZW" + std::to_string(++number) + "/2026"); // one stand-in: no duplicates
        ASSERT_TRUE(data.Sql("UPDATE documents_zamowienie SET vat='zw' WHERE id_document=1;"
                             "UPDATE ksef_settings SET zw_basis='" + std::string(c.stored) + "'"));
        std::vector<std::string> args = {"send", "1", "--env", "test", "--api", standIn.Address(), "--data", data.Path()};
        if (c.option)
            args.insert(args.end(), {"--zw-basis", c.option});
        Tool tool(data.Folder(), args, Tool::kEnvironment);
        EXPECT_EQ(tool.Wait(), c.code) << tool.Err();
        EXPECT_NE(tool.Err().find(c.said), std::string::npos) << tool.Err();
        // The document is taken from the register. A refused invoice has no row there, which Value
        // gives as an empty string.
        const std::string xml = data.Value("SELECT xml FROM ksef_invoices WHERE document_id=1");
        if (c.basis)
            EXPECT_NE(xml.find(std::string("<P_19A>") + c.basis + "</P_19A>"), std::string::npos) << xml;
        else
            EXPECT_EQ(xml, "") << "nothing sent";
    }
}

// said is a piece of the expected stderr text; code is 2 for wrong usage and 1 for a request that
// is well formed but cannot be met.
struct Refusal {
    std::vector<std::string> args;
    int code;
    const char* said;
};

TEST(KsefCommand, RefusesWhatItCannotDoSafelyBeforeAskingForTheToken)
{
    KsefDataFile data;
    data.AddInvoice(1);
    const Refusal refusals[] = {
        {{"send", "1"}, 2, "podaj środowisko: --env test, demo albo prod"},
        {{"send", "--env", "test"}, 2, "podaj numery ID faktur albo --unsent"},
        {{"send", "--env", "staging", "1"}, 2, "--env przyjmuje test, demo albo prod"},
        {{"send", "--env", "prod", "--api", "http://127.0.0.1:9/v2", "1"}, 2, "--api wolno podać tylko z --env test"},
        {{"send", "--env", "demo", "--api", "http://127.0.0.1:9/v2", "1"}, 2, "--api wolno podać tylko z --env test"},
        {{"send", "--env", "test", "--api", "http://10.1.2.3:8080/v2", "1"}, 1, "tylko z tym komputerem"},
        {{"send", "--env", "test", "--token", "x", "1"}, 2, "nieznany argument: --token"},
        // Ids as the export takes them: never 0, never beyond 2^63 - 1.
        {{"status", "0"}, 2, "nieznany argument: 0"},
        {{"send", "--env", "test", "9223372036854775808"}, 2, "nieznany argument: 9223372036854775808"},
        {{"upo", "1"}, 2, "podaj jeden numer ID i --out PLIK"},
        {{"upo", "1", "--out", data.Folder() + "/upo.xml"}, 1, "faktury nie wysłano do KSeF w tym środowisku"},
        {{"status", "9"}, 1, "ID 9: nie ma takiej faktury"},
        {{"token", "--env", "test"}, 2, "podaj --env oraz --store albo --remove"},
        // The tests run without a desktop session: no keyring.
        {{"token", "--env", "test", "--store"}, 1, "pęk kluczy nie jest dostępny"},
    };
    for (const Refusal& refusal : refusals) {
        std::vector<std::string> args = refusal.args;
        args.insert(args.end(), {"--data", data.Path()});
        Tool tool(data.Folder(), args, Tool::kNoToken);
        EXPECT_EQ(tool.Wait(), refusal.code) << args[0] << " " << args[1] << ": " << tool.Err();
        EXPECT_NE(tool.Err().find(refusal.said), std::string::npos) << tool.Err();
        EXPECT_EQ(tool.Err().find("Token KSeF"), std::string::npos) << "no token asked for";
    }
}

} // namespace

namespace {

// Two `kolvex-ksef send --unsent` started together on one data file: the second waits
// for the first (one lock beside the file), then finds everything sent; KSeF gets each
// invoice once, and the register ends as KSeF says, in every one of many tries.
TEST(KsefCommand, TwoSendersStartedTogetherSendEachInvoiceOnce)
{
    StandIn::Options options;
    options.maxRequests = 20000;
    StandIn standIn(options);
    ASSERT_TRUE(standIn.Started());
    const int kRounds = 20, kInvoices = 3;
    for (int round = 0; round < kRounds; round++) {
        SCOPED_TRACE("round " + std::to_string(round));
        KsefDataFile data;
        for (int id = 1; id <= kInvoices; id++)
            data.AddInvoice(id, "R" + std::to_string(round) + "/" + std::to_string(id) + "/2026");
        std::vector<std::unique_ptr<Tool>> senders;
        for (const char* name : {"a", "b"}) {
            const std::string folder = data.Folder() + "/" + name;
            mkdir(folder.c_str(), 0700);
            senders.push_back(std::make_unique<Tool>(
                folder,
                std::vector<std::string>{"send", "--unsent", "--env", "test", "--api", standIn.Address(), "--data",
                                         data.Path()},
                Tool::kEnvironment));
        }
        for (auto& sender : senders)
            EXPECT_EQ(sender->Wait(), 0) << sender->Err();
        EXPECT_EQ(data.Value("SELECT count(*) FROM ksef_invoices WHERE status='accepted' AND upo <> ''"),
                  std::to_string(kInvoices));
    }
    const std::vector<std::string> received = standIn.Events("invoice");
    EXPECT_EQ(received.size(), size_t(kRounds * kInvoices)) << "an invoice was sent twice";
    for (const std::string& line : received)
        EXPECT_EQ(line.find("\"code\": 440"), std::string::npos) << line;
}

// A wrong token is said once, with KSeF's cause; the commands leave no -wal or -shm
// beside the data file; where the environment is named, so is its host.
TEST(KsefCommand, AWrongTokenIsSaidOnceAndNothingIsLeftBesideTheFile)
{
    StandIn standIn;
    ASSERT_TRUE(standIn.Started());
    KsefDataFile data;
    data.AddInvoice(1);
    ASSERT_TRUE(data.Sql("PRAGMA journal_mode=WAL"));
    const std::string folder = data.Folder() + "/run";
    mkdir(folder.c_str(), 0700);
    Tool send(folder, {"send", "1", "--env", "test", "--api", standIn.Address(), "--data", data.Path()},
              Tool::kEnvironment, "not-the-token");
    EXPECT_EQ(send.Wait(), 1);
    const std::string said = send.Err();
    size_t causes = 0;
    for (size_t at = said.find("Nieprawidłowy token"); at != std::string::npos;
         at = said.find("Nieprawidłowy token", at + 1))
        causes++;
    EXPECT_EQ(causes, 1u) << said;
    EXPECT_NE(said.find("kod 450"), std::string::npos) << said;
    Tool status(folder, {"status", "--data", data.Path()}, Tool::kNoToken);
    EXPECT_EQ(status.Wait(), 0) << status.Err();
    EXPECT_NE(status.Out().find("KSeF, środowisko testowe (TE), api-test.ksef.mf.gov.pl:"), std::string::npos)
        << status.Out();
    for (const char* beside : {"-wal", "-shm"})
        EXPECT_FALSE(std::ifstream(data.Path() + beside).good()) << beside << " left";
}

} // namespace
