// Cartesian symmetry files (extension .sym) of the point groups outside the 32 crystal
// classes: the symmetry matrices, the infrared and Raman activity tables and the species
// with their basis functions; the same block is embedded in the data file after CFTT.
//
// Block layout (fields separated by any white space): n matrices of nine reals row by row;
// three infrared pairs (species number, component code 1..3); six Raman pairs (species
// number, component code 1..10); then per species: name, degeneracy, function count f, term
// count t; six translation/rotation integers; t exponent triplets; f x t coefficients.
#pragma once

#include "platform/linereader.h"

#include <cstdint>
#include <cstdio>
#include <string>

constexpr int kMaxBasisFunctions = 5; // SpeciesRecord.functionCount
constexpr int kMaxTerms = 6;          // SpeciesRecord.termCount

// Reads the .sym file named by ModelData.cartSymFileName (a file of the program's SYM folder
// while ModelData.pointGroupListIndex is below 57 and the name holds no folder, else a path),
// offering to browse for it when it cannot be opened; a file found by browsing becomes the
// data set's file name. Returns 1 when the symmetry was read; 0 after Cancel or a reported
// failure, with every field of the data set as it was.
int readsymfile();

// The same for a given path, without the browse offer for a missing file.
int readsymfileat(const char* path);

// The words of a Cartesian symmetry block, taken from a line reader across lines. The first
// word that is missing or not a number of its kind fails the read: it is given back to the
// reader and `problem` says "<file>, line N: <reason>".
struct CartSymInput {
    explicit CartSymInput(LineReader& reader) : in(reader) {}
    LineReader& in;
    std::string problem;
    bool integer(int32_t& value);
    bool real(double& value);
    bool word(std::string& value);
};

// Reads the block from the matrices on (ModelData.symMatCount and cartSymSpeciesCount set by
// the caller, at most 192 matrices with the inverted copies of a centric group). Returns 1
// when the matrices and activity tables were read, also when the species stopped early
// (after "Invalid species data in .sym file"); 0 otherwise (block.problem says where).
int readcartsymblock(CartSymInput& block);

// Writes the block as the data file carries it: the CFTT line, the two counts and the
// matrices as stored (for a centric group the first half), the tables and the species.
void writecartsymblock(FILE* stream);

// The largest matrix count a group can give: 192, or 96 for a centric group whose inverted
// copies share the slots.
int cartsymmatrixlimit(int acentric);
