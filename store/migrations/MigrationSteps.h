#pragma once
#include <vector>

#include "store/migrations/MigrationStep.h"

// Every step, in version order; the last one's version is the program's.
const std::vector<MigrationStep>& MigrationSteps();
