// The CUPS print system on a destination that does not exist (there may be no server at
// all): no resolutions with status 0, no printer, and a refused job with a reason.
#include "platform/ui/cupsprintsystem.h"

#include "support/scriptedprintsystem.h"

#include <gtest/gtest.h>

namespace {

const char* const kNoSuchPrinter = "kelnaro-no-such-printer";

TEST(CupsPrintSystem, UnknownDestinationHasNoResolutionsAndIsNoPrinter)
{
    PrintSystem& cups = printsystem();
    std::vector<PrintResolution> table{{1, 1}};
    std::string reason;
    EXPECT_EQ(cups.Resolutions(kNoSuchPrinter, table, reason), kPrintDone);
    EXPECT_TRUE(table.empty());
    EXPECT_FALSE(cups.IsPrinter(kNoSuchPrinter));
    EXPECT_FALSE(cups.IsPrinter("Print to File"));
}

TEST(CupsPrintSystem, JobForUnknownDestinationFailsWithAReason)
{
    std::string reason;
    EXPECT_NE(printsystem().PrintFile(kNoSuchPrinter, "/dev/null", "application/postscript",
                                      "test", reason),
              kPrintDone);
    EXPECT_FALSE(reason.empty());
}

TEST(CupsPrintSystem, InstalledSystemStandsInAndLeavesAgain)
{
    PrintSystem* cups = &printsystem();
    {
        ScriptedPrintSystem scripted;
        EXPECT_EQ(&printsystem(), &scripted);
    }
    EXPECT_EQ(&printsystem(), cups);
}

} // namespace
