// The solution driver with stand-in later steps: the scratch records read back in pass order,
// the steps reached and their order, the Cartesian force file read once before the passes and
// stopping the run when it cannot be read, refinement cycles, a failing pass, and the run that
// ends after the symmetry analysis when no solution pass exists.
#include "app/calcdriver.h"
#include "base/coreservices.h"

#include "model/calc_fixture.h"
#include "model/species.h"
#include "solve/scratchstore.h"
#include "solve/solvemodes.h"

#include <cstdio>

namespace {

// What the stand-in steps saw.
struct Seen {
    // Names of the recorded steps, in call order.
    std::vector<std::string> steps;
    // One vector for each calcmodes call, holding the size of each scratch record read in that
    // pass.
    std::vector<std::vector<int32_t>> passes; // record sizes of every pass
    // lsqstep sets finalPass once the cycle passes this value.
    int finalAfter = 1;                       // refinement: passes before the final one
    // Returned by fakecalcmodes; any value other than 1 also closes the scratch store.
    int calcResult = 1;
    // Copied from cartFMatrix[0] during each calcmodes call, so a test can see what the force file
    // put there.
    double firstElement = 0;
};
// The recording functions capture nothing, so they write to this global; the fixture constructor
// resets it for each test.
Seen seen;

// Rewinds the scratch store and reads records until scratchread fails, collecting each record's
// size n. Each read may take up to room values.
int fakecalcmodes(int)
{
    ModelDataBlock& m = ModelData;
    seen.steps.push_back("calcmodes");
    seen.firstElement = m.cartFMatrix[0];
    scratchrewind();
    std::vector<int32_t> sizes;
    int32_t n = 0;
    // The product is formed in 64 bits, because the cast comes before the multiplication.
    const int64_t room = static_cast<int64_t>(m.maxSpeciesCoordCount) * m.cartCoordCount;
    while (scratchread(n, m.symCoordRows, room, m.cartCoordCount))
        sizes.push_back(n);
    seen.passes.push_back(sizes);
    // A failing pass closes the store, and FailingPassEndsTheRun expects it to be closed
    // afterwards.
    if (seen.calcResult != 1)
        scratchclose();
    return seen.calcResult;
}

class SolveModes : public CalcDataSetTest {
protected:
    // The installed steps are kept here and restored by the destructor.
    SolveSteps kept = coreServices.solve;
    std::string listing;

