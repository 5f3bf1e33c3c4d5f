// Start-up defaults: the values a first start gives, the atom types from the built-in
// elements and ELEMENTS.DAT, the order in which saved settings override them, and the
// shipped SCRPTR and DEFAULTS files.
#include "app/defaultsfile.h"
#include "base/modeldata.h"
#include "app/prefs.h"
#include "app/scrptr.h"
#include "app/startupdefaults.h"
#include "settingsfixture.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <cstring>

#include <cmath>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace {

// Checks what a program start leaves in the global settings blocks (AppState, ModelData,
// nrvsParams, meanSquareParams, atomTypes and the rest) and in the preferences store. Each test
// runs the fixture's programstart(), sometimes after shipelements(), and then reads the globals,
// the recorder's log in rec and the "defaults" and "scrptr" preference groups. Later tests change
// values, save them or write the SCRPTR and DEFAULTS files into the fixture's folder, then start
// again to show which source wins. The built-in atom table yields to ELEMENTS.DAT, stored groups
// win over the settings files, and saved fonts are repaired after they are loaded.
struct StartValue {
    const char* name;
    double actual;
    double expected;
};

// Every listed start value of a first start without stored settings.
std::vector<StartValue> startvalues()
{
    // The references are read only when the list is built, so each row holds the value at the
    // moment startvalues() is called, and it must be called after programstart(). Integer and flag
    // fields are cast to double so that one EXPECT_DOUBLE_EQ loop can compare every row.
    const AppStateBlock& A = AppState;
    const ModelDataBlock& M = ModelData;
    const NrvsParams& N = nrvsParams;
    const MeanSquareParams& S = meanSquareParams;
    // The literals are exact expectations under EXPECT_DOUBLE_EQ's few-ULP tolerance, so each
    // constant is checked on its own. For example, AppState.twoPi is expected to be 6.2831854, not
    // 2 × 3.1415926536 = 6.2831853072. The two degToRad fields are likewise held to different
    // literals.
    return {
        // Constants.
        {"AppState.pi", A.pi, 3.1415926536},
        {"AppState.halfPi", A.halfPi, 3.1415926536 / 2},
        {"AppState.twoPi", A.twoPi, 6.2831854},
        {"AppState.sqrt2", A.sqrt2, 1.4142135623730951},
        {"AppState.epsilon", A.epsilon, 2e-7},
        {"AppState.degToRad", A.degToRad, 0.01745329277777778},
        {"ModelData.degToRad", M.degToRad, 3.1415926536 / 180},
        {"ModelData.sqrt2", M.sqrt2, 1.4142135623730951},
        {"ModelData.twoSqrt2", M.twoSqrt2, 2.8284271247461903},
        {"ModelData.sqrt3", M.sqrt3, 1.7320508075688772},
        {"ModelData.cmPerEv", M.cmPerEv, 8064.544},
        {"ModelData.meVFactor", M.meVFactor, 8.064544},
        {"ModelData.symMatMax", double(M.symMatMax), 192},
        {"cartForceFactor", M.cartForceFactor, 1.0},
        {"cartForceDerivedScale", M.cartForceDerivedScale, 1.0},
        {"derivativeMode", double(M.derivativeMode), 0},
        // Output and printing.
        {"sizerBorder", double(A.sizerBorder), 4},
        {"frameUnits", double(A.frameUnits), 2},
        {"rasterDotsPerUnit", A.rasterDotsPerUnit, 96.0},
        {"rasterFrameWidth", A.rasterFrameWidth, 3.0},
        {"rasterFrameHeight", A.rasterFrameHeight, 3.0},
        {"rasterPixelSize", double(A.rasterPixelSize), 1},
        {"showPrintDialog", double(A.showPrintDialog), 0},
        {"printPortrait", double(A.printPortrait), 1},
        {"printOutputType", double(A.printOutputType), 1},
        {"psPortrait", double(A.psPortrait), 1},
        {"printFrame x", A.printFrame[0], 0.0},
        {"printFrame y", A.printFrame[1], 0.0},
        {"printFrame width", A.printFrame[2], 4.0},
        {"printFrame height", A.printFrame[3], 4.0},
        {"maxMemoryKB", double(A.maxMemoryKB), 4000},
        {"printBackground", double(A.printBackground), 0},
        {"printColour", double(A.printColour), 1},
        {"outputDpi", A.outputDpi, 96.0},
        {"dashLength", A.dashLength, 0.06},
        {"dashRatio", A.dashRatio, 0.5},
        {"settingsUnitFactor", A.settingsUnitFactor, 1.0},
        {"pictBitmapDepth", double(A.pictBitmapDepth), 0},
        {"pictDestination", double(A.pictDestination), 0},
        {"pictMetafile", double(A.pictMetafile), 0},
        {"pictSpare1", double(A.pictSpare1), 1},
        {"pictSpare2", double(A.pictSpare2), 1},
        {"pictPatterns", double(A.pictPatterns), 1},
        {"pictColorDepth", double(A.pictColorDepth), 0},
        {"pictDotsPerUnit", A.pictDotsPerUnit, 0.0},
        {"pictFrameWidth", A.pictFrameWidth, 3.0},
        {"pictFrameHeight", A.pictFrameHeight, 3.0},
        {"cmPerInch", A.cmPerInch, 2.54},
        {"bitmapDepth", double(A.bitmapDepth), 2},
        {"psDpi", A.psDpi, 300.0},
        {"psFrame width", A.psFrame[0], 4.0},
        {"psFrame height", A.psFrame[1], 4.0},
        {"psFrame x", A.psFrame[2], 0.0},
        {"psFrame y", A.psFrame[3], 0.0},
        {"psNoBackground", double(A.psNoBackground), 0},
        {"psDestination", double(A.psDestination), 1},
        {"psOutputType", double(A.psOutputType), 1},
        {"greyCorrection", double(A.greyCorrection), 0},
        {"paperMarginX", A.paperMarginX, 0.25},
        {"paperMarginY", A.paperMarginY, 0.5},
        {"paperWidth", A.paperWidth, 8.5},
        {"paperHeight", A.paperHeight, 11.0},
        {"paperId", double(A.paperId), 1},
        {"importFormatIndex", double(A.importFormatIndex), 0},
        {"listFontSize", double(A.listFontSize), 9},
        // Control window and calculation.
        {"listingDestination", double(M.listingDestination), 1},
        {"spectraPlotOn", double(M.spectraPlotOn), 1},
        {"atomsPlotOn", double(M.atomsPlotOn), 1},
        {"energyNormalization", double(M.energyNormalization), 1},
        {"refineMode", double(M.refineMode), 0},
        {"nrvsEnabled", double(M.nrvsEnabled), 0},
        {"dispScale", M.dispScale, 0.1},
        {"ramanFactorA", M.ramanFactorA, 45.0},
        {"ramanFactorB", M.ramanFactorB, 0.3},
        {"soundOn", double(M.soundOn), 1},
        {"sortModes", double(M.sortModes), 0},
        {"initialRotation", M.initialRotation, 90.0},
        {"defaultMaxBondLength", M.defaultMaxBondLength, 3.5},
        {"selectedMode", double(M.selectedMode), 1},
        {"modesLoaded", double(M.modesLoaded), 0},
        {"isoConfigCount", double(M.isoConfigCount), 1},
        {"currentIsoConfig", double(M.currentIsoConfig), 0},
        {"basicFlag1", double(M.basicFlag1), 1},
        {"basicFlag2", double(M.basicFlag2), 1},
        {"settingsSpare", double(M.settingsSpare), 0},
        // Spectra plot.
        {"specHScale", M.specHScale, 0.0},
        {"specLowLimit", M.specLowLimit, 0.0},
        {"specHighLimit", M.specHighLimit, 1300.0},
        {"specMinTransIr", M.specMinTransIr, 1.0},
        {"specLineWidthIr", M.specLineWidthIr, 25.0},
        {"specLineWidthRaman", M.specLineWidthRaman, 10.0},
        {"carriedValue2", M.carriedValue2, 20.0},
        {"specPrintSpecies", double(M.specPrintSpecies), 1},
        {"specPrintTitle", double(M.specPrintTitle), 1},
        {"specKind", double(M.specKind), 0},
        {"pedCurvesOn", double(M.pedCurvesOn), 0},
        {"pedLineWidth", double(M.pedLineWidth), 6},
        {"pedCurvesStale", double(M.pedCurvesStale), 1},
        {"irResonanceUp", double(M.irResonanceUp), 0},
        {"nrvsUseDashes", double(M.nrvsUseDashes), 1},
        {"nrvsBarsOnly", double(M.nrvsBarsOnly), 0},
        {"nrvsBarScale", M.nrvsBarScale, 0.4},
        {"exportUnits", double(M.exportUnits), 0},
        {"exportInterval", M.exportInterval, 1.0},
        {"exportLowLimit", M.exportLowLimit, 0.0},
        {"exportHighLimit", M.exportHighLimit, 500.0},
        {"exportCurveMode", double(M.exportCurveMode), 0},
        {"exportKind", double(M.exportKind), 0},
        {"obsResonance", double(M.obsResonance), 0},
        {"obsUnits", double(M.obsUnits), 0},
        {"obsBaseline", double(M.obsBaseline), 0},
        {"obsColumn", double(M.obsColumn), 2},
        {"obsKind", double(M.obsKind), 0},
        {"obsBaselineValue", M.obsBaselineValue, 0.0},
        // Atoms plot.
        {"atomPlotScale", M.atomPlotScale, 50.0},
        {"atomRadius", M.atomRadius, 0.2},
        {"lineRim", M.lineRim, 0.01},
        {"lineBond", M.lineBond, 0.006},
        {"lineVector", M.lineVector, 0.05},
        {"lineUnitCell", M.lineUnitCell, 0.01},
        {"atomPlotFraction", M.atomPlotFraction, 0.9},
        {"atomPlotTitle", double(M.atomPlotTitle), 1},
        {"atomLabelMode", double(M.atomLabelMode), 1},
        {"secondaryAtomMode", double(M.secondaryAtomMode), 0},
        {"unitCellShade", double(M.unitCellShade), 15},
        {"labelMaxChars", double(M.labelMaxChars), 6},
        {"labelBackground", double(M.labelBackground), 0},
        {"autoRotateAxis", double(M.autoRotateAxis), 2},
        {"autoRotateIncrement", M.autoRotateIncrement, 1.0},
        {"rotateAngle", M.rotateAngle, 15.0},
        // Coordination listing.
        {"coordDoAngles", double(M.coordDoAngles), 1},
        {"coordWhichAtoms", double(M.coordWhichAtoms), 1},
        {"coordUseRadii", double(M.coordUseRadii), 1},
        {"coordLimitCentral", M.coordLimitCentral, 3.2},
        {"coordLimitLigand", M.coordLimitLigand, 3.2},
        {"coordLimitAngles", M.coordLimitAngles, 1.8},
        {"coordRadiiFactor", M.coordRadiiFactor, 1.3},
        // Least squares and NRVS.
        {"lsqStepFactor", M.lsqStepFactor, 1.0},
        {"lsqEndCriterion", M.lsqEndCriterion, 10.0},
        {"lsqOrder", double(M.lsqOrder), 0},
        {"fconIncrement", M.fconIncrement, 0.001},
        {"carriedValue4", M.carriedValue4, 0.01},
        {"lsqDoErrors", double(M.lsqDoErrors), 0},
        {"corrStepFactor", M.corrStepFactor, 1.0},
        {"lsqDoCorrelations", double(M.lsqDoCorrelations), 0},
        {"errRelChange", M.errRelChange, 0.005},
        {"fconChangeLimit", M.fconChangeLimit, 0.5},
        {"nrvsNewFormat", double(M.nrvsNewFormat), 0},
        {"NRVS lineShape", double(N.lineShape), 0},
        {"NRVS inputUnits", double(N.inputUnits), 0},
        {"NRVS lineWidth (6, not 8)", N.lineWidth, 6.0},
        {"NRPR carried value", N.carriedValues.nrprValue, 1.0},
        {"NRP2 carried value", N.carriedValues.nrp2Value, 0.01},
        {"NRP2 carried integer", double(N.carriedValues.nrp2Int), 2},
        {"NRVS voigtFraction", N.voigtFraction, 1.0},
        {"NRVS activeType", double(N.activeType), 26},
        {"NRVS normalization", double(N.normalization), 2},
        {"NRVS useFrequencies", double(N.useFrequencies), 0},
        {"NRVS lsqStep", N.lsqStep, 0.001},
        {"NRVS freqDeviationFactor", N.freqDeviationFactor, 1.0},
        {"NRVS lowFreqLimit", N.lowFreqLimit, 0.0},
        {"NRVS highFreqLimit", N.highFreqLimit, 500.0},
        {"NRVS averageScale", N.averageScale, 1.0},
        {"NRVS nrvsDeviationFactor", N.nrvsDeviationFactor, 10000.0},
        {"NRVS exportOption", double(N.exportOption), 0},
        {"mean-square temperature", S.temperature, 0.0},
        {"mean-square minFrequency", S.minFrequency, 5.0},
        {"mean-square maxDistance", S.maxDistance, 5.0},
        {"mean-square atom", double(S.atom), 1},
        // Record arrays.
        {"atomTypeCount", double(M.atomTypeCount), 102},
        {"atomTypeCapacity", double(M.atomTypeCapacity), 108},
        {"autoBondCapacity", double(M.autoBondCapacity), 0},
        {"manPsiCapacity", double(M.manPsiCapacity), 0},
        {"genatCapacity", double(M.genatCapacity), 0},
        {"symMatricesSet", double(M.symMatricesSet), 0},
        {"shelxKeywordCount", double(M.shelxKeywordCount), 67},
    };
}

