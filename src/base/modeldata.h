// The data-set block ModelData, its companion blocks (nrvsParams, nrvsOrientations,
// meanSquareParams) and the record arrays of the current data set with their record layouts.
//
// Conventions (once for the whole file):
//  - Distances in Angstrom, masses in amu, wavenumbers in cm-1, plot lengths in inches.
//  - Cell angles are radians in the block (dialogs show degrees); specification windows and
//    listed coordinate values are degrees.
//  - Record numbers, atom numbers, coordinate numbers and fcon numbers are 1-based wherever a
//    field holds one; array indices are 0-based (record n lives at index n - 1).
//  - Index letters of the multi-dimensional fields: c isotope configuration (0 main, 1 and 2
//    substituted), k spectrum kind (0 infrared, 1 Raman, 2 NRVS), j spectrum component
//    (0 spatial average, 1..3 the x, y, z orientations of an NRVS spectrum).
//  - Least-squares flags: a stored 0 means refined, non-zero held fixed.
//  - Record arrays are C-allocator blocks (malloc/realloc/free) held in global pointers with
//    their counts and capacities in ModelData; records beyond the count are zero. They grow
//    only by the growth rule (new capacity = the request when larger than the old capacity,
//    else old capacity + 20; new records zero-filled) and are freed by the teardown routines.
//    Every record type is trivially copyable so that blocks can be moved by realloc/memcpy.
//    A slot beyond the count owns its item list or holds none: removing a record must zero
//    the slot it vacates, because the teardown frees the item lists of every slot.
//  - Text fields are NUL-terminated 8-bit text cut at their array size minus one.
//
// Some fields are known by a second name in older notes; the name here is the one to use:
// writeSpectrumFile -> spectrumFileOn, writeMotionFile -> motionFileOn, outputDestination ->
// listingDestination, cmPerEV -> cmPerEv, stepOrder -> lsqOrder, doErrors -> lsqDoErrors,
// doCorrelations -> lsqDoCorrelations, energyNormMode/energyNormalisation ->
// energyNormalization, pedCurveWidth/pedRawWidth -> pedLineWidth, pedStale/pedCurvesChanged/
// fconsChanged -> pedCurvesStale, irPlotMode -> irResonanceUp, specFontName -> specFont.faceName,
// specTextKind/Mode/Units/Observed/Interval/Low/High -> exportKind/exportCurveMode/exportUnits/
// exportUseObserved/exportInterval/exportLowLimit/exportHighLimit, eVFactor -> cmPerEv,
// isoConfigsDefined -> isoConfigDefined, backgroundRgb -> backgroundColour, unitCellRgb ->
// unitCellColour, vectorRgb -> vectorColour, nxyz -> nzxyz, coordAnglesOn -> coordDoAngles,
// coordMaxCentral -> coordLimitCentral, coordMaxLigand -> coordLimitLigand, coordMaxAngle ->
// coordLimitAngles, coordRadiusFactor -> coordRadiiFactor, exportLow/exportHigh ->
// exportLowLimit/exportHighLimit, exportMeV -> exportUnits, exportBars -> exportCurveMode,
// massCentre -> centreOfMass; SpeciesRecord.coordCount -> modeCount, omitted -> excluded,
// fobsCount/fobsCapacity -> obsCount/obsCapacity, repDimension -> representationDim,
// transRotFlags -> transRot; NrvsParams.activeElement -> activeType, textNormalise/
// exportNormalise -> exportOption, gaussFraction/
// voigtGaussFraction -> voigtFraction, freqDevFactor -> freqDeviationFactor,
// intensityDevFactor -> nrvsDeviationFactor, scaleMode/normMode -> normalization;
// MeanSquareParams.inputAtom -> atom; NrvsOrientation.use -> lsq, fixedScale (the fixed
// factor) -> scale, and the factor the NRVS code computes -> computedScale; the NRVS dialog's
// fixed factor -> NrvsParams.averageScale, its NRPR flag -> inputUnits, nonStandardAxes ->
// nonStandardOrientation.
#pragma once

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <type_traits>

#include "base/appstate.h" // FontRecord, WindowRect
#include "base/services.h" // growarray

// ---------------------------------------------------------------------------
// SIZES
// ---------------------------------------------------------------------------
constexpr int kSymOpSlots = 192;        // symmetry-operator slots (not 193, not 256)
constexpr int kSymOpTextSize = 32;      // one operator text: 31 characters and NUL
constexpr int kGenBySymSlots = 196;     // InputAtom.genBySym entries (192 elements used)
constexpr int kSpeciesSlots = 16;       // symmetry species records
constexpr int kIsoConfigs = 3;          // isotope configurations (main + two substituted)
constexpr int kSpecKinds = 3;           // infrared, Raman, NRVS
constexpr int kSpecComponents = 4;      // average, x, y, z
constexpr int kIsoPairs = 4;            // substitution pairs per substituted configuration
constexpr int kListingFlagCount = 11;   // sections of the printed-output dialog
constexpr int kPedCurves = 4;           // PED curves
constexpr int kPedCurveFcons = 20;      // force constants per PED curve
constexpr int kManInteractionPairs = 100; // pairs held inside a manual interaction record
constexpr int kUbLigandTypes = 12;      // ligand types stored per U-B polyhedron (8 edited)
constexpr int kUbMaxLigands = 8;        // ligands of a located U-B centre
constexpr int kShelxKeywordSlots = 100; // SHELX keywords kept
constexpr int kFconLabelSize = 64;      // FconInfo.label
constexpr int kAtomLabelSize = 8;       // atom labels: at most 6 characters written
constexpr int kGreyLevels = 16;         // grey table of the plot renderer

// ---------------------------------------------------------------------------
// STRUCTURE RECORDS
// ---------------------------------------------------------------------------

