// The mode analysis in the order the per-species solver runs it: displacements, intensities,
// energy distribution, then storing, the displacement-file record, the listing and the PED.
#include "solve/modeanalysis.h"

#include "base/appstate.h"
#include "base/modeldata.h"
#include "solve/energydist.h"
#include "solve/intensities.h"
#include "solve/modelisting.h"
#include "solve/rankedcontrib.h"

namespace {

// What the analysis of the current mode leaves for its storing and listing.
struct AnalysedMode {
    double energyTotal = 0; // the energy terms' total before halving; 0 for a still mode
    bool moving = false;    // false for a zero mode or one whose displacement has no energy
};

AnalysedMode current;

// Where the last analysed mode belonged: a mode of another species, configuration or pass
// starts the species' Raman work values afresh.
struct SpeciesMark {
    int32_t species = 0, config = -1, mode = 0;
};

SpeciesMark lastMode;

// Listing-flag entry of the ranked contributions.
constexpr int kContributionsFlag = 9;

// At the first analysed mode of a pass: a fresh ranked table when the listing will print one,
// none otherwise (a table left by a stopped run goes either way).
void beginpass()
{
    const ModelDataBlock& md = ModelData;
    if (md.listingFlags[kContributionsFlag] == 0 && md.cartForceMode == 0)
        allocrankedcontributions();
    else
        freerankedcontributions();
}

// True when the arrays the analysis reads are in place: atoms with their types, the species'
// symmetry rows and eigenvectors, the Cartesian force matrix and the displacement store.
bool inputsready()
{
    const ModelDataBlock& md = ModelData;
    return genat != nullptr && atomTypes != nullptr && md.symCoordRows != nullptr &&
           md.eigenWork != nullptr && md.cartFMatrix != nullptr && md.modeDisplacement != nullptr &&
           md.primaryAtomCount > 0 && md.cartCoordCount == 3 * md.primaryAtomCount;
}

} // namespace

void analysemode(int32_t m, int32_t K, double q)
{
    ModelDataBlock& md = ModelData;
    if (md.currentIsoConfig == 0 && (K <= lastMode.mode || lastMode.config != 0))
        beginpass();
    if (md.speciesDone != lastMode.species || md.currentIsoConfig != lastMode.config ||
        K <= lastMode.mode) {
        beginspeciesintensities();
        // The displacements of all the species' modes at once, now that its eigenvectors are
        // known.
        speciesdisplacements();
    }
    lastMode = {md.speciesDone, md.currentIsoConfig, K};
    if (!inputsready()) {
        // Nothing to move: the mode stays still and carries no energy.
        current = AnalysedMode{};
        md.modeEnergy = 0.0;
        return;
    }
    const double f = md.speciesEigenValues[m - 1];
    current.moving = speciesmodedisplacements(m, f, q, K);
    dipolenrvssums(md.modeDisplacement);
    bondterms(md.modeDisplacement);
    if (md.cartForceMode == 0)
        energydistribution();
    current.energyTotal = current.moving ? md.modeEnergy : 0.0;
}

double analysedmodeenergy()
{
    return current.energyTotal;
}

void storemodeintensities(int32_t K)
{
    storeintensities(K, ModelData.modeFreq[ModelData.currentIsoConfig][K - 1], current.moving);
}

void writemodeoutputs(int32_t m, int32_t K)
{
    if (!ModelData.symmetryOnly && AppState.finalPass)
        writemoderecord(K, current.moving ? modeSpectroscopy.depol : kPlainDepolarisation);
    writemodeblock(K, m, current.energyTotal);
    storepedfractions(K, current.energyTotal);
}