// Uses EXPECT rather than ASSERT so that a wrong rectangle reports all five fields at once. The
// trace names the window in each failure.
void expectrect(const WindowRect& w, const WindowRect& expected, const char* name)
{
    SCOPED_TRACE(name);
    EXPECT_EQ(w.x, expected.x);
    EXPECT_EQ(w.y, expected.y);
    EXPECT_EQ(w.width, expected.width);
    EXPECT_EQ(w.height, expected.height);
    EXPECT_EQ(w.state, expected.state);
}

// Holds the numeric columns of one ELEMENTS.DAT line in file order. The element symbol that
// follows the number is read but not kept.
struct ElementLine {
    int number;
    double radius;
    int red, green, blue, shade;
    double mass, charge;
};

// The shipped element table, read here on its own terms (whitespace-separated columns).
std::vector<ElementLine> shippedelements()
{
    // KELNARO_DATA_DIR comes from the build. If the file cannot be opened, getline fails at once
    // and the result is empty, which the caller's ASSERT_GE then reports.
    std::ifstream in(std::string(KELNARO_DATA_DIR) + "/ELEMENTS.DAT");
    std::vector<ElementLine> lines;
    std::string text;
    while (std::getline(in, text)) {
        std::istringstream s(text);
        ElementLine e{};
        std::string symbol;
        // A line is kept only if all nine fields parse. Headers, comments and short lines are
        // skipped without notice, and any columns after charge are ignored.
        if (s >> e.number >> symbol >> e.radius >> e.red >> e.green >> e.blue >> e.shade >>
            e.mass >> e.charge)
            lines.push_back(e);
    }
    return lines;
}

} // namespace

