// Start-up defaults: the fixed sequence that gives the data-set block, its companion blocks
// and the output settings their first values, fills the atom types, and then lays the saved
// settings over them. Later steps overwrite earlier ones; the order is part of the result.
#include "app/startupdefaults.h"

#include "base/appstate.h"
#include "base/colours.h"
#include "app/defaultsfile.h"
#include "base/fontrecord.h"
#include "base/modeldata.h"
#include "base/strutil.h"
#include "app/scrptr.h"
#include "model/atomtypes.h"
#include "model/nrvsobs.h"
#include "platform/msgservice.h"

#include <algorithm>
#include <cmath>
#include <cstring>

// The order of this table is the order in which setshelxkeywords copies the keywords into
// ModelData.shelxKeywords, so entry i here becomes keyword slot i. Its length is
// kStartShelxKeywordCount, which step 9 checks against the slots with a static_assert.
const char* const kStartShelxKeywords[kStartShelxKeywordCount] = {
    /*  0 */ "ZERR", "SFAC", "DISP", "UNIT", "L.S.", "ACTA", "OMIT", "ANIS", "WGHT", "DFIX",
    /* 10 */ "EXTI", "CONF", "FMAP", "PLAN", "HFIX", "EQIV", "RTAB", "MPLA", "FVAR", "LAUE",
    /* 20 */ "REM",  "MORE", "TIME", "EADP", "RESI", "MOVE", "AFIX", "LIST", "SIZE", "TEMP",
    /* 30 */ "WPDB", "BOND", "SPEC", "DELU", "CHIV", "SAME", "SAMU", "BIND", "FREE", "PART",
    /* 40 */ "SUMP", "SWAT", "BASF", "FRAG", "FEND", "GRID", "MOLE", "TWIN", "MERG", "SHEL",
    /* 50 */ "CGLS", "DAMP", "SLIM", "FLAT", "BLOC", "SIMU", "ISOR", "SADI", "CONN", "BUMP",
    /* 60 */ "DEFS", "FACE", "EMPI", "HOPE", "DMAT", "SKIP", "$H",
};

namespace {

// Ten-decimal pi of the start-up defaults; replaces the seven-decimal pi of appdefaults for
// pi and pi/2 (2 pi keeps the older value).
constexpr double kPi = 3.1415926536;
constexpr double kEpsilon = 2e-7;           // comparison tolerance of geometry and symmetry
constexpr double kCmPerEv = 8064.544;       // wavenumbers (cm-1) per electronvolt
constexpr double kMeVPerEv = 1000.0;
constexpr int32_t kSymOpMax = 192;          // symmetry-operator slots
constexpr int32_t kAtomTypeRoom = 108;      // atom-type records allocated at start-up
constexpr int32_t kGreyStep = 17;           // 15 steps of 17 span 0..255
constexpr double kGreyRampStep = 0.1;       // grey-correction inputs 0.0, 0.1, ... 1.0
constexpr int kGreyRampEntries = 11;
constexpr WindowRect kWindowDefault = {30, 30, 500, 400, 0}; // pixels

// Sets pi first, because halfPi and degToRad are derived from AppState.pi and so follow kPi:
// degToRad = 3.1415926536 / 180 ≈ 0.0174532925. The square root of 2 is stored in both blocks.
void setconstants() // step 2
{
    ModelData.cartForceDerivedScale = 1.0;
    ModelData.cartForceFactor = 1.0;
    ModelData.derivativeMode = 0;
    AppState.pi = kPi;
    AppState.halfPi = AppState.pi / 2.0;
    ModelData.degToRad = AppState.pi / 180.0;
    ModelData.sqrt2 = std::sqrt(2.0);
    ModelData.twoSqrt2 = 2.0 * std::sqrt(2.0);
    ModelData.sqrt3 = std::sqrt(3.0);
    AppState.sqrt2 = std::sqrt(2.0);
    AppState.epsilon = kEpsilon;
    AppState.importFormatIndex = 0;
}

// Empties every observed-spectrum slot of every isotope configuration and spectrum kind. A slot is
// left with a null pointer, zero count and zero capacity, and each component is labelled "No data"
// with zero area.
void clearobservedspectra() // step 5
{
    for (int c = 0; c < kIsoConfigs; ++c)
        for (int k = 0; k < kSpecKinds; ++k) {
            ModelData.obsSpecX[c][k] = nullptr;
            ModelData.obsSpecXCount[c][k] = 0;
            ModelData.obsSpecXCapacity[c][k] = 0;
            for (int j = 0; j < kSpecComponents; ++j) {
                ModelData.obsSpecY[c][k][j] = nullptr;
                ModelData.obsSpecYCount[c][k][j] = 0;
                ModelData.obsSpecYCapacity[c][k][j] = 0;
                ModelData.obsSpecArea[c][k][j] = 0.0;
                ModelData.obsSpecSource[c][k][j] = "No data";
            }
        }
}

} // namespace

