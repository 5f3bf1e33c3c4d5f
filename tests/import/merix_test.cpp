// The MERIX reader: both generations from hand-written files, the recognition of the first
// line, the operator lines, the switches of the keyword generation and the refusals.
#include "import/importfixture.h"

#include "import/merix.h"

#include <cstring>
#include <string>

namespace {

// Calls parsemerix directly on an open file rather than going through the import table, so the
// header it fills stays visible in h and no completion step runs; only the last test goes through
// importpath and importfile.
class MerixTest : public ImportTest {
protected:
    // The header of the latest parse. Every parse in a test writes into this same member, so each
    // check reads it right after the parse it belongs to.
    ImportHeader h;

    // Parses a file as the reader does, after the structure was cleared.
    bool parse(const std::string& path)
    {
        // Clearing first makes symOpCount and inputAtomCount count only what this file adds.
        resetstructure(0);
        FILE* f = std::fopen(path.c_str(), "rb");
        EXPECT_NE(f, nullptr) << path;
        // After the failed expectation it returns false instead of handing a null stream to
        // parsemerix, so the caller's ASSERT stops the test.
        if (f == nullptr)
            return false;
        // The stream is closed below whatever the parse returns.
        const bool read = parsemerix(f, h);
        std::fclose(f);
        return read;
    }
    // Every call writes to the same in.str in the test directory, replacing the text of the
    // previous case.
    bool parsetext(const std::string& text) { return parse(dir.write("in.str", text)); }

    // Turns a whole atom into one string so that one EXPECT_EQ compares label, type and
    // coordinates to four decimals, e.g. "Fe1 26 0.1000 0.2000 0.3000".
    static std::string atom(int i)
    {
        const InputAtom& a = inputAtoms[i];
        char text[96];
        std::snprintf(text, sizeof text, "%s %d %.4f %.4f %.4f", a.label, a.type, a.x, a.y, a.z);
        return text;
    }
    // Reads the fixture in 4096-byte chunks. A missing file gives an empty string, which the
    // caller's parse then refuses, rather than failing here.
    static std::string readfixture(const std::string& name)
    {
        FILE* f = std::fopen(fixture("merix/" + name).c_str(), "rb");
        std::string text;
        char buffer[4096];
        size_t n;
        while (f != nullptr && (n = std::fread(buffer, 1, sizeof buffer, f)) > 0)
            text.append(buffer, n);
        if (f != nullptr)
            std::fclose(f);
        return text;
    }
};

} // namespace

// The two numeric generations differ only in the Hall symbol and the number: v44 gives both empty,
// v495 gives "P 2ac 2ab" and "19".
TEST_F(MerixTest, NumericGenerationsGiveHeaderAtomsAndOperators)
{
    const struct {
        const char* file;
        const char* hall;
        const char* number;
    } cases[] = {{"v44.str", "", ""}, {"v495.str", "P 2ac 2ab", "19"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.file);
        ASSERT_TRUE(parse(fixture(std::string("merix/") + c.file))) << rec.Texts();
        EXPECT_STREQ(h.title, "Test orthorhombic");
        const double cell[6] = {5, 6, 7, 90, 90, 90};
        for (int i = 0; i < 6; ++i)
            EXPECT_DOUBLE_EQ(h.cell[i], cell[i]) << i;
        EXPECT_TRUE(h.cellFound);
        EXPECT_STREQ(h.spaceGroupHM, "P 21 21 21");
        EXPECT_STREQ(h.spaceGroupHall, c.hall);
        EXPECT_STREQ(h.spaceGroupNumberText, c.number);
        EXPECT_EQ(h.drawKind, 0) << "structure kind 9 is stored as 0";
        EXPECT_EQ(h.acentric, 1);
        EXPECT_STREQ(h.cartSymFileName, "D2.SYM") << "only the base name is kept";
        // Two operators with their ";", then one: the text after the last ";" is none.
        EXPECT_EQ(ModelData.symOpCount, 3);
        EXPECT_TRUE(h.hasSymOps);
        ASSERT_EQ(ModelData.inputAtomCount, 2);
        EXPECT_EQ(atom(0), "Fe1 26 0.1000 0.2000 0.3000");
        EXPECT_EQ(atom(1), "O1 8 0.2500 0.3500 0.4500") << "type 0 comes from the label";
        EXPECT_TRUE(rec.log.empty()) << rec.Texts();
    }
}

TEST_F(MerixTest, OperatorLinesSplitAtSemicolons)
{
    std::string text = readfixture("v44.str");
    ASSERT_TRUE(parsetext(text)) << rec.Texts();
    ASSERT_EQ(ModelData.symOpCount, 3);
    const char* expected[] = {"X,Y,Z", "1/2-X,-Y,1/2+Z", "-X,1/2+Y,1/2-Z"};
    // find(...) == 0 checks that the expected text is a prefix, because the stored operator may
    // still carry what followed it, such as its ";".
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(std::string(ModelData.symOpText[i]).find(expected[i]), 0u)
            << ModelData.symOpText[i];
}

