/*
 * Gives the shared dictionary window its VAT-rate traits; with the percent rule on, a typed 23%
 * just fits the second field's 3 bytes and is stored as 23, because the % is taken out before
 * writing.
 */
#include "settings/CStawkiVat.h"

#include "settings/StawkaVatItem.h"

namespace {

DictionaryItem* MakeItem(const char* id, const char* name, const char* rate)
{
    return new StawkaVatItem(id, name, rate);
}

} // namespace

const DictionaryTraits CStawkiVat::kSpec = {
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
    "0123456789zw%",
    3,
    20,
    kMsgVatSelected,
    kMsgVatAdd,
    kMsgVatDelete,
    kMsgVatChange,
    true,
    MakeItem,
};

CStawkiVat::CStawkiVat() : CDictionaryWindow(kSpec) {}

CStawkiVat::~CStawkiVat() = default;
