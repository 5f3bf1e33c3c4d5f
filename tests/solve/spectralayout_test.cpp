// Arithmetic of the spectra plot: the band layout at printer and screen resolution (values
// worked out by hand), the sample spacing by range, stored defaults, the IR line at its half
// width and five-sigma end, the transmission scale, the legend and PED texts, and the guards
// for damaged choices.
#include "solve/spectralayout.h"

#include "spectrum_fixture.h"

#include <cmath>

namespace {

using SpectraArithmetic = SpectrumDataSet;

TEST_F(SpectraArithmetic, LayoutAtPrinterAndScreenResolution)
{
    // Each row gives the plot settings and the layout values expected for them, as derived by hand
    // in the comments above the rows.
    struct Case {
        const char* name;
        double dpi;
        int width, height, yOffset;
        int title, legends, irChoice, ramanChoice, nrvsChoice, ped, resonanceUp;
        double low, high;
        // expected
        int gap, tick, left, lineH, top, bottom, irBase, ramanBase, nrvsBase;
        // The slot is the plotting height shared by the bands shown, and bandHeight is 0.9 of it.
        // For the printer that is (639 − 303) / 2 = 168 and 151.2; for the screen it is 326 / 3
        // and 97.8.
        double slot, bandHeight, hScale;
        // hScale is dots per cm-1 across the width less twice the left margin: (1200 − 200) / 1300
        // and (600 − 64) / 500 = 1.072. samplex(10) rounds left + 10·step·hScale, giving 100 +
        // 15.4 → 115 and 32 + 10.72 → 43.
        int step, nPoints, x10;
    } cases[] = {
        // 300 dpi, size 10: font 41 dots, line 61, half 30, label band 40, half font 20.
        // top = 30 + 30 + 60 + 61 (title) + 2 x 61 (legends); bottom = 800 - 40 - 41 - 20 - 60.
        {"printer", 300.0, 1200, 800, 0, 1, 1, 1, 1, 0, 0, 0, 0.0, 0.0,
         60, 30, 100, 61, 303, 639, 303, 639, 639, 168.0, 151.2, 1000.0 / 1300.0, 2, 650, 115},
        // 72 dpi, size 10: font 10, line 15, half 7, label band 17, half font 5; offset 20.
        // top = 7 + 7 + 14 + 20; bottom = 400 - 17 - 10 - 5 - 14 + 20; slot = 326 / 3.
        {"screen", 72.0, 600, 400, 20, 0, 0, 1, 0, 1, 1, 1, 100.0, 600.0,
         14, 7, 32, 15, 48, 374, 146, 374, 266, 326.0 / 3.0, 97.8, 1.072, 1, 500, 43},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ModelData.specFont.size = 10;
        ModelData.specPrintTitle = c.title;
        ModelData.specPrintSpecies = c.legends;
        ModelData.specChoices[4] = c.irChoice;
        ModelData.specChoices[5] = c.ramanChoice;
        ModelData.specChoices[8] = c.nrvsChoice;
        ModelData.pedCurvesOn = c.ped;
        ModelData.irResonanceUp = c.resonanceUp;
        ModelData.specLowLimit = c.low;
        ModelData.specHighLimit = c.high;
        const SpectraSetup setup = spectrasetup(c.dpi);
        const SpectraLayout l = spectralayout(setup, c.width, c.height, c.dpi, c.yOffset);
        EXPECT_EQ(l.gap, c.gap);
        EXPECT_EQ(l.tick, c.tick);
        EXPECT_EQ(l.left, c.left);
        // spectralayout also leaves its left margin in specPlotLeft and its scale in
        // lastSpectraAxis.
        EXPECT_EQ(specPlotLeft, c.left);
        EXPECT_EQ(l.lineH, c.lineH);
        EXPECT_EQ(l.top, c.top);
        EXPECT_EQ(l.bottom, c.bottom);
        EXPECT_EQ(l.irBase, c.irBase);
        EXPECT_EQ(l.ramanBase, c.ramanBase);
        EXPECT_EQ(l.nrvsBase, c.nrvsBase);
        EXPECT_DOUBLE_EQ(l.slot, c.slot);
        EXPECT_DOUBLE_EQ(l.bandHeight, c.bandHeight);
        EXPECT_DOUBLE_EQ(l.hScale, c.hScale);
        EXPECT_DOUBLE_EQ(lastSpectraAxis.hScale, c.hScale);
        EXPECT_EQ(l.step, c.step);
        EXPECT_EQ(l.nPoints, c.nPoints);
        EXPECT_EQ(l.samplex(10), c.x10);
    }
}

TEST_F(SpectraArithmetic, SampleStepGrowsWithTheRangeAndEmptySettingsTakeDefaults)
{
    struct Case {
        double high;
        int step, nPoints;
    } cases[] = {{1000.0, 1, 1000}, {1001.0, 2, 500}, {2001.0, 4, 500}, {0.0, 2, 650}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.high);
        ModelData.specLowLimit = 0.0;
        ModelData.specHighLimit = c.high;
        // Zero widths, a zero transmission and a font size of −250 are all replaced by stored
        // defaults during setup. The horizontal scale setting is left as it is.
        ModelData.specLineWidthIr = ModelData.specLineWidthRaman = nrvsParams.lineWidth = 0.0;
        ModelData.specMinTransIr = 0.0;
        ModelData.specFont.size = -250;
        ModelData.specHScale = 7.5;
        const SpectraSetup setup = spectrasetup(72.0);
        const SpectraLayout l = spectralayout(setup, 800, 600, 72.0, 0);
        EXPECT_EQ(l.step, c.step);
        EXPECT_EQ(l.nPoints, c.nPoints);
        EXPECT_EQ(ModelData.specHighLimit, c.high == 0.0 ? 1300.0 : c.high);
        EXPECT_EQ(ModelData.specLineWidthIr, 30.0);
        EXPECT_EQ(ModelData.specLineWidthRaman, 20.0);
        EXPECT_EQ(nrvsParams.lineWidth, 20.0);
        EXPECT_EQ(ModelData.specMinTransIr, 0.99);
        EXPECT_EQ(ModelData.specFont.size, 10);
        EXPECT_EQ(setup.fontPx, 10);
        EXPECT_EQ(ModelData.specHScale, 7.5); // the saved setting is left alone
    }
}

