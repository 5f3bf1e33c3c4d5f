// Writing the Molekel animation file: "$MKL", the "$COORD" block, then "$FREQ" with the modes
// from the lowest frequency up, three to a block, each read back from the displacement file.
#include "solve/molekel.h"

#include "base/appstate.h"
#include "base/modeldata.h"
#include "base/strutil.h"
#include "platform/filechooserhook.h"
#include "platform/msgservice.h"
#include "platform/safesave.h"
#include "solve/meansquares.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <vector>

namespace {

constexpr int kModesPerBlock = 3;
constexpr int kAtomicNumberModulus = 100; // type numbers above 100 mark variants of an element

// The species label of mode K (1-based) without any blank.
std::string compactlabel(int32_t K)
{
    // The buffer is zeroed first, so a missing species-label table gives an empty label rather
    // than leftover bytes.
    char label[16] = {};
    if (ModelData.modeSpeciesLabel != nullptr)
        std::memcpy(label, ModelData.modeSpeciesLabel[K - 1], sizeof ModelData.modeSpeciesLabel[0]);
    trimblanks(label, 1, 1, 1, 12);
    return label;
}

// Writes the whole file body. It calls readmodevectors for each mode, which overwrites
// atomVectors, so writemolekelto has to put the shown vectors back afterwards.
bool writeblocks(FILE* f)
{
    const ModelDataBlock& m = ModelData;
    const int c = m.currentIsoConfig;
    const int32_t atoms = m.primaryAtomCount;
    std::fprintf(f, "$MKL\n$COORD\n");
    // The type modulo 100 goes in the first column, so a type of 126 is written as 26.
    for (int32_t a = 0; a < atoms; ++a)
        std::fprintf(f, "%3d  %12.6f %12.6f %12.6f\n", genat[a].type % kAtomicNumberModulus,
                     genat[a].pos[0], genat[a].pos[1], genat[a].pos[2]);
    std::fprintf(f, "$END\n\n$FREQ\n");
    std::vector<double> buffer(static_cast<size_t>(atoms) * 3 * kModesPerBlock, 0.0);
    // k counts positions in modeOrder from modeCount down, three at a time. For example, seven
    // modes give the blocks at positions 7,6,5, then 4,3,2, then 1.
    for (int32_t k = m.modeCount; k >= 1; k -= kModesPerBlock) {
        int32_t modes[kModesPerBlock];
        int n = 0;
        // The k - j >= 1 test cuts the last block short when modeCount is not a multiple of three.
        for (int j = 0; j < kModesPerBlock && k - j >= 1; ++j)
            modes[n++] = m.modeOrder[c][k - j - 1];
        for (int j = 0; j < n; ++j)
            std::fprintf(f, "  %s", compactlabel(modes[j]).c_str());
        std::fprintf(f, "\n");
        for (int j = 0; j < n; ++j)
            std::fprintf(f, " %7.1f", m.modeFreq[c][modes[j] - 1]);
        std::fprintf(f, "\n");
        // Every mode of the block is read before any row is printed, because each output row holds
        // one atom's displacements across all modes of the block.
        for (int j = 0; j < n; ++j) {
            readmodevectors(modes[j] - 1); // zeros after "Mode selection failed"
            for (int32_t a = 0; a < atoms; ++a)
                for (int x = 0; x < 3; ++x)
                    buffer[(static_cast<size_t>(j) * atoms + a) * 3 + x] = atomVectors[a].d[x];
        }
        for (int32_t a = 0; a < atoms; ++a) {
            for (int j = 0; j < n; ++j) {
                const double* d = &buffer[(static_cast<size_t>(j) * atoms + a) * 3];
                // Every displacement is multiplied by the same atomPlotScale, so the relative
                // sizes of the modes stay as read.
                std::fprintf(f, "%g  %g  %g  ", d[0] * m.atomPlotScale, d[1] * m.atomPlotScale,
                             d[2] * m.atomPlotScale);
            }
            std::fprintf(f, "\n");
        }
    }
    std::fprintf(f, "$END\n\n");
    return true;
}

} // namespace

bool writemolekelto(const std::string& path)
{
    const ModelDataBlock& m = ModelData;
    // These checks cover the arrays that writeblocks indexes for the current isotope
    // configuration.
    if (!m.modesLoaded || atomVectors == nullptr || m.modeOrder[m.currentIsoConfig] == nullptr ||
        m.modeFreq[m.currentIsoConfig] == nullptr) {
        showmessage("No modes file loaded", kCaptionError);
        return false;
    }
    // The atoms window keeps showing its selected mode: the vectors read here are put back.
    const int32_t total = m.primaryAtomCount + m.secondaryAtomCount;
    // The snapshot covers primary and secondary atoms. It is copied back whether or not the save
    // succeeded, so a failed save also leaves the display unchanged.
    const std::vector<AtomVector> shown(atomVectors, atomVectors + total);
    const SaveResult saved = safesave(path, writeblocks);
    std::copy(shown.begin(), shown.end(), atomVectors);
    if (!saved.ok()) {
        reportsavefailure(saved, "File open failed", "The Molekel file could not be written");
        return false;
    }
    return true;
}

bool writemolekelfile()
{
    if (!ModelData.modesLoaded) {
        showmessage("No modes file loaded", kCaptionError);
        return false;
    }
    std::string name = AppState.dataFileName;
    std::string path = AppState.lastDirectory;
    // A slash is added only to a non-empty directory that lacks one; an empty directory leaves a
    // bare file name.
    if (!path.empty() && path.back() != '/')
        path += '/';
    path += setextension(name.empty() ? std::string("kelnaro") : name, ".mkl");
    // choosefile may replace path. A false return is taken as Cancel, and nothing is written.
    if (!choosefile(ChooseMode::Save, "Save Molekel file (for animation)", "mkl",
                    "Molekel files (*.mkl)", path))
        return false;
    return writemolekelto(path);
}
