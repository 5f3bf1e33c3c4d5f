// The analytical refinement of one data file through the main window (Analytical in the
// control window, then Calculate) and through the calculation's own entry: ammonia with its
// four distinct frequencies of 6.44 and 0.54 mdyn/A (numpy, tools/gf_observed.py) as observed,
// the constants started 10% high, reaches the exact constants by both routes, with the listing
// in a window or in the file only and with the energies per molecule or per 100 atoms.
#include "mainframe_fixture.h"

#include "app/calcdriver.h"
#include "app/datafile.h"
#include "app/gfexport.h"
#include "cryst/sgsetup.h"
#include "model/forcefield_records.h"
#include "model/species.h"
#include "support/pytool.h"

#include <cmath>
#include <fstream>

namespace {

constexpr double kBond = 6.44, kAngle = 0.54; // mdyn/A, mdyn A / rad^2: the exact solution
constexpr double kStart = 1.1;                // the constants start 10% high

// Ammonia in C3v (N on the axis, one H in a mirror), a bond and an angle found automatically.
void ammonia()
{
    ModelDataBlock& m = ModelData;
    char symbol[16] = "P 3 1 m";
    ASSERT_EQ(spacegroupfromsymbol(symbol, kSymbolHermannMauguin, 0), 0);
    m.symOption = 2;
    for (int32_t& flag : m.useLattice)
        flag = 1;
    const double cell[6] = {1, 1, 1, m.degToRad * 90, m.degToRad * 90, m.degToRad * 90};
    std::memcpy(m.cell, cell, sizeof cell);
    setpointgroupnames();
    std::snprintf(m.title, sizeof m.title, "Ammonia");
    for (const auto& t : {std::make_pair(7, 14.007), std::make_pair(1, 1.008)}) {
        AtomType& type = addrecord(atomTypes, m.atomTypeCount, m.atomTypeCapacity);
        type.type = t.first;
        type.mass = t.second;
    }
    InputAtom& n = addrecord(inputAtoms, m.inputAtomCount, m.inputAtomCapacity);
    std::snprintf(n.label, sizeof n.label, "N");
    n.type = 7;
    n.z = 0.38;
    InputAtom& h = addrecord(inputAtoms, m.inputAtomCount, m.inputAtomCapacity);
    std::snprintf(h.label, sizeof h.label, "H");
    h.type = 1;
    h.y = 0.94;
    addautobond(7, 1, 1.2, kBond);
    addautoangle(7, 1, 1, 1.2, kAngle);
    m.isoConfigCount = 1;
    m.dispScale = 1.0;
}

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
        ammonia();
        std::snprintf(AppState.dataFilePath, sizeof AppState.dataFilePath, "%s", data.c_str());
        std::string listing;
        EXPECT_TRUE(runcalculation(listing)) << messages.Texts();
        const std::string in = dir.file("field.gf"), out = dir.file("field.frq");
        writegfinput(in, {});
        const int code = runtool("gf_observed.py", {in, out});
        if (code == kToolSkipped)
            return false;
        EXPECT_EQ(code, 0);
        std::vector<double> gf;
        std::ifstream f(out);
        for (double x; f >> x;)
            gf.push_back(x);
        ModelDataBlock& m = ModelData;
        m.obsFreqCount = 0;
        for (SpeciesRecord& s : m.species) {
            s.obsCount[0] = s.fobs[0] != nullptr ? s.modeCount : 0;
            for (int32_t k = 0; k < s.obsCount[0]; ++k) {
                ObservedFreq& o = s.fobs[0][k];
                const double calc = m.modeFreq[0][o.modeIndex];
                double best = gf.front();
                for (double x : gf)
                    if (std::fabs(x - calc) < std::fabs(best - calc))
                        best = x;
                EXPECT_NEAR(best, calc, 1e-6 * calc) << "the program and numpy disagree";
                o.observed = best;
                o.lsq = 1;
                ++m.obsFreqCount;
            }
        }
        EXPECT_EQ(m.obsFreqCount, 4) << "A1 twice and E twice";
        autoBonds[0].force *= kStart;
        autoAngles[0].force *= kStart;
        m.listingDestination = GetParam().destination;
        m.energyNormalization = GetParam().normalisation;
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
