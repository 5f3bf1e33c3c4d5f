// The conversion of a Cartesian force file into internal force constants, checked against a
// Cartesian matrix that numpy builds as B' F B from a known valence field
// (tools/make_cartforces.py): the derived values recover the field, interactions halved.
#include "app/cartconversion.h"

#include "calcrun_fixture.h"
#include "field_export.h"

#include <cmath>

namespace {

class CartConversion : public CalcRunTest {
protected:
    // Frequencies only and a Cartesian force factor of 1.0 are set for every test here. With all
    // optional sections left out, the listing keeps only what the calculation always writes plus
    // what the conversion adds.
    CartConversion()
    {
        ModelData.frequenciesOnly = 1;
        ModelData.cartForceFactor = 1.0;
        leavesectionsout();
    }

    // H-C-C-H with two bond constants, one angle constant, a torsion and three interactions.
    void coupledchain()
    {
        chain();
        // Coordinate numbers follow chain(). 1 and 3 couple the C1-H1 bond with C1-C2, 3 and 4
        // couple that bond with the first angle, and 4 and 6 couple the angle with the torsion.
        addmaninteraction(1, 3, 0.3);
        addmaninteraction(3, 4, 0.15);
        addmaninteraction(4, 6, 0.05);
    }
    // A planar zigzag of eight atoms: seven bonds, each its own constant.
    void zigzag()
    {
        pointmolecule();
        addtype(6, 12.011);
        for (int k = 0; k < 8; ++k)
            addatom(("C" + std::to_string(k + 1)).c_str(), 6, 1.3 * k, k % 2 ? 0.75 : 0.0,
                    0.05 * k);
        // Constants run 4.0, 4.25 and so on to 5.5. Seven distinct values mean a derived value
        // landing on the wrong bond shows, and the listed row needs a second line.
        for (int k = 0; k < 7; ++k)
            addmanbonds({{k + 1, k + 2}}, 4.0 + 0.25 * k);
    }

