// The least-squares selection through the main window: ammonia observed at the frequencies
// numpy computes for 6.44 and 0.54 (tools/gf_observed.py), refined analytically and then step by
// step with a change limit that makes the search drop each selected constant, both with the
// Calculate button. The Overall Forces List then ticks what the user selected, and Save writes it.
#include "mainframe_fixture.h"

#include "app/calcrun_fixture.h"
#include "app/datafile.h"
#include "app/datafile_testing.h"
#include "manual/cbiglist.h"

namespace {

struct Selection {
    const char* name;
    int32_t bond, angle; // stored flags: 0 refined (ticked), 1 held
};

class LsqSelectionWindow : public MainWindowTest, public ::testing::WithParamInterface<Selection> {
protected:
    std::string data = dir.file("ammonia.knr");

    // The data file: observed at the field, started away from it, the selection of the case.
    // False when numpy is missing.
    bool writedata()
    {
        buildammonia();
        ModelDataBlock& m = ModelData;
        m.isoConfigCount = 1;
        m.dispScale = 1.0;
        AppState.dataFilePath = data;
        std::string listing;
        if (!observeknownfield(dir, listing))
            return false;
        autoBonds[0].force = 6.985;
        autoAngles[0].force = 0.605;
        autoBonds[0].lsq = GetParam().bond;
        autoAngles[0].lsq = GetParam().angle;
        m.lsqStepFactor = 0.5;
        m.lsqEndCriterion = 1e-9;
        m.fconIncrement = 0.01;
        m.fconChangeLimit = 0.05;
        m.stepEndCriterion = 1e-6;
        m.listingDestination = 0;
        EXPECT_EQ(writedatafile(data.c_str()), 1) << messages.Texts();
        return true;
    }
};

TEST_P(LsqSelectionWindow, ForceListTicksAndSaveWriteTheSelectionAfterRefinements)
{
    const Selection& sel = GetParam();
    if (!writedata())
        GTEST_SKIP() << "python3-numpy is missing";
    freetestdataset();
    ASSERT_TRUE(loaddatafile(data.c_str())) << messages.Texts();
    show();
    select(kPanelLeastSquares, 1); // Analytical
    click(kPanelCalculate);
    pumpevents();
    EXPECT_NEAR(autoBonds[0].force, sel.bond == 0 ? 6.44 : 6.985, 0.05) << messages.Texts();
    autoBonds[0].force = 6.985; // the start again, as if typed into the bond and angle editors
    autoAngles[0].force = 0.605;
    select(kPanelLeastSquares, 2); // Step-by-step
    click(kPanelCalculate);
    pumpevents();
    const std::string listing = readfile(dir.file("ammonia.knd"));
    EXPECT_NE(listing.find(" will not be refined further"), std::string::npos) << listing;

    bool shown = false;
    wxTEST_DIALOG(click(kPanelForceList),
                  wxExpectModal<Validialog>([&](Validialog& dlg, DialogDriver& d) {
                      EXPECT_EQ(dlg.GetTitle(), "Overall Forces List");
                      EXPECT_EQ(d.Checked(kBiglistCheckIds[0]), sel.bond == 0) << "bond";
                      EXPECT_EQ(d.Checked(kBiglistCheckIds[1]), sel.angle == 0) << "angle";
                      shown = true;
                      EXPECT_TRUE(d.Press(kOkId));
                  }));
    EXPECT_TRUE(shown);
    EXPECT_EQ(autoBonds[0].lsq, sel.bond);
    EXPECT_EQ(autoAngles[0].lsq, sel.angle);

    click(kPanelSave);
    pumpevents();
    const std::string file = readfile(data);
    EXPECT_EQ(fileflag(file, "BOND"), sel.bond) << file;
    EXPECT_EQ(fileflag(file, "ANGL"), sel.angle) << file;
    EXPECT_TRUE(questions().empty()) << messages.Texts();
}

INSTANTIATE_TEST_SUITE_P(Selections, LsqSelectionWindow,
                         ::testing::Values(Selection{"Both", 0, 0}, Selection{"BondOnly", 0, 1}),
                         [](const ::testing::TestParamInfo<Selection>& i) {
                             return std::string(i.param.name);
                         });

} // namespace
