// Saves killed half-way: a separate process saves 50-line invoices through the invoice
// editor, one after another, and is killed with SIGKILL at a random moment; on each of
// many fresh copies of a data file. Afterwards every invoice must be as it was before
// the interrupted save or complete (header, every line, the total), nothing that was
// reported saved may be missing, and the file must pass SQLite's integrity check.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <map>
#include <poll.h>
#include <random>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "SqliteFile.h"
#include "store/AmountRules.h"
#include "store/DataFileMaker.h"
#include "tests/reliability/tools/KillSaverInvoice.h"

extern char** environ;

namespace
{

namespace fs = std::filesystem;

constexpr int kRuns = 60;
// Most kills are aimed: they come up to this long after a chosen save began (a save of
// 50 lines takes about 2 ms here), so they land before, during and just after its commit.
constexpr int kAimedWindowMicroseconds = 2000;
// Every fifth kill comes at any moment of the first few saves (editor built, lines added).
constexpr int kAnyMomentMicroseconds = 60000;

// What the saver wrote in its log before it died.
struct SaverLog {
    bool ready = false;
    std::map<int, std::string> saved; // generation -> invoice id
    int begun = -1;                   // the latest generation begun
    bool failed = false;

    // The save that was under way when the kill came, or -1.
    int InFlight() const { return begun >= 0 && saved.count(begun) == 0 ? begun : -1; }
};

SaverLog ReadLog(const std::string& path)
{
    SaverLog log;
    std::ifstream in(path);
    std::string word;
    while (in >> word) {
        int generation;
        if (word == "ready") {
            log.ready = true;
        } else if (word == "begin" && in >> generation) {
            log.begun = generation;
        } else if (word == "saved" && in >> generation >> word) {
            log.saved[generation] = word;
        } else {
            log.failed = true;
        }
    }
    return log;
}

// A child process of the saver, which also sends its log lines down a pipe; killed
// and reaped when it goes out of scope.
class Saver
{
public:
    Saver(const std::string& dataFile, const std::string& logFile, const std::string& tmp,
          bool seed)
    {
        std::vector<std::string> env{"TMPDIR=" + tmp, "QT_QPA_PLATFORM=offscreen"};
        for (char** e = environ; *e != nullptr; e++) {
            if (std::strncmp(*e, "TMPDIR=", 7) != 0 &&
                std::strncmp(*e, "QT_QPA_PLATFORM=", 16) != 0)
                env.emplace_back(*e);
        }
        std::vector<char*> envp;
        for (std::string& e : env)
            envp.push_back(e.data());
        envp.push_back(nullptr);

        std::string program = KOLVEX_KILL_SAVER, seedFlag = "--seed";
        std::string data = dataFile, log = logFile;
        std::vector<char*> argv{program.data(), data.data(), log.data()};
        if (seed)
            argv.push_back(seedFlag.data());
        argv.push_back(nullptr);

        int notices[2];
        if (pipe2(notices, O_CLOEXEC) != 0)
            return;
        fNotices = notices[0];
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
        const std::string errors = tmp + "/stderr.txt";
        posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, errors.c_str(),
                                         O_WRONLY | O_CREAT | O_TRUNC, 0644);
        posix_spawn_file_actions_adddup2(&actions, notices[1], kNoticeFd);
        if (posix_spawn(&fPid, program.c_str(), &actions, nullptr, argv.data(), envp.data()) != 0)
            fPid = -1;
        posix_spawn_file_actions_destroy(&actions);
        close(notices[1]);
    }

    ~Saver()
    {
        if (fPid > 0) {
            kill(fPid, SIGKILL);
            Wait();
        }
        if (fNotices >= 0)
            close(fNotices);
    }

    bool Started() const { return fPid > 0; }
    void Kill() { kill(fPid, SIGKILL); }
    // The exit status, or -signal when it was killed.
    int Wait()
    {
        int status = 0;
        waitpid(fPid, &status, 0);
        fPid = -1;
        return WIFSIGNALED(status) ? -WTERMSIG(status) : WEXITSTATUS(status);
    }

    // Reads the saver's lines until one equals `line`; false when the saver ended or
    // went quiet for too long first.
    bool WaitFor(const std::string& line)
    {
        for (;;) {
            const size_t end = fPending.find('\n');
            if (end != std::string::npos) {
                const bool found = fPending.compare(0, end, line) == 0 && end == line.size();
                fPending.erase(0, end + 1);
                if (found)
                    return true;
                continue;
            }
            pollfd ready{fNotices, POLLIN, 0};
            if (poll(&ready, 1, kQuietTimeoutMs) <= 0)
                return false;
            char buffer[4096];
            const ssize_t got = read(fNotices, buffer, sizeof buffer);
            if (got <= 0)
                return false;
            fPending.append(buffer, size_t(got));
        }
    }

private:
    static constexpr int kNoticeFd = 3;
    static constexpr int kQuietTimeoutMs = 20000;

