// The main window's Input, Forces and Settings commands and the control window's dialog
// buttons, in one table: each command's dialog slot or routine, the dialog's parent, whether
// it marks the data set modified, and for the force commands the count and question. Then
// Calculate, which runs the calculation with its progress window and shows the listing, and
// Mean-Squares.
#include "dialogs/windowservices.h"
#include "mainwin/mainframe.h"

#include "app/calcdriver.h"
#include "base/appstate.h"
#include "base/modeldata.h"
#include "mainwin/mainpanel.h"
#include "mainwin/commanddialogs.h"
#include "mainwin/commandroutines.h"
#include "mainwin/textframe.h"
#include "manual/ccalcprog.h"
#include "model/fcontable.h"
#include "platform/msgservice.h"

#include <wx/utils.h>

#include <string>
#include <vector>

namespace {

// Parent window of a command's dialog.
enum class Parent { Frame, None };
// When a command marks the data set modified: never, always after its dialog (whatever the
// dialog returned), or its routine decides.
enum class Marks { No, Yes, ByRoutine };

// One command of the Input, Forces and Settings menus or a dialog button of the control
// window. It runs either a dialog slot or its own routine. A force command (count given)
// first asks its question when the count is below 1 and rebuilds the force-constant table
// after its dialog.
struct MainCommand {
    int id;
    const char* name;            // for the not-available notice
    DialogRunner* slot;          // the dialog, or null for a routine
    void (*routine)(MainFrame&); // the command's own logic when there is no slot
    Parent parent;
    Marks marks;
    const int32_t* count = nullptr;      // force commands: the records the dialog edits
    const char* question = nullptr;      // asked when the count is below 1
    void (*after)(MainFrame&) = nullptr; // run after the dialog
};

void raisecoordwindow(MainFrame& frame)
{
    if (frame.coordOpen && frame.coordFrame)
        frame.coordFrame->Raise();
}

void refreshcartesianlabel(MainFrame& frame)
{
    if (frame.panel)
        frame.panel->SetCartesianLabel();
}

DataSetDialogs& D = windowServices.dataSets;
CommandDialogs& C = windowServices.commands;
ModelDataBlock& M = ModelData;

const MainCommand kCommands[] = {
    // Input
    {kMenuTitleAxes, "Title/Axes", &D.titleAxes, nullptr, Parent::Frame, Marks::Yes},
    {kMenuSymmetry, "Symmetry", &D.symmetry, nullptr, Parent::Frame, Marks::Yes},
    {kMenuRotations, "Rotations", &C.rotations, nullptr, Parent::Frame, Marks::Yes},
    {kMenuInputAtoms, "Input Atoms", &D.inputAtoms, nullptr, Parent::Frame, Marks::Yes, nullptr,
     nullptr, raisecoordwindow},
    {kMenuAtomTypes, "Atom Types", &D.atomTypes, nullptr, Parent::Frame, Marks::Yes},
    {kMenuIsotopes, "Isotopes", &C.isotopes, nullptr, Parent::Frame, Marks::Yes},
    {kPanelIsotopes, "Isotopes", &C.isotopes, nullptr, Parent::Frame, Marks::Yes},
    {kMenuSpecies, "Species", &C.species, nullptr, Parent::Frame, Marks::Yes},
    {kMenuObserved, "Observed", &C.observed, nullptr, Parent::Frame, Marks::Yes},
    {kMenuRemoveSymmetry, "Remove Symmetry", nullptr, removesymmetrycommand, Parent::None,
     Marks::ByRoutine},
    // Forces
    {kMenuBonds, "Bonds", &D.bonds, nullptr, Parent::Frame, Marks::Yes, &M.autoBondCount,
     "There are no bonds present - do you want to add some? "},
    {kMenuAngles, "Angles", &D.angles, nullptr, Parent::Frame, Marks::Yes, &M.autoAngleCount,
     "There are no angles present - do you want to add some? "},
    {kMenuTau, "Tau Torsion Angles", &D.tau, nullptr, Parent::Frame, Marks::Yes, &M.autoTauCount,
     "There are no tau angles present - do you want to add some? "},
    {kMenuPsi, "Psi Bond-Plane Angles", &D.psi, nullptr, Parent::Frame, Marks::Yes, &M.autoPsiCount,
     "There are no psi angles present - do you want to add some? "},
    {kMenuManBonds, "Manual Bonds", &C.manBonds, nullptr, Parent::Frame, Marks::Yes,
     &M.manBondCount, "There are no manual bonds present - do you want to add some? "},
    {kMenuManAngles, "Manual Angles", &C.manAngles, nullptr, Parent::Frame, Marks::Yes,
     &M.manAngleCount, "There are no manual angles present - do you want to add some? "},
    {kMenuManTau, "Manual Tau Torsion Angles", &C.manTau, nullptr, Parent::Frame, Marks::Yes,
     &M.manTauCount, "There are no manual tau angles present - do you want to add some? "},
    {kMenuManPsi, "Manual Psi Bond-Plane Angles", &C.manPsi, nullptr, Parent::Frame, Marks::Yes,
     &M.manPsiCount, "There are no manual psi angles present - do you want to add some? "},
    {kMenuUreyBradley, "Urey-Bradley", &D.ureyBradley, nullptr, Parent::Frame, Marks::Yes,
     &M.ubForceCount, "There are no Urey-Bradley forces present - do you want to add some? "},
    {kMenuInterAuto, "Interactions - Automatic", &D.interAuto, nullptr, Parent::Frame, Marks::Yes,
     &M.autoInteractionCount,
     "There are no automatic interactions present - do you want to add some? "},
    {kMenuInterManual, "Interactions - Manual", &D.interManual, nullptr, Parent::Frame, Marks::Yes,
     &M.manInteractionCount,
     "There are no manual interactions present - do you want to add some? "},
    {kMenuWriteForceFile, "Write Force File", nullptr, writeforcefilecommand, Parent::None,
     Marks::No},
    {kMenuReadForceFile, "Read Force File", nullptr, readforcefilecommand, Parent::None,
     Marks::Yes},
    {kMenuUseCartesian, "Use Cartesian Forces", &C.cartesianForces, nullptr, Parent::Frame,
     Marks::Yes, nullptr, nullptr, refreshcartesianlabel},
    {kMenuWriteCartesian, "Write Cartesian File", nullptr, writecartesiancommand, Parent::None,
     Marks::No},
    {kMenuConvertCartesian, "Convert Cartesian to Internal", nullptr, convertcartesiancommand,
     Parent::None, Marks::ByRoutine},
    {kPanelForceList, "Force List", &C.forceList, nullptr, Parent::Frame, Marks::Yes},
    // Settings
    {kMenuMode, "Mode", &C.mode, nullptr, Parent::Frame, Marks::Yes},
    {kMenuBasic, "Basic Parameters", &C.basic, nullptr, Parent::None, Marks::ByRoutine},
    {kMenuListing, "Listing", &C.listing, nullptr, Parent::None, Marks::No},
    {kPanelListings, "Listings", &C.listing, nullptr, Parent::Frame, Marks::No},
    {kMenuAtomPlot, "Atom Plot Parameters", &C.atomPlot, nullptr, Parent::None, Marks::No},
    {kPanelAtomsParams, "Atom Plot Parameters", &C.atomPlot, nullptr, Parent::Frame, Marks::Yes},
    {kMenuSpectraParams, "Spectra Parameters", &C.spectraParams, nullptr, Parent::None, Marks::No},
    {kPanelSpectraParams, "Spectra Parameters", &C.spectraParams, nullptr, Parent::Frame,
     Marks::Yes},
    {kMenuNrvsParams, "NRVS Parameters", nullptr, nrvsparamscommand, Parent::None, Marks::No},
    {kMenuReadObserved, "Read Observed Spectra", &C.readObserved, nullptr, Parent::Frame,
     Marks::No},
    {kMenuReadDefaults, "Read Defaults", nullptr, readdefaultscommand, Parent::None, Marks::No},
    {kMenuSaveDefaults, "Save Defaults", nullptr, savedefaultscommand, Parent::None, Marks::No},
    {kMenuReadArchive, "Read archive SCRPTR and DEFAULTS", nullptr, readarchivecommand,
     Parent::None, Marks::No},
    {kMenuSaveArchive, "Save archive SCRPTR and DEFAULTS", nullptr, savearchivecommand,
     Parent::None, Marks::No},
};

void runcommand(MainFrame& frame, int id)
{
    const MainCommand* c = nullptr;
    for (const MainCommand& entry : kCommands)
        if (entry.id == id)
            c = &entry;
    if (c == nullptr) {
        notavailable("This command");
        return;
    }
    if (c->routine) {
        c->routine(frame);
    } else {
        const DialogRunner run = *c->slot;
        if (!run) {
            notavailable(c->name);
            return;
        }
        if (c->count && *c->count < 1 &&
            showmessage(c->question, "", MsgButtons::YesNo) != MsgAnswer::Yes)
            return;
        run(c->parent == Parent::Frame ? &frame : nullptr);
        if (c->count)
            buildfcontable();
        if (c->after)
            c->after(frame);
    }
    if (c->marks == Marks::Yes)
        AppState.dataModified = 1;
}

} // namespace

