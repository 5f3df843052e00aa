#include "KsefWindowsFixture.h"

#include <chrono>
#include <cstdlib>
#include <thread>

#include "app/CMainWindow.h"
#include "invoices/CDocumentView.h"
#include "invoices/CWysylkaKsef.h"
#include "ksef/api/KsefEnvironment.h"
#include "ksef/api/KsefToken.h"
#include "ksef/cert/KsefKeyStore.h"
#include "platform/columnlist/ColumnListView.h"
#include "store/dbSQL.h"

namespace {

std::string Saved(const char* name)
{
    const char* value = std::getenv(name);
    return value != nullptr ? value : "";
}

// Saved gives "" for an unset variable, so an empty value is put back by unsetting.
void Restore(const char* name, const std::string& value)
{
    if (value.empty())
        unsetenv(name);
    else
        setenv(name, value.c_str(), 1);
}

} // namespace

void KsefWindowsFixture::SetUp()
{
    // No session bus, so no keyring: whatever the desktop running the tests has.
    fSavedBus = Saved("DBUS_SESSION_BUS_ADDRESS");
    fSavedRuntime = Saved("XDG_RUNTIME_DIR");
    unsetenv("DBUS_SESSION_BUS_ADDRESS");
    // Clearing the bus address alone is not enough: D-Bus libraries can fall back to a socket
    // named "bus" in this directory.
    setenv("XDG_RUNTIME_DIR", fData.Folder().c_str(), 1);
    dbSQL::SetDataFileForTests(fData.Path());
}

void KsefWindowsFixture::TearDown()
{
    // The windows' side goes down first, while the data file and the variables are still the
    // test's.
    kt::GuiTest::TearDown();
    KsefToken::ForgetMemory();
    KsefKeyStore::ForgetMemory();
    dbSQL::SetDataFileForTests("");
    Restore("DBUS_SESSION_BUS_ADDRESS", fSavedBus);
    Restore("XDG_RUNTIME_DIR", fSavedRuntime);
    unsetenv(KsefEnvironment::kTestAddressVariable);
}

void KsefWindowsFixture::StartStandIn(const StandIn::Options& options)
{
    fStandIn = std::make_unique<StandIn>(options);
    ASSERT_TRUE(fStandIn->Started());
    // The one way a test moves the test environment: the program's variable.
    setenv(KsefEnvironment::kTestAddressVariable, fStandIn->Address().c_str(), 1);
}

void KsefWindowsFixture::KeepToken(const std::string& environment)
{
    std::string error;
    ASSERT_TRUE(KsefToken::Keep(environment, KsefDataFile::kSellerNip, StandIn::kToken, &error)) << error;
    UseToken();
}

void KsefWindowsFixture::UseToken()
{
    ASSERT_TRUE(fData.Sql("UPDATE ksef_settings SET login='token'"));
}

void KsefWindowsFixture::SetEnvironment(const std::string& environment)
{
    ASSERT_TRUE(fData.Sql("UPDATE ksef_settings SET environment='" + environment + "'"));
}

CMainWindow* KsefWindowsFixture::OpenMainWindow()
{
    // Opening again after a quit replaces the pointer; the old one must not be used after that.
    fMain = new CMainWindow();
    fMain->Show();
    kt::RunUntilIdle();
    return fMain;
}

void KsefWindowsFixture::Choose(const char* menuItem)
{
    ASSERT_TRUE(kt::ChooseMenuItem(fMain, menuItem)) << menuItem;
    kt::RunUntilIdle();
}

void KsefWindowsFixture::SelectInvoice(int id)
{
    ColumnListView* list = fMain->DocumentView()->fList;
    for (int32 i = 0; i < list->CountItems(); i++) {
        if (std::to_string(id) == list->ItemAt(i)->ColumnText(1)) {
            list->Select(i);
            kt::RunUntilIdle();
            return;
        }
    }
    // Not fatal: the caller goes on with the selection unchanged.
    ADD_FAILURE() << "no invoice " << id << " in the list";
}

bool KsefWindowsFixture::WaitUntil(const std::function<bool()>& done, double seconds)
{
    const auto end = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
    while (std::chrono::steady_clock::now() < end) {
        kt::RunUntilIdle();
        if (done())
            return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    // One last look after the deadline, so that a condition met during the final sleep still
    // counts.
    kt::RunUntilIdle();
    return done();
}

BWindow* KsefWindowsFixture::WaitForSendingToEnd()
{
    CWysylkaKsef* window = nullptr;
    // The window is looked up on every pass, as it may not exist yet; the last one seen is
    // returned.
    const bool ended = WaitUntil([&] {
        window = dynamic_cast<CWysylkaKsef*>(kt::WindowWithView("wysylkaksefdraw"));
        return window != nullptr && window->Finished();
    });
    return ended ? window : nullptr;
}

std::string KsefWindowsFixture::Register(int id, const std::string& environment) const
{
    // Without coalesce a missing number would make the whole joined value null; with it the status
    // still comes back, as "status|".
    return fData.Value("SELECT status || '|' || coalesce(ksef_number, '') FROM ksef_invoices WHERE document_id=" +
                       std::to_string(id) + " AND environment='" + environment + "'");
}
