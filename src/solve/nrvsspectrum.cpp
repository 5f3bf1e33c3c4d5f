// The NRVS spectrum kernels: mode intensities, the calculated spectrum at the observed points
// with the scales of the observed spectra, and the weighted squared intensity deviations.
#include "solve/nrvsspectrum.h"

#include "base/modeldata.h"
#include "solve/lsqcommon.h"
#include "solve/spectrumfuncs.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

// The point buffer: calcnrvsspectrum fills its first nrvsParams.pointCount records, and
// nrvsPointCapacity records how many were allocated.
NrvsPoint* nrvsPoints = nullptr;
int32_t nrvsPointCapacity = 0;

namespace {

// The slot of the NRVS spectrum in the obsSpec arrays of each configuration.
constexpr int kNrvsKind = 2;
// Spare point records beyond the observed count.
constexpr int32_t kSparePoints = 20;
// An observed maximum or area at or below this gives the scale 1.0.
constexpr double kScaleFloor = 0.001;

// The observed component j of configuration c has a value at point i.
bool hasobserved(int c, int j, int32_t i)
{
    // Each component has its own y count, which can be shorter than the x count that sets the
    // points, so each index is checked here.
    return ModelData.obsSpecY[c][kNrvsKind][j] != nullptr &&
           i < ModelData.obsSpecYCount[c][kNrvsKind][j];
}

bool hasspectrum(int c, int j)
{
    return ModelData.obsSpecY[c][kNrvsKind][j] != nullptr &&
           ModelData.obsSpecYCount[c][kNrvsKind][j] > 0;
}

// Normalisation 0 divides the calculated maximum by the observed one; for example, 5 and 2 give
// 2.5. Normalisation 1 divides modeFactorSum by the observed area. Any other value leaves
// computedScale untouched.
void setscales(int c, const double calcMax[4], const double obsMax[4])
{
    for (int j = 0; j < kSpecComponents; ++j) {
        if (!hasspectrum(c, j))
            continue;
        NrvsOrientation& o = nrvsOrientations[c][j];
        if (nrvsParams.normalization == 0)
            o.computedScale = obsMax[j] > kScaleFloor ? calcMax[j] / obsMax[j] : 1.0;
        else if (nrvsParams.normalization == 1)
            o.computedScale = nrvsParams.obsArea[c][j] > kScaleFloor
                          ? nrvsParams.modeFactorSum[j] / nrvsParams.obsArea[c][j]
                          : 1.0;
    }
}

} // namespace

double nrvsmodefactor(int j, int32_t m, double* freq, int* skip)
{
    const ModelDataBlock& d = ModelData;
    const int c = d.currentIsoConfig;
    if (!d.nrvsEnabled || d.modeNrvsFactor[c] == nullptr || j < 0 || j >= kSpecComponents) {
        *skip = 1;
        return 0.0;
    }
    // Each mode has four factors, stored at 4*(m-1)+j for a 1-based m. The int64_t keeps the index
    // from overflowing on large mode counts.
    const double a = nrvsParams.lineNorm * d.modeNrvsFactor[c][4 * int64_t(m - 1) + j];
    *freq = d.modeFreq[c] != nullptr ? d.modeFreq[c][m - 1] : 0.0;
    *skip = *freq <= kSpectrumMinFrequency ? 1 : 0;
    return std::max(a, 0.0);
}

NrvsPoint* allocnrvspoints()
{
    freenrvspoints();
    const int c = ModelData.currentIsoConfig;
    // A negative observed count is treated as zero, and 20 spare records are always added.
    const int32_t n = std::max(ModelData.obsSpecXCount[c][kNrvsKind], 0) + kSparePoints;
    nrvsPoints = static_cast<NrvsPoint*>(std::calloc(static_cast<size_t>(n), sizeof(NrvsPoint)));
    // On failure the capacity is left at 0, so the next calcnrvsspectrum tries the allocation
    // again.
    nrvsPointCapacity = nrvsPoints != nullptr ? n : 0;
    return nrvsPoints;
}

void freenrvspoints()
{
    std::free(nrvsPoints);
    nrvsPoints = nullptr;
    nrvsPointCapacity = 0;
}

