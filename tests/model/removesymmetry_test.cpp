// Remove Symmetry: the primary generated atoms of a calculation (Cartesian, centred on the
// centre of mass) become fractional input atoms in P1; nothing changes before a calculation
// or on Cancel.
#include "model/removesymmetry.h"

#include "base/appstate.h"
#include "base/modeldata.h"
#include "base/strutil.h"
#include "support/dataset.h"
#include "support/recorder.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <string>

namespace {

// A monoclinic cell a 5.1, b 6.2, c 7.3, beta 101.5 degrees (rows: the cell axes) and its
// inverse as numpy.linalg.inv gives it.
const double kBeta = 101.5 * 3.14159265358979323846 / 180.0;
// The rows are the a, b and c axes in Cartesian space. c lies in the xz plane at beta, with
// cos(101.5 degrees) about -0.1994, so c is about (-1.455, 0, 7.153).
const double kCell[3][3] = {{5.1, 0, 0},
                            {0, 6.2, 0},
                            {7.3 * std::cos(kBeta), 0, 7.3 * std::sin(kBeta)}};
// The inverse of kCell: a Cartesian row vector times this matrix gives fractional coordinates, and
// 1/5.1 = 0.196078...
const double kInverse[3][3] = {{0.19607843137254904, 0, 0},
                               {0, 0.16129032258064516, 0},
                               {0.03989260773013711, 0, 0.13979268072730983}};
const double kCentre[3] = {1.5, -0.5, 2.0};
const double kAtoms[4][3] = {{0.1, 0.2, 0.3},
                             {0.35, 0.05, 0.8},
                             {0.6, 0.45, 0.15},
                             {0.9, 0.7, 0.55}};
// The eight sign patterns of the operators (x, y, z each + or -).
double sign(int op, int axis)
{
    // Bit axis of op selects the sign of that axis: op 5 = binary 101 gives (-x, y, -z).
    return (op >> axis) & 1 ? -1.0 : 1.0;
}

// Four input atoms of types 14 to 17 in C 2/m with eight operators. primaryAtomCount is 0 until
// calculate() runs, so removesymmetry first sees no generated atoms.
class RemoveSymmetry : public testing::Test {
protected:
    ScopedDataSet keep;
    ScopedAppState keepState;
    ScopedRecorder messages;

    RemoveSymmetry()
    {
        ModelDataBlock& m = ModelData;
        m.inputAtomCount = 0;
        for (int i = 0; i < 4; ++i) {
            // Grows the array in steps of 4 before each append, so the count never passes the
            // capacity.
            if (m.inputAtomCount >= m.inputAtomCapacity)
                growrecords(inputAtoms, m.inputAtomCapacity, 4);
            InputAtom& a = inputAtoms[m.inputAtomCount++];
            a = InputAtom{};
            a.x = kAtoms[i][0];
            a.y = kAtoms[i][1];
            a.z = kAtoms[i][2];
            a.type = 14 + i;
            copyfield(a.label, "In" + std::to_string(i + 1));
        }
        m.symOption = 1;
        copyfield(m.spaceGroupHM, "C 2/m");
        copyfield(m.spaceGroupHall, "-C 2y");
        copyfield(m.spaceGroupNumber, "12");
        copyfield(m.centringLetter, "C");
        m.latticeIndex = 4;
        m.symOpCount = 8;
        for (int k = 0; k < 8; ++k)
            copyfield(m.symOpText[k], "-X,Y,-Z;");
        m.primaryAtomCount = 0;
        // removesymmetry converts with these matrices, so they must match the cell used to build
        // the generated atoms.
        std::memcpy(m.reciprocalMatrix, kInverse, sizeof kInverse);
        std::memcpy(m.cellMatrix, kCell, sizeof kCell);
        std::memcpy(m.centreOfMass, kCentre, sizeof kCentre);
        // Cleared so that the tests can see whether a conversion marks the data as modified.
        AppState.dataModified = 0;
    }

    // The 32 primary atoms as a calculation leaves them: atom-major, operator-minor,
    // Cartesian and shifted by the centre of mass.
    void calculate()
    {
        ModelDataBlock& m = ModelData;
        // Needs room for at least 40 records so that all 32 atoms fit.
        ASSERT_TRUE(growrecords(genat, m.genatCapacity, 40));
        for (int i = 0; i < 4; ++i)
            for (int op = 0; op < 8; ++op) {
                // Index i * 8 + op, so genat[13] is atom 2 (i = 1) under op 5.
                GeneratedAtom& g = genat[i * 8 + op];
                g = GeneratedAtom{};
                double f[3];
                for (int k = 0; k < 3; ++k)
                    f[k] = sign(op, k) * kAtoms[i][k];
                // Cartesian = f0 a + f1 b + f2 c - centre. For atom 2 under (-x, y, -z), y is 0.05
                // x 6.2 + 0.5 = 0.81.
                for (int j = 0; j < 3; ++j)
                    g.pos[j] = f[0] * kCell[0][j] + f[1] * kCell[1][j] + f[2] * kCell[2][j] -
                               kCentre[j];
                g.type = 14 + i;
                copyfield(g.label, "G" + std::to_string(i * 8 + op + 1));
            }
        // Both counts are set, and removesymmetry takes the 32 primary atoms.
        m.primaryAtomCount = m.totalAtomCount = 32;
    }
};

} // namespace

