#include "settings/KsefLoginPrompt.h"

#include <memory>

#include "ksef/api/KsefEnvironment.h"
#include "ksef/cert/KsefLoginChoice.h"
#include "platform/app/BMessage.h"
#include "platform/app/BMessenger.h"
#include "platform/interface/BWindow.h"
#include "settings/CHasloKlucza.h"
#include "store/dbSQL.h"

bool KsefLoginPrompt::Ready(const KsefOnlineChoice& choice, BWindow* window, BRect mainFrame, BMessage* retry,
                            KsefLogin* login, std::string* problem)
{
    std::unique_ptr<BMessage> then(retry);
    dbSQL db(choice.options.dataFile, dbSQL::kReadOnly);
    switch (KsefLoginChoice::Prepare(db, choice.way, choice.options.environment, choice.nip, login, problem)) {
    case KsefLoginChoice::kReady:
        return true;
    case KsefLoginChoice::kNeedsPassword:
        problem->clear();
        (new CHasloKlucza(mainFrame, KsefCertificateType::kAuthentication, BMessenger(window), then.release()))->Show();
        return false;
    case KsefLoginChoice::kFailed:
        break;
    }
    if (problem->empty()) {
        const KsefEnvironment* environment = KsefEnvironment::Find(choice.options.environment);
        *problem = std::string("Brak tokenu KSeF dla środowiska ") +
                   (environment ? environment->label : choice.options.environment.c_str()) + " i NIP " + choice.nip +
                   ": kliknij „Zmień” w „Ustawienia KSeF...” i wpisz token albo wybierz logowanie certyfikatem.";
    }
    return false;
}
