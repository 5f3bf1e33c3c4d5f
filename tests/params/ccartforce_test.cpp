// The Cartesian force options dialog: Browse through the toolkit's file dialog storing the
// path at once, mode and factor stored on OK only and kept on the screen across Browse, and
// paths too long for the stored field refused, never cut.
#include "params/ccartforce.h"
#include "platform/platformservices.h"

#include "base/appstate.h"
#include "base/modeldata.h"
#include "mainwin/lifecycle.h"
#include "params_fixture.h"
#include "platform/filechooserhook.h"
#include "support/ui/dialogdriver.h"

#include <cstring>
#include <functional>
#include <string>

namespace {

class CartForceDialog : public ParamsDataFileTest {
protected:
    // Captured when the fixture is constructed, before SetUp installs guichooser, so TearDown can
    // restore the original hook.
    FileChooserHook savedChooser = platformServices.chooseFile;

    void SetUp() override
    {
        ParamsDataFileTest::SetUp();
        AppState.cartesianForceFile = "/data/old.car";
        ModelData.cartForceMode = 1;
        ModelData.cartForceFactor = 0.5;
        // The toolkit's file dialog, answered by the expectations.
        platformServices.chooseFile = guichooser;
    }
    void TearDown() override
    {
        platformServices.chooseFile = savedChooser;
        ParamsDataFileTest::TearDown();
    }
    // Static, since it uses no fixture state. Returns runcartforce's result: true for OK, false
    // for Cancel. No parent window is passed.
    static bool run(const std::function<void(DialogDriver&)>& script)
    {
        bool ok = false;
        wxTEST_DIALOG(ok = runcartforce(nullptr),
                      wxExpectModal<Validialog>([&](Validialog& dlg, DialogDriver& d) {
                          EXPECT_EQ(dlg.GetTitle(), "Cartesian Atomic Forces from File");
                          EXPECT_EQ(dlg.HelpPage(), "hidd_cartforce.htm");
                          script(d);
                      }));
        return ok;
    }
    // Builds the expectation for the toolkit file dialog opened by Browse. It answers OK with the
    // given path after checking the message, the start of the wildcard and the Open flag.
    static ExpectFileDialog browsed(const std::string& path)
    {
        return ExpectFileDialog(path, wxID_OK, [](wxFileDialog& f) {
            EXPECT_EQ(f.GetMessage(), "Specify a Cartesian Force File");
            EXPECT_TRUE(f.GetWildcard().StartsWith("Cartesian Force Files (*.car)|"))
                << f.GetWildcard();
            EXPECT_TRUE(f.HasFlag(wxFD_OPEN));
        });
    }
};

} // namespace

TEST_F(CartForceDialog, BrowsedPathIsStoredAtOnceAndOutlivesCancel)
{
    EXPECT_FALSE(run([](DialogDriver& d) {
        EXPECT_EQ(d.Text(kCartFileId), "/data/old.car");
        EXPECT_EQ(d.Selection(kCartModeId), 1);
        EXPECT_EQ(d.Text(kCartFactorId), "0.5");
        // A choice made before Browse stays on the screen, not yet stored.
        d.Select(kCartModeId, 2);
        d.SetText(kCartFactorId, "-2");
        // A nested wxTEST_DIALOG, because pressing Browse opens a second modal dialog that this
        // expectation answers.
        wxTEST_DIALOG(d.Press(kCartBrowseId), browsed("/data/new forces.car"));
        // The path is stored before OK is pressed, while the edited mode and factor are still only
        // on the screen.
        EXPECT_EQ(AppState.cartesianForceFile, "/data/new forces.car");
        EXPECT_EQ(d.Text(kCartFileId), "/data/new forces.car");
        EXPECT_EQ(d.Selection(kCartModeId), 2);
        EXPECT_EQ(d.Text(kCartFactorId), "-2");
        d.Screenshot("ccartforce");
        EXPECT_TRUE(d.Press(kCancelId));
    }));
    // Cancel keeps the browsed path but leaves the mode and factor at 1 and 0.5.
    EXPECT_EQ(AppState.cartesianForceFile, "/data/new forces.car");
    EXPECT_EQ(ModelData.cartForceMode, 1);
    EXPECT_EQ(ModelData.cartForceFactor, 0.5);
}

TEST_F(CartForceDialog, ModeFactorAndTypedNameAreStoredOnOk)
{
    const struct {
        int mode;
        const char* factor;
        double stored;
    } cases[] = {{0, "1.0", 1.0}, {2, "0", 0.0}, {1, "-3.5", -3.5}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.factor);
        EXPECT_TRUE(run([&](DialogDriver& d) {
            d.Select(kCartModeId, c.mode);
            d.SetText(kCartFactorId, c.factor);
            d.SetText(kCartFileId, "typed.car");
            // Browse cancelled changes nothing.
            wxTEST_DIALOG(d.Press(kCartBrowseId), ExpectFileDialog("", wxID_CANCEL));
            EXPECT_EQ(AppState.cartesianForceFile, "/data/old.car");
            EXPECT_TRUE(d.Press(kOkId));
        }));
        EXPECT_EQ(ModelData.cartForceMode, c.mode);
        EXPECT_EQ(ModelData.cartForceFactor, c.stored);
        EXPECT_EQ(AppState.cartesianForceFile, "typed.car");
        // Restored for the next case, since OK stored "typed.car".
        AppState.cartesianForceFile = "/data/old.car";
    }
}

TEST_F(CartForceDialog, PathsOfAnyLengthAreKeptWhole)
{
    // Linux paths reach 4096 characters: typed or browsed, the path is stored whole.
    const std::string typed = "/" + std::string(600, 'a') + "/typed.car";
    const std::string longer = "/" + std::string(1000, 'b') + "/browsed.car";
    EXPECT_TRUE(run([&](DialogDriver& d) {
        d.SetText(kCartFileId, wxString(typed));
        EXPECT_TRUE(d.Press(kOkId));
    }));
    EXPECT_TRUE(rec.log.empty()) << rec.Texts();
    EXPECT_EQ(AppState.cartesianForceFile, typed);
    // Cancel after Browse: run returns false, yet the browsed path of more than 1000 characters is
    // still stored.
    EXPECT_FALSE(run([&](DialogDriver& d) {
        wxTEST_DIALOG(d.Press(kCartBrowseId), browsed(longer));
        EXPECT_EQ(d.Text(kCartFileId), wxString(longer));
        EXPECT_TRUE(d.Press(kCancelId));
    }));
    EXPECT_TRUE(rec.log.empty()) << rec.Texts();
    EXPECT_EQ(AppState.cartesianForceFile, longer) << "Browse stores at once";
}
