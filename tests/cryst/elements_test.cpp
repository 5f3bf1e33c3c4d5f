// The element table, the shipped ELEMENTS.DAT, the built-in masses and charges, element
// look-up from labels and the removal of repeated atom positions.
#include "base/modeldata.h"
#include "cryst/elements.h"
#include "model/atomtypes.h"
#include "support/recorder.h"
#include "support/dataset.h"

#include <gtest/gtest.h>

#include <array>
#include <cerrno>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <map>
#include <sstream>
#include <string>
#include <vector>

namespace {

// One element as an independent library lists it.
struct RefElement {
    std::string symbol;
    double weight;
    double covalentRadius;
};

// Elements 1..103 from gemmi (its own element table, not the one our generator holds); empty
// when python3-gemmi is not installed.
std::map<int, RefElement> gemmielements()
{
    // The result is cached together with the tried flag, so Python runs at most once per test
    // program, even when it fails.
    static std::map<int, RefElement> cache;
    static bool tried = false;
    if (tried)
        return cache;
    tried = true;
    // One output line per element: number, symbol, weight and covalent radius, with repr keeping
    // full precision. Errors go to /dev/null.
    const char* command =
        "/usr/bin/python3 -c \"import gemmi\n"
        "for z in range(1, 104):\n"
        "    e = gemmi.Element(z)\n"
        "    print(z, e.name, repr(e.weight), repr(e.covalent_r))\" 2>/dev/null";
    FILE* pipe = popen(command, "r");
    if (pipe == nullptr)
        return cache;
    char line[256];
    while (std::fgets(line, sizeof line, pipe) != nullptr) {
        std::istringstream in(line);
        int z = 0;
        RefElement e;
        // Lines missing any of the four values are skipped.
        if (in >> z >> e.symbol >> e.weight >> e.covalentRadius)
            cache[z] = e;
    }
    pclose(pipe);
    // Anything other than all 103 elements clears the cache. Callers thus get the full table or
    // none, and then skip.
    if (cache.size() != 103)
        cache.clear();
    return cache;
}

// One line of the shipped ELEMENTS.DAT.
struct FileElement {
    int z;
    std::string symbol;
    double radius;
    int red, green, blue, shade;
    double mass, charge;
};

std::vector<FileElement> shippedelements()
{
    std::vector<FileElement> rows;
    // A line missing any of the nine fields is dropped silently, and the callers' size checks on
    // the rows catch it.
    std::istringstream in(readfile(std::string(KELNARO_DATA_DIR) + "/ELEMENTS.DAT"));
    std::string line;
    while (std::getline(in, line)) {
        std::istringstream f(line);
        FileElement e{};
        if (f >> e.z >> e.symbol >> e.radius >> e.red >> e.green >> e.blue >> e.shade >>
            e.mass >> e.charge)
            rows.push_back(e);
    }
    return rows;
}

// Keeps the element table and the data set for one test, which starts without input atoms
// and atom types, and points the start directory at a scratch folder.
class ElementTableTest : public ::testing::Test {
protected:
    // Saves the global element table so that tests which load files leave it as they found it.
    // Then it empties the input atoms and atom types.
    void SetUp() override
    {
        savedCount_ = elementCount;
        std::memcpy(savedNumbers_, elementNumber, sizeof elementNumber);
        std::memcpy(savedSymbols_, elementSymbol, sizeof elementSymbol);
        freerecords(inputAtoms);
        freerecords(atomTypes);
        // Counts and capacities are zeroed along with the freed records.
        ModelData.inputAtomCount = ModelData.inputAtomCapacity = 0;
        ModelData.atomTypeCount = ModelData.atomTypeCapacity = 0;
        // Files written by writeelements then land where loadelementtable looks for ELEMENTS.DAT.
        usestartdir(dir_.path());
    }
    // Only the element table is restored here; the app state, the data set and the recorder are
    // restored by the scoped members.
    void TearDown() override
    {
        elementCount = savedCount_;
        std::memcpy(elementNumber, savedNumbers_, sizeof elementNumber);
        std::memcpy(elementSymbol, savedSymbols_, sizeof elementSymbol);
    }
    static void usestartdir(const std::string& path) { AppState.startDirectory = path; }
    void writeelements(const std::string& contents) { dir_.write("ELEMENTS.DAT", contents); }
    // Each call grows the records by one. An ASSERT failure ends only this helper, so callers go
    // on with the old count.
    void addatom(double x, double y, double z, const char* label)
    {
        const int n = ModelData.inputAtomCount;
        ASSERT_TRUE(growrecords(inputAtoms, ModelData.inputAtomCapacity, n + 1));
        inputAtoms[n].x = x;
        inputAtoms[n].y = y;
        inputAtoms[n].z = z;
        // snprintf cuts a long label to the field's size and always terminates it.
        std::snprintf(inputAtoms[n].label, sizeof inputAtoms[n].label, "%s", label);
        ModelData.inputAtomCount = n + 1;
    }

