#pragma once
// The class moved to the store, whose log it mutes; the benchmarks keep this name.
#include "store/QuietStdout.h"
