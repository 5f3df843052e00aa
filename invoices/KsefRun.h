#pragma once
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/app/BMessage.h"

class KsefWorker;

// A piece of KSeF work of the windows (a sending, a fetching) on a thread of its own
// (KsefWorker). Destroying the run (or Stop) cancels it and waits for its thread.
class KsefRun {
public:
    virtual ~KsefRun();
    KsefRun(const KsefRun&) = delete;
    KsefRun& operator=(const KsefRun&) = delete;

    bool Running() const;
    void Stop();
    // The register's name of the environment the run works in.
    const std::string& Environment() const { return fEnvironment; }

    // The messages of this run that reached the main window, kept there so a window opened
    // later shows everything from the start.
    void Keep(const BMessage& message) { fKept.push_back(message); }
    const std::vector<BMessage>& Kept() const { return fKept; }

protected:
    // Starts work at once.
    KsefRun(std::string environment, std::function<void(const std::atomic<bool>& cancel)> work);

private:
    std::string fEnvironment;
    std::vector<BMessage> fKept;
    std::unique_ptr<KsefWorker> fWorker;
};
