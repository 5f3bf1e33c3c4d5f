// Urey-Bradley force field outside its dialogs: the fcon numbers and list lines of polyhedra
// and ligand-ligand bonds, the ligand count, the clamps of the d-factor, the remembered list
// selections, removal of records, a copy for Cancel, and the bonds derived from the angles.
#pragma once

#include "base/modeldata.h"

#include <cstdint>
#include <string>
#include <vector>

// Remembered list rows of the Urey-Bradley data dialog (-1 none), kept between openings.
extern int32_t ubPolyhedronSelection;
extern int32_t ubBondSelection;

// Ligand types edited per polyhedron.
constexpr int kUbEditedLigands = 8;

// Force-constant numbers from the current counts and the stored f' model; 0 means none.
// Indices are 0-based. Without a U-B bond there are no U-B rows, so every kappa number is 0.
int32_t ubkappanumber(int32_t polyhedron);
int32_t ubfnumber(int32_t bond);
int32_t ubfprimenumber(int32_t bond);
// The f' the list shows: the record's under "use given f'", -0.1 f under "f' = -0.1 f", else 0.
double ubshownfprime(const UbBondSpec& b);

// One list line per record, as the data dialog shows them under its headers.
std::string ubpolyhedronline(int32_t polyhedron);
std::string ubbondline(int32_t bond);
std::vector<std::string> ubpolyhedronlines();
std::vector<std::string> ubbondlines();

// Number of ligand types before the first 0 among the first eight.
int32_t ubligandcount(const int32_t* ligandTypes);

// The d-factor exponent kept within 1..12 and d0 within 0.5..5.0 Angstrom.
int32_t clampubexponent(int32_t n);
double clampubd0(double d0);

// A remembered selection brought within -1 (none) and the last of `lines` rows; a row beyond
// the end goes back to the first row.
int32_t clampubselection(int32_t selection, int32_t lines);

// Remove record `index` (0-based; ignored outside the array): later records move up and the
// freed slot is zeroed.
void removeubpolyhedron(int32_t index);
void removeubbond(int32_t index);

// Both arrays with their counts and the two remembered selections, put back by restore();
// slots beyond the restored counts are zeroed.
class UbSnapshot {
public:
    UbSnapshot();
    void restore() const;

private:
    std::vector<UbPolyhedronSpec> polyhedra_;
    std::vector<UbBondSpec> bonds_;
    int32_t polyhedronSelection_, bondSelection_;
};

// Replaces the ligand-ligand bonds with one bond per leg pair of every automatic angle type
// triple whose centre is the central type of a polyhedron (f 0.1, f' -0.1, both fixed, no
// d-factor, exponent 6, d0 1.0), the largest distance by the law of cosines. A leg limit of 0
// or less stands for the default maximum bond length, a maximum angle of 0 or less for 180
// degrees. Returns false after the allocation-failure message (the bonds so far stay).
bool deriveubbonds();
