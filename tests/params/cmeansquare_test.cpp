// The mean-square amplitude parameters dialog driven as the user would: the start-up values,
// Cancel leaving the block, OK writing the four typed values, and a field that does not read.
#include "params/cmeansquare.h"

#include "base/modeldata.h"
#include "support/recorder.h"
#include "support/ui/dialogdriver.h"
#include "support/ui/fieldwidth.h"

#include <gtest/gtest.h>

#include <functional>

namespace {

class MeanSquareDialog : public ::testing::Test {
protected:
    ScopedAppState keepState;
    ScopedRecorder rec;
    MeanSquareParams saved = meanSquareParams;

    MeanSquareDialog()
    {
        AppState.buttonSize = {60, 20};
        AppState.controlHeight = 20;
        AppState.sizerBorder = 2;
        meanSquareParams = MeanSquareParams{0.0, 5.0, 5.0, 1, 0.0}; // the start-up values
    }
    ~MeanSquareDialog() override { meanSquareParams = saved; }

    static bool run(const std::function<void(DialogDriver&)>& script)
    {
        bool ok = false;
        Cmeansquare dialog;
        wxTEST_DIALOG(ok = dialog.Run(nullptr),
                      wxExpectModal<Validialog>([&](Validialog& dlg, DialogDriver& d) {
                          EXPECT_EQ(dlg.GetTitle(),
                                    "Parameters for Mean Square Amplitude Determination");
                          EXPECT_EQ(dlg.HelpPage(), "hidd_meansquare.htm");
                          script(d);
                      }));
        return ok;
    }
};

TEST_F(MeanSquareDialog, ShowsTheStartUpValuesAndCancelKeepsThem)
{
    EXPECT_FALSE(run([](DialogDriver& d) {
        d.Screenshot("meansquare");
        EXPECT_EQ(d.Text(kMeanSquareTemperatureId), "0");
        EXPECT_EQ(d.Text(kMeanSquareDistanceId), "5");
        EXPECT_EQ(d.Text(kMeanSquareFrequencyId), "5");
        EXPECT_EQ(d.Text(kMeanSquareAtomId), "1");
        d.SetText(kMeanSquareTemperatureId, "300");
        EXPECT_TRUE(d.Press(kCancelId));
    }));
    EXPECT_EQ(meanSquareParams.temperature, 0.0);
    EXPECT_EQ(meanSquareParams.atom, 1);
}

TEST_F(MeanSquareDialog, OkWritesTheFourValuesWithoutRangeChecks)
{
    EXPECT_TRUE(run([](DialogDriver& d) {
        d.SetText(kMeanSquareTemperatureId, "300");
        d.SetText(kMeanSquareDistanceId, "-2.5");
        d.SetText(kMeanSquareFrequencyId, "20");
        d.SetText(kMeanSquareAtomId, "two");
        const bool ended = d.Press(kOkId);
        EXPECT_FALSE(ended) << "a field that does not read keeps the dialog open";
        if (!ended) {
            d.SetText(kMeanSquareAtomId, "70000");
            EXPECT_TRUE(d.Press(kOkId));
        }
    }));
    EXPECT_EQ(meanSquareParams.temperature, 300.0);
    EXPECT_EQ(meanSquareParams.maxDistance, -2.5);
    EXPECT_EQ(meanSquareParams.minFrequency, 20.0);
    EXPECT_EQ(meanSquareParams.atom, 70000) << "stored as typed; the analysis meets it";
}

} // namespace

// A temperature of 298.15 K shows whole, and so does every value the fields hold: a real
// as the fields show it (signed, six significant digits) and an input atom up to 65535.
TEST_F(MeanSquareDialog, FieldsHoldTheirLongestValues)
{
    EXPECT_FALSE(run([](DialogDriver& d) {
        expectfieldsholdlongest(d,
                                {{kMeanSquareTemperatureId, "-0.123456"},
                                 {kMeanSquareDistanceId, "-0.123456"},
                                 {kMeanSquareFrequencyId, "-0.123456"},
                                 {kMeanSquareAtomId, "65535"}},
                                "meansquare_longest");
        EXPECT_TRUE(d.Press(kCancelId));
    }));
}
