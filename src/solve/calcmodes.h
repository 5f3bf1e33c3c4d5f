// One solution pass (the species loop): per isotope configuration the Cartesian force matrix
// and the substituted masses, per species its symmetry coordinates read back from the scratch
// store, its F and G blocks and the per-species solver.
//
// Blocks, with U the n x N3 symmetry-coordinate rows (N3 = 3 x primary atoms), Fx the
// Cartesian force matrix and m(c) the mass of the atom that owns Cartesian coordinate c:
// F = U Fx U' and G = U diag(1/m) U', both n x n row-major, symmetric.
#pragma once

#include <cstdint>

// Runs one pass. withNrvs asks for the NRVS spectrum at the observed points and its deviations
// after each configuration, and their averages at the end. 1 when the pass is complete; 0 when
// it was cancelled or a species failed (the scratch store is then closed), a conversion run was
// asked for, or (withNrvs) no observed NRVS value entered the deviations. The atom types hold
// their own masses again on every return.
int calcmodes(int withNrvs);

// Forms F and G of the n rows u over n3 Cartesian coordinates from the packed lower-triangle
// force matrix fx and the per-coordinate inverse masses; f and g get n x n each. With the rows'
// factors (model/symrowfactors.h) the products with U go through them. Returns false when the
// work storage cannot be had or the user halted the calculation (progress points per block of
// rows).
struct SymRowFactors;
bool formspeciesblocks(int32_t n, int32_t n3, const double* u, const double* fx,
                       const double* inverseMass, double* f, double* g,
                       const SymRowFactors* factors = nullptr);

// Before the secular equation of a species of order n: the slot it shares with U'
// (solve/blas.h) already holds its work space, as formspeciesblocks leaves it. False after an
// internal-error message when it does not (the sharing the species loop relies on is broken).
bool secularworkkept(int32_t n);

// The mass of every Cartesian coordinate's atom inverted into inverseMass (n3 entries); false
// after a message naming the atom type when an atom's type has a mass of 0 or less.
bool inversemasses(int32_t n3, double* inverseMass);
