// "Pobierz z KSeF" on the "Zakupy" tab against the stand-in: the first fetch asks from which
// day, the fetching window follows it invoice by invoice, the list shows what came, a second
// fetch asks nothing and adds nothing, "Anuluj" stops a fetch and keeps what it stored.
#include <gtest/gtest.h>

#include <chrono>

#include "KsefWindowsFixture.h"
#include "app/CMainWindow.h"
#include "app/ETab.h"
#include "invoices/CWysylkaKsef.h"
#include "invoices/DateTextControl.h"
#include "platform/columnlist/ColumnListView.h"
#include "platform/interface/BButton.h"
#include "platform/interface/BStatusBar.h"
#include "purchases/CPierwszePobranie.h"
#include "purchases/CPurchaseView.h"
#include "store/dbSQL.h"

namespace {

// Works the purchases tab through its button and windows, and checks the outcome against the rows
// in the data file.
class PurchaseFetchTest : public KsefWindowsFixture {
protected:
    void Fetched(int count, int packageLimit, std::vector<std::string> faults = {}, double slow = 3)
    {
        StandIn::Options options;
        options.received = count;
        options.packageLimit = packageLimit;
        options.partSize = 8 * 1024;
        options.faults = std::move(faults);
        options.slowSeconds = slow;
        StartStandIn(options);
        KeepToken();
        OpenMainWindow();
        fMain->TabView()->Select(3);
        kt::RunUntilIdle();
    }
    CPurchaseView* View() const { return fMain->PurchaseView(); }
    void ClickFetch()
    {
        kt::Click(View()->fFetchButton);
        kt::RunUntilIdle();
    }
    // Null when no question is open, which several tests expect.
    static CPierwszePobranie* FirstDay()
    {
        return dynamic_cast<CPierwszePobranie*>(kt::WindowWithView("pierwszepobraniedraw"));
    }
    // The fetching window has the same class as the sending window; only the name of its view
    // tells them apart. That is why the fixture's WaitForSendingToEnd cannot be used here.
    static CWysylkaKsef* Fetching()
    {
        return dynamic_cast<CWysylkaKsef*>(kt::WindowWithView("pobieranieksefdraw"));
    }
    CWysylkaKsef* WaitForFetchToEnd()
    {
        CWysylkaKsef* window = nullptr;
        const bool ended = WaitUntil([&] {
            window = Fetching();
            return window != nullptr && window->Finished();
        });
        return ended ? window : nullptr;
    }
    // Reads the data file directly, so it also works during a fetch and with no window open.
    int Stored() const { return std::atoi(fData.Value("SELECT count(*) FROM ksef_received").c_str()); }
};

TEST_F(PurchaseFetchTest, TheFirstFetchAsksFromWhenThenTheListShowsWhatCame)
{
    // A limit of 15 spreads the 40 invoices over several packages.
    Fetched(40, 15);
    ClickFetch();
    CPierwszePobranie* first = FirstDay();
    ASSERT_NE(first, nullptr);
    EXPECT_STREQ(first->Title(), "Pierwsze pobranie z KSeF");
    EXPECT_STREQ(first->FromField()->Text(), "2026-02-01");
    EXPECT_EQ(Fetching(), nullptr) << "nothing fetched before the day is chosen";
    kt::Click(kt::Find<BButton>(first, "pobierz"));
    CWysylkaKsef* window = WaitForFetchToEnd();
    ASSERT_NE(window, nullptr);
    EXPECT_STREQ(window->Title(), "Pobieranie z KSeF");
    EXPECT_EQ(window->Type(), B_FLOATING_WINDOW);
    const std::string said = window->Progress()->Label();
    // The count of invoices already stored is left open, and so is the exact number of result rows
    // below, while the rows in the file must be exactly 40.
    EXPECT_EQ(said.rfind("Zakończono: nowe faktury zakupu 40, już zapisane ", 0), 0u) << said;
    EXPECT_NE(said.find(", w tym z błędnym plikiem 1."), std::string::npos) << said;
    EXPECT_FLOAT_EQ(window->Progress()->CurrentValue(), window->Progress()->MaxValue());
    EXPECT_FALSE(kt::IsEnabled(window->CancelButton()));
    // One row per invoice of the packages, each with its seller and what became of it.
    ColumnListView* results = window->Results();
    ASSERT_GE(results->CountItems(), 40);
    EXPECT_STREQ(results->ItemAt(0)->ColumnText(2), "FV/2026/0001");
    EXPECT_STREQ(results->ItemAt(0)->ColumnText(3), "Hurtownia Żółw Sp. z o.o.: zapisana");
    EXPECT_EQ(Stored(), 40);
    EXPECT_EQ(View()->fList->CountItems(), 40) << "the list shows them";
    // The two lists run in opposite order: the fetching window starts with 0001, the purchases
    // list with 0040.
    EXPECT_STREQ(View()->fList->ItemAt(0)->ColumnText(2), "FV/2026/0040") << "newest first";
    EXPECT_EQ(fAlerts.Count(), 0u);

    // Again: no question, nothing new.
    kt::CloseWindow(window);
    // The finished window has to be gone before the next click, or WaitForFetchToEnd could find it
    // and report the old run as the new one.
    kt::RunUntilIdle();
    ClickFetch();
    EXPECT_EQ(FirstDay(), nullptr);
    window = WaitForFetchToEnd();
    ASSERT_NE(window, nullptr);
    // Both counts are 0 because the second fetch goes on from where the first ended and is not
    // sent the same 40 again.
    EXPECT_EQ(std::string(window->Progress()->Label()), "Zakończono: nowe faktury zakupu 0, już zapisane 0.");
    EXPECT_EQ(Stored(), 40);
}

TEST_F(PurchaseFetchTest, TheFirstDayIsTypedAsAPoleWritesItAndAnImpossibleOneIsRefused)
{
    Fetched(40, 100);
    ClickFetch();
    CPierwszePobranie* first = FirstDay();
    ASSERT_NE(first, nullptr);
    // The first day has the right form but does not exist, the second exists but lies ahead, and
    // the third is read as 2026-07-01. The third passes only when the tests run on or after that
    // day, by the same rule that refuses the second.
    const struct {
        const char* typed;
        const char* refusal; // null: taken
    } cases[] = {
        {"31.02.2026", "Pole „Od dnia” musi zawierać istniejącą datę w postaci RRRR-MM-DD."},
        {"2999-01-01", "Pole „Od dnia” nie może zawierać daty późniejszej niż dzisiejsza."},
        {"1.7.2026", nullptr},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.typed);
        fAlerts.Clear();
        kt::ClearText(first->FromField());
        kt::Type(first->FromField(), c.typed);
        kt::Click(kt::Find<BButton>(first, "pobierz"));
        kt::RunUntilIdle();
        // The accepted row is judged after the loop, where its fetch is awaited.
        if (c.refusal != nullptr) {
            ASSERT_EQ(fAlerts.Count(), 1u);
            EXPECT_EQ(fAlerts.Last().text, c.refusal);
            EXPECT_NE(FirstDay(), nullptr) << "the window stays with what was typed";
        }
    }
    // Alerts were cleared at the start of the last round, so this speaks for the accepted day
    // alone.
    EXPECT_EQ(fAlerts.Count(), 0u);
    ASSERT_NE(WaitForFetchToEnd(), nullptr);
    // From the start of 1 July in Poland: nothing stored for good before it.
    EXPECT_EQ(fData.Value("SELECT count(*) FROM ksef_received WHERE stored_at < '2026-06-30T22'"), "0");
    // Keeps the zero above from passing on an empty table. The hour used there is midnight in
    // Poland written in UTC: in summer the country is two hours ahead, so 1 July begins at 22:00
    // on 30 June.
    EXPECT_GT(Stored(), 0);
}