// Adds nothing of its own; the settings folder, preferences, recorder and start-up helpers all
// come from SettingsTest.
class StartUp : public SettingsTest {};

TEST_F(StartUp, FirstStartGivesTheListedValues)
{
    // With ELEMENTS.DAT in place, only the two settings files are missing, so the log should hold
    // exactly two messages.
    shipelements();
    programstart();
    // Order matters: SCRPTR is tried before DEFAULTS. Both texts are built with strerror(ENOENT)
    // so that they match the platform's wording.
    ASSERT_EQ(rec.log.size(), 2u) << rec.Texts();
    EXPECT_EQ(rec.log[0].text, "Failed to open SCRPTR file: Cannot open " +
                                   folder.file("SCRPTR") + ": " + std::strerror(ENOENT));
    EXPECT_EQ(rec.log[1].text, "Failed to open DEFAULTS file for read: Cannot open " +
                                   folder.file("DEFAULTS") + ": " + std::strerror(ENOENT));
    // Built here, after programstart(), so the snapshot holds the start values rather than values
    // left over from the fixture.
    for (const StartValue& v : startvalues()) {
        SCOPED_TRACE(v.name);
        EXPECT_DOUBLE_EQ(v.actual, v.expected);
    }
    EXPECT_EQ(AppState.cartesianForceFile, "Untitled");
    EXPECT_STREQ(AppState.plotterPort, "LPT1");
    EXPECT_STREQ(AppState.plotUnitNames[0], "");
    EXPECT_STREQ(AppState.plotUnitNames[1], "in.");
    EXPECT_EQ(AppState.dataDirectory, "");
    EXPECT_STREQ(ModelData.soundFileName, "sound//Rbs5tada.wav");
    EXPECT_STREQ(ModelData.atomsFieldString, "lab coo");
    EXPECT_EQ(AppState.scratchFile, nullptr);
    // Each three-element array is checked entry by entry: a grey background of 180 in every
    // channel and no picked atoms (-1).
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(ModelData.backgroundColour[i], 180);
        EXPECT_EQ(ModelData.lastPickedAtoms[i], -1);
    }
    EXPECT_EQ(ModelData.unitCellColour[0], 255);
    EXPECT_EQ(ModelData.unitCellColour[1], 0);
    EXPECT_EQ(ModelData.vectorColour[0], 255);
    EXPECT_EQ(ModelData.vectorColour[2], 0);
    // The nine spectrum choices start with entries 0, 1, 4 and 5 on and the rest off.
    const int choices[9] = {1, 1, 0, 0, 1, 1, 0, 0, 0};
    for (int i = 0; i < 9; ++i)
        EXPECT_EQ(ModelData.specChoices[i], choices[i]) << "specChoices " << i;
    // There are four PED curves, each holding one force constant: curve c uses constant c + 1.
    // Their colours are black, red, green and blue in that order.
    const int pedColours[4][3] = {{0, 0, 0}, {255, 0, 0}, {0, 255, 0}, {0, 0, 255}};
    for (int c = 0; c < 4; ++c) {
        EXPECT_EQ(ModelData.pedCurveCount[c], 1);
        EXPECT_EQ(ModelData.pedCurveFcons[c][0], c + 1);
        EXPECT_EQ(ModelData.pedCurveFcons[c][1], 0);
        for (int k = 0; k < 3; ++k)
            EXPECT_EQ(ModelData.pedCurveColour[c][k], pedColours[c][k]);
    }
    // No observed spectrum is loaded in any configuration, kind or component. Each has a null data
    // pointer and the source text "No data".
    for (int c = 0; c < kIsoConfigs; ++c)
        for (int k = 0; k < kSpecKinds; ++k)
            for (int j = 0; j < kSpecComponents; ++j) {
                EXPECT_EQ(ModelData.obsSpecY[c][k][j], nullptr);
                EXPECT_EQ(ModelData.obsSpecSource[c][k][j], "No data");
            }
    // Orientations: the average and the x, y and z directions, scale 1, not refined.
    const double angles[4][2] = {{0, 0}, {90, 0}, {90, 90}, {0, 90}};
    // Indexes angles[j] for every component, so kSpecComponents must not exceed the four rows of
    // the table.
    for (int c = 0; c < kIsoConfigs; ++c)
        for (int j = 0; j < kSpecComponents; ++j) {
            EXPECT_DOUBLE_EQ(nrvsOrientations[c][j].scale, 1.0);
            EXPECT_DOUBLE_EQ(nrvsOrientations[c][j].theta, angles[j][0]);
            EXPECT_DOUBLE_EQ(nrvsOrientations[c][j].phi, angles[j][1]);
            EXPECT_EQ(nrvsOrientations[c][j].lsq, 0);
        }
    // The orientation factors of the current configuration are derived from those angles.
    for (int j = 1; j < kSpecComponents; ++j) {
        SCOPED_TRACE(j);
        const NrvsOrientation& o = nrvsOrientations[0][j];
        const double t = angles[j][0] * M_PI / 180, p = angles[j][1] * M_PI / 180;
        EXPECT_NEAR(o.sin2Theta, std::sin(t) * std::sin(t), 1e-9);
        EXPECT_NEAR(o.cos2Theta, std::cos(t) * std::cos(t), 1e-9);
        EXPECT_NEAR(o.sin2Phi, std::sin(p) * std::sin(p), 1e-9);
        EXPECT_NEAR(o.cos2Phi, std::cos(p) * std::cos(p), 1e-9);
    }
    EXPECT_EQ(nrvsParams.nonStandardOrientation, 0);
    // The "defaults" group now holds what the missing file could not give.
    std::string value;
    // prefsread reports whether the key exists and overwrites value. Only line12's text is
    // compared, with its fields space-separated and the decimals at six places.
    EXPECT_TRUE(prefsread("defaults/beginningdefaults", value));
    EXPECT_TRUE(prefsread("defaults/line12", value));
    EXPECT_EQ(value, "2 2 0 0.010000 0.001000 1.000000 0.000000 500.000000 1.000000");
    EXPECT_FALSE(prefsread("scrptr/beginningscrptr", value)); // written only at exit
}

