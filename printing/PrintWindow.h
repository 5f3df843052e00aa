#pragma once
#include "platform/interface/BWindow.h"

class BButton;
class BCheckBox;

// The print choice for one invoice: original, copy or both, printed or previewed.
class PrintWindow : public BWindow {
public:
    // A check box was toggled: the action buttons follow.
    static constexpr uint32 kMsgCheckChanged = 'mchs';
    // "Drukuj": print the checked ones (original first), then close.
    static constexpr uint32 kMsgPrint = 'mprd';
    // "Podgląd": preview the original, or else the copy; stay open.
    static constexpr uint32 kMsgPreview = 'mpvi';

    // mainFrame: the main window's frame, for placing this dialog and its windows.
    PrintWindow(BRect mainFrame, int64 id);
    ~PrintWindow() override;

    void MessageReceived(BMessage* message) override;
    // Centres the dialog on (mainFrame.right / 2, mainFrame.bottom / 2) and shows it.
    void Show() override;

private:
    void CreateGUI();
    void UpdateButtons();
    void Open(bool printMode, bool original);

    BRect fMainFrame;
    int64 fId;
    BCheckBox* fOriginal;
    BCheckBox* fKopia;
    BButton* fDrukuj;
    BButton* fPodglad;
};
