#pragma once
#include <string>

#include "ksef/api/KsefSender.h"
#include "ksef/cert/KsefLogin.h"
#include "platform/interface/BRect.h"
#include "store/KsefRegister.h"

class BMessage;
class BWindow;

// Where and as whom a window talks to KSeF: what "Ustawienia KSeF..." has chosen.
struct KsefOnlineChoice {
    KsefSendOptions options; // dataFile, environment, apiAddress, bounds
    std::string nip;         // the context NIP (digits)
    KsefLogin::Way way = KsefLogin::kCertificate;
};

// Makes the chosen login ready on the window's thread, before its work goes off it.
// Where the certificate's key waits for its password, asks for it (CHasloKlucza placed
// on mainFrame), which sends `retry` to window once it has it: false then, with an
// empty problem. False with the problem when there is no login to be had. Takes retry.
class KsefLoginPrompt {
public:
    static bool Ready(const KsefOnlineChoice& choice, BWindow* window, BRect mainFrame, BMessage* retry,
                      KsefLogin* login, std::string* problem);
    // For a run of window (a send, a fetch) as settings choose: true at once with a token
    // (the run finds it); with the certificate, Ready, a problem said in an alert that
    // starts with nothing ("Niczego nie wysłano"). Takes retry.
    static bool ReadyForRun(const std::string& dataFile, const KsefSettings& settings, BWindow* window,
                            BMessage* retry, const char* nothing, KsefLogin* login);
};
