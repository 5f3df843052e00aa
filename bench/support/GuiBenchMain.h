#pragma once
#include <functional>

// The main() of a benchmark program that needs the kit's application object: Qt on its
// offscreen platform (unless another is set), Google Benchmark's flags, a BApplication with
// a signature of this process (so runs side by side never meet), then registerAll, every
// benchmark run, and beforeExit (what must go before the application).
int RunGuiBenchmarks(int argc, char** argv, const char* name, const std::function<void()>& registerAll,
                     const std::function<void()>& beforeExit = {});
