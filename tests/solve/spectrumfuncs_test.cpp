// The intensity functions of the spectra and the line normalisation: the skip at 1 cm-1, the
// Raman components with the clip at 0, the species test, the observed NRVS values and the
// line areas of the three shapes.
#include "solve/spectrumfuncs.h"

#include "spectrum_fixture.h"

#include <cmath>

namespace {

using SpectrumFunctions = SpectrumDataSet;

// The skip flag is 1 for a frequency of exactly 1 or below, including the negative one, and 0 for
// 1.0001. compir and compr still write the value and frequency even when they set the skip flag.
// Starting skip at -1 shows that each call writes it.
TEST_F(SpectrumFunctions, ModesAtOrBelowOneWavenumberAreSkippedByAllThree)
{
    setmodes({{1.0, {1, 1, 1, 1}}, {1.0001, {1, 1, 1, 1}}, {-3.0, {1, 1, 1, 1}}});
    // Choice 1 in slots 4 and 5 takes the stored infrared and Raman intensities. Choice 2 takes
    // the components picked by slots 0 and 1 and tests the species in slots 2 and 3.
    ModelData.specChoices[4] = ModelData.specChoices[5] = 1;
    ir = {2.0, 2.0, 2.0};
    raman = {3.0, 3.0, 3.0};
    const int expected[3] = {1, 0, 1};
    for (int m = 1; m <= 3; ++m) {
        SCOPED_TRACE(m);
        double v = 0, f = 0;
        int skip = -1;
        compir(m, &v, &f, 0, &skip);
        EXPECT_EQ(skip, expected[m - 1]);
        EXPECT_EQ(v, 2.0);
        EXPECT_EQ(f, freq[m - 1]);
        skip = -1;
        compr(m, &v, &f, 0, &skip);
        EXPECT_EQ(skip, expected[m - 1]);
        EXPECT_EQ(v, 3.0);
        skip = -1;
        pedcurvevalue(m, &v, &f, 0, &skip);
        EXPECT_EQ(skip, expected[m - 1]);
    }
}

// With xx=1, yy=2, zz=3, xy=4, xz=5, yz=6: components 1 to 6 are the squares of single entries.
// Component 7 is xx²+yy² = 5, 9 is xx²+yy²+zz² = 14 and 10 is yy²+zz² = 13. Component 8 is xx²-yy²
// = 1-4 = -3, which is clipped to 0.
TEST_F(SpectrumFunctions, RamanComponentsFromTheTensorWithNegativesClipped)
{
    setmodes({{100.0, {0, 0, 0, 0}}});
    tensor = {1.0, 2.0, 3.0, 4.0, 5.0, 6.0}; // xx yy zz xy xz yz
    ModelData.specChoices[5] = 2;
    ModelData.specChoices[3] = 1;
    const struct {
        int component;
        double value;
    } cases[] = {{1, 1},  {2, 4}, {3, 9}, {4, 16}, {5, 25},
                 {6, 36}, {7, 5}, {8, 0}, {9, 14}, {10, 13}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.component);
        ModelData.specChoices[1] = c.component;
        // Presetting v to -1 makes a written 0 visible.
        double v = -1, f = 0;
        int skip = -1;
        compr(1, &v, &f, 0, &skip);
        EXPECT_DOUBLE_EQ(v, c.value);
        EXPECT_EQ(skip, 0);
    }
    tensor[0] = 3.0; // xx^2 - yy^2 = 5 once xx outgrows yy
    ModelData.specChoices[1] = 8;
    double v = 0, f = 0;
    int skip = 0;
    compr(1, &v, &f, 0, &skip);
    EXPECT_DOUBLE_EQ(v, 5.0);
}

// Choice 2 in slot 4 returns the dipole component picked by slot 0 with its sign, so -0.25 comes
// back negative.
TEST_F(SpectrumFunctions, InfraredComponentIsTakenAsStoredAndNotClipped)
{
    setmodes({{100.0, {0, 0, 0, 0}}});
    dipole = {0.5, -0.25, 2.0};
    ModelData.specChoices[4] = 2;
    ModelData.specChoices[2] = 1;
    const double expected[3] = {0.5, -0.25, 2.0};
    for (int k = 1; k <= 3; ++k) {
        ModelData.specChoices[0] = k;
        double v = 0, f = 0;
        int skip = -1;
        compir(1, &v, &f, 0, &skip);
        EXPECT_EQ(v, expected[k - 1]) << "component " << k;
        EXPECT_EQ(skip, 0);
    }
}

