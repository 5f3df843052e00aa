/*
 * Sets up the general dictionary window for VAT rates. The traits carry the SQL, labels and
 * message codes, plus a check that turns a typed rate into its stored form or explains the
 * refusal.
 */
#include "settings/CStawkiVat.h"

#include "ksef/VatRate.h"
#include "settings/StawkaVatItem.h"

namespace {

DictionaryItem* MakeItem(const char* id, const char* name, const char* rate)
{
    return new StawkaVatItem(id, name, rate);
}

// A whole percentage, or a rate FA(3) names: "zw", "np I", "np II", "oo", "0 KR", ...
bool CheckRate(const std::string& typed, std::string* stored, std::string* why)
{
    // On success the stored form is written through the pointer and why stays untouched; on
    // refusal why receives the text.
    if (VatRate::StoredForm(typed, stored))
        return true;
    *why = VatRate::UnknownText(typed);
    return false;
}

} // namespace

// The base window keeps a reference to this table, so it must outlive the windows; static storage
// ensures that.
const DictionaryTraits CStawkiVat::kTraits = {
    "stawkivatdraw",
    "Stawki VAT",
    "Stawka",
    "SELECT id, nazwa, stawka FROM StawkiVAT ORDER BY id",
    "INSERT INTO StawkiVat (nazwa, stawka) VALUES (?, ?)",
    "UPDATE StawkiVat SET nazwa=?, stawka=? WHERE id=?",
    "DELETE FROM StawkiVat WHERE id=?",
    "stawka",
    "stawka: ",
    "stawka:  ",
    VatRate::TypedCharacters(),
    5,
    20,
    kMsgVatSelected,
    kMsgVatAdd,
    kMsgVatDelete,
    kMsgVatChange,
    true,
    MakeItem,
    CheckRate,
};

CStawkiVat::CStawkiVat() : CDictionaryWindow(kTraits) {}

CStawkiVat::~CStawkiVat() = default;
