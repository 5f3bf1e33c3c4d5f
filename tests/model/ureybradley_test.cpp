// Urey-Bradley helpers: fcon numbers against the force-constant table, list lines, ligand
// count, clamps, selections, removal, the copy for Cancel and the bonds derived from angles.
#include "model/ureybradley.h"

#include "base/modeldata.h"
#include "model/fcontable.h"
#include "model/forcefield_records.h"
#include "support/recorder.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <cstring>
#include <string>

namespace {

// addrecord appends a record and grows the array, the count and the capacity as needed; the ligand
// types are copied in order from the first slot on.
UbPolyhedronSpec& polyhedron(int32_t centre, int32_t cn, std::initializer_list<int32_t> ligands)
{
    UbPolyhedronSpec& p =
        addrecord(ubPolyhedra, ModelData.ubPolyhedronCount, ModelData.ubPolyhedronCapacity);
    p.centralType = centre;
    p.coordNumber = cn;
    int j = 0;
    for (int32_t t : ligands)
        p.ligandTypes[j++] = t;
    return p;
}

// Appends a U-B bond with its type pair, its distance window from dMin to dMax, and f and f'.
UbBondSpec& bond(int32_t t1, int32_t t2, double dMin, double dMax, double f, double fp)
{
    UbBondSpec& b = addrecord(ubBonds, ModelData.ubBondCount, ModelData.ubBondCapacity);
    b.type1 = t1;
    b.type2 = t2;
    b.dMin = dMin;
    b.dMax = dMax;
    b.f = f;
    b.fPrime = fp;
    return b;
}

// Appends an auto-angle spec with its two largest distances, its largest angle and its type
// triples, copied in by setitems.
AutoAngleSpec& angle(double d1, double d2, double angMax,
                     std::initializer_list<std::initializer_list<int32_t>> triples)
{
    AutoAngleSpec& a = addrecord(autoAngles, ModelData.autoAngleCount, ModelData.autoAngleCapacity);
    a.dMax1 = d1;
    a.dMax2 = d2;
    a.angMax = angMax;
    setitems(a.triples, a.count, a.capacity, triples);
    return a;
}

// Force-constant numbers are 1-based, so constant k is described by fconInfo[k - 1].
std::string label(int32_t fcon)
{
    return ModelData.fconInfo[fcon - 1].label;
}

class UbTest : public ::testing::Test {
protected:
    UbTest()
    {
        // A fixed factor gives the same radians in every derivation.
        ModelData.degToRad = 3.1415926536 / 180.0;
        // Angle specs with a distance of 0 or below use this length instead; with 3.5 and 3.5 at
        // 120 degrees, 3.5² + 3.5² + 3.5² gives 36.75, so the largest distance is about 6.062.
        ModelData.defaultMaxBondLength = 3.5;
        ubPolyhedronSelection = 0;
        ubBondSelection = 0;
    }
    ForceFieldGuard guard_;
    ScopedRecorder recorder_;
};

// Each number shown must be the row the table builder gives that constant.
TEST_F(UbTest, NumbersMatchTheForceConstantTableInEveryModel)
{
    angle(2, 2, 120, {{6, 8, 8}}); // one valence constant before the U-B block
    polyhedron(6, 4, {8, 8, 8, 8});
    polyhedron(7, 5, {8, 8, 8, 8, 8});
    polyhedron(9, 6, {8, 8, 8, 8, 8, 8});
    bond(8, 8, 0, 3.464, 0.1, 0.05);
    bond(8, 9, 1, 4, 0.2, 0.07);
    // In each mode, f' has its own row only when it is given, and a polyhedron of C.N. 5 owns a
    // kappa row only when f' comes from kappa.
    for (int32_t mode : {kUbFPrimeFromKappa, kUbFPrimeGiven, kUbFPrimeTenth}) {
        SCOPED_TRACE(mode);
        ModelData.ubFPrimeMode = mode;
        ASSERT_TRUE(buildfcontable());
        for (int32_t i = 0; i < 2; ++i) {
            // rfind with position 0 returns 0 only when the label starts with the prefix.
            EXPECT_EQ(label(ubfnumber(i)).rfind("U-B Bond f ", 0), 0u) << label(ubfnumber(i));
            EXPECT_EQ(fcons[ubfnumber(i) - 1].value, ubBonds[i].f);
            if (mode == kUbFPrimeGiven) {
                EXPECT_EQ(label(ubfprimenumber(i)).rfind("U-B Bond f'", 0), 0u);
                EXPECT_EQ(fcons[ubfprimenumber(i) - 1].value, ubBonds[i].fPrime);
            } else {
                EXPECT_EQ(ubfprimenumber(i), 0);
            }
        }
        for (int32_t i = 0; i < 3; ++i) {
            const int32_t k = ubkappanumber(i);
            // This mirrors the rule above: with f' from kappa every polyhedron owns a kappa row,
            // and in the other two modes C.N. 5 owns none.
            const bool owns = mode == kUbFPrimeFromKappa || ubPolyhedra[i].coordNumber != 5;
            if (!owns) {
                EXPECT_EQ(k, 0);
                continue;
            }
            ASSERT_GT(k, 0);
            ASSERT_LE(k, ModelData.fconCount);
            // The kappa row names its polyhedron, C.N. and central type after the kind word.
            int owner = 0, cn = 0, centre = 0;
            EXPECT_EQ(label(k).rfind("U-B kappa", 0), 0u) << label(k);
            // "U-B kappa" is nine characters long, so the three numbers are read from just after
            // it.
            ASSERT_EQ(std::sscanf(label(k).c_str() + 9, "%d %d %d", &owner, &cn, &centre), 3);
            EXPECT_EQ(owner, i + 1);
            EXPECT_EQ(cn, ubPolyhedra[i].coordNumber);
            EXPECT_EQ(centre, ubPolyhedra[i].centralType);
        }
    }
}

TEST_F(UbTest, NumbersFollowTheCurrentCountsAndVanishWithoutBonds)
{
    polyhedron(6, 4, {8, 8, 8, 8});
    // With no U-B bond the U-B block is empty, so the polyhedron gets no kappa number.
    EXPECT_EQ(ubkappanumber(0), 0); // no bond, no U-B rows
    bond(8, 8, 0, 3, 0.1, 0);
    // With one bond, its f takes row 1 and the polyhedron's kappa takes row 2.
    EXPECT_EQ(ubkappanumber(0), 2);
    // An auto-angle adds one valence constant ahead of the U-B block, so every U-B number moves up
    // by one: f from 1 to 2 and kappa from 2 to 3.
    angle(2, 2, 90, {{6, 8, 8}});
    EXPECT_EQ(ubfnumber(0), 2);
    EXPECT_EQ(ubkappanumber(0), 3);
}

TEST_F(UbTest, ListLines)
{
    // Five valence constants put the bond's f at row 6 and a given f' at row 7.
    for (int i = 0; i < 5; ++i) // five valence constants
        angle(2, 2, 120, {{6, 8, 8}});
    // sqrt(12) is shown to three decimals, as 3.464.
    bond(8, 8, 0, std::sqrt(12.0), 0.1, -0.3);
    polyhedron(26, 8, {1, 2, 3, 4, 5, 6, 7, 8});
    ModelData.ubFPrimeMode = kUbFPrimeFromKappa;
    // With f' from kappa, the bond's f' number is 0 and its f' column shows 0.00, not the stored
    // -0.3.
    EXPECT_EQ(ubbondline(0), "   1    6   0      8   8     0.000  3.464    0.10  0.00");
    EXPECT_EQ(ubpolyhedronline(0), "   1    7    26     8      1   2   3   4   5   6   7   8");
    ModelData.ubFPrimeMode = kUbFPrimeTenth;
    // In the tenth mode f' shows as -0.01, which is minus a tenth of f = 0.10.
    EXPECT_EQ(ubbondline(0), "   1    6   0      8   8     0.000  3.464    0.10 -0.01");
    EXPECT_EQ(ubpolyhedronline(0), "   1    0    26     8      1   2   3   4   5   6   7   8");
    ModelData.ubFPrimeMode = kUbFPrimeGiven;
    // Only in the given mode does f' get its own number, 7, and show the stored -0.30.
    EXPECT_EQ(ubbondline(0), "   1    6   7      8   8     0.000  3.464    0.10 -0.30");
    EXPECT_EQ(ubbondlines().size(), 1u);
    EXPECT_EQ(ubpolyhedronlines().size(), 1u);
}

TEST(UbHelpers, LigandCountClampsAndSelection)
{
    const struct {
        int32_t types[8];
        int32_t count;
    } ligands[] = {{{8, 8, 0, 8}, 2}, {{1, 2, 3, 4, 5, 6, 7, 8}, 8}, {{0, 5}, 0}};
    // Counting stops at the first 0: {8, 8, 0, 8} counts 2, {0, 5} counts 0, and eight non-zero
    // types count 8.
    for (const auto& c : ligands)
        EXPECT_EQ(ubligandcount(c.types), c.count);

    const struct {
        int32_t in, out;
    } exponents[] = {{0, 1}, {1, 1}, {9, 9}, {12, 12}, {20, 12}, {-3, 1}};
    // Exponents are held to 1 through 12: 0 and -3 become 1, and 20 becomes 12.
    for (const auto& c : exponents)
        EXPECT_EQ(clampubexponent(c.in), c.out) << c.in;
    const struct {
        double in, out;
    } d0s[] = {{0.1, 0.5}, {0.5, 0.5}, {3.0, 3.0}, {5.0, 5.0}, {9, 5.0}, {NAN, 0.5}};
    // d0 is held to 0.5 through 5.0, and NaN, which fails every comparison, comes out as 0.5.
    for (const auto& c : d0s)
        EXPECT_EQ(clampubd0(c.in), c.out) << c.in;

    const struct {
        int32_t selection, lines, out;
    } selections[] = {{-1, 3, -1}, {-4, 3, -1}, {2, 3, 2}, {3, 3, 0}, {0, 0, -1}, {5, 0, -1}};
    // A negative selection or an empty list gives -1; a selection at or past the last line goes
    // back to 0, so 3 of 3 gives 0.
    for (const auto& c : selections)
        EXPECT_EQ(clampubselection(c.selection, c.lines), c.out)
            << c.selection << " of " << c.lines;
}

TEST_F(UbTest, RemovalZeroesTheFreedSlot)
{
    polyhedron(1, 4, {});
    polyhedron(2, 4, {});
    // A mark in slot 10 of the last record shows whether the freed slot is zeroed after the
    // records shift down.
    polyhedron(3, 4, {}).ligandTypes[10] = 99;
    removeubpolyhedron(0);
    ASSERT_EQ(ModelData.ubPolyhedronCount, 2);
    EXPECT_EQ(ubPolyhedra[0].centralType, 2);
    EXPECT_EQ(ubPolyhedra[1].centralType, 3);
    // After the shift, index 2 is the freed slot and must hold zeros.
    EXPECT_EQ(ubPolyhedra[2].ligandTypes[10], 0);
    removeubpolyhedron(5); // outside: nothing
    EXPECT_EQ(ModelData.ubPolyhedronCount, 2);
    bond(1, 2, 0, 1, 0, 0).exponent = 11;
    removeubbond(0);
    EXPECT_EQ(ModelData.ubBondCount, 0);
    EXPECT_EQ(ubBonds[0].exponent, 0);
}

TEST_F(UbTest, SnapshotPutsArraysCountsAndSelectionsBack)
{
    polyhedron(6, 4, {8, 8, 8, 8});
    bond(8, 8, 0, 3, 0.1, 0.2);
    ubBondSelection = 0;
    // The snapshot is taken here, with one polyhedron, one bond and bond selection 0.
    const UbSnapshot saved;
    for (int i = 0; i < 30; ++i) // past the first growth
        bond(9, 9, 0, 1, 0, 0);
    ubPolyhedra[0].kappa = 5;
    removeubpolyhedron(0);
    ubBondSelection = 12;
    ubPolyhedronSelection = -1;
    // restore puts back the arrays, the counts and the selections as they were when the snapshot
    // was taken.
    saved.restore();
    ASSERT_EQ(ModelData.ubBondCount, 1);
    ASSERT_EQ(ModelData.ubPolyhedronCount, 1);
    EXPECT_EQ(ubBonds[0].fPrime, 0.2);
    // Slot 1, filled by the extra bonds, is zero again, so the restore brings back the whole array
    // and not just the count.
    EXPECT_EQ(ubBonds[1].type1, 0);
    EXPECT_EQ(ubPolyhedra[0].kappa, 0);
    EXPECT_EQ(ubPolyhedra[0].coordNumber, 4);
    EXPECT_EQ(ubBondSelection, 0);
    // The -1 set above is replaced by the saved polyhedron selection of 0.
    EXPECT_EQ(ubPolyhedronSelection, 0);
}

// Largest distances by the law of cosines, worked by hand: 2,2 at 120 -> sqrt(12); at 90 ->
// sqrt(8); default 3.5 at 120 -> sqrt(36.75); at 180 (no window) -> 7.
TEST_F(UbTest, DeriveFromAngles)
{
    const struct {
        double d1, d2, angMax, want;
    } cases[] = {{2, 2, 120, 3.464102}, {2, 2, 90, 2.828427}, {0, 0, 120, 6.062178},
                 {0, 0, 0, 7.000000},   {-1, 2, 0, 5.5}};
    // The last case uses 3.5 in place of -1, and angle 0 means no window, so the distance is 3.5 +
    // 2 = 5.5; for 0, 0, 0 it is 3.5 + 3.5 = 7.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.angMax);
        // A fresh guard for each case, so each derivation starts from an empty set of records.
        ForceFieldGuard inner;
        polyhedron(6, 4, {8, 8, 8, 8});
        // The triple's first type, 6, must match the polyhedron's central type; its outer types 8
        // and 9 become the bond's pair.
        angle(c.d1, c.d2, c.angMax, {{6, 8, 9}});
        ASSERT_TRUE(deriveubbonds());
        ASSERT_EQ(ModelData.ubBondCount, 1);
        const UbBondSpec& b = ubBonds[0];
        // The expected values have six decimals, so a tolerance of 5e-7 accepts only their
        // rounding.
        EXPECT_NEAR(b.dMax, c.want, 5e-7);
        EXPECT_EQ(b.type1, 8);
        EXPECT_EQ(b.type2, 9);
        EXPECT_EQ(b.dMin, 0);
        // A derived bond gets fixed starting values: f 0.1, f' -0.1, both refinable, exponent 6
        // and d0 1.0.
        EXPECT_EQ(b.f, 0.1);
        EXPECT_EQ(b.fPrime, -0.1);
        EXPECT_EQ(b.lsqF, 1);
        EXPECT_EQ(b.lsqFp, 1);
        EXPECT_EQ(b.dFactorMode, 0);
        EXPECT_EQ(b.exponent, 6);
        EXPECT_EQ(b.d0, 1.0);
    }
}