TEST_F(SpectraArithmetic, InfraredLineAtItsHalfWidthAndBeyondFiveSigma)
{
    setmodes({{1000.0, {0, 0, 0, 0}}});
    ir = {1.0};
    ModelData.specChoices[4] = 1;
    ModelData.specLowLimit = 900.0;
    ModelData.specHighLimit = 1200.0;
    ModelData.specLineWidthIr = 30.0;
    const SpectraSetup setup = spectrasetup(72.0);
    const SpectraLayout l = spectralayout(setup, 800, 600, 72.0, 0);
    const SpectraSamples s = spectrasamples(setup, l);
    ASSERT_EQ(s.ir.size(), 301u);
    // The width is a half width at half maximum: 30 cm-1 to either side of 1000, the line stands
    // at one half.
    EXPECT_NEAR(s.ir[130], 0.5000059003147861, 1e-15); // 1030 cm-1
    EXPECT_NEAR(s.ir[70], 0.5000059003147861, 1e-15);  // 970 cm-1
    EXPECT_EQ(s.ir[100], 1.0);
    // Sigma is 30 / sqrt(2 ln 2) = 25.48, so five sigma is 127.4. 1127 still has a value, while
    // 1128 is cut to exactly zero.
    EXPECT_GT(s.ir[227], 0.0); // 1127: inside 5 sigma = 127.399
    EXPECT_EQ(s.ir[228], 0.0);
    EXPECT_EQ(s.maxIr, 1.0);
    EXPECT_FALSE(s.irEmpty);
    // With Raman choice 0 the Raman band is skipped and no Raman samples are made.
    EXPECT_TRUE(s.skipRaman);
    EXPECT_TRUE(s.raman.empty());
}

