// The GAUSSIAN log reader on hand-written logs: the atoms of the last standard-orientation
// table, the "Stoichiometry" title, the last force block (D exponents, two column blocks)
// compared with a Python reference, the modes of the .mds file checked by a Python reader,
// linear and still modes, and the incomplete logs that fail and leave the side files alone.
#include "import/importfixture.h"

#include "base/snapshot.h"
#include "import/gaussianreference.h"

#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

namespace {

constexpr int kLog = 24;

std::vector<std::string> linesof(const std::string& text)
{
    std::vector<std::string> lines;
    size_t start = 0;
    for (size_t end; (end = text.find('\n', start)) != std::string::npos; start = end + 1)
        lines.push_back(text.substr(start, end - start));
    return lines;
}

std::string replaced(std::string text, const std::string& from, const std::string& to)
{
    const size_t at = text.find(from);
    EXPECT_NE(at, std::string::npos) << from;
    if (at != std::string::npos)
        text.replace(at, from.size(), to);
    return text;
}

class GaussianLog : public ImportTest {
protected:
    static std::string log(const char* name)
    {
        return readfile(fixture(std::string("gaussian/log/") + name));
    }
    // Imports the text as name in the test folder; the reference check of its .mds file.
    std::string mdscheck(const std::string& name, int atoms)
    {
        const std::string base = dir.file(name.substr(0, name.rfind('.')));
        return gaussianreference("mds " + base + ".mds " + dir.file(name) + " " +
                                 std::to_string(atoms));
    }
};

} // namespace

TEST_F(GaussianLog, WaterTakesTheStandardTableForcesAndModes)
{
    const std::string path = dir.write("water.log", log("water.log"));
    const std::string car = gaussianreference("car-log " + path);
    if (car.empty())
        GTEST_SKIP() << "python3 is not installed";
    ASSERT_TRUE(importpath(kLog, path)) << rec.Texts();
    EXPECT_TRUE(rec.log.empty()) << rec.Texts();
    ASSERT_EQ(ModelData.inputAtomCount, 3);
    const struct {
        const char* label;
        int type;
        double x, y, z;
    } atoms[3] = {{"O", 8, 0, 0, 0.1173},
                  {"H", 1, -0.7572, 0, -0.4692},
                  {"H", 1, 0.7572, 0, -0.4692}};
    for (int i = 0; i < 3; ++i) {
        SCOPED_TRACE(i);
        EXPECT_STREQ(inputAtoms[i].label, atoms[i].label);
        EXPECT_EQ(inputAtoms[i].type, atoms[i].type);
        EXPECT_DOUBLE_EQ(inputAtoms[i].x, atoms[i].x);
        EXPECT_DOUBLE_EQ(inputAtoms[i].y, atoms[i].y);
        EXPECT_DOUBLE_EQ(inputAtoms[i].z, atoms[i].z);
    }
    EXPECT_STREQ(ModelData.title, "H2O");
    // 45 values, six a line: seven full lines and one of three.
    const std::string written = readfile(dir.file("water.car"));
    EXPECT_EQ(written, car);
    const std::vector<std::string> lines = linesof(written);
    ASSERT_EQ(lines.size(), 8u) << written;
    EXPECT_EQ(std::count(lines[0].begin(), lines[0].end(), ' '), 6);
    EXPECT_EQ(std::count(lines[7].begin(), lines[7].end(), ' '), 3);
    EXPECT_EQ(AppState.cartesianForceFile, dir.file("water.car"));
    EXPECT_EQ(ModelData.cartForceMode, 2);
    EXPECT_EQ(ModelData.primaryAtomCount, 3);
    EXPECT_EQ(ModelData.cartCoordCount, 9);
    // The modes are on disk and no file is left open for the next calculation.
    EXPECT_EQ(mdscheck("water.log", 3), "ok 3\n");
    EXPECT_EQ(AppState.scratchFile, nullptr);
    EXPECT_EQ(AppState.importScratchOpen, 0);
    EXPECT_EQ(AppState.importScratchPath, dir.file("water.mds"));
}

TEST_F(GaussianLog, ModeVariantsGiveTheirRecords)
{
    if (gaussianreference("car-log " + fixture("gaussian/log/water.log")).empty())
        GTEST_SKIP() << "python3 is not installed";
    const struct {
        const char* what;
        std::string text;
        int modes;
    } cases[] = {
        {"still mode", replaced(log("water.log"), "1646.8922", "   0.0500"), 3},
        {"header blanks", replaced(log("water.log"), "Atom  AN", "Atom     AN"), 3},
        // Four modes of a linear molecule, the last group of one; the force block stands
        // before the frequencies and is still written.
        {"linear", log("co2.log"), 4},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        rec.log.clear();
        const std::string path = dir.write("m.log", c.text);
        ASSERT_TRUE(importpath(kLog, path)) << rec.Texts();
        EXPECT_TRUE(rec.log.empty()) << rec.Texts();
        EXPECT_EQ(mdscheck("m.log", 3), "ok " + std::to_string(c.modes) + "\n");
        EXPECT_EQ(readfile(dir.file("m.car")), gaussianreference("car-log " + path));
    }
}

