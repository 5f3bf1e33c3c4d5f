// Proposed pre-calculation rotations (the questions and the angles they set), lattice codes,
// and the hexagonal frame of symmetry matrices checked against numpy.
#include "app/crystalsetting.h"

#include "base/appstate.h"
#include "base/modeldata.h"
#include "support/recorder.h"
#include "app/datafile_testing.h"

#include <gtest/gtest.h>

#include <cmath>


namespace {

// The same factor goes into ModelData.degToRad and into setcell, so cell angles and the proposed
// rotations, which are kept in degrees, convert alike.
constexpr double kDegToRad = 3.1415926536 / 180.0;

// The questions are matched whole, as the user sees them.
const char* const kSecondSetting =
    "Monoclinic crystals in the second setting should be rotated -90 degrees on x to bring "
    "the unique axis parallel to z - do you want to set this rotation?";
const char* const kUniqueA =
    "Monoclinic crystals with unique axis a should be rotated -90 degrees on y to bring the "
    "unique axis parallel to z - do you want to set this rotation?";
const char* const kFortyFive =
    "Structures in this space group should be rotated 45 degrees on z for proper symmetry "
    "analysis - do you want to set this rotation?";
const char* const kThirty =
    "Structures in this space group should be rotated 30 degrees on z for proper symmetry "
    "analysis - do you want to set this rotation?";
const char* const kRhombohedral =
    "Rhombohedral structures using the primitive cell must be rotated to bring the 3-fold "
    "axis parallel to c - do you want to set this rotation?";

class ProposeRotationsTest : public ::testing::Test {
protected:
    ScopedDataSetBlocks blocks;
    ScopedRecorder rec;

    // A baseline that asks nothing: point-group option 2 with point group 1, space group 1, no
    // rhombohedral axes, a right-angled cell and no rotations. Each test changes only what its
    // question needs.
    void SetUp() override
    {
        appdefaults(); // AppState.halfPi and epsilon
        ModelData.degToRad = kDegToRad;
        ModelData.symOption = 2;
        ModelData.pointGroupNumber = 1;
        ModelData.spaceGroupNo = 1;
        ModelData.rhombohedralAxes = 0;
        setcell(5, 6, 7, 90, 90, 90);
        setrotations(0, 0, 0);
    }
    static void setcell(double a, double b, double c, double alpha, double beta, double gamma)
    {
        const double cell[6] = {a, b, c, alpha * kDegToRad, beta * kDegToRad, gamma * kDegToRad};
        std::memcpy(ModelData.cell, cell, sizeof cell);
    }
    static void setrotations(double x, double y, double z)
    {
        ModelData.preRotation[0] = x;
        ModelData.preRotation[1] = y;
        ModelData.preRotation[2] = z;
    }
    // The tolerance defaults to 0, so settings such as -90 or 45 must be stored exactly.
    void expectrotations(double x, double y, double z, double tolerance = 0.0)
    {
        EXPECT_NEAR(ModelData.preRotation[0], x, tolerance);
        EXPECT_NEAR(ModelData.preRotation[1], y, tolerance);
        EXPECT_NEAR(ModelData.preRotation[2], z, tolerance);
    }
    // Every question comes without a caption and with OK and Cancel. A wrong count ends the check
    // before the texts are indexed.
    void expectquestions(std::initializer_list<const char*> texts)
    {
        ASSERT_EQ(rec.log.size(), texts.size()) << rec.Texts();
        size_t i = 0;
        for (const char* t : texts) {
            EXPECT_EQ(rec.log[i].text, t);
            EXPECT_EQ(rec.log[i].caption, "");
            EXPECT_EQ(rec.log[i].buttons, MsgButtons::OkCancel);
            ++i;
        }
    }
};

} // namespace

TEST_F(ProposeRotationsTest, MonoclinicSecondSettingIsRotatedOnX)
{
    ModelData.pointGroupNumber = 16;
    setcell(5, 6, 7, 90, 100, 90);
    // Point group 16 with beta 100 degrees is the second setting, and OK stores -90 on x. A second
    // call then asks nothing, since the rotation is already in place.
    rec.answers = {MsgAnswer::Ok};
    proposerotations();
    expectquestions({kSecondSetting});
    expectrotations(-90, 0, 0);
    rec.log.clear();
    proposerotations();
    EXPECT_TRUE(rec.log.empty()) << rec.Texts();
}

TEST_F(ProposeRotationsTest, MonoclinicUniqueAxisAIsRotatedOnY)
{
    for (int group : {3, 4}) {
        SCOPED_TRACE(group);
        ModelData.pointGroupNumber = group;
        // Alpha 100 marks a as the unique axis for groups 3 and 4. The rotations are reset for
        // each group so the question comes again.
        setcell(5, 6, 7, 100, 90, 90);
        setrotations(0, 0, 0);
        rec.log.clear();
        rec.answers = {MsgAnswer::Ok};
        proposerotations();
        expectquestions({kUniqueA});
        expectrotations(0, -90, 0);
        rec.log.clear();
        proposerotations();
        EXPECT_TRUE(rec.log.empty()) << rec.Texts();
    }
}

