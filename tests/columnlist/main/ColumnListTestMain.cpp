// Runs the list tests inside an application object (windows need one).
#include <gtest/gtest.h>
#include <string>
#include <unistd.h>

#include "platform/app/BApplication.h"

int main(int argc, char** argv)
{
    ::testing::InitGoogleTest(&argc, argv);
    const std::string signature =
        "application/x-vnd.kolvex-columnlist-test-" + std::to_string(getpid());
    BApplication app(signature.c_str());
    return RUN_ALL_TESTS();
}
