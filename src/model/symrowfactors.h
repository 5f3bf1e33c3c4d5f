// The symmetry-coordinate rows of a species in the factored form their orthonormalisation
// leaves them in, and the products of the solution taken through it. With the rows' orbits
// (groups of consecutive rows non-zero on the same atoms only) in row order, T the t kept
// translation and rotation directions (t x n, orthonormal rows), Z the parts of those
// directions inside the span of all the atom rows (n x t) and a_k one t-vector per row,
//   S[k][c] = the orbit's own block        when column c is of row k's orbit,
//           = a_k . (Z[c] - T[.][c])        when column c is of an orbit before row k's,
//           = -a_k . T[.][c]                otherwise,
// so that products with S and S' take O(t) work per element of the result instead of O(n).
// Rows run over the n Cartesian displacements of the primary atoms; matrices are row-major.
#pragma once

#include <cstdint>
#include <vector>

struct SymRowFactors {
    int m = 0, n = 0, t = 0;
    std::vector<int> orbitStart;       // per orbit its first row; one more at the end (m)
    std::vector<int> columnStart;      // per orbit its first entry in columns; one more
    std::vector<int> columns;          // the orbits' columns, ascending within each
    std::vector<double> own;           // per orbit its rows over its columns, in orbit order
    std::vector<int64_t> ownStart;     // per orbit its first entry in own; one more
    std::vector<double> a;             // m x t
    std::vector<double> fixed;         // T, t x n
    std::vector<double> inside;        // Z, n x t
    std::vector<double> firstRow, lastRow; // the first and last rows as written, to recognise them
    int orbits() const { return static_cast<int>(orbitStart.empty() ? 0 : orbitStart.size() - 1); }
};

// Keeps the factors of species s (1-based) for the solution passes of the run.
void keepsymrowfactors(int s, SymRowFactors factors);
// The factors of species s when they belong to the m rows u of n columns (the first and last
// rows compared), else null.
const SymRowFactors* symrowfactors(int s, int m, int n, const double* u);
