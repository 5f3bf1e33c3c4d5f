// Infrared, Raman and NRVS intensities of a mode from hand-derived displacements, charges and
// bond polarisabilities.
#include "solve/intensities.h"

#include "base/appstate.h"
#include "base/modeldata.h"
#include "support/recorder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <random>
#include <vector>

namespace {

// Fifty primary atoms in local arrays: atom 1 of a type with its own charge +0.5, atom 2 of
// an NRVS-active type (26) without one, the rest of a light type; one bond 1-2 along x.
class ModeIntensities : public ::testing::Test {
protected:
    ScopedAppState keepState;
    ScopedRecorder messages;
    ModelDataBlock saved = ModelData;
    NrvsParams savedNrvs = nrvsParams;
    GeneratedAtom* savedGenat = genat;
    AtomType* savedTypes = atomTypes;
    FconEntry* savedFcons = fcons;
    InternalCoord* savedTotco = totco;

    std::vector<GeneratedAtom> atoms = std::vector<GeneratedAtom>(50);
    std::vector<AtomType> types = std::vector<AtomType>(3);
    std::vector<FconEntry> rows = std::vector<FconEntry>(1);
    std::vector<InternalCoord> coords = std::vector<InternalCoord>(1);
    std::vector<double> d = std::vector<double>(150);
    std::vector<double> ir = std::vector<double>(2), raman = std::vector<double>(2),
                        depol = std::vector<double>(2), tensor = std::vector<double>(12),
                        dipole = std::vector<double>(6), nrvs = std::vector<double>(8);

