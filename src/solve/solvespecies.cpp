// The per-species solver: secular equation, frequencies, mode numbering and listing order,
// observed matching, deviation statistics and the analytical least-squares sums.
#include "solve/solvespecies.h"

#include "base/appstate.h"
#include "base/modeldata.h"
#include "base/services.h"
#include "model/calcprogress.h"
#include "platform/msgservice.h"
#include "solve/fconlist.h"
#include "solve/listfreq.h"
#include "solve/lsqcommon.h"
#include "solve/energydist.h"
#include "solve/modeanalysis.h"
#include "solve/solvemodes.h"
#include "solve/symeigen.h"

#include <cmath>
#include <cstddef>
#include <cstdio>
#include <cstring>

namespace {

// Progress line 3 and the yield, only outside the step-by-step refinements.
void progress(const char* line3)
{
    if (ModelData.refineMode < 2)
        progresspoint(nullptr, nullptr, line3);
}

// The observation at position m (1-based) of the current species and configuration, or null.
ObservedFreq* observation(int32_t m)
{
    ModelDataBlock& md = ModelData;
    const int c = md.currentIsoConfig;
    SpeciesRecord& s = md.species[md.speciesDone - 1];
    if (s.fobs[c] == nullptr || m < 1 || m > s.obsCount[c] || m > s.obsCapacity[c])
        return nullptr;
    return &s.fobs[c][m - 1];
}

void adddeviation(double o, double d, bool withRatio, double f)
{
    ModelDataBlock& md = ModelData;
    if (lsqResiduals != nullptr)
        lsqResiduals->frequencies.push_back(f - o);
    const int c = md.currentIsoConfig;
    md.devCount += 1;
    md.devCountByConfig[c] += 1;
    md.devSum += d;
    md.devRelSum += d / o;
    md.devSqSum += d * d;
    md.devSqSumByConfig[c] += d * d;
    if (withRatio)
        md.freqRatioSum += o / f;
}

// Mode K (1-based) enters the listing order: descending by frequency, in front of an equal
// one, within the species (from its first mode F0) or over the whole pass.
void insertinorder(int32_t K, int32_t F0, double f)
{
    ModelDataBlock& md = ModelData;
    const int c = md.currentIsoConfig;
    int32_t* order = md.modeOrder[c];
    const double* freq = md.modeFreq[c];
    if (K == 1) {
        order[0] = 1;
        return;
    }
    const int32_t S = md.sortModes ? 1 : F0;
    int32_t pos = K;
    for (int32_t i = S; i <= K - 1; ++i)
        if (f >= freq[order[i - 1] - 1]) {
            pos = i;
            break;
        }
    for (int32_t i = K - 1; i >= pos; --i)
        order[i] = order[i - 1];
    order[pos - 1] = K;
}

void writelabel(int32_t K)
{
    ModelDataBlock& md = ModelData;
    char* label = md.modeSpeciesLabel[K - 1];
    std::memset(label, 0, 6);
    for (int i = 0; i < 3 && md.speciesName[i] != '\0'; ++i)
        label[i] = md.speciesName[i];
    label[3] = md.paritySuffix[0]; // the four characters of the suffix are the same
    label[4] = '\0';
}

// Whether the derivative of row i (1-based) is halved: the valence and interaction rows
// always, the Urey-Bradley f, f' and kappa rows (those between them) while polyhedra exist.
bool halvedrow(int32_t i)
{
    const ModelDataBlock& md = ModelData;
    return i <= md.valenceFconCount || i > md.fconCount || md.ubPolyhedronCount != 0;
}

// The mode's frequency from its eigenvalue: a negative eigenvalue gives 0, never NaN.
double frequencyof(double lambda)
{
    return lambda > 0.0 ? kFreqPerRootEigenvalue * std::sqrt(lambda) : 0.0;
}

bool modeisanalysed()
{
    const ModelDataBlock& md = ModelData;
    if (md.refineMode == 3)
        return true;
    return !md.frequenciesOnly && !(md.refineMode == 2 && !AppState.finalPass && lsqConverged != 1);
}

// Step 18 for a mode without the detailed analysis.
void notanalysed(int32_t K)
{
    ModelDataBlock& md = ModelData;
    const int c = md.currentIsoConfig;
    md.modeIrIntensity[c][K - 1] = 0.0;
    md.modeRamanIntensity[c][K - 1] = 0.0;
    md.modeDepolRatio[c][K - 1] = kNotAnalysedDepolarisation;
    if (md.nrvsEnabled && md.modeNrvsFactor[c] != nullptr)
        for (int j = 0; j < kSpecComponents; ++j)
            md.modeNrvsFactor[c][static_cast<std::size_t>(K - 1) * kSpecComponents + j] = 0.0;
}

bool secularequation()
{
    ModelDataBlock& md = ModelData;
    if (checkabort())
        return false;
    // The eigen routine cannot stop halfway: the line says what the wait is for, and a large
    // problem is solved beside the points of the progress window, which goes on answering.
    const char* name = md.speciesName;
    while (*name == ' ')
        ++name; // the names stand right-aligned in their table
    char line3[sizeof md.progressLine3];
    std::snprintf(line3, sizeof line3, "Solving species %.4s: %d coordinates", name,
                  md.speciesCoordCount);
    progress(line3);
    int32_t code = 0;
    const auto solve = [&code] {
        ModelDataBlock& m = ModelData;
        code = solvesecular(m.speciesCoordCount, m.speciesFMatrix, m.speciesGMatrix,
                            m.speciesEigenValues, m.eigenWork);
    };
    if (md.speciesCoordCount >= watchedsolveorder()) {
        if (awaitwork(CalcStep::Solve, md.speciesCoordCount, solve))
            return false;
    } else {
        solve();
    }
    if (code != 0) {
        errormessage("feigen failed - error no. %d", code);
        return false;
    }
    if (checkabort())
        return false;
    progress("Calculating atomic motions");
    return true;
}

} // namespace

