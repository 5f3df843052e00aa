#pragma once
#include "platform/columnlist/CLVEasyItem.h"

class CLVTextArena;

// One invoice of the register: id (hidden), number, date of issue, value with "zł"
// (right-aligned), buyer, due date, payment and what KSeF knows of it in columns 1 to 8;
// column 0 is the spacer.
class DocumentItem : public CLVEasyItem {
public:
    // Null texts show as empty cells. arena: where the list's load keeps its rows' texts
    // (null: the row keeps its own).
    DocumentItem(uint32 level, const char* id, const char* number, const char* issued,
                 const char* value, const char* buyer, const char* due,
                 CLVTextArena* arena = nullptr);
    ~DocumentItem() override;

    // The "KSeF" column: empty, "do wysłania", "wysłana", the KSeF number (accepted) or
    // "odrzucona". After changing a row in a list, call the list's InvalidateItem.
    void SetKsef(const char* text, bool accepted);
    // True when KSeF accepted the invoice in the environment invoices go to now: the
    // column holds its KSeF number (which starts with the seller's NIP; the status words
    // with a letter), so a row needs no flag of its own.
    bool KsefAccepted() const;
    static constexpr int32 kKsefColumn = 8;

    // The "Zapłata" column: "zapłacona 2027-01-10", "do 2027-01-16", "po terminie (5 dni)".
    // After changing a row in a list, call the list's InvalidateItem.
    void SetPayment(const char* text);
    static constexpr int32 kPaymentColumn = 7;

    // The list's sort function: "Wartość" (column 4) by amount, "Zapłata" (column 7) by
    // when the money is due (the longest overdue first, paid invoices last, by the day
    // they were paid), every other column by its text in the kit's collation, an empty
    // text first.
    static int MyCompare(const CLVListItem* a, const CLVListItem* b, int32 column);
    // The number those two columns sort by: the amount read from the value text once,
    // when the row is made; the payment's from the row's texts.
    static bool SortNumber(const CLVListItem* item, int32 column, double* number);

private:
    double fAmount;
};
