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

// Raw Cartesian components smaller than this take no part in the energy of a displacement.
constexpr double kEnergyComponentFloor = 1e-7;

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
// below kZeroModeFrequency, one whose raw displacement carries no positive energy, or any mode
// under a displacement factor of 0, keeps zero displacements and the result is false. When several isotope configurations are
// calculated, the main configuration keeps the result as reference of mode K; the others are
// matched against those references (ModelData.matchedRefMode[K-1]).
bool modedisplacements(int32_t m, double f, double q, int32_t K);

// The second half of modedisplacements: scales the raw displacement of a mode already in
// ModelData.modeDisplacement, of potential energy v, as modedisplacements does.
bool scaledisplacement(double f, double q, double v, int32_t K);

// Prepares the raw displacements and potential energies of the current species' modes, formed
// a block of modes at a time as speciesmodedisplacements asks for them: the displacements as
// one matrix product of the symmetry rows and the block's eigenvectors, the energies with the
// force matrix's non-zero elements read once for several modes. False when the work storage
// cannot be had (each mode is then done on its own).
bool speciesdisplacements();
// modedisplacements for mode position m of the species from the block of modes holding it,
// formed for the rows and eigenvectors speciesdisplacements was prepared for; mode by mode
// when nothing was prepared for them.
bool speciesmodedisplacements(int32_t m, double f, double q, int32_t K);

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
// THE MODE ANALYSIS AS THE PER-SPECIES SOLVER CALLS IT
// ---------------------------------------------------------------------------

// Before the mode is numbered: displacements of mode position m (1-based in the species, its
// frequency already in ModelData.speciesEigenValues[m-1]) with energy quantum q (mdyn A),
// dipole and NRVS sums, bond terms and, without a Cartesian force file, the energy
// distribution; leaves the total of the energy terms in ModelData.modeEnergy (the solver
// halves it). K is the number the mode will get. A mode at or below 0.1 cm-1, or one whose
// displacement carries no energy, stays still: zero displacements and fractions.
void analysemode(int32_t m, int32_t K, double q);
// The total E2 of the energy terms of the mode last analysed (0 for a still mode), of which the
// listed energy fractions are shares.
double analysedmodeenergy();
// After the mode is numbered K: stores its intensities and NRVS factors.
void storemodeintensities(int32_t K);
// After the least-squares sums: mode record (final pass), per-mode listing and modes-file
// lines, PED-curve values.
void writemodeoutputs(int32_t m, int32_t K);
// After the last mode of the species: its energy-contribution summary (solve/modelisting.cpp).
void writespeciessummary();
