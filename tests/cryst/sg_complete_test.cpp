// Completion of an operation list: canonical order, implied inversion, representatives, crystal
// system and unique axis, generators and point group, and the Hall symbol written back.
#include "cryst/sginfo.h"
#include "sg_testing.h"

#include <gtest/gtest.h>

#include <array>
#include <cstring>
#include <string>
#include <vector>

namespace {

using Tr = std::array<int, 3>;

// Rot entries are row-major, and each row gives one new coordinate. For example, row (0,1,0)
// yields y and row (−1,0,0) yields −x, which spells the y,−x,z in the comment.
const Rot k4zInv = {0, 1, 0, -1, 0, 0, 0, 0, 1}; // y,-x,z
const Rot kMinus4z = {0, 1, 0, -1, 0, 0, 0, 0, -1};    // y,-x,-z
const Rot kMinus4zInv = {0, -1, 0, 1, 0, 0, 0, 0, -1}; // -y,x,-z
const Rot k3z = {0, -1, 0, 1, -1, 0, 0, 0, 1};   // -y,x-y,z
const Rot k3zInv = {-1, 1, 0, -1, 0, 0, 0, 0, 1}; // -x+y,-x,z
const Rot k6zInv = {0, 1, 0, -1, 1, 0, 0, 0, 1}; // y,-x+y,z
// Keeps x and z and negates y.
const Rot kMirrorY = {1, 0, 0, 0, -1, 0, 0, 0, 1};

// Compares the whole rotation with memcmp and each translation component. On mismatch it prints
// the entire list; the ASSERT_LT leaves only this helper, not the calling test.
void ExpectEntry(const SgInfo& sg, int i, const Rot& r, const Tr& t)
{
    ASSERT_LT(i, sg.listCount) << ListText(sg);
    const SeitzMx& s = sg.listSeitzMx[i];
    EXPECT_TRUE(std::memcmp(s.R, r.data(), sizeof s.R) == 0 && s.T[0] == t[0] &&
                s.T[1] == t[1] && s.T[2] == t[2])
        << "entry " << i << " of " << ListText(sg);
}

// Resets, parses and completes. Any parse or completion error is recorded as a non-fatal failure
// with its message, and false lets the table-driven loops skip that case with continue.
bool Complete(const char* hall, SgInfo& sg)
{
    ResetSgInfo(sg);
    ReadHallSymbol(hall, sg);
    if (sg.error.pending()) {
        ADD_FAILURE() << hall << ": " << sg.error.text;
        return false;
    }
    if (CompleteSgInfo(sg) != 0) {
        ADD_FAILURE() << hall << ": " << sg.error.text;
        return false;
    }
    return true;
}

// The copy sizes come from the SeitzMx fields, so the Rot and Tr arrays must hold at least that
// many ints.
SeitzMx Make(const Rot& r, const Tr& t)
{
    SeitzMx s;
    std::memcpy(s.R, r.data(), sizeof s.R);
    std::memcpy(s.T, t.data(), sizeof s.T);
    return s;
}

} // namespace

// ---------------------------------------------------------------------------------------------
// ORDER OF THE COMPLETED LIST
// ---------------------------------------------------------------------------------------------

TEST(CompleteSgInfo, OrthorhombicScrewsInAxisOrder)
{
    SgInfo sg;
    // The symbol writes "ab" on the second axis only, yet the sorted list puts z first, then x and
    // y, and both of those carry the same translation.
    ASSERT_TRUE(Complete(" P 2 2ab", sg));
    ASSERT_EQ(sg.listCount, 4);
    ExpectEntry(sg, 0, kUnit, {0, 0, 0});
    ExpectEntry(sg, 1, k2z, {0, 0, 0});
    ExpectEntry(sg, 2, k2x, {6, 6, 0});
    ExpectEntry(sg, 3, k2y, {6, 6, 0});
    EXPECT_EQ(sg.hallSymbol, " P 2 2ab");
    EXPECT_EQ(sg.pointGroupNumber, 8);
    EXPECT_EQ(sg.xtalSystem, XS_Orthorhombic);
    EXPECT_EQ(sg.uniqueAxis, 0);
}