TEST_F(SpectraArithmetic, PrintModeDecidesWhetherANoneBandIsSampled)
{
    setmodes({{500.0, {0, 0, 0, 0}}});
    ir = {2.0};
    raman = {3.0};
    ModelData.specHighLimit = 1000.0;
    ModelData.specChoices[4] = 0;
    ModelData.specChoices[5] = 1;
    const int32_t savedMode = specPrintMode;
    // Print mode 1 skips a band whose choice is none, while print mode 6 samples it anyway. The
    // global is saved here and put back after the loop.
    for (int mode : {1, 6}) {
        SCOPED_TRACE(mode);
        specPrintMode = mode;
        const SpectraSetup setup = spectrasetup(72.0);
        const SpectraSamples s = spectrasamples(setup, spectralayout(setup, 800, 600, 72.0, 0));
        EXPECT_EQ(s.skipIr, mode == 1);
        EXPECT_EQ(s.ir.empty(), mode == 1);
        EXPECT_FALSE(s.skipRaman);
        EXPECT_EQ(s.maxRaman, 3.0);
    }
    specPrintMode = savedMode;
}

TEST_F(SpectraArithmetic, FixedMaximaReplaceTheSampledOnesOnlyAfterTheEmptyTest)
{
    setmodes({{500.0, {0, 0, 0, 0}}});
    // A maximum of 1e-9 still counts as empty. The fixed maximum of 4.0 replaces the sampled one
    // only after that test.
    ir = {1e-9};
    ModelData.specHighLimit = 1000.0;
    ModelData.specChoices[4] = 1;
    ModelData.specMaxIntIr = 4.0;
    const SpectraSetup setup = spectrasetup(72.0);
    const SpectraSamples s = spectrasamples(setup, spectralayout(setup, 800, 600, 72.0, 0));
    EXPECT_TRUE(s.irEmpty);
    EXPECT_EQ(s.maxIr, 4.0);
}

TEST_F(SpectraArithmetic, LegendTextsAndNoneChoices)
{
    setmodes({{500.0, {0.5, 0.5, 0.5, 0.5}}});
    ir = {2.0};
    raman = {3.0};
    ModelData.specHighLimit = 1000.0;
    ModelData.specPrintTitle = 1;
    ModelData.specPrintSpecies = 1;
    std::strcpy(ModelData.title, "Test (1)");
    ModelData.speciesCount = 2;
    std::strcpy(ModelData.species[1].name, " B2 ");
    // Choice 3 picks IR by species. Component 2 is y and species 2 is named " B2 ". Raman choice 1
    // is the averaged one, shown as AV.
    ModelData.specChoices[4] = 3; // IR y of species 2
    ModelData.specChoices[0] = 2;
    ModelData.specChoices[2] = 2;
    ModelData.specChoices[5] = 1;
    ModelData.specChoices[8] = 1;
    species = {2};
    dipole = {0.0, 2.0, 0.0};
    nrvsParams.lineShape = 2;
    nrvsParams.voigtFraction = 0.25;
    nrvsParams.lineWidth = 8.0;
    // Normalization 2 uses the fixed scale 1.5 and labels it Fixed. The Voigt legend gives its
    // fraction as a Gaussian fraction.
    nrvsParams.normalization = 2;
    nrvsOrientations[0][0].scale = 1.5;
    const SpectraSetup setup = spectrasetup(72.0);
    const SpectraSamples s = spectrasamples(setup, spectralayout(setup, 800, 600, 72.0, 0));
    EXPECT_EQ(spectralegend(setup, s),
              (std::vector<std::string>{
                  "Test (1)",
                  "IR: Species: B2  Component: y  Width:  30.0 Max-int: 2.0000e+00 Min-trans:  0.990",
                  "Raman: Species: AV.  Component: AV. Width:  20.0 Max-int: 3.0000e+00 ",
                  "NRVS: Voigt line width: 8  Gaussian fraction: 0.25  Scale factor (Fixed): "
                  "1.500000"}));

    struct LegendShapeCase {
        int shape, normalization;
        const char* want;
    } shapes[] = {
        {0, 0, "NRVS: Gaussian line width: 8    Scale factor (Max to full): 2.000000"},
        {1, 1, "NRVS: Lorentzian line width: 8    Scale factor (Integ. Inten.): 2.000000"},
    };
    // Normalizations 0 and 1 show the computed scale 2.0 instead of the fixed one. Only the NRVS
    // line of the legend is compared.
    nrvsOrientations[0][0].computedScale = 2.0;
    for (const LegendShapeCase& c : shapes) {
        nrvsParams.lineShape = c.shape;
        nrvsParams.normalization = c.normalization;
        const SpectraSetup again = spectrasetup(72.0);
        EXPECT_EQ(spectralegend(again, s).back(), c.want);
    }
}