// Clears the observation counts of every species and both isotope-substitution slots. The loop
// bound is the fixed 2 rather than isoConfigCount, so both slots are cleared even though step 4
// starts with one configuration.
void startspeciesandisotopes() // step 7
{
    for (SpeciesRecord& s : ModelData.species) {
        s.firstObserved = 0;
        s.modeCount = 0;
        for (int32_t& n : s.obsCount)
            n = 0;
    }
    for (int c = 0; c < 2; ++c) {
        ModelData.isoCalc[c] = 0;
        ModelData.isoPairCount[c] = 0;
        for (int p = 0; p < kIsoPairs; ++p) {
            ModelData.isoAtomType[c][p] = 0;
            ModelData.isoMass[c][p] = 0.0;
        }
    }
}

void startpedcurves() // step 8: curve i holds the single force constant i + 1
{
    ModelData.pedCurvesOn = 0;
    for (int i = 0; i < kPedCurves; ++i) {
        // The memset clears every force-constant entry of the curve before entry 0 is set, so
        // curve i lists exactly one constant: curve 0 holds constant 1 and curve 3 holds constant
        // 4.
        std::memset(ModelData.pedCurveFcons[i], 0, sizeof ModelData.pedCurveFcons[i]);
        ModelData.pedCurveFcons[i][0] = i + 1;
        ModelData.pedCurveCount[i] = 1;
    }
    ModelData.pedCurvesStale = 1;
}

