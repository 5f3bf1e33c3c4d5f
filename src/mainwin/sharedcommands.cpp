// The commands both top windows offer, in one place.
#include "mainwin/sharedcommands.h"

#include "base/appstate.h"
#include "dialogs/windowservices.h"
#include "mainwin/cmacmarg.h"
#include "mainwin/commanddialogs.h"
#include "mainwin/lifecycle.h"
#include "mainwin/mainframe.h"
#include "platform/msgservice.h"

#include <wx/filehistory.h>

// Each row pairs a Settings menu label with the dialog name used in the not-available notice; row
// n is the item that SettingsMenuCommand(n) runs.
const SettingsItem kStartupSettingsItems[] = {
    {"&Basic Parameters...", "Basic Operating Parameters"},
    {"&Listing...", "Listing Options"},
    {"&Atom Plot Parameters...", "Atom Plot Parameters"},
    {"&Spectra Parameters...", "Spectra Plotting Parameters"},
};
// Counted from the array, so a new row also widens the range check in SettingsMenuCommand.
const int kSettingsItemCount = sizeof kStartupSettingsItems / sizeof kStartupSettingsItems[0];

namespace {

const char* const kMakerLine = "Vibrations of molecules and crystals, build ";

} // namespace

void SettingsMenuCommand(int n)
{
    if (n < 0 || n >= kSettingsItemCount) {
        errormessage("Menu option out of range");
        return;
    }
    if (n == 0 && windowServices.commands.basic) {
        windowServices.commands.basic(nullptr);
        return;
    }
    // Indexed by n, so entry 0 stays null: Basic Parameters without an installed runner falls
    // through to the notice below.
    DialogRunner later[] = {nullptr, windowServices.commands.listing,
                            windowServices.commands.atomPlot,
                            windowServices.commands.spectraParams};
    if (later[n]) {
        later[n](nullptr);
        return;
    }
    // Reached when that dialog's runner is not installed: with n = 2 and no atomPlot runner, the
    // notice names "Atom Plot Parameters".
    notavailable(kStartupSettingsItems[n].dialogName);
}

void ImportWithFormat(int importCode)
{
    DoImportFile(importCode);
}

void ShowAboutBox()
{
    const std::string text = AppState.versionTitle + "\n" + kMakerLine + AppState.buildDate;
    showmessage(text, "About " + AppState.appName, MsgButtons::Ok);
}

bool hasrecentfiles()
{
    // Also false before the history exists and after releaseguiobjects deletes it and sets it to
    // null.
    return AppState.fileHistory && AppState.fileHistory->GetCount() > 0;
}

void RunPageMargins(wxWindow* parent)
{
    Cmacmarg dialog;
    dialog.Run(parent);
}