// ELEMENTS.DAT is not shipped here and the log is not checked, since only windows and fonts matter
// in this test.
TEST_F(StartUp, WindowsAndFontsFollowTheOrderOfTheSteps)
{
    programstart();
    // Every window except the Z-matrix one shares the 30,30 500×400 rectangle. The Z-matrix window
    // sits at 10,10 with the same size.
    const WindowRect main = {30, 30, 500, 400, 0};
    expectrect(AppState.mainWindowRect, main, "main");
    expectrect(AppState.startupWindowRect, main, "start-up");
    expectrect(AppState.textWindowRect, main, "text");
    expectrect(AppState.zmatrixWindowRect, {10, 10, 500, 400, 0}, "Z-matrix");
    expectrect(ModelData.atomsWindowRect, main, "atoms");
    expectrect(ModelData.outputWindowRect, main, "output");
    expectrect(ModelData.spectraWindowRect, main, "spectra");
    expectrect(ModelData.coordWindowRect, main, "coordination");
    expectrect(ModelData.spareWindowRect, main, "spare");
    expectrect(ModelData.meanSquaresWindowRect, main, "mean squares");

    struct FontCase {
        const char* name;
        const FontRecord& font;
        int size;
        const char* face;
        int weight;
    };
    // Each name tells which step left the font as it is. Italic and both extra fields are expected
    // to be zero for all five fonts.
    const FontCase fonts[] = {
        {"text (copied before size and face, then raised to 6)", AppState.textFont, 6,
         "Courier", 40},
        {"default", AppState.defaultFont, 10, "Courier New", 40},
        {"PostScript (empty until repaired)", AppState.psFont, 6, "Monaco", 0},
        {"atoms", ModelData.atomFont, 10, "Times New Roman", 40},
        {"spectra", ModelData.specFont, 10, "Times New Roman", 40},
    };
    for (const FontCase& f : fonts) {
        SCOPED_TRACE(f.name);
        EXPECT_EQ(f.font.size, f.size);
        EXPECT_STREQ(f.font.faceName, f.face);
        EXPECT_EQ(f.font.weight, f.weight);
        EXPECT_EQ(f.font.italic, 0);
        EXPECT_EQ(f.font.extra1, 0);
        EXPECT_EQ(f.font.extra2, 0);
    }
}

