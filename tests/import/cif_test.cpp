// The CIF reader against gemmi's reading of the same fixtures, the mmCIF conversion, the
// filters, the data-block choice and the syntax a tolerant reader has to take.
#include "import/cif.h"
#include "import/importservices.h"
#include "import/importfixture.h"
#include "support/pytool.h"
#include "cryst/symops.h"

#include <array>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <cstdio>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

namespace {

// Format number handed to importpath and importtext by every import here, so all of them go
// through the same CIF reader.
constexpr int kCif = 3;

// One ATOM line of the script's output: the label, then in f the three coordinates compared with
// the imported x, y and z.
struct RefAtom {
    std::string label;
    double f[3];
};
// Six cell values, lengths before angles, as compared with cell[0..2] and angle(3..5). The
// operators and atoms are in the order the script printed them. ok becomes true only once a CELL
// line was read.
struct Reference {
    double cell[6] = {};
    std::vector<std::string> ops;
    std::vector<RefAtom> atoms;
    bool ok = false;
};

// gemmi's reading of a fixture (tests/import/cif_reference.py); ok false without gemmi.
Reference gemmireference(const std::string& kind, const std::string& path)
{
    // The script's output is split into lines and each line is read by its first word. CELL fills
    // the six cell values and sets ok, OP adds one operator, and ATOM adds a label with three
    // numbers. Any other line is ignored, so an empty output leaves ok false and the caller skips.
    Reference r;
    std::string printed;
    // The return value of runscript is not looked at: a script that fails or cannot run shows up
    // only as output without a CELL line.
    runscript(sourcefile("tests/import/cif_reference.py"), {kind, path}, printed);
    std::istringstream lines(printed);
    for (std::string text; std::getline(lines, text);) {
        std::istringstream in(text);
        std::string what;
        in >> what;
        if (what == "CELL") {
            for (double& v : r.cell)
                in >> v;
            r.ok = true;
        } else if (what == "OP") {
            std::string op;
            in >> op;
            r.ops.push_back(op);
        } else if (what == "ATOM") {
            RefAtom a;
            in >> a.label >> a.f[0] >> a.f[1] >> a.f[2];
            r.atoms.push_back(a);
        }
    }
    return r;
}

// The cast to unsigned char keeps bytes above 127 in the range std::toupper accepts, so labels or
// operators with such bytes cannot pass it a negative value.
std::string upper(std::string s)
{
    for (char& c : s)
        c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return s;
}

// What the import made of a label: quotes doubled in the file stand for one, six characters.
std::string importedlabel(std::string label)
{
    // Each pair of adjacent quotes loses one quote, and i then moves past the one that remains, so
    // four quotes in a row become two. Only the first six characters are kept: "O''Brien" becomes
    // "O'Brien" and then "O'Brie", the label the syntax fixture expects.
    for (size_t i = 0; i + 1 < label.size(); ++i)
        if (label[i] == '\'' && label[i + 1] == '\'')
            label.erase(i, 1);
    return label.substr(0, 6);
}

// Helpers that read the global ModelData and inputAtoms that an import has just filled. They hold
// no state of their own, so each case frees the data set before importing again.
class CifImport : public ImportTest {
protected:
    // Fixture names are taken relative to the cif folder of the test fixtures.
    bool importfixture(const std::string& name) { return importpath(kCif, fixture("cif/" + name)); }
    // Cell entries 3 to 5 hold the angles in radians. Dividing by degToRad gives degrees, so 90
    // degrees compares with 90.
    static double angle(int i) { return ModelData.cell[i] / ModelData.degToRad; }
    // Labels come in import order, and only the first inputAtomCount entries are read.
    static std::vector<std::string> labels()
    {
        std::vector<std::string> out;
        for (int i = 0; i < ModelData.inputAtomCount; ++i)
            out.push_back(inputAtoms[i].label);
        return out;
    }
    // With duplicate labels the first match is returned, and nullptr when no atom has the label.
    static const InputAtom* atom(const std::string& label)
    {
        for (int i = 0; i < ModelData.inputAtomCount; ++i)
            if (label == inputAtoms[i].label)
                return &inputAtoms[i];
        return nullptr;
    }
};

} // namespace

// Uncertainties in parentheses are dropped ("1.234(5)" reads as 1.234, "3.0e2(1)" as 300). The
// placeholders "?" and ".", trailing letters and the empty text are not numbers.
TEST(CifNumbers, UncertaintiesAndTextThatIsNoNumber)
{
    const struct {
        const char* text;
        bool number;
        double value;
    } cases[] = {{"1.234(5)", true, 1.234}, {"-0.5", true, -0.5}, {"12", true, 12.0},
                 {"?", false, 0.0},         {".", false, 0.0},    {"abc", false, 0.0},
                 {"1.5x", false, 0.0},      {"", false, 0.0},     {"3.0e2(1)", true, 300.0}};
    // v starts at -1, so the case also proves that cifnumber writes 0 when the text is not a
    // number, and that cifdouble gives that same 0.
    for (const auto& c : cases) {
        double v = -1;
        EXPECT_EQ(cifnumber(c.text, v), c.number) << c.text;
        EXPECT_DOUBLE_EQ(v, c.value) << c.text;
        EXPECT_DOUBLE_EQ(cifdouble(c.text), c.value) << c.text;
    }
    EXPECT_EQ(cifinteger("2"), 2);
    EXPECT_EQ(cifinteger("-1"), -1);
    // "." gives 0 just as an unknown value does, and "1e30" also gives 0 rather than some clipped
    // integer.
    EXPECT_EQ(cifinteger("."), 0);
    EXPECT_EQ(cifinteger("1e30"), 0);
}

