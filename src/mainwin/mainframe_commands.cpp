// The main window's commands whose dialogs and routines are not built in yet: the Input,
// Forces and Settings menus, the control window's dialog buttons and Mean-Squares; each says
// that it is not available yet. Calculate runs the calculation with its progress window and
// shows the listing.
#include "mainwin/mainframe.h"

#include "app/calcdriver.h"
#include "base/appstate.h"
#include "base/modeldata.h"
#include "cryst/ui/runsymmetrydialogs.h"
#include "mainwin/mainpanel.h"
#include "mainwin/textframe.h"
#include "manual/ccalcprog.h"
#include "platform/msgservice.h"

#include <wx/utils.h>

#include <string>

namespace {

struct CommandName {
    int id;
    const char* name;
};

const CommandName kCommandNames[] = {
    {kMenuTitleAxes, "Title/Axes"},
    {kMenuRotations, "Rotations"},
    {kMenuInputAtoms, "Input Atoms"},
    {kMenuAtomTypes, "Atom Types"},
    {kMenuIsotopes, "Isotopes"},
    {kMenuSpecies, "Species"},
    {kMenuObserved, "Observed"},
    {kMenuRemoveSymmetry, "Remove Symmetry"},
    {kMenuBonds, "Bonds"},
    {kMenuAngles, "Angles"},
    {kMenuTau, "Tau Torsion Angles"},
    {kMenuPsi, "Psi Bond-Plane Angles"},
    {kMenuManBonds, "Manual Bonds"},
    {kMenuManAngles, "Manual Angles"},
    {kMenuManTau, "Manual Tau Torsion Angles"},
    {kMenuManPsi, "Manual Psi Bond-Plane Angles"},
    {kMenuUreyBradley, "Urey-Bradley"},
    {kMenuInterAuto, "Interactions - Automatic"},
    {kMenuInterManual, "Interactions - Manual"},
    {kMenuWriteForceFile, "Write Force File"},
    {kMenuReadForceFile, "Read Force File"},
    {kMenuUseCartesian, "Use Cartesian Forces"},
    {kMenuWriteCartesian, "Write Cartesian File"},
    {kMenuConvertCartesian, "Convert Cartesian to Internal"},
    {kMenuBasic, "Basic Parameters"},
    {kMenuListing, "Listing"},
    {kMenuMode, "Mode"},
    {kMenuAtomPlot, "Atom Plot Parameters"},
    {kMenuSpectraParams, "Spectra Parameters"},
    {kMenuNrvsParams, "NRVS Parameters"},
    {kMenuReadObserved, "Read Observed Spectra"},
    {kMenuReadDefaults, "Read Defaults"},
    {kMenuSaveDefaults, "Save Defaults"},
    {kMenuReadArchive, "Read archive SCRPTR and DEFAULTS"},
    {kMenuSaveArchive, "Save archive SCRPTR and DEFAULTS"},
    {kPanelListings, "Listings"},
    {kPanelSpectraParams, "Spectra Parameters"},
    {kPanelAtomsParams, "Atom Plot Parameters"},
    {kPanelIsotopes, "Isotopes"},
    {kPanelForceList, "Force List"},
};

void saynotavailable(int id)
{
    for (const CommandName& c : kCommandNames) {
        if (c.id == id) {
            notavailable(c.name);
            return;
        }
    }
    notavailable("This command");
}

} // namespace

void MainFrame::OnInputMenu(wxCommandEvent& event)
{
    saynotavailable(event.GetId());
}

void MainFrame::OnSymmetry(wxCommandEvent&)
{
    RunSymmetryDialogs(this);
    AppState.dataModified = 1;
}

void MainFrame::OnForcesMenu(wxCommandEvent& event)
{
    saynotavailable(event.GetId());
}

void MainFrame::OnSettingsMenu(wxCommandEvent& event)
{
    saynotavailable(event.GetId());
}

void MainFrame::OnPanelDialogButton(wxCommandEvent& event)
{
    saynotavailable(event.GetId());
}

