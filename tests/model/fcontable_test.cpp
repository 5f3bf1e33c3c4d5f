// The force-constant table: numbering order, labels, Urey-Bradley models, capacity, copy-back.
#include "model/fcontable.h"

#include "base/modeldata.h"
#include "model/forcefield_records.h"
#include "support/recorder.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Local helper: one auto bond record with one type pair and a polar value of a tenth of the force;
// for example, 4.0 gives the 0.4 that the second row's value2 is checked against.
AutoBondSpec& autobond(double force, int32_t t1, int32_t t2)
{
    AutoBondSpec& b = addrecord(autoBonds, ModelData.autoBondCount, ModelData.autoBondCapacity);
    b.force = force;
    b.polar = force / 10;
    setitems(b.pairs, b.count, b.capacity, {{t1, t2}});
    return b;
}

// Three U-B bonds and polyhedra of coordination numbers 4, 3 and 6.
void ubfield(int32_t model)
{
    ModelData.ubFPrimeMode = model;
    const int32_t cn[3] = {4, 3, 6};
    // Per index i: bond types 8 and 10+i, f of 0.1, 0.2, 0.3 and f' of -0.01, -0.02, -0.03;
    // polyhedra around type 26 with ligand 7+i, kappa 0.5, 1.5, 2.5 and lsq flags 0, 1, 2.
    for (int i = 0; i < 3; ++i) {
        UbBondSpec& b = addrecord(ubBonds, ModelData.ubBondCount, ModelData.ubBondCapacity);
        b.type1 = 8;
        b.type2 = 10 + i;
        b.f = 0.1 * (i + 1);
        b.fPrime = -0.01 * (i + 1);
        b.lsqF = 1;
        b.lsqFp = 0;
        UbPolyhedronSpec& p =
            addrecord(ubPolyhedra, ModelData.ubPolyhedronCount, ModelData.ubPolyhedronCapacity);
        p.centralType = 26;
        p.coordNumber = cn[i];
        p.ligandTypes[0] = 7 + i;
        p.kappa = 0.5 + i;
        p.lsq = i;
    }
}

std::vector<std::string> labels()
{
    std::vector<std::string> out;
    // Reads fconTotal rows, which also counts the interaction rows that fconCount leaves out.
    for (int32_t r = 0; r < ModelData.fconTotal; ++r)
        out.push_back(ModelData.fconInfo[r].label);
    return out;
}

} // namespace

TEST(ForceConstantTable, EmptyForceFieldLeavesTheTablesUnallocated)
{
    ForceFieldGuard guard;
    // An empty force field still builds successfully but allocates neither table.
    EXPECT_TRUE(buildfcontable());
    EXPECT_EQ(ModelData.fconCount, 0);
    EXPECT_EQ(ModelData.fconTotal, 0);
    EXPECT_EQ(fcons, nullptr);
    EXPECT_EQ(ModelData.fconInfo, nullptr);
}

TEST(ForceConstantTable, BondsThenManualAngleThenInteraction)
{
    ForceFieldGuard guard;
    autobond(5.0, 6, 8);
    autobond(4.0, -6, 1);
    ManAngleSpec& a = addrecord(manAngles, ModelData.manAngleCount, ModelData.manAngleCapacity);
    a.force = 0.7;
    a.lsq = 1;
    setitems(a.triples, a.count, a.capacity, {{12, 3, 45}, {1, 2, 3}});
    AutoInteractionSpec& s =
        addrecord(autoInteractions, ModelData.autoInteractionCount,
                  ModelData.autoInteractionCapacity);
    s.force = 0.2;
    s.lsq = 1;
    s.count = 1;
    ASSERT_TRUE(growrecords(s.items, s.capacity, 1));
    s.items[0] = InteractionItem{0, 1, 3, 6, 0};

    // Expected rows: the two bonds; one row for the manual angle spec, though it holds two
    // triples, with its label showing the first; and the interaction row, counted in fconTotal but
    // not in fconCount.
    ASSERT_TRUE(buildfcontable());
    EXPECT_EQ(ModelData.fconCount, 3);
    EXPECT_EQ(ModelData.fconTotal, 4);
    // fcon numbers are 1-based, while fcons and fconInfo are indexed from 0.
    EXPECT_EQ(autoBonds[0].fcon, 1);
    EXPECT_EQ(autoBonds[1].fcon, 2);
    EXPECT_EQ(manAngles[0].fcon, 3);
    EXPECT_DOUBLE_EQ(fcons[1].value, 4.0);
    EXPECT_DOUBLE_EQ(fcons[1].value2, 0.4);
    EXPECT_DOUBLE_EQ(fcons[2].value, 0.7);
    EXPECT_EQ(ModelData.fconInfo[2].lsq, 1);
    const std::vector<std::string> expected = {
        "Bond           6   8   0   0",
        "Bond          -6   1   0   0",
        "AngleM        12   3  45   0",
        "Interaction    1   3   6   0",
    };
    EXPECT_EQ(labels(), expected);
}

