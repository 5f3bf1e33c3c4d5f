// Refinements with one kind of force constant held at its true value: for every kind of row
// (a bond with a bond polarisability, an angle, a torsion, a bond-plane angle, an interaction,
// Urey-Bradley f, f' and kappa) and every refinement (analytical and step by step on the
// frequencies, step by step on the NRVS intensities), the other constants, started 10 % away,
// return to the field whose frequencies and spectrum are observed, and the held one does not
// move. The observed frequencies come from numpy: Wilson's G F of the valence fields
// (tools/gf_observed.py), and for the Urey-Bradley fields the program's own, checked in the
// same test against numpy's expansion of the ligand potential (tools/check_ubmatrix.py); the
// observed spectrum is numpy's of the checked field (tools/nrvs_observed.py).
#include "nrvs_fixture.h"

#include "model/fcontable.h"
#include "model/ub_fixture.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace {

struct Constant {
    const char* name;
    double* value;
    bool held;
};

class LsqHeld : public NrvsCalcTest {
public:
    std::vector<Constant> constants;
    bool ureyBradley = false;
    int32_t nrvsActive = 1; // the atom type the NRVS spectrum sees

    // The observed NRVS points: 100 to 5590 cm-1 in steps of 10.
    static constexpr double kFirst = 100.0, kStep = 10.0;
    static constexpr int kCount = 550;

    LsqHeld()
    {
        ModelData.dispScale = 1.0;
        ModelData.nrvsEnabled = 0; // only for the refinement on the spectrum
        refinementspectrum(1e-9);
    }

    // Every constant is refined unless named here.
    template <class Spec>
    void constant(const char* name, Spec& spec, bool held)
    {
        spec.lsq = held ? 1 : 0;
        constants.push_back({name, &spec.force, held});
    }

    // Ammonia (C3v, N-H 6.44 with the bond polarisability 1.5, H-N-H 0.54).
    void ammoniabondheld()
    {
        buildammonia();
        autoBonds[0].polar = 1.5;
        constant("N-H", autoBonds[0], true);
        constant("H-N-H", autoAngles[0], false);
    }
    void ammoniaangleheld()
    {
        buildammonia();
        autoBonds[0].polar = 1.5;
        constant("N-H", autoBonds[0], false);
        constant("H-N-H", autoAngles[0], true);
    }
    // H-C-C-H (C-H 4.8, C-C 4.5, angles 0.6) with the torsion 0.1 held.
    void chaintorsionheld()
    {
        chain();
        constant("C-H", manBonds[0], false);
        constant("C-C", manBonds[1], false);
        constant("H-C-C", manAngles[0], false);
        constant("tau", manTaus[0], true);
    }
    // Planar BF3 (B-F 4.9, F-B-F 0.55) with the bond-plane angles 0.35 held.
    void planarpsiheld()
    {
        pointmolecule("P 1");
        addtype(5, 10.81);
        addtype(9, 18.998);
        addatom("B", 5, 0, 0, 0);
        for (int k = 0; k < 3; ++k) {
            const double a = k * 2.0943951023931957 + 0.1;
            addatom(("F" + std::to_string(k + 1)).c_str(), 9, 1.31 * std::cos(a),
                    1.31 * std::sin(a), 0);
        }
        addmanbonds({{1, 2}, {1, 3}, {1, 4}}, 4.9);
        addmanangles({{1, 2, 3}, {1, 3, 4}}, 0.55);
        addmanpsis({{2, 1, 3, 4}, {3, 1, 4, 2}, {4, 1, 2, 3}}, 0.35);
        nrvsActive = 9;
        constant("B-F", manBonds[0], false);
        constant("F-B-F", manAngles[0], false);
        constant("psi", manPsis[0], true);
    }
    // Bent XY2 (O-H 8.4, H-O-H 0.76) with the bond-bond interaction 0.3 held.
    void triatomicinteractionheld()
    {
        triatomic();
        addmaninteraction(1, 2, 0.3);
        constant("O-H", autoBonds[0], false);
        constant("H-O-H", autoAngles[0], false);
        constant("interaction", manInteractions[0], true);
    }

    // Tetrahedral XY4 (Td) with only Urey-Bradley constants, f' given (its own row): f 1.2,
    // f' 0.08, kappa 0.05; the located bonds and angles have zero valence constants, held.
    // held: 0 f, 1 f', 2 kappa.
    void tetrahedron(int held)
    {
        ModelDataBlock& m = ModelData;
        ureyBradley = true;
        nrvsActive = 9;
        m.ubFPrimeMode = kUbFPrimeGiven;
        const UbTetrahedron t = ubtetrahedron();
        t.bonds.lsq = 1;
        t.angles.lsq = 1;
        t.polyhedron.lsq = held == 2 ? 1 : 0;
        t.ubBond.lsqF = held == 0 ? 1 : 0;
        t.ubBond.lsqFp = held == 1 ? 1 : 0;
        constants = {{"f", &t.ubBond.f, held == 0},
                     {"f'", &t.ubBond.fPrime, held == 1},
                     {"kappa", &t.polyhedron.kappa, held == 2}};
    }
    void ubfheld() { tetrahedron(0); }
    void ubfprimeheld() { tetrahedron(1); }
    void kappaheld() { tetrahedron(2); }

