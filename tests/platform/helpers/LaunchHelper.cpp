// A tiny application for the single-launch and signal tests:
//   launch_helper SIGNATURE [KEYFILE [alert]]
// Prints "ready" once its loop runs; when a second start is turned away it prints
// "relaunched" and quits. With "alert" it then shows a modal alert, printing "alert"
// before and "answer N" after it. On its way out it prints "quitting" without
// flushing, so the line reaches a pipe only when the process ends cleanly. Exits 0.
#include <cstdio>
#include <cstring>
#include <string>

#include "platform/app/AppDefs.h"
#include "platform/app/BApplication.h"
#include "platform/app/BMessage.h"
#include "platform/interface/BAlert.h"
#include "platform/interface/BWindow.h"

namespace {

constexpr uint32 kMsgReady = 'redy';
constexpr uint32 kMsgAlert = 'alrt';

void Say(const char* line)
{
    std::printf("%s\n", line);
    std::fflush(stdout);
}

class AlertWindow : public BWindow {
public:
    AlertWindow() : BWindow(BRect(10, 10, 100, 100), "helper", B_TITLED_WINDOW, 0) {}
    void MessageReceived(BMessage* message) override
    {
        if (message->what != kMsgAlert) {
            BWindow::MessageReceived(message);
            return;
        }
        Say("alert");
        int32 answer = (new BAlert("helper", "question", "Tak", "Nie"))->Go();
        Say(("answer " + std::to_string(answer)).c_str());
    }
};

class HelperApp : public BApplication {
public:
    HelperApp(const char* signature, const char* keyFile, bool alert)
        : BApplication(signature, keyFile ? keyFile : ""), fAlert(alert)
    {
        PostMessage(kMsgReady);
    }
    void MessageReceived(BMessage* message) override
    {
        switch (message->what) {
        case kMsgReady: {
            BWindow* window = new AlertWindow();
            window->Show();
            Say("ready");
            if (fAlert)
                window->PostMessage(kMsgAlert);
            break;
        }
        case B_SILENT_RELAUNCH:
            BApplication::MessageReceived(message);
            Say("relaunched");
            PostMessage(B_QUIT_REQUESTED);
            break;
        default:
            BApplication::MessageReceived(message);
        }
    }
    bool QuitRequested() override
    {
        std::printf("quitting\n"); // no flush: only a clean end writes it out
        return BApplication::QuitRequested();
    }

private:
    bool fAlert;
};

} // namespace

int main(int argc, char** argv)
{
    if (argc < 2 || argc > 4)
        return 2;
    HelperApp app(argv[1], argc > 2 ? argv[2] : nullptr,
                  argc > 3 && std::strcmp(argv[3], "alert") == 0);
    app.Run();
    return 0;
}
