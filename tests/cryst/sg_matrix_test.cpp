// Seitz-matrix arithmetic, rotation identification and the group closure with its lattice and
// inversion bookkeeping.
#include "cryst/sginfo.h"
#include "sg_testing.h"

#include <gtest/gtest.h>

#include <array>
#include <cstring>

namespace {

// memcpy copies exactly `sizeof s.R` bytes, so it depends on R being nine ints laid out like Rot.
// Every field is then set, so no zero-fill is needed.
SeitzMx Make(const Rot& r, int t0, int t1, int t2)
{
    SeitzMx s;
    std::memcpy(s.R, r.data(), sizeof s.R);
    s.T[0] = t0;
    s.T[1] = t1;
    s.T[2] = t2;
    return s;
}

} // namespace

// SeitzMxProduct(out, A, B) gives A after B. Worked case: 4z maps (x,y,z) to (-y,x,z), so the
// translation (6,0,0) becomes (0,6,0), and the rotation part is 4z unchanged.
TEST(SeitzArithmetic, ProductAppliesRightOperandFirst)
{
    // 4z after (x+1/2, y, z): x -> (x + 1/2) -> -y, x + 1/2, z
    SeitzMx out;
    SeitzMxProduct(out, Make(k4z, 0, 0, 0), Make(kUnit, 6, 0, 0));
    int expectR[9] = {0, -1, 0, 1, 0, 0, 0, 0, 1};
    EXPECT_EQ(std::memcmp(out.R, expectR, sizeof expectR), 0);
    EXPECT_EQ(out.T[0], 0);
    EXPECT_EQ(out.T[1], 6);
    EXPECT_EQ(out.T[2], 0);
    // and the other way round: -y + 1/2, x, z; negative translations wrap into 0..11
    SeitzMxProduct(out, Make(kUnit, 6, 0, 0), Make(k4z, 0, 0, 0));
    EXPECT_EQ(out.T[0], 6);
    SeitzMxProduct(out, Make(k2z, 0, 0, 0), Make(kUnit, 3, 1, 0));
    EXPECT_EQ(out.T[0], 9);
    EXPECT_EQ(out.T[1], 11);
}

TEST(SeitzArithmetic, ModuloAdjointDeterminant)
{
    // The result lies in 0..m-1 for negative input: -1 gives 11 and -12 gives 0. A modulus of 0
    // returns the value unchanged.
    EXPECT_EQ(PositiveModulo(-1, 12), 11);
    EXPECT_EQ(PositiveModulo(-12, 12), 0);
    EXPECT_EQ(PositiveModulo(25, 12), 1);
    EXPECT_EQ(PositiveModulo(-5, 0), -5);
    int adj[9];
    // For 4z (determinant 1) the adjoint equals the inverse, (y,-x,z).
    AdjointRotMx(k4z.data(), adj);
    int inv4[9] = {0, 1, 0, -1, 0, 0, 0, 0, 1};
    EXPECT_EQ(std::memcmp(adj, inv4, sizeof adj), 0);
    EXPECT_EQ(RotMxDeterminant(kInv.data()), -1);
    int twice[9] = {2, 0, 0, 0, 1, 0, 0, 0, 1};
    // A scaled diagonal matrix has determinant 2, and RotationType gives 0 for it, the same as for
    // an unrecognised matrix.
    EXPECT_EQ(RotMxDeterminant(twice), 2);
    EXPECT_EQ(RotationType(twice), 0);
}

