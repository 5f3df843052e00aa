#pragma once
#include <string>

#include "platform/app/BMessenger.h"
#include "platform/app/SupportDefs.h"

class BMessage;

// Posts what a KSeF run learns to its target (the main window), from the run's own thread,
// in the fields the run window reads (CWysylkaKsef). A run of each kind has its own codes.
class KsefRunReporter {
public:
    KsefRunReporter(BMessenger target, uint32 progressCode, uint32 finishedCode)
        : fTarget(target), fProgressCode(progressCode), fFinishedCode(finishedCode)
    {
    }

    // One invoice's news: "index", "total" (int32; index is 1-based), "id" (int64),
    // "number", "status", "message" and "final" (bool: nothing more comes of it).
    void Progress(size_t index, size_t total, int64 id, const std::string& number, const std::string& status,
                  const std::string& message, bool final) const;
    // The end: "error" (empty when the run went to its end), "chosen", "accepted" (int32)
    // and, when not empty, "summary": what the window says of it.
    void Finished(const std::string& error, size_t chosen, size_t accepted,
                  const std::string& summary = std::string()) const;
    // Any other message of the run.
    void Post(BMessage* message) const { fTarget.SendMessage(message); }

private:
    BMessenger fTarget;
    uint32 fProgressCode, fFinishedCode;
};