TEST_F(GaussianLog, OptimisationTakesTheLastStandardTableAndWarnsOfNoForces)
{
    const std::string path = dir.write("opt.log", log("optimisation.log"));
    ASSERT_TRUE(importpath(kLog, path)) << rec.Texts();
    // The second step's input atoms turned by 40 degrees about z.
    const double step2[3][3] = {{0, 0, 0}, {1.51, 0, 0}, {2.05, 1.31, 0}};
    const double turn = 40 * 3.14159265358979323846 / 180;
    ASSERT_EQ(ModelData.inputAtomCount, 3);
    const char* labels[3] = {"C", "C", "O"};
    for (int i = 0; i < 3; ++i) {
        SCOPED_TRACE(i);
        const double* p = step2[i];
        EXPECT_STREQ(inputAtoms[i].label, labels[i]);
        EXPECT_NEAR(inputAtoms[i].x, std::cos(turn) * p[0] - std::sin(turn) * p[1], 1e-6);
        EXPECT_NEAR(inputAtoms[i].y, std::sin(turn) * p[0] + std::cos(turn) * p[1], 1e-6);
        EXPECT_NEAR(inputAtoms[i].z, p[2], 1e-6);
    }
    EXPECT_STREQ(ModelData.title, "C2H6O(1+,2)");
    ASSERT_EQ(rec.log.size(), 1u) << rec.Texts();
    EXPECT_EQ(rec.log[0].text, "Cartesian forces not found");
    EXPECT_EQ(rec.log[0].caption, "Warning");
    EXPECT_EQ(ModelData.cartForceMode, 0);
    EXPECT_EQ(AppState.cartesianForceFile, "");
    EXPECT_TRUE(readfile(dir.file("opt.car")).empty());
    EXPECT_TRUE(readfile(dir.file("opt.mds")).empty());
}

// A dynamics run prints its start geometry in both orientations and every later step in the
// input orientation only: the atoms are those of the last step, and the import, which
// succeeds, shows no error, only the warning that the log has no force constants.
TEST_F(GaussianLog, DynamicsTakesTheLastGeometryPrinted)
{
    const std::string path = dir.write("dynamics.log", log("dynamics.log"));
    ASSERT_TRUE(importpath(kLog, path)) << rec.Texts();
    ASSERT_EQ(ModelData.inputAtomCount, 3);
    const double step2[3][3] = {{0, 0, 0.1192}, {0, 0.7835, -0.491}, {0, -0.7733, -0.4822}};
    for (int i = 0; i < 3; ++i) {
        SCOPED_TRACE(i);
        EXPECT_STREQ(inputAtoms[i].label, i == 0 ? "O" : "H");
        EXPECT_DOUBLE_EQ(inputAtoms[i].x, step2[i][0]);
        EXPECT_DOUBLE_EQ(inputAtoms[i].y, step2[i][1]);
        EXPECT_DOUBLE_EQ(inputAtoms[i].z, step2[i][2]);
    }
    EXPECT_STREQ(ModelData.title, "H2O");
    ASSERT_EQ(rec.log.size(), 1u) << rec.Texts();
    EXPECT_EQ(rec.log[0].text, "Cartesian forces not found");
    EXPECT_EQ(rec.log[0].caption, "Warning");
}

// Force constants and normal coordinates go with the standard orientation: a geometry printed
// after them in the input orientation only is not taken, and the import says so.
TEST_F(GaussianLog, GeometryAfterTheModesIsNamedNotTaken)
{
    const std::string later =
        " Input orientation:\n"
        " ---------------------------------------------------------------------\n"
        " Center     Atomic      Atomic             Coordinates (Angstroms)\n"
        " Number     Number       Type             X           Y           Z\n"
        " ---------------------------------------------------------------------\n"
        "      1          8           0        0.000000    0.000000    0.200000\n"
        "      2          1           0        0.000000    0.800000   -0.500000\n"
        "      3          1           0        0.000000   -0.800000   -0.500000\n"
        " ---------------------------------------------------------------------\n";
    const std::string text = log("water.log") + later;
    const std::string path = dir.write("water.log", text);
    ASSERT_TRUE(importpath(kLog, path)) << rec.Texts();
    ASSERT_EQ(ModelData.inputAtomCount, 3);
    EXPECT_DOUBLE_EQ(inputAtoms[0].z, 0.1173); // the standard table's
    const int laterLine = static_cast<int>(linesof(text).size()) - 8;
    ASSERT_EQ(rec.log.size(), 1u) << rec.Texts();
    EXPECT_EQ(rec.log[0].text,
              path +
                  ": the atoms are those of the standard orientation table of line 15, which "
                  "the force constants and normal coordinates go with; the geometry printed "
                  "later (line " +
                  std::to_string(laterLine) + ") is not imported");
    EXPECT_EQ(rec.log[0].caption, "Warning");
}

