// The settings window with a keyring running (with_keyring.sh gives the test one of its
// own): the token goes there, the field says so, "Usuń" takes it out. Without a
// keyring these tests have nothing to look at and are skipped.
#include <gtest/gtest.h>

#include "KsefDataFile.h"
#include "app/CMainWindow.h"
#include "ksef/api/KsefToken.h"
#include "ksef/api/KsefTokenStore.h"
#include "platform/interface/BButton.h"
#include "platform/interface/BStringView.h"
#include "platform/interface/BTextControl.h"
#include "settings/CUstawieniaKsef.h"
#include "store/dbSQL.h"
#include "tests/support/TestSupport.h"

namespace {

class KsefKeyringTest : public kt::GuiTest {
protected:
    void SetUp() override
    {
        // GTEST_SKIP returns from SetUp and the test body is not run, but TearDown still is, so
        // TearDown must cope with no main window and no data file set.
        if (!KsefToken::KeyringAvailable())
            GTEST_SKIP() << "no keyring on this session (see with_keyring.sh)";
        // Has to come before the main window is made, so that the window works on the temporary
        // file from the start.
        dbSQL::SetDataFileForTests(fData.Path());
        fMain = new CMainWindow();
        fMain->Show();
        kt::RunUntilIdle();
    }
    void TearDown() override
    {
        kt::GuiTest::TearDown();
        std::string error;
        // The keyring is not part of the temporary data file, so a token left by a test that
        // stopped halfway has to be removed here. The result is ignored, because often there is
        // nothing left to remove.
        KsefTokenStore::Remove("test", KsefDataFile::kSellerNip, &error);
        dbSQL::SetDataFileForTests("");
    }
    CUstawieniaKsef* Open()
    {
        EXPECT_TRUE(kt::ChooseMenuItem(fMain, "Ustawienia KSeF..."));
        kt::RunUntilIdle();
        return dynamic_cast<CUstawieniaKsef*>(kt::WindowWithView("ustawieniaksefdraw"));
    }
    static void Press(BWindow* window, const char* button)
    {
        kt::Click(kt::Find<BButton>(window, button));
        kt::RunUntilIdle();
    }

    KsefDataFile fData;
    kt::AlertResponder fAlerts;
    CMainWindow* fMain = nullptr;
};

TEST_F(KsefKeyringTest, TheTokenIsKeptInTheKeyringAndTakenOutOfIt)
{
    CUstawieniaKsef* window = Open();
    ASSERT_NE(window, nullptr);
    // The line is empty when a keyring is there; without one it says that the token is kept in
    // memory only.
    EXPECT_STREQ(kt::Find<BStringView>(window, "pekkluczy")->Text(), "");
    Press(window, "zmien");
    kt::Type(kt::Find<BTextControl>(window, "token"), "token-z-pęku-456");
    Press(window, "save");
    ASSERT_FALSE(kt::IsLive(window));
    std::string token, error;
    ASSERT_TRUE(KsefTokenStore::Lookup("test", KsefDataFile::kSellerNip, &token, &error)) << error;
    // The "ę" takes two bytes in UTF-8, so this also shows that text outside ASCII comes back from
    // the keyring unchanged.
    EXPECT_EQ(token, "token-z-pęku-456");
    // The raw bytes of the data file are searched, so a copy of the token in any table would be
    // found.
    EXPECT_EQ(fData.Bytes().find("token-z-pęku-456"), std::string::npos);

    window = Open();
    EXPECT_STREQ(kt::Find<BTextControl>(window, "token")->Text(), "zapisany w pęku kluczy");
    Press(window, "usun");
    // rfind with position 0 tests only the beginning, so the words after "brak" may change freely.
    EXPECT_EQ(std::string(kt::Find<BTextControl>(window, "token")->Text()).rfind("brak", 0), 0u);
    // The token is gone from the keyring right after "usun", without "save" being pressed.
    EXPECT_FALSE(KsefTokenStore::Lookup("test", KsefDataFile::kSellerNip, &token, &error));
}

} // namespace