TEST(CompleteSgInfo, PowersFollowTheirRotation)
{
    // The "-P 4" case must give the same four entries as " P 4", showing that the origin inversion
    // is implied rather than listed.
    struct {
        const char* hall;
        std::vector<Rot> order;
    } cases[] = {
        {" P 4", {kUnit, k4z, k2z, k4zInv}},
        {"-P 4", {kUnit, k4z, k2z, k4zInv}}, // improper half implied
        {" P -4", {kUnit, kMinus4z, k2z, kMinus4zInv}},
        {" P 6", {kUnit, k6z, k3z, k2z, k3zInv, k6zInv}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.hall);
        SgInfo sg;
        if (!Complete(c.hall, sg))
            continue;
        ASSERT_EQ(sg.listCount, static_cast<int>(c.order.size())) << ListText(sg);
        for (size_t i = 0; i < c.order.size(); i++)
            ExpectEntry(sg, static_cast<int>(i), c.order[i], {0, 0, 0});
    }
}

// ---------------------------------------------------------------------------------------------
// INVERSION AND CENTRING
// ---------------------------------------------------------------------------------------------

TEST(CompleteSgInfo, InversionAtOriginIsImplied)
{
    SgInfo sg;
    // The origin inversion is not stored, so only two entries remain; centric −1 marks it as
    // implied, and the unique axis is the character 'y'.
    ASSERT_TRUE(Complete("-P 2ybc", sg));
    ASSERT_EQ(sg.listCount, 2);
    ExpectEntry(sg, 0, kUnit, {0, 0, 0});
    ExpectEntry(sg, 1, k2y, {0, 6, 6});
    EXPECT_EQ(sg.centric, -1);
    EXPECT_EQ(sg.inversionOffOrigin, 0);
    EXPECT_EQ(sg.xtalSystem, XS_Monoclinic);
    EXPECT_EQ(sg.uniqueAxis, 'y');
    EXPECT_EQ(sg.pointGroupNumber, 16);
    EXPECT_EQ(sg.hallSymbol, "-P 2ybc");
}

TEST(CompleteSgInfo, InversionOffOriginStaysListed)
{
    SgInfo sg;
    // Because the inversion carries the d translation, it stays in the list as entry 1, and the 48
    // entries include the improper operations.
    ASSERT_TRUE(Complete(" F 4d 2 3 -1d", sg));
    EXPECT_EQ(sg.centric, 0);
    EXPECT_EQ(sg.inversionOffOrigin, 1);
    EXPECT_EQ(sg.listCount, 48); // m-3m point operations, F centrings implied
    EXPECT_EQ(sg.lattice->code, 'F');
    EXPECT_EQ(sg.latticeTrStatus, 0);
    EXPECT_EQ(sg.xtalSystem, XS_Cubic);
    EXPECT_EQ(sg.pointGroupNumber, 32);
    EXPECT_EQ(sg.hallSymbol, " F 4d 2 3 -1d");
    ExpectEntry(sg, 1, kInv, {3, 3, 3});
}

TEST(CompleteSgInfo, OneOperationPerCentringCoset)
{
    SgInfo sg;
    // The C centring translations are not listed, so a single twofold is kept besides the
    // identity.
    ASSERT_TRUE(Complete(" C 2y", sg));
    ASSERT_EQ(sg.listCount, 2);
    ExpectEntry(sg, 0, kUnit, {0, 0, 0});
    ExpectEntry(sg, 1, k2y, {0, 0, 0});
    EXPECT_EQ(sg.hallSymbol, " C 2y");
}