// One atom of the asymmetric input list (array inputAtoms).
struct InputAtom {
    double x, y, z;                  // fractional in a crystal; Cartesian Angstrom for a molecule
    int32_t type;                    // atom-type number, matched against AtomType.type
    int32_t genCount;                // distinct generated atoms made from this atom
    int32_t genBySym[kGenBySymSlots]; // [s-1]: generated atom (1-based) that element s maps it to
    int32_t redundant;               // 1 when an image coincides with an atom of another input atom
    char label[kAtomLabelSize];      // at most 6 characters written
};

// One atom type (array atomTypes).
struct AtomType {
    double mass;       // amu
    double charge;     // used for infrared intensities
    double radius;     // Angstrom
    int32_t useCharge; // 1: the type has its own charge
    int32_t inUse;     // 1 when an input atom has the type
    int32_t shade;     // grey 0 white .. 15 black
    int32_t red, green, blue; // 0-255
    int32_t type;      // atomic-number code; type % 100 is the element
};

// One atom of the full structure (array genat, 1-based numbering).
struct GeneratedAtom {
    double pos[3];              // fractional when generated, Cartesian Angstrom after the driver
    double frac[3];             // fractional position as generated, wrapped into the cell
    int32_t type;               // atom-type number (InputAtom.type)
    int32_t typeIndex;          // 1-based index into atomTypes
    int32_t inputAtom;          // 1-based input atom it came from
    char label[kAtomLabelSize]; // the input atom's label
};

// One located internal coordinate (array totco, numbered from 1).
// Atom slots are numbered from 1 as in the coordinate definitions: slot k is atoms[k-1],
// slots 5..8 are images[0..3].
struct InternalCoord {
    int32_t atoms[4];  // generated-atom numbers (1-based); use by kind in the locators
    int32_t images[4]; // lattice images / atoms as reached (1-based)
    int32_t ubUsed;    // 1 when taken into a Urey-Bradley centre
    int32_t fcon;      // fcon number (1-based) of the producing specification
    double value;      // Angstrom (bonds, U-B bonds) or degrees (angle, tau, psi)
    double modeValue;  // change of the coordinate in the mode being analysed
    double scale;      // factor already multiplied into svec
    double svec[4][3]; // Wilson s-vectors of atom slots 1..4 (x, y, z); angle slot 4 = direction
    double forceScale; // Badger multiplier (bonds) or d-factor (U-B bonds)
};

// A pair of located coordinates coupled by an interaction constant (array kint).
struct InteractionPair {
    int32_t interaction; // automatic number 1.., or 10000 + manual number
    int32_t coordA;      // coordinate number (1-based) in totco
    int32_t coordB;      // coordinate number (1-based) in totco
};

// One located Urey-Bradley polyhedron (array ubAtoms); [8][8] tables indexed [j][i].
struct UbCentre {
    int32_t polyhedron;                         // 1-based polyhedron specification
    int32_t ligandCount;                        // coordination number the tables are sized for
    int32_t centralAtom;                        // generated-atom number of the centre
    int32_t ubBondCoord[kUbMaxLigands][kUbMaxLigands]; // symmetric; coordinate number, 0 none
    int32_t angleCoord[kUbMaxLigands][kUbMaxLigands];  // symmetric; coordinate number, 0 none
    int32_t bondCoord[kUbMaxLigands];           // coordinate number of bond centre-ligand i
    double rootLengths[kUbMaxLigands][kUbMaxLigands]; // symmetric; sqrt(r_i r_j), Angstrom
    double sinCoef[kUbMaxLigands][kUbMaxLigands];     // [j][i] = r_j sin(theta_ij) / q_ij
    double cosCoef[kUbMaxLigands][kUbMaxLigands];     // [j][i] = (r_i - r_j cos(theta_ij)) / q_ij
};

// Displacement of one generated atom in the mode shown (array atomVectors).
struct AtomVector {
    double d[3];  // x, y, z displacement, Angstrom
    double extra; // the length stored with it in the displacement file
};

// ---------------------------------------------------------------------------
// FORCE-CONSTANT TABLE RECORDS
// ---------------------------------------------------------------------------

// One primary force constant (array fcons, fcon number = index + 1).
struct FconEntry {
    double value;   // md/A (stretch) or angle units of ModelData.angleForceUnits; U-B f, f', kappa
    double value2;  // bond polarisability, or f' of a U-B f row
    double work[3]; // per-mode work values of the energy distribution
};

// Descriptor row of one force constant including the interactions (ModelData.fconInfo).
struct FconInfo {
    int32_t lsq;                 // 0 refined, non-zero fixed
    char label[kFconLabelSize];  // kind word in 13 columns and four "%3d" numbers
};

// ---------------------------------------------------------------------------
// FORCE-FIELD SPECIFICATION RECORDS
// ---------------------------------------------------------------------------

// Items of the primary specifications: atom types (automatic) or generated atoms (manual).
// A negative type matches every type with the same value modulo 100.
struct TypeTuple2 { int32_t t[2]; }; // bond: type 1, type 2
struct TypeTuple3 { int32_t t[3]; }; // angle: centre, leg 1, leg 2
struct TypeTuple4 { int32_t t[4]; }; // tau: atoms 1..4; psi: atom 1, centre 2, atoms 3, 4
struct AtomTuple2 { int32_t a[2]; }; // 1-based generated-atom numbers, same orders
struct AtomTuple3 { int32_t a[3]; };
struct AtomTuple4 { int32_t a[4]; };

