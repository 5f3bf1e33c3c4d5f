// The text file of spectral data: curve, bars and PED rows, the limits and units, and the
// refusals, with a scripted file chooser writing into a temporary folder.
#include "solve/spectrumtext.h"
#include "platform/platformservices.h"

#include "platform/filechooserhook.h"
#include "solve/spectrumfuncs.h"
#include "spectrum_fixture.h"

#include <cmath>
#include <cstdio>
#include <fstream>
#include <sstream>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// These globals are shared between scriptedchooser and the tests. An empty chosenPath makes the
// chooser report a cancel.
std::string chosenPath;
std::string offeredPath;
int chooserCalls = 0;

// The chooser checks that a save is asked for with the expected title and records the offered
// path. It returns false on an empty chosenPath; otherwise it swaps in chosenPath.
bool scriptedchooser(ChooseMode mode, const char* title, const char*, const char*,
                     std::string& path)
{
    ++chooserCalls;
    EXPECT_EQ(mode, ChooseMode::Save);
    EXPECT_STREQ(title, "Save a text file with spectral data");
    offeredPath = path;
    if (chosenPath.empty())
        return false;
    path = chosenPath;
    return true;
}

// Each line becomes the doubles read up to its first non-number, so the tab-separated columns
// parse as values.
std::vector<std::vector<double>> readrows(const std::string& path)
{
    std::vector<std::vector<double>> rows;
    std::ifstream in(path);
    std::string line;
    while (std::getline(in, line)) {
        std::istringstream s(line);
        std::vector<double> r;
        double v;
        while (s >> v)
            r.push_back(v);
        rows.push_back(r);
    }
    return rows;
}