    ModeIntensities()
    {
        ModelDataBlock& m = ModelData;
        m = ModelDataBlock{};
        m.primaryAtomCount = 50;
        m.atomTypeCount = 3;
        m.energyNormalization = 1;
        m.speciesDegeneracy = 1;
        m.speciesDone = 1;
        m.sharedCharge = -0.5;
        types[0] = AtomType{};
        types[0].mass = 12.0, types[0].charge = 0.5, types[0].useCharge = 1, types[0].type = 6;
        types[1].mass = 56.0, types[1].charge = 9.0, types[1].type = 26; // own charge not used
        types[2].mass = 1.0, types[2].type = 1, types[2].useCharge = 1;
        for (int a = 0; a < 50; ++a) {
            atoms[a].typeIndex = a == 0 ? 1 : a == 1 ? 2 : 3;
            atoms[a].type = types[atoms[a].typeIndex - 1].type;
        }
        atoms[1].pos[0] = 1.5;
        genat = atoms.data();
        atomTypes = types.data();
        fcons = rows.data();
        totco = coords.data();
        m.modeIrIntensity[0] = ir.data();
        m.modeRamanIntensity[0] = raman.data();
        m.modeDepolRatio[0] = depol.data();
        m.modePolTensor[0] = tensor.data();
        m.modeDipoleComps[0] = dipole.data();
        m.modeNrvsFactor[0] = nrvs.data();
        nrvsParams = NrvsParams{};
        nrvsParams.activeType = 26;
        beginspeciesintensities();
    }
    ~ModeIntensities() override
    {
        genat = savedGenat;
        atomTypes = savedTypes;
        fcons = savedFcons;
        totco = savedTotco;
        ModelData = saved;
        nrvsParams = savedNrvs;
    }
    void move(int atom, double x, double y, double z)
    {
        d[3 * (atom - 1)] = x, d[3 * (atom - 1) + 1] = y, d[3 * (atom - 1) + 2] = z;
    }
    // One automatic bond row (force 5, polarisability pol) on the bond 1-2 of 1.5 A.
    void bond(double pol)
    {
        ModelDataBlock& m = ModelData;
        m.autoBondCount = 1;
        m.fconCount = m.fconTotal = m.valenceFconCount = 1;
        m.bondCoordCount = 1;
        rows[0].value = 5.0, rows[0].value2 = pol;
        coords[0].atoms[0] = 1, coords[0].atoms[1] = 2, coords[0].atoms[2] = 2;
        coords[0].fcon = 1, coords[0].value = 1.5, coords[0].forceScale = 1.0;
    }
};

TEST_F(ModeIntensities, InfraredIsTheSumOfTheSquaredDipoleDerivatives)
{
    move(1, 0.1, 0.0, 0.2);
    move(2, -0.1, 0.1, 0.0); // shared charge -0.5, not its type's 9.0
    dipolenrvssums(d.data());
    // D = 0.5 d1 - 0.5 d2 = (0.1, -0.05, 0.1).
    EXPECT_NEAR(modeSpectroscopy.dipoleSquares[0], 0.01, 1e-15);
    EXPECT_NEAR(modeSpectroscopy.dipoleSquares[1], 0.0025, 1e-15);
    EXPECT_NEAR(modeSpectroscopy.dipoleSquares[2], 0.01, 1e-15);
    storeintensities(1, 500.0, true);
    EXPECT_NEAR(ir[0], 0.0225, 1e-15);
    EXPECT_NEAR(dipole[1], 0.0025, 1e-15);

    // Per 100 atoms with 50 atoms: four times as much; a doubly degenerate species twice more.
    ModelData.energyNormalization = 0;
    ModelData.speciesDegeneracy = 2;
    storeintensities(2, 500.0, true);
    EXPECT_NEAR(ir[1], 0.0225 * 4 * 2, 1e-14);
    EXPECT_NEAR(dipole[3] + dipole[4] + dipole[5], ir[1], 1e-14);
}

TEST_F(ModeIntensities, RamanOfAStretchedBondWithDefaults)
{
    bond(2.0);
    move(2, 0.01, 0.0, 0.0);
    bondterms(d.data());
    EXPECT_EQ(ModelData.ramanFactorA, 45.0);
    EXPECT_EQ(ModelData.ramanFactorB, 0.3);
    EXPECT_NEAR(coords[0].modeValue, 0.01, 1e-14);
    EXPECT_NEAR(ModelData.modeEnergy, 5.0 * 1e-4, 1e-15);
    // xx = e_x delta_x pol / r = 1.5 x 0.01 x 2 / 1.5 = 0.02; principal values (0.02, 0, 0).
    const double xx = 0.02, alpha2 = xx * xx / 9.0, gamma2 = xx * xx;
    const double R = (45.0 * alpha2 + 0.3 * gamma2) / 45.0;
    EXPECT_NEAR(modeSpectroscopy.tensor[0], xx, 1e-15);
    EXPECT_NEAR(modeSpectroscopy.raman, R, 1e-15);
    EXPECT_NEAR(modeSpectroscopy.depol, 0.3 * 0.75 * gamma2 / 45.0 / R, 1e-12);
    storeintensities(1, 500.0, true);
    EXPECT_NEAR(raman[0], R, 1e-15);

    // In a later species the isotropic part is left out: rho is 0.75 exactly.
    ModelData.speciesDone = 2;
    bondterms(d.data());
    EXPECT_NEAR(modeSpectroscopy.raman, 0.3 * gamma2 / 45.0, 1e-15);
    EXPECT_NEAR(modeSpectroscopy.depol, 0.75, 1e-12);
}

// Bonds from atom a1 to atom a2 with the polarisability of their row (rows in order of first
// use), at the atoms' positions; and the Raman results of a mode's displacements.
struct BondSpec {
    int a1, a2;
    double pol;
};

class BondTensor : public ModeIntensities {
protected:
    void place(const std::vector<std::array<double, 3>>& at)
    {
        for (size_t a = 0; a < at.size(); ++a)
            for (int i = 0; i < 3; ++i)
                atoms[a].pos[i] = at[a][i];
    }
    void bonds(const std::vector<BondSpec>& list)
    {
        ModelDataBlock& m = ModelData;
        std::vector<double> pols;
        coords.assign(list.size(), InternalCoord{});
        for (size_t k = 0; k < list.size(); ++k) {
            const BondSpec& b = list[k];
            size_t row = std::find(pols.begin(), pols.end(), b.pol) - pols.begin();
            if (row == pols.size())
                pols.push_back(b.pol);
            InternalCoord& c = coords[k];
            c.atoms[0] = b.a1, c.atoms[1] = b.a2, c.atoms[2] = b.a2;
            c.fcon = static_cast<int32_t>(row) + 1;
            c.forceScale = 1.0;
            double r2 = 0.0;
            for (int i = 0; i < 3; ++i)
                r2 += (atoms[b.a2 - 1].pos[i] - atoms[b.a1 - 1].pos[i]) *
                      (atoms[b.a2 - 1].pos[i] - atoms[b.a1 - 1].pos[i]);
            c.value = std::sqrt(r2);
        }
        rows.assign(pols.size(), FconEntry{});
        for (size_t r = 0; r < pols.size(); ++r)
            rows[r].value = 5.0, rows[r].value2 = pols[r];
        fcons = rows.data();
        totco = coords.data();
        m.autoBondCount = static_cast<int32_t>(pols.size());
        m.fconCount = m.fconTotal = m.valenceFconCount = m.autoBondCount;
        m.bondCoordCount = static_cast<int32_t>(list.size());
    }
    struct Raman {
        double tensor[6], raman, depol, ir;
    };
    Raman modeof(const std::vector<std::array<double, 3>>& moves)
    {
        std::fill(d.begin(), d.end(), 0.0);
        for (size_t a = 0; a < moves.size(); ++a)
            move(static_cast<int>(a) + 1, moves[a][0], moves[a][1], moves[a][2]);
        dipolenrvssums(d.data());
        bondterms(d.data());
        Raman r{};
        std::copy(modeSpectroscopy.tensor, modeSpectroscopy.tensor + 6, r.tensor);
        r.raman = modeSpectroscopy.raman;
        r.depol = modeSpectroscopy.depol;
        r.ir = modeSpectroscopy.irSum;
        return r;
    }
};

// Hydrogen peroxide (non-planar, so that every element of the tensor is in play) against
// tools/raman_reference.py, which builds each bond's tensor as the symmetric
// (w / r) (e d' + d e') / 2 with numpy and takes its principal values with eigvalsh.
const std::vector<std::array<double, 3>> kPeroxide = {{-0.0795, 0.9467, 0.0},
                                                      {0.0, 0.0, 0.0},
                                                      {1.475, 0.0, 0.0},
                                                      {1.5545, -0.347, 0.8808}};
const std::vector<std::array<double, 3>> kPeroxideMode = {{0.021, -0.013, 0.008},
                                                          {-0.004, 0.006, -0.002},
                                                          {0.003, -0.005, 0.004},
                                                          {-0.017, 0.011, 0.019}};
const std::vector<BondSpec> kPeroxideBonds = {{2, 1, 1.2}, {3, 4, 1.2}, {2, 3, 2.3}};

TEST_F(BondTensor, PeroxideAgreesWithTheSymmetricTensorOfNumpy)
{
    place(kPeroxide);
    bonds(kPeroxideBonds);
    const Raman r = modeof(kPeroxideMode);
    const double expected[6] = {0.01158117982407654,  -0.02973293584746129, 0.016688491789297932,
                                0.008437773571333535, -0.00397460736411071, 0.011592184914030081};
    for (int k = 0; k < 6; ++k)
        EXPECT_NEAR(r.tensor[k], expected[k], 1e-15) << "element " << k;
    EXPECT_NEAR(r.raman, 1.7624982686947056e-05, 1e-10 * 1.76e-5);
    EXPECT_NEAR(r.depol, 0.7398763861843708, 1e-10);
}

// The same molecule turned by a random rotation Q (positions and displacements alike): the
// intensities and depolarisation ratio stay to 1e-10 relative and the tensor turns with it,
// T' = Q T Q'.
TEST_F(BondTensor, TurnedMoleculeKeepsItsIntensitiesAndTurnsItsTensor)
{
    ModelData.sharedCharge = 0.3;
    place(kPeroxide);
    bonds(kPeroxideBonds);
    const Raman before = modeof(kPeroxideMode);
    // A rotation from a random unit quaternion (fixed seed).
    std::mt19937 random(20261213);
    std::normal_distribution<double> normal;
    double q[4], norm = 0.0;
    for (double& x : q) {
        x = normal(random);
        norm += x * x;
    }
    for (double& x : q)
        x /= std::sqrt(norm);
    const double w = q[0], x = q[1], y = q[2], z = q[3];
    const double Q[3][3] = {{1 - 2 * (y * y + z * z), 2 * (x * y - w * z), 2 * (x * z + w * y)},
                            {2 * (x * y + w * z), 1 - 2 * (x * x + z * z), 2 * (y * z - w * x)},
                            {2 * (x * z - w * y), 2 * (y * z + w * x), 1 - 2 * (x * x + y * y)}};
    const auto turn = [&Q](const std::vector<std::array<double, 3>>& v) {
        std::vector<std::array<double, 3>> out(v.size());
        for (size_t a = 0; a < v.size(); ++a)
            for (int i = 0; i < 3; ++i)
                out[a][i] = Q[i][0] * v[a][0] + Q[i][1] * v[a][1] + Q[i][2] * v[a][2];
        return out;
    };
    place(turn(kPeroxide));
    bonds(kPeroxideBonds);
    const Raman after = modeof(turn(kPeroxideMode));
    EXPECT_NEAR(after.raman, before.raman, 1e-10 * before.raman);
    EXPECT_NEAR(after.depol, before.depol, 1e-10 * before.depol);
    EXPECT_NEAR(after.ir, before.ir, 1e-10 * before.ir);
    // Full matrices of the packed (xx, yy, zz, xy, xz, yz).
    const auto full = [](const double* t, double(*m)[3]) {
        m[0][0] = t[0], m[1][1] = t[1], m[2][2] = t[2];
        m[0][1] = m[1][0] = t[3], m[0][2] = m[2][0] = t[4], m[1][2] = m[2][1] = t[5];
    };
    double T[3][3], U[3][3];
    full(before.tensor, T);
    full(after.tensor, U);
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j) {
            double turned = 0.0;
            for (int k = 0; k < 3; ++k)
                for (int l = 0; l < 3; ++l)
                    turned += Q[i][k] * T[k][l] * Q[j][l];
            EXPECT_NEAR(U[i][j], turned, 1e-15) << i << j;
        }
}