// The numbers of one item, whichever tuple type holds them.
inline int32_t* tuplevalues(TypeTuple2& t) { return t.t; }
inline int32_t* tuplevalues(TypeTuple3& t) { return t.t; }
inline int32_t* tuplevalues(TypeTuple4& t) { return t.t; }
inline int32_t* tuplevalues(AtomTuple2& t) { return t.a; }
inline int32_t* tuplevalues(AtomTuple3& t) { return t.a; }
inline int32_t* tuplevalues(AtomTuple4& t) { return t.a; }
inline const int32_t* tuplevalues(const TypeTuple2& t) { return t.t; }
inline const int32_t* tuplevalues(const TypeTuple3& t) { return t.t; }
inline const int32_t* tuplevalues(const TypeTuple4& t) { return t.t; }
inline const int32_t* tuplevalues(const AtomTuple2& t) { return t.a; }
inline const int32_t* tuplevalues(const AtomTuple3& t) { return t.a; }
inline const int32_t* tuplevalues(const AtomTuple4& t) { return t.a; }

// Automatic bond stretch by atom types and a distance window (array autoBonds).
struct AutoBondSpec {
    TypeTuple2* pairs;   // item list, count items, capacity slots
    double force;        // mdyn/A
    double polar;        // bond polarisability ("Polar.")
    double dMax;         // Angstrom
    double dMin;         // Angstrom
    int32_t count;       // items used
    int32_t capacity;    // items allocated (not saved)
    int32_t fcon;        // fcon number (1-based), set by buildfcontable
    int32_t lsq;         // least-squares flag
    int32_t found;       // coordinates located by the last calculation (not saved)
    int32_t badgerMode;  // 0 off, 3 on (1 and 2 in older files, converted on reading)
    int32_t badgerIndex; // integer setting of the rule; 9 when a file gives none
    int32_t hide;        // 1: the structure plot does not draw these bonds
    double meanLength;   // Angstrom, mean located length (not saved)
    double d0;           // Angstrom, Badger d0; 1.5 when a file gives none
};

// Manual bond stretch on explicit generated atoms (array manBonds).
struct ManBondSpec {
    AtomTuple2* pairs;
    double force;        // mdyn/A
    double polar;        // bond polarisability
    int32_t count;
    int32_t capacity;    // not saved
    int32_t fcon;        // 1-based
    int32_t lsq;
    int32_t found;       // not saved
    int32_t badgerMode;  // 0 off, 3 on
    int32_t badgerIndex; // 9 when a file gives none
    int32_t hide;        // 1: bonds not drawn
    double meanLength;   // Angstrom (not saved)
    double d0;           // Angstrom; 1.5 when a file gives none
};

// Automatic angle bend (array autoAngles).
struct AutoAngleSpec {
    TypeTuple3* triples;
    double force;      // units of ModelData.angleForceUnits
    double dMax1;      // Angstrom, centre to leg 1
    double dMax2;      // Angstrom, centre to leg 2
    double angMin;     // degrees
    double angMax;     // degrees
    int32_t count;
    int32_t capacity;  // not saved
    int32_t fcon;      // 1-based
    int32_t lsq;
    int32_t kind;      // 0 "In plane", 1 "Perpen.", 2 "Both"
    int32_t found;     // not saved
};

// Manual angle bend (array manAngles).
struct ManAngleSpec {
    AtomTuple3* triples;
    double force;
    int32_t count;
    int32_t capacity;  // not saved
    int32_t fcon;      // 1-based
    int32_t lsq;
    int32_t kind;      // 0 "In plane", 1 "Perpen.", 2 "Both"
    int32_t found;     // not saved
};

// Automatic tau torsion (array autoTaus).
struct AutoTauSpec {
    TypeTuple4* quads;
    double force;
    double dMin23;     // Angstrom; not saved in the force-field section
    double dMax12;     // Angstrom
    double dMax23;     // Angstrom
    double dMax34;     // Angstrom
    double tauMin;     // degrees
    double tauMax;     // degrees
    int32_t count;
    int32_t capacity;  // not saved
    int32_t fcon;      // 1-based
    int32_t lsq;
    int32_t found;     // not saved
};

// Manual tau torsion (array manTaus).
struct ManTauSpec {
    AtomTuple4* quads;
    double force;
    int32_t count;
    int32_t capacity;  // not saved
    int32_t fcon;      // 1-based
    int32_t lsq;
    int32_t found;     // not saved
};

// Automatic psi bond-plane angle (array autoPsis).
struct AutoPsiSpec {
    TypeTuple4* quads;
    double force;
    double dMax12;     // Angstrom, centre to atom 1
    double dMax23;     // Angstrom, centre to atom 3
    double dMax34;     // Angstrom, centre to atom 4
    double psiMin;     // degrees
    double psiMax;     // degrees
    int32_t count;
    int32_t capacity;  // not saved
    int32_t fcon;      // 1-based
    int32_t lsq;
    int32_t found;     // not saved
    int32_t oneOnly;   // "One Only"
};

// Manual psi bond-plane angle (array manPsis).
struct ManPsiSpec {
    AtomTuple4* quads;
    double force;
    int32_t count;
    int32_t capacity;  // not saved
    int32_t fcon;      // 1-based
    int32_t lsq;
    int32_t found;     // not saved
    int32_t oneOnly;   // "One Only"
};

// One coordinate pair pattern of an automatic interaction.
struct InteractionItem {
    int32_t reserved; // carried with the item, used by nothing
    int32_t prim1;    // fcon number of the first primary coordinate ("Pr1")
    int32_t prim2;    // fcon number of the second primary coordinate ("Pr2")
    int32_t com1;     // atom type of the first common atom ("Cm1")
    int32_t com2;     // atom type of the second common atom ("Cm2"); 0 one shared atom
};

// Automatic interaction constant (array autoInteractions).
struct AutoInteractionSpec {
    InteractionItem* items;
    double force;
    double modeValue; // energy-distribution work value (not saved)
    double angMax;    // degrees ("AngMax"); window on when above 0.01
    double angMin;    // degrees ("AngMin")
    int32_t count;
    int32_t capacity; // not saved
    int32_t lsq;
    int32_t found;    // not saved
    int32_t kind;     // "Type" 0, 1 or 2
};

