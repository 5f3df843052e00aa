/*
 * Turns a login choice into a KsefLogin that can be used, or into a reason why there is none.
 * ReadyForRun lets any way but the certificate through at once and passes the certificate on to
 * Ready, which has Prepare look into the data file and opens the password window when the key
 * waits for its password. The retry message travels through both and ends up either with that
 * window or deleted.
 */
#include "settings/KsefLoginPrompt.h"

#include <memory>

#include "ksef/api/KsefEnvironment.h"
#include "ksef/cert/KsefLoginChoice.h"
#include "platform/app/BMessage.h"
#include "platform/app/BMessenger.h"
#include "platform/interface/BAlert.h"
#include "platform/interface/BWindow.h"
#include "settings/CHasloKlucza.h"
#include "store/dbSQL.h"

bool KsefLoginPrompt::Ready(const KsefOnlineChoice& choice, BWindow* window, BRect mainFrame, BMessage* retry,
                            KsefLogin* login, std::string* problem)
{
    // Owned from the first statement on, so each return that does not release it to the password
    // window deletes it. The caller must not use retry after the call.
    std::unique_ptr<BMessage> then(retry);
    dbSQL db(choice.options.dataFile, dbSQL::kReadOnly);
    switch (KsefLoginChoice::Prepare(db, choice.way, choice.options.environment, choice.nip, login, problem)) {
    case KsefLoginChoice::kReady:
        return true;
    case KsefLoginChoice::kNeedsPassword:
        // False with an empty problem is how ReadyForRun knows that a password window is open and
        // no alert is due.
        problem->clear();
        (new CHasloKlucza(mainFrame, KsefCertificateType::kAuthentication, BMessenger(window), then.release()))->Show();
        return false;
    case KsefLoginChoice::kFailed:
        break;
    }
    if (problem->empty()) {
        // An environment Find does not know is named by its stored identifier instead of a label.
        const KsefEnvironment* environment = KsefEnvironment::Find(choice.options.environment);
        *problem = std::string("Brak tokenu KSeF dla środowiska ") +
                   (environment ? environment->label : choice.options.environment.c_str()) + " i NIP " + choice.nip +
                   ": kliknij „Zmień” w „Ustawienia KSeF...” i wpisz token albo wybierz logowanie certyfikatem.";
    }
    return false;
}

bool KsefLoginPrompt::ReadyForRun(const std::string& dataFile, const KsefSettings& settings, BWindow* window,
                                  BMessage* retry, const char* nothing, KsefLogin* login)
{
    std::unique_ptr<BMessage> then(retry);
    if (KsefLoginChoice::WayOf(settings.login) != KsefLogin::kCertificate)
        return true;
    KsefOnlineChoice choice;
    choice.options.dataFile = dataFile;
    choice.options.environment = settings.environment;
    choice.nip = settings.contextNip;
    choice.way = KsefLogin::kCertificate;
    std::string problem;
    // Without a keyring the key's password is asked first; the run starts again with it.
    if (Ready(choice, window, window->Frame(), then.release(), login, &problem))
        return true;
    if (!problem.empty())
        (new BAlert("Kolvex", (std::string(nothing) + ": " + problem + ".").c_str(), "OK", nullptr, nullptr, 0,
                    B_STOP_ALERT))
            ->Go();
    return false;
}