TEST_F(SpectraArithmetic, DamagedChoicesCountAsNone)
{
    setmodes({{500.0, {0.5, 0.5, 0.5, 0.5}}});
    ModelData.specHighLimit = 1000.0;
    ModelData.speciesCount = 1;
    struct Case {
        int ir, irComponent, irSpecies, raman, ramanComponent, ramanSpecies, nrvs;
    } cases[] = {
        {9, 1, 1, -2, 1, 1, 7},  // selections outside their lists
        {2, 4, 1, 2, 12, 1, 0},  // components outside their tables
        {2, 1, 5, 2, 1, 17, 0},  // species beyond the species count
    };
    // A selection outside its list, a component past its table or a species past speciesCount each
    // turns its band off, and nothing is sampled for that band.
    for (const Case& c : cases) {
        ModelData.specChoices[4] = c.ir;
        ModelData.specChoices[0] = c.irComponent;
        ModelData.specChoices[2] = c.irSpecies;
        ModelData.specChoices[5] = c.raman;
        ModelData.specChoices[1] = c.ramanComponent;
        ModelData.specChoices[3] = c.ramanSpecies;
        ModelData.specChoices[8] = c.nrvs;
        const SpectraSetup setup = spectrasetup(72.0);
        EXPECT_EQ(setup.irChoice, 0);
        EXPECT_EQ(setup.ramanChoice, 0);
        EXPECT_FALSE(setup.showNrvs);
        EXPECT_FALSE(setup.hasObsNrvs);
        const SpectraSamples s = spectrasamples(setup, spectralayout(setup, 800, 600, 72.0, 0));
        EXPECT_TRUE(s.skipIr && s.skipRaman && s.skipNrvs);
    }
}

TEST_F(SpectraArithmetic, DamagedRangesAndWidthsStayBounded)
{
    setmodes({{500.0, {0.5, 0.5, 0.5, 0.5}}});
    ir = {1.0};
    ModelData.specChoices[4] = 1;
    struct Case {
        double low, high, width;
        int nPoints;
        double hScale;
    } cases[] = {
        {500.0, 400.0, 30.0, 0, 0.0},                 // reversed: one sample, no scale
        {500.0, 500.0, 30.0, 0, 0.0},                 // empty
        {0.0, 1e12, 30.0, 100000, 736.0 / 1e12},      // huge: samples capped
        {0.0, 1000.0, -30.0, 1000, 736.0 / 1000.0},   // negative width: as its size
        {0.0, 1000.0, std::nan(""), 1000, 0.736},     // not a number: nothing added
    };
    // Reversed or empty ranges give zero points and zero scale but still one sample. A range of
    // 1e12 is capped at 100000 points while the scale stays 736 / 1e12, which is 800 less twice
    // the 32-dot margin.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.high);
        ModelData.specLowLimit = c.low;
        ModelData.specHighLimit = c.high;
        ModelData.specLineWidthIr = c.width;
        const SpectraSetup setup = spectrasetup(72.0);
        const SpectraLayout l = spectralayout(setup, 800, 600, 72.0, 0);
        EXPECT_EQ(l.nPoints, c.nPoints);
        EXPECT_DOUBLE_EQ(l.hScale, c.hScale);
        const SpectraSamples s = spectrasamples(setup, l);
        ASSERT_EQ(s.ir.size(), static_cast<size_t>(c.nPoints) + 1);
        if (c.width < 0.0) {
            // A width of −30 acts as 30, so sample 500, at 500 cm-1, holds the peak of 1.0.
            EXPECT_EQ(s.ir[500], 1.0);
        }
        if (std::isnan(c.width)) {
            // A NaN width adds nothing to any sample, so the maximum stays 0.
            EXPECT_EQ(s.maxIr, 0.0);
        }
    }
}

