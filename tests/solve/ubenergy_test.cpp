// Energy of a Urey-Bradley centre in a small displacement: the energy distribution's U-B rows
// (ligand-ligand L, Q2 and C terms, kappa and angle-angle terms), summed, equal d^T F d of the
// converted Cartesian matrix and, row by row, numpy's linearised energies of the f, f' and kappa
// parts (tools/check_ubmatrix.py), for the three models, both angle units and both polyhedra; and
// in the modes of such a centre the energy fractions of all rows add up to 1.
#include "mode_fixture.h"
#include "model/ub_fixture.h"

#include "model/listing.h"
#include "solve/energydist.h"
#include "solve/modelisting.h"

#include <cmath>

namespace {

struct EnergyCase {
    const char* name;
    bool octahedron;
    int32_t model;
    int32_t units;
};

class UbEnergy : public UbCentreTest, public ::testing::WithParamInterface<EnergyCase> {
protected:
    std::vector<double> displacement;

    ~UbEnergy() override { ModelData.modeDisplacement = nullptr; }

    // A fixed small displacement of every atom, and the exact bond-length changes that the
    // solver gives the bonds before the distribution.
    void displace(double size)
    {
        ModelDataBlock& m = ModelData;
        displacement.assign(3 * static_cast<size_t>(m.primaryAtomCount), 0.0);
        for (size_t k = 0; k < displacement.size(); ++k)
            displacement[k] = size * std::sin(1.7 * static_cast<double>(k) + 0.3);
        m.modeDisplacement = displacement.data();
        for (int32_t k = 1; k <= m.bondCoordCount; ++k) {
            InternalCoord& c = totco[k - 1];
            double v = 0.0;
            for (int i = 0; i < 3; ++i) {
                const double d = genat[c.atoms[2] - 1].pos[i] +
                                 displacement[3 * (c.atoms[1] - 1) + i] -
                                 genat[c.atoms[0] - 1].pos[i] -
                                 displacement[3 * (c.atoms[0] - 1) + i];
                v += d * d;
            }
            c.modeValue = std::sqrt(v) - c.value;
        }
    }
    // d^T F d of the packed matrix.
    double quadratic() const
    {
        const ModelDataBlock& m = ModelData;
        double sum = 0.0;
        for (int32_t r = 1; r <= m.cartCoordCount; ++r)
            for (int32_t c = 1; c <= m.cartCoordCount; ++c) {
                const int32_t hi = std::max(r, c), lo = std::min(r, c);
                sum += displacement[r - 1] * m.cartFMatrix[hi * (hi - 1) / 2 + lo - 1] *
                       displacement[c - 1];
            }
        return sum;
    }
};

TEST_P(UbEnergy, RowsAddUpToTheHarmonicEnergyOfTheMatrix)
{
    const EnergyCase& c = GetParam();
    ModelDataBlock& m = ModelData;
    ubfield(c.octahedron, c.model, c.units);
    ASSERT_TRUE(tableandlocate()) << messages.Texts();
    this->alloccartmatrix();
    buildcartfmatrix();
    displace(1e-4);
    m.modeEnergy = 0.0;
    energydistribution();
    double rows = 0.0;
    for (int32_t f = m.valenceFconCount + 1; f <= m.fconCount; ++f)
        rows += fcons[f - 1].work[0];
    const double harmonic = quadratic();
    ASSERT_GT(harmonic, 0.0);
    EXPECT_NEAR(m.modeEnergy, harmonic, 1e-3 * harmonic);
    EXPECT_NEAR(rows, m.modeEnergy, 1e-12 * harmonic) << "valence rows hold nothing";
    // Half the absolute ligand-ligand changes on the f row.
    double half = 0.0;
    for (int32_t n = m.firstUbBondCoord; n <= m.lastUbBondCoord; ++n)
        half += 0.5 * std::fabs(totco[n - 1].modeValue);
    EXPECT_NEAR(fcons[m.valenceFconCount].work[1], half, 1e-15);

    // Each U-B row against numpy's linearised energy of its own part of the field.
    std::string extra = "disp";
    char number[32];
    for (double x : displacement) {
        std::snprintf(number, sizeof number, " %.17g", x);
        extra += number;
    }
    const int32_t fRow = m.valenceFconCount + 1, kappaRow = kappafconnumber(0);
    const double rowsOut[3] = {fcons[fRow - 1].work[0],
                               c.model == kUbFPrimeGiven
                                   ? fcons[fRow + m.ubFPrimeOffset - 1].work[0]
                                   : 0.0,
                               kappaRow >= 1 ? fcons[kappaRow - 1].work[0] : 0.0};
    extra += "\nrows";
    for (double x : rowsOut) {
        std::snprintf(number, sizeof number, " %.17g", x);
        extra += number;
    }
    extra += "\n";
    const int code = checkubmatrix(dir.file("energy.txt"), {}, extra);
    if (code == 77)
        GTEST_SKIP() << "python3-numpy is not installed";
    EXPECT_EQ(code, 0) << "see the row differences above";
}

INSTANTIATE_TEST_SUITE_P(
    Centres, UbEnergy,
    ::testing::Values(EnergyCase{"TetraKappa", false, 0, 0}, EnergyCase{"TetraGiven", false, 1, 1},
                      EnergyCase{"TetraTenth", false, 2, 0}, EnergyCase{"OctaKappa", true, 0, 1},
                      EnergyCase{"OctaGiven", true, 1, 0}, EnergyCase{"OctaTenth", true, 2, 1}),
    [](const auto& row) { return std::string(row.param.name); });

class UbModes : public UbCentreOn<ModeTest>, public ::testing::WithParamInterface<EnergyCase> {};

TEST_P(UbModes, FractionsOfEveryModeAddUpToOne)
{
    const EnergyCase& c = GetParam();
    ModelDataBlock& m = ModelData;
    ubfield(c.octahedron, c.model, c.units, 2.1, 0.15);
    prepare();
    ASSERT_EQ(m.ubAtomCount, 1);
    buildcartfmatrix();
    int vibrations = 0;
    afterMode = [&](int32_t K, int32_t) {
        if (m.modeFreq[0][K - 1] < 1.0)
            return;
        ++vibrations;
        const double E2 = analysedmodeenergy();
        double sum = 0.0, ub = 0.0;
        for (int32_t r = 1; r <= m.fconTotal; ++r)
            sum += energyfraction(r, E2);
        for (int32_t r = m.valenceFconCount + 1; r <= m.fconCount; ++r)
            ub += std::fabs(energyfraction(r, E2));
        EXPECT_NEAR(sum, 1.0, 1e-9) << "mode " << K << " at " << m.modeFreq[0][K - 1];
        EXPECT_GT(ub, 0.0) << "mode " << K;
    };
    runspecies();
    EXPECT_EQ(vibrations, c.octahedron ? 15 : 9);
}

INSTANTIATE_TEST_SUITE_P(Centres, UbModes,
                         ::testing::Values(EnergyCase{"TetraKappa", false, 0, 0},
                                           EnergyCase{"TetraGiven", false, 1, 1},
                                           EnergyCase{"OctaTenth", true, 2, 0},
                                           EnergyCase{"OctaKappaMdPerA", true, 0, 1}),
                         [](const auto& row) { return std::string(row.param.name); });

} // namespace
