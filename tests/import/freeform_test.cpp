// The free-form reader on hand-written files: atom lines alone, the keyword lines, FIELDS
// and DEFAULT lines with second lines, missing fields answered OK or Cancel, refused FIELDS
// lines, and files that give nothing to read.
#include "import/importfixture.h"

#include <cstring>
#include <functional>
#include <vector>

namespace
{

// Expected atom: label, atomic-number type and fractional x, y, z, each compared within 1e-12.
struct FreeformAtom {
    const char* label;
    int type;
    double x, y, z;
};

// file is read from the freeform fixtures. answers are handed out in order to the questions the
// reader asks. check, when set, runs after the common checks.
struct Case {
    const char* file;
    std::vector<MsgAnswer> answers;
    std::vector<FreeformAtom> atoms;
    std::vector<const char*> messages; // in order, each a whole text
    std::function<void()> check;
};

class FreeForm : public ImportTest
{
  protected:
    void run(const Case& c)
    {
        SCOPED_TRACE(c.file);
        rec.log.clear();
        // Any answer left over after the import means a question the case expected was never
        // asked.
        rec.answers.assign(c.answers.begin(), c.answers.end());
        ASSERT_TRUE(importpath(0, fixture(std::string("freeform/") + c.file))) << rec.Texts();
        EXPECT_TRUE(rec.answers.empty()) << "questions not asked";
        // The count is asserted before the loop indexes inputAtoms, so a short list is never read
        // past its end.
        ASSERT_EQ(ModelData.inputAtomCount, static_cast<int>(c.atoms.size()));
        for (size_t i = 0; i < c.atoms.size(); ++i) {
            const FreeformAtom& a = c.atoms[i];
            const InputAtom& got = inputAtoms[i];
            EXPECT_STREQ(got.label, a.label);
            EXPECT_EQ(got.type, a.type) << a.label;
            EXPECT_NEAR(got.x, a.x, 1e-12) << a.label;
            EXPECT_NEAR(got.y, a.y, 1e-12) << a.label;
            EXPECT_NEAR(got.z, a.z, 1e-12) << a.label;
        }
        std::vector<std::string> texts;
        for (const RecordedMessage& m : rec.log)
            texts.push_back(m.text);
        // Comparing whole vectors checks the exact texts, their order and that no other message
        // appeared.
        EXPECT_EQ(texts, std::vector<std::string>(c.messages.begin(), c.messages.end()));
        if (c.check)
            c.check();
    }
};

const char* const kNoCell = "Unit-cell not found - Cartesian axes will be used";
const char* const kNoSymbol =
    "Insufficient information to assign symmetry - default P-1 will be used";
// P-1 on the Cartesian axes of a file without a cell.
const char* const kAxisType = "Warning: space group does not match axis type";
const MsgAnswer kOk = MsgAnswer::Ok;
const MsgAnswer kCancel = MsgAnswer::Cancel;

} // namespace

