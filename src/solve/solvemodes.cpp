// The solution driver of a single calculation and of the analytical least squares, and the
// symmetry analysis that fills the scratch store.
#include "solve/solvemodes.h"
#include "base/coreservices.h"

#include "base/appstate.h"
#include "base/keptblocks.h"
#include "base/modeldata.h"
#include "base/services.h"
#include "base/strutil.h"
#include "cryst/activities.h"
#include "model/calcprogress.h"
#include "model/coordsearch.h"
#include "model/symcoords.h"
#include "solve/cartforcefile.h"
#include "solve/scratchstore.h"
#include "platform/msgservice.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

// Cleared by runpasses before its first pass; while it stays zero, every pass of a refinement run
// writes its cycle line.
int lsqConverged = 0;
// Reset to 0 when runpasses starts, then recomputed after every pass from devSqSum and devCount as
// they stand after that pass.
double lsqAvSqDev = 0.0;

namespace {

// Records added to an observed-frequency list beyond the species' coordinate count.
constexpr int32_t kFobsSpare = 6;

// Callers pass four equal characters (blanks, "gggg" or "uuuu"), since writelabel takes only the
// first one; copyfield keeps the copy within the field's size.
void setsuffix(const char* suffix)
{
    copyfield(ModelData.paritySuffix, sizeof ModelData.paritySuffix, suffix);
}

// Step 4 of a species: every configuration's observed-frequency list holds n records.
void growobserved(SpeciesRecord& s, int32_t n)
{
    // The count is clamped to 1..kIsoConfigs, so the loop never runs past the fobs arrays: 0 still
    // gives one configuration, and a count above the limit is capped.
    const int configs = ModelData.isoConfigCount < 1             ? 1
                        : ModelData.isoConfigCount > kIsoConfigs ? kIsoConfigs
                                                                 : ModelData.isoConfigCount;
    for (int c = 0; c < configs; ++c) {
        // A list that exists and already holds n records is kept, so a second parity pass or a
        // repeated analysis does not grow it again.
        if (s.fobs[c] != nullptr && s.obsCapacity[c] >= n)
            continue;
        // The list is asked for kFobsSpare records beyond n: 12 coordinates ask for room for 18.
        if (!growrecords(s.fobs[c], s.obsCapacity[c], n + kFobsSpare))
            errormessage("New allocation for fobs(pmode) failed");
    }
}

// Writes the species line of a symmetry-only listing: name, mode count, the degeneracy when it is
// above 1, and the activity lists that activitylists gives for speciesDone.
void speciesline(const SpeciesRecord& s, int32_t n)
{
    const ModelDataBlock& m = ModelData;
    if (m.listingFile == nullptr)
        return;
    std::string ir, raman;
    activitylists(ir, raman, m.speciesDone);
    if (m.speciesDegeneracy > 1)
        std::fprintf(m.listingFile,
                     "\n  *** Species %s -- %d(x%d) Modes.  Activity Raman: %s  Activity IR: %s\n",
                     s.name, n, m.speciesDegeneracy, raman.c_str(), ir.c_str());
    else
        std::fprintf(m.listingFile,
                     "\n  *** Species %s -- %d Modes. Activity Raman: %s  Activity IR: %s\n",
                     s.name, n, raman.c_str(), ir.c_str());
}

// Steps 10 and 11: the passes of the species loop with the refinement steps between them.
bool runpasses()
{
    // Every return from this function closes the scratch store, whether the run ended, was
    // cancelled or a pass failed.
    ModelDataBlock& m = ModelData;
    const SolveSteps& steps = coreServices.solve;
    // The cycle number starts at 1 and is raised only by lsqstep, which takes it by reference.
    int cycle = 1;
    lsqAvSqDev = 0.0;
    if (m.refineMode != 0) {
        // solvemodes set finalPass to 1, so a run that does not refine treats its first pass as
        // its last; a refinement clears it here and loops until it is set again.
        AppState.finalPass = 0;
        if (m.listingFile != nullptr) {
            std::fprintf(m.listingFile, "\n------------------------------------\n");
            std::fprintf(m.listingFile,
                         " Least Squares - Step Factor: %5.2f  End Criterion:%7.2f\n",
                         m.lsqStepFactor, m.lsqEndCriterion);
        }
        if (steps.listfcons != nullptr)
            steps.listfcons(0, 0);
    }
    lsqConverged = 0;
    // Cartesian force or derivative input is read once, before the first pass.
    if ((m.cartForceMode != 0 || m.derivativeMode > 0) && !readcartforcefile()) {
        scratchclose();
        return false;
    }
    for (;;) {
        if (checkabort()) {
            scratchclose();
            return false;
        }
        if (m.refineMode != 0 && !m.derivativeMode) {
            std::snprintf(m.progressLine1, sizeof m.progressLine1, "Least squares cycle %d", cycle);
            progresspoint(nullptr, nullptr, nullptr);
        }
        // Each iteration is one complete pass, called with withNrvs 0.
        if (steps.calcmodes(0) != 1) {
            scratchclose(); // a failing pass has closed it already; a cancel may not have
            return false;
        }
        // For example, devSqSum 50 over devCount 10 gives 5.0; a pass that counted no deviation
        // leaves 0.0 rather than dividing by zero.
        lsqAvSqDev = m.devCount > 0 ? m.devSqSum / m.devCount : 0.0;
        if (m.refineMode != 0 && !lsqConverged && steps.lsqcycleline != nullptr)
            steps.lsqcycleline(cycle);
        // Contributions are listed while the store is still open; the frequency list comes after
        // the store is closed.
        if (m.refineMode == 0 || AppState.finalPass) {
            if (steps.listcontributions != nullptr)
                steps.listcontributions();
            scratchclose();
            if (steps.listfrequencies != nullptr)
                steps.listfrequencies();
            return true;
        }
        if (steps.lsqstep == nullptr) {
            // Without a refinement step the cycles could not end: the next pass is the last.
            AppState.finalPass = 1;
            continue;
        }
        // The finished cycle is kept because lsqstep may raise cycle, and listfcons must name the
        // cycle whose values it lists.
        const int finished = cycle;
        steps.lsqstep(cycle);
        if (steps.listfcons != nullptr)
            steps.listfcons(1, finished);
    }
}

} // namespace

