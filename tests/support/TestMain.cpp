// main() of every GUI test binary.
#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <string>
#include <unistd.h>

#include "platform/app/BApplication.h"

int main(int argc, char** argv)
{
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    ::testing::InitGoogleTest(&argc, argv);
    // Unique per process: ctest runs many instances of one binary at once, and
    // single launch would turn all but one away.
    std::string name = argc > 0 ? argv[0] : "tests";
    name = name.substr(name.rfind('/') + 1);
    std::string signature =
        "application/x-vnd.kolvex-test-" + name + "-" + std::to_string(getpid());
    auto app = std::make_unique<BApplication>(signature.c_str());
    int result = RUN_ALL_TESTS();
    app.reset();
    return result;
}
