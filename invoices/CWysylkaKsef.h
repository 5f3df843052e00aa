#pragma once
#include <map>
#include <string>

#include "platform/interface/BWindow.h"

class BStatusBar;
class BStringView;
class CLVEasyItem;
class ColumnListView;

// Command codes of the sending window's own controls.
enum : uint32 {
    kMsgKsefResultSelected = 'kwsi', // a row of the results selected
    kMsgKsefSendingClose = 'kwzm',   // "Zamknij", Escape
};

// "Wysyłanie do KSeF": how a send goes, invoice n of m on a bar, and one row per
// invoice with what became of it (KSeF's number, or why it was refused, with KSeF's
// code and text); the row chosen, or else the latest news, in full below. It only
// shows: the main window hands it the run's messages (kMsgKsefProgress,
// kMsgKsefFinished). Closing it leaves the sending going on.
class CWysylkaKsef : public BWindow {
public:
    // environment: the register's name of where the invoices go. Not shown yet.
    CWysylkaKsef(BRect mainFrame, const std::string& environment);
    ~CWysylkaKsef() override;

    void MessageReceived(BMessage* message) override;
    // Moves the window to its place by the main frame, then shows it.
    void Show() override;

    ColumnListView* Results() const { return fResults; }
    BStatusBar* Progress() const { return fProgress; }
    // The text under the list (the chosen row's news in full, or the latest).
    const char* Detail() const;
    bool Finished() const { return fFinished; }

private:
    void CreateGUI();
    void CreateList(BView* top);
    void Progressed(BMessage* message);
    void RunEnded(BMessage* message);
    CLVEasyItem* RowOf(int64 id, const std::string& number);
    void ShowDetail();

    BRect fMainFrame;
    std::string fEnvironment;
    std::map<int64, CLVEasyItem*> fRows; // owned by the list
    std::map<int64, std::string> fNews;  // each invoice's latest news, whole
    std::string fLatest;
    int32 fDone = 0;
    bool fFinished = false;
    BStringView* fEnvironmentLine = nullptr;
    BStatusBar* fProgress = nullptr;
    ColumnListView* fResults = nullptr;
    BStringView* fDetail = nullptr;
};
