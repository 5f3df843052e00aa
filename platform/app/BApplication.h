#pragma once
#include <memory>
#include <string>
#include <vector>

#include "platform/app/BLooper.h"

class BWindow;
class BResources;

// The application: one per process, the main event loop, the registry of live
// windows, the executable's folder and its compiled-in resources.
class BApplication : public BLooper {
public:
    // Starts the GUI platform. Launches are single per signature, user and, when
    // launchFile is given, the canonical path of that file (the data file: two copies
    // of the program with two files run side by side). With another instance running
    // for the same key, that one is brought forward and this process exits 0.
    explicit BApplication(const char* signature, const std::string& launchFile = std::string());
    virtual ~BApplication(); // destroys the windows still open, then lets go of the launch

    // B_SILENT_RELAUNCH activates every visible window; other codes are dropped.
    void MessageReceived(BMessage* message) override;

    // Runs the loop until Quit(); returns after the loop ended. While it runs, SIGTERM,
    // SIGINT and SIGHUP post B_QUIT_REQUESTED to the application, as a quit chosen by
    // the user: a modal alert or dialog then open is closed first as by Escape, and the
    // request waits until no handler is running.
    virtual void Run();
    // Ends the loop (after the current message); a later start is no longer brought
    // here but waits until this process has ended.
    void Quit() override;
    // Asks every live window to quit (each one's QuitRequested, then Quit);
    // true when all agreed.
    bool QuitRequested() override;

    const char* Signature() const { return fSignature.c_str(); }

    // Windows created and not yet quit (or destroyed), in creation order.
    int32 CountWindows() const;
    BWindow* WindowAt(int32 index) const;
    // True when window points to a window that still exists. Never dereferences it.
    bool IsLiveWindow(const BWindow* window) const;

    // Folder holding the executable (no trailing '/').
    std::string ExecutableFolder() const;
    // The executable's resources (compiled in).
    static BResources* AppResources();

    // Kit internal: the window registry.
    void RegisterWindow(BWindow* window);
    void UnregisterWindow(BWindow* window);

    // Name of the local socket that brings the running instance forward.
    std::string InstanceSocketName() const;
    // The lock file whose exclusive lock makes this process the running instance.
    std::string InstanceLockPath() const;

private:
    struct Private;
    // True when this process is the one to run; false when a running instance of the
    // same key was told to come forward.
    bool TakeLaunch();
    bool HandOverToRunningInstance();
    void ListenForLaunches();
    void StopListening();
    void QuitOnSignal();

    std::string fSignature;
    std::vector<BWindow*> fWindows;
    bool fRunning = false;
    std::unique_ptr<Private> fPrivate;
};

extern BApplication* be_app;
