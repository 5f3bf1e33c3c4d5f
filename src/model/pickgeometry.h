// Geometry of atoms picked one after another in the atoms window: the short pick history, and
// the distance, angle, tau dihedral and psi bond-plane angle each new pick makes with the
// picks before it; also the standard-orientation, fractional and motion read-outs of one atom.
//
// Positions are Cartesian Angstrom; angles are degrees. Picks are recorded in the standard
// orientation (AppState.modelRotation times the position as drawn), so that a turn of the
// atoms window between picks does not mix frames. Atom indices are 0-based genat indices.
#pragma once

#include <cstdint>

// The positions and measures of the latest picks; zero at program start, never reset.
struct PickHistory {
    double positions[4][3]; // entry 0 the latest pick, 1..3 the picks before it; Angstrom
    double distances[3];    // entry 0 the distance measured at the latest pick, 0 when none
    double angleSine;       // sine of the angle measured at the latest pick, 0 when none
};
extern PickHistory pickHistory;

// c = a x b.
void crossproduct(const double a[3], const double b[3], double c[3]);

// What one pick measured. The chain holds 0-based indices, oldest first: the first of four,
// the pick before the previous, the previous (the vertex of the angle) and the atom shown.
struct PickMeasures {
    int32_t chain[4];
    bool hasDistance, hasAngle, hasTau, hasPsi;
    double distance; // Angstrom
    double angle;    // degrees, at the previous pick
    double tau;      // degrees, -180..180
    double psi;      // degrees, 0..90
};

// True when index is a generated atom of the last calculation.
bool validpickatom(int32_t index);

// Records the pick of a generated atom and measures it against the picks before it; a
// previous pick that is no longer a generated atom ends the chain. The caller checks the
// index first (validpickatom).
PickMeasures recordpick(int32_t index);

// Position of an atom in the standard orientation (AppState.modelRotation times pos).
void standardposition(const double pos[3], double out[3]);
// Fractional coordinates of a position as drawn: the centre of mass is added back before the
// reciprocal matrix, which turns together with the model.
void pickfractional(const double pos[3], double out[3]);
// A motion vector of the standard orientation turned into the frame as drawn.
void currentmotion(const double d[3], double out[3]);

// The bare measures, for four points in pick order (p0 the oldest): the angle p0-p1-p2 and
// tau and psi of p0..p3, as recordpick computes them. False where undefined (coincident or
// collinear points).
bool pickangle(const double a[3], const double vertex[3], const double c[3], double* degrees);
bool picktau(const double p0[3], const double p1[3], const double p2[3], const double p3[3],
             double* degrees);
bool pickpsi(const double p0[3], const double p1[3], const double p2[3], const double p3[3],
             double* degrees);
