// The species tables of the 32 point groups and the routines that copy them into the data
// set. A centric group lists the species of its subgroup without the inversion centre twice,
// first with the parity "g", then with "u"; an acentric group lists its own once.
#include "model/species.h"

#include "base/modeldata.h"
#include "base/strutil.h"

#include <cstring>

namespace {

// Species labels, stored right-aligned in three characters; '' (double prime) is the
// double-quote character.
const char* const kSpeciesLabels[] = {
    "  A", " A'", " A\"", " A1", " A2", "  B", " B1", " B2", " B3", "  E", " E'",
    " E\"", " E1", " E2", "  T", " T1", " T2", "A1'", "A2'", "A1\"", "A2\"",
};
enum Label {
    A = 1, Ap, App, A1, A2, B, B1, B2, B3, E, Ep, Epp, E1, E2, T, T1, T2, A1p, A2p, A1pp, A2pp,
};
constexpr int kLabelCount = sizeof kSpeciesLabels / sizeof kSpeciesLabels[0];
static_assert(kLabelCount == A2pp, "one label text per label number");

struct SpeciesRow {
    int label;      // Label
    int degeneracy; // as the species records carry it
};

// The 81 species rows, numbered from 1 through the species groups in the order of their
// group numbers.
const SpeciesRow kSpeciesRows[] = {
    {A, 1},                                                   //  1     C1
    {Ap, 1}, {App, 1},                                        //  2- 3  Cs
    {A, 1}, {B, 1},                                           //  4- 5  C2
    {A, 1}, {E, 1},                                           //  6- 7  C3
    {A, 1}, {B, 1}, {E, 1},                                   //  8-10  C4
    {A, 1}, {B, 1}, {E1, 1}, {E2, 1},                         // 11-14  C6
    {A, 1}, {B1, 1}, {B2, 1}, {B3, 1},                        // 15-18  D2
    {A1, 1}, {A2, 1}, {E, 2},                                 // 19-21  D3
    {A1, 1}, {A2, 1}, {B1, 1}, {B2, 1}, {E, 2},               // 22-26  D4
    {A1, 1}, {A2, 1}, {B1, 1}, {B2, 1}, {E1, 2}, {E2, 2},     // 27-32  D6
    {A1, 1}, {A2, 1}, {B1, 1}, {B2, 1},                       // 33-36  C2v
    {A1, 1}, {A2, 1}, {E, 2},                                 // 37-39  C3v
    {A1, 1}, {A2, 1}, {B1, 1}, {B2, 1}, {E, 2},               // 40-44  C4v
    {A1, 1}, {A2, 1}, {B1, 1}, {B2, 1}, {E1, 2}, {E2, 2},     // 45-50  C6v
    {Ap, 1}, {Ep, 1}, {App, 1}, {Epp, 1},                     // 51-54  C3h
    {A1p, 1}, {A2p, 1}, {Ep, 2}, {A1pp, 1}, {A2pp, 1}, {Epp, 2}, // 55-60  D3h
    {A1, 1}, {A2, 1}, {B1, 1}, {B2, 1}, {E, 2},               // 61-65  D2d
    {A, 1}, {B, 1}, {E, 1},                                   // 66-68  S4
    {A, 1}, {E, 1}, {T, 3},                                   // 69-71  T
    {A1, 1}, {A2, 1}, {E, 2}, {T1, 3}, {T2, 3},               // 72-76  Td
    {A1, 1}, {A2, 1}, {E, 2}, {T1, 3}, {T2, 3},               // 77-81  O
};
constexpr int kSpeciesRowCount = sizeof kSpeciesRows / sizeof kSpeciesRows[0];
static_assert(kSpeciesRowCount == 81, "species table length");

struct PointGroupRow {
    const char* schoenflies;
    const char* hermannMauguin; // a bar is written as a leading "b"
    int centric;                // 1: the group has a centre of symmetry
    int speciesGroup;           // the group itself, or its subgroup without the centre
    int maxDegeneracy;          // largest degeneracy of the representations
    int firstRow;               // species group's first row (1-based), species groups only
    int speciesCount;           // species of the species group (one parity)
};

// Indexed by point-group number - 1; firstRow and speciesCount are 0 for centric groups,
// which take them from their species group.
const PointGroupRow kPointGroups[kPointGroupCount] = {
    {"C1", "1", 0, 1, 1, 1, 1},          //  1
    {"Ci", "b1", 1, 1, 1, 0, 0},         //  2
    {"Cs", "m", 0, 3, 1, 2, 2},          //  3
    {"C2", "2", 0, 4, 1, 4, 2},          //  4
    {"C3", "3", 0, 5, 2, 6, 2},          //  5
    {"C4", "4", 0, 6, 2, 8, 3},          //  6
    {"C6", "6", 0, 7, 2, 11, 4},         //  7
    {"D2", "222", 0, 8, 1, 15, 4},       //  8
    {"D3", "32", 0, 9, 2, 19, 3},        //  9
    {"D4", "422", 0, 10, 2, 22, 5},      // 10
    {"D6", "622", 0, 11, 2, 27, 6},      // 11
    {"C2v", "mm2", 0, 12, 1, 33, 4},     // 12
    {"C3v", "3m", 0, 13, 2, 37, 3},      // 13
    {"C4v", "4mm", 0, 14, 2, 40, 5},     // 14
    {"C6v", "6mm", 0, 15, 2, 45, 6},     // 15
    {"C2h", "2/m", 1, 4, 1, 0, 0},       // 16
    {"C3h", "b6", 0, 17, 2, 51, 4},      // 17
    {"C4h", "4/m", 1, 6, 2, 0, 0},       // 18
    {"C6h", "6/m", 1, 7, 2, 0, 0},       // 19
    {"D2h", "mmm", 1, 8, 1, 0, 0},       // 20
    {"D3h", "b6m2", 0, 21, 2, 55, 6},    // 21
    {"D4h", "4/mmm", 1, 10, 2, 0, 0},    // 22
    {"D6h", "6/mmm", 1, 11, 2, 0, 0},    // 23
    {"D2d", "b42m", 0, 24, 2, 61, 5},    // 24
    {"D3d", "b3m", 1, 9, 2, 0, 0},       // 25
    {"S4", "b4", 0, 26, 2, 66, 3},       // 26
    {"S6", "b3", 1, 5, 2, 0, 0},         // 27
    {"T", "23", 0, 28, 3, 69, 3},        // 28
    {"Th", "m3", 1, 28, 3, 0, 0},        // 29
    {"Td", "b43m", 0, 30, 3, 72, 5},     // 30
    {"O", "432", 0, 31, 3, 77, 5},       // 31
    {"Oh", "m3m", 1, 31, 3, 0, 0},       // 32
};

bool validgroup(int32_t n)
{
    return n >= 1 && n <= kPointGroupCount;
}

} // namespace