TEST_F(StartUp, KeywordsGreyLevelsAndGreyCorrection)
{
    programstart();
    // These are split on whitespace, so "L.S." and "$H" each count as one keyword. The 67 words
    // must appear in exactly the stored order.
    const std::string listed =
        "ZERR SFAC DISP UNIT L.S. ACTA OMIT ANIS WGHT DFIX EXTI CONF FMAP PLAN HFIX EQIV RTAB "
        "MPLA FVAR LAUE REM MORE TIME EADP RESI MOVE AFIX LIST SIZE TEMP WPDB BOND SPEC DELU "
        "CHIV SAME SAMU BIND FREE PART SUMP SWAT BASF FRAG FEND GRID MOLE TWIN MERG SHEL CGLS "
        "DAMP SLIM FLAT BLOC SIMU ISOR SADI CONN BUMP DEFS FACE EMPI HOPE DMAT SKIP $H";
    std::istringstream words(listed);
    std::string word;
    int i = 0;
    // The ASSERT stops the loop before it can index past shelxKeywordCount. The final count must
    // then equal 67.
    for (; words >> word; ++i) {
        ASSERT_LT(i, ModelData.shelxKeywordCount);
        EXPECT_EQ(ModelData.shelxKeywords[i], word) << "keyword " << i;
    }
    EXPECT_EQ(i, 67);
    // The array has room beyond the count, and the slot just after the last keyword holds an empty
    // string.
    EXPECT_STREQ(ModelData.shelxKeywords[67], "");
    // Grey levels: red, green and blue bytes all (15 - i) x 17; entry 0 white, 15 black.
    EXPECT_EQ(ModelData.greyTable[0], 0xFFFFFF);
    EXPECT_EQ(ModelData.greyTable[15], 0);
    // Worked example: g = 1 gives (15 − 1) × 17 = 238 = 0xEE in each byte, so the entry is
    // 0xEEEEEE. The top byte must stay zero for every entry.
    for (int g = 0; g < 16; ++g) {
        const int v = ModelData.greyTable[g];
        const int level = (15 - g) * 17;
        EXPECT_EQ(v & 0xFF, level) << g;
        EXPECT_EQ((v >> 8) & 0xFF, level) << g;
        EXPECT_EQ((v >> 16) & 0xFF, level) << g;
        EXPECT_EQ(v >> 24, 0) << g;
    }
    // The eleven correction entries rise in steps of a tenth. Entry 3, for example, must be 0.3 to
    // within 1e-15.
    for (int g = 0; g <= 10; ++g)
        EXPECT_NEAR(AppState.greyTable[g], g / 10.0, 1e-15) << g;
}

