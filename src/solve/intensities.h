// Spectroscopic quantities of one mode from its scaled displacements: the infrared intensity
// of a point-charge dipole derivative, the Raman intensity and depolarisation ratio of a
// bond-polarisability tensor, the NRVS factors (kinetic-energy fractions of the active
// element, projected on the sample orientations), and the bond terms of the mode: each bond's
// length change and its share of the potential energy.
//
// Displacements are Cartesian Angstrom, three per primary atom; charges in the units of the
// atom types; energies are force constant x change squared (twice the energy).
#pragma once

#include <cstdint>

// Modes at or below this frequency (cm-1) get NRVS factors of 0.
constexpr double kNrvsMinFrequency = 2.0;
// Raman defaults of the isotropic (A) and anisotropic (B) factors when both are 0.
constexpr double kRamanFactorADefault = 45.0;
constexpr double kRamanFactorBDefault = 0.3;
// Depolarisation ratio of a mode without Raman intensity.
constexpr double kPlainDepolarisation = 0.75;

// Work values of the mode being analysed.
struct ModeSpectroscopy {
    double dipoleSquares[3]; // squared dipole-derivative components x, y, z
    double irSum;            // their sum
    double nrvsTotal;        // sum of m d^2 over all atoms
    double nrvsActive;       // the same over the NRVS-active atoms
    double nrvsAxis[3];      // the active atoms' sums per component
    double tensor[6];        // polarisability derivative xx, yy, zz, xy, xz, yz
    double raman;            // R; with depol kept from mode to mode within a species
    double depol;            // rho
    bool bondTermsFormed;    // bond terms were formed for some mode of the species
};

extern ModeSpectroscopy modeSpectroscopy;

// Starts a species: R and rho are 0 until a mode forms them.
void beginspeciesintensities();

// Offset of the displacement of atom a (1-based) in a mode's displacements (3 per primary atom):
// a secondary atom moves with its primary atom.
int64_t displacementrow(int32_t a);

// Dipole and NRVS sums of the displacement d (3 per primary atom).
void dipolenrvssums(const double* d);

// Bond terms of the displacement d, when the data set has bond rows: every bond coordinate's
// length change (InternalCoord.modeValue), the bond rows' work values, their energy in
// ModelData.modeEnergy (which starts at 0 here), the least-squares derivatives when refining,
// and the polarisability tensor with R and rho. Without bond rows only ModelData.modeEnergy
// is set to 0.
void bondterms(const double* d);

// Raman intensity R and depolarisation ratio of a tensor (xx, yy, zz, xy, xz, yz) through its
// principal values; the isotropic part counts only when withIsotropic is set.
void ramanfromtensor(const double tensor[6], bool withIsotropic, double& raman, double& depol);

// NRVS factor of orientation k (1..3) of the current isotope configuration for the symmetrised
// axis fractions o (x, y, z).
double orientprojection(int k, const double o[3]);

// Stores the intensities and NRVS factors of mode K (frequency f) in the per-mode arrays of the
// current configuration; a mode that does not move (zero or frozen) stores 0 intensities, a
// ratio of 0.75 and NRVS factors of 0.
void storeintensities(int32_t K, double f, bool moving);

// Stores the plain values of a mode that was not analysed: intensities 0, ratio 0.75, NRVS 0.
void storeplainintensities(int32_t K);
