// Entry point of the core test programs: the core's service tables filled as the program's
// start-up fills them (installcoreservices), then the GoogleTest suites.
#include "app/coreservices.h"
#include "base/keptblocks.h"

#include <gtest/gtest.h>

int main(int argc, char** argv)
{
    testing::InitGoogleTest(&argc, argv);
    installcoreservices();
    const int result = RUN_ALL_TESTS();
    // The work arrays kept for a next calculation go back as releasing a data set gives them
    // back, so that the leak checker at exit reports only memory that nothing holds.
    dropkeptblocks();
    dropkeptslots();
    return result;
}
