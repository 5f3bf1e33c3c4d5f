// Displacements of single modes: the diatomic stretch in closed form, still modes, the energy
// floor, the displacement factor, the isotope matching and the modes-file lines.
#include "mode_fixture.h"
#include "solve/modelisting.h"

#include <cstdio>
#include <string>

namespace {

class DiatomicModes : public ModeTest {
protected:
    static constexpr double kForce = 5.0, kMassA = 12.0, kMassB = 15.995, kLength = 1.128;

    DiatomicModes()
    {
        placeatoms({{6, 0, 0, 0}, {8, kLength, 0, 0}});
        atomTypes[0].mass = kMassA, atomTypes[1].mass = kMassB;
        manbond({{1, 2}}, kForce);
    }
    // Amplitude of each atom in the stretch of energy quantum q: q = k (dx)^2 / 2 with the
    // centre of mass at rest.
    static double stretchamplitude(double q, int atom)
    {
        const double dx = std::sqrt(2.0 * q / kForce);
        const double other = atom == 1 ? kMassB : kMassA;
        return dx * other / (kMassA + kMassB);
    }
};

TEST_F(DiatomicModes, StretchCarriesItsQuantumAndAllTheEnergyIsInTheBond)
{
    ModelData.dispScale = 2.0;
    prepare();
    double E2 = -1.0;
    afterMode = [&](int32_t K, int32_t) {
        if (K == 1)
            E2 = analysedmodeenergy();
    };
    runspecies();
    const ModelDataBlock& m = ModelData;
    const double f = m.modeFreq[0][0];
    EXPECT_NEAR(f, 1302.8 * std::sqrt(kForce * (1 / kMassA + 1 / kMassB)), 1e-6);
    ASSERT_EQ(m.modeCount, 6);
    for (int K = 2; K <= 6; ++K)
        EXPECT_LE(m.modeFreq[0][K - 1], 0.1) << K;
    // The record of mode 1 is not kept: read the scaled bond change from the listing instead.
    const std::string text = listing();
    const double q = 1.98648e-5 * f;
    const double dx = 2.0 * (stretchamplitude(q, 1) + stretchamplitude(q, 2)); // factor 2
    char expect[64];
    std::snprintf(expect, sizeof expect, " Av MBds/Gp:  %11.2E\n", dx); // the sign is the solver's
    EXPECT_NE(text.find(expect), std::string::npos) << text;
    EXPECT_NE(text.find(" MBnd En/Gp:       1.0000\n"), std::string::npos) << text;
    EXPECT_GT(E2, 0.0);
    // Still modes: zero displacements, zero fractions, the plain intensities.
    const size_t still = text.find("\n####   2");
    ASSERT_NE(still, std::string::npos);
    EXPECT_NE(text.find(" MBnd En/Gp:       0.0000\n", still), std::string::npos);
    EXPECT_EQ(m.modeIrIntensity[0][1], 0.0);
    EXPECT_EQ(m.modeDepolRatio[0][1], 0.75);
    for (int c = 0; c < 6; ++c)
        EXPECT_EQ(m.modeDisplacement[c], 0.0) << "the last mode is still";
}

TEST_F(DiatomicModes, RawDisplacementDividesByTheMassOrItsRoot)
{
    prepare();
    ModelDataBlock& m = ModelData;
    solveeigen();
    std::vector<double> d(6);
    const double weights[3][2] = {{kMassA, kMassB}, {std::sqrt(kMassA), std::sqrt(kMassB)}, {1, 1}};
    for (int kind = 0; kind < 3; ++kind) {
        SCOPED_TRACE(kind);
        m.displacementKind = kind;
        rawdisplacement(1, d.data());
        // U is the identity: the raw displacement is the eigenvector over the weight.
        EXPECT_NEAR(d[0], m.eigenWork[0 * 6 + 0] / weights[kind][0], 1e-15);
        EXPECT_NEAR(d[3], m.eigenWork[3 * 6 + 0] / weights[kind][1], 1e-15);
    }
}

TEST_F(DiatomicModes, EnergyLeavesOutTinyComponentsAndAZeroMatrixKeepsTheModeStill)
{
    prepare();
    ModelDataBlock& m = ModelData;
    const double d[6] = {0.1, 0.5e-7, 0, -0.1, 0, 0};
    // Packed Fx of the bond along x: k (x1 - x2)^2 / 2; a coupling to y1 that the floor removes.
    std::vector<double> fx(21, 0.0);
    fx[0] = kForce, fx[6] = -kForce, fx[9] = kForce, fx[1] = 1e6;
    EXPECT_NEAR(displacementenergy(d, 6, fx.data()), 0.5 * kForce * 0.04, 1e-15);
    std::fill(m.cartFMatrix, m.cartFMatrix + 21, 0.0);
    std::fill(m.eigenWork, m.eigenWork + 36, 0.0);
    m.eigenWork[0] = 1.0; // x of atom 1 in the first vector
    EXPECT_FALSE(modedisplacements(1, 500.0, 0.01, 1));
    for (int c = 0; c < 6; ++c)
        EXPECT_EQ(m.modeDisplacement[c], 0.0);
}

// The displacements and energies of the species' modes formed a block of modes at a time (one
// matrix product a block, the energies several modes at a time) against the mode-by-mode sums,
// for every kind of displacement: random vectors and force matrix over 25 atoms (75 modes, more
// than one block of modes, asked for last to first so that a block is formed again after
// another), first with random rows, then with the identity for rows and vector components so
// small that displacement components fall below the energy floor.
class ManyAtomModes : public ModeTest {
protected:
    static constexpr int kAtoms = 25;
    ManyAtomModes()
    {
        std::vector<PlacedAtom> atoms;
        for (int a = 0; a < kAtoms; ++a)
            atoms.push_back({a % 3 == 0 ? 8 : 6, 1.5 * (a % 5), 1.6 * (a / 5), 0.3 * (a % 2)});
        placeatoms(atoms);
    }
};

TEST_F(ManyAtomModes, BlocksOfModesEqualTheModeByModeSums)
{
    prepare();
    ModelDataBlock& m = ModelData;
    const int n3 = m.cartCoordCount, n = n3;
    uint64_t state = 99;
    auto next = [&state] {
        state = state * 6364136223846793005ULL + 1442695040888963407ULL;
        return static_cast<double>(state >> 11) / 4503599627370496.0 - 1.0;
    };
    for (int i = 0; i < n3 * (n3 + 1) / 2; ++i)
        m.cartFMatrix[i] = next() > 0.3 ? 0.0 : next();
    for (int run = 0; run < 6; ++run) {
        const bool tiny = run >= 3;
        const int kind = run % 3;
        SCOPED_TRACE((tiny ? "tiny components, displacement kind " : "displacement kind ") +
                     std::to_string(kind));
        for (int i = 0; i < n * n3; ++i)
            m.symCoordRows[i] = tiny ? (i % (n3 + 1) == 0 ? 1.0 : 0.0) : next();
        for (int i = 0; i < n * n; ++i)
            m.eigenWork[i] = tiny && i % 7 == 3 ? 1e-9 * next() : next();
        m.displacementKind = kind;
        ASSERT_TRUE(speciesdisplacements());
        ASSERT_EQ(n, 3 * kAtoms);
        for (int mode = n; mode >= 1; --mode) {
            const double f = 100.0 + mode, q = 1.98648e-5 * f;
            modedisplacements(mode, f, q, mode);
            const std::vector<double> single(m.modeDisplacement, m.modeDisplacement + n3);
            std::vector<double> raw(static_cast<size_t>(n3));
            rawdisplacement(mode, raw.data());
            const double v = displacementenergy(raw.data(), n3, m.cartFMatrix);
            speciesmodedisplacements(mode, f, q, mode);
            for (int c = 0; c < n3; ++c)
                EXPECT_NEAR(m.modeDisplacement[c], single[static_cast<size_t>(c)],
                            1e-12 * std::fabs(single[static_cast<size_t>(c)]) + 1e-15)
                    << "mode " << mode << " coordinate " << c << " (raw energy " << v << ")";
        }
    }
}

TEST_F(DiatomicModes, SubstitutedModeMatchesItsReferenceWithEitherSign)
{
    ModelDataBlock& m = ModelData;
    m.isoConfigCount = 2;
    prepare();
    m.configModeCount[0] = 3;
    for (int k = 0; k < 3; ++k)
        for (int c = 0; c < 6; ++c)
            m.refModeDisplacements[k][c] = (k + 1) * 0.01 * (c % 3 == k ? 1 : 0);
    m.currentIsoConfig = 1;
    for (int c = 0; c < 6; ++c)
        m.modeDisplacement[c] = -m.refModeDisplacements[1][c]; // mode 2 with the opposite sign
    m.matchDistance = 9.999e22;
    matchisotopemode(1);
    EXPECT_EQ(m.matchedRefMode[0], 1);
    EXPECT_EQ(m.matchDistance, 0.0);
    // The main configuration keeps what it computes as the reference of mode K.
    m.currentIsoConfig = 0;
    solveeigen();
    m.speciesEigenValues[0] = 2000.0;
    ASSERT_TRUE(modedisplacements(1, 2000.0, 0.04, 2));
    for (int c = 0; c < 6; ++c)
        EXPECT_EQ(m.refModeDisplacements[1][c], m.modeDisplacement[c]);
}

TEST_F(DiatomicModes, ModesFileLinesOnTheCellAxes)
{
    ModelDataBlock& m = ModelData;
    prepare();
    const std::string path = dir.file("modes.mot");
    m.modesFile = std::fopen(path.c_str(), "w");
    ASSERT_NE(m.modesFile, nullptr);
    for (int i = 0; i < 3; ++i)
        m.reciprocalMatrix[i][i] = 0.5; // cell edges of 2 A
    std::snprintf(m.modeSpeciesLabel[0], 6, " A1g");
    m.modeSpecies[0] = 1;
    m.modeFreq[0][0] = 2143.0, m.modeIrIntensity[0][0] = 0.25, m.modeRamanIntensity[0][0] = 1.5,
    m.modeDepolRatio[0][0] = 0.125;
    const double d[6] = {0.02, 0, 0, -0.015, 0.0, 0.0};
    std::copy(d, d + 6, m.modeDisplacement);
    writemodesfilelines(1);
    std::fclose(m.modesFile);
    m.modesFile = nullptr;
    EXPECT_EQ(readfile(path), "   1 A1g   1  2.14300E+03  2.50000E-01  1.50000E+00  1.25000E-01\n"
                              "    1.0000E-02    0.0000E+00    0.0000E+00    2.0000E-02\n"
                              "   -7.5000E-03    0.0000E+00    0.0000E+00    1.5000E-02\n");
}

} // namespace