TEST_F(PurchaseFetchTest, AnulujStopsTheFetchAndWhatWasStoredStays)
{
    // Parts come slowly: the fetch is still going when "Anuluj" is pressed.
    Fetched(300, 60, {"slow:GET /storage/:1000"}, 0.3);
    ClickFetch();
    kt::Click(kt::Find<BButton>(FirstDay(), "pobierz"));
    // Waits until at least 60 of the 300 are stored, so that there is something to keep when the
    // fetch is stopped.
    ASSERT_TRUE(WaitUntil([&] { return Stored() >= 60; }));
    CWysylkaKsef* window = Fetching();
    ASSERT_NE(window, nullptr);
    ASSERT_TRUE(kt::IsEnabled(window->CancelButton()));
    kt::Click(window->CancelButton());
    // The click only asks for a stop; the window reports the end later.
    window = WaitForFetchToEnd();
    ASSERT_NE(window, nullptr);
    const std::string said = window->Progress()->Label();
    EXPECT_NE(said.find("Przerwano: przerwano."), std::string::npos) << said;
    const int stored = Stored();
    // Fewer than 300 shows that the fetch was really cut short and had not simply finished.
    EXPECT_LT(stored, 300);
    EXPECT_EQ(View()->fList->CountItems(), stored) << "the list shows what was stored";
    // The next fetch goes on from where this one stopped: no question of the first day.
    ClickFetch();
    EXPECT_EQ(FirstDay(), nullptr);
    window = Fetching();
    ASSERT_NE(window, nullptr);
    kt::Click(window->CancelButton());
    ASSERT_NE(WaitForFetchToEnd(), nullptr);
}

