// Infrared, Raman and NRVS intensities of a mode and its bond terms (length changes, bond
// energies, polarisability tensor).
#include "solve/intensities.h"

#include "base/appstate.h"
#include "base/modeldata.h"
#include "solve/jacobi.h"

#include <algorithm>
#include <cmath>
#include <cstring>

ModeSpectroscopy modeSpectroscopy{};

namespace {

// Below this kinetic-energy total a mode has no NRVS factors.
constexpr double kNrvsMinTotal = 1e-16;
// Below this Raman intensity the depolarisation ratio is the plain one.
constexpr double kRamanFloor = 1e-12;
// The Raman intensity formula divides by this (isotropic part 45 alpha^2).
constexpr double kRamanDivisor = 45.0;

const AtomType* typeof_(int32_t a)
{
    const GeneratedAtom& g = genat[a - 1];
    if (atomTypes == nullptr || g.typeIndex < 1 || g.typeIndex > ModelData.atomTypeCount)
        return nullptr;
    return &atomTypes[g.typeIndex - 1];
}

double atomcharge(int32_t a)
{
    const AtomType* t = typeof_(a);
    return t != nullptr && t->useCharge ? t->charge : ModelData.sharedCharge;
}

bool nrvsactive(int32_t a)
{
    return genat[a - 1].type % 100 == nrvsParams.activeType;
}

// The displacement of atom a (1-based) among the displacements d.
const double* atomdisplacement(const double* d, int32_t a)
{
    return d + displacementrow(a);
}

// Intensity factor of the species: the root of its degeneracy, per 100 atoms when chosen.
double intensityfactor()
{
    const ModelDataBlock& m = ModelData;
    double h = std::sqrt(static_cast<double>(m.speciesDegeneracy > 0 ? m.speciesDegeneracy : 1));
    if (m.energyNormalization == 0 && m.primaryAtomCount > 0)
        h *= 100.0 / m.primaryAtomCount;
    return h;
}

// T, Th, Td, O and Oh: the point groups whose pairs of modes have no unique axis.
bool cubicgroup()
{
    return ModelData.symOption != 3 && ModelData.pointGroupNumber >= 28 &&
           ModelData.pointGroupNumber <= 32;
}

// Symmetrised axis fractions of a degenerate species.
void symmetrisedaxes(const ModeSpectroscopy& w, double o[3])
{
    const double* a = w.nrvsAxis;
    double x = a[0], y = a[1], z = a[2];
    if (ModelData.speciesDegeneracy == 2 && cubicgroup()) {
        // No unique axis: the pair's energy spreads equally over x, y and z.
        x = y = z = 2.0 * (a[0] + a[1] + a[2]) / 3.0;
    } else if (ModelData.speciesDegeneracy == 2) {
        x = a[0] + a[1];
        y = a[1] + a[0];
        z = 2.0 * a[2];
    } else if (ModelData.speciesDegeneracy == 3) {
        x = y = z = a[0] + a[1] + a[2];
    }
    o[0] = x / w.nrvsTotal;
    o[1] = y / w.nrvsTotal;
    o[2] = z / w.nrvsTotal;
}

} // namespace

void beginspeciesintensities()
{
    ModeSpectroscopy& w = modeSpectroscopy;
    w = ModeSpectroscopy{};
    if (ModelData.ramanFactorA == 0.0 && ModelData.ramanFactorB == 0.0) {
        ModelData.ramanFactorA = kRamanFactorADefault;
        ModelData.ramanFactorB = kRamanFactorBDefault;
    }
}

void dipolenrvssums(const double* d)
{
    ModeSpectroscopy& w = modeSpectroscopy;
    const ModelDataBlock& m = ModelData;
    w.irSum = 0.0;
    w.nrvsTotal = w.nrvsActive = 0.0;
    for (int k = 0; k < 3; ++k) {
        double dk = 0.0;
        w.nrvsAxis[k] = 0.0;
        for (int32_t a = 1; a <= m.primaryAtomCount; ++a) {
            const double x = d[3 * static_cast<int64_t>(a - 1) + k];
            dk += atomcharge(a) * x;
            if (m.nrvsEnabled) {
                const AtomType* t = typeof_(a);
                const double e = (t != nullptr ? t->mass : 0.0) * x * x;
                w.nrvsTotal += e;
                if (nrvsactive(a)) {
                    w.nrvsActive += e;
                    w.nrvsAxis[k] += e;
                }
            }
        }
        w.dipoleSquares[k] = dk * dk;
        w.irSum += w.dipoleSquares[k];
    }
}

