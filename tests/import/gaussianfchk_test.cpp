// The GAUSSIAN checkpoint reader: the water file with its force file compared byte for byte
// with a Python reference, the title cut, the force-file lines of one and two atoms, section
// labels in any case, the force file named in a saved data file, and the incomplete files
// that fail, keep the previous data set and leave an existing force file alone.
#include "import/importfixture.h"

#include "app/datafile.h"
#include "base/snapshot.h"
#include "import/gaussianreference.h"

#include <cstdio>
#include <string>
#include <vector>

namespace {

// Exercises the GAUSSIAN checkpoint import through the fixture's importpath and importtext,
// checking the atoms and title left in ModelData and inputAtoms and the .car force file written
// beside the input. fchktext builds small checkpoint texts, so one- and two-atom force layouts and
// label rules need no fixture files. The water fixture is compared with the Python reference, and
// that test is skipped when the reference returns an empty string. Failing cases take a
// DataSetSnapshot before the import and restore it afterwards, then check the title, the atom
// count, a pre-placed .car file and the single error message.
constexpr int kFchk = 23;
// Bohr-to-Angstrom factor; expected coordinates are the file's Bohr values times this.
constexpr double kBohr = 0.529177;

// A checkpoint file of the given atoms (Bohr) and force constants (Hartree/Bohr^2).
std::string fchktext(const std::string& title, const std::vector<int>& numbers,
                     const std::vector<double>& bohr, const std::vector<double>& forces)
{
    // Big enough for the longest formatted line, the atom-count record with its 14-wide number.
    char line[128];
    // The title must be the first line; the title test below shows the reader keeps only 75 of its
    // characters.
    std::string t = title + "\nFreq      RB3LYP      STO-3G\n";
    std::snprintf(line, sizeof line, "Number of atoms                            I   %14zu\n",
                  numbers.size());
    t += line;
    t += "Atomic numbers                             I   N=\n";
    // All atomic numbers go on one line separated by blanks, so the reader must accept free
    // spacing here.
    for (int z : numbers)
        t += " " + std::to_string(z);
    t += "\nCurrent cartesian coordinates              R   N=\n";
    for (double v : bohr) {
        std::snprintf(line, sizeof line, " %15.8E", v);
        t += line;
    }
    t += "\n";
    // With an empty vector the whole force section is left out, so no force file should be named
    // or written.
    if (!forces.empty()) {
        t += "Cartesian Force Constants                  R   N=\n";
        for (size_t i = 0; i < forces.size(); ++i) {
            std::snprintf(line, sizeof line, " %15.8E", forces[i]);
            t += line;
            // Five values per line: a break follows indices 4, 9, 14 and so on. Six values (one
            // atom) give a line of five and a line of one, closed by the break after the loop.
            if (i % 5 == 4)
                t += "\n";
        }
        t += "\n";
    }
    return t;
}

class GaussianFchk : public ImportTest {
protected:
    std::string water() const { return fixture("gaussian/fchk/water.fchk"); }
};

} // namespace

TEST_F(GaussianFchk, WaterGivesLabelsAngstromAndTheForceFileOfTheReference)
{
    // The "car-fchk" run of the reference gives the expected force file; empty output means
    // python3 could not run it.
    const std::string expected = gaussianreference("car-fchk " + water());
    if (expected.empty())
        GTEST_SKIP() << "python3 is not installed";
    // The file is copied into the test folder so the .car file lands there and not beside the
    // fixture.
    const std::string path = dir.write("water.fchk", readfile(water()));
    ASSERT_TRUE(importpath(kFchk, path)) << rec.Texts();
    ASSERT_EQ(ModelData.inputAtomCount, 3);
    const char* labels[3] = {"O", "H", "H"};
    const int types[3] = {8, 1, 1};
    // The file's Bohr values times 0.529177.
    const double bohr[9] = {0, 0,           0.221665890, 0, 1.43087548, -0.886663560,
                            0, -1.43087548, -0.886663560};
    for (int i = 0; i < 3; ++i) {
        SCOPED_TRACE(i);
        EXPECT_STREQ(inputAtoms[i].label, labels[i]);
        EXPECT_EQ(inputAtoms[i].type, types[i]);
        EXPECT_DOUBLE_EQ(inputAtoms[i].x, bohr[3 * i] * kBohr);
        EXPECT_DOUBLE_EQ(inputAtoms[i].y, bohr[3 * i + 1] * kBohr);
        EXPECT_DOUBLE_EQ(inputAtoms[i].z, bohr[3 * i + 2] * kBohr);
    }
    EXPECT_STREQ(ModelData.title, "Water frequencies B3LYP/6-31G(d)");
    EXPECT_DOUBLE_EQ(ModelData.cell[0], 1.0);
    EXPECT_EQ(ModelData.symOption, 5);
    const std::string car = dir.file("water.car");
    EXPECT_EQ(readfile(car), expected);
    EXPECT_EQ(AppState.cartesianForceFile, car);
    EXPECT_EQ(ModelData.cartForceMode, 2);
    EXPECT_EQ(ModelData.primaryAtomCount, 3);
    EXPECT_EQ(ModelData.cartCoordCount, 9);
}