TEST_F(PurchaseFetchTest, AQuitInTheMiddleOfAFetchEndsItAndTheNextGoesOnFromThere)
{
    // A part that hangs: the quit must not wait for it.
    Fetched(120, 40, {"hang-before:GET /storage/.*/2$:1"});
    ClickFetch();
    kt::Click(kt::Find<BButton>(FirstDay(), "pobierz"));
    kt::RunUntilIdle();
    // The quit must come while a part is being held back, otherwise there would be nothing for it
    // to wait for.
    ASSERT_TRUE(fStandIn->WaitFor("hang", 30));
    const auto start = std::chrono::steady_clock::now();
    // The item is matched by its full label, so the spaces and the shortcut belong to the text.
    Choose("Koniec      SHIFT+W");
    kt::RunUntilIdle();
    // The main window is gone too, so fMain is not touched until OpenMainWindow sets it again.
    EXPECT_TRUE(kt::Windows().empty());
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(10)) << "the quit waited for KSeF";
    const int stored = Stored();
    EXPECT_LT(stored, 120);

    OpenMainWindow();
    fMain->TabView()->Select(3);
    kt::RunUntilIdle();
    EXPECT_EQ(View()->fList->CountItems(), stored);
    ClickFetch();
    EXPECT_EQ(FirstDay(), nullptr) << "the first day was kept";
    ASSERT_NE(WaitForFetchToEnd(), nullptr);
    // Equal counts show both halves of the promise: all 120 arrived over the two runs, and none
    // was stored twice.
    EXPECT_EQ(fData.Value("SELECT count(*) || '|' || count(DISTINCT ksef_number) FROM ksef_received"), "120|120");
}

TEST_F(PurchaseFetchTest, NothingIsFetchedIntoADamagedFile)
{
    StartStandIn();
    KeepToken();
    // Set before the main window opens, as a start-up check would have done it. That order is why
    // this test does not use Fetched.
    dbSQL::SetDataFileReadOnly(true); // as the start-up check leaves a damaged file
    OpenMainWindow();
    ClickFetch();
    // Switched back before the first ASSERT: the flag outlives the test, and a failed ASSERT would
    // leave the function with it still on.
    dbSQL::SetDataFileReadOnly(false);
    ASSERT_EQ(fAlerts.Count(), 1u);
    EXPECT_EQ(fAlerts.Last().text.rfind("Plik danych nie ma rejestru faktur zakupu (jest tylko do odczytu", 0), 0u);
    EXPECT_EQ(FirstDay(), nullptr);
    // The refusal comes before any contact with KSeF, not after a download that cannot be stored.
    EXPECT_TRUE(fStandIn->Events("request").empty());
}

} // namespace