// Manual interaction constant on located coordinate pairs (array manInteractions).
struct ManInteractionSpec {
    int32_t pairs[kManInteractionPairs][2]; // 1-based located-coordinate numbers
    int32_t lsq;
    int32_t count;    // pairs used, 0..100
    double force;
    double modeValue; // not saved
};

// Urey-Bradley polyhedron (array ubPolyhedra).
struct UbPolyhedronSpec {
    int32_t centralType;                 // atom type of the centre
    int32_t coordNumber;                 // coordination number ("C.N.")
    int32_t ligandTypes[kUbLigandTypes]; // the dialog edits the first 8; all 12 saved
    int32_t ligandCount;                 // leading non-zero ligand types (at most 8)
    int32_t lsq;                         // flag of kappa
    int32_t found;                       // not saved
    int32_t kappaSlot;                   // 1-based polyhedron owning kappa row (index+1); not saved
    double kappa;                        // "Kappa:"
    double dMax;                         // Angstrom, central-ligand limit; used above 0.0001
};

// Urey-Bradley ligand-ligand bond (array ubBonds).
struct UbBondSpec {
    int32_t type1, type2; // ligand atom types
    int32_t lsqF;         // flag of f
    int32_t lsqFp;        // flag of f'
    int32_t found;        // not saved
    double dMin, dMax;    // Angstrom
    double f;             // md-A ("Force constant f")
    double fPrime;        // f'
    int32_t dFactorMode;  // 0 "Do not use", 1 "d0 = average", 2 "d0 = fixed: "
    int32_t exponent;     // n of f' = f (d0/d)^n; 9 when a file gives none
    double meanLength;    // Angstrom (not saved)
    double d0;            // Angstrom; 1.5 when a file gives none
};

// ---------------------------------------------------------------------------
// SYMMETRY SPECIES AND OBSERVED DATA
// ---------------------------------------------------------------------------

// One observed frequency of a species and configuration.
struct ObservedFreq {
    double observed;   // cm-1
    double calculated; // cm-1, written by the calculation
    int32_t lsq;       // > 0: takes part in the refinement
    int32_t modeIndex; // 0-based overall number of the matching mode (calculation)
};

// One symmetry species slot (ModelData.species).
struct SpeciesRecord {
    int32_t tableIndex;              // entry of the group's species table
    int32_t degeneracy;
    int32_t excluded;                // 1: left out of the calculation ("Calc" shows its negation)
    int32_t modeCount;               // modes / symmetry coordinates of the species (calculation)
    int32_t firstObserved;           // first observed frequency in old single-list files
    int32_t obsCapacity[kIsoConfigs]; // allocated ObservedFreq records per configuration c
    int32_t obsCount[kIsoConfigs];    // records used per configuration c
    ObservedFreq* fobs[kIsoConfigs];  // observed frequencies per configuration c
    char name[8];                    // Mulliken symbol, at most 7 characters
    int32_t functionCount;           // Cartesian-symmetry basis functions, 1..5
    int32_t termCount;               // polynomial terms, 0..6
    int32_t transRot[6];             // translations x, y, z, rotations x, y, z
    int32_t exponentX[6];            // exponent of x in term t
    int32_t exponentY[6];
    int32_t exponentZ[6];
    int32_t representationDim;       // dimension of the representation ("Deg." columns)
    double coefficients[6][5];       // [term][basis function]
};

// ---------------------------------------------------------------------------
// COMPANION BLOCKS
// ---------------------------------------------------------------------------

// Values of the NRPR and NRP2 lines that are only carried.
struct NrvsCarried {
    double nrprValue; // NRPR field 4 (start-up 1.0)
    double nrp2Value; // NRP2 field 4 (start-up 0.01)
    int32_t nrp2Int;  // NRP2 field 2 (start-up 2)
};

struct NrvsParams {
    int32_t carriedFlag;          // FLG1 11, carried only
    int32_t lineShape;            // 0 Gaussian, 1 Lorentzian, 2 Voigt
    int32_t inputUnits;           // observed NRVS files: 0 eV, 1 cm-1
    double lineWidth;             // cm-1, half width at half height
    NrvsCarried carriedValues;
    double voigtFraction;         // Gaussian part of a Voigt line, 0-1
    int32_t activeType;           // types with type % 100 equal to it are NRVS-active
    int32_t normalization;        // 0 "Max to full", 1 "Integ. inten.", 2 "Fixed factor"
    int32_t useFrequencies;       // "Use frequencies also"
    double lsqStep;               // step of the NRVS step-by-step refinement
    double freqDeviationFactor;   // "Factor for frequency deviations:"
    double lowFreqLimit;          // cm-1
    double highFreqLimit;         // cm-1
    double averageScale;          // scale of the average NRVS spectrum
    double nrvsDeviationFactor;   // "Factor for NRVS deviations:"
    double orieValues[2];         // carried by the ORIE line
    int32_t exportOption;         // spectral-data export: divide by the normalisation
    int32_t nrprFlag;             // seventh NRPR field as read
    int32_t readOrientation;      // component (0 average, 1 x, 2 y, 3 z) an oriented read fills
    // Calculation values (not saved).
    double lineNorm;              // line-shape normalisation
    double endCriterion;
    double pointSpacing;          // cm-1
    double normBase, normSlope, normFixed;
    double fixedFactor;
    int32_t pointCount;
    double obsArea[kIsoConfigs][kSpecComponents]; // integrated observed NRVS areas [c][j]
    double modeFactorSum[kSpecComponents];
    double avgSqDev;
    int32_t obsCount;
    double avgSqDevBySpectrum[kIsoConfigs][kSpecComponents];
    int32_t obsCountBySpectrum[kIsoConfigs][kSpecComponents];
    uint8_t nonStandardOrientation;
};

