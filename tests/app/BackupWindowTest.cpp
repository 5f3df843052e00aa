// The data file's safety as the user meets it: the restore window "Kopie zapasowe...",
// the check at start-up, the copies at the start and at the end of work.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <thread>

#include "app/CKopieZapasowe.h"
#include "app/CMainWindow.h"
#include "app/CommandCodes.h"
#include "app/DataCheckRun.h"
#include "app/DataSafety.h"
#include "platform/app/BMessenger.h"
#include "store/DataFileGate.h"
#include "app/WindowPlacement.h"
#include "clients/CClientView.h"
#include "invoices/CDocumentView.h"
#include "platform/columnlist/ColumnListView.h"
#include "platform/interface/BButton.h"
#include "platform/interface/BStringView.h"
#include "products/CProductView.h"
#include "store/DataBackup.h"
#include "store/SenderLock.h"
#include "store/DataMigration.h"
#include "store/DateRules.h"
#include "store/dbSQL.h"
#include "tests/app/ShellTest.h"
#include "tests/support/DamagedFile.h"
#include "tests/support/OldDataFile.h"

namespace {

// Takes the verdict of the check at the start, as the application object does.
class VerdictWindow : public BWindow {
public:
    VerdictWindow() : BWindow(BRect(0, 0, 10, 10), "verdict", B_TITLED_WINDOW, 0) {}
    void MessageReceived(BMessage* message) override
    {
        if (message->what != kMsgDataChecked) {
            BWindow::MessageReceived(message);
            return;
        }
        // The verdict is handed on before fCame is set, so once WaitForVerdict returns, the alert
        // and the refusal of writes are already in place.
        DataSafety::Checked(message);
        fCame = true;
    }
    bool fCame = false;
};

// Reads the whole file in binary mode, so two calls compare byte for byte; a file that cannot be
// opened gives an empty string.
std::string Bytes(const std::string& path)
{
    std::ifstream file(path, std::ios::binary);
    std::ostringstream bytes;
    bytes << file.rdbuf();
    return bytes.str();
}

constexpr int32 kRestore = 0; // the buttons of the question: "Przywróć", "Anuluj"
constexpr int32 kCancel = 1;

// The program's day is 2 April 2026 while CopyThenChange makes its copy for 1 April, so a test can
// tell a copy made by the run under test from the one it prepared.
class BackupWindowTest : public ShellTest {
protected:
    void SetUp() override
    {
        ShellTest::SetUp();
        SetTodayForTests("2026-04-02");
        // These rows make 3 invoices, 4 clients and 4 products, the counts the tests look for in
        // copies and questions.
        InsertFixtureRows();
    }
    void TearDown() override
    {
        DataSafety::AtEnd(); // a check still under way ends
        // The gate and the read-only switch are static and outlive a test: left as a test with a
        // damaged file sets them, they would refuse the writes of the next one.
        DataFileGate::Open();
        dbSQL::SetDataFileReadOnly(false);
        SetTodayForTests("");
        ShellTest::TearDown();
    }

    std::string Folder() const { return DataBackup::FolderFor(fData.Path()); }

    // The day's copy of the fixture, then a client more in the file.
    void CopyThenChange()
    {
        std::string error;
        ASSERT_TRUE(DataBackup::RunOncePerDay(fData.Path(), "2026-04-01", &error)) << error;
        // The copy keeps 4 clients and the live file now has 5, so the count of clients tells
        // which of the two a window or a file holds.
        fData.Exec("INSERT INTO clients (id, firma) VALUES (9, 'Po kopii')");
    }

    // Goes through the main window's command, so fWindow must be open. The result is null when no
    // window has that view or it is of another class.
    CKopieZapasowe* OpenBackups()
    {
        fWindow->PostMessage(kMsgBackups);
        kt::RunUntilIdle();
        return dynamic_cast<CKopieZapasowe*>(kt::WindowWithView("kopiezapasowedraw"));
    }

