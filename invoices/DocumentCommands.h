#pragma once
#include "platform/app/SupportDefs.h"

// Command codes of the invoice editor: sent by the controls of its parts or posted by the
// window to itself. The window is the target of every one of them.
enum : uint32 {
    kMsgAddLine = 'adpo',          // "Dodaj pozycję" / "Zmień dane"
    kMsgNumberChanged = 'chnf',    // number or series committed
    kMsgProductNameChanged = 'chpr',
    kMsgTermChanged = 'chte',      // issue date committed or a term chosen
    kMsgDeleteLine = 'depo',       // "Usuń pozycję"
    kMsgLineInvoked = 'dpid',
    kMsgLineSelected = 'dpsi',
    kMsgCancelDocument = 'quit',   // "Anuluj"
    kMsgSaveDocument = 'savd',     // "Zapisz dokument"
    kMsgBuyerChosen = 'sefi',
    kMsgProductChosen = 'sepr',
    kMsgGrossPricesChanged = 'cbru', // "Ceny brutto" ticked or cleared
    kMsgPaymentFormChosen = 'fzch', // an item of the payment-form menu
    kMsgPaymentTicked = 'zpck',     // "Zapłacona"
    kMsgPaymentDay = 'zpdc',        // the day of payment committed
};
