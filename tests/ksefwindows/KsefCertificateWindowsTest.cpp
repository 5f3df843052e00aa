// The firm's KSeF certificate in the windows: loaded (and refused) through "Wczytaj...",
// the connection checked and an invoice sent with it, the key's password asked once per
// run where no keyring runs, a certificate asked for, listed and revoked, its end said
// before it comes.
#include <gtest/gtest.h>

#include "KsefWindowsFixture.h"
#include "TestCertificates.h"
#include "app/CMainWindow.h"
#include "invoices/CDocumentView.h"
#include "ksef/cert/KsefKeyStore.h"
#include "platform/columnlist/CLVListItem.h"
#include "platform/columnlist/ColumnListView.h"
#include "platform/interface/BButton.h"
#include "platform/interface/BMenu.h"
#include "platform/interface/BMenuField.h"
#include "platform/interface/BMenuItem.h"
#include "platform/interface/BStringView.h"
#include "platform/interface/BTextControl.h"
#include "platform/storage/BFilePanel.h"
#include "settings/CCertyfikatyKsef.h"
#include "settings/CUstawieniaKsef.h"
#include "settings/CWniosekCertyfikat.h"

namespace {

class KsefCertificateWindowsTest : public KsefWindowsFixture {
protected:
    void SetUp() override
    {
        KsefWindowsFixture::SetUp();
        StandIn::Options options;
        options.caDir = fCertificates.CaDir();
        StartStandIn(options);
        fData.AddInvoice(1);
        // Comes after AddInvoice, so the list has invoice 1 when it first loads. An invoice added
        // later shows only after a reload, as the sending test does for invoice 2.
        OpenMainWindow();
    }
    void TearDown() override
    {
        // The responder is static and outlives the test that set it, while its lambda refers to
        // that test's local variables. TearDown also runs after a failed ASSERT, so no later test
        // can call into variables that are gone.
        BFilePanel::SetResponder(nullptr);
        KsefWindowsFixture::TearDown();
    }

    // Reuses the settings window if it is open and otherwise opens it from the menu. A test can
    // therefore call it again after Load and get the same window, with what the loading changed in
    // it.
    CUstawieniaKsef* Settings()
    {
        if (auto* open = dynamic_cast<CUstawieniaKsef*>(kt::WindowWithView("ustawieniaksefdraw")))
            return open;
        Choose("Ustawienia KSeF...");
        return dynamic_cast<CUstawieniaKsef*>(kt::WindowWithView("ustawieniaksefdraw"));
    }
    // Returns once the posted messages are handled. That does not cover a request to KSeF, for
    // which callers wait on Checking() or Working().
    static void Press(BWindow* window, const char* button)
    {
        kt::Click(kt::Find<BButton>(window, button));
        kt::RunUntilIdle();
    }
    // Replaces the field's text: without the clearing, a second password would be typed in beside
    // the first.
    static void Fill(BWindow* window, const char* field, const std::string& text)
    {
        auto* control = kt::Find<BTextControl>(window, field);
        kt::ClearText(control);
        kt::Type(control, text);
    }
    // Returns a copy, so a text kept by a test stays as it was when the window later changes.
    static std::string Said(BWindow* window, const char* view)
    {
        return kt::Find<BStringView>(window, view)->Text();
    }
    // "Wczytaj..." with the pair's files typed and password; the loading window.
    BWindow* Load(const TestCertificates::Made& made, const std::string& password)
    {
        // Two buttons share this name: here the one in the settings, which opens the loading
        // window, and further down the one that submits it.
        Press(Settings(), "wczytaj");
        BWindow* window = kt::WindowWithView("wczytajcertyfikatdraw");
        // EXPECT and not ASSERT, because googletest's ASSERT macros need a function that returns
        // void.
        EXPECT_NE(window, nullptr);
        Fill(window, "plikcertyfikatu", made.crt);
        Fill(window, "plikklucza", made.key);
        Fill(window, "haslo", password);
        Press(window, "wczytaj");
        // After a successful load this window is already closed. Callers may hand the pointer to
        // kt::IsLive, but must not read from the window before that says it is live.
        return window;
    }
    // As the next start of the program: no password held any more.
    static void NewRun() { KsefKeyStore::ForgetMemory(); }