    ScopedAppState keepApp_;
    ScopedDataSet keepData_;
    ScopedRecorder messages_;
    TempDir dir_;

private:
    int32_t savedCount_ = 0;
    int32_t savedNumbers_[kElementTableCapacity] = {};
    // Symbols are two characters without a terminator, so tests compare them as std::string(ptr,
    // 2).
    char savedSymbols_[kElementTableCapacity][2] = {};
};

// Element lines first..first + count - 1 as "Z Xn 1.0 255 255 255 0 1.0 0.0", with the given
// line end; the atomic numbers go round within 1..102, the numbers of the atom-type tables.
std::string elementlines(int count, const char* end = "\n", int first = 1)
{
    std::string text;
    for (int line = first; line < first + count; ++line) {
        const int z = (line - 1) % kStandardElementCount + 1;
        // The symbol is "E" plus the last digit of z, so symbols repeat; the tests check only
        // counts and results.
        text += std::to_string(z) + " E" + std::to_string(z % 10) +
                " 1.00 255 255 255 0 1.0 0.0" + end;
    }
    return text;
}

} // namespace

// ---------------------------------------------------------------------------
// BUILT-IN TABLES
// ---------------------------------------------------------------------------

TEST(StandardMasses, WithinATenthOfTodaysWeightsExceptTheOldHeavyValues)
{
    const auto ref = gemmielements();
    // With no reference, the test is skipped instead of failing.
    if (ref.empty())
        GTEST_SKIP() << "python3-gemmi not installed: reference weights missing";
    // Einsteinium, mendelevium and nobelium keep older mass numbers (254, 256, 254);
    // technetium has 97 (IUPAC's longest-lived isotope) where the reference lists 98.
    const std::map<int, double> older = {{43, 97.0}, {99, 254.0}, {101, 256.0}, {102, 254.0}};
    for (int z = 1; z <= kStandardElementCount; ++z) {
        SCOPED_TRACE(ref.at(z).symbol);
        const double mass = standardMasses[z - 1];
        if (older.count(z))
            EXPECT_EQ(mass, older.at(z));
        else
            EXPECT_LT(std::fabs(mass - ref.at(z).weight), 0.1 + 1e-9);
        EXPECT_EQ(mass * 10.0, std::round(mass * 10.0)) << "one decimal";
    }
    EXPECT_EQ(standardMasses[67 - 1], 164.9) << "holmium, cut like its neighbours";
}

TEST(StandardCharges, FollowTheGroupsOfThePeriodicTable)
{
    struct Group {
        const char* name;
        std::vector<int> members;
        double charge;
    };
    const Group groups[] = {
        {"alkali metals", {3, 11, 19, 37, 55, 87}, 1.0},
        {"alkaline earths", {4, 12, 20, 38, 56, 88}, 2.0},
        {"noble gases", {2, 10, 18, 36, 54, 86}, 0.0},
        {"halogens F..I", {9, 17, 35, 53}, -1.0},
        {"chalcogens O, S, Se", {8, 16, 34}, -2.0},
        {"lanthanides after Ce", {59, 60, 61, 62, 63, 64, 65, 66, 67, 68, 69, 70, 71}, 3.0},
    };
    for (const Group& g : groups) {
        SCOPED_TRACE(g.name);
        for (int z : g.members)
            EXPECT_EQ(standardCharges[z - 1], g.charge) << "Z " << z;
    }
    // Every built-in charge is a whole number.
    for (int z = 1; z <= kStandardElementCount; ++z)
        EXPECT_EQ(standardCharges[z - 1], std::round(standardCharges[z - 1])) << "Z " << z;
}