// Orientation of one observed NRVS spectrum ([c][j] in nrvsOrientations).
struct NrvsOrientation {
    double computedScale; // normalisations 0 and 1: set by the NRVS spectrum code
    double scale;         // fixed normalisation (2): the NRVD value, "Scale" in the NRVS dialog
    double theta;      // degrees
    double phi;        // degrees
    double sin2Theta, cos2Theta, sin2Phi, cos2Phi; // derived squares
    int32_t lsq;       // "LstSq"
};

struct MeanSquareParams {
    double temperature;     // K
    double minFrequency;    // cm-1
    double maxDistance;     // Angstrom
    int32_t atom;           // 1-based input atom
    double workTemperature; // K, working copy of the calculation
};

// ---------------------------------------------------------------------------
// THE DATA-SET BLOCK
// ---------------------------------------------------------------------------

struct ModelDataBlock {
    // ---- Observed spectra [c][k] abscissae, [c][k][j] ordinates ----
    double* obsSpecX[kIsoConfigs][kSpecKinds]{};                    // cm-1
    double* obsSpecY[kIsoConfigs][kSpecKinds][kSpecComponents]{};   // intensity
    int32_t obsSpecXCount[kIsoConfigs][kSpecKinds]{};
    int32_t obsSpecYCount[kIsoConfigs][kSpecKinds][kSpecComponents]{}; // > 0: spectrum exists
    int32_t obsSpecXCapacity[kIsoConfigs][kSpecKinds]{};
    int32_t obsSpecYCapacity[kIsoConfigs][kSpecKinds][kSpecComponents]{};
    double obsSpecArea[kIsoConfigs][kSpecKinds][kSpecComponents]{}; // largest ordinate
    std::string obsSpecSource[kIsoConfigs][kSpecKinds][kSpecComponents]; // file, or "No data"

    // ---- Constants (start-up values) ----
    double degToRad = 0;      // pi/180 with pi = 3.1415926536
    double sqrt2 = 0;         // 1.4142135623730951
    double twoSqrt2 = 0;      // 2.8284271247461903
    double sqrt3 = 0;         // 1.7320508075688772
    double cmPerEv = 0;       // 8064.544 cm-1 per eV
    double meVFactor = 0;     // cmPerEv / 1000
    int32_t symMatMax = 0;    // 192

    // ---- Title, cell and orientation ----
    char title[81]{};         // at most 80 characters
    double cell[6]{};         // a, b, c Angstrom; alpha, beta, gamma radians
    double preRotation[3]{};  // degrees about x, y, z
    int32_t useLattice[3]{};  // per axis: non-zero = lattice flag of that axis

    // ---- Symmetry ----
    int32_t symOption = 0;            // 1/11 space group, 2 point group, 3 Cartesian, 4 custom, 5 none
    int32_t rhombohedralAxes = 0;
    int32_t spaceGroupNo = 0;
    int32_t crystalSystem = 0;        // 1 triclinic .. 7 cubic, 8 Cartesian axes
    int32_t uniqueAxis = 0;           // 0 b, 1 a, 2 c
    int32_t carriedSymFlag = 0;       // SYM1 7, carried only
    int32_t pointGroupListIndex = 0;
    int32_t symbolKind = 0;           // 0 Hermann-Mauguin, 1 Hall, 2 number
    int32_t itVolumeFlag = 0;
    int32_t acentric = 0;             // 1: no centre of symmetry
    int32_t inversionFlag = 0;
    char pointGroupSchoenflies[6]{};
    char pointGroupHM[6]{};           // bar written as leading "b"
    char pointGroupName[5]{};
    char spaceGroupNumber[32]{};
    char spaceGroupHM[40]{};
    char spaceGroupHall[40]{};
    int32_t symOpCount = 0;                      // <= 192
    char symOpText[kSymOpSlots][kSymOpTextSize]{};
    double symRot[kSymOpSlots][3][3]{};          // transposed: [k][a][r]
    double symTrans[3][kSymOpSlots]{};           // component-major: [c][k]
    double symRotCart[kSymOpSlots][3][3]{};
    double symRotHex[kSymOpSlots][3][3]{};       // hexagonal-frame copies (cartsymops)
    // 1: the species' basis functions are evaluated in the frame before the pre-calculation
    // rotations, whose axes the symmetry elements follow when the turned frame's do not;
    // 0: in the calculation's frame (chooseanalysisframe)
    int32_t analysisUnturned = 0;
    int32_t symMatCount = 0;
    int32_t symElementCount = 0;
    int32_t symOpsParsed = 0;
    int32_t pointGroupNumber = 0;     // 1..32
    int32_t speciesGroupNumber = 0;
    int32_t hexagonalGroup = 0;
    int32_t latticeIndex = 0;         // 1 P, 2 A, 3 B, 4 C, 5 F, 6 I, 7 R
    char centringLetter[2]{};
    int32_t cryPointGroupIndex = 0;
    int32_t speciesCount = 0;         // <= 16
    char cartSymFileName[81]{};
    int32_t cartSymSpeciesCount = 0;
    int32_t cartSymMaxFunctions = 0;  // largest SpeciesRecord.functionCount, at least 1
    int32_t irComponentTable[3][2]{};   // x, y, z: species number, component code
    int32_t ramanComponentTable[6][2]{}; // xx, yy, zz, xy, xz, yz
    int32_t symMatricesSet = 0;
    int32_t maxRepDimension = 0;