TEST(ForceConstantTable, EveryBlockInItsFixedOrder)
{
    ForceFieldGuard guard;
    ModelData.ubFPrimeMode = kUbFPrimeGiven;
    autobond(1.0, 1, 2);
    ManBondSpec& mb = addrecord(manBonds, ModelData.manBondCount, ModelData.manBondCapacity);
    mb.force = 2.0;
    setitems(mb.pairs, mb.count, mb.capacity, {{3, 4}});
    AutoAngleSpec& aa = addrecord(autoAngles, ModelData.autoAngleCount, ModelData.autoAngleCapacity);
    aa.force = 3.0;
    setitems(aa.triples, aa.count, aa.capacity, {{5, 6, 7}});
    ManAngleSpec& ma = addrecord(manAngles, ModelData.manAngleCount, ModelData.manAngleCapacity);
    ma.force = 4.0; // no items: label numbers 0
    AutoTauSpec& at = addrecord(autoTaus, ModelData.autoTauCount, ModelData.autoTauCapacity);
    at.force = 5.0;
    setitems(at.quads, at.count, at.capacity, {{1, 2, 3, 4}});
    ManTauSpec& mt = addrecord(manTaus, ModelData.manTauCount, ModelData.manTauCapacity);
    mt.force = 6.0;
    setitems(mt.quads, mt.count, mt.capacity, {{5, 6, 7, 8}});
    AutoPsiSpec& ap = addrecord(autoPsis, ModelData.autoPsiCount, ModelData.autoPsiCapacity);
    ap.force = 7.0;
    setitems(ap.quads, ap.count, ap.capacity, {{9, 10, 11, 12}});
    ManPsiSpec& mp = addrecord(manPsis, ModelData.manPsiCount, ModelData.manPsiCapacity);
    mp.force = 8.0;
    setitems(mp.quads, mp.count, mp.capacity, {{13, 14, 15, 16}});
    UbBondSpec& ub = addrecord(ubBonds, ModelData.ubBondCount, ModelData.ubBondCapacity);
    ub.type1 = 8;
    ub.type2 = 9;
    ub.f = 9.0;
    ub.fPrime = 10.0;
    UbPolyhedronSpec& ph =
        addrecord(ubPolyhedra, ModelData.ubPolyhedronCount, ModelData.ubPolyhedronCapacity);
    ph.coordNumber = 4;
    ph.centralType = 26;
    ph.ligandTypes[0] = 8;
    ph.kappa = 11.0;
    ManInteractionSpec& mi =
        addrecord(manInteractions, ModelData.manInteractionCount, ModelData.manInteractionCapacity);
    mi.count = 1;
    mi.pairs[0][0] = 17;
    mi.pairs[0][1] = 18;

    ASSERT_TRUE(buildfcontable());
    ASSERT_EQ(ModelData.fconCount, 11);
    ASSERT_EQ(ModelData.fconTotal, 12);
    // The bookkeeping counts match one record per block: eight valence rows, one U-B bond and one
    // polyhedron.
    EXPECT_EQ(ModelData.valenceFconCount, 8);
    EXPECT_EQ(ModelData.ubFconEnd, 9);
    EXPECT_EQ(ModelData.ubFPrimeOffset, 1);
    EXPECT_EQ(ModelData.kappaCount, 1);
    // Each block gets one spec whose force equals its position, so values 1 to 11 prove the order:
    // auto and manual bonds, angles, torsions and psi, then U-B f, f' and kappa. The manual
    // interaction comes last and appears only in fconTotal.
    for (int r = 0; r < 11; ++r)
        EXPECT_DOUBLE_EQ(fcons[r].value, r + 1.0) << "row " << r;
    EXPECT_DOUBLE_EQ(fcons[8].value2, 10.0); // f' carried beside f
    const std::vector<std::string> expected = {
        "Bond           1   2   0   0", "BondM          3   4   0   0",
        "Angle          5   6   7   0", "AngleM         0   0   0   0",
        "Tau            1   2   3   4", "TauM           5   6   7   8",
        "Psi            9  10  11  12", "PsiM          13  14  15  16",
        "U-B Bond f     8   9   0   0", "U-B Bond f'    8   9   0   0",
        "U-B kappa      1   4  26   8", "Inter- Man.   17  18   0   0",
    };
    EXPECT_EQ(labels(), expected);
    // The manual psi spec is the eighth row, so its fcon is 8.
    EXPECT_EQ(manPsis[0].fcon, 8);
}

