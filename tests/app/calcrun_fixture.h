// Whole calculations run from the calculation driver: a data set with its listing file, the
// structures several checks share (a bent XY2, also with a constant for each bond, H-C-C-H,
// ammonia, the caesium-chloride crystal), the listed frequencies, and observed frequencies
// taken from an independent calculation.
#pragma once

#include "app/calcdriver.h"

#include "app/gfexport.h"
#include "cryst/sgsetup.h"
#include "model/calc_fixture.h"
#include "model/forcefield_records.h"
#include "model/species.h"
#include "support/pytool.h"

#include <cmath>
#include <cstring>
#include <fstream>
#include <string>
#include <vector>

// Every mode of configuration 1 gets as its observed frequency, refined, the nearest of the
// independently computed ones, which must agree with the program's to 1e-6.
inline void observenearest(const std::vector<double>& computed)
{
    ModelDataBlock& m = ModelData;
    m.obsFreqCount = 0;
    for (SpeciesRecord& s : m.species) {
        if (s.fobs[0] == nullptr || s.modeCount < 1)
            continue;
        s.obsCount[0] = s.modeCount;
        for (int32_t k = 0; k < s.modeCount; ++k) {
            ObservedFreq& o = s.fobs[0][k];
            const double calc = m.modeFreq[0][o.modeIndex];
            double best = computed.empty() ? calc : computed[0];
            for (double x : computed)
                if (std::fabs(x - calc) < std::fabs(best - calc))
                    best = x;
            EXPECT_NEAR(best, calc, 1e-6 * calc) << "the program and numpy disagree";
            o.observed = best;
            o.lsq = 1;
            ++m.obsFreqCount;
        }
    }
}

// Observed frequencies of the data set's field as it stands: a plain run, numpy's frequencies
// of the located coordinates and constants (tools/gf_observed.py, files in dir), and every
// mode observed at the nearest of them. False (skip) when numpy is missing.
inline bool observeknownfield(const TempDir& dir, std::string& listing)
{
    ModelData.refineMode = 0;
    EXPECT_TRUE(runcalculation(listing));
    const std::string in = dir.file("field.gf"), out = dir.file("field.frq");
    writegfinput(in, {});
    const int code = runtool("gf_observed.py", {in, out});
    if (code == kToolSkipped)
        return false;
    EXPECT_EQ(code, 0);
    std::vector<double> gf;
    std::ifstream f(out);
    for (double x; f >> x;)
        gf.push_back(x);
    EXPECT_FALSE(gf.empty());
    observenearest(gf);
    return true;
}

// Ammonia in C3v (N on the axis, one H in a mirror): N-H 6.44, H-N-H 0.54, found
// automatically; four distinct frequencies. Built into the current data set.
inline void buildammonia()
{
    ModelDataBlock& m = ModelData;
    char symbol[16] = "P 3 1 m";
    ASSERT_EQ(spacegroupfromsymbol(symbol, kSymbolHermannMauguin, 0), 0);
    m.symOption = 2;
    for (int32_t& flag : m.useLattice)
        flag = 1;
    m.isMolecule = 1;
    const double cell[6] = {1, 1, 1, m.degToRad * 90, m.degToRad * 90, m.degToRad * 90};
    std::memcpy(m.cell, cell, sizeof cell);
    setpointgroupnames();
    for (const auto& t : {std::make_pair(7, 14.007), std::make_pair(1, 1.008)}) {
        AtomType& type = addrecord(atomTypes, m.atomTypeCount, m.atomTypeCapacity);
        type.type = t.first;
        type.mass = t.second;
    }
    for (const auto& a : {std::make_pair(7, 0.38), std::make_pair(1, 0.0)}) {
        InputAtom& atom = addrecord(inputAtoms, m.inputAtomCount, m.inputAtomCapacity);
        std::snprintf(atom.label, sizeof atom.label, "%s", a.first == 7 ? "N" : "H");
        atom.type = a.first;
        atom.y = a.first == 7 ? 0.0 : 0.94;
        atom.z = a.second;
    }
    addautobond(7, 1, 1.2, 6.44);
    addautoangle(7, 1, 1, 1.2, 0.54);
}

class CalcRunTest : public CalcDataSetTest {
protected:
    std::string listing;

    CalcRunTest()
    {
        ModelData.sqrt3 = 1.7320508075688772;
        ModelData.energyNormalization = 1;
    }

    // A whole calculation that must succeed and find modes.
    void run()
    {
        ASSERT_TRUE(runcalculation(listing)) << messages.Texts();
        ASSERT_GT(ModelData.modeCount, 0) << readfile(listing);
    }

    // A refinement of this kind (1 analytical, 2 step by step, 3 on the NRVS spectrum) that
    // runs to the fit: step factor 0.5, increments of 0.001 with changes up to 1.0, the
    // analytical run ended at this criterion, step by step at 1e-9.
    static void refinetothefit(int32_t refineMode, double lsqEndCriterion)
    {
        ModelDataBlock& m = ModelData;
        m.refineMode = refineMode;
        m.lsqStepFactor = 0.5;
        m.lsqEndCriterion = lsqEndCriterion;
        m.fconIncrement = 0.001;
        m.fconChangeLimit = 1.0;
        m.stepEndCriterion = 1e-9;
    }

