// The RIETAN reader: atoms counted from the parameter count, labels from the first nine
// columns, the cell from cosines, operators in fixed columns (checked against gemmi), and
// files that end early or hold atom lines without numbers.
#include "import/importfixture.h"
#include "import/symopsreference.h"

#include <cmath>
#include <cstring>
#include <string>

namespace {

class Rietan : public ImportTest {
protected:
    // A file with the given atom lines, cell cosines and operator lines.
    static std::string file(const std::string& atoms, int parameters, const std::string& cell,
                            const std::string& operators)
    {
        // The layout the reader expects: title, the ENDCON1 marker, the parameter count, the atom
        // lines, a passed line and a 0, the cell cosines, two passed lines, the operator lines,
        // and ENDSYM.
        return "Title\nENDCON1\n" + std::to_string(parameters) + "\n" + atoms + "passed\n0\n" +
               cell + "\npassed\npassed\n" + operators + "ENDSYM\n";
    }
    // One fixed-width column of an operator line: the translation in eleven places with four
    // decimals, then two two-place codes. The expected texts show that the translation counts
    // modulo a whole cell, so 1.5 reads as 1/2 and -0.25 as 3/4.
    static std::string row(double t, int a, int b)
    {
        char text[32];
        std::snprintf(text, sizeof text, "%11.4f%2d%2d", t, a, b);
        return text;
    }
};

} // namespace

TEST_F(Rietan, FixtureGivesGemmisOperatorsLabelsAndCell)
{
    // The operators hold the centre of symmetry while the header stays acentric; they are
    // kept as read.
    rec.AnswerTo("Change symmetry operators as just noted?", MsgAnswer::Cancel);
    // Import code 11 is the RIETAN reader.
    ASSERT_TRUE(importpath(11, fixture("rietan/p21c.xyz"))) << rec.Texts();
    EXPECT_STREQ(ModelData.title, "Iron oxide test, RIETAN layout");
    ASSERT_EQ(ModelData.inputAtomCount, 3); // a parameter count of 35
    EXPECT_STREQ(inputAtoms[0].label, "O1/O-");
    EXPECT_STREQ(inputAtoms[1].label, "Fe1/Fe");
    EXPECT_EQ(inputAtoms[1].type, 26);
    EXPECT_NEAR(inputAtoms[1].x, 0.25, 1e-12);
    EXPECT_NEAR(inputAtoms[1].y, 0.125, 1e-12);
    EXPECT_NEAR(inputAtoms[1].z, 0.75, 1e-12);
    EXPECT_EQ(ModelData.cell[3], 90.0 * ModelData.degToRad); // exactly 90 before the turn
    EXPECT_NEAR(ModelData.cell[4] / kDeg, 115.0, 1e-4);
    const std::string same = compareoperatorswithgemmi("P 1 21/c 1");
    if (same == "skip")
        GTEST_SKIP() << "python3-gemmi is not installed";
    EXPECT_EQ(same, "same");
}

// The cell line gives three edges and then the cosines of the angles. A cosine of 0 gives exactly
// 90 degrees and -0.5 exactly 120, while 0.01 gives about 89.427 degrees.
TEST_F(Rietan, CellCosinesAndOperatorRows)
{
    const struct {
        const char* cell;
        double alpha, gamma;
        bool exact;
    } cells[] = {{"5 5 5 0.0 0.0 -0.5", 90.0, 120.0, true},
                 {"5 5 5 0.01 0.0 0.0", 89.427, 90.0, false}};
    for (const auto& c : cells) {
        SCOPED_TRACE(c.cell);
        // Clears the data set of the previous case before each import.
        freetestdataset();
        ASSERT_TRUE(importtext(11, file("C1       1.0 0.1 0.2 0.3\n", 10, c.cell, ""), "c.xyz"))
            << rec.Texts();
        const double alpha = ModelData.cell[3] / ModelData.degToRad;
        const double gamma = ModelData.cell[5] / ModelData.degToRad;
        if (c.exact) {
            EXPECT_EQ(alpha, 90.0);
            EXPECT_EQ(gamma, 120.0);
        } else {
            EXPECT_NEAR(alpha, c.alpha, 1e-3);
            // Pins the angle to the arc cosine divided by 0.0174533 to within 1e-9 degrees, so a
            // different degree factor would shift it by about 4e-6 and fail.
            EXPECT_NEAR(std::acos(0.01) / 0.0174533, alpha, 1e-9);
        }
    }
    const struct {
        std::string line;
        const char* text;
    } ops[] = {
        {row(1.5, 1, 0) + row(-0.25, 2, 0) + row(0, -3, 0), "1/2+X,3/4+Y,-Z"},
        {row(0, -2, 0) + row(0, 1, 0) + row(0.5, -3, 0), "-Y,+X,1/2-Z"},
        {row(0, 0, -1) + row(0, 9, 2) + row(0, 3, 0), "-X,+Y,+Z"}, // other codes set nothing
    };
    for (const auto& o : ops) {
        SCOPED_TRACE(o.line);
        freetestdataset();
        rec.log.clear();
        ASSERT_TRUE(
            importtext(11, file("C1       1.0 0.1 0.2 0.3\n", 10, "5 5 5 0 0 0", o.line + "\nx\n"),
                       "o.xyz"))
            << rec.Texts();
        ASSERT_GE(ModelData.symOpCount, 2) << rec.Texts();
        std::string text = ModelData.symOpText[1];
        // Strips trailing semicolons and spaces before the text is compared.
        text.erase(text.find_last_not_of("; ") + 1);
        EXPECT_EQ(text, o.text);
    }
}

// Each broken text must give exactly one Error message, with the line number printed as a float,
// and the import stream must end up closed.
TEST_F(Rietan, FailuresNameTheLine)
{
    const struct {
        const char* what;
        std::string text;
        const char* message;
    } cases[] = {
        {"end before ENDCON1", "Title\nno marker\n", "Error reading file - line: 3.000000"},
        {"no count", "Title\nENDCON1\nnone\n", "Error reading file - line: 3.000000"},
        {"atom without numbers", "Title\nENDCON1\n20\nC1       1.0 0.1 0.2 0.3\nO1       none\n",
         "Error reading file - line: 5.000000"},
        {"end before ENDSYM",
         [] {
             std::string t = file("C1       1.0 0.1 0.2 0.3\n", 10, "5 5 5 0 0 0", "");
             t.resize(t.size() - std::strlen("ENDSYM\n"));
             return t;
         }(),
         "Error reading file - line: 10.000000"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        rec.log.clear();
        EXPECT_FALSE(importtext(11, c.text, "bad.xyz"));
        ASSERT_EQ(rec.log.size(), 1u) << rec.Texts();
        EXPECT_EQ(rec.log[0].text, c.message);
        EXPECT_EQ(rec.log[0].caption, "Error");
        EXPECT_EQ(importStream, nullptr);
    }
    rec.log.clear();
    // A cell line that cannot be read does not stop the import, which succeeds with both cell
    // messages.
    ASSERT_TRUE(importtext(11, file("C1       1.0 0.1 0.2 0.3\n", 10, "5 5 x", ""), "cell.xyz"));
    EXPECT_TRUE(rec.Saw("Error reading cell line")) << rec.Texts();
    EXPECT_TRUE(rec.Saw("Unit-cell not found")) << rec.Texts();
}