// With choice 2 the species mismatch sets skip to 1 and leaves v and f as they were, so the -5 and
// -6 presets survive. With choice 1 the species is not tested at all.
TEST_F(SpectrumFunctions, SpeciesTestLeavesValuesAloneAndChoiceOneIgnoresIt)
{
    setmodes({{100.0, {0, 0, 0, 0}}});
    species[0] = 2;
    ir[0] = 7.0;
    raman[0] = 8.0;
    dipole = {1.0, 1.0, 1.0};
    tensor = {1.0, 1.0, 1.0, 0, 0, 0};
    ModelData.specChoices[0] = ModelData.specChoices[1] = 1;
    ModelData.specChoices[2] = ModelData.specChoices[3] = 1; // the mode is of species 2
    ModelData.specChoices[4] = ModelData.specChoices[5] = 2;
    double v = -5, f = -6;
    int skip = 0;
    compir(1, &v, &f, 0, &skip);
    EXPECT_EQ(skip, 1);
    EXPECT_EQ(v, -5);
    EXPECT_EQ(f, -6);
    skip = 0;
    compr(1, &v, &f, 0, &skip);
    EXPECT_EQ(skip, 1);
    EXPECT_EQ(v, -5);
    ModelData.specChoices[4] = ModelData.specChoices[5] = 1;
    // skip still holds 1 from the last call, so the expected 0 shows that compir clears it.
    compir(1, &v, &f, 0, &skip);
    EXPECT_EQ(v, 7.0);
    EXPECT_EQ(skip, 0);
    compr(1, &v, &f, 0, &skip);
    EXPECT_EQ(v, 8.0);
}

// Component 11 gives 0 without skipping. Its notice is posted once across both modes and again
// only after resetcomprnotice.
TEST_F(SpectrumFunctions, RamanComponentElevenSpeaksOnceUntilResetAndGivesZero)
{
    setmodes({{100.0, {0, 0, 0, 0}}, {200.0, {0, 0, 0, 0}}});
    tensor.assign(12, 1.0);
    ModelData.specChoices[5] = 2;
    ModelData.specChoices[1] = 11;
    ModelData.specChoices[3] = 3; // no mode is of species 3: component 11 passes the test
    resetcomprnotice();
    for (int m = 1; m <= 2; ++m) {
        double v = -1, f = 0;
        int skip = -1;
        compr(m, &v, &f, 0, &skip);
        EXPECT_EQ(v, 0.0);
        EXPECT_EQ(skip, 0);
    }
    ASSERT_EQ(messages.log.size(), 1u) << messages.Texts();
    EXPECT_EQ(messages.log[0].text, "Calling compr for NRVS?");
    EXPECT_EQ(messages.log[0].caption, "Message");
    resetcomprnotice();
    // Only the message count is checked here, so v, f and skip are not preset.
    double v, f;
    int skip;
    compr(1, &v, &f, 0, &skip);
    EXPECT_EQ(messages.log.size(), 2u);
}

// The last argument picks PED fraction 1 (0.5). Kind 1 multiplies it by the infrared intensity
// (0.5×4 = 2) and kind 2 by the Raman intensity (0.5×6 = 3). Kind 3 multiplies it by lineNorm and
// the NRVS factor picked by slot 7 (0.5×2×0.3 = 0.3). Kinds 0 and 7 return the bare fraction.
TEST_F(SpectrumFunctions, PedCurveValueWeightedByTheSpectrumKind)
{
    setmodes({{100.0, {0.5, 0.1, 0.2, 0.3}}});
    ped = {0.25, 0.5, 0.0, 1.0};
    ir[0] = 4.0;
    raman[0] = 6.0;
    nrvsParams.lineNorm = 2.0;
    ModelData.specChoices[7] = 3;
    const struct {
        int kind;
        double value;
    } cases[] = {{0, 0.5}, {1, 2.0}, {2, 3.0}, {3, 0.5 * 2.0 * 0.3}, {7, 0.5}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.kind);
        ModelData.specKind = c.kind;
        double v = 0, f = 0;
        int skip = -1;
        pedcurvevalue(1, &v, &f, 1, &skip);
        EXPECT_DOUBLE_EQ(v, c.value);
        EXPECT_EQ(f, 100.0);
        EXPECT_EQ(skip, 0);
    }
    ModelData.nrvsEnabled = 0; // NRVS off: the raw fraction
    ModelData.specKind = 3;
    double v = 0, f = 0;
    int skip = -1;
    pedcurvevalue(1, &v, &f, 1, &skip);
    EXPECT_EQ(v, 0.5);
}