    // ---- Control Window and calculation options ----
    int32_t symmetryOnly = 0;
    int32_t listingDestination = 0;   // 0 "File only", 1 "Window"
    int32_t spectrumFileOn = 0;
    int32_t motionFileOn = 0;
    int32_t spectraPlotOn = 0;
    int32_t refineMode = 0;           // 0 none, 1 analytical, 2 step-by-step, 3 NRVS intensity
    int32_t cartForceMode = 0;        // 0 unused, 1 with bonds, 2 without bonds
    int32_t energyNormalization = 0;  // 1 molecule or cell, 0 100 atoms
    int32_t displacementKind = 0;     // 0 atomic motions, 1 mass-weighted, 2 raw eigenvectors
    int32_t showUnitCell = 0;
    int32_t atomsPlotOn = 0;
    int32_t frequenciesOnly = 0;
    int32_t nrvsEnabled = 0;
    int32_t nrvsRefineOrientations = 0; // 0 "Isotopes", 1 "Orientations"
    double cartForceFactor = 0;
    double cartForceDerivedScale = 0;
    double dispScale = 0;
    double ramanFactorA = 0, ramanFactorB = 0;
    int32_t angleForceUnits = 0;      // 0 md-A, 1 md/A
    int32_t sortModes = 0;            // 0 by species, 1 overall
    int32_t soundOn = 0;
    char soundFileName[257]{};
    double initialRotation = 0;       // degrees
    double defaultMaxBondLength = 0;  // Angstrom
    int32_t carriedFlag2 = 0;         // FLG2 2, carried only
    int32_t ubFPrimeMode = 0;         // 0 f' from kappa, 1 given f', 2 f' = -0.1 f
    int32_t ubPrintDerived = 0;
    int32_t forceFlag3 = 0;           // FFLG 3 / FLG3 10, carried only
    int32_t listingFlags[kListingFlagCount]{}; // 0 section written, 1 left out
    int32_t basicFlag1 = 0, basicFlag2 = 0;    // carried through the basic dialog
    int32_t settingsSpare = 0;

    // ---- Spectra plot ----
    double specHScale = 0;            // hundreds of cm-1 per inch
    double specLowLimit = 0, specHighLimit = 0; // cm-1
    double specMinTransIr = 0;
    double specLineWidthIr = 0, specLineWidthRaman = 0; // cm-1
    double specMaxIntIr = 0, specMaxIntRaman = 0;
    double carriedValue2 = 0;         // CON2 6, carried only
    double specDrawLineWidth = 0;     // inches
    int32_t specPrintSpecies = 0, specPrintTitle = 0;
    int32_t specChoices[9]{};
    int32_t specKind = 0;             // 1 IR, 2 Raman, 3 NRVS, else raw PED
    int32_t pedCurvesOn = 0;
    int32_t pedLineWidth = 0;         // cm-1
    int32_t pedCurveFcons[kPedCurves][kPedCurveFcons]{};
    int32_t pedCurveCount[kPedCurves]{};
    int32_t pedCurveColour[kPedCurves][3]{};
    int32_t pedCurvesStale = 0;
    FontRecord specFont{};
    int32_t irResonanceUp = 0;        // 0 "Resonance down", 1 "Resonance up"
    int32_t nrvsUseDashes = 0, nrvsBarsOnly = 0;
    double nrvsBarScale = 0;
    int32_t exportUnits = 0;          // 0 cm-1, 1 meV
    double exportInterval = 0, exportLowLimit = 0, exportHighLimit = 0; // cm-1
    int32_t exportCurveMode = 0;      // 0 "Curve", 1 "Bars", 2 "Mode"
    int32_t exportKind = 0;           // 0 IR, 1 Raman, 2 NRVS, 3 PED
    int32_t exportUseObserved = 0;
    int32_t obsResonance = 0, obsUnits = 0, obsBaseline = 0, obsColumn = 0, obsKind = 0;
    double obsBaselineValue = 0;

    // ---- Atoms plot ----
    double atomPlotScale = 0;
    double atomRadius = 0;            // Angstrom
    double lineRim = 0, lineBond = 0, lineVector = 0, lineUnitCell = 0; // inches
    double atomPlotFraction = 0;
    int32_t atomPlotTitle = 0;
    int32_t atomLabelMode = 0;        // 0 none, 1 name, 2 number
    int32_t secondaryAtomMode = 0;    // 0 same, 1 marked, 2 omitted
    int32_t backgroundColour[3]{};
    int32_t unitCellShade = 0;
    int32_t unitCellColour[3]{};
    int32_t vectorColour[3]{};
    FontRecord atomFont{};
    int32_t lastPickedAtoms[3]{};     // -1 none
    int32_t labelMaxChars = 0;
    int32_t labelBackground = 0;
    int32_t plotHeight = 0;           // device units of the last page drawing
    int32_t plotTitleEnabled = 0;
    int32_t pickMarkerColour = 0xFFFFFF; // packed colour of the atoms window's pick markers,
                                         // red in the low byte; white
    int32_t autoRotateAxis = 0;       // 0 x, 1 y, 2 z
    double autoRotateIncrement = 0;   // degrees
    double rotateAngle = 0;           // degrees
    // Kept for the program run only: the data-set clearing leaves them and no file holds them.
    int32_t alignOn = 0;              // what the Align dialog's first triple is: 0 face, 1 vector
    int32_t timeVisible = 0;          // continuous rotation: least seconds a frame stays; <= 0 none
    int32_t greyTable[kGreyLevels]{}; // packed colours: entry i grey (15 - i) x 17
    int32_t bondItemBase = 1000000;   // plot items above it are bonds: totco record item - base
    int32_t modesAvailable = 0;       // set by the structure drawing: configuration 1 has modes

    // ---- Coordination listing ----
    int32_t coordDoAngles = 0, coordWhichAtoms = 0, coordUseRadii = 0;
    double coordLimitCentral = 0, coordLimitLigand = 0, coordLimitAngles = 0; // Angstrom
    double coordRadiiFactor = 0;