const int* maincommandids(int* count)
{
    static std::vector<int> ids;
    if (ids.empty())
        for (const MainCommand& c : kCommands)
            ids.push_back(c.id);
    *count = static_cast<int>(ids.size());
    return ids.data();
}

void MainFrame::OnInputMenu(wxCommandEvent& event)
{
    runcommand(*this, event.GetId());
}
void MainFrame::OnSymmetry(wxCommandEvent& event)
{
    runcommand(*this, event.GetId());
}
void MainFrame::OnInputAtoms(wxCommandEvent& event)
{
    runcommand(*this, event.GetId());
}
void MainFrame::OnRemoveSymmetry(wxCommandEvent& event)
{
    runcommand(*this, event.GetId());
}
void MainFrame::OnForcesMenu(wxCommandEvent& event)
{
    runcommand(*this, event.GetId());
}
void MainFrame::OnBonds(wxCommandEvent& event)
{
    runcommand(*this, event.GetId());
}
void MainFrame::OnAngles(wxCommandEvent& event)
{
    runcommand(*this, event.GetId());
}
void MainFrame::OnTau(wxCommandEvent& event)
{
    runcommand(*this, event.GetId());
}
void MainFrame::OnPsi(wxCommandEvent& event)
{
    runcommand(*this, event.GetId());
}
void MainFrame::OnManualBonds(wxCommandEvent& event)
{
    runcommand(*this, event.GetId());
}
void MainFrame::OnManualAngles(wxCommandEvent& event)
{
    runcommand(*this, event.GetId());
}
void MainFrame::OnManualTau(wxCommandEvent& event)
{
    runcommand(*this, event.GetId());
}
void MainFrame::OnManualPsi(wxCommandEvent& event)
{
    runcommand(*this, event.GetId());
}
void MainFrame::OnWriteCartesianFile(wxCommandEvent& event)
{
    runcommand(*this, event.GetId());
}
void MainFrame::OnForceList(wxCommandEvent& event)
{
    runcommand(*this, event.GetId());
}
void MainFrame::OnSettingsMenu(wxCommandEvent& event)
{
    runcommand(*this, event.GetId());
}
void MainFrame::OnMode(wxCommandEvent& event)
{
    runcommand(*this, event.GetId());
}
void MainFrame::OnAtomPlotParams(wxCommandEvent& event)
{
    runcommand(*this, event.GetId());
}
void MainFrame::OnSpectraParams(wxCommandEvent& event)
{
    runcommand(*this, event.GetId());
}
void MainFrame::OnNrvsParams(wxCommandEvent& event)
{
    runcommand(*this, event.GetId());
}
void MainFrame::OnReadObservedSpectra(wxCommandEvent& event)
{
    runcommand(*this, event.GetId());
}
void MainFrame::OnPanelDialogButton(wxCommandEvent& event)
{
    runcommand(*this, event.GetId());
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
    EndAtomsRotation();
    ModelDataBlock& m = ModelData;
    if (calcProgress != nullptr || !haveinputatoms() || !calculationallowed())
        return;
    if (panel && !panel->StoreToModel())
        return;
    if (!choosenrvstarget())
        return;
    // The listing and result files are named after the data file: a new data set gets one first.
    if (AppState.dataFilePath.empty() && !SaveDataFileAs())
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

    // The run releases the results the plot windows draw, and its yields would repaint them.
    ClosePlotWindows();
    std::string listingPath;
    bool finished = false;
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
        finished = runcalculation(listingPath);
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
    // Only a run that went through, or whose final pass was listed, has results to show.
    if (finished || AppState.resultsPresent)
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
    RunMeanSquares();
}
