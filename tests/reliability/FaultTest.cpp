// Faults of the data file as a user meets them: a file that is missing, not a database or
// lacks a table; a read-only file; a file another process holds locked. Every window
// still opens, every write is refused aloud (or silently where nothing can be chosen),
// the window keeps what was typed, and the file is never created, changed or half-written.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <poll.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <fstream>

#include "ProgramFixture.h"
#include "SqliteFile.h"
#include "UserWrites.h"
#include "app/CMainWindow.h"
#include "clients/CClientView.h"
#include "invoices/CDocumentView.h"
#include "platform/columnlist/CLVListItem.h"
#include "platform/columnlist/ColumnListView.h"
#include "platform/interface/BTextControl.h"
#include "printing/PrintReviewWindow.h"
#include "products/CProductView.h"
#include "store/DataBackup.h"
#include "store/DataFileMaker.h"

// POSIX leaves it to the program to declare this; it is handed to posix_spawnp so that the shell
// runs with the test's own environment.
extern char** environ;

namespace
{

const char* const kCannotOpen = "Couldn't open data file.";

// While it lives, files are opened as an ordinary user: root could write a chmod 444
// file, a shop-keeper cannot.
class OrdinaryUser
{
public:
    // Only the effective user id is lowered. The real id stays root, which is what lets the
    // destructor switch back. A run that is not root changes nothing.
    OrdinaryUser()
    {
        // True only when the switch really happened, so the destructor never tries to raise a user
        // who was not root at the start.
        if (geteuid() == 0)
            fWasRoot = seteuid(kNobody) == 0;
    }
    ~OrdinaryUser()
    {
        if (fWasRoot)
            (void)!seteuid(0);
    }
    // A copy would give root back when it ended, while the original was still meant to hold the
    // rights down.
    OrdinaryUser(const OrdinaryUser&) = delete;
    OrdinaryUser& operator=(const OrdinaryUser&) = delete;

private:
    static constexpr uid_t kNobody = 65534;
    bool fWasRoot = false;
};

// Another program holding the data file: the sqlite3 shell inside BEGIN EXCLUSIVE.
class LockingShell
{
public:
    // If no pipe can be made, fPid stays -1 and fHeld false: the test then stops at IsHeld(), and
    // Release() has nothing to do.
    explicit LockingShell(const std::string& path)
    {
        // `in` carries SQL to the shell and `out` brings its answers back; in each pair [0] is the
        // reading end and [1] the writing end.
        int in[2], out[2];
        // With O_CLOEXEC the shell does not inherit the test's ends of the pipes. If it held the
        // writing end of its own input, closing fIn would never look like the end of that input.
        // The two descriptors made by adddup2 do not carry the flag and so reach the shell.
        if (pipe2(in, O_CLOEXEC) != 0 || pipe2(out, O_CLOEXEC) != 0)
            return;
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_adddup2(&actions, in[0], STDIN_FILENO);
        posix_spawn_file_actions_adddup2(&actions, out[1], STDOUT_FILENO);
        // argv wants writable char pointers, so the words live in strings that last until the
        // spawn is done.
        std::string program = "sqlite3", batch = "-batch", file = path;
        char* argv[] = {program.data(), batch.data(), file.data(), nullptr};
        if (posix_spawnp(&fPid, "sqlite3", &actions, nullptr, argv, environ) != 0)
            fPid = -1;
        posix_spawn_file_actions_destroy(&actions);
        // The shell has its own copies of these ends. While the test kept out[1] open, a shell
        // that had ended would not show as end of file in ReadUntil().
        close(in[0]);
        close(out[1]);
        fIn = in[1];
        fOut = out[0];
        // The word is asked for after the BEGIN, so its arrival means that the shell has already
        // worked through that statement and not merely been sent it.
        Send("BEGIN EXCLUSIVE;\nSELECT 'held';\n");
        fHeld = ReadUntil("held");
    }
    ~LockingShell() { Release(); }

    bool IsHeld() const { return fHeld; }

