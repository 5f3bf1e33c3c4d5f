// The preparation of the NRVS refinement: the point spacing with its refusals, the refusal
// without active atoms, and the listing lines of the limits and orientations.
#include "solve/lsqnrvs.h"

#include "spectrum_fixture.h"

#include <cstdio>
#include <string>

namespace {

using NrvsRefineSetup = SpectrumDataSet;

// The expected spacings all fit (x[k-1] - x[0]) / k, with k the index of the last point above the
// floor: trailing zero gives k = 2 and (12 - 10) / 2 = 1.0; two points give k = 1 and 0.
TEST_F(NrvsRefineSetup, PointSpacingFromTheLastPointAboveTheFloor)
{
    const struct {
        const char* name;
        std::vector<double> x;
        double spacing; // 0: refused
        const char* message;
    } cases[] = {
        {"trailing zero", {10.0, 12.0, 14.0, 0.0}, 1.0, ""},
        {"no padding", {10.0, 12.0, 14.0, 16.0}, (14.0 - 10.0) / 3, ""},
        {"two points: the formula gives 0", {5.0, 7.0}, 0.0, ""},
        {"no points", {}, -1, "No observed frequencies for average or orientations"},
        {"one real point", {10.0, 0.005, 0.0}, -1, "at least two observed NRVS points"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        messages.log.clear();
        setobserved(c.x, {c.x});
        // With no frequencies, the pointer to the observed data is also cleared.
        if (c.x.empty())
            ModelData.obsSpecX[0][2] = nullptr;
        // Starting from -1, which is also the expected value of a refused case, shows that a
        // refusal leaves the spacing untouched.
        nrvsParams.pointSpacing = -1;
        const bool ok = nrvspointspacing();
        EXPECT_EQ(ok, c.spacing >= 0);
        EXPECT_DOUBLE_EQ(nrvsParams.pointSpacing, c.spacing);
        // An empty expected message means no message may be logged at all.
        if (*c.message) {
            ASSERT_EQ(messages.log.size(), 1u);
            EXPECT_TRUE(messages.Saw(c.message)) << messages.Texts();
            EXPECT_EQ(messages.log[0].caption, "Message");
        } else {
            EXPECT_TRUE(messages.log.empty()) << messages.Texts();
        }
    }
}

TEST_F(NrvsRefineSetup, RefusedWithoutActiveAtomNamingTheElement)
{
    setobserved({10.0, 12.0, 14.0}, {{1, 2, 3}});
    // With no active atoms, preparation is refused; the message carries the element number from
    // activeType, and lineNorm stays zero.
    ModelData.nrvsActiveAtomCount = 0;
    nrvsParams.activeType = 26;
    EXPECT_FALSE(nrvsrefineprepare());
    EXPECT_TRUE(messages.Saw("element 26")) << messages.Texts();
    EXPECT_EQ(nrvsParams.lineNorm, 0.0);
    messages.log.clear();
    // One active atom and one isotope configuration are enough for the same data to pass.
    ModelData.nrvsActiveAtomCount = 1;
    ModelData.isoConfigCount = 1;
    EXPECT_TRUE(nrvsrefineprepare()) << messages.Texts();
    EXPECT_GT(nrvsParams.lineNorm, 0.0);
    EXPECT_DOUBLE_EQ(nrvsParams.pointSpacing, 1.0); // (12 - 10) / 2
}

TEST_F(NrvsRefineSetup, LimitsAndOrientationsUsed)
{
    // Four orientation sets, where the third is empty and index 0 is the average.
    setobserved({10.0, 12.0}, {{1, 2}, {1, 2}, {}, {3, 4}});
    nrvsParams.lowFreqLimit = 20.0;
    nrvsParams.highFreqLimit = 500.0;
    nrvsOrientations[0][0].lsq = 1;
    nrvsOrientations[0][1].lsq = 0; // x has data but is not used
    nrvsOrientations[0][2].lsq = 1; // y is used but has no data
    // The orientation line lists only the average and z: x is not used, and y has no data.
    nrvsOrientations[0][3].lsq = 1;
    const struct {
        int orientations;
        const char* text;
    } cases[] = {
        {0, " NRVS frequency limits (cm-1) - low:     20.0;   high:    500.0;\n\n"},
        {1, " NRVS frequency limits (cm-1) - low:     20.0;   high:    500.0;\n\n"
            " Using orientations:   Average  z\n\n"},
    };
    for (const auto& c : cases) {
        ModelData.nrvsRefineOrientations = c.orientations;
        char* text = nullptr;
        size_t size = 0;
        // The output goes to a heap buffer; it must be closed before the text is read, and the
        // buffer freed afterwards.
        FILE* f = open_memstream(&text, &size);
        writenrvsrefinelimits(f);
        std::fclose(f);
        EXPECT_EQ(std::string(text), c.text);
        std::free(text);
    }
}

} // namespace