double modequantum(double f)
{
    double q = kEnergyPerWavenumber * f;
    if (ModelData.energyNormalization == 0)
        q *= ModelData.primaryAtomCount / kAtomsOfNormalisation;
    return q;
}

void addlsqsums(double o, double q)
{
    ModelDataBlock& md = ModelData;
    const int32_t total = md.fconTotal;
    const double s2 = md.dispScale * md.dispScale;
    double qo = modequantum(o);
    const double ratio = (md.modeEnergy / s2) / q;
    if (std::fabs(ratio - 1.0) >= kEnergyRatioTolerance && !AppState.finalPass &&
        md.listingFile != nullptr)
        std::fprintf(md.listingFile, "\n *** CALCULATED ENERGY RATIO = %8.3f\n", ratio);
    qo *= ratio;

    // The held constants take their energy out of the observation, each at its value where
    // the calculation reads it.
    for (int32_t i = 1; i <= total; ++i) {
        if (!halvedrow(i))
            continue;
        md.lsqDeriv[i - 1] *= 0.5;
        if (md.lsqFconCount != total && md.fconInfo[i - 1].lsq == 0)
            qo -= fconrowvalue(i) * md.lsqDeriv[i - 1] / s2;
    }

    const double y = s2 * qo;
    md.lsqSumObs += y;
    md.lsqObsCount += 1;
    for (int32_t i = 1; i <= total; ++i) {
        const int32_t k = md.fconInfo[i - 1].lsq;
        if (k == 0)
            continue;
        const double di = md.lsqDeriv[i - 1];
        md.lsqSumDeriv[k - 1] += di;
        md.lsqSumProduct[k - 1] += di * y;
        for (int32_t j = 1; j <= i; ++j) {
            const int32_t l = md.fconInfo[j - 1].lsq;
            if (l != 0)
                md.lsqNormalMatrix[static_cast<std::size_t>(k - 1) * md.lsqFconCount + l - 1] +=
                    md.lsqDeriv[j - 1] * di;
        }
    }
}