// Numbers as files write them read exactly as the C library reads the same digits: the last
// bit, the sign of zero and what is not a number at all.
TEST(CifNumbers, DecimalsAgreeWithStrtodToTheLastBit)
{
    // Hand-picked edge cases: a bare point on either side, negative zero, a leading plus, runs of
    // digits beyond double precision, 2^53 + 1, junk before or after the number, hexadecimal, an
    // unclosed parenthesis and a 72-character number.
    std::vector<std::string> texts = {"5.",
                                      ".5",
                                      "-0.0",
                                      "+3",
                                      "0.1",
                                      "-0.30000(4)",
                                      "123456789012345",
                                      "1234567890123456",
                                      "0.0000000000000001",
                                      "000000000000000000012.5",
                                      "9007199254740993",
                                      "1.2.3",
                                      "-",
                                      "+-1",
                                      " 1.5",
                                      "1.5 ",
                                      "2.5e-3",
                                      "0x10",
                                      "12(",
                                      std::string(70, '1') + ".5"};
    // A fixed seed makes the 3000 random decimals the same on every run. The upper bits (>> 16)
    // are used for each draw.
    unsigned seed = 7;
    auto next = [&seed] { return seed = seed * 1103515245u + 12345u; };
    for (int i = 0; i < 3000; ++i) {
        std::string digits;
        // Each random text gets 1 to 17 digits: 17 draws at most, which goes past what a double
        // holds exactly.
        const int n = 1 + static_cast<int>(next() >> 16) % 17;
        for (int k = 0; k < n; ++k)
            digits += static_cast<char>('0' + (next() >> 16) % 10);
        // The point may go anywhere from before the first digit to after the last, so both "5."
        // and ".5" shapes are produced.
        const size_t point = (next() >> 16) % (digits.size() + 1);
        digits.insert(point, ".");
        if (digits == ".")
            continue;
        // About half of the random texts get a leading minus sign.
        texts.push_back(((next() >> 16) % 2 ? "-" : "") + digits);
    }
    for (const std::string& text : texts) {
        // The reference: the text up to "(" (at most 63 characters) through strtod, with only
        // blanks allowed after the number.
        std::string cut = text.substr(0, 63);
        // The text is cut at "(" to drop the uncertainty: "-0.30000(4)" becomes "-0.30000". With
        // no parenthesis, find gives npos and the whole text stays.
        cut = cut.substr(0, cut.find('('));
        char* end = nullptr;
        const double expected = std::strtod(cut.c_str(), &end);
        // A text counts as a number only if strtod consumed something and nothing but blanks
        // follows. " 1.5" and "1.5 " are numbers (strtod skips leading white space), "1.2.3" and
        // "12(" minus its number part are judged by what is left, and "0x10" reads as 16 because
        // strtod takes hexadecimal.
        bool isNumber = end != cut.c_str();
        for (; isNumber && *end != '\0'; ++end)
            isNumber = *end == ' ';
        double v = -1;
        // The 70-ones number is cut to 63 ones before the point, so the reader must also stop
        // after 63 characters to give the same value.
        ASSERT_EQ(cifnumber(text.c_str(), v), isNumber) << text;
        if (!isNumber)
            continue;
        // The bit patterns are compared, so -0.0 differs from 0.0 and the last rounding bit must
        // match. A tolerance-based comparison would let both pass.
        EXPECT_EQ(std::memcmp(&v, &expected, sizeof v), 0) << text << ": " << v;
    }
}

// Line ends of every kind, one of them split between two reads of a file longer than the
// reader reads at once, and a line longer than 4096 bytes, which goes on as the next line:
// the atoms and the line number of the first atom passed over.
TEST_F(CifImport, LineEndsAndLongLinesOfALargeFile)
{
    // Every line-end style, including the unusual "\n\r", builds the same file, and each rebuilds
    // the data set and log from scratch.
    for (const std::string eol : {"\n", "\r\n", "\r", "\n\r"}) {
        freetestdataset();
        rec.log.clear();
        std::string text;
        int lines = 0;
        // lines counts the physical lines as written, so the line number in the skip message can
        // be predicted.
        auto add = [&](const std::string& line) {
            text += line + eol;
            ++lines;
        };
        add("data_large");
        for (const char* cell : {"_cell_length_a 30", "_cell_length_b 30", "_cell_length_c 30"})
            add(cell);
        for (const char* tag : {"loop_", "_atom_site_label", "_atom_site_fract_x",
                                "_atom_site_fract_y", "_atom_site_fract_z"})
            add(tag);
        // Comments that put the end of the first row after them across byte 65536.
        const std::string first = "C1 0.00100 0.00100 0.50000";
        // Comment lines of 4000 characters fill the file until less than one more line fits before
        // the first row's planned offset. The final comment below fills the exact remainder.
        while (65535 - first.size() - text.size() > 4000 + eol.size())
            add("#" + std::string(3999, '-'));
        // The last filler is sized so that text ends at offset 65535 minus the row's length. The
        // first row then fills offsets up to 65534, and its line end starts at 65535; a two-byte
        // end spans 65535 and 65536.
        add("#" + std::string(65535 - first.size() - text.size() - eol.size() - 1, '-'));
        int atoms = 0;
        while (text.size() < 100000) {
            ++atoms;
            char row[64];
            // Atom n gets x = 0.001 * (n mod 900) and y = 0.001 * (n / 900 + 1), so atom 1 prints
            // exactly as first: "C1 0.00100 0.00100 0.50000".
            std::snprintf(row, sizeof row, "C%d %.5f %.5f 0.50000", atoms, 0.001 * (atoms % 900),
                          0.001 * (atoms / 900 + 1));
            add(row);
        }
        // This confirms the filler put the first row at the planned offset, so a change to the
        // filler arithmetic shows here rather than as a confusing count.
        ASSERT_EQ(text.compare(65535 - first.size(), first.size(), first), 0);
        // The comment line is 4096 bytes before the row text. The reader breaks it there, and "Na2
        // 0.5 0.25 0.125" is read as a row of its own.
        add("#" + std::string(4095, 'x') + "Na2 0.5 0.25 0.125");
        ++lines; // the part after 4096 bytes is a line of its own
        // K1 and Li1 each have a "?" coordinate, so two atoms are passed over. When Li1 is the
        // last line L, K1 is line L - 1, the number the message must give.
        add("K1 0.5 ? 0.5");
        add("Li1 0.5 0.5 ?");
        ASSERT_TRUE(importtext(kCif, text, "large.cif")) << rec.Texts();
        // All generated rows plus Na2 are imported; the two rows with "?" are not.
        EXPECT_EQ(ModelData.inputAtomCount, atoms + 1) << rec.Texts();
        const InputAtom* na = atom("Na2");
        ASSERT_NE(na, nullptr);
        // 0.125 is exact in binary, so an exact comparison is valid.
        EXPECT_EQ(na->z, 0.125);
        EXPECT_TRUE(rec.Saw("2 atoms were passed over (coordinate not a number), the first in "
                            "line " +
                            std::to_string(lines - 1)))
            << rec.Texts();
    }
}

