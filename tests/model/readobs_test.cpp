// Observed spectrum files: the line format, units, baseline, resonance, refusals, and the join
// of NRVS components onto one grid (the interpolations checked with numpy, readobs_check.py).
#include "base/modeldata.h"
#include "platform/platformservices.h"
#include "model/readobs.h"
#include "platform/filechooserhook.h"
#include "platform/interpolationhook.h"
#include "support/dataset.h"
#include "support/pytool.h"
#include "support/recorder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

namespace {

// The cm-1 per eV factor set in SetUp; meVFactor is derived from it as 8.064544 cm-1 per meV.
constexpr double kCmPerEv = 8064.544;

std::string fixture(const std::string& name)
{
    // The directory comes from a compile definition, and a fixture name is looked up under its
    // readobs subdirectory.
    return std::string(KELNARO_TEST_DATA_DIR) + "/readobs/" + name;
}

// The stand-ins of the file chooser and the interpolation prompt.
struct Stand {
    // An empty path makes choose return false, which the reader treats as a cancelled choice.
    static inline std::string path; // chosen file; empty = cancelled
    static inline std::string title, extension, kind;
    static inline int answer = 0; // prompt answer
    static inline int prompts = 0;
    static inline std::string prompt;

    // Keeps the three texts the reader passes so ChooserTextsByKindAndMode can compare them, and
    // hands back the current path even when it is empty.
    static bool choose(ChooseMode, const char* t, const char* e, const char* k, std::string& p)
    {
        title = t;
        extension = e;
        kind = k;
        p = path;
        return !path.empty();
    }
    // Counts the prompts and keeps the last message, so a test can tell whether the reader asked
    // at all and check the exact wording.
    static int ask(const std::string& message)
    {
        ++prompts;
        prompt = message;
        return answer;
    }
};

// Each test starts from a scratch data set, a fresh message recorder and a temporary directory for
// the files it writes.
class ReadObsTest : public ::testing::Test {
protected:
    ScopedDataSet kept;
    ScopedRecorder rec;
    TempDir dir;
    // Member initialisers run before SetUp, so these copies hold the global values from before the
    // test changed them, and TearDown restores them.
    NrvsParams savedParams = nrvsParams;
    FileChooserHook savedChooser = platformServices.chooseFile;
    InterpolationHook savedPrompt = platformServices.askInterpolation;

    void SetUp() override
    {
        // Tests such as ChooserTextsByKindAndMode expect zero point counts, so they rely on this
        // emptying the data set first.
        freetestdataset();
        ModelData.cmPerEv = kCmPerEv;
        ModelData.meVFactor = kCmPerEv / 1000.0;
        ModelData.obsColumn = 2;
        ModelData.obsUnits = 1; // cm-1
        ModelData.obsResonance = 0;
        ModelData.obsBaseline = 0;
        ModelData.currentIsoConfig = 0;
        // Routes the reader's chooser and interpolation prompt to Stand. Stand's members are
        // static and outlive each test, so they are reset here.
        platformServices.chooseFile = Stand::choose;
        platformServices.askInterpolation = Stand::ask;
        Stand::path.clear();
        Stand::answer = 0;
        Stand::prompts = 0;
        Stand::prompt.clear();
    }
    void TearDown() override
    {
        platformServices.chooseFile = savedChooser;
        platformServices.askInterpolation = savedPrompt;
        nrvsParams = savedParams;
    }

