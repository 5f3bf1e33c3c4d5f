// The species loop of one solution pass: isotope configurations with their masses put back on
// every exit, the Cartesian force matrix, the displacement-file header of a final pass, and per
// species the F and G blocks handed to the per-species solver.
#include "solve/calcmodes.h"

#include "base/appstate.h"
#include "base/keptblocks.h"
#include "base/modeldata.h"
#include "base/services.h"
#include "base/strutil.h"
#include "cryst/activities.h"
#include "model/calcfiles.h"
#include "model/calcprogress.h"
#include "model/cartfmatrix.h"
#include "model/symrowfactors.h"
#include "platform/msgservice.h"
#include "solve/blas.h"
#include "solve/cartconvert.h"
#include "solve/modeanalysis.h"
#include "solve/nrvsspectrum.h"
#include "solve/scratchstore.h"
#include "solve/solvespecies.h"
#include "solve/symeigen.h"
#include "solve/symrowproducts.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdio>
#include <cstring>
#include <new>
#include <string>
#include <vector>

namespace {

// Rows of F or G formed by one product between two progress points.
constexpr size_t kBlockRows = 64;

// F = U V (V = Fx U' formed), then G = (U diag(1/m)^1/2) (U diag(1/m)^1/2)', a block of rows at
// a time and of each only the lower triangle, mirrored so that both are exactly symmetric.
bool plainblocks(size_t rows, size_t cols, const double* u, const double* v,
                 const double* inverseMass, double* f, double* g, int64_t total)
{
    const int n = static_cast<int>(rows), n3 = static_cast<int>(cols);
    double* scaled = workarray(WorkSlot::Scaled, rows * cols);
    if (scaled == nullptr)
        return false;
    for (size_t c = 0; c < cols; ++c) {
        const double root = std::sqrt(inverseMass[c]);
        for (size_t j = 0; j < rows; ++j)
            scaled[j * cols + c] = u[j * cols + c] * root;
    }
    for (int pass = 0; pass < 2; ++pass) {
        double* out = pass == 0 ? f : g;
        for (size_t j0 = 0; j0 < rows; j0 += kBlockRows) {
            if (calcpoint(CalcStep::ForceBlocks,
                          (pass + 1) * static_cast<int64_t>(n) + static_cast<int64_t>(j0), total))
                return false;
            const int first = static_cast<int>(j0),
                      count = static_cast<int>(std::min(kBlockRows, rows - j0));
            if (pass == 0)
                rowmajorlowerrows(false, n, first, count, n3, u, v, out);
            else
                rowmajorlowerrows(true, n, first, count, n3, scaled, scaled, out);
        }
        mirrorlower(rows, out);
    }
    return true;
}

// The row of U' (rows long) that each non-zero element of the force matrix takes.
std::vector<const double*> takenrows(const SparseRows& forces, const double* ut, size_t rows)
{
    std::vector<const double*> taken(forces.column.size());
    for (size_t e = 0; e < taken.size(); ++e)
        taken[e] = ut + static_cast<size_t>(forces.column[e]) * rows;
    return taken;
}

// Columns of V a range of the factored blocks forms.
size_t rangewidth(size_t rows)
{
    constexpr size_t kRange = 512;
    return std::min(rows, kRange);
}

// With the factors of the symmetry rows F = S V and G = S (diag(1/m) U'), V = Fx U', a range of
// columns at a time: the rows of U' that a row of V takes stay in the cache over a range, and V
// needs only a range's memory, behind U' in the block the secular equation's work space takes
// next (fresh memory costs a trap into the system per page). A column of U' is scaled by 1/m as
// soon as the last row of V that takes it is formed, while it is still in the cache. Each
// element of F and G is the same sum as over whole rows.
bool factoredblocks(size_t rows, size_t cols, const SparseRows& forces, const double* inverseMass,
                    double* ut, double* v, double* f, double* g, const SymRowFactors& factors,
                    int64_t total)
{
    const size_t width = rangewidth(rows), ranges = (rows + width - 1) / width;
    const std::vector<const double*> taken = takenrows(forces, ut, rows);
    // Rows of U' by the row of V after which they are scaled (those no row takes, after the
    // first).
    std::vector<int64_t> scaleStart(cols + 1, 0), scaleRows(cols);
    {
        std::vector<int64_t> last(cols, 0);
        for (size_t r = 0; r < cols; ++r)
            for (int64_t e = forces.start[r]; e < forces.start[r + 1]; ++e)
                last[static_cast<size_t>(forces.column[static_cast<size_t>(e)])] =
                    static_cast<int64_t>(r);
        for (size_t c = 0; c < cols; ++c)
            ++scaleStart[static_cast<size_t>(last[c]) + 1];
        for (size_t r = 0; r < cols; ++r)
            scaleStart[r + 1] += scaleStart[r];
        std::vector<int64_t> fill(scaleStart.begin(), scaleStart.end() - 1);
        for (size_t c = 0; c < cols; ++c)
            scaleRows[static_cast<size_t>(fill[static_cast<size_t>(last[c])]++)] =
                static_cast<int64_t>(c);
    }
    // Progress: each range its share of the step's 3n rows, a third for each product.
    const int64_t n = static_cast<int64_t>(rows);
    for (size_t k = 0; k < ranges; ++k) {
        const size_t e0 = k * width, len = std::min(width, rows - e0);
        const int64_t begin = 3 * n * static_cast<int64_t>(k) / static_cast<int64_t>(ranges),
                      span = 3 * n * static_cast<int64_t>(k + 1) / static_cast<int64_t>(ranges) -
                             begin;
        int64_t passed = -1;
        for (size_t r = 0; r < cols; ++r) {
            const int64_t done = begin +
                                 static_cast<int64_t>(r) * (span / 3) / static_cast<int64_t>(cols);
            if (done > passed && calcpoint(CalcStep::ForceBlocks, passed = done, total))
                return false;
            const size_t t0 = static_cast<size_t>(forces.start[r]),
                         t1 = static_cast<size_t>(forces.start[r + 1]);
            sumrows(t1 - t0, forces.value.data() + t0, taken.data() + t0, len, v + r * width, e0);
            for (int64_t i = scaleStart[r]; i < scaleStart[r + 1]; ++i) {
                const size_t c = static_cast<size_t>(scaleRows[static_cast<size_t>(i)]);
                double* __restrict w = ut + c * rows + e0;
                for (size_t j = 0; j < len; ++j)
                    w[j] *= inverseMass[c];
            }
        }
        const ProductProgress forF{CalcStep::ForceBlocks, begin + span / 3, span / 3, total},
            forG{CalcStep::ForceBlocks, begin + 2 * (span / 3), span - 2 * (span / 3), total};
        if (!applyrows(factors, v, width, f + e0, rows, len, &forF) ||
            !applyrows(factors, ut + e0, rows, g + e0, rows, len, &forG))
            return false;
    }
    mirrorlower(rows, f);
    mirrorlower(rows, g);
    return true;
}

// ---------------------------------------------------------------------------
// ISOTOPE CONFIGURATIONS
// ---------------------------------------------------------------------------

// The masses of every atom type as they were before a configuration substituted some; they
// are put back when the configuration ends and, whatever way the pass is left, when the guard
// goes.
class MassGuard {
public:
    MassGuard() = default;
    MassGuard(const MassGuard&) = delete;
    MassGuard& operator=(const MassGuard&) = delete;
    ~MassGuard() { restore(); }