    // ---- Least squares ----
    double lsqStepFactor = 0;
    double lsqEndCriterion = 0;
    int32_t lsqOrder = 0;             // 0 "Up-down", 1 "Down-up"
    double fconIncrement = 0;
    double carriedValue4 = 0;
    int32_t lsqDoErrors = 0;
    double corrStepFactor = 0;
    int32_t lsqDoCorrelations = 0;
    double errRelChange = 0;
    double fconChangeLimit = 0;
    double stepEndCriterion = 0;
    int32_t nrvsNewFormat = 0;

    // ---- Symmetry species, observed frequencies, isotopes ----
    SpeciesRecord species[kSpeciesSlots]{};
    int32_t obsFreqCount = 0;
    int32_t isoCalc[2]{};
    int32_t isoPairCount[2]{};        // 0..4
    int32_t isoAtomType[2][kIsoPairs]{};
    double isoMass[2][kIsoPairs]{};   // amu
    int32_t isoConfigDefined = 0;
    int32_t isoConfigCount = 0;       // 1..3
    int32_t currentIsoConfig = 0;     // 0..2

    // ---- Window geometry (settings files) ----
    WindowRect atomsWindowRect{}, outputWindowRect{}, spectraWindowRect{}, coordWindowRect{};
    WindowRect spareWindowRect{}, meanSquaresWindowRect{};

    // ---- Other ----
    char atomsFileName[256]{};
    char atomsFieldString[256]{};
    char shelxKeywords[kShelxKeywordSlots][5]{};
    int32_t shelxKeywordCount = 0;

    // ---- Record-array counts and capacities ----
    int32_t inputAtomCount = 0, inputAtomCapacity = 0;
    int32_t atomTypeCount = 0, atomTypeCapacity = 0;
    int32_t autoBondCount = 0, autoBondCapacity = 0;
    int32_t manBondCount = 0, manBondCapacity = 0;
    int32_t autoAngleCount = 0, autoAngleCapacity = 0;
    int32_t manAngleCount = 0, manAngleCapacity = 0;
    int32_t autoTauCount = 0, autoTauCapacity = 0;
    int32_t manTauCount = 0, manTauCapacity = 0;
    int32_t autoPsiCount = 0, autoPsiCapacity = 0;
    int32_t manPsiCount = 0, manPsiCapacity = 0;
    int32_t autoInteractionCount = 0, autoInteractionCapacity = 0;
    int32_t manInteractionCount = 0, manInteractionCapacity = 0;
    int32_t ubPolyhedronCount = 0, ubPolyhedronCapacity = 0;
    int32_t ubBondCount = 0, ubBondCapacity = 0;
    int32_t genatCapacity = 0;
    int32_t totcoCount = 0, totcoCapacity = 0;
    int32_t kintCount = 0, kintCapacity = 0;
    int32_t ubAtomCount = 0, ubAtomCapacity = 0;

    // ---- Force-constant table ----
    FconInfo* fconInfo = nullptr;     // fconTotal rows used
    int32_t fconInfoCapacity = 0;
    int32_t fconCount = 0;            // primary force constants (rows of fcons)
    int32_t fconCapacity = 0;
    int32_t fconTotal = 0;            // fconCount + interactions (rows of fconInfo)
    int32_t valenceFconCount = 0;     // the eight bond, angle, tau, psi kinds
    int32_t ubFconEnd = 0;            // valenceFconCount + ubBondCount
    int32_t ubFPrimeOffset = 0;       // f row to f' row distance (= ubBondCount)
    int32_t kappaCount = 0;
    int32_t ubForceCount = 0;         // ubBondCount at the last count with U-B bonds