    // The first index is the configuration (currentIsoConfig at read time) and the second the
    // spectrum kind; only the first obsSpecXCount values are copied.
    static std::vector<double> xs(int c, int k)
    {
        const ModelDataBlock& m = ModelData;
        return std::vector<double>(m.obsSpecX[c][k], m.obsSpecX[c][k] + m.obsSpecXCount[c][k]);
    }
    // Like xs, plus the component j; the length comes from that component's own count, which can
    // differ from the grid's.
    static std::vector<double> ys(int c, int k, int j)
    {
        const ModelDataBlock& m = ModelData;
        return std::vector<double>(m.obsSpecY[c][k][j],
                                   m.obsSpecY[c][k][j] + m.obsSpecYCount[c][k][j]);
    }
    // Writes an NRVS file of count points from 0 in steps of step, values f(x).
    std::string nrvsfile(const std::string& name, int count, double step, double phase)
    {
        // Values are y = 2 + sin(x/7 + phase) + 0.01x, always at least 1. Each file uses a
        // different phase, so components differ, and %.10g writes ten significant digits.
        std::string text;
        char line[80];
        for (int i = 0; i < count; ++i) {
            // The last x is (count - 1) * step: 101 points of 1.0 end at 100, 101 of 0.8 at 80,
            // and 151 of 0.8 at 120.
            const double x = i * step;
            std::snprintf(line, sizeof line, "%.10g %.10g\n", x,
                          2.0 + std::sin(x / 7.0 + phase) + 0.01 * x);
            text += line;
        }
        return dir.write(name, text);
    }
    // Reads an NRVS component with no question expected.
    void readnrvs(const std::string& path, int j)
    {
        // The recorded messages are printed if the read fails.
        ASSERT_TRUE(readobsspectrumfile(path, kObsNrvs, j)) << rec.Texts();
    }
};

void expectvalues(const std::vector<double>& got, const std::vector<double>& want)
{
    ASSERT_EQ(got.size(), want.size());
    for (size_t i = 0; i < want.size(); ++i)
        EXPECT_NEAR(got[i], want[i], 1e-12 * (1.0 + std::fabs(want[i]))) << "point " << i;
}

// Both fixtures must give identical rows. The area here equals the largest intensity, and the
// source keeps the bare file name without its directory.
TEST_F(ReadObsTest, TabsAndDExponentsReadLikeBlanksAndE)
{
    ASSERT_TRUE(readobsspectrumfile(fixture("ir_blanks_e.txt"), kObsInfrared, 0));
    const std::vector<double> x = xs(0, 0), y = ys(0, 0, 0);
    expectvalues(x, {400.0, 450.5, 500.0});
    expectvalues(y, {0.125, 2.5, 0.5});
    ASSERT_TRUE(readobsspectrumfile(fixture("ir_tabs_d.txt"), kObsInfrared, 0));
    expectvalues(xs(0, 0), x);
    expectvalues(ys(0, 0, 0), y);
    EXPECT_DOUBLE_EQ(ModelData.obsSpecArea[0][0][0], 2.5);
    EXPECT_EQ(ModelData.obsSpecSource[0][0][0], "ir_tabs_d.txt");
    EXPECT_TRUE(rec.log.empty()) << rec.Texts();
}

// With obsUnits 0 the frequencies are scaled by meVFactor (80.64544 = 10 x 8.064544). The result
// goes to configuration 2 and kind 1, and other configurations keep no points.
TEST_F(ReadObsTest, ElectronVoltUnitsScaleFrequenciesAndIntensities)
{
    ModelData.obsUnits = 0;
    ModelData.currentIsoConfig = 2;
    ASSERT_TRUE(readobsspectrumfile(fixture("ev.dos"), kObsRaman, 0));
    expectvalues(xs(2, 1), {0.0, 80.64544, 161.29088});
    expectvalues(ys(2, 1, 0), {0.0, 1.0, 2.0});
    EXPECT_DOUBLE_EQ(ModelData.obsSpecArea[2][1][0], 2.0);
    EXPECT_EQ(ModelData.obsSpecXCount[0][1], 0); // other configurations untouched
}

// Columns 2 to 6 pick the intensity column, each ten times the one before it. Any other value (0,
// 7, -3) falls back to column 2, and the frequencies never change.
TEST_F(ReadObsTest, IntensityColumnTwoToSixElseTwo)
{
    const struct {
        int column;
        double first, second;
    } cases[] = {{2, 1, 2},         {3, 10, 20}, {4, 100, 200}, {5, 1000, 2000},
                 {6, 10000, 20000}, {0, 1, 2},   {7, 1, 2},     {-3, 1, 2}};
    for (const auto& k : cases) {
        SCOPED_TRACE(k.column);
        ModelData.obsColumn = k.column;
        ASSERT_TRUE(readobsspectrumfile(fixture("six_columns.txt"), kObsInfrared, 0));
        expectvalues(ys(0, 0, 0), {k.first, k.second});
        expectvalues(xs(0, 0), {100.0, 200.0});
    }
}

// From y = {5, 2, 9}: baseline 1 subtracts the minimum 2, and baseline 2 subtracts
// obsBaselineValue 1.5. For infrared, resonance turns each value into 9 minus it, giving {4, 7,
// 0}, and baseline 1 then still subtracts 2. Raman ignores resonance, and the area stays the
// maximum before inversion.
TEST_F(ReadObsTest, BaselineAndResonance)
{
    const struct {
        int kind, resonance, baseline;
        double value;
        std::vector<double> y;
        double area;
    } cases[] = {
        {kObsInfrared, 0, 0, 0.0, {5, 2, 9}, 9},      {kObsInfrared, 0, 1, 0.0, {3, 0, 7}, 7},
        {kObsRaman, 0, 2, 1.5, {3.5, 0.5, 7.5}, 7.5}, {kObsInfrared, 1, 0, 0.0, {4, 7, 0}, 9},
        {kObsInfrared, 1, 1, 0.0, {2, 5, -2}, 7},     {kObsRaman, 1, 0, 0.0, {5, 2, 9}, 9},
    };
    for (const auto& k : cases) {
        SCOPED_TRACE(::testing::Message() << "kind " << k.kind << " resonance " << k.resonance
                                          << " baseline " << k.baseline);
        ModelData.obsResonance = k.resonance;
        ModelData.obsBaseline = k.baseline;
        ModelData.obsBaselineValue = k.value;
        ASSERT_TRUE(readobsspectrumfile(fixture("baseline.txt"), k.kind, 0));
        expectvalues(ys(0, k.kind, 0), k.y);
        EXPECT_DOUBLE_EQ(ModelData.obsSpecArea[0][k.kind][0], k.area);
    }
}

// Each failure must log exactly one Error message and leave the spectrum and source from
// baseline.txt as they were. The third case opens the temporary directory itself.
TEST_F(ReadObsTest, FailedReadsKeepThePreviousSpectrum)
{
    ASSERT_TRUE(readobsspectrumfile(fixture("baseline.txt"), kObsInfrared, 0));
    const struct {
        std::string path;
        int column;
        std::string message;
    } cases[] = {
        {fixture("short_line.txt"), 3, "Too few columns of data - reading aborted at line 3"},
        {fixture("no_such_file.txt"), 2, "File open failed"},
        {dir.path(), 2, "File read failed"},
    };
    for (const auto& k : cases) {
        SCOPED_TRACE(k.path);
        rec.log.clear();
        ModelData.obsColumn = k.column;
        EXPECT_FALSE(readobsspectrumfile(k.path, kObsInfrared, 0));
        ASSERT_EQ(rec.log.size(), 1u) << rec.Texts();
        // An rfind at position 0 finds a match only at the very start, so this checks that the
        // text starts with the message.
        EXPECT_EQ(rec.log[0].text.rfind(k.message, 0), 0u) << rec.log[0].text;
        EXPECT_EQ(rec.log[0].caption, "Error");
        if (k.column == 3) { // the line is named with its file
            EXPECT_NE(rec.log[0].text.find("short_line.txt, line 3"), std::string::npos);
        }
        expectvalues(xs(0, 0), {100, 200, 300});
        expectvalues(ys(0, 0, 0), {5, 2, 9});
        EXPECT_EQ(ModelData.obsSpecSource[0][0][0], "baseline.txt");
    }
}

// Mode 1 uses the NRVS texts even for kind 0. Each choice is cancelled, so no spectrum is read and
// nothing is logged.
TEST_F(ReadObsTest, ChooserTextsByKindAndMode)
{
    const struct {
        int kind, mode;
        const char *title, *extension, *kind_text;
    } cases[] = {
        {0, 0, "Read an Infrared Data File", "txt", "Infrared Data files"},
        {1, 0, "Read a Raman Data File", "txt", "Raman Data files"},
        {2, 0, "Read an NRVS Data File", "dos", "NRVS Data files"},
        {0, 1, "Read an NRVS Data File", "dos", "NRVS Data files"},
    };
    for (const auto& k : cases) {
        SCOPED_TRACE(k.title);
        Stand::path.clear(); // cancelled: nothing changes
        readobsspectrum(k.kind, k.mode);
        EXPECT_EQ(Stand::title, k.title);
        EXPECT_EQ(Stand::extension, k.extension);
        EXPECT_EQ(Stand::kind, k.kind_text);
    }
    for (int k = 0; k < kSpecKinds; ++k)
        EXPECT_EQ(ModelData.obsSpecXCount[0][k], 0);
    EXPECT_TRUE(rec.log.empty()) << rec.Texts();
}

// With readOrientation 2 the read fills component 2 of configuration 1 and leaves component 0
// empty.
TEST_F(ReadObsTest, OrientedReadFillsTheChosenComponent)
{
    Stand::path = fixture("baseline.txt");
    ModelData.currentIsoConfig = 1;
    nrvsParams.readOrientation = 2;
    readobsspectrum(kObsNrvs, 1);
    EXPECT_EQ(ModelData.currentIsoConfig, 1);
    expectvalues(ys(1, 2, 2), {5, 2, 9});
    EXPECT_EQ(ModelData.obsSpecYCount[1][2][0], 0);
    // The average of an oriented read belongs to the main configuration.
    nrvsParams.readOrientation = 0;
    readobsspectrum(kObsNrvs, 1);
    EXPECT_EQ(ModelData.currentIsoConfig, 0);
    expectvalues(ys(0, 2, 0), {5, 2, 9});
}

// Grids that differ by at most 0.1 cm-1 at the last point count as one grid: no prompt, and the
// stored frequencies are kept.
TEST_F(ReadObsTest, SameGridWithinATenthStoresWithoutAPrompt)
{
    readnrvs(nrvsfile("avg.dos", 101, 1.0, 0.0), 0);
    // 0.999 cm-1 steps: 100 x 0.001 = 0.1 at the last point.
    readnrvs(nrvsfile("x.dos", 101, 0.999, 1.0), 1);
    EXPECT_EQ(Stand::prompts, 0);
    EXPECT_EQ(ModelData.obsSpecXCount[0][2], 101);
    EXPECT_DOUBLE_EQ(xs(0, 2).back(), 100.0); // the old grid stays
    EXPECT_EQ(ModelData.obsSpecYCount[0][2][1], 101);
    // A longer file on the same grid brings its frequencies.
    readnrvs(nrvsfile("y.dos", 121, 1.0, 2.0), 2);
    EXPECT_EQ(Stand::prompts, 0);
    EXPECT_EQ(ModelData.obsSpecXCount[0][2], 121);
    EXPECT_EQ(ModelData.obsSpecYCount[0][2][0], 101);
    EXPECT_EQ(ModelData.obsSpecYCount[0][2][2], 121);
    const std::vector<double> y = ys(0, 2, 2);
    EXPECT_DOUBLE_EQ(ModelData.obsSpecArea[0][2][2], *std::max_element(y.begin(), y.end()));
}

// At index 100 the old grid is at 100 and the new one at 80, hence the 20.00 cm-1 in the prompt.
TEST_F(ReadObsTest, DifferentGridAsksAndAbortKeepsEverything)
{
    readnrvs(nrvsfile("avg.dos", 101, 1.0, 0.0), 0);
    const std::vector<double> x = xs(0, 2), y = ys(0, 2, 0);
    const std::string other = nrvsfile("x.dos", 101, 0.8, 1.0);
    // Stand's answer 0 refuses after asking, and a null hook refuses without asking, which gives
    // one prompt over the two passes. Neither logs a message or changes the stored data.
    for (InterpolationHook hook : {Stand::ask, static_cast<InterpolationHook>(nullptr)}) {
        platformServices.askInterpolation = hook;
        EXPECT_FALSE(readobsspectrumfile(other, kObsNrvs, 1));
        expectvalues(xs(0, 2), x);
        expectvalues(ys(0, 2, 0), y);
        EXPECT_EQ(ModelData.obsSpecYCount[0][2][1], 0);
    }
    EXPECT_EQ(Stand::prompts, 1);
    EXPECT_EQ(Stand::prompt,
              "Frequency intervals for the new data differ from the old ones by 20.00 cm-1 at "
              "the maximum [new] frequency of    80.00 cm-1.\n\nOld interval:  1.00000 cm-1 -  "
              "New interval:  0.80000 cm-1\n\nSpectra values will have to be interpolated - do "
              "you want to use the new or old frequencies?");
    EXPECT_TRUE(rec.log.empty()) << rec.Texts();
}

// The stored grid 0, 5 is refused with a "cannot be interpolated" message before any question is
// asked.
TEST_F(ReadObsTest, GridWithoutTwoPointsCannotBeInterpolated)
{
    readnrvs(dir.write("one.dos", "0 1\n5 2\n"), 0);
    EXPECT_FALSE(readobsspectrumfile(nrvsfile("x.dos", 11, 0.8, 0.0), kObsNrvs, 1));
    EXPECT_TRUE(rec.Saw("cannot be interpolated")) << rec.Texts();
    expectvalues(xs(0, 2), {0, 5});
    EXPECT_EQ(ModelData.obsSpecYCount[0][2][1], 0);
    EXPECT_EQ(Stand::prompts, 0);
}

// Walking the 1e7 cm-1 range in 0.01 steps would take 1e9 points, so the read is refused even
// though UseNew is answered.
TEST_F(ReadObsTest, AGridTooLongToWalkIsRefused)
{
    readnrvs(dir.write("far.dos", "0 1\n5000000 2\n1e7 3\n"), 0);
    const std::string fine = dir.write("fine.dos", "0 1\n0.01 2\n0.02 3\n");
    Stand::answer = kInterpolationUseNew;
    EXPECT_FALSE(readobsspectrumfile(fine, kObsNrvs, 1));
    EXPECT_TRUE(rec.Saw("would hold more than")) << rec.Texts();
    expectvalues(xs(0, 2), {0, 5000000, 1e7});
    EXPECT_EQ(ModelData.obsSpecYCount[0][2][1], 0);
}

// Writes the stored result rows for readobs_check.py and runs it on them and the files read;
// 77 means numpy is missing.
int numpycheck(const std::string& dumpPath, const std::string& mode,
               const std::vector<std::string>& files)
{
    // Returns -1 when the dump cannot be written, which is distinct from the script's 0 and 77.
    FILE* f = std::fopen(dumpPath.c_str(), "w");
    if (f == nullptr)
        return -1;
    const ModelDataBlock& m = ModelData;
    // Each row is a name followed by its values in %.17g, enough digits for a double to
    // round-trip.
    auto row = [f](const char* name, const double* v, int32_t n) {
        std::fprintf(f, "%s", name);
        for (int32_t i = 0; i < n; ++i)
            std::fprintf(f, " %.17g", v[i]);
        std::fprintf(f, "\n");
    };
    // Dumps only configuration 0's NRVS grid and every component, including empty ones as bare
    // names.
    row("grid", m.obsSpecX[0][2], m.obsSpecXCount[0][2]);
    for (int j = 0; j < kSpecComponents; ++j) {
        const std::string name = "got" + std::to_string(j);
        row(name.c_str(), m.obsSpecY[0][2][j], m.obsSpecYCount[0][2][j]);
    }
    std::fclose(f);
    std::vector<std::string> arguments = {mode, dumpPath};
    arguments.insert(arguments.end(), files.begin(), files.end());
    // The script receives the mode, then the dump, then the files in the order they were read.
    return runscript(sourcefile("tests/model/readobs_check.py"), arguments);
}

TEST_F(ReadObsTest, UseNewFrequenciesMatchesNumpyInterp)
{
    const std::string avg = nrvsfile("avg.dos", 101, 1.0, 0.0); // 0 to 100 cm-1
    const std::string z = nrvsfile("z.dos", 81, 1.0, 0.5);      // a shorter component
    const std::string x = nrvsfile("x.dos", 101, 0.8, 1.0);     // 0 to 80 in 0.8 steps
    readnrvs(avg, 0);
    readnrvs(z, 3);
    Stand::answer = kInterpolationUseNew;
    ASSERT_TRUE(readobsspectrumfile(x, kObsNrvs, 1));
    EXPECT_EQ(Stand::prompts, 1);
    EXPECT_EQ(ModelData.obsSpecYCount[0][2][1], 101);
    // The new 0.8 grid ends at 80 and is continued to the old maximum of 100: 25 more steps, so
    // 101 + 25 = 126 points.
    EXPECT_EQ(ModelData.obsSpecXCount[0][2], 126); // continued to 100 cm-1
    const int status = numpycheck(dir.file("new.txt"), "new", {avg, z, x});
    // A status of 77 skips the test instead of failing it.
    if (status == 77)
        GTEST_SKIP() << "python3-numpy is not installed";
    EXPECT_EQ(status, 0);
}

TEST_F(ReadObsTest, UseOldFrequenciesMatchesNumpyInterp)
{
    const std::string avg = nrvsfile("avg.dos", 101, 1.0, 0.0);
    const std::string x = nrvsfile("x.dos", 151, 0.8, 1.0); // reaches 120 cm-1
    readnrvs(avg, 0);
    Stand::answer = kInterpolationUseOld;
    ASSERT_TRUE(readobsspectrumfile(x, kObsNrvs, 1));
    const ModelDataBlock& m = ModelData;
    // The old 1.0 grid is extended to the new maximum of 120, which makes 121 points.
    EXPECT_EQ(m.obsSpecXCount[0][2], 121);
    EXPECT_EQ(m.obsSpecYCount[0][2][0], 101);    // the other component keeps its count ...
    ASSERT_GE(m.obsSpecYCapacity[0][2][0], 121); // ... with zeros up to the grid's length
    for (int i = 101; i < 121; ++i)
        EXPECT_EQ(m.obsSpecY[0][2][0][i], 0.0);
    const int status = numpycheck(dir.file("old.txt"), "old", {avg, x});
    if (status == 77)
        GTEST_SKIP() << "python3-numpy is not installed";
    EXPECT_EQ(status, 0);
}

} // namespace
