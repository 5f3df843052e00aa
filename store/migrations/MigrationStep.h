#pragma once
#include <string>

// One step of the data file's additions: the SQL that brings a file from version - 1 up
// to `version` (PRAGMA user_version). Steps never alter the eight original tables.
struct MigrationStep {
    int version;
    const char* what;     // a few words, for messages
    std::string (*sql)(); // the statements, run inside the migration's transaction
};

// Each step's statements, one file each (store/migrations/<Name>Step.cpp).
std::string KsefRegisterStep();
std::string ExemptionBasisStep();
std::string SaleDetailsStep();

// What every refused change of a final invoice says; the editors show it as it is.
extern const char* const kFinalInvoice;
// True (in SQL) when the invoice `id` (an SQL expression) is in KSeF's production
// register, or on its way: from then on only a correction invoice may change it.
std::string IsFinal(const std::string& id);
// A trigger `name` refusing `event` ("UPDATE ON documents") with `text` when `when` holds.
std::string Refuse(const std::string& name, const std::string& event, const std::string& when,
                   const char* text);
