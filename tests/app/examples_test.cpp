// The example data sets shipped in data/examples open and calculate as they are, with the
// program's start-up settings and without a question or message; their frequencies agree
// with Wilson's G F built by numpy from the same coordinates and force constants
// (tools/check_frequencies.py) and with closed forms derived by hand; the ammonia example is
// the molecule its Z-matrix file builds; README.md gives the frequencies the listing prints.
#include "app/datafile.h"

#include "app/calcdriver.h"
#include "app/gfexport.h"
#include "app/settingsfixture.h"
#include "base/teardown.h"
#include "model/zmatrix.h"
#include "support/pytool.h"

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <ostream>
#include <regex>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

namespace {

constexpr double kCmPerRoot = 1302.8; // cm-1 per sqrt(mdyn/A/amu)

class ExampleDataSet : public StartedProgramTest {
protected:
    // The example calculated; nothing may be said or asked.
    void opencalculate(const std::string& name)
    {
        StartedProgramTest::opencalculate(name);
        if (HasFatalFailure())
            return;
        EXPECT_TRUE(rec.log.empty()) << rec.Texts();
        ASSERT_EQ(AppState.resultsPresent, 1);
    }

    static std::vector<double> frequencies()
    {
        std::vector<double> f(ModelData.modeFreq[0], ModelData.modeFreq[0] + ModelData.modeCount);
        std::sort(f.begin(), f.end());
        return f;
    }

    // Modes of each species, as the listing's species table counts them.
    static std::vector<int32_t> modesperspecies()
    {
        std::vector<int32_t> counts;
        for (int32_t s = 0; s < ModelData.speciesCount; ++s)
            counts.push_back(ModelData.species[s].modeCount);
        return counts;
    }

    void numpycheck(const std::string& name)
    {
        const std::string path = folder.file(name + ".gf");
        writegfinput(path, frequencies());
        const int code = runtool("check_frequencies.py", {path});
        if (code == kToolSkipped)
            GTEST_SKIP() << "python3-numpy is missing";
        EXPECT_EQ(code, 0) << name << ": see the differences above";
    }

    static double massof(int32_t type)
    {
        for (int32_t t = 0; t < ModelData.atomTypeCount; ++t)
            if (atomTypes[t].type == type)
                return atomTypes[t].mass;
        ADD_FAILURE() << "no atom type " << type;
        return 1.0;
    }
};

} // namespace

TEST_F(ExampleDataSet, WaterHasItsThreeModesAndTheStretchOfTheClosedForm)
{
    opencalculate("water.knr");
    ASSERT_EQ(ModelData.primaryAtomCount, 3) << "C2v makes the second hydrogen";
    const std::vector<double> f = frequencies();
    ASSERT_EQ(f.size(), 3u);
    numpycheck("water");
    // The antisymmetric stretch has a species of its own in C2v (B2): with the O-H constant
    // k and the H-O-H angle a, lambda = k (1/mH + (1 - cos a)/mO).
    const double x = 0.7572, z = 0.1173 + 0.4692; // from the example's ATOM lines
    const double cosA = (z * z - x * x) / (z * z + x * x);
    const double lambda = 8.45 * (1.0 / massof(1) + (1.0 - cosA) / massof(8));
    EXPECT_NEAR(f.back(), kCmPerRoot * std::sqrt(lambda), 1e-6 * f.back());
}

TEST_F(ExampleDataSet, AmmoniaHasTwoA1AndTwoDegenerateEModes)
{
    opencalculate("ammonia.knr");
    ASSERT_EQ(ModelData.primaryAtomCount, 4) << "C3v makes the two other hydrogens";
    EXPECT_EQ(frequencies().size(), 4u);
    // C3v: A1, A2, E; the six internal modes are 2 A1 + 2 E, none in A2.
    EXPECT_EQ(modesperspecies(), (std::vector<int32_t>{2, 0, 2}));
    EXPECT_EQ(ModelData.species[2].degeneracy, 2);
    numpycheck("ammonia");
}

