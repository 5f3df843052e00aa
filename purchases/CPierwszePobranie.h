#pragma once
#include <string>

#include "platform/interface/BWindow.h"

class BLooper;
class DateTextControl;

// Command codes of the window's own controls, and the one it sends to the main window.
enum : uint32 {
    kMsgFirstFetchGo = 'zppg',     // "Pobierz"
    kMsgFirstFetchCancel = 'quit', // "Anuluj", Escape
    kMsgFirstFetchFrom = 'zppd',   // to the main window: fetch from "from" ("YYYY-MM-DD")
};

// "Pierwsze pobranie z KSeF": before the first fetch of an environment and NIP: from which day the
// invoices the firm received are to be fetched (1 February 2026 unless another is typed, as
// a Pole types dates). "Pobierz" tells the main window and closes; a day that does not
// exist, or one after today, is refused and said.
class CPierwszePobranie : public BWindow {
public:
    // where: the environment and NIP, as the window says them. Not shown.
    CPierwszePobranie(BRect mainFrame, BLooper* mainWindow, const std::string& where);
    ~CPierwszePobranie() override;

    void MessageReceived(BMessage* message) override;
    void Show() override;

    DateTextControl* FromField() const { return fFrom; }

private:
    void Go();

    BRect fMainFrame;
    BLooper* fMainWindow;
    DateTextControl* fFrom = nullptr;
};
