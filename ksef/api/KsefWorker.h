#pragma once
#include <atomic>
#include <functional>
#include <thread>

// One piece of KSeF work (a send, a connection check) on a thread of its own, so no
// window waits for the network. The work gets a cancel flag and reports only through
// BMessenger, never touching a window. Stop() cancels and waits: the program never ends
// with such a thread still running, whichever way it ends (a quit, a signal, the
// display lost: StopAll runs at exit).
class KsefWorker {
public:
    using Work = std::function<void(const std::atomic<bool>& cancel)>;

    // Starts work at once.
    explicit KsefWorker(Work work);
    // Stop().
    ~KsefWorker();
    KsefWorker(const KsefWorker&) = delete;
    KsefWorker& operator=(const KsefWorker&) = delete;

    // Asks the work to end and waits until it has. Harmless when it already ended.
    void Stop();
    // True until the work has returned.
    bool Running() const { return !fFinished; }

    // Stop() for every worker of the process.
    static void StopAll();

private:
    std::atomic<bool> fCancel{false};
    std::atomic<bool> fFinished{false};
    std::thread fThread;
};