    // Substitutes the masses of configuration c (1 or 2).
    void substitute(int c)
    {
        restore();
        const ModelDataBlock& m = ModelData;
        saved_.assign(static_cast<std::size_t>(std::max(m.atomTypeCount, 0)), 0.0);
        for (int32_t i = 0; i < m.atomTypeCount; ++i)
            saved_[static_cast<std::size_t>(i)] = atomTypes[i].mass;
        active_ = true;
        const int pairs = std::min(std::max(m.isoPairCount[c - 1], 0), kIsoPairs);
        for (int t = 0; t < pairs; ++t) {
            const int32_t type = m.isoAtomType[c - 1][t];
            if (type <= 0)
                continue;
            for (int32_t i = 0; i < m.atomTypeCount; ++i)
                if (atomTypes[i].type == type)
                    atomTypes[i].mass = m.isoMass[c - 1][t];
        }
    }
    void restore()
    {
        if (!active_)
            return;
        const std::size_t count = std::min(saved_.size(),
                                           static_cast<std::size_t>(
                                               std::max(ModelData.atomTypeCount, 0)));
        for (std::size_t i = 0; i < count; ++i)
            atomTypes[i].mass = saved_[i];
        active_ = false;
    }

private:
    std::vector<double> saved_;
    bool active_ = false;
};

// ---------------------------------------------------------------------------
// SPECIES PASSES
// ---------------------------------------------------------------------------

int32_t configurationstocalculate()
{
    const ModelDataBlock& m = ModelData;
    if (m.refineMode == 1 || (m.refineMode == 3 && m.nrvsRefineOrientations))
        return 1;
    return std::min(std::max(m.isoConfigCount, 1), kIsoConfigs);
}

void resetpassstatistics()
{
    ModelDataBlock& m = ModelData;
    m.devCount = 0;
    m.devSum = m.devRelSum = m.devSqSum = m.freqRatioSum = 0.0;
    for (int c = 0; c < kIsoConfigs; ++c) {
        m.devCountByConfig[c] = 0;
        m.devSqSumByConfig[c] = 0.0;
    }
    nrvsParams.avgSqDev = 0.0;
    nrvsParams.obsCount = 0;
    std::memset(nrvsParams.avgSqDevBySpectrum, 0, sizeof nrvsParams.avgSqDevBySpectrum);
    std::memset(nrvsParams.obsCountBySpectrum, 0, sizeof nrvsParams.obsCountBySpectrum);
    std::memset(nrvsParams.modeFactorSum, 0, sizeof nrvsParams.modeFactorSum);
}

void clearlsqsums()
{
    ModelDataBlock& m = ModelData;
    const std::size_t total = static_cast<std::size_t>(std::max(m.fconTotal, 0));
    m.lsqSumObs = 0.0;
    m.lsqObsCount = 0;
    if (m.lsqSumDeriv != nullptr)
        std::fill(m.lsqSumDeriv, m.lsqSumDeriv + total, 0.0);
    if (m.lsqSumProduct != nullptr)
        std::fill(m.lsqSumProduct, m.lsqSumProduct + total, 0.0);
    if (m.lsqNormalMatrix != nullptr)
        std::fill(m.lsqNormalMatrix, m.lsqNormalMatrix + total * total, 0.0);
}

void setsuffix(const char* suffix)
{
    copyfield(ModelData.paritySuffix, sizeof ModelData.paritySuffix, suffix);
}

void speciesline(const SpeciesRecord& s, int32_t n)
{
    const ModelDataBlock& m = ModelData;
    std::string ir, raman;
    activitylists(ir, raman, m.speciesDone);
    if (m.speciesDegeneracy < 2) {
        std::fprintf(m.listingFile,
                     "  *** Species %s -- %d Modes. Activity Raman: %s  Activity IR: %s\n", s.name,
                     n, raman.c_str(), ir.c_str());
        return;
    }
    const int32_t shown = (s.representationDim != s.degeneracy && s.representationDim > 0)
                              ? n / s.representationDim
                              : n;
    std::fprintf(m.listingFile,
                 "  *** Species %s -- %d(x%d) Modes.  Activity Raman: %s  Activity IR: %s\n",
                 s.name, shown, s.representationDim, raman.c_str(), ir.c_str());
}

// One species of the pass; false when the pass must stop (the store is then closed).
bool onespecies()
{
    ModelDataBlock& m = ModelData;
    if (checkabort()) {
        scratchclose();
        return false;
    }
    if (m.refineMode < 2) {
        char line2[sizeof m.progressLine2];
        std::snprintf(line2, sizeof line2, "Doing species %d of %d", m.speciesDone,
                      m.cartSymSpeciesCount * (2 - m.acentric));
        progresspoint(nullptr, line2, "Now setting up equations");
    }
    if (m.speciesDone < 1 || m.speciesDone > kSpeciesSlots)
        return true;
    SpeciesRecord& s = m.species[m.speciesDone - 1];
    if (s.excluded != 0)
        return true;
    m.speciesTableIndex = s.tableIndex;
    m.speciesDegeneracy = m.speciesTableDegeneracy = s.degeneracy;
    if (s.representationDim != s.degeneracy)
        m.speciesDegeneracy = s.representationDim;
    copyfield(m.speciesName, sizeof m.speciesName, s.name);
    copyfield(m.speciesLabelTable[m.speciesDone - 1], sizeof m.speciesLabelTable[0], m.speciesName);
    const bool listing = AppState.finalPass && m.listingFile != nullptr;
    if (listing)
        std::fprintf(m.listingFile, "\n ********************************************\n\n");
    int32_t n = 0;
    const int64_t capacity = static_cast<int64_t>(std::max(m.maxSpeciesCoordCount, 1)) *
                             m.cartCoordCount;
    if (!scratchread(n, m.symCoordRows, capacity, m.cartCoordCount)) {
        errormessage("Scratch file read failed");
        scratchclose();
        return false;
    }
    m.speciesCoordCount = n;
    if (listing)
        speciesline(s, n);
    if (m.symmetryOnly || n == 0)
        return true;
    std::vector<double> inverseMass;
    try {
        inverseMass.assign(static_cast<std::size_t>(m.cartCoordCount), 0.0);
    } catch (const std::bad_alloc&) {
        inverseMass.clear();
    }
    bool ok = !inverseMass.empty() && inversemasses(m.cartCoordCount, inverseMass.data());
    if (ok &&
        !formspeciesblocks(n, m.cartCoordCount, m.symCoordRows, m.cartFMatrix, inverseMass.data(),
                           m.speciesFMatrix, m.speciesGMatrix,
                           symrowfactors(m.speciesDone, n, m.cartCoordCount, m.symCoordRows))) {
        if (!calchalted())
            errormessage("New allocation for the F and G matrices failed");
        ok = false;
    }
    ok = ok && secularworkkept(n) && solvespecies();
    if (!ok)
        scratchclose();
    return ok;
}

// The g pass and, for a centric group, the u pass over the species of configuration c.
bool speciespasses(int c)
{
    ModelDataBlock& m = ModelData;
    for (;;) {
        for (int32_t k = 1; k <= m.cartSymSpeciesCount; ++k) {
            m.speciesInPass = k;
            m.speciesDone = m.parityPass * m.cartSymSpeciesCount + k;
            if (!onespecies())
                return false;
        }
        // The count of the displacement file's mode records.
        m.configModeCount[c] = m.modeCount;
        if (m.acentric == 1 || m.parityPass == 1)
            return true;
        if (m.symOption != 3)
            setsuffix("uuuu");
        m.parityPass = 1;
    }
}

} // namespace

