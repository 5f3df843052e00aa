#pragma once
#include <string>

#include "invoices/KsefRun.h"
#include "ksef/cert/KsefLogin.h"
#include "platform/app/BMessenger.h"
#include "platform/app/SupportDefs.h"
#include "store/KsefRegister.h"

// What a fetch posts to its target (the main window), from its own thread.
enum : uint32 {
    // One invoice's news, as a sending's (KsefRunReporter): "index", "total", "id" (the
    // index), "number" (the invoice's number, else its KSeF number), "status" ("stored",
    // "marked", "known", "failed"), "message" and "final" (always true).
    kMsgFetchProgress = 'zpfp',
    // The fetch ended: "error" (empty when it went to its end), "chosen" (invoices found),
    // "accepted" (new ones) and "summary".
    kMsgFetchFinished = 'zpfk',
    // A batch of invoices is in the register now: the list may show them.
    kMsgFetchStored = 'zpfs',
    // "Anuluj" of the fetching window, to the main window.
    kMsgFetchCancel = 'zpfa',
};

// Which invoices to fetch, from where, into which data file.
struct KsefFetchRequest {
    std::string dataFile;
    KsefSettings settings;
    std::string from; // "YYYY-MM-DD" for a first fetch; empty: where the last one stopped
    KsefLogin login;  // with settings.login "cert": the certificate, made ready by the window
};

// One fetch of received invoices from KSeF, off the window thread: the login (the
// certificate given, or the token from the keyring or this run's memory), then KsefFetcher. Everything it learns is posted to the target as it
// comes. Destroying the run (or Stop) cancels it and waits for its thread: what was stored
// stays, and the next fetch goes on from the last package stored.
class KsefFetchRun : public KsefRun {
public:
    KsefFetchRun(KsefFetchRequest request, BMessenger target);
};
