// The main window's commands whose dialogs and routines are not built in yet: the Input,
// Forces and Settings menus, the control window's dialog buttons, Calculate and
// Mean-Squares. Each says that it is not available yet.
#include "mainwin/mainframe.h"

#include "base/appstate.h"
#include "cryst/ui/runsymmetrydialogs.h"
#include "mainwin/mainpanel.h"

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

void MainFrame::OnCalculate(wxCommandEvent&)
{
    notavailable("Calculate");
}

void MainFrame::OnMeanSquares(wxCommandEvent&)
{
    notavailable("Mean-Squares");
}