    // A member, so it is built before SetUp asks it for the authority's directory.
    TestCertificates fCertificates;
};

// Follows one certificate from refusal to loading to removal. The row count tells the stages
// apart: 0 after the wrong password, still 1 after a declined removal, 0 after a confirmed one.
TEST_F(KsefCertificateWindowsTest, ALoadedCertificateIsShownAndARefusedOneKeepsNothing)
{
    const TestCertificates::Made made = fCertificates.Make("firma");
    CUstawieniaKsef* settings = Settings();
    ASSERT_NE(settings, nullptr);
    EXPECT_NE(Said(settings, "certyfikat").find("Nie wczytano certyfikatu"), std::string::npos);
    EXPECT_FALSE(kt::IsEnabled(kt::Find<BButton>(settings, "usuncertyfikat")));

    BWindow* loading = Load(made, "złe hasło");
    ASSERT_TRUE(kt::IsLive(loading)) << "a refusal keeps the window";
    EXPECT_NE(Said(loading, "wynik").find("złe hasło klucza"), std::string::npos) << Said(loading, "wynik");
    // The password is wiped by the refusal but the two file paths are not: the next attempt fills
    // in only the password and succeeds.
    EXPECT_STREQ(kt::Find<BTextControl>(loading, "haslo")->Text(), "");
    EXPECT_EQ(fData.Value("SELECT count(*) FROM ksef_certificates"), "0");

    Fill(loading, "haslo", TestCertificates::kPassword);
    Press(loading, "wczytaj");
    ASSERT_FALSE(kt::IsLive(loading));
    // Read from the window opened before the loading, so it also proves that the settings refresh
    // without being reopened.
    const std::string shown = Said(settings, "certyfikat");
    for (const std::string& part : {std::string("Hurtownia Łąka (NIP 7790000008)"), "numer seryjny " + made.serial,
                                    std::string("ważny od "), std::string(" do "), std::string("SHA-256: ")})
        EXPECT_NE(shown.find(part), std::string::npos) << part << " in " << shown;
    EXPECT_TRUE(kt::IsEnabled(kt::Find<BButton>(settings, "usuncertyfikat")));
    // The test chooses nothing in this menu; the certificate login must be marked without the
    // user's help.
    EXPECT_STREQ(kt::Find<BMenuField>(settings, "logowanie")->Menu()->FindMarked()->Label(), "certyfikatem KSeF");
    EXPECT_EQ(fData.Value("SELECT serial FROM ksef_certificates"), made.serial);
    // Only what is public is in the file.
    EXPECT_EQ(fData.Bytes().find(TestCertificates::kPassword), std::string::npos);

    // Removed only once the question is answered yes (Anuluj is the default).
    fAlerts.QueueAnswer(1);
    // The queued answer is a button's index, 1 for Anuluj and 0 for going ahead. It has to be
    // queued before the press, because the question comes up while the press is being handled.
    Press(settings, "usuncertyfikat");
    EXPECT_EQ(fData.Value("SELECT count(*) FROM ksef_certificates"), "1");
    fAlerts.QueueAnswer(0);
    Press(settings, "usuncertyfikat");
    EXPECT_NE(fAlerts.Last().text.find("nr " + made.serial), std::string::npos) << fAlerts.Last().text;
    EXPECT_EQ(fData.Value("SELECT count(*) FROM ksef_certificates"), "0");
    EXPECT_NE(Said(settings, "certyfikat").find("Nie wczytano certyfikatu"), std::string::npos);
}

TEST_F(KsefCertificateWindowsTest, TheFileChoosersFillTheFields)
{
    const TestCertificates::Made made = fCertificates.Make("firma");
    std::vector<std::string> titles;
    // Answers in the user's place. The title tells the choosers apart, and the private key's title
    // falls through to the last branch, which plays a cancelled chooser.
    BFilePanel::SetResponder([&](const BFilePanel::Shown& shown) {
        titles.push_back(shown.title);
        return shown.title == "Plik PKCS#12" ? made.p12 : shown.title == "Plik certyfikatu KSeF" ? made.crt : "";
    });
    Press(Settings(), "wczytaj");
    BWindow* loading = kt::WindowWithView("wczytajcertyfikatdraw");
    ASSERT_NE(loading, nullptr);
    for (const char* button : {"wybierzplikcertyfikatu", "wybierzplikklucza", "wybierzplikp12"})
        Press(loading, button);
    // Comparing the whole list proves that each button opened its own chooser exactly once, in the
    // order pressed.
    EXPECT_EQ(titles, (std::vector<std::string>{"Plik certyfikatu KSeF", "Plik klucza prywatnego", "Plik PKCS#12"}));
    EXPECT_EQ(kt::Text(kt::Find<BTextControl>(loading, "plikcertyfikatu")), made.crt);
    EXPECT_EQ(kt::Text(kt::Find<BTextControl>(loading, "plikklucza")), "") << "a cancelled chooser leaves it";
    EXPECT_EQ(kt::Text(kt::Find<BTextControl>(loading, "plikp12")), made.p12);
    // Both forms at once are not taken.
    Fill(loading, "haslo", TestCertificates::kPassword);
    Press(loading, "wczytaj");
    EXPECT_NE(Said(loading, "wynik").find("nie jedno i drugie"), std::string::npos);
    // The key's field was left empty by the cancelled chooser, so clearing the certificate's path
    // is enough to leave the PKCS#12 file alone.
    kt::ClearText(kt::Find<BTextControl>(loading, "plikcertyfikatu"));
    // The password is not typed again: this load relies on the refusal for two forms having left
    // it in its field, unlike the refusal for a wrong password.
    Press(loading, "wczytaj");
    EXPECT_FALSE(kt::IsLive(loading)) << Said(loading, "wynik");
    EXPECT_EQ(fData.Value("SELECT key_form FROM ksef_certificates"), "pkcs12");
}

// Logs in twice with one certificate: first for the connection check, with the password still held
// from loading, then for a send after the password was forgotten.
TEST_F(KsefCertificateWindowsTest, TheCheckAndASendGoThroughTheCertificateItsPasswordAskedOncePerRun)
{
    const TestCertificates::Made made = fCertificates.Make("firma");
    BWindow* loading = Load(made, TestCertificates::kPassword);
    ASSERT_FALSE(kt::IsLive(loading));
    CUstawieniaKsef* settings = Settings();
    Press(settings, "sprawdz");
    // The check runs in the background, so its result is read only once Checking() turns false.
    ASSERT_TRUE(WaitUntil([&] { return !settings->Checking(); }));
    const std::string said = Said(settings, "wynik");
    // rfind with position 0 matches only at the start, so this tests the beginning of the
    // sentence.
    EXPECT_EQ(said.rfind("Połączenie z KSeF działa: środowisko testowe (TE), ", 0), 0u) << said;
    EXPECT_NE(said.find(", NIP 7790000008. Logowanie certyfikatem KSeF nr " + made.serial + "."), std::string::npos)
        << said;
    kt::CloseWindow(settings);
    kt::RunUntilIdle();

    // From here on the certificate is still in the database but its password is not held, which is
    // what makes the send ask.
    NewRun();
    SelectInvoice(1);
    kt::Click(fMain->DocumentView()->fSendButton);
    kt::RunUntilIdle();
    BWindow* asking = kt::WindowWithView("haslokluczadraw");
    ASSERT_NE(asking, nullptr) << "no keyring: the key's password, once";
    EXPECT_EQ(kt::WindowWithView("wysylkaksefdraw"), nullptr) << "nothing starts before it";
    Fill(asking, "haslo", "złe hasło");
    Press(asking, "dalej");
    ASSERT_TRUE(kt::IsLive(asking));
    EXPECT_NE(Said(asking, "blad").find("złe hasło"), std::string::npos) << Said(asking, "blad");
    Fill(asking, "haslo", TestCertificates::kPassword);
    Press(asking, "dalej");
    EXPECT_FALSE(kt::IsLive(asking));
    // The send button is not clicked again: answering the question must carry on the send that was
    // put off.
    ASSERT_NE(WaitForSendingToEnd(), nullptr) << "the send goes on once it has the password";
    EXPECT_EQ(Register(1).rfind("accepted|7790000008-", 0), 0u) << Register(1);
    // One login from the check and one from the send; the wrong password in between led to none.
    EXPECT_EQ(fStandIn->Events("xades").size(), 2u);
    EXPECT_NE(fStandIn->Events("xades").back().find(made.fingerprint), std::string::npos);

    // Within the run it is not asked again.
    fData.AddInvoice(2);
    // Invoice 2 was written behind the open window's back, so the list is told to read the
    // database again.
    fMain->DocumentView()->LoadDocuments();
    Choose("Wyślij niewysłane do KSeF");
    EXPECT_EQ(kt::WindowWithView("haslokluczadraw"), nullptr);
    ASSERT_NE(WaitForSendingToEnd(), nullptr);
    EXPECT_EQ(Register(2).rfind("accepted|", 0), 0u) << Register(2);
}

TEST_F(KsefCertificateWindowsTest, WithoutACertificateNothingIsSentAndTheAlertSaysWhereToLoadOne)
{
    SelectInvoice(1);
    kt::Click(fMain->DocumentView()->fSendButton);
    kt::RunUntilIdle();
    ASSERT_EQ(fAlerts.Count(), 1u);
    for (const char* part : {"nie wczytano certyfikatu KSeF", "„Ustawienia KSeF...”", "tokenem KSeF"})
        EXPECT_NE(fAlerts.Last().text.find(part), std::string::npos) << fAlerts.Last().text;
    // The missing certificate is noticed before any contact: the server saw no request at all.
    EXPECT_TRUE(fStandIn->Events("request").empty());
}

TEST_F(KsefCertificateWindowsTest, ACertificateIsAskedForListedAndRevoked)
{
    ASSERT_FALSE(kt::IsLive(Load(fCertificates.Make("firma"), TestCertificates::kPassword)));
    CUstawieniaKsef* settings = Settings();
    // The kind is chosen in the settings, and the request window must open with the same kind
    // marked.
    kt::Choose(kt::Find<BMenuField>(settings, "rodzaj")->Menu()->FindItem("Offline (faktury offline)"));
    kt::RunUntilIdle();
    Press(settings, "wniosek");
    auto* request = dynamic_cast<CWniosekCertyfikat*>(kt::WindowWithView("wniosekcertyfikatdraw"));
    ASSERT_NE(request, nullptr);
    EXPECT_STREQ(kt::Find<BMenuField>(request, "rodzaj")->Menu()->FindMarked()->Label(), "Offline (faktury offline)");
    Fill(request, "haslo", "nowe hasło");
    Fill(request, "powtorz", "inne hasło");
    Press(request, "wyslij");
    EXPECT_NE(Said(request, "postep").find("Hasła się różnią"), std::string::npos);
    Fill(request, "powtorz", "nowe hasło");
    Press(request, "wyslij");
    // Waits for the end and for a text that begins with the success words. A failure therefore
    // runs into the time limit and prints what the window said instead.
    ASSERT_TRUE(WaitUntil([&] { return !request->Working() && Said(request, "postep").find("KSeF wydał") == 0; }))
        << Said(request, "postep");
    // The filter picks the newly issued certificate; the one loaded at the start is in the same
    // table under another type.
    const std::string serial = fData.Value("SELECT serial FROM ksef_certificates WHERE type='offline'");
    ASSERT_EQ(serial.size(), 16u);
    EXPECT_NE(Said(settings, "certyfikat").find("Offline: Hurtownia Łąka"), std::string::npos)
        << "the settings show it at once: " << Said(settings, "certyfikat");
    kt::CloseWindow(request);
    kt::RunUntilIdle();

    Press(settings, "lista");
    auto* list = dynamic_cast<CCertyfikatyKsef*>(kt::WindowWithView("certyfikatyksefdraw"));
    ASSERT_NE(list, nullptr);
    ASSERT_TRUE(WaitUntil([&] { return !list->Working() && list->List()->CountItems() == 2; })) << Said(list, "stan");
    // The row is looked up by serial number, so the test does not depend on the list's order. If
    // none matches, -1 stops the test before it is used as an index.
    int32 row = -1;
    for (int32 i = 0; i < list->List()->CountItems(); i++)
        if (serial == list->List()->ItemAt(i)->ColumnText(1))
            row = i;
    ASSERT_GE(row, 0);
    EXPECT_STREQ(list->List()->ItemAt(row)->ColumnText(4), "aktywny");
    list->List()->Select(row);
    kt::RunUntilIdle();
    fAlerts.QueueAnswer(1);
    Press(list, "uniewaznij");
    EXPECT_NE(fAlerts.Last().text.find("Unieważnić w KSeF certyfikat nr " + serial), std::string::npos);
    EXPECT_FALSE(list->Working()) << "Anuluj revokes nothing";
    fAlerts.QueueAnswer(0);
    Press(list, "uniewaznij");
    // Both conditions are needed: Working() alone would also be false if nothing had started.
    ASSERT_TRUE(WaitUntil([&] { return !list->Working() && Said(list, "stan").find("unieważniony") != std::string::npos; }))
        << Said(list, "stan");
    EXPECT_STREQ(list->List()->ItemAt(row)->ColumnText(4), "unieważniony");
    // Exactly one revocation, so the declined question sent nothing.
    EXPECT_EQ(fStandIn->Events("revoked").size(), 1u);
    EXPECT_EQ(fData.Value("SELECT count(*) FROM ksef_certificates WHERE type='offline'"), "0") << "let go too";
}

TEST_F(KsefCertificateWindowsTest, TheEndOfACertificateIsSaidThirtyDaysBefore)
{
    TestCertificates::Recipe soon;
    // Twelve days lie within the thirty of the test's name, and the same number must come back in
    // the text as "za 12 dni".
    soon.days = 12;
    ASSERT_FALSE(kt::IsLive(Load(fCertificates.Make("soon", soon), TestCertificates::kPassword)));
    CUstawieniaKsef* settings = Settings();
    EXPECT_NE(Said(settings, "wygasanie").find("wygasa"), std::string::npos) << Said(settings, "wygasanie");
    EXPECT_NE(Said(settings, "wygasanie").find("(za 12 dni)"), std::string::npos) << Said(settings, "wygasanie");
    // The main window's status line says it too, in a few words.
    EXPECT_NE(std::string(fMain->StatusLine()->Text()).find("Certyfikat KSeF Uwierzytelnianie wygasa"),
              std::string::npos)
        << fMain->StatusLine()->Text();
}

} // namespace
