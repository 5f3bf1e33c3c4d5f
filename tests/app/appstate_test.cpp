// Start values of the program-state block written by appdefaults.
#include "app/appstate.h"
#include "support/recorder.h"

#include <gtest/gtest.h>

TEST(AppDefaults, ImportTablesAndConstants)
{
    // ScopedAppState is held for the whole test so that the values appdefaults writes here stay
    // scoped to this test.
    ScopedAppState keep;
    appdefaults();
    EXPECT_STREQ(AppState.importFormatNames[0], "FreeForm (.INP)");
    EXPECT_STREQ(AppState.importFormatNames[25], "ADF .ADF");
    EXPECT_STREQ(AppState.importExtensions[11], ".xyz");
    EXPECT_STREQ(AppState.importExtensions[23], ".fch");
    EXPECT_EQ(AppState.beepEnabled, 1);
    // These are short decimal constants, not full double precision: twoPi is exactly 2 x
    // 3.1415927, and degToRad is 3.1415927 / 180.
    EXPECT_DOUBLE_EQ(AppState.pi, 3.1415927);
    EXPECT_DOUBLE_EQ(AppState.twoPi, 6.2831854);
    EXPECT_DOUBLE_EQ(AppState.halfPi, 3.1415927 / 2);
    EXPECT_DOUBLE_EQ(AppState.degToRad, 0.01745329277777778);
    EXPECT_DOUBLE_EQ(AppState.epsilon, 0.0005);
    EXPECT_DOUBLE_EQ(AppState.sqrt2, 1.414213562);
}