// ---------------------------------------------------------------------------
// THE SHIPPED FILE
// ---------------------------------------------------------------------------

TEST(ShippedElementFile, MatchesAnIndependentElementTable)
{
    const auto rows = shippedelements();
    // The row count is checked before the reference is looked up, so a broken file fails even
    // without the reference.
    ASSERT_EQ(rows.size(), 103u);
    const auto ref = gemmielements();
    if (ref.empty())
        GTEST_SKIP() << "python3-gemmi not installed: reference element table missing";
    // Where the shipped file knowingly differs from the reference:
    //  - Tc: longest-lived isotope 97 (IUPAC) where the reference lists 98;
    //  - C: the sp3 radius 0.76 where the reference takes sp2 0.73;
    //  - Lu, Hf: Cordero et al. give Lu 1.87 and Hf 1.75; the reference has them exchanged.
    const std::map<int, double> weightExceptions = {{43, 97.0}};
    const std::map<int, double> radiusExceptions = {{6, 0.76}, {71, 1.87}, {72, 1.75}};
    for (const FileElement& e : rows) {
        const RefElement& r = ref.at(e.z);
        SCOPED_TRACE(r.symbol);
        EXPECT_EQ(e.symbol, r.symbol);
        if (weightExceptions.count(e.z))
            EXPECT_EQ(e.mass, weightExceptions.at(e.z));
        else
            EXPECT_NEAR(e.mass, r.weight, 0.02);
        if (radiusExceptions.count(e.z))
            EXPECT_EQ(e.radius, radiusExceptions.at(e.z));
        else
            EXPECT_NEAR(e.radius, r.covalentRadius, 0.005);
    }
}

TEST(ShippedElementFile, OrderedColouredAndChargedLikeTheBuiltInTable)
{
    const auto rows = shippedelements();
    ASSERT_EQ(rows.size(), 103u);
    for (size_t i = 0; i < rows.size(); ++i) {
        const FileElement& e = rows[i];
        SCOPED_TRACE(e.symbol);
        // Line i holds element i + 1, so rows can be indexed by atomic number.
        EXPECT_EQ(e.z, static_cast<int>(i) + 1) << "line Z holds element Z";
        for (int c : {e.red, e.green, e.blue}) {
            EXPECT_GE(c, 0);
            EXPECT_LE(c, 255);
        }
        EXPECT_GE(e.shade, 0);
        EXPECT_LE(e.shade, 15);
        // Lighter colours get lighter shades: the shade follows the luma within one step.
        const double luma = 0.299 * e.red + 0.587 * e.green + 0.114 * e.blue;
        // For example, white (255, 255, 255) has luma 255 and needs shade 0, black needs 15. Mid
        // grey (128, 128, 128) gives 15 × (1 − 128/255) ≈ 7.47, so 7 or 8 passes.
        EXPECT_NEAR(e.shade, 15.0 * (1.0 - luma / 255.0), 0.5 + 1e-9);
        // Element 103 has no built-in charge to compare.
        if (e.z <= kStandardElementCount) {
            EXPECT_EQ(e.charge, standardCharges[e.z - 1]);
        }
    }
    const std::string text = readfile(std::string(KELNARO_DATA_DIR) + "/ELEMENTS.DAT");
    // The file must have LF line ends, end with "\n" and keep every line within 126 characters.
    EXPECT_EQ(text.find('\r'), std::string::npos) << "LF line ends";
    EXPECT_EQ(text.back(), '\n');
    std::istringstream in(text);
    std::string line;
    while (std::getline(in, line))
        EXPECT_LE(line.size(), 126u) << line;
}