TEST_F(ExampleDataSet, AmmoniaIsTheMoleculeItsZMatrixBuilds)
{
    opencalculate("ammonia.knr");
    ASSERT_TRUE(readzmatfile(example("ammonia.zmt"))) << rec.Texts();
    ASSERT_TRUE(zmatrixtocart()) << rec.Texts();
    ASSERT_EQ(zmatCount, 4);
    // The data set keeps N and the first H of the Z-matrix; its H2 and H3 are H1 turned by
    // 120 and 240 degrees about the threefold axis z, so that C3v makes them again.
    for (int k = 0; k < 2; ++k) {
        const InputAtom& a = inputAtoms[k];
        const double* p = zmatAtoms[k].position;
        EXPECT_NEAR(a.x, p[0], 1e-6);
        EXPECT_NEAR(a.y, p[1], 1e-6);
        EXPECT_NEAR(a.z, p[2], 1e-6);
    }
    const double* h1 = zmatAtoms[1].position;
    for (int k = 2; k < 4; ++k) {
        const double turn = (k == 2 ? 120.0 : 240.0) * 3.14159265358979 / 180.0;
        const double* p = zmatAtoms[k].position;
        EXPECT_NEAR(p[0], h1[0] * std::cos(turn) - h1[1] * std::sin(turn), 1e-4) << k;
        EXPECT_NEAR(p[1], h1[0] * std::sin(turn) + h1[1] * std::cos(turn), 1e-4) << k;
        EXPECT_NEAR(p[2], h1[2], 1e-4) << k;
    }
    // The generated molecule (in the calculation's own frame) has the Z-matrix's geometry:
    // three N-H bonds of 1.012 A and H-H distances of 2 x 1.012 sin(106.67 / 2) A.
    ASSERT_EQ(ModelData.primaryAtomCount, 4);
    const double hh = 2.0 * 1.012 * std::sin(106.67 / 2.0 * 3.14159265358979 / 180.0);
    const double* n = genat[0].pos;
    for (int32_t i = 1; i < 4; ++i) {
        const double* h = genat[i].pos;
        EXPECT_NEAR(std::hypot(h[0] - n[0], h[1] - n[1], h[2] - n[2]), 1.012, 1e-5) << i;
        for (int32_t j = i + 1; j < 4; ++j) {
            const double* g = genat[j].pos;
            EXPECT_NEAR(std::hypot(h[0] - g[0], h[1] - g[1], h[2] - g[2]), hh, 1e-5) << i << j;
        }
    }
}

TEST_F(ExampleDataSet, RockSaltHasTheOpticModeOfNearestNeighbourBonds)
{
    opencalculate("rocksalt.knr");
    const std::vector<double> f = frequencies();
    ASSERT_EQ(f.size(), 1u) << "one triply degenerate T1u mode at the zone centre";
    numpycheck("rocksalt");
    // Na against Cl along x: two of the six bonds of each ion stretch by the relative
    // displacement, so lambda = 2 f (1/mNa + 1/mCl).
    const double lambda = 2.0 * 0.11 * (1.0 / massof(11) + 1.0 / massof(17));
    EXPECT_NEAR(f[0], kCmPerRoot * std::sqrt(lambda), 1e-6 * f[0]);
}

namespace {

// An example turned by pre-calculation rotations (degrees about x, y, z) off the axes that
// its symmetry elements follow: the frequencies are those of the example as shipped.
struct TurnCase {
    const char* name;
    const char* file;
    double turn[3];
};

void PrintTo(const TurnCase& c, std::ostream* os)
{
    *os << c.file << " turned " << c.turn[0] << ", " << c.turn[1] << ", " << c.turn[2];
}

class ExampleTurned : public ExampleDataSet, public ::testing::WithParamInterface<TurnCase> {};

// The modes of each species with its degeneracy, sorted: which of two species of one kind
// (water's B1 and B2) a mode falls into depends on the axes the group was found on.
std::vector<std::pair<int32_t, int32_t>> speciestable()
{
    std::vector<std::pair<int32_t, int32_t>> t;
    for (int32_t s = 0; s < ModelData.speciesCount; ++s)
        t.emplace_back(ModelData.species[s].modeCount, ModelData.species[s].degeneracy);
    std::sort(t.begin(), t.end());
    return t;
}

} // namespace