TEST_F(ProposeRotationsTest, CancelKeepsTheRotations)
{
    ModelData.pointGroupNumber = 16;
    setcell(5, 6, 7, 90, 100, 90);
    setrotations(1, 2, 3);
    // Cancel leaves the earlier rotations of 1, 2 and 3 degrees as they were.
    rec.AnswerTo(kSecondSetting, MsgAnswer::Cancel);
    proposerotations();
    expectquestions({kSecondSetting});
    expectrotations(1, 2, 3);
}

TEST_F(ProposeRotationsTest, NonMonoclinicClassesGetNoMonoclinicQuestion)
{
    // Point group 2 with an oblique beta raises no monoclinic question.
    ModelData.pointGroupNumber = 2;
    setcell(5, 6, 7, 90, 100, 90);
    proposerotations();
    EXPECT_TRUE(rec.log.empty()) << rec.Texts();
}

TEST_F(ProposeRotationsTest, FortyFiveDegreeGroupsWithinAThousandthAreLeftAlone)
{
    ModelData.symOption = 1;
    ModelData.spaceGroupNo = 117;
    // 44.9995 lies within 0.001 of 45 and counts as set. 44.99 is 0.01 off, so the question comes
    // and OK replaces it with exactly 45.
    setrotations(0, 0, 44.9995);
    proposerotations();
    EXPECT_TRUE(rec.log.empty()) << rec.Texts();
    setrotations(0, 0, 44.99);
    rec.answers = {MsgAnswer::Ok};
    proposerotations();
    expectquestions({kFortyFive});
    expectrotations(0, 0, 45);
}

TEST_F(ProposeRotationsTest, SpaceGroupQuestionsNeedTheSpaceGroupOption)
{
    struct Case {
        int option, group;
        const char* question; // null: none
    };
    // Groups 114, 121, 151 and 191 get no question under option 1, and the cases under options 2
    // and 4 get none either. Each expected question is answered Cancel.
    const Case cases[] = {
        {1, 115, kFortyFive}, {1, 120, kFortyFive}, {1, 114, nullptr}, {1, 121, nullptr},
        {1, 150, kThirty},    {1, 190, kThirty},    {1, 151, nullptr}, {1, 191, nullptr},
        {2, 117, nullptr},    {4, 164, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.group);
        ModelData.symOption = c.option;
        ModelData.spaceGroupNo = c.group;
        setrotations(0, 0, 0);
        rec.log.clear();
        if (c.question != nullptr)
            rec.AnswerTo(c.question, MsgAnswer::Cancel);
        proposerotations();
        if (c.question == nullptr)
            EXPECT_TRUE(rec.log.empty()) << rec.Texts();
        else
            expectquestions({c.question});
    }
}

TEST_F(ProposeRotationsTest, RhombohedralCellProposesHalfAngleAndTilt)
{
    // Reference values from python3-numpy: -(alpha / 2) and asin(0.5773503 tan(alpha / 2))
    // in degrees of the data set's degree factor.
    struct Case {
        double alpha, x, y;
    };
    // For alpha 60, x is -30; tan 30° = 0.57735, times 0.5773503 gives 0.33333, whose arcsine is
    // 19.47 degrees. Near 120 the arcsine's argument approaches 1, so y climbs to 86.36 at 119.9.
    const Case cases[] = {
        {60.0, -30.0, 19.471221715530778},
        {75.0, -37.5, 26.296502553219195},
        {100.0, -50.0, 43.476680846101715},
        {119.9, -59.95, 86.36461687160566},
    };
    ModelData.rhombohedralAxes = 1;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.alpha);
        setcell(5, 5, 5, c.alpha, c.alpha, c.alpha);
        setrotations(0, 0, 0);
        rec.log.clear();
        rec.answers = {MsgAnswer::Ok};
        proposerotations();
        expectquestions({kRhombohedral});
        expectrotations(c.x, c.y, 0, 1e-9);
        rec.log.clear();
        proposerotations(); // now set within AppState.epsilon
        EXPECT_TRUE(rec.log.empty()) << rec.Texts();
    }
}

TEST_F(ProposeRotationsTest, FlatRhombohedralCellsGetNoProposalAndNoNaN)
{
    ModelData.rhombohedralAxes = 1;
    // From 120 degrees on, 0.5773503 tan(alpha / 2) is at or beyond 1 in size, outside the
    // arcsine's domain: just above 1 at 120, just below -1 at 240, unbounded at 180. No question
    // may come, and the rotations 1, 2 and 3 must stay.
    for (double alpha : {120.0, 130.0, 179.0, 180.0, 240.0}) {
        SCOPED_TRACE(alpha);
        setcell(5, 5, 5, alpha, alpha, alpha);
        setrotations(1, 2, 3);
        proposerotations(); // a question would fail the test: none is scripted
        EXPECT_TRUE(rec.log.empty()) << rec.Texts();
        expectrotations(1, 2, 3);
    }
}