    // Runs the field once, has numpy write its Cartesian force file and names it in the data
    // set; false (after skipping) when numpy is missing.
    bool makecartfile()
    {
        std::string first;
        // The run writes to a listing of its own, so the test's listing holds only the
        // conversion's output.
        EXPECT_TRUE(runcalculation(first)) << messages.Texts();
        const std::string field = dir.file("field.txt"), cart = dir.file("field.cart");
        exportfield(field, false);
        const int code = runtool("make_cartforces.py", {field, cart});
        if (code == kToolSkipped)
            return false;
        EXPECT_EQ(code, 0);
        // The conversion reads the file named here; an empty name gives the no-file warning
        // checked in the last test.
        AppState.cartesianForceFile = cart;
        return true;
    }
    // Sets every manual constant to 1.0 once numpy has written its file. Values matching the field
    // can then only come from the conversion copying them back, and a No answer shows as 1.0 kept.
    static void spoilfield()
    {
        for (int32_t i = 0; i < ModelData.manBondCount; ++i)
            manBonds[i].force = 1.0;
        for (int32_t i = 0; i < ModelData.manAngleCount; ++i)
            manAngles[i].force = 1.0;
        for (int32_t i = 0; i < ModelData.manTauCount; ++i)
            manTaus[i].force = 1.0;
        for (int32_t i = 0; i < ModelData.manInteractionCount; ++i)
            manInteractions[i].force = 1.0;
    }
    // Formats values as the listing does, each %9.5f with a space on both sides: 4.8 gives "
    // 4.80000 ", eleven characters per value.
    static std::string row(const std::vector<double>& values)
    {
        std::string s;
        char cell[32];
        for (double v : values) {
            std::snprintf(cell, sizeof cell, " %9.5f ", v);
            s += cell;
        }
        return s;
    }
};

TEST_F(CartConversion, RecoversTheValenceFieldAndHalvesInteractions)
{
    coupledchain();
    if (!makecartfile())
        GTEST_SKIP() << "python3-numpy is missing";
    spoilfield();
    messages.AnswerTo("Copy derived values to force constants?", MsgAnswer::Yes);
    ASSERT_TRUE(cartesiantointernal(listing)) << messages.Texts();
    // Each pair is the constant after the conversion and the value numpy's matrix was built from.
    const double expected[][2] = {{manBonds[0].force, 4.8},        {manBonds[1].force, 4.5},
                                  {manAngles[0].force, 0.6},       {manTaus[0].force, 0.1},
                                  {manInteractions[0].force, 0.3}, {manInteractions[1].force, 0.15},
                                  {manInteractions[2].force, 0.05}};
    for (size_t k = 0; k < sizeof expected / sizeof expected[0]; ++k)
        EXPECT_NEAR(expected[k][0], expected[k][1], 1e-6) << "row " << k + 1;
    const std::string t = readfile(listing);
    EXPECT_NE(t.find(" Conversion from Cartesian to Internal Force Constants\n\n Derived Values "
                     "of Internal Force Constants\n\n"),
              std::string::npos)
        << t;
    // Every label is 25 characters wide, the interactions one with its colon last. Rows therefore
    // start in the same column as the wrapped line checked in the next test.
    EXPECT_NE(t.find("Bonds (Manual):          " + row({4.8, 4.5}) + "\n"), std::string::npos);
    EXPECT_NE(t.find("Angles (Manual):         " + row({0.6}) + "\n"), std::string::npos);
    EXPECT_NE(t.find("Tau (Manual):            " + row({0.1}) + "\n"), std::string::npos);
    EXPECT_NE(t.find("Interactions (Manual)   :" + row({0.3, 0.15, 0.05}) + "\n"),
              std::string::npos)
        << t;
    EXPECT_EQ(t.find("Bonds (Automatic)"), std::string::npos) << "empty categories stay out";
    // After the conversion the derivative mode is back to 0 and its matrix gone. Copying the
    // values marks the data set modified.
    EXPECT_EQ(ModelData.derivativeMode, 0);
    EXPECT_EQ(ModelData.derivativeMatrix, nullptr);
    EXPECT_TRUE(AppState.dataModified);
}

TEST_F(CartConversion, SevenBondsWrapAfterSixValues)
{
    zigzag();
    if (!makecartfile())
        GTEST_SKIP() << "python3-numpy is missing";
    spoilfield();
    messages.AnswerTo("Copy derived values", MsgAnswer::Yes);
    ASSERT_TRUE(cartesiantointernal(listing)) << messages.Texts();
    for (int k = 0; k < 7; ++k)
        EXPECT_NEAR(manBonds[k].force, 4.0 + 0.25 * k, 1e-6) << "bond " << k + 1;
    const std::string t = readfile(listing);
    // Six values fill the first line; the seventh goes on a line that starts with 25 spaces, under
    // the first value.
    const std::string lines = "Bonds (Manual):          " + row({4.0, 4.25, 4.5, 4.75, 5.0, 5.25}) +
                              "\n" + std::string(25, ' ') + row({5.5}) + "\n";
    EXPECT_NE(t.find(lines), std::string::npos) << t;
}

TEST_F(CartConversion, NoLeavesTheSpecifications)
{
    coupledchain();
    if (!makecartfile())
        GTEST_SKIP() << "python3-numpy is missing";
    spoilfield();
    messages.AnswerTo("Copy derived values", MsgAnswer::No);
    // Answering No still lists the derived values but leaves the constants as spoilfield set them.
    ASSERT_TRUE(cartesiantointernal(listing));
    EXPECT_EQ(manBonds[0].force, 1.0);
    EXPECT_EQ(manInteractions[0].force, 1.0);
    EXPECT_NE(readfile(listing).find("Bonds (Manual):          " + row({4.8, 4.5})),
              std::string::npos);
}

TEST_F(CartConversion, ShortFileAndSingularFitGiveTheirMessagesAndNoValues)
{
    struct Case {
        const char* name;
        bool singular;
        const char* message;
    } cases[] = {{"short file", false, "Error reading Cartesian force file"},
                 {"constant without a coordinate", true, "the fit is singular"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case starts from an empty data set and empty calculation arrays, since the previous
        // case added a type and bond rule or rewrote the file.
        freetestdataset();
        freecalcarrays();
        coupledchain();
        if (!makecartfile())
            GTEST_SKIP() << "python3-numpy is missing";
        if (c.singular) {
            addtype(17, 35.45);
            ModelDataBlock& m = ModelData;
            // A C-Cl bond rule carries a constant that no located coordinate uses, so nothing in
            // the Cartesian matrix can determine it.
            AutoBondSpec& s = addrecord(autoBonds, m.autoBondCount, m.autoBondCapacity);
            setitems(s.pairs, s.count, s.capacity, {{6, 17}});
            s.dMax = 2.0, s.force = 1.0, s.d0 = 1.5; // no C-Cl bond in the structure
        } else {
            FILE* f = std::fopen(AppState.cartesianForceFile.c_str(), "w");
            ASSERT_NE(f, nullptr);
            // Three numbers, too few to be read as the Cartesian force matrix of the four atoms.
            std::fputs("1.0 2.0 3.0\n", f);
            std::fclose(f);
        }
        spoilfield();
        // Its result is not checked. The messages, the missing question and the untouched
        // constants show that nothing was derived or copied.
        cartesiantointernal(listing);
        EXPECT_TRUE(messages.Saw(c.message)) << messages.Texts();
        EXPECT_FALSE(messages.Saw("Copy derived values"));
        EXPECT_EQ(readfile(listing).find("Derived Values"), std::string::npos);
        EXPECT_EQ(manBonds[0].force, 1.0);
        EXPECT_EQ(ModelData.derivativeMode, 0);
        // Cleared so Saw in the next case sees only that case's messages.
        messages.log.clear();
    }
}

TEST_F(CartConversion, WarnsWithoutPrimaryForcesOrWithoutAFile)
{
    coupledchain();
    // Cleared so the final check shows that neither failure marks the data set modified.
    AppState.dataModified = 0;
    AppState.cartesianForceFile.clear();
    EXPECT_FALSE(cartesiantointernal(listing));
    EXPECT_TRUE(messages.Saw("No Cartesian force file listed - cannot do conversion\nBrowse for "
                             "file with Set File button"));
    // With no bonds or angles and a file named, the other warning fires; no listing is written in
    // either case.
    freetestdataset();
    AppState.cartesianForceFile = "x.cart";
    EXPECT_FALSE(cartesiantointernal(listing));
    EXPECT_TRUE(messages.Saw("No primary forces (bonds and angles) - cannot do conversion"));
    EXPECT_TRUE(listing.empty());
    EXPECT_FALSE(AppState.dataModified);
}

} // namespace
