#pragma once
// A shown window that records the codes of the messages it receives.
#include <vector>

#include "platform/app/BMessage.h"
#include "platform/interface/BWindow.h"

class ControlsWindow : public BWindow {
public:
    explicit ControlsWindow(BRect frame = BRect(100, 100, 600, 420))
        : BWindow(frame, "Kontrolki", B_TITLED_WINDOW, B_NOT_RESIZABLE | B_NOT_ZOOMABLE)
    {
        Show();
    }

    void MessageReceived(BMessage* message) override
    {
        fCodes.push_back(message->what);
        BWindow::MessageReceived(message);
    }

    // The codes received so far; forgets them.
    std::vector<uint32> TakeCodes()
    {
        std::vector<uint32> codes;
        codes.swap(fCodes);
        return codes;
    }

private:
    std::vector<uint32> fCodes;
};