TEST_F(ElementTableTest, ShippedFileLoadsThroughBothReadersWithoutMessages)
{
    // This test reads the shipped file instead of the scratch folder.
    usestartdir(KELNARO_DATA_DIR);
    const auto rows = shippedelements();
    ASSERT_EQ(rows.size(), 103u);

    ASSERT_EQ(loadelementtable(), 1);
    // Every line is an entry, lawrencium (103) past the atom-type tables included: the
    // element table holds up to 150 atomic numbers.
    ASSERT_EQ(elementCount, 103);
    EXPECT_EQ(elementfromlabel("LR1"), 103);
    EXPECT_EQ(elementCapacity, 150);
    for (int i = 0; i < elementCount; ++i) {
        std::string symbol = rows[i].symbol;
        // The stored form is upper case and right-aligned in two characters: "H" becomes " H",
        // "Fe" becomes "FE".
        for (char& c : symbol)
            c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
        if (symbol.size() == 1)
            symbol = " " + symbol;
        EXPECT_EQ(elementNumber[i], i + 1);
        EXPECT_EQ(std::string(elementSymbol[i], 2), symbol);
    }

    // Atom types are built from the loaded file for elements 1..102 only, so 103 has no type.
    resetatomtypes();
    ASSERT_EQ(ModelData.atomTypeCount, 102);
    for (int i = 0; i < 102; ++i) {
        SCOPED_TRACE(rows[i].symbol);
        const AtomType& t = atomTypes[i];
        EXPECT_EQ(t.type, i + 1);
        EXPECT_EQ(t.mass, rows[i].mass);
        EXPECT_EQ(t.charge, rows[i].charge);
        EXPECT_EQ(t.radius, rows[i].radius);
        EXPECT_EQ(t.shade, rows[i].shade);
        EXPECT_EQ(t.red, rows[i].red);
        EXPECT_EQ(t.green, rows[i].green);
        EXPECT_EQ(t.blue, rows[i].blue);
    }
    EXPECT_TRUE(messages_.log.empty()) << messages_.Texts();
}

// ---------------------------------------------------------------------------
// LOADING
// ---------------------------------------------------------------------------