// Every small-molecule fixture as gemmi reads it: the same labels (less the filtered ones),
// coordinates and operators; the cell too where gemmi knows it.
TEST_F(CifImport, SmallMoleculeFixturesAgreeWithGemmi)
{
    const struct {
        const char* file;
        // Labels gemmi keeps but the import leaves out, through its disorder or CSD filters.
        std::set<std::string> filtered; // gemmi labels the import passes over
        double cell[6];                 // a of 0: gemmi's cell
    } cases[] = {
        {"si.cif", {}, {0}},
        {"quartz.cif", {}, {0}},
        {"syntax.cif", {}, {0}},
        {"disorder.cif", {"C3"}, {0}},
        {"csd.cif", {"C1A"}, {0}},
        {"aniso.cif", {}, {5, 5, 5, 90, 90, 90}},
        {"units.cif", {}, {5.431, 5.431, 5.431, 90, 90, 90}},
        {"rhombohedral.cif", {}, {0}},
        {"textfield.cif", {}, {3.5, 3.5, 3.5, 90, 90, 90}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.file);
        // GTEST_SKIP leaves the whole test, so without gemmi none of the fixtures below are
        // checked.
        const Reference ref = gemmireference("small", fixture(std::string("cif/") + c.file));
        if (!ref.ok)
            GTEST_SKIP() << "python3 with gemmi is not available";
        freetestdataset();
        rec.log.clear();
        // Up to four questions asked while completing the data set are answered No. The answers
        // are cleared afterwards so none carry over to the next fixture.
        rec.answers.assign(4, MsgAnswer::No); // questions of the completion, when asked
        ASSERT_TRUE(importfixture(c.file)) << rec.Texts();
        rec.answers.clear();
        std::vector<RefAtom> expected;
        // gemmi's atoms without the filtered labels, in gemmi's order, are what the import must
        // give atom for atom.
        for (const RefAtom& a : ref.atoms)
            if (c.filtered.count(a.label) == 0)
                expected.push_back(a);
        ASSERT_EQ(ModelData.inputAtomCount, static_cast<int>(expected.size())) << rec.Texts();
        for (size_t i = 0; i < expected.size(); ++i) {
            const InputAtom& a = inputAtoms[i];
            // gemmi gives the label as written, so it is first turned into the import's form:
            // doubled quotes halved, six characters at most.
            EXPECT_EQ(std::string(a.label), importedlabel(expected[i].label));
            EXPECT_NEAR(a.x, expected[i].f[0], 1e-9);
            EXPECT_NEAR(a.y, expected[i].f[1], 1e-9);
            EXPECT_NEAR(a.z, expected[i].f[2], 1e-9);
        }
        // A nonzero a in the case table replaces gemmi's cell for fixtures where the expected cell
        // is given by hand.
        const double* cell = c.cell[0] > 0 ? c.cell : ref.cell;
        for (int i = 0; i < 3; ++i)
            EXPECT_NEAR(ModelData.cell[i], cell[i], 1e-9) << i;
        for (int i = 3; i < 6; ++i)
            EXPECT_NEAR(angle(i), cell[i], 1e-6) << i;
        if (ModelData.symOption == 0 || !ref.ops.empty()) {
            // The file's operators, when it gave some, are those of the data set.
            std::vector<std::string> stored;
            // Stored operators are compared without spaces or semicolons and in upper case, so "x,
            // y, z;" matches gemmi's "X,Y,Z".
            for (int i = 0; i < ModelData.symOpCount; ++i) {
                std::string op = ModelData.symOpText[i];
                std::string packed;
                for (char ch : op)
                    if (ch != ' ' && ch != ';')
                        packed += ch;
                stored.push_back(upper(packed));
            }
            // Each of gemmi's operators must be among the stored ones; extra stored operators are
            // not counted against the import.
            for (const std::string& op : ref.ops) {
                bool found = false;
                for (const std::string& s : stored)
                    found = found || s == upper(op);
                EXPECT_TRUE(found) << op << " not among the stored operators";
            }
        }
        const bool filtered = !c.filtered.empty();
        // The "passed over" message must appear exactly for the fixtures that filter a label, and
        // never for the others.
        EXPECT_EQ(rec.Saw("passed over"), filtered) << rec.Texts();
    }
}

TEST_F(CifImport, SyntaxOfValuesRowsAndComments)
{
    // The two questions the syntax fixture can raise are answered No.
    rec.answers.assign(2, MsgAnswer::No);
    ASSERT_TRUE(importfixture("syntax.cif")) << rec.Texts();
    rec.answers.clear();
    // "O'Brie" is a quoted label with a doubled quote, halved and cut to six characters.
    EXPECT_EQ(labels(), (std::vector<std::string>{"C1", "N1", "O1", "O'Brie", "Cl2"}));
    // The quoted symbol, which the symmetry set-up writes in its own full form.
    EXPECT_NE(std::string(ModelData.spaceGroupHM).find("21/c"), std::string::npos)
        << ModelData.spaceGroupHM;
    EXPECT_STREQ(ModelData.title, "syntax");
    // The text field at the top holds a cell line that must not count.
    EXPECT_NEAR(ModelData.cell[0], 7.1234, 1e-12);
    EXPECT_NEAR(ModelData.cell[2], 9.3, 1e-12);
}

