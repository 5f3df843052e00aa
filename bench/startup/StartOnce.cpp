// kolvex_start_once DATAFILE [--cold]: the program's start as a user waits for it, in a
// process of its own: the application object as the program makes it (its start-up: the
// data file's check, the day's copy, the update of the file), the main window shown with
// its lists filled, then a quit as "Koniec" does it. --cold first drops the data file's
// pages from the page cache, as after a reboot. The whole-process start of startup_bench.
#include <QTimer>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "app/CKolvex.h"
#include "bench/support/PageCache.h"
#include "platform/app/AppDefs.h"
#include "platform/app/BMessage.h"
#include "store/dbSQL.h"

namespace {

// The program's application object, quitting once its main window has been shown and the
// event loop has nothing more to do for it.
class StartOnce : public CKolvex {
public:
    void MessageReceived(BMessage* message) override
    {
        CKolvex::MessageReceived(message);
        if (message->what == kMsgStartup)
            QTimer::singleShot(0, [] { be_app->PostMessage(B_QUIT_REQUESTED); });
    }
};

} // namespace

int main(int argc, char** argv)
{
    if (argc < 2) {
        std::fprintf(stderr, "usage: kolvex_start_once DATAFILE [--cold]\n");
        return 2;
    }
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    dbSQL::SetDataFileForTests(argv[1]);
    if (argc > 2 && std::strcmp(argv[2], "--cold") == 0)
        DropFromPageCache(argv[1]);
    // The statement log goes where the program's would: here nowhere.
    if (std::freopen("/dev/null", "w", stdout) == nullptr)
        return 1;
    auto* application = new StartOnce();
    application->Run();
    delete application;
    return 0;
}