TEST_F(UbTest, DeriveMatchesCentresAndRepeatsPerPolyhedron)
{
    bond(1, 1, 0, 1, 0, 0).d0 = 4; // replaced
    bond(2, 2, 0, 1, 0, 0).exponent = 12;
    angle(2, 2, 120, {{6, 8, 8}, {7, 8, 9}, {6, 8, 10}});
    polyhedron(5, 4, {});
    ASSERT_TRUE(deriveubbonds());
    // Deriving replaces the earlier bonds, and with no polyhedron of central type 6 or 7, none are
    // made.
    EXPECT_EQ(ModelData.ubBondCount, 0); // no matching centre
    EXPECT_EQ(ubBonds[1].exponent, 0);   // the given-up slot is zeroed

    // Two polyhedra with central type 6 each match the two triples that start with 6, which gives
    // 2 × 2 = 4 bonds; the 7-8-9 triple matches neither.
    polyhedron(6, 4, {});
    polyhedron(6, 6, {});
    ASSERT_TRUE(deriveubbonds());
    ASSERT_EQ(ModelData.ubBondCount, 4);
    // The bonds come polyhedron by polyhedron, each in the order of the triples.
    const int32_t want[4][2] = {{8, 8}, {8, 10}, {8, 8}, {8, 10}};
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(ubBonds[i].type1, want[i][0]);
        EXPECT_EQ(ubBonds[i].type2, want[i][1]);
    }
}

} // namespace
