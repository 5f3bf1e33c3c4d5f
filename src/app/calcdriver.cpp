// The calculation driver: the steps of one calculation in their order, from the release of
// the previous results to the closing stamp of the listing and the read-back of mode 1.
#include "app/calcdriver.h"

#include "app/coordsphere.h"
#include "base/appstate.h"
#include "base/keptblocks.h"
#include "base/matrix.h"
#include "base/modeldata.h"
#include "base/services.h"
#include "base/teardown.h"
#include "cryst/symops.h"
#include "model/calcfiles.h"
#include "model/calcprogress.h"
#include "model/calcsymmetry.h"
#include "model/calctypes.h"
#include "model/coordlocate.h"
#include "model/fcontable.h"
#include "model/generate.h"
#include "model/listing.h"
#include "model/species.h"
#include "platform/msgservice.h"
#include "solve/calcmodes.h"
#include "solve/fconlist.h"
#include "solve/listfreq.h"
#include "solve/lsqanalytic.h"
#include "solve/lsqscale.h"
#include "solve/lsqstepwise.h"
#include "solve/meansquares.h"
#include "solve/solvemodes.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace {

// Requests of the coordinate arrays per primary atom.
constexpr int32_t kKintPerAtom = 20;
constexpr int32_t kBondAnglePerAtom = 10;
constexpr int32_t kTorsionPerAtom = 2;

// Keeps the busy state for the life of the run.
struct BusyScope {
    BusyScope() { showbusy(1); }
    ~BusyScope() { showbusy(0); }
};

// The span in which a halt answered at a checkpoint holds for the rest of the run.
struct HaltScope {
    HaltScope() { startcalcrun(); }
    ~HaltScope() { endcalcrun(); }
};

// The final pass of the run was listed: its results are complete.
bool resultsListed = false;

} // namespace

void listresults()
{
    listfrequencies();
    resultsListed = true;
}

