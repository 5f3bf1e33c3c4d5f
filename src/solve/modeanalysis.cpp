// Cartesian displacements of a normal mode, their energy scaling, the isotope matching and
// the mode's displacement-file record and modes-file lines.
#include "solve/modeanalysis.h"

#include "base/appstate.h"
#include "base/modeldata.h"
#include "base/numbertext.h"
#include "model/mdsfile.h"
#include "model/symrowfactors.h"
#include "solve/blas.h"
#include "solve/solvespecies.h"
#include "solve/symrowproducts.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <new>
#include <string>
#include <vector>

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
    const ModelDataBlock& md = ModelData;
    double v = 0.0;
    if (f > kZeroModeFrequency) {
        rawdisplacement(m, md.modeDisplacement);
        v = displacementenergy(md.modeDisplacement, md.cartCoordCount, md.cartFMatrix);
    }
    return scaledisplacement(f, q, v, K);
}

bool scaledisplacement(double f, double q, double v, int32_t K)
{
    ModelDataBlock& md = ModelData;
    const int32_t n3 = md.cartCoordCount;
    double* d = md.modeDisplacement;
    bool moving = false;
    if (f > kZeroModeFrequency) {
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

// ---------------------------------------------------------------------------
// ALL MODES OF A SPECIES AT ONCE
// ---------------------------------------------------------------------------

namespace {

// Modes whose energies are formed together, so that each force-matrix element read serves
// all of them.
constexpr int kEnergyBlock = 8;

// Modes whose displacements are formed by one product: few enough that the mode loop's
// progress points (one a mode) stay close together, enough for the product to run at speed.
constexpr int32_t kModeBlock = 64;

// What speciesdisplacements prepared for the species, and the block of modes formed last.
struct SpeciesBlock {
    int32_t n = 0, n3 = 0;
    const double* vectors = nullptr;
    const double* rows = nullptr;
    const SymRowFactors* factors = nullptr;
    SparseRows forces;
    int32_t first = 0, count = 0;          // the modes of the block, 0-based
    const double* displacements = nullptr; // count x n3, mode by mode
    const double* energies = nullptr;      // count
};

SpeciesBlock block;

// The potential energies 1/2 d'^T F d' of the n rows d of d (n x n3), d' being d without the
// components below kEnergyComponentFloor.
void blockenergies(int32_t n, int32_t n3, const double* d, const SparseRows& forces,
                   double* energies)
{
    const size_t cols = static_cast<size_t>(n3);
    std::vector<double> b(cols * kEnergyBlock), y(kEnergyBlock);
    for (int32_t m0 = 0; m0 < n; m0 += kEnergyBlock) {
        const int count = std::min<int32_t>(kEnergyBlock, n - m0);
        std::fill(b.begin(), b.end(), 0.0);
        for (int i = 0; i < count; ++i) {
            const double* row = d + static_cast<size_t>(m0 + i) * cols;
            for (size_t c = 0; c < cols; ++c)
                if (std::fabs(row[c]) >= kEnergyComponentFloor)
                    b[c * kEnergyBlock + static_cast<size_t>(i)] = row[c];
        }
        double total[kEnergyBlock] = {};
        for (size_t r = 0; r < cols; ++r) {
            const double* br = b.data() + r * kEnergyBlock;
            double sum[kEnergyBlock] = {};
            for (int64_t e = forces.start[r]; e < forces.start[r + 1]; ++e) {
                const double x = forces.value[static_cast<size_t>(e)];
                const double* bc =
                    &b[static_cast<size_t>(forces.column[static_cast<size_t>(e)]) * kEnergyBlock];
                for (int i = 0; i < kEnergyBlock; ++i)
                    sum[i] += x * bc[i];
            }
            for (int i = 0; i < kEnergyBlock; ++i)
                total[i] += br[i] * sum[i];
        }
        for (int i = 0; i < count; ++i)
            energies[m0 + i] = 0.5 * total[i];
    }
}

// Forms the raw displacements and energies of the block of kModeBlock modes from `first`.
bool formmodeblock(int32_t first)
{
    SpeciesBlock& b = block;
    const int32_t n = b.n, n3 = b.n3, count = std::min(kModeBlock, n - first);
    const size_t cols = static_cast<size_t>(n3), width = static_cast<size_t>(count);
    double* d = workarray(WorkSlot::Displacements, width * cols);
    double* e = workarray(WorkSlot::Energies, width);
    double* l = workarray(WorkSlot::ModeVectors, static_cast<size_t>(n) * width);
    if (d == nullptr || e == nullptr || l == nullptr)
        return false;
    // The block's eigenvectors (columns of L) side by side.
    for (size_t j = 0; j < static_cast<size_t>(n); ++j)
        std::copy(b.vectors + j * static_cast<size_t>(n) + first,
                  b.vectors + j * static_cast<size_t>(n) + first + count, l + j * width);
    // D = L' U: row i of D is the sum over j of L[j][i] U[j], the raw displacement of mode
    // first + i; through the rows' factors when they have them.
    if (b.factors == nullptr || !combinerows(*b.factors, count, l, d))
        rowmajorproduct(true, false, count, n3, n, l, b.rows, d);
    for (int32_t c = 0; c < n3; ++c) {
        const double w = displacementweight(c / 3 + 1);
        for (size_t i = 0; i < width; ++i)
            d[i * cols + static_cast<size_t>(c)] /= w;
    }
    blockenergies(count, n3, d, b.forces, e);
    b.first = first;
    b.count = count;
    b.displacements = d;
    b.energies = e;
    return true;
}

} // namespace

bool speciesdisplacements()
{
    const ModelDataBlock& md = ModelData;
    block = SpeciesBlock{};
    const int32_t n = md.speciesCoordCount, n3 = md.cartCoordCount;
    if (n <= 0 || n3 <= 0 || md.eigenWork == nullptr || md.symCoordRows == nullptr ||
        md.cartFMatrix == nullptr || genat == nullptr)
        return false;
    try {
        unpackforces(n3, md.cartFMatrix, block.forces);
    } catch (const std::bad_alloc&) {
        block = SpeciesBlock{};
        return false;
    }
    block.n = n;
    block.n3 = n3;
    block.vectors = md.eigenWork;
    block.rows = md.symCoordRows;
    block.factors = symrowfactors(md.speciesDone, n, n3, md.symCoordRows);
    return true;
}

bool speciesmodedisplacements(int32_t m, double f, double q, int32_t K)
{
    const ModelDataBlock& md = ModelData;
    SpeciesBlock& b = block;
    if (b.n == 0 || b.n != md.speciesCoordCount || b.n3 != md.cartCoordCount ||
        b.vectors != md.eigenWork || b.rows != md.symCoordRows || m < 1 || m > b.n)
        return modedisplacements(m, f, q, K);
    double v = 0.0;
    if (f > kZeroModeFrequency) {
        if ((m - 1 < b.first || m - 1 >= b.first + b.count) &&
            !formmodeblock((m - 1) / kModeBlock * kModeBlock))
            return modedisplacements(m, f, q, K);
        const double* row = b.displacements + static_cast<size_t>(m - 1 - b.first) * b.n3;
        std::copy(row, row + b.n3, md.modeDisplacement);
        v = b.energies[m - 1 - b.first];
    }
    return scaledisplacement(f, q, v, K);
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
    static thread_local std::string bytes; // kept between modes for its capacity
    bytes.clear();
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
    // The mode's line, then one atom a line, the lines leaving in large pieces.
    TextWriter out(f);
    out.integer(K, 4);
    const char* label = md.modeSpeciesLabel[K - 1]; // at most 4 characters, left-aligned in 4
    const std::size_t length = strnlen(label, 4);
    out.text(label, length);
    out.text("    ", 4 - length);
    out.integer(md.modeSpecies[K - 1], 4);
    for (const double v : {md.modeFreq[c][K - 1], md.modeIrIntensity[c][K - 1],
                           md.modeRamanIntensity[c][K - 1], md.modeDepolRatio[c][K - 1]})
        out.scientific(v, 13, 5);
    out.text('\n');
    for (int32_t a = 0; a < md.primaryAtomCount; ++a) {
        const double* d = md.modeDisplacement + 3 * static_cast<int64_t>(a);
        for (int j = 0; j < 3; ++j) {
            double v = 0.0;
            for (int k = 0; k < 3; ++k)
                v += d[k] * md.reciprocalMatrix[k][j];
            out.text(' ');
            out.scientific(v, 13, 4);
        }
        out.text(' ');
        out.scientific(std::sqrt(d[0] * d[0] + d[1] * d[1] + d[2] * d[2]), 13, 4);
        out.text('\n');
    }
}
