// Data-set teardown: every released block leaves a null pointer, capacity 0 and count 0
// behind, so that the next growth starts afresh, no count speaks of records that are gone,
// and a second call finds nothing to do.
#include "base/teardown.h"

#include "base/appstate.h"
#include "base/coreservices.h"
#include "base/keptblocks.h"
#include "base/modeldata.h"

#include <cstdio>

namespace {

// Frees the item lists of every slot up to the capacity (slots beyond the count hold a list
// of their own or none), then the array itself.
template <class Spec, class Items>
void freespecarray(Spec*& array, int32_t& count, int32_t& capacity, Items Spec::*list)
{
    if (array != nullptr) {
        // The loop runs to the capacity, not the count, because slots beyond the count may own
        // item lists; a null array has no slots to visit.
        for (int32_t i = 0; i < capacity; ++i)
            freerecords(array[i].*list);
    }
    freerecords(array);
    // Count and capacity go to 0 with the release, so the next growth starts from an empty array
    // and a second call visits no slots.
    count = 0;
    capacity = 0;
}

// For record arrays whose records hold no item lists.
template <class Spec>
void freeplainarray(Spec*& array, int32_t& count, int32_t& capacity)
{
    freerecords(array);
    count = 0;
    capacity = 0;
}

} // namespace

void freecalcarrays(bool keepForNextRun)
{
    ModelDataBlock& m = ModelData;
    // The blocks of the size of the problem squared: the Cartesian force matrix, the symmetry
    // rows, the eigenvectors and the species blocks.
    const auto large = [keepForNextRun](auto*& block) {
        if (keepForNextRun)
            keepblock(block);
        else
            freerecords(block);
    };
    // The scratch file is closed only when modes were loaded; the pointer is cleared so a second
    // call does not close it again.
    if (m.modesLoaded && AppState.scratchFile != nullptr) {
        std::fclose(AppState.scratchFile);
        AppState.scratchFile = nullptr;
    }
    freerecords(m.modePositions);
    freerecords(atomVectors);
    freerecords(m.modeDisplacement);
    large(m.cartFMatrix);
    freerecords(m.derivativeMatrix);
    freerecords(m.derivativeCounts);
    large(m.symCoordRows);
    freerecords(m.modeSpeciesLabel);
    freerecords(m.symCoordWork);
    freerecords(m.modeSpecies);
    // All three configurations: a configuration count lowered since the arrays were made
    // must not leave its arrays behind.
    for (int c = 0; c < kIsoConfigs; ++c) {
        freerecords(m.modeObsFreq[c]);
        freerecords(m.modeFreq[c]);
        freerecords(m.modeIrIntensity[c]);
        freerecords(m.modeRamanIntensity[c]);
        freerecords(m.modeDepolRatio[c]);
        freerecords(m.modeNrvsFactor[c]);
        freerecords(m.modeOrder[c]);
        freerecords(m.modePolTensor[c]);
        freerecords(m.modeDipoleComps[c]);
        freerecords(m.modePedFraction[c]);
        m.configModeCount[c] = 0;
    }
    m.modeCount = 0;
    // The inner displacement rows are freed with nzxyz as their count before the outer array is
    // freed; nzxyz is then zeroed so a second call finds no rows.
    if (m.refModesAllocated && m.refModeDisplacements != nullptr) {
        for (int32_t i = 0; i < m.nzxyz; ++i)
            freerecords(m.refModeDisplacements[i]);
        m.nzxyz = 0;
    }
    // The outer array is released whether or not refModesAllocated was set.
    freerecords(m.refModeDisplacements);
    freerecords(m.matchedRefMode);
    m.refModesAllocated = 0;
    freerecords(m.iprim);
    m.iprimCapacity = 0;
    freerecords(m.pivotRows);
    freerecords(m.pivotCols);
    large(m.eigenWork);
    freerecords(genat);
    m.genatCapacity = 0;
    m.primaryAtomCount = 0;
    m.secondaryAtomCount = 0;
    m.totalAtomCount = 0;
    freerecords(m.lsqDeriv);
    freerecords(m.lsqSumDeriv);
    freerecords(m.lsqSumProduct);
    freerecords(m.lsqNormalMatrix);
    freerecords(m.fconEnergySum);
    freeplainarray(totco, m.totcoCount, m.totcoCapacity);
    freeplainarray(kint, m.kintCount, m.kintCapacity);
    freeplainarray(ubAtoms, m.ubAtomCount, m.ubAtomCapacity);
    large(m.speciesFMatrix);
    large(m.speciesGMatrix);
    freerecords(m.speciesEigenValues);
    // On a full release, blocks kept by an earlier run and the solution's work slots go too; with
    // keepForNextRun they survive for the next run.
    if (!keepForNextRun) {
        dropkeptblocks();
        dropkeptslots();
    }
}

