#pragma once
#include <string>

#include "platform/app/BMessenger.h"
#include "platform/interface/BWindow.h"

class BMenuField;
class BStringView;
class BTextControl;

// Command codes of "Wystaw offline" and what it tells the main window.
enum : uint32 {
    kMsgOfflineModeChosen = 'ofmd', // the mode pop-up
    kMsgOfflineIssue = 'ofis',      // "Wystaw", Enter in the date field
    kMsgOfflineClose = 'ofan',      // "Anuluj", Escape
    kMsgOfflineIssued = 'ofok',     // to the target: "id" (int64) was issued offline
    // To the main window: "Wystaw offline..." for the selected invoice, or "id" (int64).
    kMsgIssueOffline = 'msof',
    // To the main window: "Korekta techniczna" of the selected invoice, or of "id" (int64);
    // with "saved" (bool) after its editor saved it: frozen anew.
    kMsgTechnicalCorrection = 'mskt',
};

// "Wystaw offline": the mode (offline24 preselected; offline and awaryjny with the end
// of KSeF's unavailability the Ministry announced) for invoice id. "Wystaw" freezes the
// invoice with the firm's Offline certificate and tells the target; a refusal is said in
// the window, which stays, and nothing is kept. Anuluj freezes nothing.
class CWystawOffline : public BWindow {
public:
    CWystawOffline(BRect mainFrame, int64 id, const std::string& number, BMessenger target);

    void MessageReceived(BMessage* message) override;
    void Show() override;

    // The mode chosen: 0 offline24, 1 offline, 2 awaryjny (OfflineMode::Mode).
    int32 Mode() const;
    BMenuField* ModeField() const { return fMode; }
    BTextControl* EndField() const { return fEnd; }
    // Why the last "Wystaw" froze nothing, or empty.
    const char* Problem() const;

private:
    void ModeChanged();
    void Issue();

    BRect fMainFrame;
    int64 fId;
    BMessenger fTarget;
    BMenuField* fMode = nullptr;
    BTextControl* fEnd = nullptr;
    BStringView* fDeadline = nullptr;
    BStringView* fProblem = nullptr;
    bool fDone = false;
};
