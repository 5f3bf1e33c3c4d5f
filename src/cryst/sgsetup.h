// The program's entry points into the space-group engine: the symmetry of the data set from a
// symbol (Hermann-Mauguin, Hall or number) or from its operator texts, and the space group
// of an imported structure. A set-up that fails leaves the data set as it was.
#pragma once

#include <cstddef>

struct LatticeType;

// Kinds of space-group symbol (ModelData.symbolKind).
enum SymbolKind { kSymbolHermannMauguin = 0, kSymbolHall = 1, kSymbolNumber = 2 };

// Sets operator texts, symbols, number, centre-of-symmetry flags, lattice, point group and
// monoclinic unique axis of ModelData from a symbol. The caller's text (size bytes) may be
// rewritten: ":R" appended on rhombohedral axes, the number form after an origin change.
// volumeFlag non-zero selects the Vol. I convention (unique axis c). 0 success, 1 failure.
int spacegroupfromsymbol(char* symbol, size_t size, int kind, int volumeFlag);
template <size_t N>
int spacegroupfromsymbol(char (&symbol)[N], int kind, int volumeFlag)
{
    return spacegroupfromsymbol(symbol, N, kind, volumeFlag);
}

// Derives the space group from the operator texts of ModelData (with its lattice and centre
// of symmetry), corrects flags and, when the user agrees, the operator list. 1 success,
// 0 failure; failures of the engine show no box (lastsgerror tells why).
int spacegroupfromops();

// The engine's error text of the last failed set-up; empty when none.
const char* lastsgerror();

// The engine lattice of a data-set lattice index (1 P .. 7 R, 8 S, 9 T); P out of range.
const LatticeType* latticeofindex(int index);

// Sets the space group from the symbol an import stored in ModelData (kind: SymbolKind).
// 1 success (symmetry option 1); 0 after "Space-group assignment failed".
int assignspacegroup(int kind);
