/*
 * Drives a benchmark program from its flags to its exit, with one application object that outlives
 * the benchmarks and beforeExit.
 */
#include "bench/support/GuiBenchMain.h"

#include <benchmark/benchmark.h>
#include <unistd.h>

#include <cstdlib>
#include <memory>
#include <string>

#include "platform/app/BApplication.h"

int RunGuiBenchmarks(int argc, char** argv, const char* name, const std::function<void()>& registerAll,
                     const std::function<void()>& beforeExit)
{
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    benchmark::Initialize(&argc, argv);
    // Initialize has already taken out the flags it knows, so anything left over ends the run with
    // 1 before an application is made.
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    const std::string signature =
        std::string("application/x-vnd.kolvex-") + name + "-" + std::to_string(getpid());
    auto application = std::make_unique<BApplication>(signature.c_str());
    if (registerAll)
        registerAll();
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    if (beforeExit)
        beforeExit();
    application.reset();
    return 0;
}