void freestructure()
{
    ModelDataBlock& m = ModelData;
    freeplainarray(inputAtoms, m.inputAtomCount, m.inputAtomCapacity);
    m.obsFreqCount = 0;
    // Each species loses its observed frequencies in every configuration, along with their
    // capacities and counts.
    for (SpeciesRecord& s : m.species) {
        s.modeCount = 0;
        for (int c = 0; c < kIsoConfigs; ++c) {
            freerecords(s.fobs[c]);
            s.obsCapacity[c] = 0;
            s.obsCount[c] = 0;
        }
    }
    for (int c = 0; c < kIsoConfigs; ++c) {
        for (int k = 0; k < kSpecKinds; ++k) {
            freerecords(m.obsSpecX[c][k]);
            m.obsSpecXCount[c][k] = 0;
            m.obsSpecXCapacity[c][k] = 0;
            for (int j = 0; j < kSpecComponents; ++j) {
                freerecords(m.obsSpecY[c][k][j]);
                m.obsSpecYCount[c][k][j] = 0;
                m.obsSpecYCapacity[c][k][j] = 0;
                // Each spectrum component's source label goes back to "No data" together with its
                // freed data.
                m.obsSpecSource[c][k][j] = "No data";
            }
        }
    }
}

void freefcons()
{
    ModelDataBlock& m = ModelData;
    // Each specification array is passed with its item-list member, so every slot's pairs, triples
    // or quads are freed up to the capacity.
    freespecarray(autoBonds, m.autoBondCount, m.autoBondCapacity, &AutoBondSpec::pairs);
    freespecarray(manBonds, m.manBondCount, m.manBondCapacity, &ManBondSpec::pairs);
    freespecarray(autoAngles, m.autoAngleCount, m.autoAngleCapacity, &AutoAngleSpec::triples);
    freespecarray(manAngles, m.manAngleCount, m.manAngleCapacity, &ManAngleSpec::triples);
    freespecarray(autoTaus, m.autoTauCount, m.autoTauCapacity, &AutoTauSpec::quads);
    freespecarray(manTaus, m.manTauCount, m.manTauCapacity, &ManTauSpec::quads);
    freespecarray(autoPsis, m.autoPsiCount, m.autoPsiCapacity, &AutoPsiSpec::quads);
    freespecarray(manPsis, m.manPsiCount, m.manPsiCapacity, &ManPsiSpec::quads);
    // The Urey-Bradley bonds and polyhedra and the manual interactions are released with no item
    // lists.
    freeplainarray(ubBonds, m.ubBondCount, m.ubBondCapacity);
    freeplainarray(ubPolyhedra, m.ubPolyhedronCount, m.ubPolyhedronCapacity);
    freespecarray(autoInteractions, m.autoInteractionCount, m.autoInteractionCapacity,
                  &AutoInteractionSpec::items);
    freeplainarray(manInteractions, m.manInteractionCount, m.manInteractionCapacity);
    freerecords(fcons);
    m.fconCapacity = 0;
    freerecords(m.fconInfo);
    m.fconInfoCapacity = 0;
    // The force-constant count and total are zeroed after both tables are released.
    m.fconCount = 0;
    m.fconTotal = 0;
}

void freeall()
{
    freestructure();
    freefcons();
    // Called with its default false, so kept blocks and work slots are dropped as well.
    freecalcarrays();
    // The GUI hook is called only when one has been set.
    if (coreServices.releaseGuiObjects != nullptr)
        coreServices.releaseGuiObjects();
}