struct UbModelCase {
    const char* name;
    int32_t model;
    int32_t fconCount;
    std::vector<std::string> ubLabels;
};

TEST(ForceConstantTable, UreyBradleyRowsFollowTheModel)
{
    // Row counts per model: model 2 has three f rows, three f' rows and kappas for only the 4- and
    // 6-coordinate polyhedra (3+3+2 = 8); model 1 has f plus all three kappas (6); model 3 has f
    // plus two kappas (5).
    const UbModelCase cases[] = {
        {"model 2: f, f', kappa of the 4- and 6-coordinate polyhedra", kUbFPrimeGiven, 8,
         {"U-B Bond f     8  10   0   0", "U-B Bond f     8  11   0   0",
          "U-B Bond f     8  12   0   0", "U-B Bond f'    8  10   0   0",
          "U-B Bond f'    8  11   0   0", "U-B Bond f'    8  12   0   0",
          "U-B kappa      1   4  26   7", "U-B kappa      3   6  26   9"}},
        {"model 1: f and a kappa for every polyhedron", kUbFPrimeFromKappa, 6,
         {"U-B Bond f     8  10   0   0", "U-B Bond f     8  11   0   0",
          "U-B Bond f     8  12   0   0", "U-B kappa      1   4  26   7",
          "U-B kappa      2   3  26   8", "U-B kappa      3   6  26   9"}},
        {"model 3: f and the 4- and 6-coordinate kappas", kUbFPrimeTenth, 5,
         {"U-B Bond f     8  10   0   0", "U-B Bond f     8  11   0   0",
          "U-B Bond f     8  12   0   0", "U-B kappa      1   4  26   7",
          "U-B kappa      3   6  26   9"}},
    };
    for (const UbModelCase& c : cases) {
        SCOPED_TRACE(c.name);
        // A fresh guard per case empties the force field and the tables before the next model is
        // built.
        ForceFieldGuard guard;
        ubfield(c.model);
        ASSERT_TRUE(buildfcontable());
        EXPECT_EQ(ModelData.fconCount, c.fconCount);
        EXPECT_EQ(ModelData.fconTotal, c.fconCount);
        EXPECT_EQ(labels(), c.ubLabels);
        EXPECT_EQ(ModelData.ubForceCount, 3);
        // Kappa rows carry their polyhedron's kappa and flag.
        const int32_t firstKappa = ModelData.fconCount - ModelData.kappaCount;
        // The last row's value is compared with the kappa of the polyhedron found through the
        // 1-based kappaSlot of polyhedron kappaCount - 1.
        const int owner = ubPolyhedra[ModelData.kappaCount - 1].kappaSlot - 1;
        EXPECT_DOUBLE_EQ(fcons[ModelData.fconCount - 1].value, ubPolyhedra[owner].kappa);
        // In each model the first kappa row belongs to polyhedron 0, whose lsq flag ubfield set to
        // 0.
        EXPECT_EQ(ModelData.fconInfo[firstKappa].lsq, 0);
    }
}

TEST(ForceConstantTable, PolyhedraWithoutLigandBondsGiveNoRows)
{
    ForceFieldGuard guard;
    ubfield(kUbFPrimeFromKappa);
    // With no U-B bonds counted, the polyhedra give no kappa rows either; only countfcons runs, so
    // no table is built.
    ModelData.ubBondCount = 0; // records stay allocated; none counted
    countfcons();
    EXPECT_EQ(ModelData.fconCount, 0);
    EXPECT_EQ(ModelData.kappaCount, 0);
}