namespace {

// A zeroed C-allocator block of n elements (at least one), or null when n is negative, would
// overflow or cannot be had.
template <class T>
bool allocblock(T*& block, int64_t n)
{
    std::free(block);
    block = nullptr;
    if (n < 0 || static_cast<uint64_t>(n) > SIZE_MAX / sizeof(T))
        return false;
    block = static_cast<T*>(keptcalloc(n > 0 ? static_cast<size_t>(n) : 1, sizeof(T)));
    return block != nullptr;
}

bool allocfailed(const char* what)
{
    errormessage("New allocation for %s failed", what);
    return false;
}

// Step 6: the arrays sized by the force-constant count.
bool alloclsqarrays()
{
    ModelDataBlock& m = ModelData;
    const int64_t n = m.fconTotal;
    if (!allocblock(m.fconEnergySum, n) || !allocblock(m.lsqDeriv, n) ||
        !allocblock(m.lsqSumDeriv, n) || !allocblock(m.lsqSumProduct, n) ||
        !allocblock(m.lsqNormalMatrix, n * n))
        return allocfailed("least-squares arrays");
    return true;
}

// The largest degeneracy the symmetry coordinates of a species can have.
int32_t maxdegeneracy()
{
    if (ModelData.symOption == 3) {
        // A Cartesian symmetry species has as many partners as basis functions.
        const int32_t d = ModelData.maxRepDimension > ModelData.cartSymMaxFunctions
                              ? ModelData.maxRepDimension
                              : ModelData.cartSymMaxFunctions;
        return d > 0 ? d : 1;
    }
    const int32_t g = pointgroupmaxdegeneracy(ModelData.pointGroupNumber);
    return g > 0 ? g : 1;
}

// Step 16: the per-atom and per-mode work arrays and the coordinate arrays.
bool allocworkarrays()
{
    ModelDataBlock& m = ModelData;
    m.calcAtomCount = m.primaryAtomCount;
    m.nzxyz = 3 * m.primaryAtomCount + 3;
    const int64_t n = m.calcAtomCount, z = m.nzxyz;
    bool ok = allocblock(m.modeDisplacement, n * 3) &&
              allocblock(m.cartFMatrix, z * (z + 1) / 2 + 1) && allocblock(m.symCoordWork, z) &&
              allocblock(m.modeSpecies, z) && allocblock(m.modeSpeciesLabel, z);
    m.cartFMatrixSize = static_cast<int32_t>(z * (z + 1) / 2 + 1);
    const int configs = m.isoConfigCount < 1 ? 1 : m.isoConfigCount > kIsoConfigs ? kIsoConfigs
                                                                                   : m.isoConfigCount;
    for (int c = 0; ok && c < configs; ++c) {
        ok = allocblock(m.modeObsFreq[c], z) && allocblock(m.modeFreq[c], z) &&
             allocblock(m.modeIrIntensity[c], z) && allocblock(m.modeRamanIntensity[c], z) &&
             allocblock(m.modeDepolRatio[c], z) && allocblock(m.modeOrder[c], z) &&
             allocblock(m.modePolTensor[c], z * 6) && allocblock(m.modeDipoleComps[c], z * 3);
        if (ok && m.pedCurvesOn)
            ok = allocblock(m.modePedFraction[c], z * kPedCurves);
        if (ok && m.nrvsEnabled)
            ok = allocblock(m.modeNrvsFactor[c], z * kSpecComponents);
    }
    if (ok && m.isoConfigCount > 1) { // reference modes for any substituted configuration
        ok = allocblock(m.refModeDisplacements, z) && allocblock(m.matchedRefMode, z);
        m.refModesAllocated = 1;
        for (int64_t i = 0; ok && i < z; ++i)
            ok = allocblock(m.refModeDisplacements[i], n * 3);
    }
    ok = ok && allocblock(m.pivotRows, z) && allocblock(m.pivotCols, z) &&
         allocblock(m.eigenWork, z * z) &&
         allocblock(m.symCoordRows, z * (maxdegeneracy() * static_cast<int64_t>(m.inputAtomCount) * 3 + 6));
    if (!ok)
        return allocfailed("calculation work arrays");

    const int32_t atoms = m.primaryAtomCount;
    if (!growrecords(kint, m.kintCapacity, kKintPerAtom * atoms))
        return allocfailed("kint");
    const int32_t totcoRequest = 2 * kBondAnglePerAtom * atoms +
                                 (m.autoTauCount > 0 ? kTorsionPerAtom * atoms : 1) +
                                 (m.autoPsiCount > 0 ? kTorsionPerAtom * atoms : 1);
    if (!growrecords(totco, m.totcoCapacity, totcoRequest))
        return allocfailed("totco");
    if (m.ubBondCount > 0 && !growrecords(ubAtoms, m.ubAtomCapacity, atoms))
        return allocfailed("U-B atoms");
    return true;
}

// Step 17: the primitive vectors in Cartesian coordinates after the rotations.
void setlatticevectors()
{
    ModelDataBlock& m = ModelData;
    for (int i = 0; i < 3; ++i)
        for (int k = 0; k < 3; ++k) {
            double s = 0;
            for (int j = 0; j < 3; ++j)
                s += m.cellMatrix[j][i] * primitiveVectors[j][k];
            m.latticeVectors[i][k] = s;
        }
}

// Step 18: primary atoms to Cartesian coordinates; frac keeps the fractional position.
void tocartesian()
{
    ModelDataBlock& m = ModelData;
    for (int n = 0; n < m.primaryAtomCount; ++n) {
        double r[3];
        for (int j = 0; j < 3; ++j) {
            r[j] = 0;
            for (int i = 0; i < 3; ++i)
                r[j] += genat[n].frac[i] * m.cellMatrix[i][j];
        }
        std::memcpy(genat[n].pos, r, sizeof r);
    }
}

// Step 9: the group flags of the symmetry-coordinate construction.
void setgroupfields()
{
    ModelDataBlock& m = ModelData;
    const int32_t g = m.pointGroupNumber;
    m.hexagonalGroup = (g % 2 == 1 && ((g >= 5 && g <= 27) || m.symOption == 3)) ? 1 : 0;
    std::snprintf(m.pointGroupName, sizeof m.pointGroupName, "%.4s", m.pointGroupSchoenflies);
}

// Step 25: the solution routine chosen by the least-squares and Cartesian modes.
bool handover()
{
    const ModelDataBlock& m = ModelData;
    bool ok;
    if (m.refineMode >= 2 && !m.symmetryOnly && m.cartForceMode == 0)
        ok = steplsqrefine();
    else if (m.refineMode >= 1 && m.cartForceMode != 0)
        ok = lsqscalefactor();
    else {
        ok = solvemodes();
        if (m.refineMode == 1 && !m.symmetryOnly)
            ok = lsqfinishanalytic(ok);
    }
    if (ok && m.refineMode != 0)
        copyfconsback(0);
    return ok;
}

// Steps 12 to 25, run once the listing is open; false when the run stopped early.
bool calculate()
{
    ModelDataBlock& m = ModelData;
    listcellandsymmetry();
    if (m.symOption != 3) {
        parsesymops();
        if (!paircentricoperators())
            return false;
    }
    double cell[3][3];
    const bool generated = generateatoms(1, cell);
    AppState.dataState = 2;
    if (!generated)
        return false;
    listallatoms();
    if (!allocworkarrays())
        return false;
    setlatticevectors();
    listlatticevectors();
    tocartesian();
    listcoordinatetypes();
    buildselectedtypes();
    if (m.listingFile != nullptr)
        std::fprintf(m.listingFile, "\n");
    if (checkspecificationtypes() > 0)
        errormessage("Some force constant specification had type numbers out of bounds - see "
                     "output");
    if (checkabort())
        return false;
    if (m.refineMode < 2 && !m.derivativeMode)
        progresspoint(nullptr, nullptr, "Now finding bonds and angles");
    if (!locatecoords())
        return false;
    return handover();
}

// The run's output files are given up unless the run put them in place: a run left by an
// exception leaves what was there.
struct RunFilesScope {
    RunFilesScope() = default;
    RunFilesScope(const RunFilesScope&) = delete;
    RunFilesScope& operator=(const RunFilesScope&) = delete;
    ~RunFilesScope() { dropcalcfiles(); }
};

} // namespace