TEST_F(SpectraArithmetic, PedLegendWarnsWithoutOrWithStaleForceConstants)
{
    setmodes({{500.0, {0, 0, 0, 0}}});
    ped = {0.5, 0.0, 0.25, 0.0};
    ModelData.specHighLimit = 1000.0;
    ModelData.pedCurvesOn = 1;
    ModelData.specKind = 0;
    ModelData.pedLineWidth = 10;

    SpectraSetup setup = spectrasetup(72.0);
    const SpectraLayout l = spectralayout(setup, 800, 600, 72.0, 0);
    SpectraSamples s = spectrasamples(setup, l);
    // With no force constants chosen for any curve, sampling marks the PED curves stale. The
    // legend then gives a single warning line drawn low.
    EXPECT_EQ(ModelData.pedCurvesStale, 1);
    std::vector<PedLegendLine> lines = pedlegend(s);
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(lines[0].text, "No FCONs selected - set in Parameters dialog");
    EXPECT_TRUE(lines[0].lower);

    ModelData.pedCurveCount[2] = 3;
    ModelData.pedCurveFcons[2][0] = 4;
    ModelData.pedCurveFcons[2][1] = 12;
    ModelData.pedCurveFcons[2][2] = 7;
    // The curves now have constants but the stale flag is still set, so the legend asks for a new
    // calculation.
    s = spectrasamples(setup, l);
    lines = pedlegend(s);
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(lines[0].text, "FCONs changed - must Calculate again");

    ModelData.pedCurvesStale = 0;
    s = spectrasamples(setup, l);
    // With the flag cleared, curve 2 takes the mode's third PED value, 0.25, at sample 500. Curve
    // 0 has no constants and stays 0 despite its 0.5.
    EXPECT_EQ(s.pedMax, 0.25);
    EXPECT_EQ(s.ped[500][2], 0.25);
    EXPECT_EQ(s.ped[500][0], 0.0);
    lines = pedlegend(s);
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[0].text, "Raw-Max=0.25");
    // The constant numbers are listed in their stored order and drawn in colour 2.
    EXPECT_EQ(lines[1].text, "(4+12+7)");
    EXPECT_EQ(lines[1].colour, 2);
}

} // namespace

namespace {

TEST(SpectraDashes, DashesFollowTheCurveAcrossItsPoints)
{
    // 72 dpi: 0.5 in. on = 36 dots, 0.2 in. off = 14.4 dots; a straight line of 100 dots in
    // steps of 10 gives on 0-36, off 36-50.4, on 50.4-86.4, off 86.4-100.
    std::vector<DashPoint> line;
    for (int x = 0; x <= 100; x += 10)
        line.push_back({double(x), 5.0});
    const auto dashes = dashpolyline(line, 72.0, 0.5, 0.2);
    ASSERT_EQ(dashes.size(), 2u);
    // Points inside a dash are kept, and each dash ends at an interpolated point, at 36 and at
    // 86.4. The last off stretch draws nothing.
    const std::vector<std::vector<double>> want = {{0, 10, 20, 30, 36}, {50.4, 60, 70, 80, 86.4}};
    for (size_t k = 0; k < 2; ++k) {
        ASSERT_EQ(dashes[k].size(), want[k].size());
        for (size_t i = 0; i < want[k].size(); ++i) {
            EXPECT_NEAR(dashes[k][i].x, want[k][i], 1e-9);
            EXPECT_EQ(dashes[k][i].y, 5.0);
        }
    }

    // A dash longer than the curve keeps every point, however many.
    std::vector<DashPoint> many;
    for (int x = 0; x < 5000; ++x)
        many.push_back({x * 0.01, 0.0});
    // The 5000 points span 50 dots, which is shorter than the 72-dot dash, so one dash holds all
    // of them.
    EXPECT_EQ(dashpolyline(many, 72.0, 1.0, 0.5).at(0).size(), 5000u);
    // No usable pattern: one solid curve.
    EXPECT_EQ(dashpolyline(line, 72.0, 0.0, 0.25).size(), 1u);
    EXPECT_EQ(dashpolyline(line, 0.0, 0.5, 0.25).size(), 1u);
}

} // namespace