TEST(RotationIdentification, KindsAxesAndCodes)
{
    struct {
        const char* name;
        Rot r;
        int order, inverse, refAxis, dirCode;
        int ev[3];
    } cases[] = {
        {"identity", kUnit, 1, 0, 'o', '.', {0, 0, 0}},
        {"inversion", kInv, -1, 0, 'o', '.', {0, 0, 0}},
        {"2z", k2z, 2, 0, 'z', '=', {0, 0, 1}},
        {"2x", {1, 0, 0, 0, -1, 0, 0, 0, -1}, 2, 0, 'x', '=', {1, 0, 0}},
        {"2y", {-1, 0, 0, 0, 1, 0, 0, 0, -1}, 2, 0, 'y', '=', {0, 1, 0}},
        {"mirror z", {1, 0, 0, 0, 1, 0, 0, 0, -1}, -2, 0, 'z', '=', {0, 0, 1}},
        {"2 along 110", {0, 1, 0, 1, 0, 0, 0, 0, -1}, 2, 0, 'z', '"', {1, 1, 0}},
        {"2 along 1-10", {0, -1, 0, -1, 0, 0, 0, 0, -1}, 2, 0, 'z', '\'', {1, -1, 0}},
        {"2 along hex a", {1, -1, 0, 0, -1, 0, 0, 0, -1}, 2, 0, 'z', '=', {1, 0, 0}},
        {"3z", {0, -1, 0, 1, -1, 0, 0, 0, 1}, 3, 0, 'z', '=', {0, 0, 1}},
        {"3z inverse", {-1, 1, 0, -1, 0, 0, 0, 0, 1}, 3, 1, 'z', '=', {0, 0, 1}},
        {"3 along 111", {0, 0, 1, 1, 0, 0, 0, 1, 0}, 3, 0, 'o', '*', {1, 1, 1}},
        {"3 along -111 inverse", {0, 0, -1, -1, 0, 0, 0, 1, 0}, 3, 1, 'o', '*', {-1, 1, 1}},
        {"3 along -111", {0, -1, 0, 0, 0, 1, -1, 0, 0}, 3, 0, 'o', '*', {-1, 1, 1}},
        {"-3 along 111", {0, 0, -1, -1, 0, 0, 0, -1, 0}, -3, 0, 'o', '*', {1, 1, 1}},
        {"4z", k4z, 4, 0, 'z', '=', {0, 0, 1}},
        {"4z inverse", {0, 1, 0, -1, 0, 0, 0, 0, 1}, 4, 1, 'z', '=', {0, 0, 1}},
        {"4x", {1, 0, 0, 0, 0, -1, 0, 1, 0}, 4, 0, 'x', '=', {1, 0, 0}},
        {"-4z", {0, 1, 0, -1, 0, 0, 0, 0, -1}, -4, 0, 'z', '=', {0, 0, 1}},
        {"6z", {1, -1, 0, 1, 0, 0, 0, 0, 1}, 6, 0, 'z', '=', {0, 0, 1}},
        {"-6z", {-1, 1, 0, -1, 0, 0, 0, 0, -1}, -6, 0, 'z', '=', {0, 0, 1}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        RotMxInfo info;
        // The return value equals info.order, which is negative for improper operations. inverse
        // is 1 for the opposite sense of a 3- or 4-fold. refAxis is 'x', 'y' or 'z', or 'o' for 1,
        // -1 and the body diagonals. dirCode is '.' for 1 and -1, '=' for a principal axis, '"'
        // for [110], '\'' for [1-10] and '*' for the diagonals.
        EXPECT_EQ(GetRotMxInfo(c.r.data(), &info), c.order);
        EXPECT_EQ(info.order, c.order);
        EXPECT_EQ(info.inverse, c.inverse);
        EXPECT_EQ(info.refAxis, c.refAxis);
        EXPECT_EQ(info.dirCode, c.dirCode);
        EXPECT_EQ(info.eigenVector[0], c.ev[0]);
        EXPECT_EQ(info.eigenVector[1], c.ev[1]);
        EXPECT_EQ(info.eigenVector[2], c.ev[2]);
        // the eigenvector is the axis: R v = v for the proper part
        int proper[9], v[3];
        // Improper operations are negated to their proper part, so that for a mirror or a -4 the
        // axis still satisfies R v = v.
        for (int i = 0; i < 9; i++)
            proper[i] = c.order > 0 ? c.r[i] : -c.r[i];
        RotateVector(v, proper, info.eigenVector, 0);
        EXPECT_TRUE(v[0] == c.ev[0] && v[1] == c.ev[1] && v[2] == c.ev[2]);
    }
}

TEST(RotationIdentification, NonCrystallographicMatricesGiveZero)
{
    struct {
        const char* name;
        Rot r;
    } cases[] = {
        // 6z times 4x: det 1, trace 1, a fourfold that no setting of the table has
        {"6z 4x", {1, 0, 1, 1, 0, 0, 0, 1, 0}},
        {"shear", {1, 1, 0, 0, 1, 0, 0, 0, 1}}, // det 1, trace 3 like the identity
        {"scaled", {2, 0, 0, 0, 1, 0, 0, 0, 1}},
        {"zero", {0, 0, 0, 0, 0, 0, 0, 0, 0}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        RotMxInfo info;
        // order is preset to 99 to show that a refused matrix also writes 0 into info. The second
        // call shows a null info pointer is accepted.
        info.order = 99;
        EXPECT_EQ(GetRotMxInfo(c.r.data(), &info), 0);
        EXPECT_EQ(info.order, 0);
        EXPECT_EQ(GetRotMxInfo(c.r.data(), nullptr), 0);
    }
}

// ---------------------------------------------------------------------------------------------
// CLOSURE, LATTICE AND INVERSION
// ---------------------------------------------------------------------------------------------

TEST(GroupClosure, GeneratesWholeCyclicGroup)
{
    SgInfo sg;
    ResetSgInfo(sg);
    // A 4_1 generator (z shift 3/12) is closed to its whole cyclic group, with the identity stored
    // first. The square is a twofold with z = 6, so adding 2z with 6 below is a duplicate and
    // leaves the count at 4.
    ASSERT_EQ(Add2ListSeitzMx(sg, Make(k4z, 0, 0, 3)), 0);
    EXPECT_EQ(sg.listCount, 4); // 1, 41, 2 with 1/2, 4 with 3/4
    EXPECT_EQ(sg.listSeitzMx[0].R[0], 1);
    // adding an element already present changes nothing
    ASSERT_EQ(Add2ListSeitzMx(sg, Make(k2z, 0, 0, 6)), 0);
    EXPECT_EQ(sg.listCount, 4);
    // every product of two entries is in the list
    for (int a = 0; a < sg.listCount; a++)
        for (int b = 0; b < sg.listCount; b++) {
            SeitzMx p;
            SeitzMxProduct(p, sg.listSeitzMx[a], sg.listSeitzMx[b]);
            bool found = false;
            for (int c = 0; c < sg.listCount; c++)
                found = found || SameSeitzMxModLattice(*sg.lattice, p, sg.listSeitzMx[c]) == 0;
            EXPECT_TRUE(found) << a << " x " << b;
        }
}

TEST(GroupClosure, TranslationsWidenOrRejectTheLattice)
{
    struct {
        int t[3];
        char lattice; // 0: rejected
    } cases[] = {
        {{6, 6, 0}, 'C'}, {{0, 6, 6}, 'A'}, {{6, 0, 6}, 'B'}, {{6, 6, 6}, 'I'},
        {{8, 4, 4}, 'R'}, {{4, 8, 8}, 'R'}, {{4, 4, 8}, 'S'}, {{4, 8, 4}, 'T'},
        {{0, 0, 4}, 0},   {{6, 0, 0}, 0},   {{3, 3, 3}, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.t[0] << " " << c.t[1] << " " << c.t[2]);
        SgInfo sg;
        ResetSgInfo(sg);
        // A pure translation is accepted only when it is a centring vector of some lattice. For
        // example (8,4,4) and its double (4,8,8) both give R, while (0,0,4), (6,0,0) and (3,3,3)
        // return -1 with an error. An accepted widening leaves latticeTrStatus at -1.
        int rc = Add2ListSeitzMx(sg, Make(kUnit, c.t[0], c.t[1], c.t[2]));
        if (c.lattice) {
            EXPECT_EQ(rc, 0);
            EXPECT_EQ(sg.lattice->code, c.lattice);
            EXPECT_EQ(sg.latticeTrStatus, -1);
        } else {
            EXPECT_EQ(rc, -1);
            EXPECT_EQ(sg.error.text, "Error: Illegal lattice translation");
        }
    }
    // C widens to F with a second centring; F takes no more
    SgInfo sg;
    ResetSgInfo(sg);
    ASSERT_EQ(Add2ListSeitzMx(sg, Make(kUnit, 6, 6, 0)), 0);
    // Two different face centrings together widen C to F. F then refuses the body centring
    // (6,6,6).
    ASSERT_EQ(Add2ListSeitzMx(sg, Make(kUnit, 0, 6, 6)), 0);
    EXPECT_EQ(sg.lattice->code, 'F');
    EXPECT_EQ(Add2ListSeitzMx(sg, Make(kUnit, 6, 6, 6)), -1);
}

TEST(GroupClosure, InversionBookkeeping)
{
    SgInfo sg;
    ResetSgInfo(sg);
    // An inversion with a translation is recorded through inversionOffOrigin, not centric, and it
    // does not change the lattice.
    ASSERT_EQ(Add2ListSeitzMx(sg, Make(kInv, 6, 0, 0)), 0);
    EXPECT_EQ(sg.centric, 0);
    EXPECT_EQ(sg.inversionOffOrigin, 1);
    EXPECT_EQ(sg.lattice->code, 'P'); // an inversion off the origin never widens the lattice

    ResetSgInfo(sg);
    // AddInversion stores -1 at the origin, so the list becomes identity plus inversion and
    // centric becomes 1.
    ASSERT_EQ(AddInversion(sg), 0);
    EXPECT_EQ(sg.centric, 1);
    EXPECT_EQ(sg.listCount, 2);
    // with the inversion at the origin, a second one off it implies the translation 1/2 0 0
    EXPECT_EQ(Add2ListSeitzMx(sg, Make(kInv, 6, 0, 0)), -1);
    EXPECT_EQ(sg.error.text, "Error: Illegal lattice translation");

    // ... unless the lattice takes that translation
    ResetSgInfo(sg);
    ASSERT_EQ(AddInversion(sg), 0);
    ASSERT_EQ(Add2ListSeitzMx(sg, Make(kInv, 6, 6, 0)), 0);
    EXPECT_EQ(sg.lattice->code, 'C');
}

TEST(GroupClosure, FullListReportsByCapacity)
{
    SgInfo sg;
    ResetSgInfo(sg);
    // A sixfold needs six entries, so a capacity of 4 makes the closure stop with the allocation
    // error.
    sg.listCapacity = 4;
    ReadHallSymbol("P 6", sg);
    EXPECT_EQ(sg.error.text, "Internal Error: Allocated space for ListSeitzMx too small");

    // 192 is the largest group; F m -3 m fills the list exactly
    ResetSgInfo(sg);
    sg.listCapacity = SgListCapacity;
    ReadHallSymbol("-F 4 2 3", sg);
    EXPECT_FALSE(sg.error.pending()) << sg.error.text;
    EXPECT_EQ(sg.listCount, 192);
}

TEST(GroupClosure, IllegalListEntryIsReported)
{
    SgInfo sg;
    ResetSgInfo(sg);
    ReadHallSymbol("P 2", sg);
    ASSERT_EQ(sg.listCount, 2);
    int bad[9] = {1, 1, 0, 0, 1, 0, 0, 0, 1};
    // Entry 1 is overwritten with a shear and its stored order cleared. RotMxInfoAt must then
    // identify the matrix afresh, and on failure it returns null and sets the list error.
    std::memcpy(sg.listSeitzMx[1].R, bad, sizeof bad);
    sg.listRotMxInfo[1].order = 0; // no stored description
    RotMxInfo buffer;
    EXPECT_EQ(RotMxInfoAt(sg, 1, buffer), nullptr);
    EXPECT_EQ(sg.error.text, "Error: Illegal SeitzMx in list");
}

TEST(GroupClosure, NewRecordIsReady)
{
    // A default-constructed record already matches the reset state: empty list, lattice P, full
    // capacity.
    SgInfo sg; // no ResetSgInfo: a new record starts empty on lattice P
    EXPECT_EQ(sg.lattice->code, 'P');
    EXPECT_EQ(sg.listCount, 0);
    EXPECT_EQ(sg.listCapacity, SgListCapacity);
    ASSERT_EQ(Add2ListSeitzMx(sg, Make(k2z, 0, 0, 6)), 0);
    EXPECT_EQ(sg.listCount, 2);
    // AddInversion doubles the copy from 2 to 4 entries while the original keeps 2, so the list
    // lives inside the record.
    SgInfo copy = sg; // records are values: a copy is independent
    ASSERT_EQ(AddInversion(copy), 0);
    EXPECT_EQ(copy.listCount, 4);
    EXPECT_EQ(sg.listCount, 2);
}