TEST_F(StartUp, AtomTypesComeFromTheElementsFileOverTheBuiltInTable)
{
    shipelements();
    programstart();
    const std::vector<ElementLine> lines = shippedelements();
    // The file must give at least 102 parseable lines. Lines numbered above 102 are skipped below,
    // because only 102 types are loaded.
    ASSERT_GE(lines.size(), 102u);
    ASSERT_EQ(ModelData.atomTypeCount, 102);
    ASSERT_EQ(ModelData.atomTypeCapacity, 108);
    for (const ElementLine& e : lines) {
        if (e.number > 102)
            continue;
        SCOPED_TRACE(e.number);
        // Types are stored by element number minus one, so element 1 sits at index 0.
        const AtomType& t = atomTypes[e.number - 1];
        EXPECT_EQ(t.type, e.number);
        EXPECT_DOUBLE_EQ(t.radius, e.radius);
        EXPECT_EQ(t.red, e.red);
        EXPECT_EQ(t.green, e.green);
        EXPECT_EQ(t.blue, e.blue);
        EXPECT_EQ(t.shade, e.shade);
        EXPECT_DOUBLE_EQ(t.mass, e.mass);
        EXPECT_DOUBLE_EQ(t.charge, e.charge);
        // Every loaded type is expected to use its charge and to start unused, whatever the file
        // says.
        EXPECT_EQ(t.useCharge, 1);
        EXPECT_EQ(t.inUse, 0);
    }
    // The six slots between the count of 102 and the capacity of 108 stay zeroed.
    for (int i = 102; i < 108; ++i) {
        EXPECT_EQ(atomTypes[i].type, 0) << i;
        EXPECT_EQ(atomTypes[i].mass, 0.0) << i;
    }
}