void calcnrvsspectrum()
{
    const ModelDataBlock& d = ModelData;
    const int c = d.currentIsoConfig;
    nrvsParams.pointCount = 0;
    const LineShape shape = nrvsshape();
    double calcMax[4] = {0, 0, 0, 0}, obsMax[4] = {0, 0, 0, 0};
    const double* x = d.obsSpecX[c][kNrvsKind];
    const int32_t count = x != nullptr ? d.obsSpecXCount[c][kNrvsKind] : 0;
    if (nrvsPoints == nullptr || nrvsPointCapacity < count + kSparePoints)
        allocnrvspoints(); // a buffer made for another configuration is too short
    const int32_t modes = d.configModeCount[c];
    const double* freq = d.modeFreq[c];
    const double* factor = d.modeNrvsFactor[c];
    for (int32_t i = 0; i < count; ++i) {
        // Points below lowFreqLimit are skipped, but the first point above highFreqLimit ends the
        // loop. The loop therefore relies on x being in ascending order.
        if (x[i] < nrvsParams.lowFreqLimit)
            continue;
        if (x[i] > nrvsParams.highFreqLimit)
            break;
        // When the buffer could not be allocated, pointCount stays 0.
        if (nrvsPoints == nullptr)
            break; // no memory: no points
        NrvsPoint p{};
        p.frequency = x[i];
        for (int j = 0; j < kSpecComponents; ++j) {
            p.obs[j] = hasobserved(c, j, i) ? d.obsSpecY[c][kNrvsKind][j][i] : 0.0;
            for (int32_t m = 0; freq != nullptr && factor != nullptr && m < modes; ++m) {
                // Each mode's intensity is clipped at zero, then spread by the line shape at the
                // distance between this point and the mode's frequency.
                const double a = std::max(nrvsParams.lineNorm * factor[4 * int64_t(m) + j], 0.0);
                p.calc[j] += a * shape.at(x[i] - freq[m]);
            }
        }
        nrvsPoints[nrvsParams.pointCount++] = p;
        // Only normalisation 0 reads these maxima, but they are gathered for both 0 and 1.
        if (nrvsParams.normalization < 2)
            for (int j = 0; j < kSpecComponents; ++j) {
                calcMax[j] = std::max(calcMax[j], p.calc[j]);
                obsMax[j] = std::max(obsMax[j], p.obs[j]);
            }
    }
    // This runs even with no points: zero maxima then give the scale 1.0 under normalisation 0.
    setscales(c, calcMax, obsMax);
}

void nrvsdeviations()
{
    const ModelDataBlock& d = ModelData;
    const int c = d.currentIsoConfig;
    // Without orientation refinement, only the average component (j = 0) enters the deviations.
    const int K = d.nrvsRefineOrientations ? kSpecComponents : 1;
    for (int32_t i = 0; nrvsPoints != nullptr && i < nrvsParams.pointCount; ++i) {
        for (int j = 0; j < K; ++j) {
            const NrvsOrientation& o = nrvsOrientations[c][j];
            if (d.nrvsRefineOrientations && o.lsq == 0)
                continue;
            if (!hasobserved(c, j, i))
                continue;
            // Normalisation 2 uses the fixed o.scale. The other normalisations use computedScale,
            // so calcnrvsspectrum must have run first.
            const double s = nrvsParams.normalization == 2 ? o.scale : o.computedScale;
            // For example, a spacing of 0.5, calc 3, scale 2 and obs 1 give dev = 0.5, so w is
            // 0.25 times nrvsDeviationFactor.
            const double dev = nrvsParams.pointSpacing *
                               (nrvsPoints[i].calc[j] - s * nrvsPoints[i].obs[j]);
            const double w = nrvsParams.nrvsDeviationFactor * dev * dev;
            if (lsqResiduals != nullptr)
                lsqResiduals->nrvs.push_back(
                    std::sqrt(std::max(nrvsParams.nrvsDeviationFactor, 0.0)) * dev);
            // These totals are only added to here; each call adds the current configuration's
            // terms to whatever they already hold.
            nrvsParams.avgSqDev += w;
            nrvsParams.avgSqDevBySpectrum[c][j] += w;
            ++nrvsParams.obsCount;
            ++nrvsParams.obsCountBySpectrum[c][j];
        }
    }
}