bool haveinputatoms()
{
    if (ModelData.inputAtomCount > 0 && inputAtoms != nullptr)
        return true;
    errormessage("There are no input atoms - enter the atoms of the structure before "
                 "calculating");
    return false;
}

bool runcalculation(std::string& listingPath)
{
    ModelDataBlock& m = ModelData;
    BusyScope busy;
    HaltScope halt;
    RunFilesScope files;
    resultsListed = false;
    listingPath.clear();
    if (!m.derivativeMode)
        progresspoint("", "", "Now setting up calculation");
    if (!haveinputatoms())
        return false;
    freecalcarrays(true);
    m.isMolecule = (m.useLattice[0] && m.useLattice[1] && m.useLattice[2]) ? 1 : 0;
    AppState.resultsPresent = 0;
    if (AppState.dataFilePath.empty()) {
        errormessage("The data set has no file yet - save it before calculating");
        return false;
    }
    if (!checkoutputpaths())
        return false;

    setupspecies();
    identity3(AppState.modelRotation);
    if (!buildfcontable())
        return false;
    m.selectedMode = 1;
    hexAxesInUse = usehexaxes();
    if (!alloclsqarrays())
        return false;

    m.modesLoaded = 0;
    if (!m.symmetryOnly && !m.derivativeMode && opendisplacementfile())
        m.modesLoaded = 1;
    const std::string path = calcoutputpath(".knd");
    if (!openlisting(path))
        return false;
    listingPath = path;
    listcartesianandlattice();
    setgroupfields();
    if (m.symmetryOnly) {
        m.spectrumFileOn = 0;
        m.motionFileOn = 0;
    }
    bool ok = (!m.spectrumFileOn || openspectrumfile()) && (!m.motionFileOn || openmodesfile());
    ok = ok && calculate();
    const bool halted = calchalted();
    if (halted) {
        if (m.listingFile != nullptr)
            std::fprintf(m.listingFile, "\n *** Calculation halted by the user\n");
        ok = false;
    }

    // Results of a halted or failed pass are not a finished calculation: nothing shows them.
    if (m.modePositions != nullptr && resultsListed && !halted) {
        AppState.resultsPresent = 1;
        modeSettings = {m.displacementKind, m.dispScale, m.energyNormalization};
        if (m.modesLoaded) {
            const int32_t modes = m.configModeCount[m.currentIsoConfig];
            if (!writedisplacementheader(modes)) {
                errormessage("The displacement file could not be written");
                ok = false;
            } else if (modes > 0 && !readfirstmode()) {
                ok = false;
            }
        }
    }
    // Only a complete run replaces the results of the last one; the listing, the report of the
    // run that says how far it came and why it stopped, replaces the last one's in any case.
    ok = endcalcfiles(ok, AppState.resultsPresent != 0) && ok;
    return ok;
}