    // Gives what made the copy and then its counts of invoices, clients and products; column 2,
    // the time, is left out because the tests check just its start. The index must be that of an
    // existing row.
    static std::vector<std::string> Row(const ColumnListView* list, int32 index)
    {
        std::vector<std::string> texts;
        for (int32 column = 3; column <= 6; column++)
            texts.push_back(list->ItemAt(index)->ColumnText(column));
        return texts;
    }

    static void ChooseRow(CKopieZapasowe* window, int32 index)
    {
        // Runs the loop after the selection so that what follows from it, such as the restore
        // button being enabled, is done before the test goes on.
        window->List()->Select(index);
        kt::RunUntilIdle();
    }

    // The main window as the program starts it: shown first, the check of the data file
    // and the day's copy after it, their verdict taken by `verdict`.
    void StartAsTheProgramDoes(VerdictWindow* verdict)
    {
        // The gate is held before the window opens, so a tab has no moment in which it could write
        // to a file not yet checked.
        DataFileGate::Hold();
        fWindow = OpenMainWindow();
        verdict->Show();
        DataSafety::StartChecking(BMessenger(verdict));
    }
    static void WaitForVerdict(VerdictWindow* verdict)
    {
        // The check reports by a message, so each round gives it time and then runs the loop to
        // deliver it. 2000 rounds of 5 ms make about 10 seconds before the test fails.
        for (int round = 0; round < 2000 && !verdict->fCame; round++) {
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
            kt::RunUntilIdle();
        }
        ASSERT_TRUE(verdict->fCame) << "no verdict";
    }