    // ---- Calculation state (never saved) ----
    int32_t nzxyz = 0;                // 3 x atoms + 3
    int32_t cartCoordCount = 0;       // 3 x primary atoms
    int32_t cartFMatrixSize = 0;
    int32_t calcAtomCount = 0;
    int32_t primaryAtomCount = 0, secondaryAtomCount = 0, totalAtomCount = 0;
    int32_t nrvsActiveAtomCount = 0;
    int32_t derivativeMode = 0;
    int32_t isMolecule = 0;
    double cellMatrix[3][3]{};        // rows = cell axes, Cartesian Angstrom
    double reciprocalMatrix[3][3]{};
    double latticeVectors[3][3]{};    // [i][k] = component i of cell vector k
    double centreOfMass[3]{};
    double sharedCharge = 0;
    int32_t rotateLatticeFlags[3]{};
    int32_t latticeFlagsWork[3]{};
    int32_t* iprim = nullptr;         // primary atom (1-based) of each secondary atom
    int32_t iprimCapacity = 0;
    // Coordinate sections of totco (coordinate numbers, 1-based).
    int32_t lastAutoBondCoord = 0, bondCoordCount = 0;
    int32_t firstAngleCoord = 0, lastAutoAngleCoord = 0, lastAngleCoord = 0, angleCoordCount = 0;
    int32_t tauCoordCount = 0, firstTauCoord = 0, lastAutoTauCoord = 0, lastTauCoord = 0;
    int32_t psiCoordCount = 0, firstPsiCoord = 0, lastAutoPsiCoord = 0, lastPsiCoord = 0;
    int32_t ubBondCoordCount = 0, firstUbBondCoord = 0, lastUbBondCoord = 0;
    // Species passes.
    int32_t parityPass = 0;
    char paritySuffix[4]{};
    int32_t speciesInPass = 0, speciesDone = 0;
    char speciesName[8]{};                      // SpeciesRecord.name of the current species
    char speciesLabelTable[kSpeciesSlots][8]{}; // names of the species in calculation order
    int32_t speciesTableIndex = 0, speciesDegeneracy = 0, speciesTableDegeneracy = 0;
    int32_t speciesCoordCount = 0, maxSpeciesCoordCount = 0;
    // Work arrays of a run (C-allocator blocks, freed by freecalcarrays).
    double* cartFMatrix = nullptr;    // packed lower triangle, cartFMatrixSize doubles
    // Derivative mode: fconTotal blocks of T = cartCoordCount (cartCoordCount + 1) / 2 doubles
    // (+ 2 spare), and T (+ 2) counts; allocated by locatecoords.
    double* derivativeMatrix = nullptr;
    int32_t* derivativeCounts = nullptr;
    double* symCoordRows = nullptr;
    double* symCoordWork = nullptr;
    double* speciesFMatrix = nullptr;
    double* speciesGMatrix = nullptr;
    double* speciesEigenValues = nullptr;
    double* eigenWork = nullptr;
    int32_t* pivotRows = nullptr;
    int32_t* pivotCols = nullptr;
    double* fconEnergySum = nullptr;  // fconTotal doubles
    double* lsqDeriv = nullptr;
    double* lsqSumDeriv = nullptr;
    double* lsqSumProduct = nullptr;
    double* lsqNormalMatrix = nullptr; // fconTotal x fconTotal
    double lsqSumObs = 0;
    int32_t lsqObsCount = 0, lsqFconCount = 0;
    int32_t* notConvergent = nullptr;
    int32_t* notConvergentCopy = nullptr;
    // Per-mode results (mode K at index K - 1).
    int32_t modeCount = 0;
    int32_t configModeCount[kIsoConfigs]{};
    double* modeFreq[kIsoConfigs]{};           // cm-1
    double* modeObsFreq[kIsoConfigs]{};        // cm-1
    double* modeIrIntensity[kIsoConfigs]{};
    double* modeRamanIntensity[kIsoConfigs]{};
    double* modeDepolRatio[kIsoConfigs]{};
    int32_t* modeOrder[kIsoConfigs]{};
    double* modeNrvsFactor[kIsoConfigs]{};     // four per mode
    double* modePedFraction[kIsoConfigs]{};    // four per mode
    double* modePolTensor[kIsoConfigs]{};      // six per mode
    double* modeDipoleComps[kIsoConfigs]{};    // three per mode
    int32_t* modeSpecies = nullptr;
    char (*modeSpeciesLabel)[6] = nullptr;     // six characters per mode
    double* modeDisplacement = nullptr;        // N x 3
    double modeEnergy = 0;
    double matchDistance = 0;
    double** refModeDisplacements = nullptr;   // nzxyz blocks of N x 3 doubles
    int32_t* matchedRefMode = nullptr;
    int32_t refModesAllocated = 0;
    int64_t* modePositions = nullptr;          // displacement-file position of each mode
    int64_t mdsHeaderPos = 0;
    int32_t modesLoaded = 0;
    int32_t selectedMode = 0;
    // Deviation statistics.
    int32_t devCount = 0;
    int32_t devCountByConfig[kIsoConfigs]{};
    double devSum = 0, devRelSum = 0, devSqSum = 0;
    double devSqSumByConfig[kIsoConfigs]{};
    double freqRatioSum = 0;
    // Files of a run and the progress lines.
    FILE* listingFile = nullptr;
    FILE* modesFile = nullptr;
    FILE* specPlotFile = nullptr;
    char progressLine1[128]{}, progressLine2[128]{}, progressLine3[128]{};
};

extern ModelDataBlock ModelData;
extern NrvsParams nrvsParams;
extern NrvsOrientation nrvsOrientations[kIsoConfigs][kSpecComponents]; // [c][j]
extern MeanSquareParams meanSquareParams;

// ---------------------------------------------------------------------------
// RECORD ARRAYS (counts and capacities in ModelData)
// ---------------------------------------------------------------------------
extern InputAtom* inputAtoms;
extern AtomType* atomTypes;
extern AutoBondSpec* autoBonds;
extern ManBondSpec* manBonds;
extern AutoAngleSpec* autoAngles;
extern ManAngleSpec* manAngles;
extern AutoTauSpec* autoTaus;
extern ManTauSpec* manTaus;
extern AutoPsiSpec* autoPsis;
extern ManPsiSpec* manPsis;
extern AutoInteractionSpec* autoInteractions;
extern ManInteractionSpec* manInteractions;
extern UbPolyhedronSpec* ubPolyhedra;
extern UbBondSpec* ubBonds;
extern FconEntry* fcons;
extern GeneratedAtom* genat;
extern InternalCoord* totco;
extern InteractionPair* kint;
extern UbCentre* ubAtoms;
extern AtomVector* atomVectors;

// Typed form of growarray: grows a record array by the data-set rule: the new capacity is the request when it exceeds
// the old capacity, else the old capacity + 20; new records are zero. On failure returns
// false and leaves the array and its capacity as they were (the caller names the array in
// its message). Blocks come from the C allocator so that the teardown can free() them.
template <class T>
bool growrecords(T*& array, int32_t& capacity, int32_t request)
{
    static_assert(std::is_trivially_copyable<T>::value, "record arrays move by realloc");
    void* grown = growarray(array, sizeof(T), &capacity, request);
    if (grown == nullptr)
        return false;
    array = static_cast<T*>(grown);
    return true;
}

// Removes records first..first + n - 1 (from 0) of an array holding count records: the later
// ones move up and the freed places at the end become zero, as unused records are. A range
// outside the records changes nothing.
template <class T>
void removerecords(T* array, int32_t& count, int32_t first, int32_t n = 1)
{
    static_assert(std::is_trivially_copyable<T>::value, "records move by memmove");
    if (array == nullptr || first < 0 || n < 1 || first > count - n)
        return;
    std::memmove(static_cast<void*>(array + first), array + first + n,
                 sizeof(T) * static_cast<size_t>(count - first - n));
    std::memset(static_cast<void*>(array + count - n), 0, sizeof(T) * static_cast<size_t>(n));
    count -= n;
}

// Releases a C-allocator block and clears its pointer; a null block is left alone.
template <class T>
void freerecords(T*& array)
{
    std::free(static_cast<void*>(array));
    array = nullptr;
}