// Carbon dioxide along z (C +0.4, O -0.2): the symmetric stretch is Raman-active without an
// infrared intensity, the antisymmetric stretch and the bend infrared-active without a Raman
// intensity. The symmetric stretch's tensor is diagonal and keeps its value to the bit: zz is
// e_z d_z w / r of each bond (1.16 x 0.01 x 1.5 / 1.16), summed, the other elements 0.
TEST_F(BondTensor, CarbonDioxideKeepsItsMutualExclusion)
{
    types[0].charge = 0.4;
    atoms[2].typeIndex = 2; // both O of the type without a charge of its own
    ModelData.sharedCharge = -0.2;
    place({{0, 0, 0}, {0, 0, 1.16}, {0, 0, -1.16}});
    bonds({{1, 2, 1.5}, {1, 3, 1.5}});
    const Raman symmetric = modeof({{0, 0, 0}, {0, 0, 0.01}, {0, 0, -0.01}});
    const double p = 1.5 / std::sqrt(1.16 * 1.16);
    const double zz = 1.16 * 0.01 * p + 1.16 * 0.01 * p;
    EXPECT_EQ(symmetric.tensor[2], zz);
    for (int k : {0, 1, 3, 4, 5})
        EXPECT_EQ(symmetric.tensor[k], 0.0) << k;
    EXPECT_GT(symmetric.raman, 0.0);
    EXPECT_EQ(symmetric.ir, 0.0);
    const Raman antisymmetric = modeof({{0, 0, 0.02}, {0, 0, -0.0055}, {0, 0, -0.0055}});
    const Raman bend = modeof({{0.02, 0, 0}, {-0.0055, 0, 0}, {-0.0055, 0, 0}});
    for (const Raman* r : {&antisymmetric, &bend}) {
        EXPECT_GT(r->ir, 0.0);
        EXPECT_NEAR(r->raman, 0.0, 1e-30);
    }
}