    // Null until a test opens the main window. Files are prepared or damaged before that, so that
    // the window starts on that state.
    CMainWindow* fWindow = nullptr;
};

TEST_F(BackupWindowTest, ListsEachCopyWithWhatMadeItAndWhatItHolds)
{
    CopyThenChange();
    std::string error;
    // Same day, but made after the change: this copy has 5 clients where the day's copy has 4.
    ASSERT_TRUE(DataBackup::RunAtEnd(fData.Path(), "2026-04-01", &error)) << error;
    // The name is that of a day's copy, so the list takes date and kind from it, while the content
    // makes it a damaged one.
    std::ofstream(Folder() + "/data-2026-03-31.db") << "not a database";
    fWindow = OpenMainWindow();

    CKopieZapasowe* window = OpenBackups();
    ASSERT_NE(window, nullptr);
    EXPECT_EQ(window->Frame().LeftTop(), PlaceFromMainFrame(fWindow->Frame(), window->Bounds()));
    ColumnListView* list = window->List();
    ASSERT_EQ(list->CountItems(), 3);
    using Texts = std::vector<std::string>;
    // Newest first: the copy of the end of work, the day's copy, then the older damaged one, whose
    // counts stay empty as they cannot be read.
    EXPECT_EQ(Row(list, 0), (Texts{"koniec pracy", "3", "5", "4"}));
    EXPECT_EQ(Row(list, 1), (Texts{"początek dnia", "3", "4", "4"}));
    EXPECT_EQ(Row(list, 2), (Texts{"początek dnia, uszkodzona", "", "", ""}));
    // 11 characters take in the space after the date, so something has to follow the date; the
    // damaged row is checked for the date alone.
    EXPECT_EQ(std::string(list->ItemAt(0)->ColumnText(2)).substr(0, 11), "2026-04-01 ");
    EXPECT_EQ(std::string(list->ItemAt(2)->ColumnText(2)).substr(0, 10), "2026-03-31");

    EXPECT_FALSE(window->RestoreButton()->IsEnabled());
    ChooseRow(window, 1);
    EXPECT_TRUE(window->RestoreButton()->IsEnabled());
    // Once open, the menu item shows no second one.
    EXPECT_EQ(OpenBackups(), window);
    EXPECT_EQ(kt::Windows().size(), 2u);

    // The keyboard: the list has the focus; Enter on a row asks, Escape closes.
    EXPECT_EQ(window->CurrentFocus(), list);
    fAlerts.QueueAnswer(kCancel);
    kt::Press(list, kt::Key::Enter);
    kt::RunUntilIdle();
    ASSERT_EQ(fAlerts.Count(), 1u);
    EXPECT_EQ(fAlerts.Last().buttons.front(), "Przywróć");
    kt::Press(list, kt::Key::Escape);
    kt::RunUntilIdle();
    EXPECT_FALSE(kt::IsLive(window));
}

TEST_F(BackupWindowTest, RestoresTheChosenCopyAfterAskingAndTheListsShowIt)
{
    CopyThenChange();
    fWindow = OpenMainWindow();
    ASSERT_EQ(fWindow->ClientView()->fList->CountItems(), 5);
    CKopieZapasowe* window = OpenBackups();
    ASSERT_NE(window, nullptr);
    ChooseRow(window, 0);
    fAlerts.QueueAnswer(kRestore);
    kt::Click(window->RestoreButton());
    kt::RunUntilIdle();

    // The question comes first and the report second, so the question is read by index and the
    // report as the last alert.
    ASSERT_EQ(fAlerts.Count(), 2u);
    const BAlert::Shown& question = fAlerts.Shown()[0];
    EXPECT_EQ(question.buttons, (std::vector<std::string>{"Przywróć", "Anuluj"}));
    EXPECT_NE(question.text.find("faktur 3, kontrahentów 4, produktów 4"), std::string::npos)
        << question.text;
    // Row 0 is now the copy that the restore made of the data it was about to replace, and the
    // report has to name that path.
    const std::string kept = DataBackup::List(fData.Path(), GetDate())[0].path;
    EXPECT_NE(fAlerts.Last().text.find("Przywrócono"), std::string::npos) << fAlerts.Last().text;
    EXPECT_NE(fAlerts.Last().text.find(kept), std::string::npos) << fAlerts.Last().text;

    // The lists hold the copy's rows; the data as it was is a copy of its own.
    EXPECT_EQ(Column(fWindow->ClientView()->fList, 3),
              (std::vector<std::string>{"Zakład Łąka", "Alfa", "Beta", "gamma"}));
    EXPECT_EQ(fWindow->DocumentView()->fList->CountItems(), 3);
    EXPECT_EQ(fWindow->ProductView()->fList->CountItems(), 4);
    EXPECT_EQ(fData.Value("SELECT count(*) FROM clients"), "4");
    EXPECT_EQ(fData.Value("PRAGMA integrity_check"), "ok");
    ASSERT_EQ(window->List()->CountItems(), 2);
    // 5 clients: this copy holds the client added after the day's copy, so the restore itself can
    // be undone.
    EXPECT_EQ(Row(window->List(), 0),
              (std::vector<std::string>{"przed przywróceniem", "3", "5", "4"}));
    EXPECT_NE(kept.find("-przed.db"), std::string::npos);
}

// The question says what the copy brings back and what stays from today: KSeF's register
// and the invoices final in production; a copy a newer program wrote is warned about.
TEST_F(BackupWindowTest, TheQuestionSaysWhatStaysFromTodayAndWarnsOfANewerCopy)
{
    CopyThenChange();
    // Two register entries, but one of them final in production: document 20. Document 1 was
    // accepted in the test environment. As 20 was added after the copy, the question has to say 2
    // entries, 1 kept invoice, and that this 1 is missing from the copy.
    fData.Exec("INSERT INTO documents (id, numer) VALUES (20, '20/2026');"
               "INSERT INTO ksef_invoices (document_id, environment, status, ksef_number) VALUES "
               "(20, 'prod', 'accepted', '7790000008-20260504-0100001AF629-9B'), (1, 'test', 'accepted', '')");
    const std::string copy = DataBackup::List(fData.Path(), GetDate())[0].path;
    fWindow = OpenMainWindow();
    // The round with the newer copy comes second because it raises the copy's user_version for
    // good.
    for (bool newer : {false, true}) {
        SCOPED_TRACE(newer ? "newer" : "same version");
        if (newer) {
            ASSERT_TRUE(dbSQL(copy, dbSQL::kReadWrite)
                            .exec("PRAGMA user_version = " + std::to_string(DataMigration::Latest() + 1)));
        }
        CKopieZapasowe* window = OpenBackups();
        ASSERT_NE(window, nullptr);
        ChooseRow(window, 0);
        fAlerts.Clear();
        fAlerts.QueueAnswer(kCancel);
        EXPECT_FALSE(window->Restore());
        ASSERT_EQ(fAlerts.Count(), 1u);
        const std::string& text = fAlerts.Last().text;
        EXPECT_NE(text.find("W kopii: faktur 3, kontrahentów 4, produktów 4"), std::string::npos) << text;
        EXPECT_NE(text.find("Z obecnych danych zostaje rejestr KSeF (wpisów: 2); faktury przyjęte w KSeF "
                            "zostają: 1 (1 z nich, których w kopii nie ma, wróci ze swoimi pozycjami)."),
                  std::string::npos)
            << text;
        // rfind from position 0 asks whether the text starts with the warning; comparing with
        // newer demands it in the second round and forbids it in the first.
        EXPECT_EQ(text.rfind("Uwaga: kopię zapisała nowsza wersja programu", 0) == 0, newer) << text;
        kt::CloseWindow(window);
        kt::RunUntilIdle();
    }
}

// A copy made before the KSeF register was added: once restored, the file gets the
// register again, as it would at a start, and the KSeF windows work on it.
TEST_F(BackupWindowTest, ACopyFromBeforeTheKsefRegisterGetsItBack)
{
    CopyThenChange();
    const std::string copy = DataBackup::List(fData.Path(), GetDate())[0].path;
    std::string error;
    // The old file takes the place of the day's copy under the same name, so the list offers it
    // like any other copy.
    ASSERT_TRUE(MakeOldDataFile(copy, &error)) << error;
    fWindow = OpenMainWindow();
    CKopieZapasowe* window = OpenBackups();
    ASSERT_NE(window, nullptr);
    ChooseRow(window, 0);
    fAlerts.QueueAnswer(kRestore);
    kt::Click(window->RestoreButton());
    kt::RunUntilIdle();
    ASSERT_NE(fAlerts.Last().text.find("Przywrócono"), std::string::npos) << fAlerts.Last().text;
    // 4 clients and not 5: the copy's data came. The latest user_version shows that the migrations
    // ran on it after the restore.
    EXPECT_EQ(fData.Value("SELECT count(*) FROM clients"), "4");
    EXPECT_EQ(fData.Value("PRAGMA user_version"), std::to_string(DataMigration::Latest()));
    EXPECT_EQ(fData.Value("SELECT environment FROM ksef_settings"), "test");
    EXPECT_NE(std::string(fWindow->StatusLine()->Text()).find("KSeF"), std::string::npos);
}

TEST_F(BackupWindowTest, NothingIsRestoredWhenDeclinedBlockedOrTheCopyIsDamaged)
{
    CopyThenChange();
    std::ofstream(Folder() + "/data-2026-03-31.db") << "not a database";
    fWindow = OpenMainWindow();
    struct Case {
        const char* what;
        int32 row;
        uint32 openFirst; // a command for the main window, or 0
        const char* said;
        bool sending = false; // a sender (another program) holds the data file
    };
    // The rows count from the newest copy: 0 is the day's copy of 1 April, 1 the text file dated
    // 31 March.
    const Case cases[] = {
        {"declined", 0, 0, "Przywrócić dane"},
        {"an editor open", 0, kMsgAddClient, "Zamknij najpierw"},
        {"a copy that is no data file", 1, 0, "nie jest plikiem danych"},
        {"a sending to KSeF running", 0, 0, "Trwa wysyłanie faktur do KSeF", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Made in each round but taken in the sending case alone; the restore has to notice the
        // lock and refuse.
        SenderLock sender(fData.Path());
        if (c.sending) {
            ASSERT_TRUE(sender.TryTake());
        }
        if (c.openFirst != 0) {
            fWindow->PostMessage(c.openFirst);
            kt::RunUntilIdle();
        }
        CKopieZapasowe* window = OpenBackups();
        ASSERT_NE(window, nullptr);
        ChooseRow(window, c.row);
        fAlerts.Clear();
        fAlerts.QueueAnswer(kCancel);
        EXPECT_FALSE(window->Restore());
        ASSERT_EQ(fAlerts.Count(), 1u);
        EXPECT_NE(fAlerts.Last().text.find(c.said), std::string::npos) << fAlerts.Last().text;
        EXPECT_EQ(fData.Value("SELECT count(*) FROM clients"), "5");
        // The two prepared files and no more: a restore that stops must not leave a copy of the
        // present data behind.
        EXPECT_EQ(DataBackup::List(fData.Path(), GetDate()).size(), 2u) << "a copy was made";
        // Closes the restore window and an editor left open, which would block the next case too.
        for (BWindow* other : kt::Windows()) {
            if (other != fWindow)
                kt::CloseWindow(other);
        }
        kt::RunUntilIdle();
    }
}

TEST_F(BackupWindowTest, ADamagedFileIsSaidNeverWrittenAndCanBeRestored)
{
    CopyThenChange();
    kt::DamageTable(fData.Path(), "clients");
    DataSafety::AtStart();
    ASSERT_EQ(fAlerts.Count(), 1u);
    const std::string said = fAlerts.Last().text;
    EXPECT_NE(said.find("uszkodzony"), std::string::npos) << said;
    EXPECT_NE(said.find(fData.Path()), std::string::npos) << said;
    EXPECT_NE(said.find(Folder() + "/data-2026-04-01.db"), std::string::npos) << said;
    EXPECT_FALSE(std::filesystem::exists(Folder() + "/data-2026-04-02.db")) << "a damaged copy";

    fWindow = OpenMainWindow();
    fAlerts.Clear();
    SelectId(fWindow->DocumentView()->fList, "2");
    kt::Click(fWindow->DocumentView()->fDeleteButton);
    kt::RunUntilIdle();
    // The question about deleting may come first, so at least one alert is asked for, and the
    // refusal is looked for in the last.
    ASSERT_GE(fAlerts.Count(), 1u);
    EXPECT_NE(fAlerts.Last().text.find("readonly"), std::string::npos) << fAlerts.Last().text;
    EXPECT_EQ(fWindow->DocumentView()->fList->CountItems(), 3);

    CKopieZapasowe* window = OpenBackups();
    ASSERT_NE(window, nullptr);
    ChooseRow(window, 0);
    fAlerts.Clear();
    fAlerts.QueueAnswer(kRestore);
    ASSERT_TRUE(window->Restore());
    kt::RunUntilIdle();
    EXPECT_EQ(fWindow->ClientView()->fList->CountItems(), 4);
    // The tabs write again.
    kt::CloseWindow(window);
    kt::RunUntilIdle();
    fAlerts.SetDefaultAnswer(0);
    SelectId(fWindow->DocumentView()->fList, "2");
    kt::Click(fWindow->DocumentView()->fDeleteButton);
    kt::RunUntilIdle();
    // One of 3 invoices is gone: the restore has lifted the ban on writing.
    EXPECT_EQ(fData.Value("SELECT count(*) FROM documents"), "2");
}

TEST_F(BackupWindowTest, DamageFoundAfterTheWindowShowedIsSaidAndNothingIsWritten)
{
    CopyThenChange();
    kt::DamageTable(fData.Path(), "clients");
    // Taken after the damage and before the start, so that any write by the program shows up as a
    // difference.
    const std::string before = Bytes(fData.Path());
    auto* verdict = new VerdictWindow();
    StartAsTheProgramDoes(verdict);
    EXPECT_EQ(fWindow->DocumentView()->fList->CountItems(), 3) << "the window reads at once";
    WaitForVerdict(verdict);
    ASSERT_EQ(fAlerts.Count(), 1u);
    EXPECT_NE(fAlerts.Last().text.find("uszkodzony"), std::string::npos) << fAlerts.Last().text;
    EXPECT_NE(fAlerts.Last().text.find(Folder() + "/data-2026-04-01.db"), std::string::npos);

    // The tabs' connections, open since before the verdict, write nothing either.
    fAlerts.Clear();
    fAlerts.SetDefaultAnswer(0);
    SelectId(fWindow->DocumentView()->fList, "2");
    kt::Click(fWindow->DocumentView()->fDeleteButton);
    kt::RunUntilIdle();
    ASSERT_GE(fAlerts.Count(), 1u);
    EXPECT_EQ(fAlerts.Last().text.rfind("Plik danych jest uszkodzony", 0), 0u) << fAlerts.Last().text;
    // These connections were opened before the damage was known, so it is the gate that refuses
    // their writes, with its own text.
    EXPECT_NE(fAlerts.Last().text.find(DataFileGate::RefusalText()), std::string::npos);
    EXPECT_EQ(fWindow->DocumentView()->fList->CountItems(), 3);
    kt::CloseWindow(fWindow);
    kt::CloseWindow(verdict);
    kt::RunUntilIdle();
    // The end of work too must make no copy and write nothing, so it runs before the bytes are
    // compared.
    DataSafety::AtEnd();
    EXPECT_EQ(Bytes(fData.Path()), before) << "the damaged file was written to";
    EXPECT_FALSE(std::filesystem::exists(Folder() + "/data-2026-04-02.db")) << "a damaged copy";
    EXPECT_FALSE(std::filesystem::exists(Folder() + "/data-2026-04-02-koniec.db"));
}

TEST_F(BackupWindowTest, AWriteBeforeTheVerdictWaitsForItAndTheDaysCopyFollowsTheWindow)
{
    auto* verdict = new VerdictWindow();
    StartAsTheProgramDoes(verdict);
    // Asked before the check can have ended: stored once it passed.
    fAlerts.SetDefaultAnswer(0);
    SelectId(fWindow->DocumentView()->fList, "2");
    kt::Click(fWindow->DocumentView()->fDeleteButton);
    kt::RunUntilIdle();
    // 3 invoices less the deleted one: the write was neither refused nor lost while the gate was
    // held.
    EXPECT_EQ(fData.Value("SELECT count(*) FROM documents"), "2");
    WaitForVerdict(verdict);
    const std::string copy = Folder() + "/data-2026-04-02.db";
    ASSERT_TRUE(std::filesystem::exists(copy));
    EXPECT_EQ(DataFileCheck::Check(copy), DataFileCheck::kGood);
    EXPECT_FALSE(std::filesystem::exists(copy + ".part"));
    kt::CloseWindow(verdict);
    kt::RunUntilIdle();
}

TEST_F(BackupWindowTest, TheStartCopiesOnceAFailureIsSaidOnceTheEndCopiesNewWork)
{
    // The backup folder cannot be made: said once, in an alert.
    std::ofstream(Folder()) << "a file where the folder goes";
    DataSafety::AtStart();
    ASSERT_EQ(fAlerts.Count(), 1u);
    EXPECT_NE(fAlerts.Last().text.find("kopii zapasowej"), std::string::npos);
    // With the file gone the folder can be made, and the second start makes the day's copy without
    // an alert.
    std::filesystem::remove(Folder());

    fAlerts.Clear();
    DataSafety::AtStart();
    EXPECT_EQ(fAlerts.Count(), 0u);
    ASSERT_TRUE(std::filesystem::exists(Folder() + "/data-2026-04-02.db"));
    const std::string atEnd = Folder() + "/data-2026-04-02-koniec.db";
    DataSafety::AtEnd();
    // Nothing has changed since the day's copy, so one at the end would hold the same data.
    EXPECT_FALSE(std::filesystem::exists(atEnd)) << "nothing was written";
    {
        // The block ends the connection's life before AtEnd looks at the file.
        dbSQL db;
        ASSERT_TRUE(db.exec("INSERT INTO clients (firma) VALUES ('Dzisiejsza praca')"));
    }
    DataSafety::AtEnd();
    ASSERT_TRUE(std::filesystem::exists(atEnd));
    dbSQL copy(atEnd, dbSQL::kReadOnly);
    EXPECT_EQ(
        copy.fetch_row("SELECT count(*) FROM clients WHERE firma='Dzisiejsza praca'").Text(1, 0),
        "1");
}

} // namespace