TEST_F(GaussianFchk, ForceFileLinesHoldTenValuesAndEndWithALineBreak)
{
    const struct {
        std::vector<int> numbers;
        std::vector<double> bohr;
        std::vector<std::string> lines; // of the force file, value counts
    } cases[] = {
        {{1},
         {0, 0, 0},
         {" 1.556914e+01 0.000000e+00 0.000000e+00 0.000000e+00 0.000000e+00 "
          "0.000000e+00"}},
        {{1, 1}, {0, 0, 0, 0, 0, 1.4}, {"10", "10", "1"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.numbers.size());
        // Lower triangle of the 3N by 3N matrix: N=1 gives 3*4/2 = 6 values, N=2 gives 6*7/2 = 21.
        const size_t count = 3 * c.numbers.size() * (3 * c.numbers.size() + 1) / 2;
        std::vector<double> forces(count, 0.0);
        // Only the first constant is nonzero; the one-atom line expects it written as
        // 1.556914e+01.
        forces[0] = 1.0;
        ASSERT_TRUE(importtext(kFchk, fchktext("t", c.numbers, c.bohr, forces), "f.fchk"))
            << rec.Texts();
        const std::string car = readfile(dir.file("f.car"));
        ASSERT_FALSE(car.empty());
        EXPECT_EQ(car.back(), '\n');
        std::vector<std::string> lines;
        size_t start = 0;
        // Splits on line breaks; text after the last break would be dropped, which is why the file
        // is first required to end with one.
        for (size_t end; (end = car.find('\n', start)) != std::string::npos; start = end + 1)
            lines.push_back(car.substr(start, end - start));
        // The one-atom case compares the exact line; the two-atom case compares only value counts
        // per line.
        if (c.lines.size() == 1) {
            EXPECT_EQ(lines, c.lines);
            continue;
        }
        ASSERT_EQ(lines.size(), c.lines.size()) << car;
        for (size_t i = 0; i < lines.size(); ++i) {
            size_t values = 0;
            // Each value is preceded by one blank, so counting blanks counts values: 21 values
            // give 10, 10 and 1.
            for (size_t p = 0; (p = lines[i].find(" ", p)) != std::string::npos; ++p)
                ++values;
            EXPECT_EQ(std::to_string(values), c.lines[i]) << lines[i];
        }
    }
}

TEST_F(GaussianFchk, TitleKeepsSeventyFiveCharactersAndLabelsAnyCase)
{
    const std::string title(90, 'T');
    std::string text = fchktext(title, {8}, {0, 0, 0}, {});
    // Labels in capitals are sections; one behind a blank is not.
    text.replace(text.find("Atomic numbers"), 14, "ATOMIC NUMBERS");
    // This record, indented by a blank, holds 200, which is not an element; the import only
    // succeeds if the reader ignores it.
    text += " Atomic numbers    I   N=\n 200\n";
    ASSERT_TRUE(importtext(kFchk, text, "t.fchk")) << rec.Texts();
    EXPECT_EQ(std::string(ModelData.title), std::string(75, 'T'));
    ASSERT_EQ(ModelData.inputAtomCount, 1);
    EXPECT_STREQ(inputAtoms[0].label, "O");
    // Without a force section no force file is named.
    EXPECT_EQ(ModelData.cartForceMode, 0);
    EXPECT_EQ(AppState.cartesianForceFile, "");
    // A file that does not exist reads as empty, so this checks that no .car file was written.
    EXPECT_TRUE(readfile(dir.file("t.car")).empty());
}

TEST_F(GaussianFchk, SavedDataFileNamesTheForceFileAndKeepsTheMode)
{
    const std::string path = dir.write("water.fchk", readfile(water()));
    ASSERT_TRUE(importpath(kFchk, path)) << rec.Texts();
    const std::string knr = dir.file("water.knr");
    ASSERT_EQ(writedatafile(knr.c_str()), 1) << rec.Texts();
    // The data set and force file name are cleared so the values checked after readdatafile can
    // only come from the .knr file.
    freetestdataset();
    AppState.cartesianForceFile.clear();
    ASSERT_EQ(readdatafile(knr.c_str()), 1) << rec.Texts();
    EXPECT_EQ(AppState.cartesianForceFile, dir.file("water.car"));
    EXPECT_EQ(ModelData.cartForceMode, 2);
}

TEST_F(GaussianFchk, IncompleteFilesFailAndLeaveTheDataSetAndForceFile)
{
    const std::string good = readfile(water());
    // cut keeps the text before the first occurrence of after, replaced swaps the first
    // occurrence, and moved takes a line out and reinserts it before another record, changing the
    // record order.
    auto cut = [&good](const char* after) { return good.substr(0, good.find(after)); };
    auto replaced = [&good](const char* from, const char* to) {
        std::string t = good;
        t.replace(t.find(from), std::string(from).size(), to);
        return t;
    };
    auto moved = [&good](const std::string& line, const char* before) {
        std::string t = good;
        t.erase(t.find(line), line.size());
        t.insert(t.find(before), line);
        return t;
    };
    const struct {
        const char* what;
        std::string text;
        std::string message; // the end of the one error message
    } cases[] = {
        {"atomic numbers cut", cut("           1           1\n") + "           1\n",
         "End of file or read error"},
        {"atomic number no number", replaced("           8  ", "           x  "),
         "line 6: Error reading Atomic numbers"},
        {"atomic number not an element", replaced("           8  ", "         200  "),
         "line 6: Atomic number 200 of atom 1 is not in the element table"},
        {"coordinates cut", cut(" -8.86663560E-01  0.00000000E+00"), "End of file or read error"},
        {"no coordinates", replaced("Current cartesian", "Previous cartesian"),
         "no \"Current cartesian coordinates\" record after \"Number of atoms\""},
        {"force constant no number", replaced("5.49000000E-01", "5.49000000X-01"),
         "line 21: Error reading force constants"},
        {"force constants cut", cut("  7.50000000E-02"), "line 23: End of file or read error"},
        {"atom count no number", replaced("I                3", "I                x"),
         "line 3: Error reading Number of atoms"},
        {"no atom count", replaced("Number of atoms", "Count of atoms"),
         ": no \"Number of atoms\" record"},
        {"atom count after the atomic numbers",
         moved("Number of atoms                            I                3\n",
               "Nuclear charges"),
         ": no \"Atomic numbers\" record after \"Number of atoms\""},
    };
    const std::string placed = "placed before the import\n";
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        rec.log.clear();
        // A failing import must leave this pre-written force file as it is.
        const std::string car = dir.write("water.car", placed);
        freetestdataset();
        // The marker title shows whether the restore brought back the earlier data set.
        std::snprintf(ModelData.title, sizeof ModelData.title, "Before");
        DataSetSnapshot kept;
        ASSERT_TRUE(kept.Take());
        const bool imported = importtext(kFchk, c.text, "water.fchk");
        EXPECT_FALSE(imported);
        // The snapshot is restored only on failure; an unexpected success is already reported by
        // the check above.
        if (!imported)
            kept.Restore();
        EXPECT_STREQ(ModelData.title, "Before");
        // Zero atoms, since the data set was freed before the snapshot was taken.
        EXPECT_EQ(ModelData.inputAtomCount, 0);
        EXPECT_EQ(readfile(car), placed);
        ASSERT_EQ(rec.log.size(), 1u) << rec.Texts();
        EXPECT_EQ(rec.log[0].caption, "Error");
        const std::string& text = rec.log[0].text;
        // Compares only the end of the message; std::min keeps substr in range when the message is
        // shorter than the expected end.
        EXPECT_EQ(text.substr(text.size() - std::min(text.size(), c.message.size())), c.message)
            << text;
        // rfind at position 0 returns 0 only when the message starts with the input file's path.
        EXPECT_EQ(text.rfind(dir.file("water.fchk"), 0), 0u) << text;
    }
}