    // A plain run at the true field and its frequencies observed: numpy's G F of the located
    // coordinates, or for a Urey-Bradley field the program's, equal to numpy's own. False
    // (skip) when numpy is missing.
    bool observe()
    {
        if (!ureyBradley)
            return observeknownfield(dir, listing);
        ModelData.refineMode = 0;
        EXPECT_TRUE(runcalculation(listing)) << messages.Texts();
        const int code = checkubmatrix(dir.file("field.ub"), frequencies());
        if (code == kToolSkipped)
            return false;
        EXPECT_EQ(code, 0) << "the program and numpy disagree on the field's frequencies";
        observenearest(frequencies());
        return true;
    }
    // After observe: numpy's NRVS spectrum of the field just calculated (its Cartesian force
    // matrix checked by observe) as the observed points. False (skip) when numpy is missing.
    bool observespectrum()
    {
        NumpySpectrum spectrum;
        if (!numpynrvsspectrum(kFirst, kStep, kCount, spectrum))
            return false;
        setobservedspectrum(spectrum);
        return true;
    }
    std::string text() const { return readfile(listing); }
};

struct HeldKind {
    const char* name;
    void (LsqHeld::*build)();
};

struct RefineKind {
    const char* name;
    int refineMode;
    double tolerance; // absolute, on the refined constants
};

const HeldKind kHeldKinds[] = {
    {"BondWithPolarisability", &LsqHeld::ammoniabondheld},
    {"Angle", &LsqHeld::ammoniaangleheld},
    {"Torsion", &LsqHeld::chaintorsionheld},
    {"BondPlaneAngle", &LsqHeld::planarpsiheld},
    {"Interaction", &LsqHeld::triatomicinteractionheld},
    {"UreyBradleyF", &LsqHeld::ubfheld},
    {"UreyBradleyFPrime", &LsqHeld::ubfprimeheld},
    {"Kappa", &LsqHeld::kappaheld},
};

// The analytical fit lands on exact observations to rounding. The step-by-step searches move
// one constant at a time by whole increments (0.001): they end within a few of them, f' and
// kappa of the tetrahedron, which the observations hardly tell apart, at up to four.
const RefineKind kRefineKinds[] = {
    {"Analytical", 1, 1e-7},
    {"StepByStep", 2, 5e-3},
    {"NrvsIntensities", 3, 5e-3},
};

class HeldConstant : public LsqHeld,
                     public ::testing::WithParamInterface<std::tuple<HeldKind, RefineKind>> {};

TEST_P(HeldConstant, OthersReturnToTheFieldAndTheHeldOneStays)
{
    const HeldKind& held = std::get<0>(GetParam());
    const RefineKind& kind = std::get<1>(GetParam());
    (this->*held.build)();
    ModelDataBlock& m = ModelData;
    if (kind.refineMode == 3) {
        m.nrvsEnabled = 1;
        nrvsParams.activeType = nrvsActive;
        prepnrvsorientations();
    }
    if (!observe() || (kind.refineMode == 3 && !observespectrum()))
        GTEST_SKIP() << "python3-numpy is missing";
    std::vector<double> truth;
    for (const Constant& c : constants) {
        truth.push_back(*c.value);
        if (!c.held)
            *c.value *= 1.1;
    }
    refinetothefit(kind.refineMode, 1e-9);
    ASSERT_TRUE(runcalculation(listing)) << messages.Texts() << text();
    EXPECT_EQ(messages.Texts().find("Least squares"), std::string::npos) << messages.Texts();
    EXPECT_EQ(text().find(" ** Least squares"), std::string::npos) << text();
    EXPECT_EQ(text().find("No convergence"), std::string::npos) << text();
    for (size_t i = 0; i < constants.size(); ++i) {
        const Constant& c = constants[i];
        char found[32];
        std::snprintf(found, sizeof found, "%.10g", *c.value);
        RecordProperty(c.name, found); // the recovered constants, in the XML report
        if (c.held)
            EXPECT_EQ(*c.value, truth[i]) << c.name << " is held";
        else
            EXPECT_NEAR(*c.value, truth[i], kind.tolerance) << c.name << "\n" << text();
    }
    if (held.build == &LsqHeld::ammoniabondheld) {
        EXPECT_EQ(autoBonds[0].polar, 1.5);
    }
}

INSTANTIATE_TEST_SUITE_P(Kinds, HeldConstant,
                         ::testing::Combine(::testing::ValuesIn(kHeldKinds),
                                            ::testing::ValuesIn(kRefineKinds)),
                         [](const auto& i) {
                             return std::string(std::get<0>(i.param).name) +
                                    std::get<1>(i.param).name;
                         });

} // namespace