namespace {

// Step 8 also resets specKind to 0. startpedcurves on its own leaves specKind as it was.
void setpedcurves()
{
    ModelData.specKind = 0;
    startpedcurves();
}

void setshelxkeywords() // step 9
{
    static_assert(kStartShelxKeywordCount <= kShelxKeywordSlots, "the keyword list fits");
    // The memset empties the whole keyword buffer first, so the slots past the 67 listed keywords
    // hold empty strings.
    std::memset(ModelData.shelxKeywords, 0, sizeof ModelData.shelxKeywords);
    ModelData.shelxKeywordCount = kStartShelxKeywordCount;
    for (int i = 0; i < kStartShelxKeywordCount; ++i)
        copyfield(ModelData.shelxKeywords[i], kStartShelxKeywords[i]);
}

void setoutputdefaults() // step 10: output, page and printing settings (inches, dpi)
{
    AppStateBlock& A = AppState;
    A.sizerBorder = 4;
    A.scratchFile = nullptr;
    A.showPrintDialog = 0;
    A.printPortrait = 1;
    A.printOutputType = 1;
    A.psPortrait = 1;
    // The print frame lists its offsets first. psFrame below holds the same numbers in the other
    // order, width and height first.
    const double printFrame[4] = {0.0, 0.0, 4.0, 4.0}; // x offset, y offset, width, height
    std::memcpy(A.printFrame, printFrame, sizeof A.printFrame);
    A.maxMemoryKB = 4000;
    A.printBackground = 0;
    A.printColour = 1;
    A.outputDpi = 96.0;
    A.dashLength = 0.06;
    A.dashRatio = 0.5;
    A.settingsUnitFactor = 1.0;
    A.frameUnits = 2;
    A.pictBitmapDepth = 0;
    A.pictDestination = 0;
    A.pictMetafile = 0;
    A.pictSpare1 = 1;
    A.pictSpare2 = 1;
    A.pictPatterns = 1;
    A.pictColorDepth = 0;
    A.pictFrameWidth = 3.0;
    A.pictFrameHeight = 3.0;
    A.cmPerInch = 2.54;
    A.rasterPixelSize = 1;
    A.bitmapDepth = 2;
    A.rasterDotsPerUnit = 96.0;
    A.rasterFrameWidth = 3.0;
    A.rasterFrameHeight = 3.0;
    A.psDpi = 300.0;
    const double psFrame[4] = {4.0, 4.0, 0.0, 0.0}; // width, height, x offset, y offset
    std::memcpy(A.psFrame, psFrame, sizeof A.psFrame);
    // Grey correction starts as the identity: every input grey maps to itself.
    static_assert(kGreyRampEntries == sizeof A.greyTable / sizeof A.greyTable[0],
                  "one grey-correction entry per tenth");
    // Each entry is i times the step rather than a running sum, so each value is rounded once:
    // entry 0 is 0.0, entry 5 is 0.5 and entry 10 is 1.0.
    for (int i = 0; i < kGreyRampEntries; ++i)
        A.greyTable[i] = i * kGreyRampStep;
    A.psNoBackground = 0;
    A.psDestination = 1;
    A.psOutputType = 1;
    A.greyCorrection = 0;
    A.paperMarginX = 0.25;
    A.paperMarginY = 0.5;
    A.paperWidth = 8.5;
    A.paperHeight = 11.0;
    // All four text-printing margins start from the one constant, 0.5 inch.
    A.marginLeft = A.marginRight = A.marginTop = A.marginBottom = kStartPageMargin;
    copyfield(A.plotterPort, "LPT1");
    // Only unit-name slot 1 is set here; the other slots keep the values they held.
    copyfield(A.plotUnitNames[1], "in.");
}

void setcalculationandplotdefaults() // step 11
{
    ModelDataBlock& M = ModelData;
    // Control window and calculation.
    M.symmetryOnly = 0;
    M.listingDestination = 1;
    M.spectrumFileOn = 0;
    M.motionFileOn = 0;
    M.spectraPlotOn = 1;
    M.refineMode = 0;
    M.cartForceMode = 0;
    M.energyNormalization = 1;
    M.displacementKind = 0;
    M.showUnitCell = 0;
    M.atomsPlotOn = 1;
    M.frequenciesOnly = 0;
    M.dispScale = 0.1;
    M.ramanFactorA = 45.0;
    M.ramanFactorB = 0.3;
    M.angleForceUnits = 0;
    M.sortModes = 0;
    M.soundOn = 1;
    M.initialRotation = 90.0;
    M.defaultMaxBondLength = 3.5;
    M.carriedFlag2 = 0;
    M.ubFPrimeMode = 0;
    M.ubPrintDerived = 0;
    M.forceFlag3 = 0;
    std::memset(M.listingFlags, 0, sizeof M.listingFlags);
    M.basicFlag1 = 1;
    M.basicFlag2 = 1;
    M.settingsSpare = 0;
    // Spectra plot (cm-1, inches).
    M.specHScale = 0.0;
    M.specLowLimit = 0.0;
    M.specHighLimit = 1300.0;
    M.specMinTransIr = 1.0;
    M.specLineWidthIr = 25.0;
    M.specLineWidthRaman = 10.0;
    M.specMaxIntIr = 0.0;
    M.specMaxIntRaman = 0.0;
    M.carriedValue2 = 20.0;
    M.specDrawLineWidth = 0.0;
    M.specPrintSpecies = 1;
    M.specPrintTitle = 1;
    M.irResonanceUp = 0;
    M.nrvsUseDashes = 1;
    M.nrvsBarsOnly = 0;
    M.nrvsBarScale = 0.4;
    M.exportUnits = 0;
    M.exportInterval = 1.0;
    M.exportLowLimit = 0.0;
    M.exportHighLimit = 500.0;
    M.exportCurveMode = 0;
    M.exportKind = 0;
    M.obsResonance = 0;
    M.obsUnits = 0;
    M.obsBaseline = 0;
    M.obsColumn = 2;
    M.obsKind = 0;
    M.obsBaselineValue = 0.0;
    // Atoms plot (Angstrom, inches, colours 0-255).
    M.atomPlotScale = 50.0;
    M.atomRadius = 0.2;
    M.lineRim = 0.01;
    M.lineBond = 0.006;
    M.lineVector = 0.05;
    M.lineUnitCell = 0.01;
    M.atomPlotFraction = 0.9;
    M.atomPlotTitle = 1;
    M.atomLabelMode = 1;
    M.secondaryAtomMode = 0;
    // Each of the three colour channels of the background starts at grey 180. Each of the three
    // picked-atom slots starts at -1, so no atom is picked.
    for (int i = 0; i < 3; ++i) {
        M.backgroundColour[i] = 180;
        M.lastPickedAtoms[i] = -1;
    }
    M.unitCellShade = 15;
    // The unit cell and the displacement vectors both start in the same pure red.
    const int32_t red[3] = {255, 0, 0};
    std::memcpy(M.unitCellColour, red, sizeof red);
    std::memcpy(M.vectorColour, red, sizeof red);
    M.labelMaxChars = 6;
    M.labelBackground = 0;
    M.autoRotateAxis = 2;
    M.autoRotateIncrement = 1.0;
    M.rotateAngle = 15.0;
    // Coordination listing (Angstrom).
    M.coordDoAngles = 1;
    M.coordWhichAtoms = 1;
    M.coordUseRadii = 1;
    M.coordLimitCentral = 3.2;
    M.coordLimitLigand = 3.2;
    M.coordLimitAngles = 1.8;
    M.coordRadiiFactor = 1.3;
    // Least squares.
    M.lsqStepFactor = 1.0;
    M.lsqEndCriterion = 10.0;
    M.lsqOrder = 0;
    M.fconIncrement = 0.001;
    M.carriedValue4 = 0.01;
    // NRVS parameters (cm-1).
    NrvsParams& N = nrvsParams;
    N.carriedFlag = 0;
    N.lineShape = 0;
    N.inputUnits = 0;
    N.lineWidth = 6.0; // the last of the two widths the defaults once set (8.0, then 6.0)
    N.carriedValues = {1.0, 0.01, 2};
    N.voigtFraction = 1.0;
    N.activeType = 26; // iron
    N.normalization = 2;
    N.useFrequencies = 0;
    N.lsqStep = 0.001;
    N.freqDeviationFactor = 1.0;
    N.lowFreqLimit = 0.0;
    N.highFreqLimit = 500.0;
    N.averageScale = 1.0;
    N.orieValues[0] = 0.0;
    N.orieValues[1] = 0.0;
    N.exportOption = 0;
    N.readOrientation = 1;
    M.selectedMode = 1;
    M.modesLoaded = 0;
    AppState.cartesianForceFile = "Untitled";
    copyfield(M.soundFileName, "sound//Rbs5tada.wav");
    copyfield(M.atomsFieldString, "lab coo");
}

// The zero capacities of every bond, angle and torsion list, together with the null pointers set
// in step 17, describe empty arrays. symMatMax gives the 192 symmetry-operator slots.
void setcapacities() // step 12
{
    ModelDataBlock& M = ModelData;
    M.autoBondCapacity = M.autoAngleCapacity = M.autoTauCapacity = M.autoPsiCapacity = 0;
    M.manBondCapacity = M.manAngleCapacity = M.manTauCapacity = M.manPsiCapacity = 0;
    M.symMatMax = kSymOpMax;
    M.genatCapacity = 0;
    M.symMatricesSet = 0;
}

void setatomtypes() // step 13: room for 108 records, 102 filled with the elements
{
    // Any atom-type records already held are freed, and the capacity and count are zeroed, before
    // the array is grown to 108 records. If that allocation fails, the error is reported and
    // resetatomtypes is skipped, so the atom-type count stays 0.
    freerecords(atomTypes);
    ModelData.atomTypeCapacity = 0;
    ModelData.atomTypeCount = 0;
    if (!growrecords(atomTypes, ModelData.atomTypeCapacity, kAtomTypeRoom)) {
        errormessage("New allocation for atom types failed");
        return;
    }
    resetatomtypes();
}

void setspectrachoices() // step 14
{
    const int32_t choices[9] = {1, 1, 0, 0, 1, 1, 0, 0, 0};
    std::memcpy(ModelData.specChoices, choices, sizeof choices);
    ModelData.nrvsEnabled = 0;
    // Curves 0 to 3 are drawn in black, red, green and blue. The curves are marked stale again
    // after their colours change.
    const int32_t colours[kPedCurves][3] = {{0, 0, 0}, {255, 0, 0}, {0, 255, 0}, {0, 0, 255}};
    std::memcpy(ModelData.pedCurveColour, colours, sizeof colours);
    ModelData.pedLineWidth = 6;
    ModelData.pedCurvesStale = 1;
}

void setgreylevels() // step 15: entry 0 white .. entry 15 black
{
    for (int i = 0; i < kGreyLevels; ++i) {
        // Levels run downward in steps of 17. Entry 0 gives 15 × 17 = 255, entry 5 gives 10 × 17 =
        // 170, and entry 15 gives 0.
        const int level = (kGreyLevels - 1 - i) * kGreyStep;
        ModelData.greyTable[i] = packrgb(level, level, level);
    }
}

// The order of the copies decides each font. atomFont, specFont and textFont all take defaultFont
// after its weight, italic and extra fields are set but before its size and face change, so they
// share weight 40. textFont is never given a size here, so it keeps the size defaultFont held
// before this step; the other three get 10.
void setfonts() // step 16: the text font copies the template before its size and face
{
    FontRecord& d = AppState.defaultFont;
    d.weight = 40;
    d.italic = 0;
    d.extra1 = 0;
    d.extra2 = 0;
    ModelData.atomFont = d;
    ModelData.specFont = ModelData.atomFont;
    AppState.textFont = ModelData.specFont;
    d.size = 10;
    ModelData.specFont.size = 10;
    ModelData.atomFont.size = 10;
    copyfield(d.faceName, "Courier New");
    copyfield(ModelData.specFont.faceName, "Times New Roman");
    copyfield(ModelData.atomFont.faceName, "Times New Roman");
    copyfield(AppState.textFont.faceName, "Courier");
    AppState.listFontSize = 9;
}

void clearpointers() // step 17: no data set yet (the arrays are empty at start-up)
{
    inputAtoms = nullptr;
    autoBonds = nullptr;
    manBonds = nullptr;
    autoAngles = nullptr;
    manAngles = nullptr;
    autoTaus = nullptr;
    manTaus = nullptr;
    autoPsis = nullptr;
    manPsis = nullptr;
    autoInteractions = nullptr;
    manInteractions = nullptr;
    ubPolyhedra = nullptr;
    ubBonds = nullptr;
    fcons = nullptr;
    genat = nullptr;
    totco = nullptr;
    kint = nullptr;
    ubAtoms = nullptr;
    atomVectors = nullptr;
    ModelData.iprim = nullptr;
    ModelData.cartFMatrix = nullptr;
}

// The one default rectangle is copied into the main, start-up and text windows of AppState and
// into the six data-set windows.
void setwindows() // step 18
{
    AppState.mainWindowRect = kWindowDefault;
    AppState.startupWindowRect = AppState.mainWindowRect;
    AppState.textWindowRect = AppState.mainWindowRect;
    for (WindowRect* w : {&ModelData.atomsWindowRect, &ModelData.outputWindowRect,
                          &ModelData.spectraWindowRect, &ModelData.coordWindowRect,
                          &ModelData.spareWindowRect, &ModelData.meanSquaresWindowRect})
        *w = AppState.mainWindowRect;
}

void setunitsanddeviations() // step 19
{
    ModelData.cmPerEv = kCmPerEv;
    // With 8064.544 wavenumbers per electronvolt, meVFactor is 8.064544 wavenumbers per meV.
    ModelData.meVFactor = ModelData.cmPerEv / kMeVPerEv;
    ModelData.nrvsNewFormat = 0;
    ModelData.lsqDoErrors = 0;
    ModelData.corrStepFactor = 1.0;
    ModelData.lsqDoCorrelations = 0;
    ModelData.errRelChange = 0.005;
    ModelData.fconChangeLimit = 0.5;
    nrvsParams.nrvsDeviationFactor = 10000.0;
    startmeansquareparams();
}

// A store whose preference group cannot be loaded falls back to its text file. Only DEFAULTS is
// then written into a new group; SCRPTR is read from its file again at every start until its group
// loads. This step runs after all the fixed defaults, so the saved values override them.
void loadsavedsettings() // step 20
{
    if (!loadscrptrconfig())
        readscrptr();
    if (!loaddefaultsconfig()) {
        readdefaults();
        savedefaultsconfig();
    }
}

} // namespace