// Normalisations 0 and 1 scale by computedScale (point 1 of component 0: 2×2 = 4) and
// normalisation 2 scales by scale (1×10 = 10). An empty component, a point past a component's own
// count, an unset component 3 and point 3 past the three x values all give 0.
TEST_F(SpectrumFunctions, ObservedNrvsValueScaledOrZeroWithoutData)
{
    setobserved({10, 20, 30}, {{1.0, 2.0, 3.0}, {}, {4.0, 5.0}});
    nrvsOrientations[0][0].computedScale = 2.0;
    nrvsOrientations[0][0].scale = 10.0;
    nrvsOrientations[0][2].computedScale = 3.0;
    const struct {
        int component, normalization, point;
        double value;
    } cases[] = {{0, 0, 1, 4.0},  {0, 1, 2, 6.0}, {0, 2, 0, 10.0}, {1, 0, 0, 0.0},
                 {2, 0, 1, 15.0}, {2, 0, 2, 0.0}, {3, 0, 0, 0.0},  {0, 0, 3, 0.0}};
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "component " << c.component << " point " << c.point);
        ModelData.specChoices[7] = c.component;
        nrvsParams.normalization = c.normalization;
        EXPECT_DOUBLE_EQ(obsnrvsvalue(c.point), c.value);
    }
}

// The expected norm is 1/(area × lineWidth × active atoms). For a Lorentzian of width 4 with 2
// atoms, that is 1/(π×4×2) ≈ 0.0398. Voigt weights the Gaussian area by voigtFraction and the
// Lorentzian area by the rest. With zero atoms the norm is 0, and shape 3 leaves the norm
// unchanged.
TEST_F(SpectrumFunctions, LineNormIsOneOverLineAreaPerActiveAtom)
{
    const double pi = 3.14159265358979;
    // Sigma is the half width divided by 1.1774, and a unit-height Gaussian has area sigma×√(2π).
    const double gaussArea = std::sqrt(2.0 * pi) / 1.1774; // unit height, unit half width
    const struct {
        const char* name;
        int shape;
        double f;
        int atoms;
        double area; // per unit half width
    } cases[] = {
        {"Gaussian", 0, 0.3, 1, gaussArea},
        {"Lorentzian", 1, 0.3, 2, pi},
        {"Voigt all Gaussian", 2, 1.0, 1, gaussArea},
        {"Voigt all Lorentzian", 2, 0.0, 3, pi},
        {"Voigt mixed", 2, 0.25, 2, 0.25 * gaussArea + 0.75 * pi},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        nrvsParams.lineShape = c.shape;
        nrvsParams.voigtFraction = c.f;
        nrvsParams.lineWidth = 4.0;
        ModelData.nrvsActiveAtomCount = c.atoms;
        nrvslinenorm();
        EXPECT_NEAR(nrvsParams.lineNorm * c.area * 4.0 * c.atoms, 1.0, 1e-7);
    }
    ModelData.nrvsActiveAtomCount = 0;
    nrvslinenorm();
    EXPECT_EQ(nrvsParams.lineNorm, 0.0);
    nrvsParams.lineNorm = 0.75;
    nrvsParams.lineShape = 3;
    ModelData.nrvsActiveAtomCount = 1;
    nrvslinenorm();
    EXPECT_EQ(nrvsParams.lineNorm, 0.75) << "an unknown shape leaves the norm alone";
}

// The Gaussian is 1 at its centre and is cut to 0 beyond five sigma; at x=10 with sigma 2 it is
// still exp(-25/2). The Lorentzian is half height at its half width and stays positive however far
// out.
TEST(LineShapes, GaussianEndsAtFiveSigmaLorentzianNever)
{
    const double sigma = 2.0;
    EXPECT_DOUBLE_EQ(gaussianline(0.0, sigma), 1.0);
    EXPECT_NEAR(gaussianline(10.0, sigma), std::exp(-12.5), 1e-15); // exactly five sigma
    EXPECT_EQ(gaussianline(10.0001, sigma), 0.0);
    EXPECT_EQ(gaussianline(-10.0001, sigma), 0.0);
    EXPECT_DOUBLE_EQ(lorentzianline(3.0, 3.0), 0.5);
    EXPECT_GT(lorentzianline(1e6, 3.0), 0.0);
    // Half height at the half width, for the Gaussian to the precision of 1.1774.
    EXPECT_NEAR(gaussianshape(3.0).at(3.0), 0.5, 1e-4);
}

} // namespace
