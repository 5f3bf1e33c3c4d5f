// Symmetry-only calculations through the calculation driver: the exact species lines of
// methane, ammonia, a centric molecule and a crystal, and no result files written.
#include "app/calcdriver.h"

#include "model/calc_fixture.h"
#include "cryst/pointgroups.h"
#include "model/species.h"
#include "support/casename.h"

#include <string>
#include <sys/stat.h>
#include <vector>

namespace {

bool exists(const std::string& path)
{
    struct stat st;
    return stat(path.c_str(), &st) == 0;
}

class SymmetryRun : public CalcDataSetTest {
protected:
    std::string listing;

    SymmetryRun()
    {
        ModelData.sqrt3 = 1.7320508075688772;
        ModelData.symmetryOnly = 1;
        ModelData.listingFlags[4] = 1; // representations of species off
        ModelData.listingFlags[5] = 1; // symmetry coordinates off
    }
    std::string run()
    {
        EXPECT_TRUE(runcalculation(listing)) << messages.Texts();
        return readfile(listing);
    }
};

// The species lines of the listing, in order.
std::vector<std::string> specieslines(const std::string& text)
{
    std::vector<std::string> lines;
    size_t at = 0;
    while ((at = text.find("  *** Species", at)) != std::string::npos) {
        const size_t end = text.find(" Activity", at);
        lines.push_back(text.substr(at + 14, end - at - 14));
        at = end;
    }
    return lines;
}

TEST_F(SymmetryRun, MethaneInTdHasItsFiveSpecies)
{
    pointmolecule("P -4 3 m");
    addtype(6, 12.011);
    addtype(1, 1.008);
    addatom("C", 6, 0, 0, 0);
    addatom("H", 1, 0.629, 0.629, 0.629);
    const std::string t = run();
    EXPECT_EQ(specieslines(t),
              (std::vector<std::string>{" A1  -- 1 Modes.", " A2  -- 0 Modes.",
                                        "  E  -- 1(x2) Modes. ", " T1  -- 0(x3) Modes. ",
                                        " T2  -- 2(x3) Modes. "}))
        << t;
    EXPECT_NE(t.find("\n  *** Species  A1  -- 1 Modes. Activity Raman: "), std::string::npos) << t;
    EXPECT_EQ(t.find("\n Species "), std::string::npos) << "both analysis sections are off";
    EXPECT_FALSE(exists(dir.file("test.mds")));
    EXPECT_FALSE(exists(dir.file("test.spc")));
    EXPECT_FALSE(exists(dir.file("test.mot")));
    EXPECT_FALSE(exists(dir.file("KELSCR")));
    EXPECT_FALSE(exists(AppState.startDirectory + "/KELSCR"));
}

TEST_F(SymmetryRun, RepresentationsListTheFunctionsAndMatricesOfEachSpecies)
{
    pointmolecule("P -4 3 m");
    ModelData.listingFlags[4] = 0;
    addtype(6, 12.011);
    addtype(1, 1.008);
    addatom("C", 6, 0, 0, 0);
    addatom("H", 1, 0.629, 0.629, 0.629);
    const std::string t = run();
    EXPECT_NE(t.find("\n------------------------------------\n\n Symmetry Analysis\n"),
              std::string::npos);
    const size_t at = t.find("\n Species  T2  Degeneracy: 3, 3  Functions 3 Terms   Trans, Rot.: "
                             "1 1 1 0 0 0\n\n  Exponents:     1   0   0     0   1   0     0   0   "
                             "1\n\n Coefficient Matrix: \n   1.000   0.000   0.000\n   0.000   "
                             "1.000   0.000\n   0.000   0.000   1.000\n\n Representations \n\n"
                             "      1    1.00000e+00  0.00000e+00  0.00000e+00\n");
    EXPECT_NE(at, std::string::npos) << t.substr(t.find("Symmetry Analysis"));
    EXPECT_EQ(t.find("R-Element"), std::string::npos) << "the coordinates section is off";
}

struct AmmoniaCase {
    const char* name;
    const char* spaceGroup;
    std::vector<std::string> lines;
};

class AmmoniaRun : public SymmetryRun, public ::testing::WithParamInterface<AmmoniaCase> {};

TEST_P(AmmoniaRun, CountsTheDegenerateSpeciesByItsTable)
{
    pointmolecule(GetParam().spaceGroup);
    addtype(7, 14.007);
    addtype(1, 1.008);
    addatom("N", 7, 0, 0, 0.38);
    addatom("H", 1, 0, 0.94, 0);
    const std::string t = run();
    EXPECT_EQ(specieslines(t), GetParam().lines) << t;
}

INSTANTIATE_TEST_SUITE_P(
    Groups, AmmoniaRun,
    ::testing::Values(
        // E is a two-dimensional species of C3v: two pairs, listed once each.
        // The species functions take the mirrors through the y axis (b of the hexagonal frame).
        AmmoniaCase{"C3v",
                    "P 3 1 m",
                    {" A1  -- 2 Modes.", " A2  -- 0 Modes.", "  E  -- 2(x2) Modes. "}},
        // In C3 the pair of complex species is one row of degeneracy 1: both partners listed.
        AmmoniaCase{"C3", "P 3", {"  A  -- 2 Modes.", "  E  -- 4 Modes."}}),
    [](const ::testing::TestParamInfo<AmmoniaCase>& i) { return std::string(i.param.name); });

// In P 3 m 1 the mirrors lie 30 degrees from those of the species functions: the turn of 30
// degrees about z that brings them there gives the species of C3v, and a turn that leaves
// them off those axes both before and after it is refused, since the species' projections
// would overlap and give modes twice.
class MirrorTurn : public SymmetryRun, public ::testing::WithParamInterface<double> {
protected:
    bool runturned()
    {
        pointmolecule("P 3 m 1");
        addtype(7, 14.007);
        addtype(1, 1.008);
        addatom("N", 7, 0, 0, 0.38);
        addatom("H", 1, 0.94, 0, 0);
        ModelData.preRotation[2] = GetParam();
        return runcalculation(listing);
    }
};

const char* const kRefusal = "The symmetry elements do not lie on the axes the symmetry "
                             "analysis needs - change the pre-calculation rotations";

TEST_F(SymmetryRun, MirrorsTurnedOntoTheSpeciesAxesGiveC3v)
{
    pointmolecule("P 3 m 1");
    addtype(7, 14.007);
    addtype(1, 1.008);
    addatom("N", 7, 0, 0, 0.38);
    addatom("H", 1, 0.94, 0, 0);
    ModelData.preRotation[2] = 30.0;
    const std::string t = run();
    EXPECT_FALSE(messages.Saw(kRefusal));
    EXPECT_EQ(specieslines(t), (std::vector<std::string>{" A1  -- 2 Modes.", " A2  -- 0 Modes.",
                                                         "  E  -- 2(x2) Modes. "}))
        << t;
}

TEST_P(MirrorTurn, OffTheSpeciesAxesIsRefused)
{
    EXPECT_FALSE(runturned());
    EXPECT_TRUE(messages.Saw(kRefusal)) << messages.Texts();
    EXPECT_EQ(specieslines(readfile(listing)), std::vector<std::string>{});
}

INSTANTIATE_TEST_SUITE_P(Turns, MirrorTurn, ::testing::Values(0.0, 25.0),
                         [](const ::testing::TestParamInfo<double>& i) {
                             return "AboutZ" + std::to_string(static_cast<int>(i.param));
                         });

struct TransRot {
    int translations = 0, rotations = 0;
};

// Sums of the translation and rotation flags of the species headers of each parity.
void transrotbyparity(const std::string& text, TransRot& g, TransRot& u)
{
    size_t at = 0;
    while ((at = text.find("\n Species ", at)) != std::string::npos) {
        const std::string name = text.substr(at + 10, 4);
        const size_t flags = text.find("Trans, Rot.:", at);
        int f[6] = {};
        std::sscanf(text.c_str() + flags + 12, "%d %d %d %d %d %d", &f[0], &f[1], &f[2], &f[3],
                    &f[4], &f[5]);
        TransRot& p = name[3] == 'u' ? u : g;
        p.translations += f[0] + f[1] + f[2];
        p.rotations += f[3] + f[4] + f[5];
        at = flags;
    }
}

TEST_F(SymmetryRun, CentricMoleculeHasTranslationsInUAndRotationsInG)
{
    pointmolecule("P 1 1 2/m"); // C2h with the two-fold axis along z, as its species take it
    ModelData.listingFlags[5] = 0;
    addtype(6, 12.011);
    addtype(1, 1.008);
    addatom("C", 6, 0.67, 0, 0);
    addatom("H", 1, 1.23, 0, 0.93);
    const std::string t = run();
    TransRot g, u;
    transrotbyparity(t, g, u);
    EXPECT_EQ(g.translations, 0) << t;
    EXPECT_EQ(g.rotations, 3) << t;
    EXPECT_EQ(u.translations, 3) << t;
    EXPECT_EQ(u.rotations, 0) << t;
    // Six atoms, 18 displacements: 3 translations, 3 rotations and 12 vibrations.
    int modes = 0;
    for (const std::string& line : specieslines(t))
        modes += std::atoi(line.c_str() + line.find("--") + 2);
    EXPECT_EQ(modes, 12) << t;
}

TEST_F(SymmetryRun, LinearMoleculeInCiDropsItsVanishingFirstRotation)
{
    // Along x the rotation about x, the first fixed row of the g pass, has no length.
    pointmolecule("P -1");
    ModelData.listingFlags[4] = ModelData.listingFlags[5] = 0;
    addtype(6, 12.011);
    addtype(8, 15.999);
    addatom("C", 6, 0, 0, 0);
    addatom("O", 8, 1.16, 0, 0);
    const std::string t = run();
    EXPECT_EQ(specieslines(t), (std::vector<std::string>{"  Ag -- 1 Modes.", "  Au -- 3 Modes."}))
        << t;
    EXPECT_EQ(t.find("nan"), std::string::npos) << t;
}

TEST_F(SymmetryRun, CrystalKeepsNoRotationRows)
{
    ModelData.crystalSystem = 2;
    cell(5, 6, 7, 90, 90, 101.5);
    spacegroup("P 1 1 21/b"); // P21/c with the screw axis along c, which lies along z
    setpointgroupnames();
    ModelData.listingFlags[5] = 0;
    addtype(8, 15.999);
    addtype(14, 28.086);
    addatom("O1", 8, 0.1, 0.2, 0.3);
    addatom("Si1", 14, 0, 0, 0);
    const std::string t = run();
    TransRot g, u;
    transrotbyparity(t, g, u);
    EXPECT_EQ(g.rotations + u.rotations, 0) << t;
    EXPECT_EQ(u.translations, 3) << t;
    // 6 atoms in the cell: 18 displacements, 3 of them translations.
    int modes = 0;
    for (const std::string& line : specieslines(t))
        modes += std::atoi(line.c_str() + line.find("--") + 2);
    EXPECT_EQ(modes, 15) << t;
}

} // namespace