TEST(CompleteSgInfo, TranslationRepresentativeHasMostZerosThenSmallest)
{
    // On C, 6 0 0 and 0 6 0 are one coset: both have two zeros and sum 6, the smaller first
    // component wins. 3 3 3 on F: 3 9 9, 9 3 9, 9 9 3 have no more zeros and larger sums.
    SgInfo sg;
    // ChooseTranslationRep is called without completion, so only the representative choice is
    // tested; only entries with the k2z rotation are checked.
    ResetSgInfo(sg);
    ReadHallSymbol("C 2a", sg);
    ASSERT_FALSE(sg.error.pending()) << sg.error.text;
    ChooseTranslationRep(sg);
    for (int i = 0; i < sg.listCount; i++)
        if (std::memcmp(sg.listSeitzMx[i].R, k2z.data(), sizeof k2z) == 0)
            ExpectEntry(sg, i, k2z, {0, 6, 0});

    ResetSgInfo(sg);
    ReadHallSymbol("F 4d", sg);
    ASSERT_FALSE(sg.error.pending()) << sg.error.text;
    ChooseTranslationRep(sg);
    for (int i = 0; i < sg.listCount; i++)
        if (std::memcmp(sg.listSeitzMx[i].R, k4z.data(), sizeof k4z) == 0)
            ExpectEntry(sg, i, k4z, {3, 3, 3});
}

// ---------------------------------------------------------------------------------------------
// HALL SYMBOL WRITTEN BACK
// ---------------------------------------------------------------------------------------------

TEST(CompleteSgInfo, HallSymbolRebuilt)
{
    // Each input is completed and then rewritten from the list, so the written form may differ
    // from the input, as " P 43" does.
    struct {
        const char* input;
        const char* written;
        Tr shift;
    } cases[] = {
        {"P 1", " P 1", {0, 0, 0}},
        {"-P 1", "-P 1", {0, 0, 0}},
        {" P 61", " P 61", {0, 0, 0}},   // 1/6 along z as a screw digit
        {" P 65", " P 65", {0, 0, 0}},
        {" P 6c", " P 6c", {0, 0, 0}},   // 63 as the letter c
        {" P 4w", " P 4w", {0, 0, 0}},   // 41 as w
        {" P 43", " P 4cw", {0, 0, 0}},  // 43 as cw
        {" P 3*", " P 3*", {0, 0, 0}},   // rhombohedral axes
        {" P 3* 2", " P 3* 2", {0, 0, 0}},
        {" P 3 2\"", " P 3 2\"", {0, 0, 0}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.input);
        SgInfo sg;
        if (!Complete(c.input, sg))
            continue;
        EXPECT_EQ(sg.hallSymbol, c.written);
        EXPECT_EQ(sg.originShift[0], c.shift[0]);
        EXPECT_EQ(sg.originShift[1], c.shift[1]);
        EXPECT_EQ(sg.originShift[2], c.shift[2]);
    }
}

// These symbols carry an origin shift, and completion must find that same shift and write the
// symbol back unchanged.
TEST(CompleteSgInfo, OriginShiftSearchedWhenZeroCannotBeWritten)
{
    struct {
        const char* hall;
        Tr shift;
    } cases[] = {{" P 31 2c (0 0 1)", {0, 0, 1}}, {" P 32 2c (0 0 -1)", {0, 0, -1}}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.hall);
        SgInfo sg;
        if (!Complete(c.hall, sg))
            continue;
        EXPECT_EQ(sg.hallSymbol, c.hall);
        EXPECT_EQ(sg.originShift[0], c.shift[0]);
        EXPECT_EQ(sg.originShift[1], c.shift[1]);
        EXPECT_EQ(sg.originShift[2], c.shift[2]);
        // Without the shift the twofold's translation cannot be spelt.
        sg.originShift[0] = sg.originShift[1] = sg.originShift[2] = 0;
        // BuildHSym returns 0 here because, with the shift cleared, the twofold's translation
        // cannot be written.
        EXPECT_EQ(BuildHSym(sg), 0);
    }
}

// ---------------------------------------------------------------------------------------------
// CRYSTAL SYSTEM AND UNIQUE AXIS
// ---------------------------------------------------------------------------------------------