// The whole file is returned as one string, for checks of the exact number format.
std::string readtext(const std::string& path)
{
    std::ifstream in(path);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

// Three modes at 50, 120 and 150 cm-1 have NRVS averages 0.5, 0.00005 and 0.25. The listing order
// is {3,1,2}. The line norm is 2 with a Lorentzian shape. Each test writes to its own temporary
// folder through the scripted chooser.
class SpectrumText : public SpectrumDataSet {
protected:
    FileChooserHook savedHook = platformServices.chooseFile;
    std::string folder;
    std::string file;
    SpectrumText()
    {
        // mkdtemp rewrites the XXXXXX in place, so the template must be a writable array.
        char dir[] = "/tmp/spectextXXXXXX";
        folder = mkdtemp(dir);
        file = folder + "/out.txt";
        chosenPath = file;
        chooserCalls = 0;
        platformServices.chooseFile = scriptedchooser;
        ModelData.exportInterval = 10.0;
        ModelData.exportLowLimit = 0.0;
        ModelData.exportHighLimit = 200.0;
        ModelData.specLineWidthIr = ModelData.specLineWidthRaman = 5.0;
        ModelData.specChoices[4] = ModelData.specChoices[5] = 1;
        setmodes(
            {{50.0, {0.5, 0.1, 0.2, 0.3}}, {120.0, {0.00005, 0, 0, 0}}, {150.0, {0.25, 0, 0, 0}}});
        ir = {2.0, 4.0, 1.0};
        raman = {1.0, 0.0, 3.0};
        order = {3, 1, 2}; // listing order: mode 3, mode 1, mode 2
        nrvsParams.lineNorm = 2.0;
        nrvsParams.lineShape = 1;
    }
    ~SpectrumText() override
    {
        platformServices.chooseFile = savedHook;
        // The file goes first because rmdir fails on a folder that isn't empty.
        std::remove(file.c_str());
        rmdir(folder.c_str());
    }
    // This is a unit-height Lorentzian of half width 5, matching the fixture's lineWidth of 5.
    double lorentz(double x, double f) const { return 1.0 / (1.0 + std::pow((x - f) / 5.0, 2)); }
};

// Rows cover only the observed range 20 to 100. The calculated column is lineNorm × Σ factor ×
// Lorentzian, and the observed column is interpolated linearly and multiplied by computedScale. At
// x=40 the observed value is 1+2×20/40 = 2, written as 4.
TEST_F(SpectrumText, NrvsCurveRowsAtTheIntervalWithObservedInterpolated)
{
    setobserved({20.0, 60.0, 100.0}, {{1.0, 3.0, 2.0}});
    nrvsOrientations[0][0].computedScale = 2.0;
    writespectrumtext(2);
    ASSERT_EQ(chooserCalls, 1);
    const std::string text = readtext(file);
    char first[128];
    const double c20 = 2.0 * (0.5 * lorentz(20, 50) + 0.00005 * lorentz(20, 120) +
                              0.25 * lorentz(20, 150));
    std::snprintf(first, sizeof first, " %12g\t  %12g\t  %12g\n", 20.0, c20, 2.0);
    EXPECT_EQ(text.substr(0, std::strlen(first)), first);
    const auto rows = readrows(file);
    ASSERT_EQ(rows.size(), 9u) << "20 to 100 in steps of 10";
    for (size_t i = 0; i < rows.size(); ++i) {
        const double x = 20.0 + 10.0 * i;
        SCOPED_TRACE(x);
        ASSERT_EQ(rows[i].size(), 3u);
        EXPECT_EQ(rows[i][0], x);
        const double c = 2.0 * (0.5 * lorentz(x, 50) + 0.00005 * lorentz(x, 120) +
                                0.25 * lorentz(x, 150));
        EXPECT_NEAR(rows[i][1], c, 1e-5 * c);
        const double o = x <= 60 ? 1.0 + 2.0 * (x - 20) / 40 : 3.0 - (x - 60) / 40;
        EXPECT_NEAR(rows[i][2], 2.0 * o, 1e-5);
    }
}

// Each mode gives three rows (f,0), (f,h), (f,0) between (low,0) and (high,0), in the reverse of
// order {3,1,2}: modes 2, 1, 3. NRVS heights are factor × lineNorm, giving 1 and 0.5. Infrared
// heights are divided by the largest, 4, giving 1, 0.5 and 0.25.
TEST_F(SpectrumText, BarsRunFromLowThroughModesInReverseListingOrderToHigh)
{
    ModelData.exportCurveMode = 1;
    const struct {
        const char* name;
        int kind;
        std::vector<std::vector<double>> rows;
    } cases[] = {
        {"NRVS: the tiny factor of mode 2 left out",
         2,
         {{0, 0}, {50, 0}, {50, 1.0}, {50, 0}, {150, 0}, {150, 0.5}, {150, 0}, {200, 0}}},
        {"infrared over the largest in range",
         0,
         {{0, 0},
          {120, 0},
          {120, 1.0},
          {120, 0},
          {50, 0},
          {50, 0.5},
          {50, 0},
          {150, 0},
          {150, 0.25},
          {150, 0},
          {200, 0}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        writespectrumtext(c.kind);
        const auto rows = readrows(file);
        ASSERT_EQ(rows.size(), c.rows.size());
        for (size_t i = 0; i < rows.size(); ++i)
            EXPECT_EQ(rows[i], c.rows[i]) << "row " << i;
    }
    ir = {0.0, 0.0, 0.0}; // nothing positive in range: intensity 0
    writespectrumtext(0);
    for (const auto& r : readrows(file))
        EXPECT_EQ(r[1], 0.0);
}

// A high limit of 0 gives 0 to 1300, which is 14 rows at 100. The columns are Gaussians of sigma
// pedLineWidth/1.1774 weighted by PED fractions 0 to 3. A fraction whose pedCurveCount is 0 is
// written as 0 although the modes hold nonzero values for it.
TEST_F(SpectrumText, PedRowsOfFiveValuesAndHighLimitZeroMeansThirteenHundred)
{
    ModelData.exportHighLimit = 0.0;
    ModelData.exportInterval = 100.0;
    ModelData.pedLineWidth = 10;
    ModelData.pedCurveCount[0] = 1;
    ModelData.pedCurveCount[2] = 2;
    ped = {1.0, 1.0, 0.5, 0.0, 0.0, 1.0, 1.0, 0.0, 1.0, 0.0, 0.0, 0.0};
    writespectrumtext(3);
    const auto rows = readrows(file);
    ASSERT_EQ(rows.size(), 14u) << "0 to 1300 in steps of 100";
    const double sigma = 10.0 / 1.1774;
    for (size_t i = 0; i < rows.size(); ++i) {
        const double x = 100.0 * i;
        SCOPED_TRACE(x);
        ASSERT_EQ(rows[i].size(), 5u);
        EXPECT_EQ(rows[i][0], x);
        auto g = [&](double f) {
            const double z = std::pow((x - f) / sigma, 2);
            return z <= 25 ? std::exp(-z / 2) : 0.0;
        };
        EXPECT_NEAR(rows[i][1], g(50) + g(150), 1e-6);
        EXPECT_EQ(rows[i][2], 0.0) << "curve without force constants";
        EXPECT_NEAR(rows[i][3], 0.5 * g(50) + g(120), 1e-6);
        EXPECT_EQ(rows[i][4], 0.0);
    }
}

// A curve with no observed data starts at the low limit and includes the high limit when it falls
// on a step.
TEST_F(SpectrumText, ACurveGridWithoutObservedDataRunsThroughTheHighLimit)
{
    // 0 to 4500 at 10: 451 rows, the last at 4500, as the PED rows count; a range that is not
    // a whole number of steps stops at its last step below the high limit.
    const struct {
        double high, step;
        size_t rows;
        double last;
    } cases[] = {{4500, 10, 451, 4500}, {200, 10, 21, 200}, {205, 10, 21, 200}, {208, 10, 21, 200}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.high);
        ModelData.exportHighLimit = c.high;
        ModelData.exportInterval = c.step;
        writespectrumtext(2);
        const auto rows = readrows(file);
        ASSERT_EQ(rows.size(), c.rows);
        EXPECT_EQ(rows.front()[0], 0.0);
        EXPECT_EQ(rows.back()[0], c.last);
    }
}

// Row 2 is the top of the bar of mode 1, after the low row and the bar's base.
TEST_F(SpectrumText, MeVDividesFrequenciesAndMultipliesValues)
{
    ModelData.exportUnits = 1;
    ModelData.exportCurveMode = 1;
    writespectrumtext(2);
    const auto rows = readrows(file);
    ASSERT_GE(rows.size(), 3u);
    EXPECT_NEAR(rows[2][0], 50.0 / 8.064544, 1e-5);
    EXPECT_NEAR(rows[2][1], 1.0 * 8064.544, 1e-2);
    EXPECT_NEAR(rows.back()[0], 200.0 / 8.064544, 1e-4);
}

// Each refusal is checked to leave no file behind. The stale PED curves and the zero interval each
// post one message, a cancel is silent, and an unopenable path reports the open failure.
TEST_F(SpectrumText, RefusalsAndCancelWriteNothing)
{
    const struct {
        const char* name;
        int kind;
        int pedCurvesStale;
        double interval;
        std::string path;
        const char* message; // empty: silent
    } cases[] = {
        {"PED after a change", 3, 1, 10.0, "chosen",
         "FCONs not specified or changed - must Calculate again"},
        {"interval 0", 2, 0, 0.0, "chosen", "interval"},
        {"cancelled", 2, 0, 10.0, "", ""},
        {"folder missing", 2, 0, 10.0, "/nonexistent-folder/x.txt", "File open failed"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        messages.log.clear();
        ModelData.pedCurvesStale = c.pedCurvesStale;
        ModelData.exportInterval = c.interval;
        // "chosen" stands for the fixture's own file path.
        chosenPath = c.path == "chosen" ? file : c.path;
        writespectrumtext(c.kind);
        struct stat st;
        EXPECT_NE(stat(file.c_str(), &st), 0) << "a file was written";
        if (*c.message) {
            ASSERT_EQ(messages.log.size(), 1u) << messages.Texts();
            EXPECT_TRUE(messages.Saw(c.message)) << messages.Texts();
        } else {
            EXPECT_TRUE(messages.log.empty()) << messages.Texts();
        }
    }
}

// One message per export shows that each export re-arms the component 11 notice, and every value
// is 0.
TEST_F(SpectrumText, RamanComponentElevenSpeaksOncePerExportAndGivesZero)
{
    ModelData.specChoices[5] = 2;
    ModelData.specChoices[1] = 11;
    writespectrumtext(1);
    EXPECT_EQ(messages.log.size(), 1u) << messages.Texts();
    for (const auto& r : readrows(file))
        EXPECT_EQ(r[1], 0.0);
    writespectrumtext(1);
    EXPECT_EQ(messages.log.size(), 2u);
}

// The offered path joins lastDirectory with the data file name, its extension replaced by .txt.
TEST_F(SpectrumText, OffersTheDataFileNameWithTxt)
{
    AppState.dataFileName = "fe.dat";
    AppState.lastDirectory = "/data/runs";
    writespectrumtext(2);
    EXPECT_EQ(offeredPath, "/data/runs/fe.txt");
}

TEST_F(SpectrumText, InfraredTakesItsOwnObservedSpectrumNotTheNrvsOne)
{
    setobserved({30.0, 50.0, 70.0}, {{9.0, 9.0, 9.0}}); // NRVS: must not be used
    std::vector<double> irX = {40.0, 50.0, 60.0}, irY = {1.0, 4.0, 2.0};
    ModelData.obsSpecX[0][0] = irX.data();
    ModelData.obsSpecXCount[0][0] = 3;
    ModelData.obsSpecY[0][0][0] = irY.data();
    ModelData.obsSpecYCount[0][0][0] = 3;
    const double sigma = 5.0 / 1.1774;
    auto calc = [&](double x) {
        double c = 0;
        const double f[3] = {50, 120, 150};
        for (int m = 0; m < 3; ++m) {
            const double z = std::pow((x - f[m]) / sigma, 2);
            c += ir[m] * (z <= 25 ? std::exp(-z / 2) : 0.0);
        }
        return c;
    };
    const struct {
        const char* name;
        int useObserved, normalise;
    } cases[] = {{"sampled at its points, scaled to its peak", 1, 0},
                 {"interval inside its range, both normalised", 0, 1}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ModelData.exportUseObserved = c.useObserved;
        nrvsParams.exportOption = c.normalise;
        ModelData.exportInterval = 5.0;
        writespectrumtext(0);
        const auto rows = readrows(file);
        std::vector<double> xs;
        if (c.useObserved)
            xs = irX;
        else
            for (double x = 40.0; x <= 60.0; x += 5.0)
                xs.push_back(x);
        ASSERT_EQ(rows.size(), xs.size());
        double cmax = 0, omax = 0;
        std::vector<double> os;
        for (double x : xs) {
            cmax = std::max(cmax, calc(x));
            const double o = x <= 50 ? 1.0 + 3.0 * (x - 40) / 10 : 4.0 - 2.0 * (x - 50) / 10;
            os.push_back(o);
            omax = std::max(omax, o);
        }
        for (size_t i = 0; i < xs.size(); ++i) {
            EXPECT_EQ(rows[i][0], xs[i]);
            const double cw = c.normalise ? calc(xs[i]) / cmax : calc(xs[i]) * cmax / omax;
            const double ow = c.normalise ? os[i] / omax : os[i];
            EXPECT_NEAR(rows[i][1], cw, 1e-5 * std::max(1.0, cw)) << "row " << i;
            EXPECT_NEAR(rows[i][2], ow, 1e-5) << "row " << i;
        }
    }
    // irX and irY are destroyed at the end of this body, before the fixture destructor runs, so
    // the pointers are cleared here.
    ModelData.obsSpecX[0][0] = nullptr;
    ModelData.obsSpecY[0][0][0] = nullptr;
}

// The bar of mode 1 is 0.5×2 = 1 at 50 cm-1. Normalisations 0 and 1 divide it by normBase and 3 by
// normFixed. Normalisation 2 divides it by normBase + normSlope×f/1000, which is 4.1 here.
TEST_F(SpectrumText, NormalisedNrvsDividesByTheDivisorOfItsMode)
{
    ModelData.exportCurveMode = 1;
    nrvsParams.exportOption = 1;
    nrvsParams.normBase = 4.0;
    nrvsParams.normSlope = 2.0;
    nrvsParams.normFixed = 8.0;
    const struct {
        int normalization;
        double mode1; // bar of mode 1 (factor 0.5 x norm 2 = 1 at 50 cm-1)
    } cases[] = {{0, 1.0 / 4.0},
                 {1, 1.0 / 4.0},
                 {2, 1.0 / (4.0 + 2.0 * 50.0 / 1000.0)},
                 {3, 1.0 / 8.0}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.normalization);
        nrvsParams.normalization = c.normalization;
        writespectrumtext(2);
        const auto rows = readrows(file);
        ASSERT_GE(rows.size(), 3u);
        EXPECT_EQ(rows[2][0], 50.0);
        EXPECT_NEAR(rows[2][1], c.mode1, 1e-6);
    }
}

} // namespace