void ramanfromtensor(const double tensor[6], bool withIsotropic, double& raman, double& depol)
{
    // Packed triangle xx, xy, yy, xz, yz, zz; the diagonal ends as the principal values.
    double p[6] = {tensor[0], tensor[3], tensor[1], tensor[4], tensor[5], tensor[2]};
    jacobi(p, nullptr, 3, 1);
    const double a1 = p[0], a2 = p[2], a3 = p[5];
    const double mean = (a1 + a2 + a3) / 3.0;
    const double alpha2 = withIsotropic ? mean * mean : 0.0;
    const double gamma2 = ((a1 - a2) * (a1 - a2) + (a1 - a3) * (a1 - a3) + (a2 - a3) * (a2 - a3)) /
                          2.0;
    const double A = ModelData.ramanFactorA, B = ModelData.ramanFactorB;
    raman = (A * alpha2 + B * gamma2) / kRamanDivisor;
    const double perp = B * 0.75 * gamma2 / kRamanDivisor;
    depol = raman >= kRamanFloor ? perp / raman : kPlainDepolarisation;
}

int64_t displacementrow(int32_t a)
{
    const ModelDataBlock& m = ModelData;
    if (a > m.primaryAtomCount && m.iprim != nullptr &&
        a - m.primaryAtomCount <= m.secondaryAtomCount)
        a = m.iprim[a - m.primaryAtomCount - 1];
    return 3 * static_cast<int64_t>(a - 1);
}

void bondterms(const double* d)
{
    ModelDataBlock& m = ModelData;
    ModeSpectroscopy& w = modeSpectroscopy;
    m.modeEnergy = 0.0;
    if (m.refineMode != 0 && m.lsqDeriv != nullptr)
        std::memset(m.lsqDeriv, 0, sizeof(double) * static_cast<size_t>(m.fconTotal));
    for (double& t : w.tensor)
        t = 0.0;
    if (!((m.cartForceMode < 2 && m.autoBondCount != 0) || m.manBondCount != 0))
        return;
    const int32_t rows = m.autoBondCount + m.manBondCount;
    for (int32_t b = 0; b < rows && b < m.fconCount; ++b)
        fcons[b].work[0] = fcons[b].work[1] = fcons[b].work[2] = 0.0;
    // The tensor and the mode's energy add up in locals (in the same order), so that the loop
    // does not go through memory for every bond.
    double t[6] = {0.0, 0.0, 0.0, 0.0, 0.0, 0.0};
    double modeEnergy = m.modeEnergy;
    for (int32_t k = 1; k <= m.bondCoordCount; ++k) {
        InternalCoord& c = totco[k - 1];
        if (c.fcon < 1 || c.fcon > rows || c.fcon > m.fconCount)
            continue;
        FconEntry& row = fcons[c.fcon - 1];
        const double* p1 = genat[c.atoms[0] - 1].pos;
        const double* p2 = genat[c.atoms[2] - 1].pos;
        const double* d1 = atomdisplacement(d, c.atoms[0]);
        const double* d2 = atomdisplacement(d, c.atoms[1]);
        double e[3], delta[3], moved[3];
        for (int i = 0; i < 3; ++i) {
            e[i] = p2[i] - p1[i];
            delta[i] = d2[i] - d1[i];
            moved[i] = e[i] + delta[i];
        }
        const double change = std::sqrt(moved[0] * moved[0] + moved[1] * moved[1] +
                                        moved[2] * moved[2]) -
                              c.value;
        c.modeValue = change;
        row.work[2] += change;
        row.work[1] += std::fabs(change);
        if (m.refineMode != 0 && m.lsqDeriv != nullptr)
            m.lsqDeriv[c.fcon - 1] += change * change;
        const double energy = change * change * row.value * c.forceScale;
        row.work[0] += energy;
        modeEnergy += energy;
        // The bond's tensor is the symmetric p (e delta' + delta e') / 2: its off-diagonal
        // elements take half the sum of the two products, as its diagonal takes half of twice
        // one. Only then is it a tensor, whose principal values (and so the intensity and the
        // depolarisation ratio) do not depend on how the molecule is turned.
        const double p = c.value != 0.0 ? row.value2 / c.value : 0.0;
        const double half = 0.5 * p;
        t[0] += e[0] * delta[0] * p;
        t[1] += e[1] * delta[1] * p;
        t[2] += e[2] * delta[2] * p;
        t[3] += (e[0] * delta[1] + delta[0] * e[1]) * half;
        t[4] += (e[0] * delta[2] + delta[0] * e[2]) * half;
        t[5] += (e[1] * delta[2] + delta[1] * e[2]) * half;
    }
    std::copy(t, t + 6, w.tensor);
    m.modeEnergy = modeEnergy;
    w.bondTermsFormed = true;
    ramanfromtensor(w.tensor, m.speciesDone == 1, w.raman, w.depol);
}