bool solvespecies()
{
    ModelDataBlock& md = ModelData;
    const int c = md.currentIsoConfig;
    const int32_t n = md.speciesCoordCount;
    if (!secularequation())
        return false;
    if (md.fconEnergySum != nullptr)
        std::memset(md.fconEnergySum, 0, sizeof(double) * static_cast<std::size_t>(md.fconTotal));
    const int32_t F0 = md.modeCount + 1;
    const SpeciesRecord& species = md.species[md.speciesDone - 1];
    const EnergyDistributionPlan energyPlan;

    for (int32_t m = 1; m <= n; ++m) {
        md.matchDistance = kNoMatchDistance;
        if (calcpoint(CalcStep::Modes, m - 1, n))
            return false;
        if (md.speciesTableDegeneracy != md.speciesDegeneracy && m % 2 == 0)
            continue; // the partner of a complex-conjugate pair
        if (checkabort())
            return false;
        bool analysed = modeisanalysed();
        const double f = frequencyof(md.speciesEigenValues[m - 1]);
        md.speciesEigenValues[m - 1] = f;
        const double q = modequantum(f);

        ObservedFreq* obs = observation(m);
        bool counted = false;
        if (f < kZeroModeFrequency && obs != nullptr && obs->lsq > 0) {
            if (md.obsFreqCount != 0) {
                if (obs->observed != 0.0) {
                    adddeviation(obs->observed, obs->observed, false, f);
                    counted = true;
                }
                if (AppState.finalPass && md.listingFile != nullptr)
                    std::fprintf(md.listingFile,
                                 "\n ####  EIGENVALUE %d GIVES FREQUENCY LESS THAN 0.1\n", m);
            }
            analysed = false;
        }
        if (md.modeDisplacement != nullptr)
            std::memset(md.modeDisplacement, 0,
                        sizeof(double) * 3 * static_cast<std::size_t>(md.primaryAtomCount));
        if (analysed) {
            analysemode(m, md.modeCount + 1, q);
            md.modeEnergy *= 0.5;
        }
        // The mode list holds nzxyz entries, the mode positions of the displacement file one
        // per Cartesian coordinate: species whose coordinates overlap can offer more modes.
        const int32_t capacity = md.cartCoordCount > 0 && md.cartCoordCount < md.nzxyz
                                     ? md.cartCoordCount
                                     : md.nzxyz;
        if (md.modeCount >= capacity) {
            errormessage("Too many total modes - fatal error");
            return false;
        }
        const int32_t K = ++md.modeCount;
        writelabel(K);
        // Every mode position of the list holds its calculated wavenumber, observed or not: the
        // observed-wavenumber editor shows it beside each mode.
        if (species.fobs[c] != nullptr && m <= species.obsCapacity[c]) {
            species.fobs[c][m - 1].modeIndex = K - 1;
            species.fobs[c][m - 1].calculated = f;
        }
        md.modeFreq[c][K - 1] = f;
        insertinorder(K, F0, f);
        const double o = (md.obsFreqCount != 0 && obs != nullptr && obs->lsq >= 1) ? obs->observed
                                                                                   : 0.0;
        md.modeObsFreq[c][K - 1] = o;
        md.modeSpecies[K - 1] = md.speciesDone;
        if (o >= kMinObservedFrequency && !counted)
            adddeviation(o, std::fabs(o - f), true, f);
        if (analysed) {
            storemodeintensities(K);
            if (o >= kMinObservedFrequency && md.refineMode != 0)
                addlsqsums(o, q);
            writemodeoutputs(m, K);
        } else {
            notanalysed(K);
        }
    }
    writespeciessummary();
    return true;
}
