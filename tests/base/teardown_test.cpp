// Data-set teardown and clearing: everything released, pointers null, counts and capacities
// 0, safe to run twice. (Leaks show up in the sanitizer build.)
#include "base/teardown.h"

#include "base/appstate.h"
#include "base/clearing.h"
#include "base/coreservices.h"
#include "base/modeldata.h"
#include "model/fcontable.h"
#include "model/forcefield_records.h"
#include "support/recorder.h"
#include "support/services.h"

#include <gtest/gtest.h>

#include <cstdlib>

namespace {

template <class T>
T* block(size_t n)
{
    // Zeroed storage for n elements, handed to the data set for the teardown functions to release.
    return static_cast<T*>(std::calloc(n, sizeof(T)));
}

// Fills every kind of the force field, with an item list left in a slot beyond a count.
void fullforcefield()
{
    // Each kind of the force field gets one record, with one item list filled through setitems.
    AutoBondSpec& b = addrecord(autoBonds, ModelData.autoBondCount, ModelData.autoBondCapacity);
    setitems(b.pairs, b.count, b.capacity, {{1, 2}});
    ManBondSpec& mb = addrecord(manBonds, ModelData.manBondCount, ModelData.manBondCapacity);
    setitems(mb.pairs, mb.count, mb.capacity, {{1, 2}});
    AutoAngleSpec& aa = addrecord(autoAngles, ModelData.autoAngleCount, ModelData.autoAngleCapacity);
    setitems(aa.triples, aa.count, aa.capacity, {{1, 2, 3}});
    ManAngleSpec& ma = addrecord(manAngles, ModelData.manAngleCount, ModelData.manAngleCapacity);
    setitems(ma.triples, ma.count, ma.capacity, {{1, 2, 3}});
    AutoTauSpec& at = addrecord(autoTaus, ModelData.autoTauCount, ModelData.autoTauCapacity);
    setitems(at.quads, at.count, at.capacity, {{1, 2, 3, 4}});
    ManTauSpec& mt = addrecord(manTaus, ModelData.manTauCount, ModelData.manTauCapacity);
    setitems(mt.quads, mt.count, mt.capacity, {{1, 2, 3, 4}});
    AutoPsiSpec& ap = addrecord(autoPsis, ModelData.autoPsiCount, ModelData.autoPsiCapacity);
    setitems(ap.quads, ap.count, ap.capacity, {{1, 2, 3, 4}});
    ManPsiSpec& mp = addrecord(manPsis, ModelData.manPsiCount, ModelData.manPsiCapacity);
    setitems(mp.quads, mp.count, mp.capacity, {{1, 2, 3, 4}});
    AutoInteractionSpec& ai = addrecord(autoInteractions, ModelData.autoInteractionCount,
                                        ModelData.autoInteractionCapacity);
    // The interaction record's list is grown to three items without a count, so it must be freed
    // by its capacity.
    ASSERT_TRUE(growrecords(ai.items, ai.capacity, 3));
    addrecord(manInteractions, ModelData.manInteractionCount, ModelData.manInteractionCapacity);
    addrecord(ubPolyhedra, ModelData.ubPolyhedronCount, ModelData.ubPolyhedronCapacity);
    addrecord(ubBonds, ModelData.ubBondCount, ModelData.ubBondCapacity);
    // A record read and then refused keeps its grown list in the slot beyond the count.
    ASSERT_TRUE(growrecords(autoBonds[1].pairs, autoBonds[1].capacity, 6));
    // Building the table fills fcons and fconInfo, so their release is checked too.
    ASSERT_TRUE(buildfcontable());
}

} // namespace

TEST(DataSetTeardown, FreeForceFieldTwice)
{
    ForceFieldGuard guard;
    fullforcefield();
    // The second pass frees an already empty force field: it must stay empty and free nothing
    // twice.
    for (int pass = 0; pass < 2; ++pass) {
        SCOPED_TRACE(pass);
        freefcons();
        EXPECT_EQ(autoBonds, nullptr);
        EXPECT_EQ(manPsis, nullptr);
        EXPECT_EQ(autoInteractions, nullptr);
        EXPECT_EQ(manInteractions, nullptr);
        EXPECT_EQ(ubPolyhedra, nullptr);
        EXPECT_EQ(ubBonds, nullptr);
        EXPECT_EQ(fcons, nullptr);
        EXPECT_EQ(ModelData.fconInfo, nullptr);
        const int32_t counts[] = {
            ModelData.autoBondCount,       ModelData.autoBondCapacity,
            ModelData.manBondCount,        ModelData.manBondCapacity,
            ModelData.autoAngleCount,      ModelData.autoAngleCapacity,
            ModelData.manAngleCount,       ModelData.manAngleCapacity,
            ModelData.autoTauCount,        ModelData.autoTauCapacity,
            ModelData.manTauCount,         ModelData.manTauCapacity,
            ModelData.autoPsiCount,        ModelData.autoPsiCapacity,
            ModelData.manPsiCount,         ModelData.manPsiCapacity,
            ModelData.autoInteractionCount, ModelData.autoInteractionCapacity,
            ModelData.manInteractionCount, ModelData.manInteractionCapacity,
            ModelData.ubPolyhedronCount,   ModelData.ubPolyhedronCapacity,
            ModelData.ubBondCount,         ModelData.ubBondCapacity,
            ModelData.fconCount,           ModelData.fconCapacity,
            ModelData.fconTotal,           ModelData.fconInfoCapacity,
        };
        for (int32_t c : counts)
            EXPECT_EQ(c, 0);
    }
}

