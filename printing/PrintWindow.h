#pragma once
#include <string>
#include <vector>

#include "platform/interface/BWindow.h"
#include "printing/PrintReviewView.h"

class BButton;
class BCheckBox;
class BLooper;
class BMenuField;

// The print choice for one invoice: original, copy or both, printed or previewed, in the
// full layout ("Pełny", the default) or the classic one ("Klasyczny").
class PrintWindow : public BWindow {
public:
    // A check box was toggled: the action buttons follow.
    static constexpr uint32 kMsgCheckChanged = 'mchs';
    // "Drukuj": print the checked ones (original first, one job), then close.
    static constexpr uint32 kMsgPrint = 'mprd';
    // "Podgląd": preview the original, or else the copy; stay open.
    static constexpr uint32 kMsgPreview = 'mpvi';
    // A layout was chosen in "Wzór:".
    static constexpr uint32 kMsgLayoutChosen = 'mwzr';
    // To the window told of prints: where the invoice went, as "text" (for its status line).
    static constexpr uint32 kMsgPrinted = 'mprt';

    // mainFrame: the main window's frame, for placing this dialog and its windows;
    // reportTo (may be null) hears where each print went.
    PrintWindow(BRect mainFrame, int64 id, BLooper* reportTo = nullptr);
    ~PrintWindow() override;

    void MessageReceived(BMessage* message) override;
    // Centres the dialog on (mainFrame.right / 2, mainFrame.bottom / 2) and shows it.
    void Show() override;

private:
    void CreateGUI();
    void UpdateButtons();
    // The chosen layout; a classic page that its lines would run past is said, and
    // printed (or previewed) full instead.
    InvoiceLayout LayoutFor(bool printMode) const;
    void Open(bool printMode, const std::vector<bool>& marks);

    BRect fMainFrame;
    int64 fId;
    BLooper* fReportTo;
    BCheckBox* fOriginal;
    BCheckBox* fKopia;
    BMenuField* fLayout;
    BButton* fDrukuj;
    BButton* fPodglad;
};
