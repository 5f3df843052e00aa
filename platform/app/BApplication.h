#pragma once
#include <string>
#include <vector>

#include "platform/app/BLooper.h"

class BWindow;
class BResources;

// The application: one per process, the main event loop, the registry of live
// windows, the executable's folder and its compiled-in resources.
class BApplication : public BLooper {
public:
    // Starts the GUI platform. With another instance of the same signature running
    // for this user, that one is brought forward and this process exits 0.
    explicit BApplication(const char* signature);
    virtual ~BApplication(); // destroys the windows still open

    // B_SILENT_RELAUNCH activates every visible window; other codes are dropped.
    void MessageReceived(BMessage* message) override;

    // Runs the loop until Quit(); returns after the loop ended.
    virtual void Run();
    // Ends the loop (after the current message).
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

    // Name of the local socket that makes launches of this signature single.
    static std::string InstanceSocketName(const char* signature);

private:
    struct Private;
    bool HandOverToRunningInstance();
    void ListenForLaunches();

    std::string fSignature;
    std::vector<BWindow*> fWindows;
    bool fRunning = false;
    std::unique_ptr<Private> fPrivate;
};

extern BApplication* be_app;
