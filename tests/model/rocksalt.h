// A crystal large enough to take seconds: rock salt (NaCl, a = 5.64 Angstrom) as a
// 4 x 4 x 4 supercell of 512 atoms described in P m m m, with one Na-Cl bond and one Cl-Na-Cl
// angle found automatically. Built into the current data set over what is there.
#pragma once

#include "base/modeldata.h"
#include "cryst/sgsetup.h"
#include "model/forcefield_records.h"
#include "model/species.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>

constexpr int kRockSaltCells = 4;          // along each axis
constexpr double kRockSaltCell = 5.64;     // Angstrom
constexpr double kRockSaltBond = 2.82;     // Angstrom, Na-Cl
constexpr int kRockSaltAtoms = 8 * kRockSaltCells * kRockSaltCells * kRockSaltCells;

// Na at the grid points (i, j, k) / 8 of the supercell with i + j + k even, Cl at the odd
// ones; the input atoms lie between the mirror planes at 0 and 1/2 and generate the rest.
inline void buildrocksalt()
{
    ModelDataBlock& m = ModelData;
    const double a = kRockSaltCells * kRockSaltCell;
    const double cellValues[6] = {a, a, a, m.degToRad * 90, m.degToRad * 90, m.degToRad * 90};
    std::memcpy(m.cell, cellValues, sizeof cellValues);
    m.crystalSystem = 3;
    char symbol[16] = "P m m m";
    ASSERT_EQ(spacegroupfromsymbol(symbol, kSymbolHermannMauguin, 0), 0);
    m.symOption = 1;
    setpointgroupnames();
    for (int32_t k = 0; k < 3; ++k)
        m.useLattice[k] = 0;
    std::snprintf(m.title, sizeof m.title, "Rock salt, 512 atoms");
    for (const auto& t : {std::make_pair(11, 22.99), std::make_pair(17, 35.45)}) {
        AtomType& type = addrecord(atomTypes, m.atomTypeCount, m.atomTypeCapacity);
        type.type = t.first;
        type.mass = t.second;
    }
    const double step = 1.0 / (2 * kRockSaltCells); // half a rock-salt cell
    int serial = 0;
    for (int i = 0; i <= kRockSaltCells; ++i)
        for (int j = 0; j <= kRockSaltCells; ++j)
            for (int k = 0; k <= kRockSaltCells; ++k) {
                const bool na = (i + j + k) % 2 == 0;
                InputAtom& atom = addrecord(inputAtoms, m.inputAtomCount, m.inputAtomCapacity);
                std::snprintf(atom.label, sizeof atom.label, "%s%d", na ? "Na" : "Cl", ++serial);
                atom.type = na ? 11 : 17;
                atom.x = i * step;
                atom.y = j * step;
                atom.z = k * step;
            }
    addautobond(11, 17, kRockSaltBond + 0.2, 1.2);
    addautoangle(11, 17, 17, kRockSaltBond + 0.2, 0.1);
}