TEST_F(StartUp, WithoutTheElementsFileTheBuiltInTypesStand)
{
    programstart();
    // rec.Saw matches by message start, so the file name in the message text does not have to be
    // spelled out.
    EXPECT_TRUE(rec.Saw("Failed to open ELEMENTS file")) << rec.Texts();
    ASSERT_EQ(ModelData.atomTypeCount, 102);
    struct BuiltIn {
        int number;
        double mass, charge;
    };
    // These are sample entries across the table, including its last entry (102). Without the file,
    // each sampled type has red 255, shade 0 and radius 0, alongside its built-in mass and charge.
    const BuiltIn spots[] = {{1, 1.0, 1}, {8, 16.0, -2}, {26, 55.8, 2}, {53, 126.9, -1},
                             {102, 254.0, 4}};
    for (const BuiltIn& b : spots) {
        SCOPED_TRACE(b.number);
        const AtomType& t = atomTypes[b.number - 1];
        EXPECT_EQ(t.type, b.number);
        EXPECT_DOUBLE_EQ(t.mass, b.mass);
        EXPECT_DOUBLE_EQ(t.charge, b.charge);
        EXPECT_EQ(t.red, 255);
        EXPECT_EQ(t.shade, 0);
        EXPECT_DOUBLE_EQ(t.radius, 0.0);
    }
}

TEST_F(StartUp, SecondStartReadsTheGroupsAndNoFile)
{
    shipelements();
    programstart();
    // These changes are made after the first start and before saving. Four of them are checked
    // after the restart to see which survive.
    AppState.dataDirectory = "/home/u/spectra";
    AppState.maxMemoryKB = 2000;
    AppState.listFontSize = 12;
    ModelData.labelMaxChars = 4; // DEFAULTS fields stay as the first start stored them
    AppState.printBackground = 1;
    // savescrptrconfig() fills the scrptr group from the current values. The test expects
    // printBackground back at 0 while the other three AppState changes survive.
    ASSERT_TRUE(savescrptrconfig()); // as at program end
    // Reloads the stored preferences, as a new run of the program would see them.
    prefs.reopen();
    // Files that must not be read while the groups are there.
    folder.write("SCRPTR", "garbage\n");
    folder.write("DEFAULTS", "garbage\n");
    rec.log.clear();
    programstart();
    // An empty log shows that neither garbage file was parsed, since a bad line would have been
    // reported.
    EXPECT_TRUE(rec.log.empty()) << rec.Texts();
    EXPECT_EQ(AppState.dataDirectory, "/home/u/spectra");
    EXPECT_EQ(AppState.maxMemoryKB, 2000);
    EXPECT_EQ(AppState.listFontSize, 12);
    // labelMaxChars returns to 6 because the defaults group, written by the first start, is what
    // the second start reads.
    EXPECT_EQ(ModelData.labelMaxChars, 6);
    EXPECT_EQ(AppState.printBackground, 0);
}

