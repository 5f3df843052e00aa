#include "app/DeleteConfirmation.h"

#include "platform/interface/BAlert.h"

namespace {

struct Wording {
    const char* record;     // what is deleted, as the question names it
    const char* namePrefix; // the record's name stands between prefix and suffix
    const char* nameSuffix;
    const char* consequence; // what the user should know before answering
};

// In the order of DeleteConfirmation::Kind.
const Wording kWordings[] = {
    {"fakturę", " nr ", "", "Faktura zniknie razem z pozycjami; tego nie można cofnąć."},
    {"kontrahenta", " „", "”", "Wystawione faktury zachowają jego dane."},
    {"produkt / usługę", " „", "”", "Wystawione faktury zachowają swoje pozycje."},
};

} // namespace

std::string DeleteConfirmation::Question(Kind kind, const std::string& name)
{
    const Wording& wording = kWordings[kind];
    std::string question = std::string("Usunąć ") + wording.record;
    if (!name.empty())
        question += wording.namePrefix + name + wording.nameSuffix;
    return question + "?\n\n" + wording.consequence;
}

bool DeleteConfirmation::Ask(Kind kind, const std::string& name)
{
    // "Anuluj" goes last: the kit makes the last button the default one.
    BAlert* alert = new BAlert("Kolvex", Question(kind, name).c_str(), "Usuń", "Anuluj",
                               nullptr, 0, B_WARNING_ALERT);
    return alert->Go() == kDelete;
}