// Without a calculation the conversion stops with a single Message and no change.
TEST_F(RemoveSymmetry, BeforeACalculationSaysSoAndChangesNothing)
{
    EXPECT_FALSE(removesymmetry());
    ASSERT_EQ(messages.log.size(), 1u);
    EXPECT_EQ(messages.log[0].text, "No generated atoms - must Calculate");
    EXPECT_EQ(messages.log[0].caption, "Message");
    EXPECT_EQ(ModelData.inputAtomCount, 4);
    EXPECT_EQ(ModelData.symOpCount, 8);
    EXPECT_EQ(AppState.dataModified, 0);
}

TEST_F(RemoveSymmetry, CancelChangesNothing)
{
    calculate();
    // Answering Cancel must leave the atoms, the symmetry and dataModified as they were.
    messages.AnswerTo("Convert generated atoms to input atoms and remove symmetry?",
                      MsgAnswer::Cancel);
    EXPECT_FALSE(removesymmetry());
    EXPECT_EQ(ModelData.inputAtomCount, 4);
    EXPECT_DOUBLE_EQ(inputAtoms[1].x, 0.35);
    EXPECT_EQ(ModelData.symOpCount, 8);
    EXPECT_STREQ(ModelData.spaceGroupHM, "C 2/m");
    EXPECT_EQ(AppState.dataModified, 0);
}

TEST_F(RemoveSymmetry, GeneratedAtomsBecomeFractionalInputAtomsInP1)
{
    calculate();
    // Kept to show later that the conversion does not rewrite the generated atoms.
    const double cartesianBefore = genat[9].pos[2];
    messages.AnswerTo("remove symmetry?", MsgAnswer::Ok);
    ASSERT_TRUE(removesymmetry());
    ASSERT_EQ(ModelData.inputAtomCount, 32);
    EXPECT_GE(ModelData.inputAtomCapacity, 32);
    for (int i = 0; i < 4; ++i)
        for (int op = 0; op < 8; ++op) {
            const InputAtom& a = inputAtoms[i * 8 + op];
            const double got[3] = {a.x, a.y, a.z};
            for (int k = 0; k < 3; ++k)
                EXPECT_NEAR(got[k], sign(op, k) * kAtoms[i][k], 1e-12) << i << " " << op;
            EXPECT_EQ(a.type, 14 + i);
            EXPECT_EQ(std::string(a.label), "G" + std::to_string(i * 8 + op + 1));
        }
    // The numpy reference of atom 2 under (-x, y, -z): Cartesian (-2.1206912630035686, 0.81,
    // -7.722760274985646) from the centre of mass gives (-0.35, 0.05, -0.8).
    EXPECT_NEAR(genat[13].pos[0], -2.1206912630035686, 1e-12);
    EXPECT_NEAR(genat[13].pos[2], -7.722760274985646, 1e-12);
    EXPECT_NEAR(inputAtoms[13].x, -0.35, 1e-12);
    EXPECT_NEAR(inputAtoms[13].z, -0.8, 1e-12);

    const ModelDataBlock& m = ModelData;
    // The symmetry is reset to P1 with a single identity operator, and every group name and index
    // is set to match.
    EXPECT_EQ(m.symOpCount, 1);
    EXPECT_STREQ(m.symOpText[0], "X,Y,Z;");
    EXPECT_STREQ(m.spaceGroupHM, "P1");
    EXPECT_STREQ(m.pointGroupHM, "1");
    EXPECT_STREQ(m.pointGroupSchoenflies, "C1");
    EXPECT_STREQ(m.spaceGroupHall, "P 1");
    EXPECT_STREQ(m.spaceGroupNumber, "1");
    EXPECT_EQ(m.symOption, 5);
    EXPECT_STREQ(m.centringLetter, "P");
    EXPECT_EQ(m.latticeIndex, 1);
    EXPECT_EQ(m.acentric, 1);
    EXPECT_EQ(m.pointGroupNumber, 1);
    EXPECT_EQ(m.cryPointGroupIndex, 1);
    EXPECT_EQ(AppState.dataModified, 1);
    EXPECT_EQ(genat[9].pos[2], cartesianBefore) << "the generated atoms stay Cartesian";

    // A repeat gives the same atoms.
    messages.AnswerTo("remove symmetry?", MsgAnswer::Ok);
    ASSERT_TRUE(removesymmetry());
    EXPECT_EQ(ModelData.inputAtomCount, 32);
    EXPECT_NEAR(inputAtoms[13].x, -0.35, 1e-12);
}
