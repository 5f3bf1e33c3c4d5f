// The NRVS and observed-spectra commands in a program run: with NRVS off both NRVS commands
// only warn; with it on the control-window button opens the dialog over the main window and
// the Settings command over no window, and OK marks the data set; Settings "Read Observed
// Spectra..." opens the reading dialog over the main window.
#include "mainwin/startupfixture.h"

#include "base/appstate.h"
#include "base/modeldata.h"
#include "mainwin/lifecycle.h"
#include "mainwin/mainframe.h"
#include "mainwin/mainpanel.h"
#include "params/cnrvs.h"
#include "params/creadobs.h"
#include "support/ui/dialogdriver.h"

#include <cstring>

namespace {

class NrvsCommands : public ProgramRun {
protected:
    void startmainwindow(int nrvs)
    {
        Start();
        ShowMainWindow();
        ASSERT_NE(mainFrame, nullptr);
        ModelData.nrvsEnabled = nrvs;
        mainFrame->RebuildWindows(false);
        AppState.dataModified = 0;
    }
    static void menu(int id) { command(mainFrame, wxEVT_MENU, id); }
    static void click(int id) { command(mainFrame, wxEVT_BUTTON, id); }
};

} // namespace

TEST_F(NrvsCommands, WithNrvsOffBothCommandsWarnAndChangeNothing)
{
    startmainwindow(1);
    const NrvsParams before = nrvsParams;
    ModelData.nrvsEnabled = 0; // the box cleared while the button still shows
    click(kPanelNrvsParams);
    // The Settings command first stores the control window, here with the box cleared.
    mainFrame->RebuildWindows(false);
    menu(kMenuNrvsParams);
    ASSERT_EQ(messages.log.size(), 2u) << messages.Texts();
    for (const RecordedMessage& m : messages.log) {
        EXPECT_EQ(m.text, "To change NRVS parameters, check the NRVS box in the Control Window");
        EXPECT_EQ(m.caption, "Warning");
    }
    EXPECT_EQ(std::memcmp(&before, &nrvsParams, sizeof before), 0);
    EXPECT_EQ(AppState.dataModified, 0);
}

TEST_F(NrvsCommands, TheButtonAndTheSettingsCommandOpenTheDialog)
{
    startmainwindow(1);
    const struct {
        const char* name;
        bool button;
        wxWindow* parent;
    } cases[] = {{"button", true, mainFrame}, {"Settings", false, nullptr}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        AppState.dataModified = 0;
        wxTEST_DIALOG(c.button ? click(kPanelNrvsParams) : menu(kMenuNrvsParams),
                      wxExpectModal<Validialog>([&](Validialog& dlg, DialogDriver& d) {
                          EXPECT_EQ(dlg.GetTitle(), "NRVS Parameters");
                          EXPECT_EQ(dlg.GetParent(), c.parent);
                          d.SetText(kNrvsActiveTypeId, c.button ? "57" : "26");
                          EXPECT_TRUE(d.Press(kOkId));
                      }));
        EXPECT_EQ(nrvsParams.activeType, c.button ? 57 : 26);
        EXPECT_EQ(AppState.dataModified, 1);
    }
    EXPECT_TRUE(messages.log.empty()) << messages.Texts();
}

TEST_F(NrvsCommands, ReadObservedOpensOverTheMainWindow)
{
    startmainwindow(0);
    wxTEST_DIALOG(menu(kMenuReadObserved),
                  wxExpectModal<Validialog>([](Validialog& dlg, DialogDriver& d) {
                      EXPECT_EQ(dlg.GetTitle(), "Read Observed Spectra Data");
                      EXPECT_EQ(dlg.GetParent(), mainFrame);
                      EXPECT_TRUE(d.Press(kCancelId));
                  }));
    EXPECT_EQ(AppState.dataModified, 0);
    EXPECT_TRUE(messages.log.empty()) << messages.Texts();
}
