// The command routines of the main window's command table, and the dialog slots of its
// commands that this program fills.
#include "mainwin/commandroutines.h"

#include "app/defaultsfile.h"
#include "app/forcefile.h"
#include "app/scrptr.h"
#include "base/appstate.h"
#include "base/fontrecord.h"
#include "base/modeldata.h"
#include "dialogs/windowservices.h"
#include "mainwin/chelpdialog.h"
#include "mainwin/commanddialogs.h"
#include "mainwin/fontservices.h"
#include "mainwin/mainframe.h"
#include "mainwin/mainpanel.h"
#include "manual/cbiglist.h"
#include "manual/xangles_byat.h"
#include "manual/xbonds_byat.h"
#include "manual/xpsi_byat.h"
#include "manual/xtau_byat.h"
#include "model/cartesianfile.h"
#include "model/readobs.h"
#include "model/removesymmetry.h"
#include "model/ui/crotations.h"
#include "model/ui/structurehooks.h"
#include "params/catmparam.h"
#include "params/cbasic.h"
#include "params/ccartforce.h"
#include "params/cfobs2.h"
#include "params/cisotope.h"
#include "params/clisting.h"
#include "params/cinterpolate.h"
#include "params/cmodes.h"
#include "params/cnrvs.h"
#include "params/creadobs.h"
#include "params/cspecies.h"
#include "params/cspecvars.h"
#include "platform/filechooserhook.h"
#include "platform/interpolationhook.h"
#include "platform/msgservice.h"

#include <string>

namespace {

bool runrotations(wxWindow* parent)
{
    // The dialog lives only for this call; the slot's result is whatever the dialog's Run returns.
    Crotations dialog;
    return dialog.Run(parent);
}

// The settings-file question with its help page; true on OK.
bool asksettingsfiles(const char* question)
{
    Chelpdialog dialog;
    // The dialog has no parent window, and every settings-file question shares the help page
    // "STR_SETTINGSFILES".
    return dialog.Run(nullptr, question, "STR_SETTINGSFILES");
}

} // namespace

CommandDialogs programcommanddialogs()
{
    // Only the slots set below are filled; any other member of CommandDialogs keeps the value it
    // starts with.
    CommandDialogs d;
    d.rotations = runrotations;
    d.forceList = runforcelist;
    d.observed = runobserved;
    d.species = runspecies;
    // Either window: the dialog marks the data set modified only while one is loaded.
    d.basic = [](wxWindow*) { return runbasicparams(mainFrame != nullptr); };
    d.manBonds = runmanualbonds;
    d.manAngles = runmanualangles;
    d.manTau = runmanualtau;
    d.manPsi = runmanualpsi;
    // Settings dialogs of the atoms plot and the calculation; the isotope dialog also
    // answers the atom types' "Isotopes...".
    d.mode = runmodes;
    // These lambdas adapt routines that take an extra flag to the one-argument slot form. The flag
    // is read when the slot is called, not when this table is built.
    d.listing = [](wxWindow* parent) { return runlisting(parent, mainFrame != nullptr); };
    d.atomPlot = [](wxWindow* parent) { return runatomplotparams(parent, mainFrame != nullptr); };
    d.spectraParams = [](wxWindow* parent) {
        return runspectraparams(parent, mainFrame != nullptr);
    };
    d.cartesianForces = runcartforce;
    d.isotopes = runisotopes;
    d.nrvsParams = runnrvsparams;
    d.readObserved = runreadobs;
    return d;
}

void removesymmetrycommand(MainFrame&)
{
    removesymmetry();
}

void writeforcefilecommand(MainFrame&)
{
    writeforcefile();
}

void readforcefilecommand(MainFrame&)
{
    readforcefile();
}

void writecartesiancommand(MainFrame&)
{
    // Nothing is asked when there is nothing to write.
    if (!cartesianmatrixready())
        return;
    std::string path;
    // Cancelling the chooser, or getting back an empty path, writes nothing.
    if (!choosefile(ChooseMode::Save, "Write a Cartesian Force File", "car",
                    "Cartesian Force Files", path) ||
        path.empty())
        return;
    writecartesianfile(path);
}

void nrvsparamscommand(MainFrame& frame)
{
    // Edits in the control window are stored into the model first, so a freshly ticked NRVS box is
    // already seen by the check below. If storing fails, the command stops.
    if (frame.panel && !frame.panel->StoreToModel())
        return;
    if (ModelData.nrvsEnabled == 0) {
        warningmessage("To change NRVS parameters, check the NRVS box in the Control Window");
        return;
    }
    // The slot may be empty, in which case the user is told the command is not available and
    // nothing runs.
    if (!windowServices.commands.nrvsParams) {
        notavailable("NRVS Parameters");
        return;
    }
    windowServices.commands.nrvsParams(nullptr);
    // The panel is reloaded and redisplayed after the dialog, which may have changed the model
    // behind it.
    if (frame.panel) {
        frame.panel->LoadFromModel();
        frame.panel->TransferDataToWindow();
    }
}

void readdefaultscommand(MainFrame&)
{
    if (!asksettingsfiles("Read default display parameters?"))
        return;
    // When the configuration cannot be loaded, the defaults file is read instead, and what it gave
    // is then saved back through savedefaultsconfig.
    if (!loaddefaultsconfig()) {
        readdefaults();
        savedefaultsconfig();
    }
}

void savedefaultscommand(MainFrame&)
{
    if (!asksettingsfiles("Save current display parameters as defaults?"))
        return;
    // The defaults file is written only when saving to the configuration fails.
    if (!savedefaultsconfig())
        writedefaults();
}

void savearchivecommand(MainFrame&)
{
    if (!asksettingsfiles("Write archive values to SCRPTR and DEFAULTS files?"))
        return;
    // Unlike the defaults commands, the archive commands always use both files, DEFAULTS first and
    // then SCRPTR.
    writedefaults();
    writescrptr();
}

void readarchivecommand(MainFrame&)
{
    if (!asksettingsfiles("Read archive values from SCRPTR and DEFAULTS files?"))
        return;
    readdefaults();
    readscrptr();
    // The font records read from the archive are fixed up at once. The second argument is true for
    // the PostScript and default fonts and false for the text font.
    FixFontRecord(AppState.psFont, true);
    FixFontRecord(AppState.defaultFont, true);
    FixFontRecord(AppState.textFont, false);
}
