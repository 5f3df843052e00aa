// "Ustawienia KSeF...": the environment, the firm's NIP, the token kept without showing
// it, the connection check off the window thread, and what the main window says.
#include <gtest/gtest.h>

#include "KsefWindowsFixture.h"
#include "app/CMainWindow.h"
#include "ksef/api/KsefEnvironment.h"
#include "ksef/api/KsefToken.h"
#include "platform/interface/BButton.h"
#include "platform/interface/BMenu.h"
#include "platform/interface/BMenuField.h"
#include "platform/interface/BMenuItem.h"
#include "platform/interface/BStringView.h"
#include "platform/interface/BTextControl.h"
#include "platform/interface/BTextView.h"
#include "settings/CUstawieniaKsef.h"

namespace {

// Drives the settings window through its own controls, as a user would, and reads results back
// from the controls or from the data file. The helpers that act run the loop to idle before
// returning, so a test can assert straight after them.
class KsefSettingsWindowTest : public KsefWindowsFixture {
protected:
    void SetUp() override
    {
        // Has to come first: it points the program at the test's data file and removes the session
        // bus, and the main window must be built with both in place.
        KsefWindowsFixture::SetUp();
        OpenMainWindow();
    }
    CUstawieniaKsef* Open()
    {
        // A failed ASSERT inside Choose leaves only Choose, so the lookup below still runs. Open
        // then returns null unless such a window exists, which is why tests check the pointer.
        Choose("Ustawienia KSeF...");
        return dynamic_cast<CUstawieniaKsef*>(kt::WindowWithView("ustawieniaksefdraw"));
    }
    static void ChooseEnvironment(CUstawieniaKsef* window, const char* label)
    {
        auto* field = kt::Find<BMenuField>(window, "srodowisko");
        // The label must be the menu's visible Polish text, since the item is found by it.
        kt::Choose(field->Menu()->FindItem(label));
        kt::RunUntilIdle();
    }
    static void SetNip(CUstawieniaKsef* window, const char* nip)
    {
        auto* field = kt::Find<BTextControl>(window, "nip");
        // The field opens filled with a NIP, so it is emptied before typing; with an empty nip it
        // simply stays blank. Enter does not save, so callers still have to press "save".
        kt::ClearText(field);
        kt::Type(field, nip);
        kt::Press(field, kt::Key::Enter);
        kt::RunUntilIdle();
    }
    static void Press(CUstawieniaKsef* window, const char* button)
    {
        kt::Click(kt::Find<BButton>(window, button));
        kt::RunUntilIdle();
    }
    static std::string TokenShown(CUstawieniaKsef* window)
    {
        return kt::Find<BTextControl>(window, "token")->Text();
    }
    std::string Settings() const
    {
        // Reads what was stored, not what the window shows. An empty context_nip leaves the bar at
        // the end, as in "test|".
        return fData.Value("SELECT environment || '|' || context_nip FROM ksef_settings");
    }
};

TEST_F(KsefSettingsWindowTest, OpensOnceWithTheFilesDefaults)
{
    CUstawieniaKsef* window = Open();
    ASSERT_NE(window, nullptr);
    // Choosing the item again while the window is open must not make a second one; the loop counts
    // the windows of this type, each match adding 1.
    Choose("Ustawienia KSeF...");
    int open = 0;
    for (BWindow* each : kt::Windows())
        open += dynamic_cast<CUstawieniaKsef*>(each) != nullptr;
    EXPECT_EQ(open, 1);
    EXPECT_STREQ(window->Title(), "Ustawienia KSeF");
    EXPECT_EQ(window->Type(), B_FLOATING_WINDOW);
    // Masking first ignores other flags, and comparing with both bits demands both: one alone
    // would fail.
    EXPECT_EQ(window->Flags() & (B_NOT_RESIZABLE | B_NOT_ZOOMABLE), uint32(B_NOT_RESIZABLE | B_NOT_ZOOMABLE));
    // Centred on the main frame (10, 30)-(750, 580) by the one rule: 480 x 542.
    EXPECT_EQ(window->Frame().LeftTop(), BPoint(375 - 240, 290 - 271));

    EXPECT_STREQ(kt::Find<BMenuField>(window, "srodowisko")->Menu()->FindMarked()->Label(), "Testowe");
    EXPECT_STREQ(kt::Find<BTextControl>(window, "nip")->Text(), "7790000008");
    // rfind with position 0 can match only at the start, so this asks whether the text begins with
    // "brak" and leaves the rest of the wording free.
    EXPECT_EQ(TokenShown(window).rfind("brak", 0), 0u) << TokenShown(window);
    EXPECT_FALSE(kt::IsEnabled(kt::Find<BTextControl>(window, "token")));
    // With no token kept there is nothing to remove.
    EXPECT_FALSE(kt::IsEnabled(kt::Find<BButton>(window, "usun")));
    // The fixture has taken the session bus away, so there is no keyring to name here.
    EXPECT_NE(std::string(kt::Find<BStringView>(window, "pekkluczy")->Text()).find("tylko w pamięci"),
              std::string::npos);
    kt::Press(kt::Find<BTextControl>(window, "nip"), kt::Key::Escape);
    kt::RunUntilIdle();
    EXPECT_FALSE(kt::IsLive(window));
}

TEST_F(KsefSettingsWindowTest, SavingChecksTheNipAndTellsTheStatusLine)
{
    EXPECT_NE(std::string(fMain->StatusLine()->Text()).find("testowe"), std::string::npos);
    struct Case {
        const char* environment;
        const char* nip;
        bool saved;
        const char* stored;  // environment|context_nip
        const char* status;  // what the status line says after it
    };
    // The rows share one data file and run in order. 1234567890 is refused because its weighted
    // sum is 230, and 230 mod 11 is 10, which no check digit can equal; the file therefore keeps
    // "test|". 526-587-76-35 sums to 236, remainder 5, its last digit, and is stored without
    // dashes. The seller's own NIP is stored as empty, just like a blank field.
    const Case cases[] = {
        {"Produkcyjne", "1234567890", false, "test|", "środowisko testowe"},
        {"Produkcyjne", "526-587-76-35", true, "prod|5265877635", "środowisko produkcyjne"},
        {"Przedprodukcyjne", "7790000008", true, "demo|", "środowisko przedprodukcyjne"},
        {"Testowe", "", true, "test|", "środowisko testowe"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.environment) + " " + c.nip);
        CUstawieniaKsef* window = Open();
        ASSERT_NE(window, nullptr);
        ChooseEnvironment(window, c.environment);
        SetNip(window, c.nip);
        // Alerts of earlier rows would otherwise be counted against this save.
        fAlerts.Clear();
        Press(window, "save");
        EXPECT_EQ(kt::IsLive(window), !c.saved);
        EXPECT_EQ(fAlerts.Count(), c.saved ? 0u : 1u);
        // A refused save leaves the window open. The test closes it itself, because the menu would
        // not open a fresh one for the next row while this one still holds the rejected values.
        if (!c.saved) {
            EXPECT_NE(fAlerts.Last().text.find("NIP „1234567890” jest niepoprawny"), std::string::npos);
            kt::CloseWindow(window);
            kt::RunUntilIdle();
        }
        EXPECT_EQ(Settings(), c.stored);
        const std::string status = fMain->StatusLine()->Text();
        EXPECT_NE(status.find(c.status), std::string::npos) << status;
        // The other rows look only for the environment's name; this one pins the whole line,
        // separators included.
        if (std::string(c.environment) == "Produkcyjne" && c.saved) {
            EXPECT_EQ(status, "Gotowy   ·   KSeF: środowisko produkcyjne");
        }
    }
}