namespace {

// Control-window settings that "Symmetry only" and "Frequencies only" switch off for a run.
struct RunOptions {
    int32_t motionFileOn, spectrumFileOn, atomsPlotOn, spectraPlotOn, refineMode;
};

// The least-squares and NRVS prerequisites of the model as it stands; false after the
// warning that refuses the run.
bool calculationallowed()
{
    ModelDataBlock& m = ModelData;
    if (m.refineMode > 0) {
        m.lsqFconCount = 0;
        for (int i = 0; i < m.fconTotal && m.fconInfo != nullptr; ++i)
            m.lsqFconCount += m.fconInfo[i].lsq == 0;
        if (m.lsqFconCount < 1) {
            warningmessage("No force constants selected for least squares - click Force List to "
                           "select");
            return false;
        }
    }
    if ((m.refineMode == 1 || m.refineMode == 2) && m.obsFreqCount == 0) {
        warningmessage("No observed frequencies - cannot do least-squares");
        return false;
    }
    if (m.refineMode == 3) {
        if (m.nrvsEnabled == 0) {
            warningmessage("To refine on NRVS spectra, check the NRVS box in the Control Window");
            return false;
        }
        if (m.obsSpecXCount[0][2] == 0) {
            warningmessage("No NRVS observed - cannot do least-squares");
            return false;
        }
    }
    return true;
}

// The NRVS refinement target: orientations with data, else the averaged spectrum; false after
// the message that stops the run.
bool choosenrvstarget()
{
    ModelDataBlock& m = ModelData;
    if (m.refineMode != 3 || !m.nrvsEnabled)
        return true;
    const bool averaged = m.obsSpecYCount[m.currentIsoConfig][2][0] > 0;
    if (m.nrvsRefineOrientations == 0) {
        if (!averaged)
            m.nrvsRefineOrientations = 1;
        return true;
    }
    for (int j = 0; j < kSpecComponents; ++j)
        if (nrvsOrientations[0][j].lsq > 0 && m.obsSpecYCount[0][2][j] > 0)
            return true;
    if (averaged) {
        showmessage("No observed values found for the selected orientations - the refinement "
                    "will be done on data for averaged orientation",
                    kCaptionMessage);
        m.nrvsRefineOrientations = 0;
        return true;
    }
    showmessage("No observed values found for the selected orientations - aborting the "
                "calculation.  Check the lsq flags and nobs in the NRVS parameters dialog",
                kCaptionMessage);
    return false;
}

int32_t primaryforcecount()
{
    const ModelDataBlock& m = ModelData;
    return m.autoBondCount + m.manBondCount + m.autoAngleCount + m.manAngleCount +
           m.autoTauCount + m.manTauCount + m.autoPsiCount + m.manPsiCount;
}

} // namespace

void MainFrame::OnCalculate(wxCommandEvent&)
{
    ModelDataBlock& m = ModelData;
    if (calcProgress != nullptr || !calculationallowed())
        return;
    if (panel && !panel->StoreToModel())
        return;
    if (!choosenrvstarget())
        return;
    // The listing and result files are named after the data file: a new data set gets one first.
    if (AppState.dataFilePath[0] == '\0' && !SaveDataFileAs())
        return;

    const int32_t symmetryOnly = m.symmetryOnly;
    if (m.cartForceMode == 0 && primaryforcecount() < 1) {
        warningmessage("No primary forces (bonds and angles) - will do symmetry only");
        m.symmetryOnly = 1;
    }
    const bool reduced = m.frequenciesOnly || m.symmetryOnly;
    const RunOptions options{m.motionFileOn, m.spectrumFileOn, m.atomsPlotOn, m.spectraPlotOn,
                             m.refineMode};
    if (reduced) {
        m.motionFileOn = 0;
        m.spectrumFileOn = 0;
        m.spectraPlotOn = 0;
        m.refineMode = 0;
    }

    std::string listingPath;
    {
        auto* window = new Ccalcprog(this);
        calcProgress = window;
        window->Show();
        window->Enable();
        // Nothing else may be used while the run yields to the toolkit.
        wxWindowDisabler others(window);
        for (int32_t& count : m.configModeCount)
            count = 0;
        m.bondCoordCount = 0;
        runcalculation(listingPath);
        calcProgress = nullptr;
        window->Close(true);
        window->Destroy();
    }

    if (panel) {
        panel->reductionFactor = m.lsqStepFactor;
        panel->endCriterion = m.lsqEndCriterion;
        panel->fconIncrement = m.fconIncrement;
        panel->refineTarget = m.nrvsRefineOrientations;
        panel->TransferDataToWindow();
    }
    ClosePlotWindows();
    ShowPlotWindows();
    if (m.listingDestination == 1 && !listingPath.empty()) {
        const wxString path = wxString::FromUTF8(listingPath.c_str());
        if (outputOpen && outputFrame)
            outputFrame->LoadFile(path);
        else
            outputFrame = new TextFrame(&m.outputWindowRect, &outputOpen, path, this, -1,
                                        "Kelnaro Output");
    }
    AppState.dataModified = 1;
    // Every setting switched off for this run comes back, so none is saved cleared.
    if (reduced) {
        m.motionFileOn = options.motionFileOn;
        m.spectrumFileOn = options.spectrumFileOn;
        m.atomsPlotOn = options.atomsPlotOn;
        m.spectraPlotOn = options.spectraPlotOn;
        m.refineMode = options.refineMode;
    }
    if (m.soundOn)
        Messages().Beep();
    m.symmetryOnly = symmetryOnly;
}

void MainFrame::OnMeanSquares(wxCommandEvent&)
{
    notavailable("Mean-Squares");
}
