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
std::string KsefCertificatesStep();
std::string RegisterLockStep();
std::string CorrectionStep();
std::string OfflineStep();
std::string ReceivedInvoicesStep();
std::string PaymentsStep();
std::string SkippedStepsStep();

// What every refused change of a final document says; the editors show it as it is.
extern const char* const kFinalDocumentText;
// What steps' triggers share. A trigger `name` that refuses `event` when `when` holds,
// saying `text` (a Polish sentence without quotes).
std::string RefusingTrigger(const std::string& name, const std::string& event, const std::string& when,
                            const char* text);
// True (in SQL) when document `id` is in KSeF's production register, or on its way
// there: from then on only a correction invoice may change it.
std::string IsFinalInProduction(const std::string& id);
