// The ORTEP reader: the cell from angles or cosines, symmetry cards through the operator
// texts (checked against gemmi), the coordinate codes, the last-atom flag and the cards that
// fail.
#include "import/importfixture.h"
#include "import/symopsreference.h"

#include <cmath>
#include <string>

namespace {

class Ortep : public ImportTest {
protected:
    // Builds the two fixed-column cards of one atom. The first holds the label in 6 columns, then
    // 9-column fields: two zeros, x, y, z and the coordinate code. The second starts with the
    // one-digit last-atom flag. For example 2.5 is written as " 2.500000", which fills exactly 9
    // columns.
    static std::string atomcards(const char* label, double x, double y, double z, int code,
                                 bool last)
    {
        char text[200];
        std::snprintf(
            text, sizeof text,
            "%-6s   %9.6f%9.6f%9.6f%9.6f%9.6f%9.0f\n%1d%8.6f%9.6f%9.6f%9.6f%9.6f%9.6f%9.0f\n",
            label, 0.0, 0.0, x, y, z, static_cast<double>(code), last ? 1 : 0, 2.5, 0.0, 0.0, 0.0,
            0.0, 0.0, 6.0);
        return text;
    }
    // One symmetry card whose translations are all zero and whose coefficient rows form the unit
    // matrix.
    static const char* identity()
    {
        return "1   0.000000000  1  0  0    0.000000000  0  1  0    0.000000000  0  0  1\n";
    }
};

} // namespace

TEST_F(Ortep, MonoclinicFixtureGivesGemmisOperatorsAndItsAtoms)
{
    // The cards list the centre of symmetry among the operators while the header stays
    // acentric; the operators are kept as read.
    rec.AnswerTo("Change symmetry operators as just noted?", MsgAnswer::Cancel);
    ASSERT_TRUE(importpath(9, fixture("ortep/p21c.ort"))) << rec.Texts();
    EXPECT_FALSE(rec.Saw("EOF or other error")) << rec.Texts();
    EXPECT_STREQ(ModelData.title, "Sodium formate test structure, P 1 21/c 1");
    ASSERT_EQ(ModelData.symOpCount, 4);
    // Anything other than "same" or "skip" describes the difference. The skip comes after the
    // count check, so the count is still tested without gemmi.
    const std::string same = compareoperatorswithgemmi("P 1 21/c 1");
    if (same == "skip")
        GTEST_SKIP() << "python3-gemmi is not installed";
    EXPECT_EQ(same, "same");
    ASSERT_EQ(ModelData.inputAtomCount, 4);
    // O2 is written with coordinate code 1, so the reader divides each value by its cell edge. The
    // LastAtomFlag test traces the same rule: 2.5 / 10 = 0.25.
    const struct {
        const char* label;
        int type;
        double x, y, z;
    } atoms[] = {{"NA1", 11, 0.28, 0.0875, 0.3117},
                 {"C1", 6, 0.0901, 0.3512, 0.0714},
                 {"O1", 8, 0.1892, 0.3011, 0.7625},
                 {"O2", 8, 1.3 / 6.2, 2.8 / 6.75, 4.2 / 6.18}}; // coordinate code 1
    for (int i = 0; i < 4; ++i) {
        SCOPED_TRACE(atoms[i].label);
        EXPECT_STREQ(inputAtoms[i].label, atoms[i].label);
        EXPECT_EQ(inputAtoms[i].type, atoms[i].type);
        EXPECT_NEAR(inputAtoms[i].x, atoms[i].x, 1e-9);
        EXPECT_NEAR(inputAtoms[i].y, atoms[i].y, 1e-9);
        EXPECT_NEAR(inputAtoms[i].z, atoms[i].z, 1e-9);
    }
    // Angles are stored in radians and are turned back into degrees here.
    EXPECT_NEAR(ModelData.cell[4] / kDeg, 116.2, 1e-9);
}