TEST_F(ElementTableTest, LoadEndsWhereTheFileSays)
{
    struct Case {
        const char* name;
        std::string contents;
        int result;
        int count;
        const char* message; // expected error text, or null
    };
    const std::string bad = "oops\n";
    const Case cases[] = {
        {"103 LF lines, no closing line", elementlines(103), 1, 103, nullptr},
        {"103 LF lines and a 0 line", elementlines(103) + "0 XX 0 0 0 0 0 0 0\n", 1, 103,
         nullptr},
        {"atomic number 151 on line 5", elementlines(4) + "151 Xx 1 2 3 4 5 6 7\n", 0, 4,
         "Error in ELEMENTS, line 5 (@): atomic number 151 outside 1..150"},
        {"atomic number 777777777 on line 3", elementlines(2) + "777777777 Xx 1 2 3 4 5 6 7\n",
         0, 2, "Error in ELEMENTS, line 3 (@): atomic number 777777777 outside 1..150"},
        {"negative atomic number", elementlines(2) + "-3 X 1 2 3 4 5 6 7\n", 0, 2,
         "Error in ELEMENTS, line 3 (@): atomic number -3 outside 1..150"},
        {"atomic number not whole", elementlines(2) + "3.5 Li 1 2 3 4 5 6 7\n", 0, 2,
         "Error in ELEMENTS, line 3 (@): fewer than 9 fields, or a field that is not a number"},
        {"20 CR LF lines, no closing line", elementlines(20, "\r\n"), 0, 20,
         "Error in ELEMENTS, line 21 (@): the file ends before its closing line"},
        {"20 CR LF lines and a 0 line", elementlines(20, "\r\n") + "0 XX 0 0 0 0 0 0 0\r\n", 1,
         20, nullptr},
        {"20 LF lines", elementlines(20), 1, 20, nullptr},
        {"20 CR lines", elementlines(20, "\r"), 1, 20, nullptr},
        {"last line without line end", elementlines(19) + "20 Ca 1 2 3 4 5 6 7", 1, 20,
         nullptr},
        {"160 lines keep 150", elementlines(160), 1, 150, nullptr},
        {"empty line ends the table", elementlines(5) + "\n" + elementlines(5, "\n", 6), 1, 5,
         nullptr},
        {"first line empty", "\n" + elementlines(3), 1, 0, nullptr},
        {"empty file", "", 0, 0, "Error in ELEMENTS, line 1 (@): the file ends before its closing line"},
        {"bad line 50", elementlines(49) + bad + elementlines(10, "\n", 51), 0, 49,
         "Error in ELEMENTS, line 50 (@): fewer than 9 fields, or a field that is not a number"},
        {"short line 7", elementlines(6) + "7 N 1 2 3 4 5 6\n" + elementlines(3, "\n", 8), 0, 6,
         "Error in ELEMENTS, line 7 (@): fewer than 9 fields, or a field that is not a number"},
        {"bad line 120 ends quietly", elementlines(119) + bad + elementlines(3, "\n", 121), 1,
         119, nullptr},
        {"fields separated by commas", "1,H,0.31,255,255,255,0,1.008,1.0\n", 1, 1, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        writeelements(c.contents);
        // The log is cleared for each case so that message counts belong to that case.
        messages_.log.clear();
        EXPECT_EQ(loadelementtable(), c.result);
        EXPECT_EQ(elementCount, c.count);
        if (c.message) {
            ASSERT_EQ(messages_.log.size(), 1u) << messages_.Texts();
            // "@" stands for the file's path.
            std::string expected = c.message;
            // The "@" is swapped for the scratch file's path before comparing.
            expected.replace(expected.find('@'), 1, dir_.file("ELEMENTS.DAT"));
            EXPECT_EQ(messages_.log[0].text, expected);
            EXPECT_EQ(messages_.log[0].caption, "Error");
        } else {
            EXPECT_TRUE(messages_.log.empty()) << messages_.Texts();
        }
    }
}

TEST_F(ElementTableTest, ZeroFirstLineGivesThePlaceholder)
{
    // A 0 on the first line ends the table at once but leaves one placeholder entry, number 1 with
    // symbol "XX". Every label then maps to 1.
    writeelements("0 H 0.31 255 255 255 0 1.008 1.0\n" + elementlines(3));
    ASSERT_EQ(loadelementtable(), 1);
    ASSERT_EQ(elementCount, 1);
    EXPECT_EQ(elementNumber[0], 1);
    EXPECT_EQ(std::string(elementSymbol[0], 2), "XX");
    EXPECT_EQ(elementfromlabel("Fe1"), 1);
    EXPECT_EQ(elementfromlabel("C"), 1);
}

TEST_F(ElementTableTest, EmptyTableMapsEveryLabelToZero)
{
    // An empty first line gives no entries, and every label then maps to 0.
    writeelements("\n" + elementlines(3));
    ASSERT_EQ(loadelementtable(), 1);
    EXPECT_EQ(elementCount, 0);
    EXPECT_EQ(elementfromlabel("C1"), 0);
}

TEST_F(ElementTableTest, MissingFileKeepsThePreviousTable)
{
    usestartdir(KELNARO_DATA_DIR);
    ASSERT_EQ(loadelementtable(), 1);
    // The failed load must keep the 103 entries loaded from the shipped file.
    usestartdir(dir_.path()); // no ELEMENTS.DAT there
    messages_.log.clear();
    EXPECT_EQ(loadelementtable(), 0);
    ASSERT_EQ(messages_.log.size(), 1u);
    EXPECT_EQ(messages_.log[0].text, "Failed to open ELEMENTS file: Cannot open " +
                                         dir_.file("ELEMENTS.DAT") + ": " +
                                         std::strerror(ENOENT));
    EXPECT_EQ(messages_.log[0].caption, "Error");
    EXPECT_EQ(elementCount, 103);
    EXPECT_EQ(elementfromlabel("FE"), 26);
}

TEST_F(ElementTableTest, LongSymbolsKeepTwoLettersAndLongLinesStayInBounds)
{
    std::string longline = "2 Helium 0.28 1 2 3 4 4.0 0.0 " + std::string(200, 'x') + "\n";
    // The lower-case "h" is stored as " H" and "Helium" is cut to "HE". The 200 trailing x's test
    // a line longer than any fixed buffer.
    writeelements("1 h 0.31 1 2 3 4 1.0 1.0\n" + longline);
    // A line of any length is read whole; the words after the nine fields are passed over.
    EXPECT_EQ(loadelementtable(), 1);
    EXPECT_TRUE(messages_.log.empty()) << messages_.Texts();
    ASSERT_EQ(elementCount, 2);
    EXPECT_EQ(std::string(elementSymbol[0], 2), " H");
    EXPECT_EQ(std::string(elementSymbol[1], 2), "HE");
}

// ---------------------------------------------------------------------------
// LABELS
// ---------------------------------------------------------------------------

TEST_F(ElementTableTest, LabelsNameTheirElements)
{
    usestartdir(KELNARO_DATA_DIR);
    ASSERT_EQ(loadelementtable(), 1);
    struct Case {
        const char* label;
        int z;
    };
    // The cases expect a match on the label's first two characters, upper-cased, against the
    // stored symbols, then on the first character as a one-letter symbol, and 1 when neither fits.
    // Thus "CA" is calcium but " CA" is carbon, " Fe" matches " F" (fluorine), and "WO" falls back
    // to W.
    const Case cases[] = {
        {"Cl2", 17}, {"C2", 6},   {" C", 6},  {"CA", 20}, {"Ca1", 20}, {"HO1", 67},
        {"Q1", 1},   {" CA", 6},  {"C", 6},    {"c12", 6}, {"FE", 26}, {"Fe", 26},  {" Fe", 9},
        {"H", 1},    {"H12", 1},  {"N", 7},   {"NA", 11}, {"O1W", 8},  {"", 1},
        {" ", 1},    {"1", 1},    {"U3", 92}, {"Lr", 103}, {"W", 74},  {"WO", 74},
    };
    for (const Case& c : cases)
        EXPECT_EQ(elementfromlabel(c.label), c.z) << "label \"" << c.label << "\"";
}

TEST_F(ElementTableTest, EveryElementIsFoundByItsOwnSymbol)
{
    usestartdir(KELNARO_DATA_DIR);
    ASSERT_EQ(loadelementtable(), 1);
    for (const FileElement& e : shippedelements()) {
        if (e.z > kStandardElementCount)
            continue; // not in the table
        SCOPED_TRACE(e.symbol);
        EXPECT_EQ(elementfromlabel(e.symbol.c_str()), e.z);
        // A digit suffix must not change the match.
        EXPECT_EQ(elementfromlabel((e.symbol + "12").c_str()), e.z);
    }
}

TEST_F(ElementTableTest, SetAtomElementFromLabelOrToOne)
{
    usestartdir(KELNARO_DATA_DIR);
    ASSERT_EQ(loadelementtable(), 1);
    addatom(0, 0, 0, "Fe1");
    addatom(0.5, 0, 0, "O2");
    // The atom index counts from 1. true takes the element from the label; false sets type 1.
    setatomelement(1, true);
    setatomelement(2, true);
    EXPECT_EQ(inputAtoms[0].type, 26);
    EXPECT_EQ(inputAtoms[1].type, 8);
    setatomelement(1, false);
    EXPECT_EQ(inputAtoms[0].type, 1);
    setatomelement(0, true); // out of range: nothing happens
    setatomelement(3, true);
    EXPECT_EQ(inputAtoms[1].type, 8);
}

// ---------------------------------------------------------------------------
// REPEATED POSITIONS
// ---------------------------------------------------------------------------

TEST_F(ElementTableTest, DuplicatesWithinTwoTenMillionthsGo)
{
    // Atoms count as one when every coordinate differs by less than 2e-7, so 1e-7 merges and 3e-7
    // does not. Each removal gives one message.
    struct Case {
        const char* name;
        double dx, dy, dz;
        int remaining;
    };
    const Case cases[] = {
        {"x differs by 1e-7", 1e-7, 0, 0, 1},
        {"x differs by 3e-7", 3e-7, 0, 0, 2},
        {"z differs by -1e-7", 0, 0, -1e-7, 1},
        {"y differs by 3e-7", 0, 3e-7, 0, 2},
        {"identical", 0, 0, 0, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Resetting the count reuses the records grown for the previous case.
        ModelData.inputAtomCount = 0;
        messages_.log.clear();
        addatom(0.25, 0.5, 0.125, "A1");
        addatom(0.25 + c.dx, 0.5 + c.dy, 0.125 + c.dz, "A2");
        removeduplicates();
        EXPECT_EQ(ModelData.inputAtomCount, c.remaining);
        EXPECT_EQ(messages_.log.size(), c.remaining == 1 ? 1u : 0u) << messages_.Texts();
    }
}

TEST_F(ElementTableTest, FirstOfCoincidingAtomsStaysWithOneWarning)
{
    addatom(0.1, 0.2, 0.3, "A");
    addatom(0.5, 0.5, 0.5, "B");
    addatom(0.1, 0.2, 0.3 + 1e-7, "C");
    addatom(0.7, 0.7, 0.7, "D");
    addatom(0.1, 0.2, 0.3, "E");
    addatom(0.5, 0.5 - 1e-7, 0.5, "F");
    // C is within 1e-7 of A, E equals A and F is within 1e-7 of B. All three go, and the order of
    // the survivors stays.
    removeduplicates();
    ASSERT_EQ(ModelData.inputAtomCount, 3);
    EXPECT_STREQ(inputAtoms[0].label, "A");
    EXPECT_STREQ(inputAtoms[1].label, "B");
    EXPECT_STREQ(inputAtoms[2].label, "D");
    ASSERT_EQ(messages_.log.size(), 1u);
    EXPECT_EQ(messages_.log[0].text,
              "Duplicate atoms (multiple occupancies?) are being removed: 3 atoms");
    EXPECT_EQ(messages_.log[0].caption, "Warning");
    // Records past the count, up to the capacity, must be all zero, so removed atoms do not
    // linger.
    const InputAtom zero{};
    for (int i = 3; i < ModelData.inputAtomCapacity; ++i)
        EXPECT_EQ(std::memcmp(&inputAtoms[i], &zero, sizeof zero), 0) << "record " << i;
}

TEST_F(ElementTableTest, DuplicateRemovalKeepsWhatThePairwiseTestKeeps)
{
    // Clusters of atoms within and just beyond the comparison distance, around grid-cell
    // borders, with positions the grid cannot hold; the atoms kept are those that no earlier
    // kept atom matches, found here pair by pair.
    uint64_t seed = 12345;
    // A xorshift generator with a fixed seed gives the same positions on every run, as values in
    // [0, 1) with six decimals.
    auto next = [&seed] {
        seed ^= seed << 13;
        seed ^= seed >> 7;
        seed ^= seed << 17;
        return static_cast<double>(seed % 1000000) / 1000000.0;
    };
    std::vector<std::array<double, 3>> positions;
    for (int n = 0; n < 600; ++n) {
        // x starts on one of twenty multiples of 2e-7 and y on one of five values 0.01 apart. x is
        // then shifted by up to ±3e-7, so neighbours fall both inside and beyond the distance.
        const double base[3] = {std::floor(next() * 20) * 2e-7, std::floor(next() * 5) * 0.01, 0.3};
        positions.push_back({base[0] + (next() - 0.5) * 6e-7, base[1], base[2]});
    }
    // NaN differences never compare below 2e-7, so both NaN atoms are kept. The two 1e300 atoms
    // differ by 0, so the second one goes.
    positions.push_back({NAN, 0.1, 0.1});
    positions.push_back({1e300, 0.1, 0.1});
    positions.push_back({1e300, 0.1, 0.1});
    positions.push_back({NAN, 0.1, 0.1});
    std::vector<std::string> expected;
    std::vector<std::array<double, 3>> kept;
    // The reference compares each atom in input order with the atoms already kept, not with
    // removed ones.
    for (size_t i = 0; i < positions.size(); ++i) {
        const auto& p = positions[i];
        bool repeated = false;
        for (const auto& q : kept)
            repeated = repeated || (std::fabs(p[0] - q[0]) < 2e-7 &&
                                    std::fabs(p[1] - q[1]) < 2e-7 && std::fabs(p[2] - q[2]) < 2e-7);
        if (!repeated) {
            kept.push_back(p);
            expected.push_back("A" + std::to_string(i));
        }
        addatom(p[0], p[1], p[2], ("A" + std::to_string(i)).c_str());
    }
    removeduplicates();
    std::vector<std::string> labels;
    for (int i = 0; i < ModelData.inputAtomCount; ++i)
        labels.push_back(inputAtoms[i].label);
    EXPECT_EQ(labels, expected);
    // More than 100 removals are required, so the run really exercises removal.
    EXPECT_LT(expected.size(), positions.size() - 100);
}
