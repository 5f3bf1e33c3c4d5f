// Preparation, point spacing, listing lines and point buffer of the refinement on NRVS
// intensities.
#include "solve/lsqnrvs.h"

#include "base/modeldata.h"
#include "model/nrvsobs.h"
#include "platform/msgservice.h"
#include "solve/nrvsspectrum.h"
#include "solve/spectrumfuncs.h"

#include <string>

namespace {

// The spectrum-kind index under which the NRVS observed points are stored.
constexpr int kNrvsKind = 2;
// Observed points below this (cm-1) at the end of the list are padding.
constexpr double kLowestPoint = 0.01;

} // namespace

bool nrvspointspacing()
{
    const ModelDataBlock& m = ModelData;
    const int c = m.currentIsoConfig;
    const double* x = m.obsSpecX[c][kNrvsKind];
    // A null point array counts as no points.
    const int32_t n = x != nullptr ? m.obsSpecXCount[c][kNrvsKind] : 0;
    if (n < 1) {
        showmessage("No observed frequencies for average or orientations", kCaptionMessage);
        return false;
    }
    int32_t i = n - 1;
    // Only trailing points below the limit are skipped; low points earlier in the list still
    // count.
    while (i >= 0 && x[i] < kLowestPoint)
        --i;
    if (i < 1) {
        showmessage("The NRVS refinement needs at least two observed NRVS points of 0.01 cm-1 "
                    "or more.",
                    kCaptionMessage);
        return false;
    }
    // For example, with i = 4 (five usable points), x[0] = 100 and x[3] = 130, the spacing is 30 /
    // 4 = 7.5 cm-1.
    nrvsParams.pointSpacing = (x[i - 1] - x[0]) / i;
    return true;
}

bool nrvsrefineprepare()
{
    // The orientations, line norm and observed areas are prepared before the active-atom check, so
    // they are done even when the run is then refused.
    prepnrvsorientations();
    nrvslinenorm();
    nrvsobsarea();
    if (ModelData.nrvsActiveAtomCount < 1) {
        showmessage("There is no NRVS-active atom (element " +
                        std::to_string(nrvsParams.activeType) +
                        ") in the structure: the NRVS intensities cannot be refined.",
                    kCaptionMessage);
        return false;
    }
    return nrvspointspacing();
}

void writenrvsrefinelimits(FILE* out)
{
    if (out == nullptr)
        return;
    const ModelDataBlock& m = ModelData;
    std::fprintf(out, " NRVS frequency limits (cm-1) - low: %8.1f;   high: %8.1f;\n\n",
                 nrvsParams.lowFreqLimit, nrvsParams.highFreqLimit);
    if (!m.nrvsRefineOrientations)
        return;
    static const char* const kNames[kSpecComponents] = {" Average", "  x", "  y", "  z"};
    std::string line = " Using orientations:  ";
    for (int j = 0; j < kSpecComponents; ++j)
        if (nrvsOrientations[m.currentIsoConfig][j].lsq != 0 &&
            m.obsSpecYCount[0][kNrvsKind][j] > 0)
            line += kNames[j];
    std::fprintf(out, "%s\n\n", line.c_str());
}

bool nrvsrefinebuffer()
{
    return allocnrvspoints() != nullptr;
}

void nrvsrefinerelease()
{
    freenrvspoints();
}