bool inversemasses(int32_t n3, double* inverseMass)
{
    const ModelDataBlock& m = ModelData;
    for (int32_t a = 0; a * 3 < n3; ++a) {
        const int32_t t = genat[a].typeIndex;
        if (t < 1 || t > m.atomTypeCount) {
            errormessage("Atom %d (%s) has no atom type - the calculation stops", a + 1,
                         genat[a].label);
            return false;
        }
        const AtomType& type = atomTypes[t - 1];
        if (!(type.mass > 0.0)) {
            errormessage("Atom type %d has the mass %g - a mass above 0 is needed to calculate "
                         "frequencies (atom %d, %s)",
                         type.type, type.mass, a + 1, genat[a].label);
            return false;
        }
        for (int k = 0; k < 3 && a * 3 + k < n3; ++k)
            inverseMass[a * 3 + k] = 1.0 / type.mass;
    }
    return true;
}

bool secularworkkept(int32_t n)
{
    if (workslotholds(WorkSlot::SecularWork, secularworkcount(n)))
        return true;
    errormessage("Internal error: the species blocks did not keep the work space of the secular "
                 "equation of order %d",
                 n);
    return false;
}

bool formspeciesblocks(int32_t n, int32_t n3, const double* u, const double* fx,
                       const double* inverseMass, double* f, double* g,
                       const SymRowFactors* factors)
{
    if (n <= 0 || n3 <= 0)
        return true;
    const size_t rows = static_cast<size_t>(n), cols = static_cast<size_t>(n3);
    // Progress in rows of the three products: Fx U', F and G (n each).
    const int64_t total = 3 * static_cast<int64_t>(n);
    // U' (and V's range behind it when the rows have factors), then the secular equation's
    // work space in the same slot (solve/blas.h): taken here at the size of both, so that the
    // equation's request fits (secularworkkept).
    const size_t range = factors != nullptr ? rangewidth(rows) * cols : 0;
    double* ut = workarray(WorkSlot::Transposed,
                           std::max(rows * cols + range, secularworkcount(n)));
    if (ut == nullptr)
        return false;
    try {
        SparseRows forces;
        unpackforces(n3, fx, forces);
        // U' (n3 x n), so that the rows of the force matrix combine whole rows of it.
        transposetiled(rows, cols, u, ut);
        if (factors != nullptr)
            return factoredblocks(rows, cols, forces, inverseMass, ut, ut + rows * cols, f, g,
                                  *factors, total);
        double* v = workarray(WorkSlot::Product, rows * cols);
        if (v == nullptr)
            return false;
        const std::vector<const double*> taken = takenrows(forces, ut, rows);
        // V = Fx U' from the non-zero elements of Fx, row by row; its progress counts as n rows.
        int64_t passed = -1;
        for (size_t r = 0; r < cols; ++r) {
            const int64_t done = static_cast<int64_t>(r * rows / cols);
            if (done > passed && calcpoint(CalcStep::ForceBlocks, passed = done, total))
                return false;
            const size_t e0 = static_cast<size_t>(forces.start[r]),
                         e1 = static_cast<size_t>(forces.start[r + 1]);
            sumrows(e1 - e0, forces.value.data() + e0, taken.data() + e0, rows, v + r * rows);
        }
        return plainblocks(rows, cols, u, v, inverseMass, f, g, total);
    } catch (const std::bad_alloc&) {
        return false;
    }
}