TEST_F(FreeForm, Fixtures)
{
    // atoms_only has no cell, so cell[0] stays 1.0 and P-1, number 2, is used. Angles are stored
    // in radians, which is why they are multiplied by kDeg. missing_fields runs twice. With every
    // answer Ok, all six atoms are kept and missing coordinates read as 0. Cancel on the fourth
    // question ends parsing after P4, yet the import succeeds with the same messages.
    const Case cases[] = {
        {"atoms_only.inp",
         {},
         {{"C1", 6, 0.1, 0.2, 0.3}, {"O1", 8, 0.4, 0.5, 0.6}, {"FE2", 26, 0.123, 0.5, 0.75}},
         {kNoCell, kNoSymbol, kAxisType},
         [] {
             EXPECT_EQ(ModelData.spaceGroupNo, 2);
             EXPECT_EQ(ModelData.cell[0], 1.0);
         }},
        {"keywords.inp",
         {},
         {{"FE1", 26, 0.1, 0.2, 0.3}, {"O1", 8, 0.25, 0.3, 0.35}, {"CELL", 58, 0.5, 0.6, 0.7}},
         {},
         [] {
             EXPECT_STREQ(ModelData.title, "MY STRUCTURE");
             const double cell[6] = {5, 6, 7, 90 * kDeg, 95 * kDeg, 90 * kDeg};
             for (int i = 0; i < 6; ++i)
                 EXPECT_NEAR(ModelData.cell[i], cell[i], 1e-12);
             ASSERT_EQ(ModelData.symOpCount, 2);
             EXPECT_STREQ(ModelData.symOpText[1], "-X,1/2+Y,1/2-Z");
             EXPECT_EQ(ModelData.symOption, 4);
             EXPECT_EQ(ModelData.spaceGroupNo, 14);
             EXPECT_EQ(ModelData.acentric, 0);
         }},
        {"hall.inp",
         {},
         {{"O1", 8, 0.1, 0.2, 0.3}, {"C1", 6, 0.5, 0.25, 0.125}},
         {},
         [] {
             EXPECT_STREQ(ModelData.spaceGroupHall, "-P 2YBC");
             EXPECT_EQ(ModelData.symbolKind, 1);
             EXPECT_EQ(ModelData.spaceGroupNo, 14);
             EXPECT_EQ(ModelData.symOption, 1);
             EXPECT_NEAR(ModelData.cell[4], 99.5 * kDeg, 1e-12);
         }},
        {"fields_default_tfu.inp",
         {},
         {{"A1", 8, 0.1, 0.2, 0.3}, {"A2", 8, 0.4, 0.5, 0.6}, {"B3", 8, 0.7, 0.8, 0.9}},
         {"Temp. factors not allowed with vectors - Temp. factors will not be read", kNoCell,
          kNoSymbol, kAxisType},
         {}},
        {"missing_fields.inp",
         {kOk, kOk, kOk, kOk},
         {{"C1", 6, 0.1, 0.2, 0.3},
          {"N2", 7, 0.4, 0.5, 0},
          {"S3", 16, 0.6, 0.7, 0.8},
          {"P4", 15, 0.9, 0.1, 0.2},
          {"K5", 19, 0, 0, 0},
          {"NA6", 11, 0.3, 0.3, 0.3}},
         {"Field 3 in line 1 not found", "3rd fractional coordinate field not found in line 2",
          "Field 3 in line 2 not found", "Field 2 in line 5 not found", kNoCell, kNoSymbol,
          kAxisType},
         {}},
        {"missing_fields.inp",
         {kOk, kOk, kOk, kCancel},
         {{"C1", 6, 0.1, 0.2, 0.3},
          {"N2", 7, 0.4, 0.5, 0},
          {"S3", 16, 0.6, 0.7, 0.8},
          {"P4", 15, 0.9, 0.1, 0.2}},
         {"Field 3 in line 1 not found", "3rd fractional coordinate field not found in line 2",
          "Field 3 in line 2 not found", "Field 2 in line 5 not found", kNoCell, kNoSymbol,
          kAxisType},
         {}},
        {"fields_refused.inp",
         {},
         {{"C1", 6, 0.1, 0.2, 0.3}, {"N1", 7, 0.4, 0.5, 0.6}, {"O1", 8, 0.7, 0.8, 0.9}},
         {"LAB or COO field not found in FIELDS line - fields will be:  LAB COO",
          "Unrecognized field in FIELDS line - this field will be read as DUM", kNoCell, kNoSymbol,
          kAxisType},
         {}},
    };
    for (const Case& c : cases) {
        // freetestdataset clears the atoms and model data so one case cannot see what the last one
        // left.
        freetestdataset();
        run(c);
    }
}

TEST_F(FreeForm, FilesWithNothingToReadFailWithTheirMessage)
{
    struct Bad {
        const char* text;
        const char* message;
    };
    const Bad cases[] = {
        {"", "Input error reading first line"},
        {"\n   \n", "Input error reading first line"},
        {",,,\nC1 0 0 0\n", "No fields found in first line"},
        {"TITL only a title\n", "Input error reading first line"},
    };
    for (const Bad& c : cases) {
        rec.log.clear();
        EXPECT_FALSE(importtext(0, c.text));
        ASSERT_EQ(rec.log.size(), 1u) << rec.Texts();
        EXPECT_EQ(rec.log[0].text, c.message);
        EXPECT_EQ(rec.log[0].caption, "Error");
        // The stream is released even when the import fails.
        EXPECT_EQ(importStream, nullptr);
    }
}