bool beginsymmetryanalysis()
{
    ModelDataBlock& m = ModelData;
    // Starts at 1, so allocsolvearrays makes blocks of at least 1 x 1 even when no species raises
    // it.
    m.maxSpeciesCoordCount = 1;
    m.modeCount = 0;
    m.parityPass = 0;
    // Acentric groups and symmetry option 3 label their modes with blanks; otherwise the g pass
    // comes first.
    setsuffix(m.acentric || m.symOption == 3 ? "    " : "gggg");
    // Derivative mode opens no store and writes no coordinates.
    if (m.derivativeMode)
        return true;
    if (!chooseanalysisframe())
        return false;
    if (!scratchopen()) {
        errormessage("Scratch file open failed");
        return false;
    }
    if (!writesymcoords()) {
        scratchclose();
        return false;
    }
    return true;
}

bool allocsolvearrays()
{
    ModelDataBlock& m = ModelData;
    // The blocks are square: if the largest species has 12 coordinates, F and G get 144 entries
    // each and the eigenvalues get 12.
    const size_t side = static_cast<size_t>(m.maxSpeciesCoordCount);
    // The blocks of an earlier run are released before new ones are made.
    freerecords(m.speciesFMatrix);
    freerecords(m.speciesGMatrix);
    freerecords(m.speciesEigenValues);
    m.speciesFMatrix = static_cast<double*>(keptcalloc(side * side, sizeof(double)));
    m.speciesGMatrix = static_cast<double*>(keptcalloc(side * side, sizeof(double)));
    m.speciesEigenValues = static_cast<double*>(std::calloc(side, sizeof(double)));
    bool ok = m.speciesFMatrix != nullptr && m.speciesGMatrix != nullptr &&
              m.speciesEigenValues != nullptr;
    // Mode positions are needed only when modes are analysed, so symmetry-only and
    // frequencies-only runs skip them.
    if (ok && !m.symmetryOnly && !m.frequenciesOnly) {
        freerecords(m.modePositions);
        // A non-positive Cartesian count still gets one entry, so calloc is never asked for zero
        // elements.
        const size_t count = m.cartCoordCount > 0 ? static_cast<size_t>(m.cartCoordCount) : 1;
        m.modePositions = static_cast<int64_t*>(std::calloc(count, sizeof(int64_t)));
        ok = m.modePositions != nullptr;
    }
    if (!ok)
        errormessage("New allocation for species matrices failed");
    return ok;
}