double orientprojection(int k, const double o[3])
{
    const NrvsOrientation& r = nrvsOrientations[ModelData.currentIsoConfig][k];
    return r.sin2Theta * (r.cos2Phi * o[0] + r.sin2Phi * o[1]) + r.cos2Theta * o[2];
}

void storeplainintensities(int32_t K)
{
    ModelDataBlock& m = ModelData;
    const int c = m.currentIsoConfig;
    m.modeIrIntensity[c][K - 1] = 0.0;
    m.modeRamanIntensity[c][K - 1] = 0.0;
    m.modeDepolRatio[c][K - 1] = kPlainDepolarisation;
    if (m.nrvsEnabled && m.modeNrvsFactor[c] != nullptr)
        for (int j = 0; j < kSpecComponents; ++j)
            m.modeNrvsFactor[c][4 * static_cast<int64_t>(K - 1) + j] = 0.0;
}

void storeintensities(int32_t K, double f, bool moving)
{
    ModelDataBlock& m = ModelData;
    const ModeSpectroscopy& w = modeSpectroscopy;
    const int c = m.currentIsoConfig;
    const int64_t i = K - 1;
    const double g = m.speciesDegeneracy > 0 ? m.speciesDegeneracy : 1;
    const double h = moving ? intensityfactor() : 0.0;
    if (m.modePolTensor[c] == nullptr || m.modeDipoleComps[c] == nullptr ||
        m.modeIrIntensity[c] == nullptr)
        return;
    for (int k = 0; k < 6; ++k)
        m.modePolTensor[c][6 * i + k] = w.tensor[k] * h;
    for (int k = 0; k < 3; ++k)
        m.modeDipoleComps[c][3 * i + k] = w.dipoleSquares[k] * h * h;
    storeplainintensities(K);
    if (!moving)
        return;
    const double perAtoms = m.energyNormalization == 0 && m.primaryAtomCount > 0
                                ? 10000.0 /
                                      (static_cast<double>(m.primaryAtomCount) * m.primaryAtomCount)
                                : 1.0;
    m.modeIrIntensity[c][i] = g * w.irSum * perAtoms;
    if (m.cartForceMode < 2) {
        m.modeRamanIntensity[c][i] = g * w.raman * perAtoms;
        m.modeDepolRatio[c][i] = w.depol;
    }
    if (!m.nrvsEnabled || m.modeNrvsFactor[c] == nullptr)
        return;
    double factor[kSpecComponents] = {};
    if (f > kNrvsMinFrequency && w.nrvsTotal > kNrvsMinTotal) {
        double o[3];
        symmetrisedaxes(w, o);
        factor[0] = g * w.nrvsActive / w.nrvsTotal;
        for (int k = 1; k <= 3; ++k)
            factor[k] = nrvsParams.nonStandardOrientation ? orientprojection(k, o) : o[k - 1];
    }
    for (int j = 0; j < kSpecComponents; ++j) {
        m.modeNrvsFactor[c][4 * i + j] = factor[j];
        nrvsParams.modeFactorSum[j] += factor[j];
    }
}
