// The commands that open the atom plot, mode, listing, Cartesian force and isotope dialogs in
// a program run: which of them mark the data set modified after OK, after Cancel and after a
// Cancel that follows a change made at once; the start-up window's Settings entries; the
// control window's Cartesian-forces label after "Set File"; the atom types' "Isotopes...".
#include "mainwin/startupfixture.h"

#include "base/appstate.h"
#include "base/modeldata.h"
#include "mainwin/cmacfntdlg.h"
#include "mainwin/initframe.h"
#include "mainwin/lifecycle.h"
#include "mainwin/mainframe.h"
#include "mainwin/mainpanel.h"
#include "model/ui/xtypes.h"
#include "params/catmparam.h"
#include "params/ccartforce.h"
#include "params/cisotope.h"
#include "params/clisting.h"
#include "params/cmodes.h"
#include "support/ui/dialogdriver.h"

#include <wx/stattext.h>

#include <functional>
#include <string>

namespace {

class SettingsCommands : public ProgramRun {
protected:
    // A run with the main window on the start-up data set, as New leaves it, unmodified.
    void startmainwindow()
    {
        Start();
        ShowMainWindow();
        ASSERT_NE(mainFrame, nullptr);
        // Cleared after the window is shown, so a mark seen later comes from the command a test
        // runs and not from start-up.
        AppState.dataModified = 0;
    }
};

using Script = std::function<void(DialogDriver&)>;

// A script that changes nothing and presses OK; with "OK unchanged" cases it tells a dialog that
// marks on OK alone from one that marks only when a value changed.
void pressok(DialogDriver& d)
{
    EXPECT_TRUE(d.Press(kOkId));
}
void presscancel(DialogDriver& d)
{
    EXPECT_TRUE(d.Press(kCancelId));
}
// Wraps a change so that Cancel follows it; the change is captured by value, so the returned
// Script stays usable after the case table's temporaries are gone.
Script thencancel(const Script& change)
{
    return [change](DialogDriver& d) {
        change(d);
        EXPECT_TRUE(d.Press(kCancelId));
    };
}
// The OK counterpart of thencancel: the change is made, then OK is pressed.
Script thenok(const Script& change)
{
    return [change](DialogDriver& d) {
        change(d);
        EXPECT_TRUE(d.Press(kOkId));
    };
}
// The changes the dialogs make at once.
void choosefont(DialogDriver& d)
{
    // Entry 7 of the chooser's size choice is the one pickfont48 in the parameter fixture picks
    // for 48 points; the Atom Plot dialog takes the font when the chooser closes, before its own
    // OK or Cancel.
    constexpr int kSizeChoice = 18461; // of the font chooser
    wxTEST_DIALOG(d.Press(kAtmFontId), ExpectDriven<Cmacfntdlg>([](Cmacfntdlg&, DialogDriver& f) {
                      f.Select(kSizeChoice, 7);
                      EXPECT_TRUE(f.Press(kOkId));
                  }));
}
void browsecartesian(DialogDriver& d)
{
    // The file dialog answers "/data/forces.car"; the first test checks after its loop that this
    // path stays in AppState even though the Cartesian dialog was then cancelled.
    wxTEST_DIALOG(d.Press(kCartBrowseId), ExpectFileDialog("/data/forces.car"));
}
// "Isotopes..." of the atom types: configuration 2 calculated.
void isotopesfromtypes(DialogDriver& d)
{
    // Runs the isotope dialog nested inside an open atom types dialog, so the caller's own dialog
    // is still waiting when this returns.
    wxTEST_DIALOG(d.Press(kTypesIsotopesId),
                  wxExpectModal<Validialog>([](Validialog& iso, DialogDriver& i) {
                      EXPECT_EQ(iso.GetTitle(), "Isotopes - Multiple Spectra");
                      i.SetCheck(kIsoCalcIds[0], true);
                      EXPECT_TRUE(i.Press(kOkId));
                  }));
}

} // namespace