    pid_t fPid = -1;
    int fNotices = -1;
    std::string fPending;
};

// The generation an invoice holds when its header and all its lines are of one save
// and its total is the sum of those lines; -1 with the reason in *why otherwise.
int CompleteGeneration(SqliteFile& db, const std::string& id, std::string* why)
{
    const SqliteFile::Rows header = db.Query(
        "SELECT miejsce_wystawienia, suma_brutto, nabywca_nazwa FROM documents WHERE id=" + id);
    const std::string place = header.at(0).at(0).value_or("<NULL>");
    const std::string prefix = killsaver::Place(0).substr(0, killsaver::Place(0).size() - 1);
    if (place.rfind(prefix, 0) != 0) {
        *why = "header place " + place;
        return -1;
    }
    const int generation = std::atoi(place.c_str() + prefix.size());
    if (header[0][2].value_or("") != killsaver::kBuyer) {
        *why = "no buyer";
        return -1;
    }
    const SqliteFile::Rows lines =
        db.Query("SELECT nazwa, ilosc, netto, vat, pkwiu, jm, suma_netto FROM "
                 "documents_zamowienie WHERE id_document='" +
                 id + "' ORDER BY id");
    if (lines.size() != size_t(killsaver::kLines)) {
        *why = std::to_string(lines.size()) + " lines";
        return -1;
    }
    double total = 0;
    for (int index = 0; index < killsaver::kLines; index++) {
        const killsaver::Line expected = killsaver::LineOf(generation, index);
        const std::vector<SqliteFile::Cell>& row = lines[index];
        const std::vector<SqliteFile::Cell> want{expected.name,      expected.quantity,
                                                 expected.unitPrice, expected.rate,
                                                 expected.pkwiu,     expected.unit};
        for (size_t c = 0; c < want.size(); c++) {
            if (row[c] != want[c]) {
                *why = "line " + std::to_string(index) +
                       " of another save: " + row[0].value_or("<NULL>");
                return -1;
            }
        }
        total += ObliczBrutto(row[6].value_or("").c_str(), row[3].value_or("").c_str());
    }
    if (header[0][1].value_or("") != FormatAmount(total)) {
        *why = "total " + header[0][1].value_or("<NULL>") + " for lines of " + FormatAmount(total);
        return -1;
    }
    return generation;
}

struct Tally {
    int runs = 0;
    int killedInSave = 0;     // the kill came between "begin" and "saved"
    int inFlightBefore = 0;   // ... and that invoice was found as before
    int inFlightComplete = 0; // ... and that invoice was found complete
    int invoicesComplete = 0; // every invoice found complete, in all runs
    int invoicesBefore = 0;   // invoice 1 found as it was before the run's saves
};

class KillTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        std::string pattern = (fs::temp_directory_path() / "kolvex-kill-XXXXXX").string();
        ASSERT_NE(mkdtemp(pattern.data()), nullptr);
        fFolder = pattern;
        fTemplate = fFolder + "/template.db";
        std::string error;
        ASSERT_TRUE(DataFileMaker::Create(fTemplate, &error)) << error;
        {
            SqliteFile db(fTemplate);
            db.Exec(
                "INSERT INTO clients (firma, symbol, ulica_nr, kod, miasto, nip, imie, nazwisko) "
                "VALUES (?, 'ZUR', 'ul. Długa 5', '90-001', 'Łódź', '725-001-22-32', 'Jan', "
                "'Kowalski')",
                {killsaver::kBuyer});
        }
        // Invoice 1 as it stands before every run, written by the same saving code.
        const std::string log = fFolder + "/seed.log";
        Saver seed(fTemplate, log, fFolder, true);
        ASSERT_TRUE(seed.Started());
        ASSERT_EQ(seed.Wait(), 0) << Errors(fFolder);
        ASSERT_EQ(ReadLog(log).saved.at(0), "1");
        SqliteFile db(fTemplate);
        std::string why;
        ASSERT_EQ(CompleteGeneration(db, "1", &why), 0) << why;
    }

    void TearDown() override
    {
        std::error_code ignored;
        fs::remove_all(fFolder, ignored);
    }

    static std::string Errors(const std::string& folder)
    {
        std::ifstream in(folder + "/stderr.txt");
        std::stringstream text;
        text << in.rdbuf();
        return text.str();
    }

    // One run: a fresh copy, the saver killed `delay` after it began save `target` (or,
    // with target 0, after it was ready), then every invoice checked.
    void Run(int run, int target, std::chrono::microseconds delay, Tally* tally);

    std::string fFolder;
    std::string fTemplate;
};

