// The crystal-class table against the space-group engine and the species tables, the
// symmetry of a crystallographic point group through its representative space group, and the
// no-symmetry state.
#include "base/modeldata.h"
#include "cryst/pointgroups.h"
#include "cryst/sginfo.h"
#include "cryst/sglookup.h"
#include "model/species.h"
#include "support/recorder.h"
#include "support/dataset.h"

#include <gtest/gtest.h>

#include <cstring>
#include <map>
#include <memory>
#include <set>
#include <string>

namespace {

constexpr double kRightAngle = 1.5707963267948966;
constexpr int kSpaceGroupCount = 230;

std::string trimmed(const char* text)
{
    std::string s = text;
    while (!s.empty() && s.back() == ' ')
        s.pop_back();
    return s;
}

// A molecule (cell 1, 1, 1 with right angles, no lattice translations) without symmetry yet;
// the data set is restored afterwards.
class PointGroupSetUp : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The operator limit is set to every slot, kSymOpSlots, so the assignment has the full
        // table to write into.
        ModelData.symMatMax = kSymOpSlots;
        const double cell[6] = {1, 1, 1, kRightAngle, kRightAngle, kRightAngle};
        std::memcpy(ModelData.cell, cell, sizeof cell);
        for (int32_t& flag : ModelData.useLattice)
            flag = 1;
        ModelData.crystalSystem = 1;
        ModelData.rhombohedralAxes = 0;
        ModelData.symOption = 2;
        // Starting from zero operators lets the tests tell what an assignment wrote from what was
        // there before.
        ModelData.symOpCount = 0;
        ModelData.latticeIndex = 1;
    }
    ScopedDataSet keep;
    // The recorder collects every message raised during a test, so a test can demand silence on
    // success or count the messages of a failure.
    ScopedRecorder messages;
};

} // namespace

// Checks each table row: the row exists, pointGroupClassIndex maps its point-group number back to
// that same row, and both symbols are padded to exactly five characters.
TEST(CrystalClassTable, EveryPointGroupHasOneRowAndTheIndexFindsIt)
{
    std::set<int> numbers;
    for (int row = 1; row <= kCrystalClassCount; ++row) {
        SCOPED_TRACE(row);
        const CrystalClass* c = crystalclass(row);
        ASSERT_NE(c, nullptr);
        numbers.insert(c->pointGroupNumber);
        EXPECT_EQ(pointGroupClassIndex(c->pointGroupNumber), row);
        EXPECT_EQ(std::strlen(c->schoenflies), 5u);
        EXPECT_EQ(std::strlen(c->hermannMauguin), 5u);
    }
    // Thirty-two distinct values with minimum 1 and maximum 32 can only be the numbers 1 to 32, so
    // no point group is missing or repeated.
    EXPECT_EQ(numbers.size(), 32u);
    EXPECT_EQ(*numbers.begin(), 1);
    EXPECT_EQ(*numbers.rbegin(), 32);
    // Both neighbours of the valid range, row 0 and row 33, and point-group numbers 0 and 33, give
    // nullptr or 0 rather than a row.
    EXPECT_EQ(crystalclass(0), nullptr);
    EXPECT_EQ(crystalclass(33), nullptr);
    EXPECT_EQ(pointGroupClassIndex(0), 0);
    EXPECT_EQ(pointGroupClassIndex(33), 0);
}

// The species tables spell the bar "b" and S6 as such; this table writes "B" and "C3I".
TEST(CrystalClassTable, SymbolsAgreeWithTheSpeciesTables)
{
    // This is a plain TEST without the fixture, so it keeps its own ScopedDataSet to undo the
    // writes to ModelData.
    ScopedDataSet keep;
    for (int row = 1; row <= kCrystalClassCount; ++row) {
        const CrystalClass* c = crystalclass(row);
        SCOPED_TRACE(c->schoenflies);
        // setpointgroupnames derives the names from ModelData.pointGroupNumber, so the number must
        // be set before the call.
        ModelData.pointGroupNumber = c->pointGroupNumber;
        setpointgroupnames();
        std::string schoenflies = trimmed(c->schoenflies);
        std::string hm = trimmed(c->hermannMauguin);
        // Runs after trimming, so a padded symbol like "mB3  " becomes "mb3" before the Th special
        // case below compares it.
        for (char& ch : hm)
            if (ch == 'B')
                ch = 'b';
        if (schoenflies == "C3I")
            schoenflies = "S6";
        if (hm == "mb3")
            hm = "m3"; // Th: the species tables drop the bar
        EXPECT_EQ(schoenflies, ModelData.pointGroupSchoenflies);
        EXPECT_EQ(hm, ModelData.pointGroupHM);
    }
}