TEST_F(ModeIntensities, NoPolarisabilitiesNoRaman)
{
    bond(0.0);
    move(2, 0.01, 0.02, 0.0);
    bondterms(d.data());
    storeintensities(1, 500.0, true);
    EXPECT_EQ(raman[0], 0.0);
    EXPECT_EQ(depol[0], 0.75);
}

TEST_F(ModeIntensities, WithoutBondsRamanStaysZeroWithinTheSpecies)
{
    move(2, 0.01, 0.02, 0.0);
    bondterms(d.data());
    storeintensities(1, 500.0, true);
    EXPECT_EQ(raman[0], 0.0);
    EXPECT_EQ(depol[0], 0.0);
    ModelData.cartForceMode = 2; // a Cartesian force file without bonds
    storeintensities(2, 500.0, true);
    EXPECT_EQ(depol[1], 0.75);
}

TEST_F(ModeIntensities, StillModeStoresThePlainValues)
{
    bond(2.0);
    ModelData.nrvsEnabled = 1;
    move(2, 0.01, 0.0, 0.0);
    dipolenrvssums(d.data());
    bondterms(d.data());
    storeintensities(1, 0.05, false);
    EXPECT_EQ(ir[0], 0.0);
    EXPECT_EQ(raman[0], 0.0);
    EXPECT_EQ(depol[0], 0.75);
    for (int k = 0; k < 6; ++k)
        EXPECT_EQ(tensor[k], 0.0);
    for (int k = 0; k < 4; ++k)
        EXPECT_EQ(nrvs[k], 0.0);
}

