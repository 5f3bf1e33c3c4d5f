// Entry point of the core test programs: the core's service tables filled as the program's
// start-up fills them (installcoreservices), then the GoogleTest suites.
#include "app/coreservices.h"

#include <gtest/gtest.h>

int main(int argc, char** argv)
{
    testing::InitGoogleTest(&argc, argv);
    installcoreservices();
    return RUN_ALL_TESTS();
}
