#pragma once
#include <functional>
#include <memory>
#include <string>

#include "KsefDataFile.h"
#include "StandIn.h"
#include "tests/support/TestSupport.h"

class BWindow;
class CMainWindow;

// The main window over a data file whose seller KSeF takes (NIP 7790000008), its KSeF
// settings pointed at a stand-in of KSeF when one is started. No keyring: tokens are
// kept in memory, as on a desktop without one.
class KsefWindowsFixture : public kt::GuiTest {
protected:
    void SetUp() override;
    void TearDown() override;

    // Starts the stand-in (with faults) and points the settings at it.
    void StartStandIn(const StandIn::Options& options = StandIn::Options());
    // The token of the stand-in, kept for this run as the settings window keeps it, and
    // the token chosen as the way to log in (UseToken).
    void KeepToken(const std::string& environment = "test");
    // The file logs in with a token, as it did before certificates.
    void UseToken();
    void SetEnvironment(const std::string& environment);
    CMainWindow* OpenMainWindow();

    void Choose(const char* menuItem);
    void SelectInvoice(int id);
    // Runs the loop until done() or seconds pass; false then.
    static bool WaitUntil(const std::function<bool()>& done, double seconds = 30);
    // The sending window, once it said the run ended (null when it did not in time).
    BWindow* WaitForSendingToEnd();
    // The register's "status|ksef number" of invoice id in environment ("" for none).
    std::string Register(int id, const std::string& environment = "test") const;

    KsefDataFile fData;
    std::unique_ptr<StandIn> fStandIn;
    kt::AlertResponder fAlerts;
    CMainWindow* fMain = nullptr;

private:
    std::string fSavedBus, fSavedRuntime;
};
