// Symmetry coordinates of one species: orthonormal combinations of the Cartesian
// displacements of the primary atoms that transform as the species, with the species'
// translations and rotations projected out. The representation of a species is built from
// polynomial basis functions of x, y, z; displacements are projected with it and the rows
// orthonormalised by Gram-Schmidt.
//
// Conventions: rows run over the Cartesian displacements x1, y1, z1, x2, ... of the primary
// atoms (3 x ModelData.primaryAtomCount columns); an operation R moves the displacement row
// e_j of an atom to the row e_j M (M = ModelData.symRotCart[R]) at its image atom.
#pragma once

#include <cstdint>
#include <cstdio>

// Listing sections (ModelData.listingFlags entries) of the symmetry analysis.
constexpr int kListRepresentations = 4;
constexpr int kListSymmetryCoords = 5;

// Rows of the current species (ModelData.speciesInPass, speciesTableIndex, parityPass...) into
// ModelData.symCoordRows, their number into ModelData.speciesCoordCount; writes the species'
// part of the symmetry analysis to the listing.
void symmetrycoords();

// Chooses the axes on which symmetrycoords evaluates the species' basis functions
// (ModelData.analysisUnturned): the calculation's frame when the operations carry every
// species' functions into their own species there, else the frame before the pre-calculation
// rotations when they do so there (a turn for the view leaves the frequencies as they were).
// False after a message when neither frame does: the projections would not separate.
bool chooseanalysisframe();

// Orthonormalises rowCount rows of columnCount doubles (row-major) in order, using work (one
// row); the first fixedRows rows (translations and rotations) and the rows that vanish are
// dropped, and *rowCount becomes the number of rows kept. Passes a progress point per row; a
// halt by the user leaves no row.
void gramschmidt(double* work, double* rows, int* columnCount, int* rowCount, int fixedRows);

// gramschmidt that also leaves the factors of the kept rows (model/symrowfactors.h) in
// factors when it is not null (factors->m 0 when the rows have none). Passes a progress point
// per row; a halt by the user leaves no row.
struct SymRowFactors;
void gramschmidtfactored(double* rows, int* columnCount, int* rowCount, int fixedRows,
                         SymRowFactors* factors);

// Writes value with format and counts it in listColumn; ends the line (listColumn 0) when
// perLine values are on it, or, with endFlag, when index has reached count.
void writecoldouble(FILE* stream, const char* format, double value, int index, int count,
                    int perLine, int endFlag);
extern int listColumn;

// The rotations that a structure keeps by its lattice flags: rotation flags rot (x, y, z) are
// multiplied by the flag (all three or none set), by 1 - the flag (two set) or by 0 (one set).
void latticerotationflags(const int32_t latticeFlags[3], int32_t rot[3]);

// The basis functions of one species of the crystallographic point groups.
struct FunctionSet {
    int dimension;       // partners, 1..3
    int monomials;       // 1..6
    int exponents[6][3]; // [f][axis]
    double coef[6][3];   // [f][partner]
};
constexpr int kFunctionSetCount = 22;
constexpr int kSpeciesTableRows = 81;

// Function set k (1..22) of the table; false outside.
bool functionset(int k, FunctionSet& set);
// Columns of species row s (1..81): function set, translation triple, rotation triple
// (triples: 0 none, 1 x, 2 y, 3 z, 4 x and y, 5 x, y and z). False outside.
bool speciescolumns(int s, int& set, int& translations, int& rotations);