// The basis of the VAT exemption that "zw" lines go out with: typed, kept in the data
// file by "Zapisz" only, at most the 256 characters FA(3) takes for it.
TEST_F(KsefSettingsWindowTest, TheExemptionBasisIsTypedKeptAndShownAgain)
{
    const std::string basis = "art. 43 ust. 1 pkt 37 ustawy o VAT";
    CUstawieniaKsef* window = Open();
    auto* field = kt::Find<BTextControl>(window, "zwolnienie");
    ASSERT_NE(field, nullptr);
    EXPECT_STREQ(field->Label(), "Podstawa zwolnienia z VAT (dla stawki zw): ");
    EXPECT_STREQ(field->Text(), "");
    kt::Type(field, basis);
    Press(window, "save");
    // A fatal check, because the next step opens the window anew and must not meet the old one.
    ASSERT_FALSE(kt::IsLive(window));
    EXPECT_EQ(fData.Value("SELECT zw_basis FROM ksef_settings"), basis);

    window = Open();
    // The earlier pointer belonged to the window that saving closed, so the control is looked up
    // again.
    field = kt::Find<BTextControl>(window, "zwolnienie");
    EXPECT_EQ(field->Text(), basis);
    kt::ClearText(field);
    // The limit counts UTF-8 bytes, not letters: 130 + 70 ASCII letters take 200 bytes, which
    // leaves 56, room for 28 letters of two bytes each. The text would be 280 bytes in full.
    kt::Type(field, std::string(130, 'x') + std::string(70, 'y') + "ąąąąąąąąąąąąąąąąąąąąąąąąąąąąąąąąąąąąąąąą");
    EXPECT_EQ(field->Text(), std::string(130, 'x') + std::string(70, 'y') + "ąąąąąąąąąąąąąąąąąąąąąąąąąąąą")
        << "256 bytes: 28 of the 40 two-byte letters";
    Press(window, "cancel");
    EXPECT_EQ(fData.Value("SELECT zw_basis FROM ksef_settings"), basis) << "Anuluj keeps what was stored";

    window = Open();
    kt::ClearText(kt::Find<BTextControl>(window, "zwolnienie"));
    Press(window, "save");
    EXPECT_EQ(fData.Value("SELECT zw_basis FROM ksef_settings"), "");
}