void setupspecies()
{
    ModelDataBlock& m = ModelData;
    if (m.symOption == 3 || !validgroup(m.pointGroupNumber))
        return;
    const PointGroupRow& group = kPointGroups[m.pointGroupNumber - 1];
    const PointGroupRow& species = kPointGroups[group.speciesGroup - 1];
    m.acentric = group.centric ? 0 : 1;
    m.speciesGroupNumber = group.speciesGroup;
    m.cartSymSpeciesCount = species.speciesCount;
    m.speciesCount = m.cartSymSpeciesCount * (2 - m.acentric);
    const int passes = 2 - m.acentric;
    for (int pass = 0; pass < passes; ++pass) {
        m.parityPass = pass;
        copyfield(m.paritySuffix, sizeof m.paritySuffix,
                  m.acentric ? "    " : (pass == 0 ? "gggg" : "uuuu"));
        for (int k = 1; k <= species.speciesCount; ++k) {
            SpeciesRecord& record = m.species[species.speciesCount * pass + k - 1];
            const int row = species.firstRow + k - 1;
            const SpeciesRow& entry = kSpeciesRows[row - 1];
            record.tableIndex = row;
            record.degeneracy = entry.degeneracy;
            std::memset(record.name, 0, sizeof record.name);
            std::memcpy(record.name, kSpeciesLabels[entry.label - 1], 3);
            record.name[3] = m.paritySuffix[0];
        }
    }
}

void setpointgroupnames()
{
    ModelDataBlock& m = ModelData;
    if (!validgroup(m.pointGroupNumber))
        return;
    const PointGroupRow& group = kPointGroups[m.pointGroupNumber - 1];
    copyfield(m.pointGroupSchoenflies, sizeof m.pointGroupSchoenflies, group.schoenflies);
    copyfield(m.pointGroupHM, sizeof m.pointGroupHM, group.hermannMauguin);
}

int32_t pointgroupmaxdegeneracy(int32_t pointGroupNumber)
{
    return validgroup(pointGroupNumber) ? kPointGroups[pointGroupNumber - 1].maxDegeneracy : 0;
}