    // Builds water in P m m 2 and runs a symmetry-only calculation, so the species and their
    // counts exist before solvemodes is called.
    SolveModes()
    {
        seen = Seen{};
        coreServices.solve = SolveSteps{};
        ModelData.sqrt3 = 1.7320508075688772;
        // Water in C2v, prepared by a symmetry-only run.
        spacegroup("P m m 2");
        molecule();
        ModelData.symOption = 2;
        setpointgroupnames();
        addtype(8, 15.999);
        addtype(1, 1.008);
        addatom("O", 8, 0, 0, 0.12);
        addatom("H", 1, 0, 0.76, -0.47);
        ModelData.symmetryOnly = 1;
        EXPECT_TRUE(runcalculation(listing)) << messages.Texts();
        ModelData.symmetryOnly = 0;
        ModelData.listingFile = nullptr;
        // Emptied after the preparing run.
        coreServices.solve = SolveSteps{}; // each test installs the steps it records
    }
    ~SolveModes() override
    {
        scratchclose();
        coreServices.solve = kept;
    }
    // Records each step by name; listcontributions also records whether the scratch store was
    // still open at that point.
    static void steps()
    {
        coreServices.solve.calcmodes = fakecalcmodes;
        coreServices.solve.writeoutputheaders = [] { seen.steps.push_back("headers"); };
        coreServices.solve.listcontributions = [] {
            seen.steps.push_back(scratchisopen() ? "contributions" : "contributions, store closed");
        };
        coreServices.solve.listfrequencies = [] { seen.steps.push_back("frequencies"); };
        coreServices.solve.lsqprepare = [] { seen.steps.push_back("prepare"); };
        coreServices.solve.lsqcycleline = [](int cycle) {
            seen.steps.push_back("cycle " + std::to_string(cycle));
        };
        // With finalAfter = 2, cycles 1 and 2 each do a step; the step that makes the cycle 3 sets
        // finalPass, so cycle 3 has no step.
        coreServices.solve.lsqstep = [](int& cycle) {
            ++cycle;
            seen.steps.push_back("step");
            if (cycle > seen.finalAfter)
                AppState.finalPass = 1;
        };
        coreServices.solve.listfcons = [](int after, int cycle) {
            seen.steps.push_back("fcons " + std::to_string(after) + " " + std::to_string(cycle));
        };
    }
    // Writes 45 values, the first one given and the rest zero, and switches Cartesian force input
    // on with factor 1.
    void forcefile(double first)
    {
        const std::string path = dir.file("water.car");
        FILE* f = std::fopen(path.c_str(), "w");
        ASSERT_NE(f, nullptr);
        for (int i = 0; i < 45; ++i)
            std::fprintf(f, " %e", i == 0 ? first : 0.0);
        std::fclose(f);
        AppState.cartesianForceFile = path;
        ModelData.cartForceMode = 1;
        ModelData.cartForceFactor = 1.0;
    }
};

// The order is headers, calcmodes, contributions, frequencies. After the pass the store is closed,
// the species matrices are allocated and finalPass is 1.
TEST_F(SolveModes, SinglePassReadsEverySpeciesRecordInOrder)
{
    steps();
    ASSERT_TRUE(solvemodes()) << messages.Texts();
    EXPECT_EQ(seen.steps,
              (std::vector<std::string>{"headers", "calcmodes", "contributions", "frequencies"}));
    // C2v water: A1 2 modes, A2 none, B1 none, B2 1 (y, z plane).
    ASSERT_EQ(seen.passes.size(), 1u);
    EXPECT_EQ(seen.passes[0], (std::vector<int32_t>{2, 0, 0, 1}));
    EXPECT_FALSE(scratchisopen());
    EXPECT_EQ(ModelData.maxSpeciesCoordCount, 2);
    EXPECT_NE(ModelData.speciesFMatrix, nullptr);
    EXPECT_NE(ModelData.modePositions, nullptr);
    EXPECT_EQ(AppState.finalPass, 1);
}

// Excluding species 0 removes its record, leaving three records.
TEST_F(SolveModes, ExcludedSpeciesHasNoRecord)
{
    steps();
    ModelData.species[0].excluded = 1;
    ASSERT_TRUE(solvemodes());
    EXPECT_EQ(seen.passes[0], (std::vector<int32_t>{0, 0, 1}));
}

// With no steps installed, solvemodes still succeeds, opens no store and allocates no species
// matrix; species 3 keeps its single mode.
TEST_F(SolveModes, WithoutASolutionPassTheRunEndsAfterTheSymmetryAnalysis)
{
    ASSERT_TRUE(solvemodes());
    EXPECT_FALSE(scratchisopen());
    EXPECT_EQ(ModelData.speciesFMatrix, nullptr);
    EXPECT_EQ(ModelData.species[3].modeCount, 1);
}

TEST_F(SolveModes, SymmetryOnlyReachesNoLaterStep)
{
    steps();
    ModelData.symmetryOnly = 1;
    ASSERT_TRUE(solvemodes());
    EXPECT_TRUE(seen.steps.empty());
    EXPECT_EQ(ModelData.speciesFMatrix, nullptr);
}

// prepare and a "fcons 0 0" listing come before the first calcmodes, and each cycle adds its line,
// a step and a listing. The value 3.25 from the file is still in place at the last calcmodes.
TEST_F(SolveModes, CartesianForceFileIsReadOnceBeforeTheRefinementCycles)
{
    steps();
    forcefile(3.25);
    ModelData.refineMode = 1;
    seen.finalAfter = 2;
    ASSERT_TRUE(solvemodes()) << messages.Texts();
    EXPECT_EQ(seen.steps, (std::vector<std::string>{"prepare", "headers", "fcons 0 0", "calcmodes",
                                                    "cycle 1", "step", "fcons 1 1", "calcmodes",
                                                    "cycle 2", "step", "fcons 1 2", "calcmodes",
                                                    "cycle 3", "contributions", "frequencies"}));
    EXPECT_EQ(seen.firstElement, 3.25);
}

// With the force file removed, the run fails with "File open failed" before any calcmodes pass,
// and the store is closed.
TEST_F(SolveModes, UnreadableForceFileStopsBeforeAnyPass)
{
    steps();
    forcefile(1.0);
    std::remove(AppState.cartesianForceFile.c_str());
    EXPECT_FALSE(solvemodes());
    EXPECT_TRUE(messages.Saw("File open failed")) << messages.Texts();
    EXPECT_EQ(seen.passes.size(), 0u);
    EXPECT_FALSE(scratchisopen());
}

// A pass returning 0 stops the run right after that calcmodes call, before contributions.
TEST_F(SolveModes, FailingPassEndsTheRun)
{
    steps();
    seen.calcResult = 0;
    EXPECT_FALSE(solvemodes());
    EXPECT_EQ(seen.steps, (std::vector<std::string>{"headers", "calcmodes"}));
    EXPECT_FALSE(scratchisopen());
}

TEST_F(SolveModes, CentricGroupAddsTheUPassWithItsSuffix)
{
    // Two atoms of C2h on the axis, reset for a centric run.
    freecalcarrays();
    // Clears the water set before building the C2h case.
    freetestdataset();
    ModelData.atomTypeCount = ModelData.inputAtomCount = 0;
    spacegroup("P 1 1 2/m");
    molecule();
    ModelData.symOption = 2;
    setpointgroupnames();
    addtype(6, 12.011);
    addatom("C", 6, 0, 0, 0.67);
    ModelData.symmetryOnly = 1;
    ASSERT_TRUE(runcalculation(listing));
    const std::string t = readfile(listing);
    EXPECT_NE(t.find("\n  *** Species   Ag -- 1 Modes. "), std::string::npos) << t;
    EXPECT_NE(t.find("\n  *** Species   Au -- 0 Modes. "), std::string::npos) << t;
    EXPECT_LT(t.find("Species   Bg --"), t.find("Species   Au --")) << t;
    EXPECT_EQ(ModelData.paritySuffix[0], 'u');
    EXPECT_EQ(std::string(ModelData.speciesLabelTable[2]), "  Au");
}

} // namespace