TEST_F(ProposeRotationsTest, QuestionsComeInOrderAndEachCanBeAnswered)
{
    // A monoclinic class in a 30-degree space group on rhombohedral axes: three questions.
    ModelData.pointGroupNumber = 16;
    ModelData.symOption = 1;
    ModelData.spaceGroupNo = 166;
    ModelData.rhombohedralAxes = 1;
    setcell(5, 6, 7, 90, 100, 90);
    // The three answers go to the questions in order. OK sets x to -90, Cancel declines the
    // 30-degree rotation so z stays 0, and OK on the rhombohedral question then overwrites x with
    // -45.
    rec.answers = {MsgAnswer::Ok, MsgAnswer::Cancel, MsgAnswer::Ok};
    proposerotations();
    expectquestions({kSecondSetting, kThirty, kRhombohedral});
    // Rhombohedral proposal from alpha = 90: x = -45, y = asin(0.5773503) = 35.2643...
    expectrotations(-45.0, std::asin(0.5773503) / kDegToRad, 0.0, 1e-8);
}

TEST(LatticeCode, FirstLetterUpperCaseOnly)
{
    struct Case {
        const char* text;
        int code;
    };
    const Case cases[] = {{"P", 1}, {"A", 2}, {"B", 3}, {"C", 4}, {"F", 5}, {"I", 6},
                          {"R", 7}, {"p", 1}, {"f", 1}, {"X", 1}, {"", 1},  {"Fm-3m", 5},
                          {"R3", 7}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(latticecode(c.text), c.code);
    }
    EXPECT_EQ(latticecode(nullptr), 1);
}

namespace {

class CartSymOpsTest : public ::testing::Test {
protected:
    ScopedDataSetBlocks blocks;
    // Stores rotation k in symRot; expectmatrix then checks the converted matrix at the same index
    // in symRotHex.
    static void setmatrix(int k, const double r[3][3])
    {
        std::memcpy(ModelData.symRot[k], r, sizeof(double) * 9);
    }
    static void expectmatrix(int k, const double expected[3][3], double tolerance)
    {
        for (int i = 0; i < 3; ++i)
            for (int j = 0; j < 3; ++j) {
                SCOPED_TRACE(testing::Message() << "element " << i << "," << j);
                EXPECT_NEAR(ModelData.symRotHex[k][i][j], expected[i][j], tolerance);
            }
    }
};

} // namespace

TEST_F(CartSymOpsTest, WorkedExampleGivesTheHexagonalSixFold)
{
    // Only the axis lengths enter the conversion matrix of the numpy reference below, so the cell
    // angles are left at 0.
    const double cell[6] = {1, 1, 1, 0, 0, 0};
    std::memcpy(ModelData.cell, cell, sizeof cell);
    const double r[3][3] = {{0, 1, 0}, {-1, -1, 0}, {0, 0, 1}};
    // cos 120° = -0.5 and sin 120° = 0.866025 fill the xy block, rounded to six places, hence the
    // tolerance of 5e-7.
    const double expected[3][3] = {{-0.5, 0.866025, 0}, {-0.866025, -0.5, 0}, {0, 0, 1}};
    setmatrix(0, r);
    ModelData.symElementCount = 1;
    cartsymops();
    expectmatrix(0, expected, 5e-7);
    // Residues below 1e-5 are exactly 0.
    EXPECT_EQ(ModelData.symRotHex[0][0][2], 0.0);
    EXPECT_EQ(ModelData.symRotHex[0][2][0], 0.0);
}

TEST_F(CartSymOpsTest, GeneralCellMatchesNumpy)
{
    // numpy.linalg.inv(M) @ R @ M with M rows (0.8660254 a, -0.5 a, 0), (0, b, 0), (0, 0, c),
    // a = 2, b = 3, c = 4, elements below 1e-5 zeroed.
    const double cell[6] = {2, 3, 4, 0, 0, 0};
    std::memcpy(ModelData.cell, cell, sizeof cell);
    const double r0[3][3] = {{0, 1, 0}, {-1, -1, 0}, {0, 0, 1}};
    const double r1[3][3] = {{1, -1, 0}, {1, 0, 0}, {0, 0, -1}};
    const double e0[3][3] = {{-0.333333333333333, 1.347150633996032, 0},
                             {-0.577350266666667, -0.666666666666667, 0},
                             {0, 0, 1}};
    const double e1[3][3] = {{1.333333333333333, -2.501851177421201, 0},
                             {0.577350266666667, -0.333333333333333, 0},
                             {0, 0, -1}};
    setmatrix(0, r0);
    setmatrix(1, r1);
    ModelData.symRotHex[2][0][0] = 42.0; // beyond the count: untouched
    // Two elements: only symRot 0 and 1 are converted.
    ModelData.symElementCount = 2;
    cartsymops();
    expectmatrix(0, e0, 1e-12);
    expectmatrix(1, e1, 1e-12);
    EXPECT_EQ(ModelData.symRotHex[2][0][0], 42.0);
}