TEST_F(FreeForm, KeywordLinesThatCannotBeReadAreIgnored)
{
    // The text holds FACTOR lines with no value and a bad one, CELL lines too short or with a
    // bracketed figure, an empty HALL, LATT P, FORM 1 2, a 35-character SYMM operator and a
    // 50-character HALL.
    const std::string text = "FACTOR\nFACTOR x\nCELL 1 2 3\nCELL 5.43(2) 5.43 5.43 90 90 90\n"
                             "HALL\nLATT P\nFORM 1 2\nSYMM " +
                             std::string(35, 'X') + "\nHALL " + std::string(50, 'p') +
                             "\nC1 0.5 0.5 0.5\n";
    // No answers are queued, so the reader may ask nothing.
    rec.answers = {};
    ASSERT_TRUE(importtext(0, text));
    const std::vector<std::string> expected = {
        "Error in FACTOR line - line will be ignored",
        "Error in FACTOR line - line will be ignored",
        "Error in CELL line - line will be ignored",
        "Error in CELL line - line will be ignored",
        "Error in SPGP line - line will be ignored",
        "Error in LATT line - line will be ignored",
        "Error in FORM line - line will be ignored",
    };
    ASSERT_GE(rec.log.size(), expected.size() + 1) << rec.Texts();
    for (size_t i = 0; i < expected.size(); ++i)
        EXPECT_EQ(rec.log[i].text, expected[i]);
    // The over-long operator is refused, never cut.
    EXPECT_NE(rec.log[expected.size()].text.find("longer than 31"), std::string::npos)
        << rec.Texts();
    // An unreadable FACTOR line is only a warning, while an unreadable CELL line is reported as an
    // error.
    EXPECT_EQ(rec.log[0].caption, "Warning");
    EXPECT_EQ(rec.log[2].caption, "Error");
    ASSERT_EQ(ModelData.inputAtomCount, 1);
    EXPECT_EQ(inputAtoms[0].x, 0.5); // the factor stayed 1
}

TEST_F(FreeForm, DefaultLineShortOfAColourAsksAndCancelEndsParsing)
{
    const std::string text = "C0 0.1 0.1 0.1\nDEFAULT TYP=7 RMC=1 2\nC1 0.2 0.2 0.2\n";
    // Ok continues after the bad DEFAULT line, so C1 is still read.
    rec.answers = {kOk};
    ASSERT_TRUE(importtext(0, text));
    EXPECT_EQ(rec.log[0].text, "Error reading DEFAULT line - line 2");
    ASSERT_EQ(ModelData.inputAtomCount, 2);
    EXPECT_EQ(inputAtoms[1].type, 7); // TYP= came before the short colour

    // The data set and log are cleared before the same text is imported again with Cancel.
    freetestdataset();
    rec.log.clear();
    rec.answers = {kCancel};
    ASSERT_TRUE(importtext(0, text));
    EXPECT_EQ(ModelData.inputAtomCount, 1);
}

TEST_F(FreeForm, MissingSecondLineAsksAndOkKeepsTheAtomWithoutDefaults)
{
    // TFU in the FIELDS line makes each atom line expect a temperature-factor line after it, and
    // this file has none.
    const std::string text = "FIELDS LAB COO TFU\nDEFAULT TYP=8\nC1 0.1 0.2 0.3\n";
    rec.answers = {kOk};
    ASSERT_TRUE(importtext(0, text));
    EXPECT_EQ(rec.log[0].text, "Error reading temperature factor line 1");
    ASSERT_EQ(ModelData.inputAtomCount, 1);
    EXPECT_EQ(inputAtoms[0].type, 6); // from the label, not the default
}