// Without a keyring the token typed stays in memory for this run: never in the file,
// never on the screen; the field only says where it is.
TEST_F(KsefSettingsWindowTest, TheTokenIsTypedHiddenKeptInMemoryAndForgotten)
{
    CUstawieniaKsef* window = Open();
    // The token field is disabled until this button is pressed, so typing has to wait for it.
    Press(window, "zmien");
    auto* token = kt::Find<BTextControl>(window, "token");
    EXPECT_TRUE(kt::IsEnabled(token));
    EXPECT_TRUE(token->TextView()->IsTypingHidden());
    kt::Type(token, "tajny-token-123");
    Press(window, "save");
    ASSERT_FALSE(kt::IsLive(window));
    std::string kept, error;
    // A token is kept under its environment and NIP together. The NIP is the seller's here, as the
    // settings name no other.
    ASSERT_TRUE(KsefToken::Find("test", "7790000008", &kept, &error));
    EXPECT_EQ(kept, "tajny-token-123");
    // Searching the raw bytes catches the token wherever in the file it might land, not just in
    // one column.
    EXPECT_EQ(fData.Bytes().find("tajny-token-123"), std::string::npos);

    window = Open();
    EXPECT_EQ(TokenShown(window), "w pamięci, do końca pracy programu");
    // Another environment has no token of its own yet.
    ChooseEnvironment(window, "Produkcyjne");
    EXPECT_EQ(TokenShown(window).rfind("brak", 0), 0u);
    // Nothing is saved between these choices: the token text and the remove button follow the
    // environment picked in the menu at once.
    ChooseEnvironment(window, "Testowe");
    EXPECT_TRUE(kt::IsEnabled(kt::Find<BButton>(window, "usun")));
    // The answer is queued before the press because the alert is answered while Press runs. The
    // number is the button's position, so 1 declines and the token must survive.
    fAlerts.QueueAnswer(1); // "Anuluj"
    Press(window, "usun");
    EXPECT_EQ(TokenShown(window), "w pamięci, do końca pracy programu");
    fAlerts.QueueAnswer(0); // "Usuń"
    Press(window, "usun");
    EXPECT_NE(fAlerts.Last().text.find("Usunąć token KSeF"), std::string::npos);
    EXPECT_EQ(TokenShown(window).rfind("brak", 0), 0u);
    // Removal takes effect on confirmation, without "save".
    EXPECT_FALSE(KsefToken::Find("test", "7790000008", &kept, &error));
}

