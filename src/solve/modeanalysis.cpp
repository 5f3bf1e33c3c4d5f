// Cartesian displacements of a normal mode, their energy scaling, the isotope matching and
// the mode's displacement-file record and modes-file lines.
#include "solve/modeanalysis.h"

#include "base/appstate.h"
#include "base/modeldata.h"
#include "model/mdsfile.h"
#include "solve/solvespecies.h"

#include <cmath>
#include <cstdio>
#include <cstring>
#include <string>

namespace {

// Mass of primary atom a (1-based), amu; 1 when the atom has no type.
double atommass(int32_t a)
{
    const GeneratedAtom& g = genat[a - 1];
    if (atomTypes == nullptr || g.typeIndex < 1 || g.typeIndex > ModelData.atomTypeCount)
        return 1.0;
    return atomTypes[g.typeIndex - 1].mass;
}

// What each atom's share of the raw displacement is divided by.
double displacementweight(int32_t a)
{
    switch (ModelData.displacementKind) {
    case 0:
        return atommass(a);
    case 1:
        return std::sqrt(atommass(a));
    default:
        return 1.0;
    }
}

bool severalconfigurations()
{
    return ModelData.isoConfigCount > 1 && ModelData.refModeDisplacements != nullptr;
}

// The reference block of mode K, or null when K lies outside the reference store.
double* referenceblock(int32_t K)
{
    if (!severalconfigurations() || K < 1 || K > ModelData.nzxyz)
        return nullptr;
    return ModelData.refModeDisplacements[K - 1];
}

} // namespace

void rawdisplacement(int32_t m, double* d)
{
    const ModelDataBlock& md = ModelData;
    const int32_t n = md.speciesCoordCount, n3 = md.cartCoordCount;
    for (int32_t c = 0; c < n3; ++c)
        d[c] = 0.0;
    for (int32_t j = 0; j < n; ++j) {
        const double l = md.eigenWork[static_cast<int64_t>(j) * n + m - 1];
        const double* u = md.symCoordRows + static_cast<int64_t>(j) * n3;
        for (int32_t c = 0; c < n3; ++c)
            d[c] += u[c] * l;
    }
    for (int32_t c = 0; c < n3; ++c)
        d[c] /= displacementweight(c / 3 + 1);
}

double displacementenergy(const double* d, int32_t n3, const double* packedF)
{
    double total = 0.0;
    for (int32_t r = 0; r < n3; ++r) {
        if (std::fabs(d[r]) < kEnergyComponentFloor)
            continue;
        const double* row = packedF + static_cast<int64_t>(r) * (r + 1) / 2;
        double s = 0.0;
        for (int32_t c = 0; c < r; ++c)
            if (std::fabs(d[c]) >= kEnergyComponentFloor)
                s += d[c] * row[c];
        total += d[r] * (2.0 * s + d[r] * row[r]);
    }
    return 0.5 * total;
}

bool modedisplacements(int32_t m, double f, double q, int32_t K)
{
    ModelDataBlock& md = ModelData;
    const int32_t n3 = md.cartCoordCount;
    double* d = md.modeDisplacement;
    bool moving = false;
    if (f > kZeroModeFrequency) {
        rawdisplacement(m, d);
        const double v = displacementenergy(d, n3, md.cartFMatrix);
        moving = v > 0.0 && q > 0.0 && md.dispScale != 0.0;
        const double sc = moving ? md.dispScale * std::sqrt(q / v) : 0.0;
        for (int32_t c = 0; c < n3; ++c)
            d[c] = moving ? d[c] * sc : 0.0;
    } else {
        for (int32_t c = 0; c < n3; ++c)
            d[c] = 0.0;
    }
    if (severalconfigurations()) {
        if (md.currentIsoConfig == 0) {
            if (double* ref = referenceblock(K))
                std::memcpy(ref, d, sizeof(double) * static_cast<size_t>(n3));
        } else {
            md.matchDistance = kNoMatchDistance;
            matchisotopemode(K);
        }
    }
    return moving;
}

void matchisotopemode(int32_t K)
{
    ModelDataBlock& md = ModelData;
    if (!severalconfigurations() || md.matchedRefMode == nullptr || K < 1 || K > md.nzxyz)
        return;
    const int32_t n3 = md.cartCoordCount;
    const double* d = md.modeDisplacement;
    const int32_t refs = md.configModeCount[0] < md.nzxyz ? md.configModeCount[0] : md.nzxyz;
    for (int32_t k = 0; k < refs; ++k) {
        const double* ref = md.refModeDisplacements[k];
        for (double sign : {-1.0, 1.0}) {
            double dist = 0.0;
            for (int32_t c = 0; c < n3; ++c) {
                const double e = sign * d[c] - ref[c];
                dist += e * e;
            }
            if (dist < md.matchDistance) {
                md.matchDistance = dist;
                md.matchedRefMode[K - 1] = k;
            }
        }
    }
}

void writemoderecord(int32_t K, double depol)
{
    ModelDataBlock& md = ModelData;
    FILE* f = AppState.scratchFile;
    if (f == nullptr || md.modePositions == nullptr || K < 1 || K > md.cartCoordCount)
        return;
    const int c = md.currentIsoConfig;
    MdsModeHead head;
    std::memcpy(head.label, md.speciesName, 3);
    head.label[3] = md.paritySuffix[0] != '\0' ? md.paritySuffix[0] : ' '; // g, u or a blank
    head.frequency = md.modeFreq[c][K - 1];
    head.irIntensity = md.modeIrIntensity[c][K - 1];
    head.ramanIntensity = md.modeRamanIntensity[c][K - 1];
    head.depolarisation = depol;
    head.position = static_cast<int64_t>(ftello(f));
    md.modePositions[K - 1] = head.position;
    std::string bytes;
    appendmdsmode(bytes, head, md.modeDisplacement, md.primaryAtomCount);
    std::fwrite(bytes.data(), 1, bytes.size(), f);
}

void writemodesfilelines(int32_t K)
{
    const ModelDataBlock& md = ModelData;
    FILE* f = md.modesFile;
    if (f == nullptr || K < 1)
        return;
    const int c = md.currentIsoConfig;
    std::fprintf(f, "%4d%-4.4s%4d%13.5E%13.5E%13.5E%13.5E\n", K, md.modeSpeciesLabel[K - 1],
                 md.modeSpecies[K - 1], md.modeFreq[c][K - 1], md.modeIrIntensity[c][K - 1],
                 md.modeRamanIntensity[c][K - 1], md.modeDepolRatio[c][K - 1]);
    for (int32_t a = 0; a < md.primaryAtomCount; ++a) {
        const double* d = md.modeDisplacement + 3 * static_cast<int64_t>(a);
        for (int j = 0; j < 3; ++j) {
            double v = 0.0;
            for (int k = 0; k < 3; ++k)
                v += d[k] * md.reciprocalMatrix[k][j];
            std::fprintf(f, " %13.4E", v);
        }
        std::fprintf(f, " %13.4E\n", std::sqrt(d[0] * d[0] + d[1] * d[1] + d[2] * d[2]));
    }
}
