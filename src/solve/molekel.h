// The Molekel animation file (.mkl) of the last calculation: the primary atoms and every mode
// with its label, frequency and displacements, three modes to a block.
#pragma once

#include <string>

// Asks for the file (default: the data file's name with .mkl) and writes it through a
// temporary file. The atom column holds the atomic number (atom type modulo 100). Nothing is
// written on Cancel. Returns true when the file was written.
bool writemolekelfile();

// The same without the question, into path.
bool writemolekelto(const std::string& path);