    // Commits and ends the shell.
    void Release()
    {
        // Makes a second call harmless: a test releases the lock midway, and the destructor calls
        // this again.
        if (fPid <= 0)
            return;
        Send("COMMIT;\n.quit\n");
        close(fIn);
        int status = 0;
        // Waiting for the shell to exit means that its lock is gone when Release() returns;
        // without it a retry right afterwards could still find the file locked.
        waitpid(fPid, &status, 0);
        close(fOut);
        fPid = -1;
    }

private:
    void Send(const std::string& text) { (void)!write(fIn, text.data(), text.size()); }

    // Collects the output because a pipe may deliver the word in pieces, such as "he" and then
    // "ld". The 10,000 ms limit applies to each wait, not to the whole call; a timeout or the end
    // of the output gives false.
    bool ReadUntil(const std::string& word)
    {
        std::string seen;
        char buffer[256];
        pollfd ready{fOut, POLLIN, 0};
        while (seen.find(word) == std::string::npos && poll(&ready, 1, 10000) > 0) {
            const ssize_t got = read(fOut, buffer, sizeof buffer);
            if (got <= 0)
                return false;
            seen.append(buffer, size_t(got));
        }
        return seen.find(word) != std::string::npos;
    }

    pid_t fPid = -1;
    int fIn = -1;
    int fOut = -1;
    bool fHeld = false;
};

// Reads the controls themselves, so it must run before the window that owns them is closed.
void ExpectKept(const UserWrite::Typed& typed)
{
    for (const auto& [field, text] : typed)
        EXPECT_STREQ(field->Text(), text.c_str()) << "typed text lost in " << field->Name();
}

// Passes when no alert was shown at all, so callers check the count separately.
void ExpectKolvexAlerts(const kt::AlertResponder& alerts)
{
    for (const BAlert::Shown& shown : alerts.Shown()) {
        EXPECT_EQ(shown.title, "Kolvex");
        EXPECT_EQ(shown.buttons, std::vector<std::string>{"OK"});
        EXPECT_FALSE(shown.text.empty());
    }
}

// The invoice page of invoice 1 in a preview window, drawn.
void PreviewInvoice(const CMainWindow* main)
{
    // Nothing is expected of the drawing's content: the point is that a page can be opened, drawn
    // and closed even when its invoice cannot be read.
    auto* preview = new PrintReviewWindow(main->Frame(), 1, false, true);
    preview->Show();
    kt::RunUntilIdle();
    BView* page = kt::FindView(preview, "printview");
    ASSERT_NE(page, nullptr);
    kt::Record(page);
    kt::CloseWindow(preview);
    kt::RunUntilIdle();
}

struct BadFile {
    const char* name;
    // Null leaves the path without a file.
    void (*make)(const std::string& path);
};

// GoogleTest finds this by argument type and prints the case's name in its messages instead of the
// raw bytes of the struct.
void PrintTo(const BadFile& file, std::ostream* out)
{
    *out << file.name;
}

class BadDataFileTest : public ProgramFixture, public ::testing::WithParamInterface<BadFile>
{
};

TEST_P(BadDataFileTest, EveryWindowOpensEveryWriteIsRefusedAndNothingIsCreated)
{
    if (GetParam().make != nullptr)
        GetParam().make(Path());
    // Both snapshots are taken after the bad file is made and before the program touches it, so
    // anything the backup, start-up or a window leaves behind shows up in the comparisons.
    const std::set<std::string> entries = FolderEntries();
    const std::string bytes = FileBytes(Path());

    // Start-up first makes the day's backup: of no data file there is none to make.
    std::string error;
    EXPECT_FALSE(DataBackup::RunOncePerDay(Path(), kToday, &error));
    EXPECT_FALSE(error.empty());
    EXPECT_EQ(FolderEntries(), entries) << "the backup left something behind";

    Start();
    ASSERT_EQ(fAlerts.Count(), 3u) << "one alert per list tab";
    for (const BAlert::Shown& shown : fAlerts.Shown())
        EXPECT_EQ(shown.text, kCannotOpen);
    EXPECT_EQ(fMain->DocumentView()->fList->CountItems(), 0);

    for (const UserWrite& write : UserWrites()) {
        SCOPED_TRACE(write.name);
        fAlerts.Clear();
        UserWrite::Typed typed;
        BWindow* window = DoUserWrite(fMain, write, &typed);
        ASSERT_NE(window, nullptr) << "the window did not open";
        EXPECT_TRUE(kt::IsLive(window)) << "it closed as if it had written";
        ExpectKept(typed);
        ExpectKolvexAlerts(fAlerts);
        // A window with a connection of its own says it cannot open the file; each
        // refused write says why - the invoice too, which without a client to choose is
        // refused as an invoice without a buyer.
        EXPECT_EQ(fAlerts.Count(), size_t(write.ownConnection) + 1);
        // The count check above does not stop the test when it fails, so an empty list has to be
        // ruled out before its first entry is read.
        if (write.ownConnection && fAlerts.Count() > 0) {
            EXPECT_EQ(fAlerts.Shown()[0].text, kCannotOpen);
        }
        kt::CloseWindow(window);
        kt::RunUntilIdle();
    }
    PreviewInvoice(fMain);
    kt::CloseAllWindows();

    EXPECT_EQ(FolderEntries(), entries) << "a file was created";
    EXPECT_EQ(FileBytes(Path()), bytes) << "the file was changed";
}

// Starts from a complete data file, so the one missing table is the only thing wrong with it.
void WithoutTable(const std::string& path)
{
    std::string error;
    ASSERT_TRUE(DataFileMaker::Create(path, &error)) << error;
    SqliteFile(path).Exec("DROP TABLE documents_zamowienie");
}

// The empty file is a case apart from "NotADatabase": SQLite opens a file of zero bytes as a valid
// database without tables, so the trouble appears only when a table is used.
INSTANTIATE_TEST_SUITE_P(
    Files, BadDataFileTest,
    ::testing::Values(BadFile{"Missing", nullptr},
                      BadFile{"NotADatabase",
                              [](const std::string& path) {
                                  std::ofstream(path) << "FAKTURA VAT;0007/2024;12.30\n";
                              }},
                      BadFile{"EmptyFile", [](const std::string& path) { std::ofstream{path}; }},
                      BadFile{"TableMissing", WithoutTable}),
    [](const ::testing::TestParamInfo<BadFile>& param) { return std::string(param.param.name); });

class FaultTest : public ProgramFixture
{
};

TEST_F(FaultTest, ReadOnlyFileIsShownAndEveryWriteIsRefusedAloud)
{
    MakeDataFile();
    ASSERT_EQ(chmod(Path().c_str(), 0444), 0);
    const std::string before = Dump();
    const std::string bytes = FileBytes(Path());
    {
        // The block limits the lowered rights to the program's run; the checks after it read the
        // file as the original user again.
        OrdinaryUser user;
        Start();
        EXPECT_EQ(fAlerts.Count(), 0u);
        EXPECT_EQ(fMain->DocumentView()->fList->CountItems(), 1);
        EXPECT_EQ(fMain->ClientView()->fList->CountItems(), 1);

        for (const UserWrite& write : UserWrites()) {
            SCOPED_TRACE(write.name);
            fAlerts.Clear();
            UserWrite::Typed typed;
            BWindow* window = DoUserWrite(fMain, write, &typed);
            ASSERT_NE(window, nullptr);
            ASSERT_EQ(fAlerts.Count(), 1u) << "the refusal is said once";
            // In Polish, the engine's own words below.
            EXPECT_EQ(fAlerts.Last().text.rfind("Pliku danych nie można zmieniać", 0), 0u) << fAlerts.Last().text;
            // "readonly" comes from SQLite's own message, which shows that the refusal passes on
            // the engine's reason.
            EXPECT_NE(fAlerts.Last().text.find("readonly"), std::string::npos)
                << fAlerts.Last().text;
            ExpectKolvexAlerts(fAlerts);
            EXPECT_TRUE(kt::IsLive(window));
            ExpectKept(typed);
            kt::CloseWindow(window);
            kt::RunUntilIdle();
        }

        // Deleting an invoice from the list.
        fAlerts.Clear();
        ColumnListView* invoices = fMain->DocumentView()->fList;
        invoices->Select(0);
        kt::RunUntilIdle();
        // The message is only queued here, so the program must run until idle before the alerts
        // are counted. The selection above comes first because the deletion is meant for the
        // selected invoice.
        fMain->PostMessage(kMsgDeleteDocument);
        kt::RunUntilIdle();
        ASSERT_EQ(fAlerts.Count(), 2u) << "the question (answered Usuń), then the refusal";
        // rfind with position 0 can match only at the very start, so this asks whether the text
        // begins with these words.
        EXPECT_EQ(fAlerts.Last().text.rfind("Pliku danych nie można zmieniać", 0), 0u) << fAlerts.Last().text;
        EXPECT_NE(fAlerts.Last().text.find("readonly"), std::string::npos)
            << fAlerts.Last().text;
        EXPECT_EQ(invoices->CountItems(), 1) << "the list shows a deletion that was not stored";
        PreviewInvoice(fMain);
        kt::CloseAllWindows();
    }
    // Beside the file only the engine's own shared-memory index and an empty log may stay
    // (a read-only connection cannot remove them); the file itself is untouched.
    for (const std::string& entry : FolderEntries())
        EXPECT_TRUE(entry == "data.db" || entry == "data.db-shm" || entry == "data.db-wal")
            << entry;
    // In write-ahead mode SQLite puts changes into this log first, so an unchanged main file alone
    // would not prove that nothing was written.
    const std::string log = FileBytes(Path() + "-wal");
    EXPECT_TRUE(log == "<none>" || log.empty()) << "the log holds writes";
    EXPECT_EQ(Dump(), before);
    EXPECT_EQ(FileBytes(Path()), bytes);
}

TEST_F(FaultTest, LockedFileFailsEachSaveVisiblyAndTheRetryStoresIt)
{
    MakeDataFile();
    Start();
    for (const UserWrite& write : UserWrites()) {
        SCOPED_TRACE(write.name);
        SqliteFile db(Path());
        // Read before the lock is taken, to be compared after the failed save.
        const std::string unchanged = db.Value(write.check);
        // Each write gets a lock of its own, which the destructor lets go even when an ASSERT
        // leaves the test early.
        LockingShell lock(Path());
        ASSERT_TRUE(lock.IsHeld()) << "the sqlite3 shell did not take the lock";

        fAlerts.Clear();
        UserWrite::Typed typed;
        BWindow* window = DoUserWrite(fMain, write, &typed);
        ASSERT_NE(window, nullptr);
        ASSERT_EQ(fAlerts.Count(), 1u) << "the failure is said once";
        EXPECT_EQ(fAlerts.Last().text.rfind("Plik danych jest chwilowo zajęty", 0), 0u) << fAlerts.Last().text;
        EXPECT_NE(fAlerts.Last().text.find("locked"), std::string::npos) << fAlerts.Last().text;
        ExpectKolvexAlerts(fAlerts);
        EXPECT_TRUE(kt::IsLive(window)) << "the editor closed on a failed save";
        ExpectKept(typed);
        // Can be read while the shell still holds its lock: in write-ahead mode an exclusive
        // transaction keeps out other writers but not readers.
        EXPECT_EQ(db.Value(write.check), unchanged);

        lock.Release();
        fAlerts.Clear();
        // Only the button is pressed again and nothing is retyped, so the stored value below must
        // come from what the window kept after the failure.
        kt::Click(kt::FindView(window, write.button));
        kt::RunUntilIdle();
        EXPECT_EQ(fAlerts.Count(), 0u);
        EXPECT_EQ(db.Value(write.check), write.stored);
        EXPECT_EQ(kt::IsLive(window), !write.closesWhenDone);
        if (kt::IsLive(window)) {
            kt::CloseWindow(window);
            kt::RunUntilIdle();
        }
    }
    SqliteFile db(Path());
    // SQLite answers with the single word "ok" when it finds no damage; asked once, after every
    // failed save and its retry.
    EXPECT_EQ(db.Value("PRAGMA integrity_check"), "ok");
}

} // namespace