    // Every optional section of the listing left out (a flag of 1): what the calculation
    // always writes stays.
    static void leavesectionsout()
    {
        for (int k = 0; k < kListingFlagCount; ++k)
            ModelData.listingFlags[k] = 1;
    }

    // The listed frequencies of configuration 1.
    static std::vector<double> frequencies()
    {
        return std::vector<double>(ModelData.modeFreq[0],
                                   ModelData.modeFreq[0] + ModelData.modeCount);
    }

    // Bent XY2 (water-like) in C2v: bond 8.4, angle 0.76, located automatically.
    void triatomic()
    {
        pointmolecule("P m m 2");
        addtype(8, 15.995);
        addtype(1, 1.008);
        addatom("O", 8, 0, 0, 0.1173);
        addatom("H", 1, 0.7572, 0, -0.4692);
        addautobond(8, 1, 1.2, 8.4);
        addautoangle(8, 1, 1, 1.2, 0.76);
    }
    // The bent triatomic with a constant of its own for each O-H bond (generated atoms 1 O,
    // 2 and 3 H), the angle held: the two constants of equivalent bonds store the same energy
    // in every mode, so no observation can tell them apart.
    void twobondtriatomic()
    {
        pointmolecule("P m m 2");
        addtype(8, 15.995);
        addtype(1, 1.008);
        addatom("O", 8, 0, 0, 0.1173);
        addatom("H", 1, 0.7572, 0, -0.4692);
        addmanbonds({{1, 2}}, 8.4);
        addmanbonds({{1, 3}}, 8.4);
        addautoangle(8, 1, 1, 1.2, 0.76).lsq = 1;
    }
    void ammonia() { buildammonia(); }
    // H-C-C-H in P1: bonds 4.8 (C-H) and 4.5 (C-C), angles 0.6, torsion 0.1. Its located
    // coordinates: 1 to 3 the bonds C1-H1, C2-H2, C1-C2, 4 and 5 the angles, 6 the torsion.
    // No interaction yet.
    void chain()
    {
        pointmolecule("P 1");
        addtype(6, 12.011);
        addtype(1, 1.008);
        addatom("H1", 1, -0.5, 0.9, 0.1);
        addatom("C1", 6, 0, 0, 0);
        addatom("C2", 6, 1.5, 0, 0);
        addatom("H2", 1, 2.0, 0.3, 0.85);
        addmanbonds({{1, 2}, {3, 4}}, 4.8);
        addmanbonds({{2, 3}}, 4.5);
        addmanangles({{2, 1, 3}, {3, 2, 4}}, 0.6);
        addmantaus({{1, 2, 3, 4}}, 0.1);
    }
    // Caesium chloride: each atom bonded to its 8 neighbours along the cube diagonals.
    void caesiumchloride()
    {
        ModelData.crystalSystem = 7;
        cell(4.12, 4.12, 4.12, 90, 90, 90);
        spacegroup("P m -3 m");
        setpointgroupnames();
        addtype(55, 132.905);
        addtype(17, 35.453);
        addatom("Cs", 55, 0, 0, 0);
        addatom("Cl", 17, 0.5, 0.5, 0.5);
        addautobond(55, 17, 3.7, 0.55);
    }
    // CF4-like: carbon at the centre of a tetrahedron of four fluorines with a Urey-Bradley
    // field only (f 1.2, f' 0.08, exponent 9, kappa 0.05); the bonds and angles are located
    // with zero valence constants. Its records, for further settings.
    struct UbTetrahedron {
        AutoBondSpec& bonds;
        AutoAngleSpec& angles;
        UbPolyhedronSpec& polyhedron;
        UbBondSpec& ubBond;
    };
    UbTetrahedron ubtetrahedron()
    {
        ModelDataBlock& m = ModelData;
        spacegroup("P -4 3 m");
        molecule();
        m.symOption = 2;
        setpointgroupnames();
        addtype(6, 12.011);
        addtype(9, 18.998);
        addatom("C", 6, 0, 0, 0);
        addatom("F", 9, 0.76, 0.76, 0.76);
        AutoBondSpec& bonds = addautobond(6, 9, 1.5, 0.0);
        AutoAngleSpec& angles = addautoangle(6, 9, 9, 1.5, 0.0);
        UbPolyhedronSpec& p = addrecord(ubPolyhedra, m.ubPolyhedronCount, m.ubPolyhedronCapacity);
        p.centralType = 6, p.coordNumber = 4, p.ligandTypes[0] = 9, p.ligandCount = 1;
        p.kappa = 0.05;
        UbBondSpec& u = addrecord(ubBonds, m.ubBondCount, m.ubBondCapacity);
        u.type1 = u.type2 = 9;
        u.dMin = 1.0, u.dMax = 3.0;
        u.f = 1.2, u.fPrime = 0.08, u.exponent = 9, u.d0 = 1.5;
        return {bonds, angles, p, u};
    }
};
