#pragma once
#include <string>

#include "platform/app/SupportDefs.h"

// The question asked before a record is deleted from one of the three lists: a warning
// alert "Kolvex" naming the record, with the buttons "Usuń" and "Anuluj". "Anuluj" is the
// default, so Enter, Escape and the close box keep the record; only "Usuń" deletes.
class DeleteConfirmation {
public:
    enum Kind { kInvoice, kClient, kProduct };

    // Button indexes of the alert.
    enum : int32 { kDelete = 0, kCancel = 1 };

    // The alert's text for the record named `name` (invoice number, client or product
    // name); an empty name is left out rather than shown as empty quotes.
    static std::string Question(Kind kind, const std::string& name);
    // Shows the alert and waits; true only when the user chose "Usuń".
    static bool Ask(Kind kind, const std::string& name);
};