// The NRVS sums of the pass become averages; 0 after the message when no observed NRVS value
// entered them.
static int nrvsaverages()
{
    NrvsParams& p = nrvsParams;
    if (p.obsCount <= 0) {
        showmessage("No observed NRVS values found for the selected configuration - aborting "
                    "the calculation.",
                    kCaptionMessage);
        if (ModelData.listingFile != nullptr)
            std::fprintf(ModelData.listingFile, "\n*** Calculation aborted - no observed NRVS "
                                                "values found for the selected configuration\n\n");
        return 0;
    }
    p.avgSqDev /= p.obsCount;
    for (int c = 0; c < kIsoConfigs; ++c)
        for (int j = 0; j < kSpecComponents; ++j)
            if (p.obsCountBySpectrum[c][j] > 0)
                p.avgSqDevBySpectrum[c][j] /= p.obsCountBySpectrum[c][j];
    return 1;
}

int calcmodes(int withNrvs)
{
    ModelDataBlock& m = ModelData;
    // The run's arrays are made by now: blocks of the last run that none of them took go back.
    dropkeptblocks();
    resetpassstatistics();
    const uint8_t keptFinal = AppState.finalPass;
    const int32_t configs = configurationstocalculate();
    MassGuard masses;
    // A pass asked for NRVS without a point buffer gets one for its own length.
    const bool ownPoints = withNrvs && nrvsPoints == nullptr;
    for (int c = 0; c < configs; ++c) {
        m.currentIsoConfig = c;
        m.devSqSumByConfig[c] = 0.0;
        m.devCountByConfig[c] = 0;
        for (int j = 0; j < kSpecComponents; ++j) {
            nrvsParams.avgSqDevBySpectrum[c][j] = 0.0;
            nrvsParams.obsCountBySpectrum[c][j] = 0;
        }
        if (c > 0) {
            if (m.isoCalc[c - 1] == 0)
                continue;
            AppState.finalPass = 0;
            masses.substitute(c);
        }
        if (m.cartForceMode == 0)
            buildcartfmatrix();
        if (m.derivativeMode > 0) {
            // A conversion run fits the derivative matrix of the first configuration and ends.
            convertcartforces();
            m.currentIsoConfig = 0;
            if (ownPoints)
                freenrvspoints();
            return 0;
        }
        m.modeCount = 0;
        m.parityPass = 0;
        setsuffix(m.acentric || m.symOption == 3 ? "    " : "gggg");
        if (m.refineMode == 1)
            clearlsqsums();
        scratchrewind();
        if (!m.symmetryOnly && !m.frequenciesOnly && AppState.finalPass &&
            AppState.scratchFile != nullptr) {
            m.configModeCount[c] = 3 * m.primaryAtomCount;
            writedisplacementheader(m.configModeCount[c]);
        }
        std::memset(nrvsParams.modeFactorSum, 0, sizeof nrvsParams.modeFactorSum);
        if (!speciespasses(c)) {
            m.currentIsoConfig = 0;
            if (ownPoints)
                freenrvspoints();
            return 0;
        }
        if (withNrvs) {
            calcnrvsspectrum();
            nrvsdeviations();
        }
        masses.restore();
    }
    m.currentIsoConfig = 0;
    AppState.finalPass = keptFinal;
    if (ownPoints)
        freenrvspoints();
    return withNrvs ? nrvsaverages() : 1;
}