TEST(ForceConstantTable, GrowsTwentyAboveTheCountAndNeverShrinks)
{
    ForceFieldGuard guard;
    for (int i = 0; i < 10; ++i)
        autobond(1.0, 1, 1);
    // Capacity 0 forces a fresh allocation, so 10 rows give a capacity of 10 + 20 = 30.
    ModelData.fconCapacity = 0;
    ASSERT_TRUE(buildfcontable());
    EXPECT_EQ(ModelData.fconCapacity, 30);
    // A table of exactly 10 rows, then an 11th constant.
    freerecords(fcons);
    // Replaces the table with one of exactly 10 zeroed rows, so the next build finds it full yet
    // large enough and keeps capacity 10.
    fcons = static_cast<FconEntry*>(std::calloc(10, sizeof(FconEntry)));
    ModelData.fconCapacity = 10;
    ASSERT_TRUE(buildfcontable());
    EXPECT_EQ(ModelData.fconCapacity, 10);
    autobond(1.0, 1, 1);
    ASSERT_TRUE(buildfcontable());
    // Eleven rows no longer fit in 10, so capacity becomes 11 + 20 = 31; dropping back to 2 bonds
    // keeps it at 31.
    EXPECT_EQ(ModelData.fconCapacity, 31);
    ModelData.autoBondCount = 2;
    ASSERT_TRUE(buildfcontable());
    EXPECT_EQ(ModelData.fconCapacity, 31);
}

TEST(ForceConstantTable, CopyBackCarriesValuesAndOnRequestFlags)
{
    ForceFieldGuard guard;
    autobond(5.0, 6, 8).lsq = 1;
    AutoTauSpec& t = addrecord(autoTaus, ModelData.autoTauCount, ModelData.autoTauCapacity);
    t.force = 0.1;
    t.lsq = 1;
    ubfield(kUbFPrimeGiven);
    // Rows: the bond, the tau, three U-B f rows, three f' rows, and two kappa rows for the 4- and
    // 6-coordinate polyhedra.
    ASSERT_TRUE(buildfcontable());
    // A refinement changes the table: every value + 100, every flag 0.
    for (int32_t r = 0; r < ModelData.fconCount; ++r) {
        fcons[r].value += 100;
        fcons[r].value2 += 100;
        ModelData.fconInfo[r].lsq = 0;
    }
    // Two valence rows and three f rows come before the f' rows, so this is row 6, the f' row of
    // the second U-B bond, as the label check confirms.
    const int32_t fPrimeRow = ModelData.valenceFconCount + ModelData.ubFPrimeOffset + 1;
    ASSERT_STREQ(ModelData.fconInfo[fPrimeRow].label, "U-B Bond f'    8  11   0   0");
    fcons[fPrimeRow].value = 51.0;
    // Without flags, the values come back (bond force 105, polar 100.5, tau 100.1, f 100.2), and
    // f' comes from the f row's second value, -0.02 + 100 = 99.98. The lsq flags and kappas stay
    // as they were.
    copyfconsback(0);
    EXPECT_DOUBLE_EQ(autoBonds[0].force, 105.0);
    EXPECT_DOUBLE_EQ(autoBonds[0].polar, 100.5);
    EXPECT_DOUBLE_EQ(autoTaus[0].force, 100.1);
    EXPECT_DOUBLE_EQ(ubBonds[1].f, 100.2);
    EXPECT_DOUBLE_EQ(ubBonds[1].fPrime, 100.0 - 0.02); // from the f row's second value
    EXPECT_EQ(autoBonds[0].lsq, 1);
    EXPECT_EQ(ubBonds[1].lsqF, 1);
    EXPECT_DOUBLE_EQ(ubPolyhedra[2].kappa, 2.5); // kappa only goes back with the flags

    // With flags, the zeroed lsq flags are copied too, f' takes its own row's 51, and each kappa
    // that has a row gets it back: 0.5 + 100 and 2.5 + 100.
    copyfconsback(1);
    EXPECT_EQ(autoBonds[0].lsq, 0);
    EXPECT_EQ(autoTaus[0].lsq, 0);
    EXPECT_EQ(ubBonds[1].lsqF, 0);
    // Model 2: with the flags, f' comes from its own row.
    EXPECT_DOUBLE_EQ(ubBonds[1].fPrime, 51.0);
    EXPECT_DOUBLE_EQ(ubPolyhedra[0].kappa, 100.5);
    EXPECT_DOUBLE_EQ(ubPolyhedra[2].kappa, 102.5);
    EXPECT_DOUBLE_EQ(ubPolyhedra[1].kappa, 1.5); // 3-coordinate: no kappa row under model 2
    EXPECT_EQ(ubPolyhedra[2].lsq, 0);
}