TEST(DataSetTeardown, FreeStructureTwiceLeavesNoData)
{
    ModelDataBlock& m = ModelData;
    ASSERT_TRUE(growrecords(inputAtoms, m.inputAtomCapacity, 5));
    m.inputAtomCount = 3;
    // These counts are set without arrays behind them; freestructure must zero them as well.
    m.obsFreqCount = 4;
    m.species[3].modeCount = 7;
    ASSERT_TRUE(growrecords(m.species[3].fobs[2], m.species[3].obsCapacity[2], 4));
    m.species[3].obsCount[2] = 4;
    m.obsSpecX[1][2] = block<double>(10);
    m.obsSpecXCount[1][2] = 10;
    m.obsSpecXCapacity[1][2] = 10;
    m.obsSpecY[1][2][3] = block<double>(10);
    m.obsSpecYCount[1][2][3] = 10;
    m.obsSpecSource[1][2][3] = "nrvs.dat";
    for (int pass = 0; pass < 2; ++pass) {
        freestructure();
        EXPECT_EQ(inputAtoms, nullptr);
        EXPECT_EQ(m.inputAtomCount, 0);
        EXPECT_EQ(m.inputAtomCapacity, 0);
        EXPECT_EQ(m.obsFreqCount, 0);
        EXPECT_EQ(m.species[3].modeCount, 0);
        EXPECT_EQ(m.species[3].fobs[2], nullptr);
        EXPECT_EQ(m.species[3].obsCount[2], 0);
        EXPECT_EQ(m.species[3].obsCapacity[2], 0);
        EXPECT_EQ(m.obsSpecX[1][2], nullptr);
        EXPECT_EQ(m.obsSpecXCount[1][2], 0);
        EXPECT_EQ(m.obsSpecY[1][2][3], nullptr);
        EXPECT_EQ(m.obsSpecYCount[1][2][3], 0);
        // Every source text of every configuration, kind and component must read "No data"
        // afterwards, not only the one that was set.
        for (int c = 0; c < kIsoConfigs; ++c)
            for (int k = 0; k < kSpecKinds; ++k)
                for (int j = 0; j < kSpecComponents; ++j)
                    EXPECT_EQ(m.obsSpecSource[c][k][j], "No data");
    }
}

TEST(DataSetTeardown, CalculationArraysOfEveryConfigurationAreReleased)
{
    ModelDataBlock& m = ModelData;
    const int32_t keepConfigs = m.isoConfigCount;
    // With the count at 1, a release that stopped at isoConfigCount would leave the arrays of the
    // other configurations. The loop below fills all kIsoConfigs.
    m.isoConfigCount = 1; // lowered after the arrays of configuration 3 were made
    for (int c = 0; c < kIsoConfigs; ++c) {
        m.modeFreq[c] = block<double>(9);
        m.modePedFraction[c] = block<double>(36);
        m.modeOrder[c] = block<int32_t>(9);
    }
    m.modeSpeciesLabel = static_cast<char(*)[6]>(std::calloc(9, 6));
    m.nzxyz = 3;
    m.refModesAllocated = 1;
    // Three pointers, each to six doubles, and refModesAllocated marks them as present.
    m.refModeDisplacements = block<double*>(3);
    for (int i = 0; i < 3; ++i)
        m.refModeDisplacements[i] = block<double>(6);
    m.matchedRefMode = block<int32_t>(3);
    ASSERT_TRUE(growrecords(genat, m.genatCapacity, 4));
    ASSERT_TRUE(growrecords(totco, m.totcoCapacity, 4));
    ASSERT_TRUE(growrecords(kint, m.kintCapacity, 4));
    ASSERT_TRUE(growrecords(ubAtoms, m.ubAtomCapacity, 1));
    ASSERT_TRUE(growrecords(m.iprim, m.iprimCapacity, 4));
    m.modePositions = block<int64_t>(9);
    atomVectors = block<AtomVector>(4);
    // Every count goes with its array: a count left behind would index freed records.
    m.totcoCount = 4;
    m.kintCount = 3;
    m.ubAtomCount = 1;
    m.modeCount = 9;
    for (int c = 0; c < kIsoConfigs; ++c)
        m.configModeCount[c] = 9;
    m.primaryAtomCount = 2;
    m.secondaryAtomCount = 2;
    m.totalAtomCount = 4;
    for (int pass = 0; pass < 2; ++pass) {
        freecalcarrays();
        for (int c = 0; c < kIsoConfigs; ++c) {
            EXPECT_EQ(m.modeFreq[c], nullptr);
            EXPECT_EQ(m.modePedFraction[c], nullptr);
            EXPECT_EQ(m.modeOrder[c], nullptr);
        }
        EXPECT_EQ(m.modeSpeciesLabel, nullptr);
        EXPECT_EQ(m.refModeDisplacements, nullptr);
        EXPECT_EQ(m.refModesAllocated, 0);
        EXPECT_EQ(genat, nullptr);
        EXPECT_EQ(totco, nullptr);
        EXPECT_EQ(kint, nullptr);
        EXPECT_EQ(ubAtoms, nullptr);
        EXPECT_EQ(m.iprim, nullptr);
        EXPECT_EQ(m.modePositions, nullptr);
        EXPECT_EQ(atomVectors, nullptr);
        EXPECT_EQ(m.genatCapacity + m.totcoCapacity + m.kintCapacity + m.ubAtomCapacity +
                      m.iprimCapacity,
                  0);
        const struct {
            const char* name;
            int32_t value;
        } counts[] = {
            {"totcoCount", m.totcoCount},
            {"kintCount", m.kintCount},
            {"ubAtomCount", m.ubAtomCount},
            {"modeCount", m.modeCount},
            {"configModeCount[0]", m.configModeCount[0]},
            {"configModeCount[1]", m.configModeCount[1]},
            {"configModeCount[2]", m.configModeCount[2]},
            {"primaryAtomCount", m.primaryAtomCount},
            {"secondaryAtomCount", m.secondaryAtomCount},
            {"totalAtomCount", m.totalAtomCount},
        };
        for (const auto& c : counts)
            EXPECT_EQ(c.value, 0) << c.name;
    }
    // ModelData is shared by the whole test program, so the configuration count is put back.
    m.isoConfigCount = keepConfigs;
}

