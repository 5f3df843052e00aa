#pragma once
#include <string>
#include <vector>

#include "invoices/KsefRun.h"
#include "platform/app/BMessenger.h"
#include "ksef/cert/KsefLogin.h"
#include "platform/app/SupportDefs.h"
#include "store/KsefRegister.h"

// What a run posts to its target (the main window), from its own thread.
enum : uint32 {
    // One invoice's news: "index", "total" (int32; index is 1-based among the chosen),
    // "id" (int64), "number", "status" (the register's code), "message" (Polish) and
    // "final" (bool: nothing more comes for this invoice).
    kMsgKsefProgress = 'ksfp',
    // The run ended: "error" (Polish; empty when it ran to its end), "chosen",
    // "accepted" (int32).
    kMsgKsefFinished = 'ksfk',
    // What the run waits for now: "message" (Polish: another sender, KSeF's request to
    // wait). Said until the next news.
    kMsgKsefWaiting = 'ksfw',
};

// Which invoices to send, where, from which data file.
struct KsefSendRequest {
    std::string dataFile;
    KsefSettings settings;
    std::vector<int64> ids;     // the chosen invoices, or:
    bool notAccepted = false;   // every invoice not accepted in the environment yet
    KsefLogin login;            // with settings.login "cert": the certificate, made ready by
                                // the window; a token is found by the run itself
};

// One sending to KSeF, off the window thread. First the FA(3) checks of every chosen
// invoice (one that cannot be valid is refused with the exporter's reason and not
// sent), then the login (the certificate given, or the token from the keyring or this
// run's memory), then KsefSender with the
// rest. Everything it learns is posted to the target as it comes; the register is
// written by the sender alone. Destroying the run (or Stop) cancels it and waits for
// its thread: what was sent stays "sent" and the next run resolves it.
class KsefSendRun : public KsefRun {
public:
    KsefSendRun(KsefSendRequest request, BMessenger target);
};