TEST(FindXtalSystem, SystemAndUniqueAxis)
{
    // The unique axis is a character code: 0 when there is none, and 'o' for the rhombohedral " P
    // 3*", while " R 3" still gives 'z'.
    struct {
        const char* hall;
        int system;
        int uniqueAxis;
    } cases[] = {
        {" P 1", XS_Triclinic, 0},     {" P 2y", XS_Monoclinic, 'y'},
        {" P 2x", XS_Monoclinic, 'x'}, {" P -2", XS_Monoclinic, 'z'},
        {" P 2 2", XS_Orthorhombic, 0}, {" P 4", XS_Tetragonal, 'z'},
        {" P 3", XS_Trigonal, 'z'},    {" P 3*", XS_Trigonal, 'o'},
        {" P 6", XS_Hexagonal, 'z'},   {" P 2 2 3", XS_Cubic, 0},
        {" R 3", XS_Trigonal, 'z'},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.hall);
        SgInfo sg;
        if (!Complete(c.hall, sg))
            continue;
        EXPECT_EQ(sg.xtalSystem, c.system);
        EXPECT_EQ(sg.uniqueAxis, c.uniqueAxis);
        // Calling FindXtalSystem again on a completed list must return the same system that
        // completion stored.
        EXPECT_EQ(FindXtalSystem(sg), c.system);
    }
}

TEST(FindXtalSystem, UnpairedOperationsWithOffOriginInversionFail)
{
    SgInfo sg;
    ASSERT_TRUE(Complete(" P 4", sg));
    sg.inversionOffOrigin = 1; // claims both halves listed, but the counts are odd
    // A failure returns 0 and leaves the message in sg.error.
    EXPECT_EQ(FindXtalSystem(sg), 0);
    EXPECT_EQ(sg.error.text, "Error: Can't determine crystal system");
}

// ---------------------------------------------------------------------------------------------
// LISTS BUILT FROM OPERATIONS
// ---------------------------------------------------------------------------------------------

TEST(CompleteSgInfo, FromOperationsInAnyOrder)
{
    // C 2/c given as all eight operations of its cell, the inversions off their usual place in
    // the list; completion finds the same description as the Hall symbol "-C 2yc".
    const std::vector<SeitzMx> ops = {
        Make(kMirrorY, {6, 6, 6}), Make(kInv, {6, 6, 0}), Make(k2y, {0, 0, 6}),
        Make(kUnit, {6, 6, 0}),    Make(kInv, {0, 0, 0}), Make(k2y, {6, 6, 6}),
        Make(kMirrorY, {0, 0, 6}),
    };
    SgInfo sg;
    ResetSgInfo(sg);
    // Each operation is added in turn; the pure translation (6, 6, 0) among them is what widens
    // the lattice to C.
    for (const SeitzMx& s : ops)
        ASSERT_EQ(Add2ListSeitzMx(sg, s), 0) << sg.error.text;
    EXPECT_EQ(sg.lattice->code, 'C');
    // Completion then keeps one entry per centring coset and implies the origin inversion, leaving
    // two entries.
    ASSERT_EQ(CompleteSgInfo(sg), 0) << sg.error.text;
    EXPECT_EQ(sg.hallSymbol, "-C 2yc");
    EXPECT_EQ(sg.listCount, 2);
    EXPECT_EQ(sg.centric, -1);
    EXPECT_EQ(sg.pointGroupNumber, 16);
}

TEST(CompleteSgInfo, WidenedLatticeGetsItsTranslationsFirst)
{
    // A pure translation 6 6 6 widens P to I; completion adds the centring before it sorts.
    SgInfo sg;
    ResetSgInfo(sg);
    ASSERT_EQ(Add2ListSeitzMx(sg, Make(k2z, {0, 0, 0})), 0);
    ASSERT_EQ(Add2ListSeitzMx(sg, Make(kUnit, {6, 6, 6})), 0);
    EXPECT_EQ(sg.lattice->code, 'I');
    // −1 marks a lattice whose centring translations have not yet been added to the list;
    // completion adds them before it sorts.
    EXPECT_EQ(sg.latticeTrStatus, -1);
    ASSERT_EQ(CompleteSgInfo(sg), 0) << sg.error.text;
    EXPECT_EQ(sg.hallSymbol, " I 2");
    EXPECT_EQ(sg.listCount, 2);
}

TEST(CompleteSgInfo, EmptyListHasNoCrystalSystem)
{
    SgInfo sg;
    ResetSgInfo(sg);
    // An empty list gives −1 from completion, with the crystal-system error text.
    EXPECT_EQ(CompleteSgInfo(sg), -1);
    EXPECT_EQ(sg.error.text, "Error: Can't determine crystal system");
}
