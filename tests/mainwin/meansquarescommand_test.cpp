// The Mean-Squares button under the test display: refused before a calculation, the
// parameters dialog (Cancel writes nothing), the reset question for other displacement
// settings, MNSQ.KND beside the data file shown in its window and reloaded by a second run.
#include "mainframe_fixture.h"

#include "app/datafile.h"
#include "mainwin/textframe.h"
#include "params/cmeansquare.h"
#include "solve/meansquares.h"

#include <filesystem>

namespace {

// Runs the Mean-Squares command on a real calculation of the copied mno2.knr in the test's own
// folder. The output file MNSQ.KND is expected there. Each test calls open, then show, then
// usually calculate, and only then meansquares, because the command needs loaded data, a main
// window and modes results. meansquares answers one modal dialog. The destructor writes back the
// two global settings blocks copied when the fixture was built, because the tests change them.
class MeanSquaresCommand : public MainWindowTest {
protected:
    std::string data, mnsq;
    // These member initialisers copy the globals before any test body changes them, so the
    // destructor puts back the values that were in place before the test.
    ModeSettings savedSettings = modeSettings;
    MeanSquareParams savedParams = meanSquareParams;

    ~MeanSquaresCommand() override
    {
        modeSettings = savedSettings;
        meanSquareParams = savedParams;
    }
    void open()
    {
        // Both paths are in the per-test folder, so the MNSQ.KND written beside the data file
        // lands there and not in the source data tree.
        data = dir.file("mno2.knr");
        mnsq = dir.file("MNSQ.KND");
        std::filesystem::copy_file(std::string(KELNARO_TEST_DATA_DIR "/calc/mno2.knr"), data);
        AppState.dataFilePath = data;
        AppState.dataFileName = "mno2.knr";
        ASSERT_TRUE(loaddatafile(data.c_str())) << messages.Texts();
        // The first field, 300.0, is the temperature that the dialog is expected to show as "300"
        // and that the output heading reports as "300.0 K".
        meanSquareParams = MeanSquareParams{300.0, 5.0, 3.0, 1, 0.0};
    }
    void calculate(double factor)
    {
        // A factor of 1.0 writes the file. The third test calculates with 2.0 to get the reset
        // question.
        ModelData.dispScale = factor;
        ModelData.displacementKind = 0;
        ModelData.energyNormalization = 1;
        ModelData.listingDestination = 2;
        click(kPanelCalculate);
        // resultsPresent being 1 means modes results exist; without them Mean-Squares is refused,
        // as the first test shows.
        ASSERT_EQ(AppState.resultsPresent, 1) << messages.Texts();
    }
    // Presses Mean-Squares and answers the dialog with OK or Cancel.
    void meansquares(int button)
    {
        // Exactly one modal dialog is expected. It must be parented on the main window and
        // prefilled from the fixture's parameters.
        wxTEST_DIALOG(click(kPanelMeanSquares),
                      wxExpectModal<Validialog>([&](Validialog& dlg, DialogDriver& d) {
                          EXPECT_EQ(dlg.GetParent(), mainFrame);
                          EXPECT_EQ(d.Text(kMeanSquareTemperatureId), "300");
                          EXPECT_TRUE(d.Press(button));
                      }));
    }
};

TEST_F(MeanSquaresCommand, RefusedBeforeACalculation)
{
    open();
    show();
    click(kPanelMeanSquares);
    EXPECT_TRUE(messages.Saw("No modes file - you must calculate"));
    EXPECT_FALSE(std::filesystem::exists(mnsq));
}

TEST_F(MeanSquaresCommand, WritesBesideTheDataFileShowsAndReloads)
{
    open();
    show();
    calculate(1.0);
    meansquares(kCancelId);
    EXPECT_FALSE(std::filesystem::exists(mnsq)) << "Cancel writes nothing";
    meansquares(kOkId);
    ASSERT_TRUE(std::filesystem::exists(mnsq)) << messages.Texts();
    EXPECT_NE(readfile(mnsq).find(" Mean-square distance changes per atom by group at   300.0 K"),
              std::string::npos);
    ASSERT_TRUE(mainFrame->meanSquaresOpen);
    TextFrame* first = mainFrame->meanSquaresFrame;
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->GetTitle(), "Mean-square Calculations (File: MNSQ.knd)");
    // The file is removed first, so the third check proves that the second run wrote it again.
    std::filesystem::remove(mnsq);
    meansquares(kOkId);
    EXPECT_EQ(mainFrame->meanSquaresFrame, first) << "the open window is reloaded";
    EXPECT_TRUE(std::filesystem::exists(mnsq));
}

TEST_F(MeanSquaresCommand, OtherDisplacementSettingsAskAndThenWantANewCalculation)
{
    open();
    show();
    calculate(2.0);
    // The queued OK accepts the reset of dispScale to 1.0. The results still come from factor 2.0,
    // so the command asks for a new Calculate and writes nothing.
    messages.AnswerTo("Motion scaling factor must be 1.0", MsgAnswer::Ok);
    meansquares(kOkId);
    EXPECT_EQ(ModelData.dispScale, 1.0);
    EXPECT_TRUE(messages.Saw("run Calculate again")) << messages.Texts();
    EXPECT_FALSE(std::filesystem::exists(mnsq));
    // After recalculating at 1.0 there is no question, and the file is written.
    calculate(1.0);
    meansquares(kOkId);
    EXPECT_TRUE(std::filesystem::exists(mnsq)) << messages.Texts();
}

} // namespace
