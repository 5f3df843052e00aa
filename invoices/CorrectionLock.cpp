/*
 * Asks the CorrectionRegister which corrections depend on a document and words the answer for the
 * windows. Check looks first for corrections of an invoice and then for a later correction built
 * on this one, while Corrections lists the first kind alone.
 */
#include "invoices/CorrectionLock.h"

#include <vector>

#include "store/CorrectionRegister.h"

namespace {

std::string Numbers(const std::vector<DocumentRef>& documents)
{
    std::string text;
    for (const DocumentRef& document : documents)
        text += (text.empty() ? "" : ", ") + document.numer;
    return text;
}

} // namespace

bool CorrectionLock::Check(dbSQL& db, int64 id, std::string* text)
{
    CorrectionRegister corrections(db);
    std::vector<DocumentRef> found;
    std::string error;
    if (corrections.CorrectionsOf(id, &found, &error) && !found.empty()) {
        *text = std::string(found.size() > 1 ? "Do tej faktury wystawiono korekty "
                                             : "Do tej faktury wystawiono korektę ") +
                Numbers(found) + ": nie można jej zmienić ani usunąć.";
        return true;
    }
    if (corrections.BuiltOn(id, &found, &error) && !found.empty()) {
        *text = "Na tej korekcie opiera się korekta " + Numbers(found) +
                ": nie można jej zmienić ani usunąć.";
        return true;
    }
    // text stays as the caller left it, so a reason already in it survives a false.
    return false;
}

std::string CorrectionLock::Corrections(dbSQL& db, int64 id)
{
    std::vector<DocumentRef> found;
    std::string error;
    if (!CorrectionRegister(db).CorrectionsOf(id, &found, &error) || found.empty())
        return std::string();
    return "Korekty: " + Numbers(found);
}
