// The mode analysis in the order the per-species solver runs it: displacements, intensities,
// energy distribution, then storing, the displacement-file record, the listing and the PED.
#include "solve/modeanalysis.h"

#include "base/appstate.h"
#include "base/modeldata.h"
#include "solve/energydist.h"
#include "solve/intensities.h"
#include "solve/modelisting.h"

void beginspeciesanalysis()
{
    beginspeciesintensities();
}

AnalysedMode analysemode(int32_t m, double f)
{
    ModelDataBlock& md = ModelData;
    AnalysedMode a{};
    a.moving = modedisplacements(m, f, modequantum(f), md.modeCount + 1);
    dipolenrvssums(md.modeDisplacement);
    bondterms(md.modeDisplacement);
    if (md.cartForceMode == 0)
        energydistribution();
    a.energyTotal = a.moving ? md.modeEnergy : 0.0;
    md.modeEnergy *= 0.5;
    return a;
}

void storemodeintensities(int32_t K, double f, const AnalysedMode& a)
{
    storeintensities(K, f, a.moving);
}

void storeunanalysedmode(int32_t K)
{
    storeplainintensities(K);
}

void writemodeoutputs(int32_t K, int32_t m, const AnalysedMode& a)
{
    if (!ModelData.symmetryOnly && AppState.finalPass)
        writemoderecord(K, a.moving ? modeSpectroscopy.depol : kPlainDepolarisation);
    writemodeblock(K, m, a.energyTotal);
    storepedfractions(K, a.energyTotal);
}

void endspeciesanalysis()
{
    writespeciessummary();
}