TEST_P(ExampleTurned, KeepsTheFrequenciesAndSpecies)
{
    const TurnCase& c = GetParam();
    opencalculate(c.file);
    const std::vector<double> shipped = frequencies();
    const auto species = speciestable();
    std::copy(c.turn, c.turn + 3, ModelData.preRotation);
    ASSERT_TRUE(runcalculation(listing)) << rec.Texts();
    EXPECT_TRUE(rec.log.empty()) << rec.Texts();
    const std::vector<double> turned = frequencies();
    ASSERT_EQ(turned.size(), shipped.size()) << readfile(listing);
    for (size_t k = 0; k < turned.size(); ++k)
        EXPECT_NEAR(turned[k], shipped[k], 1e-6 * shipped[k]) << k;
    EXPECT_EQ(speciestable(), species);
    numpycheck(c.name);
}

const TurnCase kTurns[] = {
    {"RockSalt30AboutX", "rocksalt.knr", {30, 0, 0}},
    {"RockSalt20AboutZ", "rocksalt.knr", {0, 0, 20}},
    {"RockSalt60AboutZ", "rocksalt.knr", {0, 0, 60}},
    {"RockSaltAnyTurn", "rocksalt.knr", {17, 41, -73}},
    {"Ammonia25AboutZ", "ammonia.knr", {0, 0, 25}},
    {"Ammonia90AboutZ", "ammonia.knr", {0, 0, 90}},
    {"AmmoniaAnyTurn", "ammonia.knr", {33, -20, 71}},
    {"WaterAnyTurn", "water.knr", {-52, 13, 90}},
};

INSTANTIATE_TEST_SUITE_P(Examples, ExampleTurned, ::testing::ValuesIn(kTurns),
                         [](const ::testing::TestParamInfo<TurnCase>& i) {
                             return std::string(i.param.name);
                         });

namespace {

// A frequency with its species, as "3917.8 (B2)" in the README or a row of the listing.
struct ListedMode {
    std::string frequency; // cm-1, as printed
    std::string species;
    bool operator==(const ListedMode& o) const
    {
        return frequency == o.frequency && species == o.species;
    }
};

std::ostream& operator<<(std::ostream& out, const ListedMode& m)
{
    return out << m.frequency << " (" << m.species << ")";
}

// The modes README.md gives for an example: the pairs "3917.8 (B2)" of its item in the section
// "## Example data sets" (from "- `name`" to the next item or blank line).
std::vector<ListedMode> readmemodes(const std::string& name)
{
    const std::string readme = readfile(std::string(KELNARO_SOURCE_DIR) + "/README.md");
    const size_t section = readme.find("\n## Example data sets\n");
    if (section == std::string::npos)
        return {};
    const size_t item = readme.find("\n- `" + name + "`", section);
    if (item == std::string::npos)
        return {};
    size_t end = std::min(readme.find("\n- ", item + 1), readme.find("\n\n", item + 1));
    const std::string text = readme.substr(item, end - item);
    std::vector<ListedMode> modes;
    const std::regex pair("(\\d+\\.\\d) \\((\\w+)\\)");
    for (auto it = std::sregex_iterator(text.begin(), text.end(), pair);
         it != std::sregex_iterator(); ++it)
        modes.push_back({(*it)[1], (*it)[2]});
    return modes;
}

// The rows of the listing's "List of Frequencies": calculated frequency and species label.
std::vector<ListedMode> listedmodes(const std::string& listing)
{
    const std::string text = readfile(listing);
    const size_t list = text.find("     List of Frequencies\n\n");
    if (list == std::string::npos)
        return {};
    std::istringstream rows(text.substr(text.find("\n\n", text.find('\n', list) + 1) + 2));
    const std::regex row("^ +\\d+ +(-?\\d+\\.\\d) +-?\\d+\\.\\d +-?\\d+\\.\\d +(\\w+) +\\d +.*");
    std::vector<ListedMode> modes;
    std::smatch match;
    for (std::string line; std::getline(rows, line) && std::regex_match(line, match, row);)
        modes.push_back({match[1], match[2]});
    return modes;
}

} // namespace

// README.md tells a new user what each example gives: the frequencies there are those the
// program lists (and these agree with numpy's G F, checked above).
TEST_F(ExampleDataSet, ReadmeGivesTheFrequenciesTheListingPrints)
{
    for (const char* name : {"water.knr", "ammonia.knr", "rocksalt.knr"}) {
        SCOPED_TRACE(name);
        opencalculate(name);
        const std::vector<ListedMode> listed = listedmodes(listing);
        ASSERT_FALSE(listed.empty()) << readfile(listing);
        EXPECT_EQ(readmemodes(name), listed);
        freecalcarrays();
    }
}
