// The Hall-symbol reader before completion: generators with implied axes, screws, lattices,
// origin shifts and the first-error texts.
#include "cryst/sginfo.h"
#include "sg_testing.h"
#include "support/casename.h"

#include <gtest/gtest.h>

#include <array>
#include <cstring>
#include <string>
#include <vector>

namespace {

using Tr = std::array<int, 3>;

// Scans the engine list linearly. It compares the rotation bytewise and the translation exactly,
// with no lattice reduction, so an expected translation must be given as stored, e.g. 6 for 1/2,
// not -6.
bool Has(const SgInfo& sg, const Rot& r, const Tr& t)
{
    for (int i = 0; i < sg.listCount; i++) {
        const SeitzMx& s = sg.listSeitzMx[i];
        if (std::memcmp(s.R, r.data(), sizeof s.R) == 0 && s.T[0] == t[0] && s.T[1] == t[1] &&
            s.T[2] == t[2])
            return true;
    }
    return false;
}

// One row of the table-driven read test, compared against the record after ReadHallSymbol alone,
// before any completion.
struct ReadCase {
    const char* hall;
    const char* error;  // expected first error, "" for none
    int listCount;      // entries before completion (-1: not checked)
    char lattice;       // lattice code after reading (0: not checked)
    std::vector<std::pair<Rot, Tr>> contains; // operations that must be in the list
};

// Translations are in twelfths: "P 61" stores the sixfold with z = 2 (1/6), and "P 65" stores it
// with z = 10. Centring vectors are multiplied into the list at read time, so "C 2y" holds four
// entries, each operation with and without (6,6,0). An empty or blank symbol leaves the list empty
// and the lattice at P.
const ReadCase kReadCases[] = {
    {"P 1", "", 1, 'P', {{kUnit, {0, 0, 0}}}},
    {"-P 1", "", 2, 'P', {{kUnit, {0, 0, 0}}, {kInv, {0, 0, 0}}}},
    {"", "Error: Lattice type not specified", 0, 'P', {}},
    {"   ", "Error: Lattice type not specified", 0, 'P', {}},
    {"C 2y", "", 4, 'C',
     {{kUnit, {0, 0, 0}}, {kUnit, {6, 6, 0}}, {k2y, {0, 0, 0}}, {k2y, {6, 6, 0}}}},
    // second twofold after a twofold lies along x
    {" P 2 2ab", "", 4, 'P', {{k2z, {0, 0, 0}}, {k2x, {6, 6, 0}}, {k2y, {6, 6, 0}}}},
    // after a threefold: along the previous axis with code '
    {"P 3 2", "", 6, 'P', {{k2q, {0, 0, 0}}}},
    {"P 4 2", "", 8, 'P', {{k2x, {0, 0, 0}}}},
    {"P 61", "", 6, 'P', {{k6z, {0, 0, 2}}}},
    {"P 65", "", 6, 'P', {{k6z, {0, 0, 10}}}},
    {"p_2yB", "", 2, 'P', {{k2y, {0, 6, 0}}}}, // case and '_' are free
    {"-P 2ac 2n", "", 8, 'P', {{kInv, {0, 0, 0}}, {k2z, {6, 0, 6}}, {k2x, {6, 6, 6}}}},
    {"P 5", "Error: Illegal 5-fold rotation", -1, 0, {}},
    {"X 1", "Error: Illegal lattice code", 0, 'P', {}},
    {"2x", "Error: Illegal lattice code", 0, 'P', {}},
    {"--P 1", "Error: Illegal lattice code", -1, 0, {}},
    {"P 2k", "Error: Illegal character in Hall symbol", -1, 0, {}},
    {"P 2 4", "Error: Illegal generator or need explicit axis symbol", -1, 0, {}},
    {"P 2 31", "Error: Screw for non-principal direction", -1, 0, {}}, // 3* with a screw
    {"P 2 (0 0", "Error: Missing origin shift values", -1, 0, {}},
    {"P 2 (0 0)", "Error: Missing origin shift values", -1, 0, {}},
    {"P 2 (0 0 1 2)", "Error: Too much origin shift values", -1, 0, {}},
    {"P 2 (0 0 1) 2", "Error: Too much origin shift values", -1, 0, {}},
    {"P 2 (0 --1 0)", "Error: Illegal origin shift value", -1, 0, {}},
    {"P 2 (0 7 0)", "Error: Illegal origin shift value", -1, 0, {}},
    // the product of 6z and 4x is a fourfold no setting of the rotation table knows
    {"P 6 4x", "Error: Generators produce non-crystallographic operation", -1, 0, {}},
    {"P 2 1c", "Error: Illegal lattice translation", -1, 0, {}},
};

// GoogleTest prints a parameter with this in failure messages, showing only the Hall text instead
// of the raw bytes of the struct with its vector.
void PrintTo(const ReadCase& c, std::ostream* os) { *os << '"' << c.hall << '"'; }

class HallRead : public ::testing::TestWithParam<ReadCase> {};

} // namespace