bool writesymcoords()
{
    ModelDataBlock& m = ModelData;
    // The outer loop runs once per parity: pass 0 first, then pass 1 for a centric group. It ends
    // only through a return inside the loop.
    for (;;) {
        for (int32_t k = 1; k <= m.cartSymSpeciesCount; ++k) {
            m.speciesInPass = k;
            // speciesDone numbers the species over both passes: with 5 species per pass, the third
            // species of pass 1 is 1*5+3 = 8.
            m.speciesDone = m.parityPass * m.cartSymSpeciesCount + k;
            // A number outside the species table ends only this pass's species loop, not the
            // analysis.
            if (m.speciesDone < 1 || m.speciesDone > kSpeciesSlots)
                break;
            SpeciesRecord& s = m.species[m.speciesDone - 1];
            // An excluded species writes no record, so whoever reads the store must skip the same
            // species in the same order.
            if (s.excluded != 0)
                continue;
            m.speciesTableIndex = s.tableIndex;
            m.speciesDegeneracy = s.degeneracy;
            copyfield(m.speciesName, sizeof m.speciesName, s.name);
            copyfield(m.speciesLabelTable[m.speciesDone - 1], sizeof m.speciesLabelTable[0],
                      m.speciesName);
            // The rows of the species before are still lent from the block symmetrycoords
            // writes into: they go into the store first.
            if (!scratchsettle()) {
                errormessage("Scratch file write failed");
                return false;
            }
            symmetrycoords();
            // A halt returns without a message; beginsymmetryanalysis then closes the store.
            if (calchalted())
                return false;
            const int32_t n = m.speciesCoordCount;
            s.modeCount = n;
            if (n > m.maxSpeciesCoordCount)
                m.maxSpeciesCoordCount = n;
            growobserved(s, n);
            // Lent, not copied: a run of one species reads them back where they are.
            if (!scratchlend(n, m.symCoordRows, m.cartCoordCount)) {
                errormessage("Scratch file write failed");
                return false;
            }
            if (m.symmetryOnly)
                speciesline(s, n);
        }
        // acentric 1 means a single pass. In any other case the loop returns after pass 1.
        if (m.acentric == 1 || m.parityPass == 1)
            return true;
        // Under symmetry option 3 the blank suffix is kept for pass 1 as well.
        if (m.symOption != 3)
            setsuffix("uuuu");
        m.parityPass = 1;
    }
}

bool solvemodes()
{
    ModelDataBlock& m = ModelData;
    const SolveSteps& steps = coreServices.solve;
    // Runs without refinement keep this value; runpasses clears it when refining.
    AppState.finalPass = 1;
    if (!m.symmetryOnly) {
        if (m.refineMode != 0 && steps.lsqprepare != nullptr)
            steps.lsqprepare();
        if (steps.writeoutputheaders != nullptr)
            steps.writeoutputheaders();
    }
    if (checkabort())
        return false;
    if (!m.derivativeMode) {
        progresspoint(nullptr, nullptr, "Now doing symmetry analysis");
        if (listingon(kListRepresentations))
            std::fprintf(m.listingFile,
                         "\n------------------------------------\n\n Symmetry Analysis\n");
    }
    // When this fails, the store has already been closed.
    if (!beginsymmetryanalysis())
        return false;
    // In derivative mode the analysis wrote nothing, so even a symmetry-only run goes on to the
    // passes.
    if (m.symmetryOnly && !m.derivativeMode) {
        scratchclose();
        return true;
    }
    if (steps.calcmodes == nullptr) {
        // This build has no solution pass: the run ends with the symmetry analysis.
        scratchclose();
        return true;
    }
    if (!allocsolvearrays()) {
        scratchclose();
        return false;
    }
    return runpasses();
}