TEST_F(SettingsCommands, WhichCallersMarkTheDataSetModified)
{
    // Named values for the isMenu column; a menu case sends wxEVT_MENU and a button case sends
    // wxEVT_BUTTON to the same main window.
    const bool menu = true, button = false;
    // Each case names a command, the dialog title it must open, the script that closes it, and the
    // dataModified value expected after it.
    const struct {
        const char* name;
        bool isMenu;
        int id;
        const char* title;
        Script script;
        int marked;
    } cases[] = {
        {"Mode, OK", menu, kMenuMode, "Select Mode for Atoms Display", pressok, 1},
        {"Mode, Cancel", menu, kMenuMode, "Select Mode for Atoms Display", presscancel, 1},
        {"Listing, OK unchanged", menu, kMenuListing, "Listings in Printed Output", pressok, 0},
        {"Listing, OK changed", menu, kMenuListing, "Listings in Printed Output",
         thenok([](DialogDriver& d) { d.SetCheck(kListingBoxIds[3], false); }), 1},
        {"Listing, Cancel", menu, kMenuListing, "Listings in Printed Output",
         thencancel([](DialogDriver& d) { d.SetCheck(kListingBoxIds[4], false); }), 0},
        {"Listings button, OK changed", button, kPanelListings, "Listings in Printed Output",
         thenok([](DialogDriver& d) { d.SetCheck(kListingBoxIds[5], false); }), 1},
        {"Listings button, Cancel", button, kPanelListings, "Listings in Printed Output",
         presscancel, 0},
        {"Atom Plot, OK unchanged", menu, kMenuAtomPlot, "Atom Plot Parameters", pressok, 0},
        {"Atom Plot, OK changed", menu, kMenuAtomPlot, "Atom Plot Parameters",
         thenok([](DialogDriver& d) { d.SetText(kAtmRadiusId, "0.77"); }), 1},
        {"Atom Plot, Cancel", menu, kMenuAtomPlot, "Atom Plot Parameters",
         thencancel([](DialogDriver& d) { d.SetText(kAtmRadiusId, "0.66"); }), 0},
        {"Atom Plot, font then Cancel", menu, kMenuAtomPlot, "Atom Plot Parameters",
         thencancel(choosefont), 1},
        {"Atoms plot Parameters button, OK", button, kPanelAtomsParams, "Atom Plot Parameters",
         pressok, 1},
        {"Atoms plot Parameters button, Cancel", button, kPanelAtomsParams, "Atom Plot Parameters",
         presscancel, 1},
        {"Use Cartesian Forces, Cancel", menu, kMenuUseCartesian,
         "Cartesian Atomic Forces from File", presscancel, 1},
        {"Use Cartesian Forces, Browse then Cancel", menu, kMenuUseCartesian,
         "Cartesian Atomic Forces from File", thencancel(browsecartesian), 1},
        {"Set File, Cancel", button, kPanelSetFile, "Cartesian Atomic Forces from File",
         presscancel, 1},
        {"Isotopes, OK", menu, kMenuIsotopes, "Isotopes - Multiple Spectra", pressok, 1},
        {"Isotopes, Cancel", menu, kMenuIsotopes, "Isotopes - Multiple Spectra", presscancel, 1},
        {"Isotopes button, Cancel", button, kPanelIsotopes, "Isotopes - Multiple Spectra",
         presscancel, 1},
    };
    // One run serves every case; ModelData and AppState carry over from case to case, and only
    // dataModified is reset before each.
    startmainwindow();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        AppState.dataModified = 0;
        // wxTEST_DIALOG fails the case if the command opens no modal Validialog or opens a
        // different one.
        wxTEST_DIALOG(command(mainFrame, c.isMenu ? wxEVT_MENU : wxEVT_BUTTON, c.id),
                      wxExpectModal<Validialog>([&](Validialog& dlg, DialogDriver& d) {
                          EXPECT_EQ(dlg.GetTitle(), c.title);
                          c.script(d);
                      }));
        // For example "Mode, Cancel" expects 1 while "Listing, Cancel" expects 0: the mode command
        // marks on either button, the listing command only when OK closes it after a change.
        EXPECT_EQ(AppState.dataModified, c.marked);
    }
    // The checks after the loop: the browse before Cancel kept its file, and the radius is 0.77
    // from "Atom Plot, OK changed" because the later 0.66 was cancelled.
    EXPECT_EQ(AppState.cartesianForceFile, "/data/forces.car");
    EXPECT_EQ(ModelData.atomRadius, 0.77);
}

