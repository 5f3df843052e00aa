#pragma once
#include "settings/CDictionaryWindow.h"

// Command codes the VAT-rate window handles (sent by its own controls).
enum : uint32 {
    kMsgVatSelected = 'spsi', // the list's selection changed
    kMsgVatAdd = 'svad',      // "Dodaj"
    kMsgVatDelete = 'svde',   // "Usuń"
    kMsgVatChange = 'svsv',   // "Zmień"
};

// The VAT-rate dictionary (table StawkiVat). Rates named by a number are listed with
// "%", and "%" is never written to the table. A rate is a whole percentage or one FA(3)
// names ("zw", "np I", "np II", "oo", "0 KR", "0 WDT", "0 EX"), stored as FA(3) spells it.
class CStawkiVat : public CDictionaryWindow {
public:
    CStawkiVat();
    ~CStawkiVat() override;

    static const DictionaryTraits kTraits;
};
