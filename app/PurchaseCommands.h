#pragma once
#include <chrono>
#include <memory>
#include <string>

#include "app/WindowSlot.h"

class BMessage;
class BWindow;
class CPurchaseView;
class KsefFetchRun;

// What the main window does for the "Zakupy" tab: fetching received invoices from KSeF (the
// first fetch asks from which day; a fetch already going is only shown), the fetching
// window and its news, showing one invoice and saving its file.
class PurchaseCommands {
public:
    PurchaseCommands(BWindow* mainWindow, CPurchaseView* view);
    ~PurchaseCommands(); // stops a fetch still going

    // Handles the tab's codes, the fetch's news and the first day chosen; false for others.
    bool Handle(BMessage* message);
    // Cancels a fetch and waits for its thread (what was stored stays).
    void Stop();
    bool Fetching() const;
    // The list again (the environment changed); after a restore the connection is opened
    // anew first.
    void Reload(bool reopen);

private:
    void Fetch();
    void Start(const std::string& from);
    void ShowFetching();
    void News(BMessage* message);
    void ShowSelected();

    BWindow* fMain;
    CPurchaseView* fView;
    std::unique_ptr<KsefFetchRun> fRun;
    WindowSlot fFetching{"pobieranieksefdraw"};
    WindowSlot fFirstDay{"pierwszepobraniedraw"};
    std::chrono::steady_clock::time_point fReloaded;
};