// Reset, read, then check: the first error text always, the list size only when not -1, and the
// lattice only when nonzero. Whenever anything was read, the identity with zero translation must
// be in the list.
TEST_P(HallRead, ListAndFirstError)
{
    const ReadCase& c = GetParam();
    SgInfo sg;
    ResetSgInfo(sg);
    ReadHallSymbol(c.hall, sg);
    EXPECT_EQ(sg.error.text, c.error);
    if (c.listCount >= 0) {
        EXPECT_EQ(sg.listCount, c.listCount) << ListText(sg);
    }
    if (c.lattice) {
        EXPECT_EQ(sg.lattice->code, c.lattice);
    }
    for (const auto& op : c.contains) {
        EXPECT_TRUE(Has(sg, op.first, op.second)) << ListText(sg);
    }
    if (sg.listCount > 0) {
        EXPECT_TRUE(Has(sg, kUnit, {0, 0, 0}));
    }
}

// Each instance is named from its row index and Hall text, since the raw symbols contain spaces
// and signs.
INSTANTIATE_TEST_SUITE_P(Cases, HallRead, ::testing::ValuesIn(kReadCases),
                         [](const ::testing::TestParamInfo<ReadCase>& row) {
                             return casename(row.index, row.param.hall);
                         });

TEST(HallReadState, CentricFlagAndLatticeIndex)
{
    SgInfo sg;
    ResetSgInfo(sg);
    ReadHallSymbol("-P 1", sg);
    // After reading "-P 1", centric is 1 and inversionOffOrigin is 0: the inversion sits at the
    // origin and is stored in the list.
    EXPECT_EQ(sg.centric, 1);
    EXPECT_EQ(sg.inversionOffOrigin, 0);
    EXPECT_EQ(sg.centringLetter, 'P');
    EXPECT_EQ(sg.latticeIndex, 1);

    ResetSgInfo(sg);
    // A lower-case centring letter is stored upper-case, and C gives lattice index 4.
    ReadHallSymbol(" c 2y", sg);
    EXPECT_EQ(sg.centringLetter, 'C');
    EXPECT_EQ(sg.latticeIndex, 4);
    EXPECT_EQ(sg.centric, 0);

    // An illegal letter is kept, the lattice index is not touched.
    ResetSgInfo(sg);
    // The index is preset to 6 so the check below can show that an illegal letter leaves it
    // untouched.
    sg.latticeIndex = 6;
    ReadHallSymbol("X 1", sg);
    EXPECT_EQ(sg.centringLetter, 'X');
    EXPECT_EQ(sg.latticeIndex, 6);
}

TEST(HallReadState, LatticeLettersGiveIndexAndCentringCount)
{
    struct {
        const char* hall;
        int index;
        int count;
    } cases[] = {{"P 1", 1, 1}, {"A 1", 2, 2}, {"B 1", 3, 2}, {"C 1", 4, 2}, {"F 1", 5, 4},
                 {"I 1", 6, 2}, {"R 1", 7, 3}, {"S 1", 8, 3}, {"T 1", 9, 3}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.hall);
        SgInfo sg;
        ResetSgInfo(sg);
        ReadHallSymbol(c.hall, sg);
        EXPECT_FALSE(sg.error.pending()) << sg.error.text;
        EXPECT_EQ(sg.latticeIndex, c.index);
        EXPECT_EQ(sg.listCount, c.count);
        EXPECT_EQ(sg.lattice->code, c.hall[0]);
    }
}

TEST(HallReadState, OriginShiftIsStoredNotApplied)
{
    SgInfo sg;
    ResetSgInfo(sg);
    ReadHallSymbol("P 2 (0 0 -1)", sg);
    EXPECT_FALSE(sg.error.pending()) << sg.error.text;
    // The shift values are kept in originShift as read, while the twofold is still stored with a
    // zero translation, so no shift is applied while reading.
    EXPECT_EQ(sg.originShift[0], 0);
    EXPECT_EQ(sg.originShift[1], 0);
    EXPECT_EQ(sg.originShift[2], -1);
    EXPECT_TRUE(Has(sg, k2z, {0, 0, 0}));
}

TEST(HallReadState, FirstErrorSurvives)
{
    SgInfo sg;
    ResetSgInfo(sg);
    ReadHallSymbol("P 5", sg);
    // A later report does not replace an error already pending; the first text is kept.
    ReportSgError(&sg.error, "Error: Illegal lattice code");
    EXPECT_EQ(sg.error.text, "Error: Illegal 5-fold rotation");
}
