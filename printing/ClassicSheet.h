#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "platform/app/SupportDefs.h"

class dbSQL;
struct Fa3Document;

// What the classic page ("Klasyczny") prints of an invoice: the texts and amounts of its
// fixed frames. Either read from the data file at every drawing (an invoice as it is
// stored), or made once from a document (a correction, an invoice as it was sent to KSeF).
struct ClassicSheet {
    // An amount: the FA(3)'s grosze, or where FA(3) has no figure, the old arithmetic's
    // double.
    struct Amount {
        double value = 0;
        int64_t grosze = 0;
        bool exact = false;
        // As "%<width>.2f" writes it.
        std::string Text(int width) const;
        static Amount Of(int64_t grosze) { return {0, grosze, true}; }
    };
    // A party as the page writes it: name, street, postal code and town, NIP.
    struct Party {
        std::string name, street, town, nip;
    };
    // A row of the table: a line, or a caption over the lines that follow it (its name
    // only, in bold).
    struct Row {
        bool caption = false;
        std::string number, name, quantity, unit, rate;
        Amount net, vat, gross;
    };
    // A row of sums under the table: its label at the left, a rate where it is one
    // rate's, and the amounts in the lines' columns.
    struct Sum {
        std::string label, rate;
        Amount net, vat, gross;
        bool bold = true;
        int vatWidth = 3; // "Razem" pads its VAT less than a line does
    };

    std::string title = "FAKTURA VAT";
    std::string number, place, issued, sold;
    Party seller, buyer;
    std::string bank, account; // the seller's, for the payment block
    bool transfer = false;     // a bank transfer: the payment block is drawn
    std::string dueDate;
    // A correction's block above the table: what it corrects, why, from when.
    std::vector<std::string> correction;
    std::vector<Row> rows;
    std::vector<Sum> sums;
    std::string dueLabel = "Do zapłaty";
    Amount due;
    std::string note; // why the amounts are not the FA(3)'s

    // Invoice id as the data file holds it now, through the page's four statements in
    // their order (the invoice, the seller, the payment term of a transfer, the lines),
    // with the FA(3)'s figures; where they cannot be computed, the sums of old and a note.
    static ClassicSheet Read(dbSQL& db, int64 id);
    // A document as FA(3) states it: for a correction its lines before and after under
    // captions, and per rate the sums before, after and their difference (the document's).
    static ClassicSheet Of(const Fa3Document& document);
};
