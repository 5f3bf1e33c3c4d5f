// The Forces menu's Convert Cartesian to Internal command and the control window's
// Mean-Squares command: each runs its routine and shows the listing it wrote.
#include "app/cartconversion.h"
#include "base/appstate.h"
#include "base/modeldata.h"
#include "mainwin/commandroutines.h"
#include "mainwin/mainframe.h"
#include "mainwin/textframe.h"
#include "mainwin/windowrect.h"
#include "params/cmeansquare.h"
#include "platform/msgservice.h"
#include "solve/meansquares.h"

#include <string>

// Ends any atom rotation first and stops if the conversion fails. Plot windows are closed only
// after a successful conversion.
void convertcartesiancommand(MainFrame& frame)
{
    EndAtomsRotation();
    std::string listingPath;
    if (!cartesiantointernal(listingPath))
        return;
    ClosePlotWindows();
    ModelDataBlock& m = ModelData;
    // The listing is shown only when listingDestination is 1 and the conversion returned a path.
    if (m.listingDestination != 1 || listingPath.empty())
        return;
    const wxString path = wxString::FromUTF8(listingPath.c_str());
    // An output window that is already open reloads the listing; otherwise a new one is made, tied
    // to outputOpen and the saved output rectangle.
    if (frame.outputOpen && frame.outputFrame)
        frame.outputFrame->LoadFile(path);
    else
        frame.outputFrame = new TextFrame(&m.outputWindowRect, &frame.outputOpen, path, &frame, -1,
                                          "Kelnaro Output");
}

void MainFrame::RunMeanSquares()
{
    ModelDataBlock& m = ModelData;
    // Requires calculated results with a modes file loaded.
    if (!AppState.resultsPresent || !m.modesLoaded) {
        showmessage("No modes file - you must calculate", kCaptionError);
        return;
    }
    Cmeansquare dialog;
    if (!dialog.Run(this))
        return;
    // The calculation needs actual motions at scale 1. If the user declines the reset, nothing is
    // changed and nothing is written.
    if (m.displacementKind != 0 || m.dispScale != 1.0) {
        if (showmessage("Motion scaling factor must be 1.0 and actual atomic motions must be "
                        "used.  Reset the values?",
                        "Query", MsgButtons::OkCancel) != MsgAnswer::Ok)
            return;
        m.displacementKind = 0;
        m.dispScale = 1.0;
    }
    // Set before writing, so the listing always uses this normalization.
    m.energyNormalization = 1;
    std::string path;
    if (!writemeansquares(path))
        return;
    const wxString file = wxString::FromUTF8(path.c_str());
    // An open mean-squares window reloads the file; otherwise a cascaded one is created.
    if (meanSquaresOpen && meanSquaresFrame)
        meanSquaresFrame->LoadFile(file);
    else
        meanSquaresFrame = new TextFrame(&m.meanSquaresWindowRect, &meanSquaresOpen, file, this, -1,
                                         "Mean-square Calculations (File: MNSQ.knd)",
                                         kCascadeMeanSquares);
}