TEST_F(CifImport, DisorderAndCsdFilters)
{
    ASSERT_TRUE(importfixture("disorder.cif")) << rec.Texts();
    // C3 is left out for its disorder group, and the log names the disorder group as the reason.
    EXPECT_EQ(labels(), (std::vector<std::string>{"C1", "C2", "C4"}));
    EXPECT_TRUE(rec.Saw("disorder group")) << rec.Texts();

    freetestdataset();
    rec.log.clear();
    ASSERT_TRUE(importfixture("csd.cif")) << rec.Texts();
    // C1A is left out of the CSD fixture when the molecule choice is not set; "H1?" shows a
    // question mark inside a label is kept.
    EXPECT_EQ(labels(), (std::vector<std::string>{"C1", "C10", "H1?"}));
}

TEST_F(CifImport, CsdLabelsAllReadAsMolecule)
{
    // The options dialog sets the molecule choice after the format has cleared it.
    importServices.askOptions = [] {
        AppState.importAsMolecule = 1;
        return true;
    };
    ASSERT_TRUE(importfixture("csd.cif")) << rec.Texts();
    // With the molecule choice set, C1A is kept and keeps its place at the front.
    EXPECT_EQ(labels(), (std::vector<std::string>{"C1A", "C1", "C10", "H1?"}));
}

