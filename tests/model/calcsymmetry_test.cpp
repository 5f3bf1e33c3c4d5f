// Pairing of the symmetry elements of centric groups: proper rotations first, the partner
// with the negated rotation at symMatCount + R, and the refusal of a list that cannot pair.
#include "model/calc_fixture.h"

#include "model/calcsymmetry.h"

namespace {

struct PairCase {
    const char* name;
    std::vector<std::string> ops;
    int inversionFlag;   // the list holds its inversion-related operators itself
    bool pairs;          // paircentricoperators succeeds
    int matCount;        // ModelData.symMatCount afterwards
};

class CentricPairing : public CalcDataSetTest, public ::testing::WithParamInterface<PairCase> {};

// Each row is checked only by negated rotations. For every r below symMatCount, element
// symMatCount + r must hold minus the rotation of element r. The order of the first half and the
// translations are not compared here. A refused list only has to give one error message.
TEST_P(CentricPairing, PutsEachInvertedPartnerBehindItsRotation)
{
    const PairCase& c = GetParam();
    operators(c.ops, 0);
    ModelData.inversionFlag = c.inversionFlag;
    parsesymops();
    ASSERT_EQ(paircentricoperators(), c.pairs) << messages.Texts();
    if (!c.pairs) {
        ASSERT_EQ(messages.log.size(), 1u);
        EXPECT_EQ(messages.log[0].caption, "Error");
        return;
    }
    EXPECT_TRUE(messages.log.empty()) << messages.Texts();
    const int n = ModelData.symMatCount;
    ASSERT_EQ(n, c.matCount);
    // Every proper rotation has exactly one partner, so the element count is twice the rotation
    // count. For example, InvertedFirst lists four operators and ends with 2 rotations and 4
    // elements.
    ASSERT_EQ(ModelData.symElementCount, 2 * n);
    for (int r = 0; r < n; ++r)
        for (int i = 0; i < 3; ++i)
            for (int j = 0; j < 3; ++j)
                EXPECT_EQ(ModelData.symRot[n + r][i][j], -ModelData.symRot[r][i][j])
                    << "element " << r + 1 << " and its partner " << n + r + 1;
}

// AppendedByTheParser has inversionFlag 0 and two texts, yet ends with 2 rotations, so both
// partners come from parsing rather than from the list. MirrorWithoutItsRotation fails because
// X,-Y,Z negated is -X,Y,-Z, which is not listed. OddCount fails because three elements cannot
// split into pairs.
const PairCase kPairCases[] = {
    {"AppendedByTheParser", {"X,Y,Z", "-X,1/2+Y,1/2-Z"}, 0, true, 2},
    {"InversionOffTheOriginListed", {"X,Y,Z", "1/2-X,-Y,1/4-Z"}, 1, true, 1},
    {"InvertedFirst", {"-X,-Y,-Z", "-X,-Y,Z", "X,Y,-Z", "X,Y,Z"}, 1, true, 2},
    {"MirrorWithoutItsRotation", {"X,Y,Z", "-X,-Y,Z", "-X,-Y,-Z", "X,-Y,Z"}, 1, false, 0},
    {"OddCount", {"X,Y,Z", "-X,-Y,-Z", "-X,-Y,Z"}, 1, false, 0},
};

// The row's name becomes the test's suffix, so names must be unique and valid identifiers.
INSTANTIATE_TEST_SUITE_P(Lists, CentricPairing, ::testing::ValuesIn(kPairCases),
                         [](const ::testing::TestParamInfo<PairCase>& row) {
                             return std::string(row.param.name);
                         });

// The partner 1/2-X,-Y,-Z is listed before the identity. After pairing, the identity sits at
// element 0 and the inverted rotation at element 1. The checks show symTrans is indexed by axis
// first and element second, so the 1/2 moved with its rotation to symTrans[0][1].
TEST_F(CalcDataSetTest, PairedListKeepsEachTranslationWithItsRotation)
{
    operators({"1/2-X,-Y,-Z", "X,Y,Z"}, 0);
    ModelData.inversionFlag = 1;
    parsesymops();
    ASSERT_TRUE(paircentricoperators());
    EXPECT_EQ(ModelData.symRot[0][0][0], 1.0);
    EXPECT_EQ(ModelData.symTrans[0][0], 0.0);
    EXPECT_EQ(ModelData.symRot[1][0][0], -1.0);
    EXPECT_EQ(ModelData.symTrans[0][1], 0.5);
}

} // namespace
