// Force-constant listings: the least-squares selection lines, the return to the last cycle's
// values, and the ranked-contribution table with its rows of entries.
#include "solve/fconlist.h"

#include "listing_capture.h"
#include "model/fcontable.h"
#include "model/forcefield_records.h"
#include "solve/rankedcontrib.h"
#include "support/recorder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>

namespace {

class FconListing : public ::testing::Test {
protected:
    ScopedAppState keepState;
    ForceFieldGuard guard;
    ListingCapture listing;

    ~FconListing() override { freerankedcontributions(); }

    // n table rows with values 1.5, 2.5, ... and descriptor rows all fixed.
    static void rows(int32_t n, int32_t interactions = 0)
    {
        ModelDataBlock& m = ModelData;
        ASSERT_TRUE(growrecords(fcons, m.fconCapacity, n));
        ASSERT_TRUE(growrecords(m.fconInfo, m.fconInfoCapacity, n + interactions));
        m.fconCount = m.valenceFconCount = n;
        m.fconTotal = n + interactions;
        for (int32_t r = 0; r < n; ++r)
            fcons[r].value = r + 1.5;
        for (int32_t r = 0; r < m.fconTotal; ++r)
            m.fconInfo[r].lsq = 0;
    }
    static void select(std::initializer_list<int32_t> selected)
    {
        for (int32_t r : selected)
            ModelData.fconInfo[r - 1].lsq = r;
    }
};

TEST_F(FconListing, SixSelectedMakeOneLine)
{
    rows(8);
    select({1, 2, 3, 5, 6, 8});
    listfcons(0, 0);
    EXPECT_EQ(listing.take(), " Force constants selected and starting values:\n\n "
                              "  1:   1.5000   2:   2.5000   3:   3.5000   5:   5.5000 "
                              "  6:   6.5000   8:   8.5000 \n "
                              "\n---------------------------------------------\n\n");
}

TEST_F(FconListing, SevenSelectedBreakAfterTheSixthAndAfterTheLastRow)
{
    rows(7, 1);
    ModelDataBlock& m = ModelData;
    ManInteractionSpec& k = addrecord(manInteractions, m.manInteractionCount,
                                      m.manInteractionCapacity);
    k.force = -0.25;
    select({1, 2, 3, 4, 5, 6, 8});
    listfcons(1, 3);
    EXPECT_EQ(listing.take(), " --- Cycle   3 - New values of force constants:\n\n "
                              "  1:   1.5000   2:   2.5000   3:   3.5000   4:   4.5000 "
                              "  5:   5.5000   6:   6.5000 \n "
                              "  8:  -0.2500 \n "
                              "\n---------------------------------------------\n\n");
}

TEST_F(FconListing, NothingSelectedGivesHeadingAndRule)
{
    rows(3);
    listfcons(0, 0);
    EXPECT_EQ(listing.take(), " Force constants selected and starting values:\n\n "
                              "\n---------------------------------------------\n\n");
}

TEST_F(FconListing, RevertRestoresEveryKindOfRow)
{
    // Two valence rows, one U-B bond with its own f' (model 2), one kappa row, one automatic
    // and one manual interaction.
    ModelDataBlock& m = ModelData;
    UbBondSpec& b = addrecord(ubBonds, m.ubBondCount, m.ubBondCapacity);
    b.f = 0.3;
    UbPolyhedronSpec& p = addrecord(ubPolyhedra, m.ubPolyhedronCount, m.ubPolyhedronCapacity);
    p.kappa = 0.07;
    p.kappaSlot = 1;
    rows(5, 2);
    m.valenceFconCount = 2;
    m.ubFconEnd = 3;
    m.ubFPrimeOffset = 1;
    m.kappaCount = 1;
    m.ubFPrimeMode = kUbFPrimeGiven;
    fcons[2].value2 = -0.03; // f' of the bond
    fcons[4].value = 0.07;
    AutoInteractionSpec& a = addrecord(autoInteractions, m.autoInteractionCount,
                                       m.autoInteractionCapacity);
    a.force = 0.11;
    ManInteractionSpec& k = addrecord(manInteractions, m.manInteractionCount,
                                      m.manInteractionCapacity);
    k.force = 0.22;

    savefconvalues();
    EXPECT_EQ(lastFconValues, (std::vector<double>{1.5, 2.5, 3.5, -0.03, 0.07, 0.11, 0.22}));
    for (int r = 0; r < 5; ++r)
        fcons[r].value = 9.0;
    fcons[2].value2 = 9.0;
    p.kappa = 9.0;
    a.force = k.force = 9.0;
    AppState.finalPass = 0;
    revertfcons();
    EXPECT_EQ(listing.take(), "");
    EXPECT_EQ(fcons[0].value, 1.5);
    EXPECT_EQ(fcons[1].value, 2.5);
    EXPECT_EQ(fcons[2].value, 3.5);
    EXPECT_EQ(fcons[2].value2, -0.03);
    EXPECT_EQ(fcons[3].value, -0.03); // the f' row's own table value follows the bond's f'
    EXPECT_EQ(p.kappa, 0.07);
    EXPECT_EQ(fcons[4].value, 0.07);
    EXPECT_EQ(a.force, 0.11);
    EXPECT_EQ(k.force, 0.22);
    AppState.finalPass = 1;
    revertfcons();
    EXPECT_EQ(listing.take(), "\n Revert to Values from Last Cycle\n");
}

TEST_F(FconListing, RevertWithoutSavedValuesChangesNothing)
{
    rows(2);
    lastFconValues.clear();
    revertfcons();
    EXPECT_EQ(fcons[0].value, 1.5);
    EXPECT_EQ(fcons[1].value, 2.5);
}

// The records hold the values a refinement started from; the table rows the values the
// final pass solved with, which the ranked table shows.
TEST_F(FconListing, GivenFPrimeSectionShowsEachRowsOwnValue)
{
    // One bond row, then U-B f (row 2), its f' (row 3) and one kappa row (row 4).
    ModelDataBlock& m = ModelData;
    UbBondSpec& b = addrecord(ubBonds, m.ubBondCount, m.ubBondCapacity);
    b.f = 0.2, b.fPrime = -0.02;
    UbPolyhedronSpec& p = addrecord(ubPolyhedra, m.ubPolyhedronCount, m.ubPolyhedronCapacity);
    p.kappaSlot = 1;
    p.kappa = 0.07; // as a built table holds it in its row
    rows(4);
    m.valenceFconCount = 1;
    m.ubFconEnd = 2;
    m.ubFPrimeOffset = 1;
    m.kappaCount = 1;
    fcons[0].value = 5.0;
    fcons[1].value = 0.3;
    fcons[1].value2 = fcons[2].value = -0.03; // f' where the f row carries it and in its row
    fcons[3].value = 0.07;
    AutoBondSpec& a = addrecord(autoBonds, m.autoBondCount, m.autoBondCapacity);
    a.force = 4.0;
    m.ubFPrimeMode = kUbFPrimeGiven;
    listcontributions();
    std::string text = listing.take();
    EXPECT_NE(text.find(
                  " Bonds\n  1  5.000\n UB f'\n  2  0.300\n  3 -0.030\n UB Kappa\n  4  0.070\n"),
              std::string::npos)
        << text;
    m.ubFPrimeMode = kUbFPrimeFromKappa;
    listcontributions();
    text = listing.take();
    EXPECT_NE(text.find(" UB f\n  2  0.300\n UB Kappa\n  4  0.070\n"), std::string::npos) << text;
}

// Polyhedra without U-B bond records give no U-B rows, while the U-B counters keep the values
// of an earlier force field: the stale rows show nothing of the interaction that now has
// their number.
TEST_F(FconListing, StaleUreyBradleyRowsShowNoOtherRowsValue)
{
    ModelDataBlock& m = ModelData;
    addrecord(ubPolyhedra, m.ubPolyhedronCount, m.ubPolyhedronCapacity);
    ManInteractionSpec& k = addrecord(manInteractions, m.manInteractionCount,
                                      m.manInteractionCapacity);
    k.force = 0.2;
    rows(1, 1);
    m.ubFconEnd = 2;
    m.ubFPrimeMode = kUbFPrimeFromKappa;
    listcontributions();
    const std::string text = listing.take();
    EXPECT_NE(text.find(" UB f\n  2  0.000\n Manual interactions\n  2  0.200\n"), std::string::npos)
        << text;
}

TEST_F(FconListing, ContributionRowsFourEntriesALine)
{
    rows(3);
    ASSERT_TRUE(allocrankedcontributions());
    rankcontribution(0, 0.456, " A1g", 1234.5);
    rankcontribution(0, -0.005, " B2u", 99.94);
    writecontribution(0, 4.25);
    EXPECT_EQ(listing.take(), "  1  4.250 / 1234.5  A1g  46 /   99.9  B2u  -1\n");
    for (int k = 0; k < 5; ++k)
        rankcontribution(1, 0.5 - 0.1 * k, "E", 300.0 - k);
    writecontribution(1, -0.1);
    EXPECT_EQ(listing.take(),
              "  2 -0.100 /  300.0    E  50 /  299.0    E  40 /  298.0    E  30 /  297.0    E  20\n"
              "           /  296.0    E  10\n");
    for (int k = 0; k < 12; ++k)
        rankcontribution(2, 0.9 - 0.05 * k, "A", 500.0);
    writecontribution(2, 1.0);
    const std::string text = listing.take();
    EXPECT_EQ(std::count(text.begin(), text.end(), '\n'), 3) << text;
    EXPECT_EQ(text.find("\n          "), text.find('\n')) << text;
    writecontribution(3 - 1 + 1, 2.0); // a row without entries
    EXPECT_EQ(listing.take(), "  4  2.000\n");
}

TEST_F(FconListing, TableSectionsInRowOrderWithTheValuesOfTheirRows)
{
    ModelDataBlock& m = ModelData;
    AutoBondSpec& b = addrecord(autoBonds, m.autoBondCount, m.autoBondCapacity);
    b.force = 4.9; // the starting values of the records ...
    ManAngleSpec& a = addrecord(manAngles, m.manAngleCount, m.manAngleCapacity);
    a.force = 0.7;
    ManInteractionSpec& k = addrecord(manInteractions, m.manInteractionCount,
                                      m.manInteractionCapacity);
    k.force = 0.2; // ... while an interaction keeps its value in its record
    rows(2, 1);
    fcons[0].value = 5.1; // ... and the values the last pass solved with
    fcons[1].value = 0.6;
    ASSERT_TRUE(allocrankedcontributions());
    rankcontribution(1, 0.75, " A1 ", 500.0);
    listcontributions();
    EXPECT_EQ(listing.take(), "\n------------------------------------\n\n"
                              " Ranked contribution of force constants to modes (up to 12 modes)\n"
                              " Fcon number, force constant and for each mode, frequency, species, "
                              "contribution (%) \n\n"
                              " Bonds\n  1  5.100\n"
                              " Angles - Manual \n  2  0.600 /  500.0  A1   75\n"
                              " Manual interactions\n  3  0.200\n");
    EXPECT_EQ(rankedContributions, nullptr);
}

TEST_F(FconListing, TableOffOrCartesianWritesNothing)
{
    rows(2);
    ASSERT_TRUE(allocrankedcontributions());
    ModelData.listingFlags[9] = 1;
    listcontributions();
    EXPECT_EQ(listing.take(), "");
    ModelData.listingFlags[9] = 0;
    ModelData.cartForceMode = 1;
    listcontributions();
    EXPECT_EQ(listing.take(), "");
}

} // namespace
