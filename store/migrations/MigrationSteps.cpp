/*
 * Pairs each version with a label for messages and the function that builds its SQL; no SQL is
 * built until a caller runs that function.
 */
#include "store/migrations/MigrationSteps.h"

const std::vector<MigrationStep>& MigrationSteps()
{
    // Built on the first call, then shared. Order matters: step 5 drops triggers that step 1
    // creates.
    static const std::vector<MigrationStep> steps = {
        {1, "rejestr KSeF", KsefRegisterStep},
        {2, "podstawa zwolnienia z VAT", ExemptionBasisStep},
        {3, "kraj nabywcy, ceny brutto, MPP i metoda kasowa", SaleDetailsStep},
        {4, "certyfikaty KSeF", KsefCertificatesStep},
        {5, "blokada rejestru KSeF i sesje", RegisterLockStep},
        {6, "faktury korygujące", CorrectionStep},
        {7, "faktury wystawione offline", OfflineStep},
        {8, "faktury zakupu z KSeF", ReceivedInvoicesStep},
        {9, "zapłaty faktur", PaymentsStep},
        {10, "kroki pominięte w plikach z wersji 8", SkippedStepsStep},
    };
    return steps;
}
