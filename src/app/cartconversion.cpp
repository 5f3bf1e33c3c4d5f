// The conversion run of Cartesian to internal force constants around the ordinary calculation.
#include "app/cartconversion.h"

#include "app/calcdriver.h"
#include "base/appstate.h"
#include "base/modeldata.h"
#include "platform/msgservice.h"

namespace {

// The settings a conversion run switches off, kept for the restore.
struct SavedRunSettings {
    // Each field mirrors the ModelData member of the same role, copied by saverunsettings and
    // written back by restorerunsettings. derivativeMode, ubFPrimeOffset and listingFile are not
    // among them.
    int32_t motion, spectrum, atomsPlot, spectraPlot, refine, symmetryOnly, cartForce;
};

SavedRunSettings saverunsettings()
{
    const ModelDataBlock& m = ModelData;
    return {m.motionFileOn, m.spectrumFileOn, m.atomsPlotOn,  m.spectraPlotOn,
            m.refineMode,   m.symmetryOnly,   m.cartForceMode};
}

void restorerunsettings(const SavedRunSettings& s)
{
    ModelDataBlock& m = ModelData;
    m.motionFileOn = s.motion;
    m.spectrumFileOn = s.spectrum;
    m.atomsPlotOn = s.atomsPlot;
    m.spectraPlotOn = s.spectraPlot;
    m.refineMode = s.refine;
    m.symmetryOnly = s.symmetryOnly;
    m.cartForceMode = s.cartForce;
}

} // namespace

bool cartesiantointernal(std::string& listingPath)
{
    ModelDataBlock& m = ModelData;
    listingPath.clear();
    if (m.autoBondCount + m.manBondCount + m.autoAngleCount + m.manAngleCount + m.autoTauCount +
            m.manTauCount + m.autoPsiCount + m.manPsiCount ==
        0) {
        showmessage("No primary forces (bonds and angles) - cannot do conversion", kCaptionWarning);
        return false;
    }
    if (AppState.cartesianForceFile.empty()) {
        showmessage("No Cartesian force file listed - cannot do conversion\nBrowse for file with "
                    "Set File button",
                    kCaptionWarning);
        return false;
    }
    // The settings are copied before anything is switched off, so the restore at the end puts back
    // the values the model had on entry.
    const SavedRunSettings saved = saverunsettings();
    m.motionFileOn = m.spectrumFileOn = 0;
    m.atomsPlotOn = m.spectraPlotOn = 0;
    m.refineMode = m.symmetryOnly = 0;
    // derivativeMode stays 1 only for the one runcalculation call and is cleared right after.
    // Because it is not saved, it ends at 0 whatever it was before.
    m.derivativeMode = 1;
    m.cartForceMode = 0;
    m.ubFPrimeOffset = 0;
    m.listingFile = nullptr;
    // The run's own result is not passed on: once the preconditions hold, the function returns
    // true. listingPath is whatever runcalculation left, which is empty when no listing was
    // opened.
    runcalculation(listingPath);
    m.derivativeMode = 0;
    AppState.dataModified = 1;
    if (m.soundOn)
        Messages().Beep();
    // The derivative records from the run are released before the saved settings are written back.
    freerecords(m.derivativeMatrix);
    freerecords(m.derivativeCounts);
    restorerunsettings(saved);
    return true;
}
