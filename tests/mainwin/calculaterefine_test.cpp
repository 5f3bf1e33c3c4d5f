// The analytical refinement of one data file through the main window (Analytical in the
// control window, then Calculate) and through the calculation's own entry: ammonia with its
// four distinct frequencies of 6.44 and 0.54 mdyn/A (numpy, tools/gf_observed.py) as observed,
// the constants started 10% high, reaches the exact constants by both routes, with the listing
// in a window or in the file only and with the energies per molecule or per 100 atoms.
#include "mainframe_fixture.h"

#include "app/calcrun_fixture.h"
#include "app/datafile.h"

namespace {

constexpr double kBond = 6.44, kAngle = 0.54; // mdyn/A, mdyn A / rad^2: buildammonia's field
constexpr double kStart = 1.1;                // the constants start 10% high

struct Route {
    const char* name;
    int32_t destination;   // 1 window, 0 file only
    int32_t normalisation; // 1 per molecule, 0 per 100 atoms
};

class CalculateRefinement : public MainWindowTest, public ::testing::WithParamInterface<Route> {
protected:
    std::string data = dir.file("ammonia.knr");

    // The data file: the exact field solved once, every mode observed at numpy's nearest
    // frequency, the constants moved 10% high. False when numpy is missing.
    bool writedata()
    {
        buildammonia();
        ModelData.isoConfigCount = 1;
        ModelData.dispScale = 1.0;
        AppState.dataFilePath = data;
        std::string listing;
        if (!observeknownfield(dir, listing))
            return false;
        EXPECT_EQ(ModelData.obsFreqCount, 4) << "A1 twice and E twice";
        autoBonds[0].force *= kStart;
        autoAngles[0].force *= kStart;
        ModelData.listingDestination = GetParam().destination;
        ModelData.energyNormalization = GetParam().normalisation;
        EXPECT_EQ(writedatafile(data.c_str()), 1) << messages.Texts();
        return true;
    }
    void open()
    {
        freetestdataset();
        ASSERT_TRUE(loaddatafile(data.c_str())) << messages.Texts();
        ASSERT_NEAR(autoBonds[0].force, kBond * kStart, 1e-9);
    }
};

TEST_P(CalculateRefinement, AmmoniaReachesTheExactConstantsByBothRoutes)
{
    if (!writedata())
        GTEST_SKIP() << "python3-numpy is missing";

    // The main window: Analytical, then the Calculate button.
    open();
    show();
    select(kPanelLeastSquares, 1);
    click(kPanelCalculate);
    pumpevents();
    const double window[2] = {autoBonds[0].force, autoAngles[0].force};
    EXPECT_NEAR(window[0], kBond, 1e-6 * kBond) << messages.Texts();
    EXPECT_NEAR(window[1], kAngle, 1e-6 * kAngle);
    EXPECT_EQ(mainFrame->outputOpen, GetParam().destination == 1);
    const std::string windowListing = readfile(dir.file("ammonia.knd"));

    // The calculation's entry on the same file.
    delete mainFrame;
    open();
    ModelData.refineMode = 1;
    std::string listing;
    ASSERT_TRUE(runcalculation(listing)) << messages.Texts();
    EXPECT_EQ(autoBonds[0].force, window[0]) << "both routes end on the same constants";
    EXPECT_EQ(autoAngles[0].force, window[1]);
    // The same cycles and results, from the refinement's first line to the closing stamp.
    const auto refinement = [](const std::string& t) {
        const size_t from = t.find(" Least Squares - Step Factor:"), to = t.rfind('\n');
        return from != std::string::npos && to > from ? t.substr(from, to - from) : t;
    };
    EXPECT_EQ(refinement(readfile(listing)), refinement(windowListing));
}

INSTANTIATE_TEST_SUITE_P(Routes, CalculateRefinement,
                         ::testing::Values(Route{"WindowPerMolecule", 1, 1},
                                           Route{"FileOnlyPerMolecule", 0, 1},
                                           Route{"FileOnlyPer100Atoms", 0, 0}),
                         [](const ::testing::TestParamInfo<Route>& i) {
                             return std::string(i.param.name);
                         });

} // namespace