void KillTest::Run(int run, int target, std::chrono::microseconds delay, Tally* tally)
{
    SCOPED_TRACE("run " + std::to_string(run) + ", kill " + std::to_string(delay.count()) +
                 " µs after " + (target ? "save " + std::to_string(target) + " began" : "ready"));
    const std::string folder = fFolder + "/run" + std::to_string(run);
    fs::create_directory(folder);
    const std::string data = folder + "/data.db", logFile = folder + "/saver.log";
    fs::copy_file(fTemplate, data);
    {
        Saver saver(data, logFile, folder, false);
        ASSERT_TRUE(saver.Started());
        ASSERT_TRUE(saver.WaitFor(target ? "begin " + std::to_string(target) : "ready"))
            << Errors(folder);
        std::this_thread::sleep_for(delay);
        saver.Kill();
        ASSERT_EQ(saver.Wait(), -SIGKILL) << Errors(folder);
    }
    const SaverLog log = ReadLog(logFile);
    ASSERT_FALSE(log.failed) << Errors(folder);

    SqliteFile db(data);
    EXPECT_EQ(db.Value("PRAGMA integrity_check"), "ok");
    EXPECT_EQ(db.Value("SELECT count(*) FROM documents_zamowienie WHERE id_document NOT IN "
                       "(SELECT CAST(id AS TEXT) FROM documents)"),
              "0")
        << "lines of no invoice";

    // What each invoice may hold: invoice 1 the latest save of it that was reported,
    // a new invoice its own save; the save in flight may or may not have landed.
    int stored = 0;
    for (const auto& [generation, id] : log.saved) {
        if (!killsaver::IsNewInvoice(generation))
            stored = generation;
    }
    const int inFlight = log.InFlight();
    tally->runs++;
    if (inFlight >= 0)
        tally->killedInSave++;

    std::map<std::string, int> expected; // id -> generation reported saved
    for (const auto& [generation, id] : log.saved) {
        if (killsaver::IsNewInvoice(generation))
            expected[id] = generation;
    }
    bool inFlightLanded = false;
    for (const SqliteFile::Rows::value_type& row :
         db.Query("SELECT id FROM documents ORDER BY id")) {
        const std::string id = row[0].value_or("");
        std::string why;
        const int generation = CompleteGeneration(db, id, &why);
        ASSERT_GE(generation, 0) << "invoice " << id << " is half-written: " << why;
        tally->invoicesComplete++;
        if (id == "1") {
            if (generation == inFlight && !killsaver::IsNewInvoice(inFlight)) {
                inFlightLanded = true;
            } else {
                EXPECT_EQ(generation, stored) << "invoice 1 lost its reported save";
                tally->invoicesBefore += generation == 0;
            }
        } else if (expected.count(id) != 0) {
            EXPECT_EQ(generation, expected[id]) << "invoice " << id;
            expected.erase(id);
        } else {
            EXPECT_EQ(generation, inFlight) << "invoice " << id << " of no save";
            inFlightLanded = true;
        }
    }
    EXPECT_TRUE(expected.empty()) << expected.size() << " invoices reported saved are missing";
    if (inFlight >= 0)
        (inFlightLanded ? tally->inFlightComplete : tally->inFlightBefore)++;
    std::error_code ignored;
    fs::remove_all(folder, ignored);
}

TEST_F(KillTest, EveryInvoiceIsAsBeforeOrCompleteAfterAKillAtAnyMoment)
{
    const unsigned seed = std::random_device{}();
    SCOPED_TRACE("seed " + std::to_string(seed));
    std::mt19937 random(seed);
    std::uniform_int_distribution<int> aimed(0, kAimedWindowMicroseconds);
    std::uniform_int_distribution<int> anyMoment(0, kAnyMomentMicroseconds);
    Tally tally;
    for (int run = 0; run < kRuns && !HasFatalFailure(); run++) {
        // Aimed at the first to fourth save: new invoices and saves of invoice 1 again.
        if (run % 5 == 4)
            Run(run, 0, std::chrono::microseconds(anyMoment(random)), &tally);
        else
            Run(run, run % 5 + 1, std::chrono::microseconds(aimed(random)), &tally);
    }

    std::printf("kill test: %d runs, %d killed during a save (%d found as before, %d complete); "
                "%d invoices found complete (%d runs left invoice 1 as before any save)%s\n",
                tally.runs, tally.killedInSave, tally.inFlightBefore, tally.inFlightComplete,
                tally.invoicesComplete, tally.invoicesBefore,
                HasFailure() ? "; and a half-written one, see above" : ", none half-written");
    RecordProperty("runs", tally.runs);
    RecordProperty("killed_in_save", tally.killedInSave);
    RecordProperty("in_flight_before", tally.inFlightBefore);
    RecordProperty("in_flight_complete", tally.inFlightComplete);
    RecordProperty("invoices_complete", tally.invoicesComplete);
    EXPECT_EQ(tally.runs, kRuns);
    // Many kills must land inside a save, or the test proves little.
    EXPECT_GE(tally.killedInSave, kRuns / 4);
}

} // namespace