namespace {

// Every crystal class, as a molecule set up through its representative space group: with an
// atom in general position and one on the axis, the species hold all vibrations once.
class EveryClass : public SymmetryRun, public ::testing::WithParamInterface<int> {};

TEST_P(EveryClass, SpeciesHoldEveryVibrationOnce)
{
    ModelData.cryPointGroupIndex = GetParam();
    ASSERT_EQ(pointgroupspacegroup(), 1) << messages.Texts();
    molecule();
    ModelData.symOption = 2;
    addtype(6, 12.011);
    addtype(1, 1.008);
    addatom("C", 6, 0, 0, 0.3);
    addatom("H", 1, 0.31, 0.52, 0.77);
    addatom("H", 1, -0.44, 0.27, -0.61);
    const std::string t = run();
    ASSERT_GT(ModelData.primaryAtomCount, 2);
    int vibrations = 0;
    for (int s = 0; s < ModelData.speciesCount; ++s) {
        const SpeciesRecord& r = ModelData.species[s];
        vibrations += r.modeCount * (r.degeneracy > 1 ? r.representationDim : 1);
    }
    EXPECT_EQ(vibrations, 3 * ModelData.primaryAtomCount - 6)
        << ModelData.pointGroupSchoenflies << "\n"
        << ::testing::PrintToString(specieslines(t));
}

INSTANTIATE_TEST_SUITE_P(Classes, EveryClass, ::testing::Range(1, kCrystalClassCount + 1),
                         [](const ::testing::TestParamInfo<int>& i) {
                             return casename(i.param, crystalclass(i.param)->schoenflies);
                         });

} // namespace
