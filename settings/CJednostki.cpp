/*
 * Fills in the general dictionary window for units of measure: the table of traits supplies the
 * SQL, labels, limits and message codes, and the base class does the work.
 */
#include "settings/CJednostki.h"


#include "settings/JednostkiItem.h"
#include "store/UnitRules.h"

namespace {

DictionaryItem* MakeItem(const char* id, const char* name, const char* symbol)
{
    return new JednostkiItem(id, name, symbol);
}

} // namespace

// Entries are matched by position, so their order must follow DictionaryTraits. The last one is
// null: no check of the second field is supplied here.
const DictionaryTraits CJednostki::kTraits = {
    "jednostkidraw",
    "Jednostki miary",
    "Jedn.",
    "SELECT id, nazwa, jednostka FROM JednostkiMiary ORDER BY id",
    "INSERT INTO JednostkiMiary (nazwa, jednostka) VALUES (?, ?)",
    "UPDATE JednostkiMiary SET nazwa=?, jednostka=? WHERE id=?",
    "DELETE FROM JednostkiMiary WHERE id=?",
    "jednostka",
    "jednostka: ",
    "jednostka:  ",
    "",
    kUnitBytes, // "opak." and "usł." whole
    20,
    kMsgUnitSelected,
    kMsgUnitAdd,
    kMsgUnitDelete,
    kMsgUnitChange,
    false,
    MakeItem,
    nullptr,
};

CJednostki::CJednostki() : CDictionaryWindow(kTraits) {}

CJednostki::~CJednostki() = default;