TEST_F(GaussianLog, IncompleteLogsFailAndLeaveTheDataSetAndSideFiles)
{
    const std::string good = log("water.log");
    auto cut = [&good](const std::string& after) {
        return good.substr(0, good.find(after) + after.size());
    };
    const struct {
        const char* what;
        std::string text;
        std::string message; // the end of the one error message
    } cases[] = {
        {"end before the first row of a table",
         cut(" Number     Number       Type             X           Y           Z\n"
             " ---------------------------------------------------------------------\n"),
         "line 8: End of file or read error"},
        {"table header", replaced(good, "Center     Atomic", "Centre"),
         "line 6: Error reading coordinate table header"},
        {"frequency header", replaced(good, "and normal coordinates:", "and modes:"),
         "Error reading frequencies header"},
        {"eigenvector header", replaced(good, "Atom  AN", "Atom  Z"),
         "Error reading eigenvectors header (Atom AN)"},
        {"end inside the normal coordinates", cut("     2   1     0.42"),
         "line 38: Error reading eigenvectors"},
        {"normal coordinates cut at a row", cut("0.00   0.40    -0.56   0.00   0.43\n"),
         "End of file or read error"},
        {"force constant", replaced(good, "6.490000D-01", "6.49000OD-01"),
         "line 59: Error reading force constants"},
        {"coordinate row", replaced(good, "0.757200   -0.469200", "0.757200   -0.46x200"),
         "line 10: Error reading Cartesian coordinates"},
        {"atomic number",
         replaced(good, "      3          1           0        0.757200",
                  "      3        150           0        0.757200"),
         "line 22: Atomic number 150 of atom 3 is not in the element table"},
    };
    const std::string placed = "placed before the import\n";
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        rec.log.clear();
        const std::string car = dir.write("water.car", placed);
        const std::string mds = dir.write("water.mds", placed);
        freetestdataset();
        std::snprintf(ModelData.title, sizeof ModelData.title, "Before");
        DataSetSnapshot kept;
        ASSERT_TRUE(kept.Take());
        const bool imported = importtext(kLog, c.text, "water.log");
        EXPECT_FALSE(imported);
        if (!imported)
            kept.Restore();
        EXPECT_STREQ(ModelData.title, "Before");
        EXPECT_EQ(readfile(car), placed);
        EXPECT_EQ(readfile(mds), placed);
        ASSERT_EQ(rec.log.size(), 1u) << rec.Texts();
        EXPECT_EQ(rec.log[0].caption, "Error");
        const std::string& text = rec.log[0].text;
        EXPECT_EQ(text.substr(text.size() - std::min(text.size(), c.message.size())), c.message)
            << text;
    }
}

// A coordinate table that the log does not close with its rule, because the file ends or the
// next section follows at once, is the table of the rows it holds.
TEST_F(GaussianLog, TableWithoutClosingRuleEndsAtItsLastRow)
{
    const std::string head = " Input orientation:\n"
                             " ---------------------------------------------------------------------\n"
                             " Center     Atomic      Atomic             Coordinates (Angstroms)\n"
                             " Number     Number       Type             X           Y           Z\n"
                             " ---------------------------------------------------------------------\n"
                             "      1          8           0        0.000000    0.000000    0.117300\n"
                             "      2          1           0        0.000000    0.757200   -0.469200\n"
                             "      3          1           0        0.000000   -0.757200   -0.469200\n";
    const struct {
        const char* what;
        std::string text;
        const char* title;
    } cases[] = {
        {"end of the file", head, ""},
        {"next section", head + " Stoichiometry    H2O\n", "H2O"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        freetestdataset();
        rec.log.clear();
        const std::string path = dir.write("cut.log", c.text);
        ASSERT_TRUE(importpath(kLog, path)) << rec.Texts();
        ASSERT_EQ(ModelData.inputAtomCount, 3);
        const double y[3] = {0, 0.7572, -0.7572};
        for (int i = 0; i < 3; ++i) {
            EXPECT_STREQ(inputAtoms[i].label, i == 0 ? "O" : "H");
            EXPECT_NEAR(inputAtoms[i].y, y[i], 1e-12);
        }
        EXPECT_STREQ(ModelData.title, c.title);
        // The log has no force block: the warning of a log without one, and no other.
        ASSERT_EQ(rec.log.size(), 1u) << rec.Texts();
        EXPECT_EQ(rec.log[0].text, "Cartesian forces not found");
    }
}