TEST_F(MerixTest, FirstLineAndBrokenFilesAreRefused)
{
    const std::string good = readfixture("v44.str");
    const std::string negative = [&] {
        std::string t = good;
        // Replaces exactly the 17 characters of "2 0 0 0 0 0 2 0 0", turning its second 2 into -2,
        // the negative count that must be refused.
        t.replace(t.find("2 0 0 0 0 0 2 0 0"), 17, "2 0 0 0 0 0 -2 0 0");
        return t;
    }();
    const struct {
        const char* name;
        std::string text;
        const char* message;
    } cases[] = {
        {"empty file", "", "Error reading file"},
        {"ATUNI", "ATUNI\nx\n", "Only V3.0 or later MERIX files can be read"},
        {"empty first line", "\nATUNIV\n", "Only V3.0 or later MERIX files can be read"},
        {"negative count", negative, "Error reading file"},
        {"cut in the atoms", good.substr(0, good.find("O1 2")), "Error reading file"},
        {"huge count at the end", good.substr(0, good.find("0 0 0\n0 0 0 0 0 0")) + "0 0 0\n",
         "Error reading file"},
    };
    // Each broken file must give exactly one message, with caption "Error", and no other.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        rec.log.clear();
        EXPECT_FALSE(parsetext(c.text));
        ASSERT_EQ(rec.log.size(), 1u) << rec.Texts();
        EXPECT_EQ(rec.log[0].text, c.message);
        EXPECT_EQ(rec.log[0].caption, "Error");
    }
}

TEST_F(MerixTest, KeywordGenerationCompletesEachAtomOnce)
{
    // Both keyword fixtures must give the same two atoms. The checks after the loop are made on
    // keywords.str alone.
    for (const char* file : {"keywords.str", "keywords_attfs.str"}) {
        SCOPED_TRACE(file);
        ASSERT_TRUE(parse(fixture(std::string("merix/") + file))) << rec.Texts();
        ASSERT_EQ(ModelData.inputAtomCount, 2);
        EXPECT_EQ(atom(0), "Fe1 26 0.1000 0.2000 0.3000");
        EXPECT_EQ(atom(1), "O1 8 0.2500 0.3500 0.4500");
        EXPECT_STREQ(h.spaceGroupHM, "P 21 21 21");
        EXPECT_TRUE(h.cellFound);
    }
    ASSERT_TRUE(parse(fixture("merix/keywords.str")));
    EXPECT_STREQ(h.title, "Keyword orthorhombic") << "a lower-case keyword is passed over";
    EXPECT_STREQ(h.spaceGroupHall, "P 2ac 2ab") << "CSPGP after HALL leaves the Hall symbol";
    EXPECT_STREQ(h.spaceGroupNumberText, "19");
    EXPECT_EQ(h.spaceGroupNo, 19);
    EXPECT_STREQ(h.cartSymFileName, "D2.SYM");
    EXPECT_EQ(ModelData.symOpCount, 4);
    EXPECT_TRUE(h.hasSymOps);
}

TEST_F(MerixTest, KeywordLinesEdgeCases)
{
    // ATUNIV2 on the first line selects the keyword generation, and GNFP1 gives the cell. Each
    // case appends its body to this head.
    const std::string head = "ATUNIV2\nGNFP1  5 6 7 90 90 90\n";
    const struct {
        const char* name;
        std::string body;
        int atoms;
        const char* title;
    } cases[] = {
        {"ATBAS2 then ATVEC: one atom",
         "GNIN1  0 0 0 0 0 0 1 0 0 0\nATBAS1 C1 6 0.1 0.1 0.1 1 0\nATBAS2 0\nATVEC  0 0 1 1\n", 1,
         ""},
        {"ATTFS does not complete with G8 0", "ATBAS1 C1 6 0.1 0.1 0.1 1 0\nATTFS  0 0 0\n", 0, ""},
        {"ATBAS2 does not complete with G8 1 and G7 0",
         "GNIN1  0 0 0 0 0 0 0 1 0 0\nATBAS1 C1 6 0.1 0.1 0.1 1 0\nATBAS2 0\n", 0, ""},
        {"completing line before any atom", "ATVEC  0 0 1 1\nATBAS2 0\n", 0, ""},
        {"long title", "TITL  " + std::string(100, 'T') + "\n", 0,
         "TTTTTTTTTTTTTTTTTTTTTTTTTTTTTTTTTTTTTTTTTTTTTTTTTTTTTTTTTTTTTTTTTTTTTTTTTTTTTTT"},
        {"a star label is empty", "ATBAS1 * 6 0.1 0.1 0.1 1 0\nATVEC  0 0 1 1\n", 1, ""},
    };
    // Every case parses successfully; only the number of atoms and the title differ. The strlen
    // check makes sure the cut long title has nothing after the expected characters.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_TRUE(parsetext(head + c.body)) << rec.Texts();
        EXPECT_EQ(ModelData.inputAtomCount, c.atoms);
        EXPECT_STREQ(h.title, c.title);
        EXPECT_EQ(std::strlen(h.title), std::strlen(c.title));
    }
    // After the loop inputAtoms holds the last case, where the star label was read as empty and
    // stored as "_".
    EXPECT_STREQ(inputAtoms[0].label, "_"); // an empty label cannot be written
}

TEST_F(MerixTest, KeywordReadErrorNamesTheLine)
{
    // "seven" is not a number, and the message quotes the whole line that failed.
    EXPECT_FALSE(parsetext("ATUNIV2\nGNFP1  5.0 6.0 seven\n"));
    ASSERT_EQ(rec.log.size(), 1u);
    EXPECT_EQ(rec.log[0].text, "File read error: GNFP1  5.0 6.0 seven");
}

TEST_F(MerixTest, ImportThroughTheTableCompletesTheStructure)
{
    // 16 is the MERIX code in the import table. importfile(16) takes its path from FakeChooser, so
    // the broken file is put there first. The stream must be closed after both the success and the
    // refusal.
    ASSERT_TRUE(importpath(16, fixture("merix/v495.str"))) << rec.Texts();
    EXPECT_EQ(FakeChooser::extension, "str");
    EXPECT_STREQ(ModelData.title, "Test orthorhombic");
    EXPECT_EQ(ModelData.inputAtomCount, 2);
    EXPECT_EQ(importStream, nullptr);
    FakeChooser::path = dir.write("bad.str", "ATUNI\n");
    EXPECT_FALSE(importfile(16));
    EXPECT_EQ(importStream, nullptr);
}
