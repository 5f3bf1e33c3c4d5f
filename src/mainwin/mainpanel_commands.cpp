// The control window's own commands, handled by the main window: the least-squares mode,
// the NRVS check box, the NRVS Parameters button and the Cartesian-forces Set File button.
#include "mainwin/mainframe.h"

#include "base/appstate.h"
#include "base/modeldata.h"
#include "dialogs/windowservices.h"
#include "mainwin/commanddialogs.h"
#include "mainwin/mainpanel.h"
#include "platform/msgservice.h"

void MainFrame::OnLeastSquaresMode(wxCommandEvent&)
{
    const int32_t before = ModelData.refineMode;
    if (!panel->StoreToModel()) {
        // The mode stays as the parameter group shows it until the field is corrected.
        panel->lsqMode = before;
        wxWindow* radio = panel->FindWindow(kPanelLeastSquares);
        if (radio && radio->GetValidator())
            radio->GetValidator()->TransferToWindow();
        return;
    }
    if (ModelData.refineMode == before)
        return;
    // The parameter group of the new mode needs a new control window.
    RebuildWindows(true);
}

void MainFrame::OnNrvsCheck(wxCommandEvent&)
{
    panel->TransferQuietly(false);
    const int32_t wanted = panel->nrvs ? 1 : 0;
    if (ModelData.nrvsEnabled == wanted)
        return;
    ModelData.nrvsEnabled = wanted;
    // The results were calculated with the other NRVS setting: the rebuild closes the plot
    // windows and does not make them again.
    AppState.resultsPresent = 0;
    RebuildWindows(true);
}

void MainFrame::OnNrvsParamsButton(wxCommandEvent&)
{
    if (ModelData.nrvsEnabled == 0) {
        warningmessage("To change NRVS parameters, check the NRVS box in the Control Window");
        return;
    }
    if (windowServices.commands.nrvsParams)
        windowServices.commands.nrvsParams(this);
    else
        notavailable("NRVS Parameters");
}

void MainFrame::OnSetCartesianFile(wxCommandEvent&)
{
    if (windowServices.commands.cartesianForces)
        windowServices.commands.cartesianForces(this);
    else
        notavailable("Cartesian forces");
    panel->SetCartesianLabel();
    AppState.dataModified = 1;
}