struct NrvsCase {
    const char* name;
    int degeneracy;
    int pointGroup; // 32 is Oh
    double x, y, z; // expected orientation factors
};

class NrvsSymmetrisation : public ModeIntensities,
                           public ::testing::WithParamInterface<NrvsCase> {};

TEST_P(NrvsSymmetrisation, AxisFactorsFollowTheDegeneracy)
{
    const NrvsCase& c = GetParam();
    ModelData.nrvsEnabled = 1;
    ModelData.speciesDegeneracy = c.degeneracy;
    ModelData.pointGroupNumber = c.pointGroup;
    // Atom 2 (active, 56 amu) carries m d^2 = 0.056 (0.1, 0.2, 0.3) / 0.056; atom 3 (1 amu)
    // carries 0.44 more along z, so that T = 1.
    const double s = std::sqrt(1.0 / 560.0);
    move(2, std::sqrt(1.0) * s, std::sqrt(2.0) * s, std::sqrt(3.0) * s);
    move(3, 0.0, 0.0, std::sqrt(0.4));
    dipolenrvssums(d.data());
    ASSERT_NEAR(modeSpectroscopy.nrvsTotal, 1.0, 1e-12);
    storeintensities(1, 100.0, true);
    EXPECT_NEAR(nrvs[0], c.degeneracy * 0.6, 1e-12);
    EXPECT_NEAR(nrvs[1], c.x, 1e-12);
    EXPECT_NEAR(nrvs[2], c.y, 1e-12);
    EXPECT_NEAR(nrvs[3], c.z, 1e-12);
    EXPECT_NEAR(nrvsParams.modeFactorSum[3], c.z, 1e-12);
    // At 2 cm-1 or below: no factors, nothing added to the sums.
    storeintensities(2, 2.0, true);
    for (int k = 4; k < 8; ++k)
        EXPECT_EQ(nrvs[k], 0.0);
    EXPECT_NEAR(nrvsParams.modeFactorSum[3], c.z, 1e-12);
}

INSTANTIATE_TEST_SUITE_P(Table, NrvsSymmetrisation,
                         ::testing::Values(NrvsCase{"Plain", 1, 1, 0.1, 0.2, 0.3},
                                           NrvsCase{"Double", 2, 22, 0.3, 0.3, 0.6},
                                           NrvsCase{"DoubleCubic", 2, 32, 0.4, 0.4, 0.4},
                                           NrvsCase{"Triple", 3, 32, 0.6, 0.6, 0.6}),
                         [](const ::testing::TestParamInfo<NrvsCase>& c) {
                             return std::string(c.param.name);
                         });

TEST_F(ModeIntensities, OrientationProjection)
{
    const double o[3] = {0.1, 0.2, 0.3};
    auto orient = [](int k, double theta, double phi) {
        NrvsOrientation& r = nrvsOrientations[0][k];
        const double t = theta * M_PI / 180.0, p = phi * M_PI / 180.0;
        r.sin2Theta = std::sin(t) * std::sin(t), r.cos2Theta = std::cos(t) * std::cos(t);
        r.sin2Phi = std::sin(p) * std::sin(p), r.cos2Phi = std::cos(p) * std::cos(p);
    };
    orient(1, 90, 0), orient(2, 90, 90), orient(3, 0, 90);
    EXPECT_NEAR(orientprojection(1, o), 0.1, 1e-15);
    EXPECT_NEAR(orientprojection(2, o), 0.2, 1e-15);
    EXPECT_NEAR(orientprojection(3, o), 0.3, 1e-15);
    orient(1, 45, 30);
    EXPECT_NEAR(orientprojection(1, o), 0.5 * (0.75 * 0.1 + 0.25 * 0.2) + 0.5 * 0.3, 1e-15);
}

} // namespace