// The engine names the point group of every space group; the representative of a class is its
// lowest-numbered group, except 157 for 3m.
TEST(CrystalClassTable, RepresentativeIsTheLowestSpaceGroupOfTheClass)
{
    // emplace keeps the first insertion, and n rises, so each point group keeps the first and
    // therefore lowest space-group number seen for it.
    std::map<int, int> lowest; // point-group number -> lowest space-group number
    std::map<int, int> classOf;
    for (int n = 1; n <= kSpaceGroupCount; ++n) {
        auto sg = std::make_unique<SgInfo>();
        ASSERT_EQ(SgInfoFromSymbol(*sg, std::to_string(n).c_str(), 2, 1), 0) << n;
        classOf[n] = sg->pointGroupNumber;
        lowest.emplace(sg->pointGroupNumber, n);
    }
    // All 32 point groups must occur among the 230 space groups before the rows are compared.
    ASSERT_EQ(lowest.size(), 32u);
    for (int row = 1; row <= kCrystalClassCount; ++row) {
        const CrystalClass* c = crystalclass(row);
        SCOPED_TRACE(c->hermannMauguin);
        EXPECT_EQ(classOf[c->spaceGroup], c->pointGroupNumber);
        // Here the lowest group of the class is 156, yet the row names 157, so both numbers are
        // pinned separately.
        if (trimmed(c->hermannMauguin) == "3m") {
            EXPECT_EQ(lowest[c->pointGroupNumber], 156);
            EXPECT_EQ(c->spaceGroup, 157);
        } else {
            EXPECT_EQ(lowest[c->pointGroupNumber], c->spaceGroup);
        }
    }
}

// For each row, pointgroupspacegroup works from cryPointGroupIndex alone and must copy the row's
// symbols, space group and point-group number into ModelData.
TEST_F(PointGroupSetUp, EveryClassGivesItsRepresentativeSpaceGroup)
{
    for (int row = 1; row <= kCrystalClassCount; ++row) {
        const CrystalClass* c = crystalclass(row);
        SCOPED_TRACE(c->schoenflies);
        ModelData.cryPointGroupIndex = row;
        // Set to 1 before every call so that the later check for 0 shows the call itself cleared
        // the flag.
        ModelData.symMatricesSet = 1;
        ASSERT_EQ(pointgroupspacegroup(), 1) << messages.Texts();
        EXPECT_TRUE(messages.log.empty()) << messages.Texts();
        EXPECT_STREQ(ModelData.pointGroupSchoenflies, c->schoenflies);
        EXPECT_STREQ(ModelData.pointGroupHM, c->hermannMauguin);
        EXPECT_EQ(ModelData.spaceGroupNo, c->spaceGroup);
        EXPECT_EQ(ModelData.pointGroupNumber, c->pointGroupNumber);
        EXPECT_EQ(ModelData.symMatricesSet, 0);
        EXPECT_GE(ModelData.symOpCount, 1);
    }
}

TEST_F(PointGroupSetUp, CasesOfTheLookUp)
{
    struct Case {
        int pointGroup;
        const char* number; // as the look-up leaves it
        const char* schoenflies;
        int spaceGroup;
        int operators;
        int uniqueAxis; // -1: not monoclinic
    };
    const Case cases[] = {
        {1, "1", "C1   ", 1, 1, -1},    {4, "3:c", "C2   ", 3, 2, 2},
        {3, "6:c", "Cs   ", 6, 2, 2},   {16, "10:c", "C2h  ", 10, 4, 2},
        {27, "147", "C3I  ", 147, 6, -1}, {13, "157", "C3v  ", 157, 6, -1},
        {32, "221", "Oh   ", 221, 48, -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.schoenflies);
        ModelData.pointGroupNumber = c.pointGroup;
        // The row index is derived from the point-group number, so each case also exercises
        // pointGroupClassIndex.
        ModelData.cryPointGroupIndex = pointGroupClassIndex(c.pointGroup);
        ASSERT_EQ(pointgroupspacegroup(), 1) << messages.Texts();
        EXPECT_STREQ(ModelData.spaceGroupNumber, c.number);
        EXPECT_STREQ(ModelData.pointGroupSchoenflies, c.schoenflies);
        EXPECT_EQ(ModelData.spaceGroupNo, c.spaceGroup);
        // Operators of the primitive setting, the centrosymmetric partners included.
        EXPECT_EQ(ModelData.symOpCount * (2 - ModelData.acentric), c.operators);
        if (c.uniqueAxis >= 0) {
            EXPECT_EQ(ModelData.uniqueAxis, c.uniqueAxis);
        }
    }
    // C2 in the unique-axis-c setting: the two-fold turns x and y.
    ModelData.cryPointGroupIndex = 3;
    // Row 3 is assigned again after the loop so the text of its second operator can be checked on
    // its own.
    ASSERT_EQ(pointgroupspacegroup(), 1);
    ASSERT_EQ(ModelData.symOpCount, 2);
    EXPECT_STREQ(ModelData.symOpText[1], "-X,-Y,Z; ");
}

