#pragma once
#include <string>

// The pieces of SQL the lock's later step builds on the steps' shared ones
// (MigrationStep.h): a final line, a final record, what a write over a final record may
// not change, a trigger that refuses after the insert as well as before.
class FinalInvoiceSql {
public:
    // What a refused change of a final record of the register says.
    static const char* const kFinalRecord;

    // True (in SQL) when the invoice `id` is in KSeF's production register, or on its
    // way: from then on only a correction invoice may change it.
    static std::string IsFinal(const std::string& id);
    // True (in SQL) when the line `lineId` belongs to a final invoice.
    static std::string IsFinalLine(const std::string& lineId);
    // True (in SQL) when the register row called `row` is final: production, sent or
    // accepted.
    static std::string IsFinalRecord(const std::string& row);
    // True (in SQL) when writing row `next` over the final row `row` would change what it
    // says: what identifies the invoice and what was sent never changes; an accepted row
    // keeps its number, its references and, once it has one, its UPO.
    static std::string Changes(const std::string& row, const std::string& next);
    // CREATE TRIGGER name event (e.g. "BEFORE UPDATE ON documents", "AFTER INSERT ON
    // documents"), refusing with text whenever the condition holds.
    static std::string Refuse(const std::string& name, const std::string& event, const std::string& when,
                              const char* text);
};