// Step 6: average, then the x, y and z directions (degrees).
void startorientations()
{
    struct Direction {
        double theta, phi;
    };
    // Each entry holds theta and phi in degrees: (0, 0) for the average, then (90, 0), (90, 90)
    // and (0, 90) for the x, y and z directions.
    const Direction axes[kSpecComponents] = {{0, 0}, {90, 0}, {90, 90}, {0, 90}};
    // Every orientation configuration gets the same four records, with scale 1 and lsq 0.
    // prepnrvsorientations is called only after all of them are filled.
    for (auto& config : nrvsOrientations)
        for (int j = 0; j < kSpecComponents; ++j) {
            config[j].scale = 1.0;
            config[j].lsq = 0;
            config[j].theta = axes[j].theta;
            config[j].phi = axes[j].phi;
        }
    prepnrvsorientations();
}

void startmeansquareparams()
{
    meanSquareParams.minFrequency = 5.0; // cm-1
    meanSquareParams.maxDistance = 5.0;  // Angstrom
    meanSquareParams.temperature = 0.0;  // K
    meanSquareParams.atom = 1;
}

// The helpers must run in this order, because a later step may overwrite an earlier one. For
// example, step 11 sets the NRVS line width after step 6, and the saved settings of step 20
// override everything before them. The fonts are passed to FixFontRecord last, after the saved
// settings may have changed them.
void startupdefaults()
{
    setconstants();
    // Step 4 starts with one isotope configuration, with index 0 current.
    ModelData.isoConfigCount = 1; // step 4
    ModelData.currentIsoConfig = 0;
    clearobservedspectra();
    startorientations();
    startspeciesandisotopes();
    setpedcurves();
    setshelxkeywords();
    setoutputdefaults();
    setcalculationandplotdefaults();
    setcapacities();
    setatomtypes();
    setspectrachoices();
    setgreylevels();
    setfonts();
    clearpointers();
    setwindows();
    setunitsanddeviations();
    loadsavedsettings();
    FixFontRecord(AppState.psFont, true); // step 21
    FixFontRecord(AppState.defaultFont, true);
    FixFontRecord(AppState.textFont, false);
}