TEST_F(CifImport, CellWordsUnitsAndChecks)
{
    ASSERT_TRUE(importfixture("rhombohedral.cif")) << rec.Texts();
    // The rhombohedral fixture has to set crystal system 4.
    EXPECT_EQ(ModelData.crystalSystem, 4);

    const struct {
        const char* text;
        bool cell;
        double a;
        const char* refusal = nullptr; // a cell that cannot be
    } cases[] = {
        {"_cell_length_a_pm 543.1\n_cell_length_b 2\n_cell_length_c 2\n", true, 5.431},
        {"_cell_length_a_nm 0.5\n_cell_length_b 2\n_cell_length_c 2\n", true, 5.0},
        // a longer tag is not a shorter one with more text
        {"_cell_length_ab 5\n_cell_length_b 2\n_cell_length_c 2\n", false, 0},
        {"_cell_length_a ?\n_cell_length_b 2\n_cell_length_c 2\n", false, 0},
        {"_cell_length_a 2\n_cell_length_b 2\n_cell_length_c 2\n_cell_angle_alpha 170\n"
         "_cell_angle_beta 170\n_cell_angle_gamma 170\n",
         true, 0,
         "Cannot import t.cif: the cell in line 7 (a 2, b 2, c 2, alpha 170, beta 170, gamma "
         "170) has no volume - nothing was imported"},
        {"_cell_length_a 0\n_cell_length_b 2\n_cell_length_c 2\n", true, 0,
         "Cannot import t.cif: the cell in line 4 (a 0, b 2, c 2, alpha 90, beta 90, gamma 90) "
         "has an edge of length 0 or less - nothing was imported"},
        {"_cell_length_a\n 2\n_cell_length_b 2\n_cell_length_c 2\n", false, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        freetestdataset();
        rec.log.clear();
        // Each case adds the same one-atom loop, so only the cell lines differ between cases.
        const std::string text = std::string("data_t\n") + c.text +
                                 "loop_\n_atom_site_label\n_atom_site_fract_x\n"
                                 "_atom_site_fract_y\n_atom_site_fract_z\nNa1 0 0 0\n";
        if (c.refusal != nullptr) {
            EXPECT_FALSE(importtext(kCif, text, "t.cif"));
            EXPECT_TRUE(rec.Saw(c.refusal)) << rec.Texts();
            // A refusal logs that one message and nothing else.
            EXPECT_EQ(rec.log.size(), 1u) << rec.Texts();
            continue;
        }
        ASSERT_TRUE(importtext(kCif, text, "t.cif")) << rec.Texts();
        // The missing-cell message appears exactly when the case has no usable cell.
        EXPECT_EQ(rec.Saw(" Cell dimension(s) missing!"), !c.cell) << rec.Texts();
        if (c.cell) {
            EXPECT_NEAR(ModelData.cell[0], c.a, 1e-12);
        }
    }
}

TEST_F(CifImport, CoordinatesThatAreNoNumberAreCountedNotImported)
{
    const std::string text = "data_t\n_cell_length_a 5\n_cell_length_b 5\n_cell_length_c 5\n"
                             "loop_\n_atom_site_label\n_atom_site_fract_x\n_atom_site_fract_y\n"
                             "_atom_site_fract_z\nNa1 0 0 0\nCl1 ? 0.5 0.5\nK1 0.5 . 0.5\n"
                             "Br1 0.25 0.25 x\nO1 0.1 0.1 0.1\nF1 0.2 0.2\n";
    ASSERT_TRUE(importtext(kCif, text, "t.cif")) << rec.Texts();
    EXPECT_EQ(labels(), (std::vector<std::string>{"Na1", "O1"}));
    // The log must hold the count of four rows passed over.
    EXPECT_TRUE(rec.Saw("4")) << rec.Texts();
}

TEST_F(CifImport, AnisotropicLoopAddsNoAtoms)
{
    ASSERT_TRUE(importfixture("aniso.cif")) << rec.Texts();
    // The anisotropic loop repeats labels but must not add atoms of its own.
    EXPECT_EQ(labels(), (std::vector<std::string>{"Na1", "Cl1"}));
}

TEST_F(CifImport, BlocksAreChosenByPosition)
{
    const struct {
        int choice;
        const char* label;
        const char* title;
    } cases[] = {{1, "Fe1", "a1"}, {2, "Cu1", "a"}};
    for (const auto& c : cases) {
        // The choice is static so the lambda, which captures nothing, can read the value set for
        // the current case.
        static int choice;
        choice = c.choice;
        freetestdataset();
        importServices.chooseDataSet = [] { return choice; };
        ASSERT_TRUE(importfixture("blocks.cif")) << rec.Texts();
        // chooseDataSet answers with a position counted from 1: 1 gives the first block (Fe1,
        // title "a1") and 2 the second (Cu1, title "a"). The titles show the choice goes by
        // position, not by name.
        EXPECT_EQ(labels(), std::vector<std::string>{c.label});
        EXPECT_STREQ(ModelData.title, c.title);
    }
    freetestdataset();
    // An answer of 0 cancels. The import fails and leaves importStream null.
    importServices.chooseDataSet = [] { return 0; };
    EXPECT_FALSE(importfixture("blocks.cif"));
    EXPECT_EQ(importStream, nullptr);
}

TEST_F(CifImport, AHundredAndOneBlocksOfferTheFirstHundred)
{
    std::string text;
    // 101 blocks b1 to b101, each with one atom X1 to X101 and the same cell.
    for (int n = 1; n <= 101; ++n)
        text += "data_b" + std::to_string(n) +
                "\n_cell_length_a 4\n_cell_length_b 4\n_cell_length_c 4\nloop_\n"
                "_atom_site_label\n_atom_site_fract_x\n_atom_site_fract_y\n_atom_site_fract_z\n"
                "X" +
                std::to_string(n) + " 0 0 0\n";
    // Only the first 100 are offered, so position 100 is the last choice and gives block b100 with
    // its single atom.
    importServices.chooseDataSet = [] { return 100; };
    ASSERT_TRUE(importtext(kCif, text, "many.cif")) << rec.Texts();
    EXPECT_TRUE(rec.Saw("More than 100 data sets")) << rec.Texts();
    EXPECT_STREQ(ModelData.title, "b100");
    ASSERT_EQ(ModelData.inputAtomCount, 1);
}

TEST_F(CifImport, NoBlockIsAnError)
{
    // A tag with no data_ line before it makes the import fail, and importStream is left null.
    EXPECT_FALSE(importtext(kCif, "_cell_length_a 4\n", "t.cif"));
    EXPECT_TRUE(rec.Saw("No data_ line found"));
    EXPECT_EQ(importStream, nullptr);
}

TEST_F(CifImport, TextFieldWithDataLineIsOneValue)
{
    ASSERT_TRUE(importfixture("textfield.cif")) << rec.Texts();
    // A text field holding a data_ line is one value: the block is not split, and K1 and Br1 both
    // come from block "text".
    EXPECT_EQ(labels(), (std::vector<std::string>{"K1", "Br1"}));
    EXPECT_STREQ(ModelData.title, "text");
    EXPECT_NEAR(ModelData.cell[0], 3.5, 1e-12);
}

TEST_F(CifImport, MmcifConvertedBackAgreesWithGemmi)
{
    const std::string path = fixture("cif/mmcif_mono.cif");
    const Reference ref = gemmireference("mm", path);
    if (!ref.ok)
        GTEST_SKIP() << "python3 with gemmi is not available";
    // Answering Yes turns the mmCIF's Cartesian coordinates back into crystal coordinates; the
    // looser 1e-6 tolerance covers that conversion.
    rec.AnswerTo("Convert back to crystal", MsgAnswer::Yes);
    ASSERT_TRUE(importpath(kCif, path)) << rec.Texts();
    ASSERT_EQ(ModelData.inputAtomCount, static_cast<int>(ref.atoms.size()));
    for (size_t i = 0; i < ref.atoms.size(); ++i) {
        // Labels are compared as gemmi prints them, without importedlabel, so the mmCIF labels
        // here must be short enough already.
        EXPECT_EQ(std::string(inputAtoms[i].label), ref.atoms[i].label);
        EXPECT_NEAR(inputAtoms[i].x, ref.atoms[i].f[0], 1e-6);
        EXPECT_NEAR(inputAtoms[i].y, ref.atoms[i].f[1], 1e-6);
        EXPECT_NEAR(inputAtoms[i].z, ref.atoms[i].f[2], 1e-6);
    }
    for (int i = 0; i < 3; ++i)
        EXPECT_NEAR(ModelData.cell[i], ref.cell[i], 1e-6);
    for (int i = 3; i < 6; ++i)
        EXPECT_NEAR(angle(i), ref.cell[i], 1e-6);
}

TEST_F(CifImport, MmcifKeptAsMoleculeOrWithoutQuestion)
{
    // Answering No keeps the atoms as a molecule: symOption 5, an a of 1.0, and y equal to the
    // Cartesian 2.4 of the file.
    rec.AnswerTo("Convert back to crystal", MsgAnswer::No);
    ASSERT_TRUE(importfixture("mmcif_mono.cif")) << rec.Texts();
    EXPECT_EQ(ModelData.symOption, 5);
    EXPECT_NEAR(ModelData.cell[0], 1.0, 1e-12);
    EXPECT_NEAR(inputAtoms[0].y, 2.4, 1e-9); // Cartesian as read

    freetestdataset();
    rec.log.clear();
    ASSERT_TRUE(importfixture("mmcif_unit.cif")) << rec.Texts();
    // mmcif_unit.cif never raises the conversion question but still ends with symOption 5.
    EXPECT_FALSE(rec.Saw("Convert back")) << rec.Texts();
    EXPECT_EQ(ModelData.symOption, 5);
}

TEST_F(CifImport, CalphaIsCarbonByTypeAndCalciumByLabel)
{
    const struct {
        int source;
        int element;
    } cases[] = {{0, 6}, {1, 20}}; // "Type": the type symbol; "Label": the label
    for (const auto& c : cases) {
        freetestdataset();
        rec.log.clear();
        // The source is static so the captureless options lambda can set it for the current case.
        static int source;
        source = c.source;
        importServices.askOptions = [] {
            AppState.importTypeSource = source;
            return true;
        };
        rec.AnswerTo("Convert back to crystal", MsgAnswer::No);
        ASSERT_TRUE(importfixture("mmcif_mono.cif")) << rec.Texts();
        const InputAtom* ca = atom("CA");
        ASSERT_NE(ca, nullptr);
        EXPECT_EQ(ca->type, c.element) << "source " << c.source;
    }
}

TEST_F(CifImport, ShortLastRowEmptyCsdLabelAndHighBytesAreSafe)
{
    // The block name begins with CSD_CIF, the second row's label is an empty quoted string, and a
    // byte above 127 follows "Cl1".
    const std::string text = "data_CSD_CIF_SHORT\n_cell_length_a 5\n_cell_length_b 5\n"
                             "_cell_length_c 5\nloop_\n_atom_site_label\n_atom_site_fract_x\n"
                             "_atom_site_fract_y\n_atom_site_fract_z\nNa1 0 0 0\n'' 0.1 0.1 0.1\n"
                             "Cl1\xe9 0.5 0.5 0.5\nK1 0.25 0.25\n";
    ASSERT_TRUE(importtext(kCif, text, "t.cif")) << rec.Texts();
    // The byte above 127 separates: "Cl1" then the coordinates; the empty label and the short
    // row are passed over and counted.
    EXPECT_EQ(labels(), (std::vector<std::string>{"Na1", "Cl1"}));
    // The log must count the two rows passed over: the empty label and the short K1 row.
    EXPECT_TRUE(rec.Saw("2")) << rec.Texts();
}

// A loop of tags the reader does not use (the authors' names, first in most files) ends
// at its first row: the tag lines after it are read, whatever its values look like and
// whatever ends it. The cell and symbol here are those of AlSb (F -4 3 m, a 6.1347).
TEST_F(CifImport, TagsAfterALoopOfUnusedTagsAreRead)
{
    // The cell and symbol are shared by every case; only what comes before, between or after them
    // changes.
    const std::string cell = "_cell_length_a 6.1347\n_cell_length_b 6.1347\n"
                             "_cell_length_c 6.1347\n_cell_angle_alpha 90\n"
                             "_cell_angle_beta 90\n_cell_angle_gamma 90\n"
                             "_symmetry_space_group_name_H-M   'F -4 3 m'\n";
    const std::string atoms = "loop_\n_atom_site_label\n_atom_site_fract_x\n"
                              "_atom_site_fract_y\n_atom_site_fract_z\n"
                              "Al 0 0 0\nSb 0.25 0.25 0.25\n";
    const struct {
        const char* name;
        std::string text;
    } cases[] = {
        {"one plain value", "data_x\nloop_\n_publ_author_name\nWyckoff\n" + cell + atoms},
        {"quoted values",
         "data_x\nloop_\n_publ_author_name\n'Wyckoff, R. W. G.'\n\"O'Keeffe, M.\"\n" + cell +
             atoms},
        {"rows over several lines",
         "data_x\nloop_\n_publ_author_name\n_publ_author_address\n'Smith, J.'\n"
         "'Dept. of Chemistry'\n'Jones, K.' 'Elsewhere'\n" +
             cell + atoms},
        {"text fields that hold tag-like lines",
         "data_x\nloop_\n_publ_author_name\n_publ_author_address\n'Smith, J.'\n;\n"
         "Department of Chemistry\n_cell_length_a 99\nloop_\ndata_inside\n;\n" +
             cell + atoms},
        {"a value on the tag's own line",
         "data_x\nloop_\n_publ_author_name                  'Wooster, N'\n"
         "_journal_name_full\n;\nZeitschrift\n;\n" +
             cell + atoms},
        {"ended by the next loop",
         "data_x\nloop_\n_publ_author_name\nWyckoff\n" + atoms + cell},
        {"ended by the next block", "data_x\n" + cell + atoms +
                                        "loop_\n_publ_author_name\nWyckoff\ndata_y\n"
                                        "_cell_length_a 3\n_cell_length_b 3\n_cell_length_c 3\n"},
        {"ended by the end of the file",
         "data_x\n" + cell + atoms + "loop_\n_publ_author_name\n'Wyckoff, R. W. G.'"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        freetestdataset();
        rec.log.clear();
        // Two cases hold a second block; choosing position 1 keeps block x, which holds the cell
        // and atoms.
        importServices.chooseDataSet = [] { return 1; };
        ASSERT_TRUE(importtext(kCif, c.text, "alsb.cif")) << rec.Texts();
        // Neither a missing-cell message nor an insufficient-information message may appear, so
        // the tags after the author loop were read.
        EXPECT_FALSE(rec.Saw("Cell dimension")) << rec.Texts();
        EXPECT_FALSE(rec.Saw("Insufficient information")) << rec.Texts();
        for (int i = 0; i < 3; ++i)
            EXPECT_NEAR(ModelData.cell[i], 6.1347, 1e-12) << i;
        for (int i = 3; i < 6; ++i)
            EXPECT_NEAR(angle(i), 90.0, 1e-9) << i;
        // F -4 3 m is space group 216 in the International Tables numbering.
        EXPECT_EQ(ModelData.spaceGroupNo, 216);
        EXPECT_EQ(labels(), (std::vector<std::string>{"Al", "Sb"}));
    }
}

// A remark in braces after the symbol that names rhombohedral axes (as the American
// Mineralogist database writes it) sets those axes; the symbol is looked up without it.
TEST_F(CifImport, RhombohedralAxesRemarkAfterTheSymbol)
{
    const std::string text = "data_linbo3\n_cell_length_a 5.4944\n_cell_length_b 5.4944\n"
                             "_cell_length_c 5.4944\n_cell_angle_alpha 55.867\n"
                             "_cell_angle_beta 55.867\n_cell_angle_gamma 55.867\n"
                             "_symmetry_space_group_name_H-M   'R 3 c {rhombohedral axes}'\n"
                             "loop_\n_atom_site_label\n_atom_site_fract_x\n_atom_site_fract_y\n"
                             "_atom_site_fract_z\nNb 0 0 0\n";
    ASSERT_TRUE(importtext(kCif, text, "linbo3.cif")) << rec.Texts();
    // The remark in braces must be removed before the lookup, or the symbol would not be found.
    EXPECT_FALSE(rec.Saw("not found")) << rec.Texts();
    // R 3 c is group 161; with rhombohedral axes set, six operators are stored and no centring
    // triples them.
    EXPECT_EQ(ModelData.spaceGroupNo, 161);
    EXPECT_EQ(ModelData.rhombohedralAxes, 1);
    EXPECT_EQ(ModelData.symOpCount, 6);
}

// The tags of the newer dictionaries: the dotted forms of DDL2 and CIF2 (as cctbx writes them)
// and the current DDL1 names of the space group, read as the names they replace.
TEST_F(CifImport, NewerDictionaryTagsAreReadAsTheNamesTheyReplace)
{
    // Monoclinic cell with beta 90.637, written with dotted tags in every case.
    const std::string dottedCell = "_cell.length_a 6.920\n_cell.length_b 14.575\n"
                                   "_cell.length_c 9.725\n_cell.angle_alpha 90\n"
                                   "_cell.angle_beta 90.637\n_cell.angle_gamma 90\n";
    const std::string oldAtoms = "loop_\n_atom_site_label\n_atom_site_type_symbol\n"
                                 "_atom_site_fract_x\n_atom_site_fract_y\n_atom_site_fract_z\n"
                                 "F1 F 0.167193 0.426069 -0.237575\n"
                                 "N8 N 0.361969 0.669301 0.076411\n";
    // C7B in disorder group 2 is the row that must be left out. The two other rows have "." for
    // their group.
    const std::string dottedAtoms = "loop_\n_atom_site.label\n_atom_site.type_symbol\n"
                                    "_atom_site.fract_x\n_atom_site.fract_y\n"
                                    "_atom_site.fract_z\n_atom_site.U_iso_or_equiv\n"
                                    "_atom_site.occupancy\n_atom_site.disorder_group\n"
                                    "F1 F 0.167193 0.426069 -0.237575 0.0295 1 .\n"
                                    "N8 N 0.361969 0.669301 0.076411 0.0220 1 .\n"
                                    "C7B C 0.403714 0.694275 0.219216 0.0295 0.12 2\n";
    // The four operators of P 1 21/n 1, written the same way under every operator tag used below.
    const std::string ops = "x,y,z\n-x+1/2,y+1/2,-z+1/2\n-x,-y,-z\nx-1/2,-y-1/2,z-1/2\n";
    const struct {
        const char* what;
        std::string symmetry;
        std::string atoms;
    } cases[] = {
        {"dotted operator loop",
         "loop_\n_space_group_symop.id\n_space_group_symop.operation_xyz\n1 x,y,z\n"
         "2 -x+1/2,y+1/2,-z+1/2\n3 -x,-y,-z\n4 x-1/2,-y-1/2,z-1/2\n",
         dottedAtoms},
        {"older dotted operator loop", "loop_\n_symmetry_equiv.pos_as_xyz\n" + ops, oldAtoms},
        {"operators under an old and a new tag",
         "loop_\n_symmetry_equiv_pos_as_xyz\n" + ops + "loop_\n_space_group_symop_operation_xyz\n" +
             ops,
         oldAtoms},
        {"name_H-M_alt", "_space_group_name_H-M_alt 'P 1 21/n 1'\n", oldAtoms},
        {"dotted name_H-M_alt", "_space_group.name_H-M_alt 'P 1 21/n 1'\n", dottedAtoms},
        {"name_Hall", "_space_group_name_Hall '-P 2yn'\n", oldAtoms},
        {"dotted name_Hall", "_space_group.name_Hall '-P 2yn'\n", oldAtoms},
        {"IT_number", "_space_group_IT_number 14\n", oldAtoms},
        {"dotted IT_number", "_space_group.IT_number 14\n_space_group.crystal_system monoclinic\n",
         oldAtoms},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        freetestdataset();
        rec.log.clear();
        // Any question about changing operators is answered Ok, so a changed operator set does not
        // stop the case.
        rec.AnswerTo("Change symmetry operators as just noted?", MsgAnswer::Ok);
        const bool imported = importtext(kCif, "data_thpp\n" + c.symmetry + dottedCell + c.atoms,
                                         "thpp.cif");
        // The keyed answer is dropped right after the import, before an assertion can end the
        // case, so it cannot reach a later case.
        rec.keyed.clear();
        ASSERT_TRUE(imported) << rec.Texts();
        EXPECT_FALSE(rec.Saw("Insufficient information")) << rec.Texts();
        EXPECT_FALSE(rec.Saw("apparently invalid")) << rec.Texts();
        EXPECT_NEAR(ModelData.cell[1], 14.575, 1e-12);
        EXPECT_NEAR(angle(4), 90.637, 1e-9);
        // Every form, whether operator list, Hermann–Mauguin, Hall or number, must come to group
        // 14.
        EXPECT_EQ(ModelData.spaceGroupNo, 14) << rec.Texts();
        // C7B is left out for its disorder group 2, so only F1 and N8 remain.
        EXPECT_EQ(labels(), (std::vector<std::string>{"F1", "N8"})) << "disorder group 2 skipped";
        ASSERT_NE(atom("N8"), nullptr);
        // N8 takes element 7, nitrogen, from its type symbol.
        EXPECT_EQ(atom("N8")->type, 7);
        EXPECT_NEAR(atom("N8")->y, 0.669301, 1e-12);
    }
}

namespace {

// The point operations of -3 m on hexagonal axes and the two settings of the rhombohedral
// centring, in the text form of a CIF operator list.
const char* const kMinus3m[] = {"x,y,z",     "-y,x-y,z",   "-x+y,-x,z", "y,x,-z",
                                "x-y,-y,-z", "-x,-x+y,-z", "-x,-y,-z",  "y,-x+y,-z",
                                "x-y,x,-z",  "-y,-x,z",    "-x+y,y,z",  "x,x-y,z"};

// An R -3 m list of 36 operators with the given centring translations (text added to x, y, z).
std::string rhombohedrallist(const char* const shifts[3][3])
{
    // Three centrings times twelve point operations give 36 lines. The shift text is added to each
    // part, so "-y,x-y,z" with shift ("+2/3", "+1/3", "+1/3") becomes '-y+2/3,x-y+1/3,z+1/3'.
    std::string list;
    for (int c = 0; c < 3; ++c)
        for (const char* op : kMinus3m) {
            std::string parts[3];
            int part = 0;
            // Each operator is split at its two commas into the x, y and z parts.
            for (const char* p = op; *p != '\0'; ++p)
                if (*p == ',')
                    ++part;
                else
                    parts[part] += *p;
            list += "'" + parts[0] + shifts[c][0] + "," + parts[1] + shifts[c][1] + "," + parts[2] +
                    shifts[c][2] + "'\n";
        }
    return list;
}

// The places of a site under the data set's whole operation set (its elements with the
// centring of its lattice), brought into the cell.
size_t placesofsite(double x, double y, double z)
{
    // parsesymops is called before the element tables below are read.
    parsesymops();
    std::vector<std::array<double, 3>> centring = {{0, 0, 0}};
    // Only lattice index 7 gets the two extra translations. Every other lattice is counted with
    // the elements' own translations alone.
    if (ModelData.latticeIndex == 7) {
        centring.push_back({2.0 / 3, 1.0 / 3, 1.0 / 3});
        centring.push_back({1.0 / 3, 2.0 / 3, 2.0 / 3});
    }
    std::set<std::array<long, 3>> places;
    const double p[3] = {x, y, z};
    // Every element is combined with every centring translation, and the site's images are
    // collected as a set.
    for (int k = 0; k < ModelData.symElementCount; ++k)
        for (const auto& shift : centring) {
            std::array<long, 3> place;
            for (int r = 0; r < 3; ++r) {
                double v = shift[r] + ModelData.symTrans[r][k];
                for (int a = 0; a < 3; ++a)
                    v += ModelData.symRot[k][a][r] * p[a];
                // Each coordinate is folded into [0, 1) and scaled to a 1200-step grid, where
                // halves and thirds fall on whole steps (1/3 gives 400). The final % 1200 maps a
                // value that rounds to 1200 back to 0. Sr at 0,0,0 with the obverse centring gives
                // (0,0,0), (800,400,400) and (400,800,800): three places.
                place[r] = std::lround((v - std::floor(v)) * 1200) % 1200;
            }
            places.insert(place);
        }
    return places.size();
}

} // namespace

// A listed operator set is the symmetry: the letter R of the symbol adds no obverse centring to
// a list that holds the reverse one (which tripled the cell's content: Sr at 0,0,0 also at
// 0,0,1/3 and 0,0,2/3), and a list whose centring is not the letter's is said so.
TEST_F(CifImport, ListedCentringIsNotAddedAgain)
{
    // Obverse translations as the text added to x, y and z; the first row is the identity.
    const char* const obverse[3][3] = {{"", "", ""},
                                       {"+2/3", "+1/3", "+1/3"},
                                       {"+1/3", "+2/3", "+2/3"}};
    // The reverse setting has x and y swapped relative to the obverse.
    const char* const reverse[3][3] = {{"", "", ""},
                                       {"+1/3", "+2/3", "+1/3"},
                                       {"+2/3", "+1/3", "+2/3"}};
    // The third row repeats the identity, so this list holds each operator twice and the C
    // centring as the only extra translation.
    const char* const cCentred[3][3] = {{"", "", ""}, {"+1/2", "+1/2", ""}, {"", "", ""}};
    const struct {
        const char* what;
        const char* symbol;
        std::string list;
        size_t strontium; // places of Sr at 0, 0, 0
        const char* message;
    } cases[] = {
        {"reverse setting, letter R", "R -3 m", rhombohedrallist(reverse), 3,
         "of the rhombohedral lattice in the reverse setting"},
        {"obverse setting, letter R", "R -3 m", rhombohedrallist(obverse), 3, nullptr},
        {"C centring, letter P", "P -3 m 1", rhombohedrallist(cCentred), 2,
         "(1/2, 1/2, 0), which are not those of the lattice letter P"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        freetestdataset();
        rec.log.clear();
        // Hexagonal axes: a = b = 3.9, gamma 120 and c = 21. The symbol and operator list are
        // filled in from the case.
        const std::string text = std::string("data_sro\n_cell_length_a 3.9\n_cell_length_b 3.9\n"
                                             "_cell_length_c 21.0\n_cell_angle_gamma 120\n"
                                             "_symmetry_space_group_name_H-M '") +
                                 c.symbol + "'\nloop_\n_symmetry_equiv_pos_as_xyz\n" + c.list +
                                 "loop_\n_atom_site_label\n_atom_site_fract_x\n"
                                 "_atom_site_fract_y\n_atom_site_fract_z\nSr1 0 0 0\n";
        rec.AnswerTo("Change symmetry operators as just noted?", MsgAnswer::Ok);
        ASSERT_TRUE(importtext(kCif, text, "sro.cif")) << rec.Texts();
        rec.keyed.clear();
        // Three places for either rhombohedral setting, so the listed centring is used exactly
        // once. Two for the C-centred list, because the letter P adds nothing.
        EXPECT_EQ(placesofsite(0, 0, 0), c.strontium) << rec.Texts();
        // Only the cases whose centring differs from the letter's must log the message naming the
        // translations. The matching obverse case must say nothing about centring translations.
        if (c.message != nullptr)
            EXPECT_TRUE(rec.Saw(c.message)) << rec.Texts();
        else
            EXPECT_FALSE(rec.Saw("centring translations")) << rec.Texts();
    }
}

// A symbol that is the file's whole symmetry (no operators listed) and cannot be assigned
// refuses the import, naming the symbol, instead of the atoms without their symmetry.
TEST_F(CifImport, SymbolThatCannotBeAssignedRefusesTheImport)
{
    // "Q 7" is not a space-group symbol, and no operator loop is given in its place.
    const std::string text = "data_q\n_cell_length_a 5\n_cell_length_b 5\n_cell_length_c 5\n"
                             "_symmetry_space_group_name_H-M 'Q 7'\nloop_\n_atom_site_label\n"
                             "_atom_site_fract_x\n_atom_site_fract_y\n_atom_site_fract_z\n"
                             "Na1 0 0 0\n";
    EXPECT_FALSE(importtext(kCif, text, "q.cif")) << rec.Texts();
    // The refusal names the file and the symbol exactly as the file wrote it.
    EXPECT_TRUE(rec.Saw("Cannot import q.cif: the space-group symbol \"Q 7\" cannot be assigned "
                        "- nothing was imported"))
        << rec.Texts();
}