// Each failing case must return 0 and end with the fixed error, leave the sentinel fields
// untouched, and still clear symMatricesSet.
TEST_F(PointGroupSetUp, AFailedAssignmentLeavesTheFieldsAsTheyWere)
{
    // "D4d" serves as a sentinel: any successful write would replace it.
    std::strcpy(ModelData.pointGroupSchoenflies, "D4d");
    std::strcpy(ModelData.spaceGroupNumber, "");
    std::strcpy(ModelData.spaceGroupHall, "");
    ModelData.spaceGroupNo = 0;
    ModelData.symOpCount = 0;
    struct Case {
        const char* what;
        int row;
        bool rhombohedral; // the look-up refuses a cubic group on rhombohedral axes
        bool lookupMessage;
    };
    const Case cases[] = {{"row 0", 0, false, false},
                          {"row 33", 33, false, false},
                          {"rhombohedral axes", 32, true, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        messages.log.clear();
        ModelData.cryPointGroupIndex = c.row;
        ModelData.rhombohedralAxes = c.rhombohedral;
        ModelData.symMatricesSet = 1;
        EXPECT_EQ(pointgroupspacegroup(), 0);
        ASSERT_FALSE(messages.log.empty());
        EXPECT_EQ(messages.log.back().text, "Point-group assignment failed");
        EXPECT_EQ(messages.log.back().caption, "Error");
        // An out-of-range row raises only the final error. The rhombohedral case also raises one
        // message from the look-up before it.
        EXPECT_EQ(messages.log.size(), c.lookupMessage ? 2u : 1u) << messages.Texts();
        EXPECT_STREQ(ModelData.pointGroupSchoenflies, "D4d");
        EXPECT_STREQ(ModelData.spaceGroupNumber, "");
        EXPECT_STREQ(ModelData.spaceGroupHall, "");
        EXPECT_EQ(ModelData.spaceGroupNo, 0);
        EXPECT_EQ(ModelData.symOpCount, 0);
        EXPECT_EQ(ModelData.symMatricesSet, 0);
    }
}

// setnosymmetry must overwrite a centric, 4-operator, point-group-32 state with P1 and the
// identity alone.
TEST_F(PointGroupSetUp, NoSymmetryIsP1WithTheIdentity)
{
    // Every starting value differs from its P1 result, so each reset can be seen.
    ModelData.symOpCount = 4;
    ModelData.acentric = 0;
    ModelData.latticeIndex = 5;
    ModelData.pointGroupNumber = 32;
    ModelData.symMatricesSet = 1;
    setnosymmetry();
    EXPECT_STREQ(ModelData.spaceGroupHM, "P1");
    EXPECT_STREQ(ModelData.pointGroupHM, "1");
    EXPECT_STREQ(ModelData.pointGroupSchoenflies, "C1");
    EXPECT_STREQ(ModelData.centringLetter, "P");
    EXPECT_EQ(ModelData.latticeIndex, 1);
    EXPECT_EQ(ModelData.acentric, 1);
    ASSERT_EQ(ModelData.symOpCount, 1);
    EXPECT_STREQ(ModelData.symOpText[0], "X,Y,Z;");
    EXPECT_EQ(ModelData.symMatricesSet, 0);
    EXPECT_EQ(ModelData.pointGroupNumber, 1);
    EXPECT_EQ(ModelData.symOption, 5);
}