TEST(DataSetTeardown, DisplacementFileIsClosedOnlyWhenModesWereLoaded)
{
    // The current scratch file is kept and put back at the end.
    FILE* const keep = AppState.scratchFile;
    FILE* f = std::tmpfile();
    AppState.scratchFile = f;
    ModelData.modesLoaded = 0;
    // With modesLoaded at 0, the file is left open and the pointer unchanged.
    freecalcarrays();
    EXPECT_EQ(AppState.scratchFile, f);
    ModelData.modesLoaded = 1;
    // With modesLoaded at 1, the file is closed and the pointer cleared.
    freecalcarrays();
    EXPECT_EQ(AppState.scratchFile, nullptr);
    // A third call with the pointer already null must not close anything again.
    freecalcarrays();
    ModelData.modesLoaded = 0;
    // f was already closed by the call above, so there is no fclose here.
    AppState.scratchFile = keep;
}

TEST(DataSetTeardown, ClearDataSetEmptiesAllButTheAtomTypesAndSettings)
{
    ForceFieldGuard guard;
    fullforcefield();
    ASSERT_TRUE(growrecords(inputAtoms, ModelData.inputAtomCapacity, 2));
    ModelData.inputAtomCount = 2;
    ASSERT_TRUE(growrecords(totco, ModelData.totcoCapacity, 2));
    // The atom types and their count are kept to check that clearing leaves them in place.
    // ubFPrimeMode stands for a setting that must survive.
    AtomType* const types = atomTypes;
    const int32_t typeCount = ModelData.atomTypeCount;
    ModelData.ubFPrimeMode = 2;
    cleardataset();
    // Clearing twice checks that a cleared data set can be cleared again.
    cleardataset();
    EXPECT_EQ(inputAtoms, nullptr);
    EXPECT_EQ(ModelData.inputAtomCount, 0);
    EXPECT_EQ(autoBonds, nullptr);
    EXPECT_EQ(ModelData.fconTotal, 0);
    EXPECT_EQ(totco, nullptr);
    EXPECT_EQ(atomTypes, types);
    EXPECT_EQ(ModelData.atomTypeCount, typeCount);
    EXPECT_EQ(ModelData.ubFPrimeMode, 2);
}

TEST(DataSetTeardown, FreeAllRunsTheGuiHookAfterTheData)
{
    ForceFieldGuard guard;
    fullforcefield();
    static bool dataGoneWhenCalled;
    static int calls;
    // The values are static so the capture-less lambda below can reach them.
    dataGoneWhenCalled = false; // set here: the test may run more than once in a process
    calls = 0;
    {
        ScopedService observe(coreServices.releaseGuiObjects, [] {
            ++calls;
            // Records whether the force field and the atoms were already gone when the hook ran,
            // which shows the order freeall keeps.
            dataGoneWhenCalled = autoBonds == nullptr && inputAtoms == nullptr;
        });
        freeall();
    }
    ScopedService none(coreServices.releaseGuiObjects, nullptr);
    // With the hook set to null, freeall runs without calling anything, so calls stays at 1.
    freeall();
    EXPECT_EQ(calls, 1);
    EXPECT_TRUE(dataGoneWhenCalled);
}