TEST_F(StartUp, FilesAreReadWhenTheGroupsAreMissingAndDefaultsIsCopiedIntoAGroup)
{
    shipelements();
    programstart();
    AppState.maxMemoryKB = 1234;
    AppState.printBackground = 1;
    ModelData.labelMaxChars = 9;
    // Writes the SCRPTR and DEFAULTS files into the fixture folder from the values just changed.
    writescrptr();
    writedefaults();
    // From here the preferences start empty, so both groups are missing and the next start has to
    // fall back to the files.
    ScopedPreferences fresh;
    ASSERT_TRUE(prefswrite("scrptr/line03", "0 1 99 2 1 0 2 67 ")); // no marker: ignored
    rec.log.clear();
    programstart();
    EXPECT_TRUE(rec.log.empty()) << rec.Texts();
    EXPECT_EQ(AppState.maxMemoryKB, 1234);
    EXPECT_EQ(AppState.printBackground, 1); // the text file keeps it
    EXPECT_EQ(ModelData.labelMaxChars, 9);
    std::string value;
    // The second field, 9, is the labelMaxChars value written to DEFAULTS before the restart, now
    // copied into the group.
    EXPECT_TRUE(prefsread("defaults/line01", value));
    EXPECT_EQ(value, "1 9 1 1 1 1 0 1 1 ");
    // Reading the SCRPTR file does not create the scrptr group.
    EXPECT_FALSE(prefsread("scrptr/beginningscrptr", value));
}

TEST_F(StartUp, SavedFontsAreRepairedAfterLoading)
{
    programstart();
    ASSERT_TRUE(savescrptrconfig());
    // The stored text font gets size -3, and its face line (line24) is emptied. The default font
    // on line12 gets size -12 and weight 70.
    ASSERT_TRUE(prefswrite("scrptr/line23", "-3 0 40 0 0 0 "));
    ASSERT_TRUE(prefswrite("scrptr/line24", ""));
    ASSERT_TRUE(prefswrite("scrptr/line12", "-12 0 70 1 0 0 "));
    rec.log.clear();
    programstart();
    // After loading, -3 comes back as 6, the empty face becomes "Times", and -12 comes back as 12
    // with weight 70 and its face untouched.
    EXPECT_EQ(AppState.textFont.size, 6);
    EXPECT_STREQ(AppState.textFont.faceName, "Times");
    EXPECT_EQ(AppState.defaultFont.size, 12);
    EXPECT_EQ(AppState.defaultFont.weight, 70);
    EXPECT_STREQ(AppState.defaultFont.faceName, "Courier New");
}

// The shipped SCRPTR and DEFAULTS are what the writers make of the start values.
// KELNARO_REGENERATE_DATA=1 writes them into data/ instead of comparing.
TEST_F(StartUp, ShippedSettingsFilesAreTheStartValues)
{
    programstart();
    writescrptr();
    writedefaults();
    for (const char* name : {"SCRPTR", "DEFAULTS"}) {
        SCOPED_TRACE(name);
        const std::string made = readfile(folder.file(name));
        const std::string shipped = std::string(KELNARO_DATA_DIR) + "/" + name;
        // Any value of the variable, even "0", turns the comparison into a rewrite, because only
        // its presence is tested. Binary mode keeps the bytes free of newline translation.
        if (std::getenv("KELNARO_REGENERATE_DATA")) {
            std::ofstream(shipped, std::ios::binary) << made;
            continue;
        }
        // Compares byte for byte, so a change in field order, spacing or decimals in either writer
        // shows up here.
        EXPECT_EQ(readfile(shipped), made);
    }
}
