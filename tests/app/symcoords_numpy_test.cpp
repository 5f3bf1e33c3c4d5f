// Symmetry coordinates of whole calculations against numpy (tools/check_symcoords.py):
// orthonormal rows that with the translations and rotations span the displacements, and a
// random invariant force field that they split into species blocks with the eigenvalues of
// the full problem. Groups with every evaluation of the representations, and a crystal.
#include "app/calcdriver.h"
#include "app/symfile.h"

#include "model/calc_fixture.h"
#include "model/species.h"
#include "solve/scratchstore.h"
#include "solve/solvemodes.h"
#include "support/pytool.h"

#include <algorithm>
#include <cstdlib>

namespace {

// Builds each listed molecule or crystal in a symmetry group, runs the calculation, and writes the
// structure, the symmetry operations and every species' symmetry-coordinate rows to a text file.
// The group comes either from a Hermann-Mauguin symbol through spacegroup() or from a .sym file
// read from the data folder. After the calculation, exportrun() runs writesymcoords() again into
// the scratch store and reads each species record back. check_symcoords.py then judges that file,
// and its exit code decides the test. The test is skipped when the tool reports that numpy is
// unavailable.
struct Placed {
    const char* label;
    int32_t type;
    double mass;
    double x, y, z;
};

struct NumpyCase {
    const char* name;
    const char* group; // Hermann-Mauguin symbol, or a .sym file of the program's SYM folder
    bool crystal;
    std::vector<Placed> atoms;
    // Copied into ModelData.preRotation before the calculation. Cases that leave it out keep all
    // three angles at zero.
    double turn[3] = {0, 0, 0}; // pre-calculation rotations about x, y, z, degrees
};

class SymcoordsNumpy : public CalcDataSetTest, public ::testing::WithParamInterface<NumpyCase> {
protected:
    // Writes the structure, the operations and every species' rows for the check script.
    void exportrun(const std::string& path)
    {
        ModelDataBlock& m = ModelData;
        FILE* f = std::fopen(path.c_str(), "w");
        ASSERT_NE(f, nullptr);
        std::fprintf(f, "atoms %d\n", m.primaryAtomCount);
        for (int32_t a = 0; a < m.primaryAtomCount; ++a) {
            const GeneratedAtom& g = genat[a];
            // The stored positions are relative to the centre of mass, so adding it back writes
            // the original coordinates. typeIndex is 1-based.
            std::fprintf(f, "%.17g %.17g %.17g %.17g\n", g.pos[0] + m.centreOfMass[0],
                         g.pos[1] + m.centreOfMass[1], g.pos[2] + m.centreOfMass[2],
                         atomTypes[g.typeIndex - 1].mass);
        }
        std::fprintf(f, "cell");
        for (auto& row : m.cellMatrix)
            for (double v : row)
                std::fprintf(f, " %.17g", v);
        std::fprintf(f, "\ncrystal %d\n", m.isMolecule ? 0 : 1);
        // When the group is not acentric, twice symMatCount operations are written, with the
        // second half stored after the first in symRotCart. For example, 4 matrices give 8 lines.
        const int ops = m.acentric ? m.symMatCount : 2 * m.symMatCount;
        std::fprintf(f, "ops %d\n", ops);
        for (int s = 0; s < ops; ++s) {
            for (auto& row : m.symRotCart[s])
                for (double v : row)
                    std::fprintf(f, " %.17g", v);
            // With symOption 3, the option set for .sym groups, each translation is written as
            // zero.
            const bool cartesian = m.symOption == 3;
            for (int c = 0; c < 3; ++c)
                std::fprintf(f, " %.17g", cartesian ? 0.0 : m.symTrans[c][s]);
            std::fprintf(f, "\n");
        }
        // The symmetry analysis once more, into a store read back here.
        m.parityPass = 0;
        std::snprintf(m.paritySuffix, sizeof m.paritySuffix, "%s",
                      m.acentric || m.symOption == 3 ? "   " : "ggg");
        ASSERT_TRUE(scratchopen());
        ASSERT_TRUE(writesymcoords());
        scratchrewind();
        // A species can have at most cartCoordCount rows of cartCoordCount values each, so this
        // buffer fits any record.
        std::vector<double> rows(static_cast<size_t>(m.cartCoordCount) * m.cartCoordCount);
        int32_t n = 0;
        int record = 0;
        while (scratchread(n, rows.data(), static_cast<int64_t>(rows.size()), m.cartCoordCount)) {
            std::fprintf(f, "species %d %d\n", ++record, n);
            for (int64_t i = 0; i < static_cast<int64_t>(n) * m.cartCoordCount; ++i)
                std::fprintf(f, "%.17g%c", rows[i], (i + 1) % m.cartCoordCount ? ' ' : '\n');
        }
        scratchclose();
        std::fclose(f);
        // One scratch record is expected per species.
        EXPECT_EQ(record, m.speciesCount);
    }
};

TEST_P(SymcoordsNumpy, SplitTheDisplacementsIntoSpecies)
{
    const NumpyCase& c = GetParam();
    ModelData.sqrt3 = 1.7320508075688772;
    ModelData.symmetryOnly = 1;
    ModelData.listingFlags[4] = ModelData.listingFlags[5] = 1;
    const std::string group = c.group;
    // A group ending in ".sym" loads that file from the data folder's SYM directory, and
    // readsymfileat must return 1. Any other name is taken as a space-group symbol.
    if (group.size() > 4 && group.substr(group.size() - 4) == ".sym") {
        molecule();
        ASSERT_EQ(readsymfileat((std::string(KELNARO_DATA_DIR) + "/SYM/" + group).c_str()), 1)
            << messages.Texts();
        ModelData.symOption = 3;
    } else {
        spacegroup(c.group);
        setpointgroupnames();
        if (c.crystal) {
            ModelData.crystalSystem = 2;
            // A crystal case uses a fixed cell of 5, 6 and 7 with γ = 101.5°.
            cell(5, 6, 7, 90, 90, 101.5);
        } else {
            molecule();
            ModelData.symOption = 2;
        }
    }
    for (const Placed& p : c.atoms) {
        addtype(p.type, p.mass);
        addatom(p.label, p.type, p.x, p.y, p.z);
    }
    std::copy(c.turn, c.turn + 3, ModelData.preRotation);
    std::string listing;
    ASSERT_TRUE(runcalculation(listing)) << messages.Texts();
    const std::string path = dir.file("symcoords.txt");
    exportrun(path);
    // The script receives the exported file's path. kToolSkipped marks the case where it could not
    // run for lack of numpy.
    const int code = runtool("check_symcoords.py", {path});
    if (code == kToolSkipped)
        GTEST_SKIP() << "python3-numpy is not installed";
    // On failure, the first 2000 characters of the exported file are shown.
    EXPECT_EQ(code, 0) << readfile(path).substr(0, 2000);
}

const NumpyCase kCases[] = {
    {"C2vWater", "P m m 2", false, {{"O", 8, 15.999, 0, 0, 0.12}, {"H", 1, 1.008, 0, 0.76, -0.47}}},
    {"C3vAmmoniaAndGeneralAtom",
     "P 3 1 m",
     false,
     {{"N", 7, 14.007, 0, 0, 0.38}, {"H", 1, 1.008, 0, 0.94, 0}, {"X", 9, 19.0, 0.5, 0.8, 1.3}}},
    {"D6hBenzene", "P 6/m m m", false, {{"C", 6, 12.011, 0, 1.39, 0}, {"H", 1, 1.008, 0, 2.47, 0}}},
    {"C6vGeneralAtoms",
     "P 6 m m",
     false,
     {{"C", 6, 12.011, 0, 1.39, 0.1}, {"X", 9, 19.0, 0.3, 1.2, 0.5}}},
    {"OhWithGeneralAtom",
     "P m -3 m",
     false,
     {{"S", 16, 32.06, 0, 0, 0}, {"F", 9, 18.998, 0, 0, 1.56}, {"X", 17, 35.45, 0.5, 0.8, 1.1}}},
    {"IhFromSymFile",
     "Ih.sym",
     false,
     {{"C", 6, 12.011, 0, 0, 0}, {"X", 9, 19.0, 0.31, 0.52, 0.77}}},
    // Turned off the axes along which the species' functions are written: the operations of
    // the turned frame no longer keep each species to itself.
    {"C3vAmmoniaTurnedAboutZ",
     "P 3 1 m",
     false,
     {{"N", 7, 14.007, 0, 0, 0.38}, {"H", 1, 1.008, 0, 0.94, 0}, {"X", 9, 19.0, 0.5, 0.8, 1.3}},
     {0, 0, 25}},
    {"D6hBenzeneTurned",
     "P 6/m m m",
     false,
     {{"C", 6, 12.011, 0, 1.39, 0}, {"H", 1, 1.008, 0, 2.47, 0}},
     {33, -20, 71}},
    {"OhTurned",
     "P m -3 m",
     false,
     {{"S", 16, 32.06, 0, 0, 0}, {"F", 9, 18.998, 0, 0, 1.56}, {"X", 17, 35.45, 0.5, 0.8, 1.1}},
     {17, 41, -73}},
    {"P21cCrystal",
     "P 1 1 21/b",
     true,
     {{"O", 8, 15.999, 0.1, 0.2, 0.3},
      {"Si", 14, 28.086, 0, 0, 0},
      {"C", 6, 12.011, 0.4, 0.1, 0.8}}},
};

// Each case's name becomes the test name, so names must be unique and contain only letters, digits
// and underscores.
INSTANTIATE_TEST_SUITE_P(Groups, SymcoordsNumpy, ::testing::ValuesIn(kCases),
                         [](const ::testing::TestParamInfo<NumpyCase>& i) {
                             return std::string(i.param.name);
                         });

} // namespace
