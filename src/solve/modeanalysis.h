// Cartesian displacements of one normal mode: the eigenvector of the current species turned
// into atom motions, scaled so that their potential energy is the mode's energy quantum, the
// matching of isotope-substituted modes with the main configuration's, and the mode's record
// in the displacement file and its lines in the modes file.
//
// Displacements are Cartesian Angstrom, three per primary atom (atom a at 3(a-1)); the
// Cartesian force matrix is the packed lower triangle of ModelData.cartFMatrix (mdyn/A);
// energies are mdyn A. Mode numbers K count from 1 across the species of a pass.
#pragma once

#include <cstdint>

// Energy of one cm-1 of a mode (mdyn A): the quantum of a mode of f cm-1 is this times f.
constexpr double kEnergyPerWavenumber = 1.98648e-5;
// Modes at or below this frequency (cm-1) are translations or rotations: no displacement.
constexpr double kZeroModeFrequency = 0.1;
// Raw Cartesian components smaller than this take no part in the energy of a displacement.
constexpr double kEnergyComponentFloor = 1e-7;

// Energy quantum of a mode of frequency f (cm-1), per 100 atoms when the data set says so.
double modequantum(double f);

// Raw displacement of sorted eigenvector m (1-based) of the current species: the symmetry
// rows (ModelData.symCoordRows) times the eigenvector column (ModelData.eigenWork), each atom's
// share divided by its mass, the root of its mass or 1 by ModelData.displacementKind.
// d receives 3 x primary-atom values.
void rawdisplacement(int32_t m, double* d);

// Potential energy 1/2 d^T F d of a displacement over the packed Cartesian force matrix, leaving
// out components below kEnergyComponentFloor. n3 is the number of Cartesian coordinates.
double displacementenergy(const double* d, int32_t n3, const double* packedF);

// Fills ModelData.modeDisplacement for mode m of the species with frequency f (cm-1): the raw
// displacement scaled to the quantum q and multiplied by ModelData.dispScale. A mode at or
// below kZeroModeFrequency, or one whose raw displacement carries no positive energy, keeps
// zero displacements and the result is false. When several isotope configurations are
// calculated, the main configuration keeps the result as reference of mode K; the others are
// matched against those references (ModelData.matchedRefMode[K-1]).
bool modedisplacements(int32_t m, double f, double q, int32_t K);

// Isotope matching of mode K of a substituted configuration against the main one's reference
// displacements: the first (reference mode, sign -1 then +1) with the smallest squared
// distance below ModelData.matchDistance wins.
void matchisotopemode(int32_t K);

// Appends the record of mode K to the displacement file (AppState.scratchFile) at its current
// end and notes its position in ModelData.modePositions[K-1]; depol is the depolarisation ratio
// written into the record head.
void writemoderecord(int32_t K, double depol);

// The modes-file lines of mode K (ModelData.modesFile, when open): its head line and one line
// per primary atom with the displacement on the cell axes and its length.
void writemodesfilelines(int32_t K);

// ---------------------------------------------------------------------------
// THE MODE ANALYSIS AS THE PER-SPECIES SOLVER RUNS IT
// ---------------------------------------------------------------------------

// What the analysis of one mode leaves for its storing and listing.
struct AnalysedMode {
    double energyTotal; // E2: the energy terms' total before halving; 0 for a still mode
    bool moving;        // false for a zero mode or one whose displacement has no energy
};

// Start of a species: Raman work values back to 0 (and the Raman factors defaulted).
void beginspeciesanalysis();

// Analysis of sorted mode m (1-based) of frequency f (cm-1), which will get the number
// ModelData.modeCount + 1: displacements and their scaling, dipole and NRVS sums, bond terms,
// the energy distribution (without a Cartesian force file); ModelData.modeEnergy ends halved.
AnalysedMode analysemode(int32_t m, double f);

// Intensities and NRVS factors of analysed mode K; a mode left unanalysed stores the plain
// values instead (storeunanalysedmode).
void storemodeintensities(int32_t K, double f, const AnalysedMode& a);
void storeunanalysedmode(int32_t K);

// Outputs of analysed mode K at position m: its displacement-file record (final pass), its
// listing block and modes-file lines, its PED-curve values.
void writemodeoutputs(int32_t K, int32_t m, const AnalysedMode& a);

// End of a species: its average energy contributions.
void endspeciesanalysis();
