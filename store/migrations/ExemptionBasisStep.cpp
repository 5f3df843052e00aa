#include "store/migrations/MigrationStep.h"

// Version 2: the legal basis of the VAT exemption that "zw" lines go out with.
std::string ExemptionBasisStep()
{
    return "ALTER TABLE ksef_settings ADD COLUMN zw_basis TEXT NOT NULL DEFAULT '';\n";
}
