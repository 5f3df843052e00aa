// A tiny application for the single-launch test: "launch_helper SIGNATURE".
// Prints "ready" once its loop runs; when a second start is turned away it prints
// "relaunched" and quits. Exits 0.
#include <cstdio>

#include "platform/app/AppDefs.h"
#include "platform/app/BApplication.h"
#include "platform/app/BMessage.h"
#include "platform/interface/BWindow.h"

namespace {

constexpr uint32 kMsgReady = 'redy';

class HelperApp : public BApplication {
public:
    explicit HelperApp(const char* signature) : BApplication(signature) { PostMessage(kMsgReady); }
    void MessageReceived(BMessage* message) override
    {
        switch (message->what) {
        case kMsgReady:
            (new BWindow(BRect(10, 10, 100, 100), "helper", B_TITLED_WINDOW, 0))->Show();
            std::printf("ready\n");
            std::fflush(stdout);
            break;
        case B_SILENT_RELAUNCH:
            BApplication::MessageReceived(message);
            std::printf("relaunched\n");
            std::fflush(stdout);
            PostMessage(B_QUIT_REQUESTED);
            break;
        default:
            BApplication::MessageReceived(message);
        }
    }
};

} // namespace

int main(int argc, char** argv)
{
    if (argc != 2)
        return 2;
    HelperApp app(argv[1]);
    app.Run();
    return 0;
}
