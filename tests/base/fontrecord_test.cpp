// Repair of font records (size and empty face) and the stand-in faces for classic face names.
#include "base/fontrecord.h"

#include <gtest/gtest.h>

#include <climits>
#include <cstring>

namespace {

FontRecord makerecord(int32_t size, const char* face)
{
    // Zero-initialising r and copying at most size - 1 bytes keeps the face terminated. The other
    // fields get non-zero values so the tests can show they are left alone.
    FontRecord r{};
    r.size = size;
    std::strncpy(r.faceName, face, sizeof r.faceName - 1);
    r.weight = 70;
    r.italic = 1;
    r.extra1 = 3;
    return r;
}

} // namespace

TEST(FixFontRecord, SizeBecomesPositiveAndAtLeastSix)
{
    struct Case {
        int32_t stored;
        int32_t fixed;
    };
    // A negative size is taken as its magnitude and then raised to at least 6: -12 gives 12, -3
    // gives 6, 0 gives 6. INT_MIN has no positive int counterpart and ends as 6.
    const Case cases[] = {
        {-3, 6}, {-12, 12}, {0, 6}, {5, 6}, {-5, 6}, {6, 6}, {-6, 6}, {11, 11}, {92, 92},
        {INT_MIN, 6}, {INT_MAX, INT_MAX},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.stored);
        FontRecord r = makerecord(c.stored, "Geneva");
        // The second argument only matters when the face is empty, so "Geneva" stays unchanged
        // either way.
        FixFontRecord(r, true);
        EXPECT_EQ(r.size, c.fixed);
        EXPECT_STREQ(r.faceName, "Geneva");
        EXPECT_EQ(r.weight, 70);
        EXPECT_EQ(r.italic, 1);
        EXPECT_EQ(r.extra1, 3);
    }
}

TEST(FixFontRecord, EmptyFaceTakesTheFaceOfItsRule)
{
    FontRecord mono = makerecord(10, "");
    FixFontRecord(mono, true);
    EXPECT_STREQ(mono.faceName, "Monaco");
    FontRecord serif = makerecord(10, "");
    FixFontRecord(serif, false);
    EXPECT_STREQ(serif.faceName, "Times");
    // A single space is not an empty face, so it is kept.
    FontRecord kept = makerecord(10, " ");
    FixFontRecord(kept, false);
    EXPECT_STREQ(kept.faceName, " ");
}

TEST(PlatformFaceName, ClassicFacesMapToInstalledOnes)
{
    struct Case {
        const char* face;
        const char* installed;
        bool fixed;
    };
    // The lookup ignores case ("monaco"). Names it does not know, including "Monaco2" and the
    // empty name, come back unchanged and count as not fixed pitch.
    const Case cases[] = {
        {"Monaco", "DejaVu Sans Mono", true},   {"monaco", "DejaVu Sans Mono", true},
        {"Courier", "DejaVu Sans Mono", true},  {"Courier New", "DejaVu Sans Mono", true},
        {"Times", "DejaVu Serif", false},       {"Times New Roman", "DejaVu Serif", false},
        {"Times-Roman", "DejaVu Serif", false}, {"DejaVu Sans", "DejaVu Sans", false},
        {"Monaco2", "Monaco2", false},          {"", "", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.face);
        EXPECT_EQ(platformfacename(c.face), c.installed);
        EXPECT_EQ(isfixedpitchface(c.face), c.fixed);
    }
}

TEST(PlatformFaceName, FixedRecordsNameAFaceOfTheRightPitch)
{
    // The faces that FixFontRecord writes must be mapped: the chooser and the windows rely
    // on finding an installed face for them.
    for (bool useMonaco : {true, false}) {
        FontRecord r = makerecord(-3, "");
        FixFontRecord(r, useMonaco);
        // The face written in ("Monaco" or "Times") must come back renamed, unlike unknown names,
        // which are returned as they are.
        EXPECT_NE(platformfacename(r.faceName), r.faceName);
        EXPECT_EQ(isfixedpitchface(r.faceName), useMonaco);
    }
}
