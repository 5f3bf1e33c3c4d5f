// The boron nitride crystals of the calculation benchmarks: honeycomb layers of rectangular
// four-atom cells (B-N 1.45 Angstrom, layers 3.3 Angstrom apart) in P1, bonds B-N and angles
// B-N-B and, when asked for, the torsions B-N-B-N. 10 x 5 cells in 4 layers make 800 atoms
// (1200 bonds, 1200 angles, 4800 torsions, 2397 symmetry coordinates in one species).
#pragma once

#include "base/appstate.h"
#include "base/clearing.h"
#include "base/modeldata.h"
#include "base/teardown.h"
#include "cryst/sgsetup.h"
#include "model/species.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

struct BnCrystal {
    int cellsX, cellsY, layers;
    bool torsions;
    bool everyModeInFull; // the listing's detailed data of each mode and the modes file
};

namespace bncrystal {

constexpr double kBond = 1.45; // Angstrom, B-N
constexpr double kLayer = 3.3; // Angstrom between layers
constexpr double kPi = 3.14159265358979323846;

template <class T>
inline T& appendrecord(T*& array, int32_t& count, int32_t& capacity)
{
    if (count >= capacity && !growrecords(array, capacity, count + 1))
        std::abort();
    return array[count++];
}

template <class Tuple, size_t N>
inline void oneitem(Tuple*& list, int32_t& count, int32_t& capacity, const int32_t (&values)[N])
{
    if (!growrecords(list, capacity, 1))
        std::abort();
    std::memcpy(&list[0], values, sizeof values);
    count = 1;
}

} // namespace bncrystal

// Makes the crystal the current data set (over whatever was there), its data file named
// bn.knr in folder, which also is the start directory.
inline void buildbncrystal(const BnCrystal& x, const std::string& folder)
{
    using namespace bncrystal;
    freecalcarrays();
    cleardataset();
    ModelDataBlock& m = ModelData;
    m = ModelDataBlock{};
    m.degToRad = kPi / 180.0;
    AppState.halfPi = kPi / 2.0;
    AppState.epsilon = 1e-6;
    m.sqrt3 = std::sqrt(3.0);
    m.symMatMax = kSymOpSlots;
    m.isoConfigCount = 1;
    m.latticeIndex = 1;
    std::strcpy(m.centringLetter, "P");
    std::snprintf(m.title, sizeof m.title, "Boron nitride layers, %d atoms, P1",
                  4 * x.cellsX * x.cellsY * x.layers);
    m.defaultMaxBondLength = 1.6;
    m.dispScale = 1.0;
    m.spectrumFileOn = 1;
    m.motionFileOn = x.everyModeInFull ? 1 : 0;
    m.energyNormalization = 1;
    m.listingFlags[4] = 1; // representations of species
    m.listingFlags[5] = 1; // symmetry coordinates (one row per coordinate)
    // Detailed data for each mode (every coordinate's change and every atom's displacement):
    // 275 MB of the 800-atom listing, and the modes file another 110 MB.
    m.listingFlags[6] = x.everyModeInFull ? 0 : 1;
    const double a = x.cellsX * std::sqrt(3.0) * kBond, b = x.cellsY * 3.0 * kBond,
                 c = x.layers * kLayer;
    const double cellValues[6] = {a, b, c, kPi / 2, kPi / 2, kPi / 2};
    std::memcpy(m.cell, cellValues, sizeof cellValues);
    m.crystalSystem = 1;
    char symbol[16] = "P 1";
    if (spacegroupfromsymbol(symbol, kSymbolHermannMauguin, 0) != 0)
        std::abort();
    m.symOption = 1;
    setpointgroupnames();
    AppState.versionTitle = "KELNARO V2.3 ";
    AppState.buildDate = "(bench)";
    AppState.startDirectory = folder;
    AppState.dataFilePath = folder + "/bn.knr";

    for (int32_t t : {5, 7}) {
        AtomType& type = appendrecord(atomTypes, m.atomTypeCount, m.atomTypeCapacity);
        type.type = t;
        type.mass = t == 5 ? 10.81 : 14.007;
    }
    // Rectangular honeycomb cell (x along a zigzag row): B, N, B, N.
    const double s3 = std::sqrt(3.0) * kBond;
    const double cellAtoms[4][2] = {{0, 0},
                                    {0, kBond},
                                    {s3 / 2, 1.5 * kBond},
                                    {s3 / 2, 2.5 * kBond}};
    int serial = 0;
    for (int l = 0; l < x.layers; ++l)
        for (int i = 0; i < x.cellsX; ++i)
            for (int j = 0; j < x.cellsY; ++j)
                for (int k = 0; k < 4; ++k) {
                    InputAtom& at = appendrecord(inputAtoms, m.inputAtomCount, m.inputAtomCapacity);
                    at.type = k % 2 == 0 ? 5 : 7;
                    std::snprintf(at.label, sizeof at.label, "%c%d", k % 2 == 0 ? 'B' : 'N',
                                  ++serial);
                    at.x = (i * s3 + cellAtoms[k][0]) / a;
                    at.y = (j * 3.0 * kBond + cellAtoms[k][1]) / b;
                    at.z = (l + 0.5) * kLayer / c;
                }
    AutoBondSpec& bond = appendrecord(autoBonds, m.autoBondCount, m.autoBondCapacity);
    oneitem(bond.pairs, bond.count, bond.capacity, {5, 7});
    bond.dMax = 1.6, bond.force = 5.0, bond.d0 = 1.5;
    AutoAngleSpec& angle = appendrecord(autoAngles, m.autoAngleCount, m.autoAngleCapacity);
    oneitem(angle.triples, angle.count, angle.capacity, {7, 5, 5});
    angle.dMax1 = angle.dMax2 = 1.6, angle.force = 0.5;
    if (x.torsions) {
        AutoTauSpec& tau = appendrecord(autoTaus, m.autoTauCount, m.autoTauCapacity);
        oneitem(tau.quads, tau.count, tau.capacity, {5, 7, 5, 7});
        tau.dMax12 = tau.dMax23 = tau.dMax34 = 1.6, tau.force = 0.05;
    }
}
