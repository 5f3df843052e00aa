#pragma once
#include <map>
#include <string>

#include "platform/interface/BWindow.h"

class BButton;
class BLooper;
class BStatusBar;
class BStringView;
class CLVEasyItem;
class ColumnListView;

// Command codes of the sending window's own controls.
enum : uint32 {
    kMsgKsefResultSelected = 'kwsi', // a row of the results selected
    kMsgKsefSendingClose = 'kwzm',   // "Zamknij", Escape
};

// What a window of one kind of KSeF run is called and offers.
struct KsefRunKind {
    const char* title;
    const char* viewName; // of its background view, for the check that keeps it single
    uint32 cancelCode;    // non-zero: an "Anuluj" button that posts it to the target while
                          // the run goes on
};

// "Wysyłanie do KSeF": how a send goes, invoice n of m on a bar, and one row per
// invoice with what became of it (KSeF's number, or why it was refused, with KSeF's
// code and text); the row chosen, or else the latest news, in full below. It only
// shows: the main window hands it the run's messages (kMsgKsefProgress,
// kMsgKsefFinished, whose "summary", when given, is what the bar says at the end).
// Closing it leaves the run going on. The same window, of another kind, follows the
// fetching of received invoices.
class CWysylkaKsef : public BWindow {
public:
    static const KsefRunKind kSending;

    // environment: the register's name of where the invoices go. Not shown yet.
    CWysylkaKsef(BRect mainFrame, const std::string& environment);
    // A window of another kind; target hears its cancel code.
    CWysylkaKsef(BRect mainFrame, const std::string& environment, const KsefRunKind& kind, BLooper* target);
    ~CWysylkaKsef() override;

    void MessageReceived(BMessage* message) override;
    // Moves the window to its place by the main frame, then shows it.
    void Show() override;

    ColumnListView* Results() const { return fResults; }
    BStatusBar* Progress() const { return fProgress; }
    // The text under the list (the chosen row's news in full, or the latest).
    const char* Detail() const;
    bool Finished() const { return fFinished; }
    // "Anuluj", for a kind that has one (else null).
    BButton* CancelButton() const { return fCancel; }

private:
    void CreateGUI();
    void CreateList(BView* top);
    void Progressed(BMessage* message);
    void RunEnded(BMessage* message);
    void Waiting(BMessage* message);
    CLVEasyItem* RowOf(int64 id, const std::string& number);
    void ShowDetail();

    BRect fMainFrame;
    std::string fEnvironment;
    KsefRunKind fKind;
    BLooper* fTarget = nullptr;
    BButton* fCancel = nullptr;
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