TEST_F(KsefSettingsWindowTest, TheConnectionCheckSaysWhatKsefAnswered)
{
    StartStandIn();
    // Only the way of logging in is set. KeepToken would also store a token, and the last row
    // needs none.
    UseToken();
    struct Case {
        const char* token;
        const char* said;
    };
    // The row without a token comes last on purpose: two checks with typed tokens have run by
    // then, and it still finds none, so a check alone keeps nothing.
    const Case cases[] = {
        {StandIn::kToken, "Połączenie z KSeF działa: środowisko testowe (TE), 127.0.0.1:"},
        {"20260501-EC-0000000000-0000000000-00|nip-7790000008|0000", "Nie można połączyć się z KSeF"},
        {nullptr, "Brak tokenu"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.said);
        CUstawieniaKsef* window = Open();
        if (c.token != nullptr) {
            Press(window, "zmien");
            kt::Type(kt::Find<BTextControl>(window, "token"), c.token);
        }
        Press(window, "sprawdz");
        auto* result = kt::Find<BStringView>(window, "wynik");
        // Press returns while the check is still running on its own thread, so the result is read
        // only once Checking() turns false.
        ASSERT_TRUE(WaitUntil([&] { return !window->Checking(); }));
        EXPECT_EQ(std::string(result->Text()).rfind(c.said, 0), 0u) << result->Text();
        EXPECT_TRUE(kt::IsEnabled(kt::Find<BButton>(window, "sprawdz")));
        kt::CloseWindow(window);
        kt::RunUntilIdle();
    }
}

// Each environment's host stands beside it, and it is the program's own: an address a
// data file holds is never where the check (or a sending) goes.
TEST_F(KsefSettingsWindowTest, TheHostOfTheEnvironmentIsShownAndTheDataFileCannotMoveIt)
{
    StartStandIn();
    StandIn lookAlike;
    ASSERT_TRUE(lookAlike.Started());
    ASSERT_TRUE(fData.Sql("UPDATE ksef_settings SET api_address='" + lookAlike.Address() + "'"));
    KeepToken();
    CUstawieniaKsef* window = Open();
    auto* host = kt::Find<BStringView>(window, "adres");
    EXPECT_EQ(std::string(host->Text()), KsefEnvironment::HostOf(fStandIn->Address()));
    ChooseEnvironment(window, "Produkcyjne");
    EXPECT_STREQ(host->Text(), "api.ksef.mf.gov.pl");
    ChooseEnvironment(window, "Przedprodukcyjne");
    EXPECT_STREQ(host->Text(), "api-demo.ksef.mf.gov.pl");
    ChooseEnvironment(window, "Testowe");
    Press(window, "sprawdz");
    ASSERT_TRUE(WaitUntil([&] { return !window->Checking(); }));
    EXPECT_NE(std::string(kt::Find<BStringView>(window, "wynik")->Text()).find("Połączenie z KSeF działa"),
              std::string::npos);
    EXPECT_TRUE(lookAlike.Events("request").empty()) << "the file's address got the token";
    // Shows that the check did send requests; without this, the empty list above would also pass
    // if nothing had been sent at all.
    EXPECT_FALSE(fStandIn->Events("request").empty());
}

// Closing the window while KSeF keeps its answer back ends the check at once.
TEST_F(KsefSettingsWindowTest, ClosingDuringACheckEndsIt)
{
    StandIn::Options hanging;
    // Holding back the answer to the auth/challenge POST keeps the check in progress for as long
    // as the test needs.
    hanging.faults = {"hang-before:POST .*/auth/challenge$:1"};
    StartStandIn(hanging);
    KeepToken();
    CUstawieniaKsef* window = Open();
    Press(window, "sprawdz");
    EXPECT_TRUE(window->Checking());
    // Without this wait the window could close before the request had gone out, and the test would
    // prove nothing about a pending answer.
    ASSERT_TRUE(fStandIn->WaitFor("hang", 30));
    const auto start = std::chrono::steady_clock::now();
    kt::CloseWindow(window);
    kt::RunUntilIdle();
    EXPECT_FALSE(kt::IsLive(window));
    // A generous bound: it only has to tell an ended check from one that sat waiting for the
    // answer.
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(10));
}

} // namespace