TEST_F(Ortep, CosinesIdentityCardAndAMissingLastAtomFlag)
{
    // nolast.ort gives its angles as cosines and sets no last-atom flag. Reading runs into the end
    // of file and logs a message, yet the import succeeds with the atoms read so far.
    ASSERT_TRUE(importpath(9, fixture("ortep/nolast.ort"))) << rec.Texts();
    EXPECT_NEAR(ModelData.cell[3] / kDeg, 90.0, 1e-9);
    EXPECT_NEAR(ModelData.cell[4] / kDeg, 90.0, 1e-9);
    EXPECT_NEAR(ModelData.cell[5] / kDeg, 120.0, 1e-9);
    ASSERT_GE(ModelData.symOpCount, 1);
    std::string identity = ModelData.symOpText[0];
    // The stored operator may end in ";" and blanks, which are trimmed before it is compared.
    identity.erase(identity.find_last_not_of("; ") + 1);
    EXPECT_EQ(identity, "+X,+Y,+Z");
    EXPECT_EQ(ModelData.inputAtomCount, 2);
    ASSERT_FALSE(rec.log.empty());
    EXPECT_EQ(rec.log[0].text, "EOF or other error reading coordinates");
}

TEST_F(Ortep, LastAtomFlagAndCoordinateCodes)
{
    // The cell fields run together ("5.00000090.000000") because the reader takes fixed 9-column
    // fields, not blank-separated words.
    const std::string head = "Title\n10.000000 8.000000 5.00000090.00000090.00000090.000000\n" +
                             std::string(identity());
    // C1 uses code 1: 2.5/10 = 0.25, 4/8 = 0.5 and 1/5 = 0.2. C2 uses code 0 and keeps 0.25. C3 is
    // flagged last, so the "trailing" line is never read as an atom and no EOF message appears.
    ASSERT_TRUE(importtext(9,
                           head + atomcards("C1", 2.5, 4.0, 1.0, 1, false) +
                               atomcards("C2", 0.5, 0.25, 0.125, 0, false) +
                               atomcards("C3", 5.0, 4.0, 2.5, 4, true) + "trailing\n",
                           "t.ort"))
        << rec.Texts();
    EXPECT_FALSE(rec.Saw("EOF or other error")) << rec.Texts();
    ASSERT_EQ(ModelData.inputAtomCount, 3);
    EXPECT_NEAR(inputAtoms[0].x, 0.25, 1e-12);
    EXPECT_NEAR(inputAtoms[0].y, 0.5, 1e-12);
    EXPECT_NEAR(inputAtoms[0].z, 0.2, 1e-12);
    EXPECT_NEAR(inputAtoms[1].y, 0.25, 1e-12);
    EXPECT_NEAR(inputAtoms[2].x, 5.0, 1e-12); // code 4 keeps fractions as written
}

// Each card set, from an empty file to a number field holding a letter, must give the same
// message. fortfile() must be null afterwards.
TEST_F(Ortep, RefusedCards)
{
    const std::string cell = "10.000000 8.000000 5.00000090.00000090.00000090.000000\n";
    const struct {
        const char* what;
        std::string text;
    } cases[] = {
        {"empty file", ""},
        {"no cell", "Title\n"},
        {"zero length", "Title\n10.000000 0.000000 5.00000090.00000090.00000090.000000\n" +
                            std::string(identity())},
        {"cosine beyond 1", "Title\n  1.000000 1.000000 1.000000 0.500000-1.500000 0.000000\n" +
                                std::string(identity())},
        {"no symmetry card", "Title\n" + cell},
        {"letters in a symmetry card", "Title\n" + cell + "1   0.0000000x0  1  0  0\n"},
    };
    // The cosine case fails because -1.5 lies outside -1 to 1.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        rec.log.clear();
        EXPECT_FALSE(importtext(9, c.text, "bad.ort"));
        EXPECT_TRUE(rec.Saw("Error reading ORTEP file")) << rec.Texts();
        EXPECT_EQ(fortfile(), nullptr);
    }
}