TEST_F(SettingsCommands, StartupWindowOpensListingAndAtomPlotWithoutAParent)
{
    // Only the start-up window exists here, so the dialogs have no main window to open over.
    InitFrame* frame = Start();
    ASSERT_EQ(mainFrame, nullptr);
    const struct {
        // Offset from kSettingsFirstId; the parameter tests open Basic Parameters at offset 0, and
        // these cases use offsets 1 and 2.
        int entry;
        const char* title;
        Script script;
    } cases[] = {
        {1, "Listings in Printed Output",
         thenok([](DialogDriver& d) { d.SetCheck(kListingBoxIds[0], false); })},
        {2, "Atom Plot Parameters",
         thenok([](DialogDriver& d) { d.SetText(kAtmRadiusId, "0.25"); })},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.title);
        wxTEST_DIALOG(command(frame, wxEVT_MENU, kSettingsFirstId + c.entry),
                      wxExpectModal<Validialog>([&](Validialog& dlg, DialogDriver& d) {
                          EXPECT_EQ(dlg.GetTitle(), c.title);
                          EXPECT_EQ(dlg.GetParent(), nullptr);
                          c.script(d);
                      }));
    }
    // The values set through the dialogs reach ModelData even without a data set, while
    // dataModified stays 0.
    EXPECT_EQ(ModelData.listingFlags[0], 1);
    EXPECT_EQ(ModelData.atomRadius, 0.25);
    // No data set: nothing to mark.
    EXPECT_EQ(AppState.dataModified, 0);
}

TEST_F(SettingsCommands, SetFileRefreshesTheCartesianLabel)
{
    startmainwindow();
    const struct {
        int mode;
        const char* label;
    } cases[] = {{2, "Cartesian forces, no bonds"},
                 {1, "Cartesian forces with bonds"},
                 {0, "Not using Cartesian forces"}};
    // Each mode differs from the one before it, so every pass must rewrite the label and a label
    // left over from the previous pass would fail.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        wxTEST_DIALOG(command(mainFrame, wxEVT_BUTTON, kPanelSetFile),
                      wxExpectModal<Validialog>([&](Validialog&, DialogDriver& d) {
                          d.Select(kCartModeId, c.mode);
                          EXPECT_TRUE(d.Press(kOkId));
                      }));
        EXPECT_EQ(ModelData.cartForceMode, c.mode);
        // FindWindow searches the main window and all its children for the label's id.
        wxWindow* label = mainFrame->FindWindow(kPanelCartLabel);
        ASSERT_NE(label, nullptr);
        EXPECT_EQ(label->GetLabel(), c.label);
    }
}

TEST_F(SettingsCommands, AtomTypesIsotopesOpensTheIsotopeDialog)
{
    startmainwindow();
    wxTEST_DIALOG(command(mainFrame, wxEVT_MENU, kMenuAtomTypes),
                  wxExpectModal<Validialog>([](Validialog&, DialogDriver& d) {
                      isotopesfromtypes(d);
                      // Checked while the atom types dialog is still open: the isotope dialog's OK
                      // has already written ModelData.
                      EXPECT_EQ(ModelData.isoCalc[0], 1);
                      EXPECT_EQ(ModelData.isoConfigCount, 2);
                      EXPECT_TRUE(d.Press(kCancelId));
                  }));
    // The atom types' Cancel puts the isotope settings back; the data set stays marked.
    EXPECT_EQ(AppState.dataModified, 1);
}
