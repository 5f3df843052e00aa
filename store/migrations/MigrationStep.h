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
std::string PaymentsStep();
