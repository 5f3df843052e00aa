#pragma once
#include "settings/CDictionaryWindow.h"

// Command codes the unit window handles (sent by its own controls).
enum : uint32 {
    kMsgUnitSelected = 'jlsi', // the list's selection changed
    kMsgUnitAdd = 'jadd',      // "Dodaj"
    kMsgUnitDelete = 'jdel',   // "Usuń"
    kMsgUnitChange = 'jsav',   // "Zmień"
};

// The dictionary of units of measure (table JednostkiMiary): texts are listed and
// written exactly as typed.
class CJednostki : public CDictionaryWindow {
public:
    CJednostki();
    ~CJednostki() override;

    static const DictionaryTraits kTraits;
};
