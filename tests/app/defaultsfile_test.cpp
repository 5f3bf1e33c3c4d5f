// DEFAULTS settings: the text file line by line from the start-up values, round trips of every
// field through the file and the "defaults" group, and damaged input.
#include "app/defaultsfile.h"
#include "base/modeldata.h"
#include "app/prefs.h"
#include "settingsfixture.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <cstring>
#include <wx/fileconf.h>

#include <string>
#include <variant>
#include <vector>

namespace {

// The DEFAULTS file of a first start, line by line as the record table gives it.
const char* const kStartDefaults =
    "int1 1 6 1 1 1 1 0 1 1 \n"
    "int2 180 180 180 0 15 1 0 255 0 0 \n"
    "flt1 1.000000 10.000000 25.000000 10.000000 1.000000 0.100000 45.000000 0.300000 "
    "0.000000 0.000000 \n"
    "flt2 0.000000 0.000000 1300.000000 0.000000 0.200000 0.010000 0.006000 0.050000 "
    "0.010000 20.000000 \n"
    "ATFT 10 0 40 0 0 0 \n"
    "Times New Roman\n"
    "SPFT 10 0 40 0 0 0 \n"
    "Times New Roman\n"
    "int3 255 0 0 \n"
    "NRPR 0 0 6.000000 1.000000 1.000000 \n"
    "LSQC 0 0.001000 0.010000 \n"
    "NRP2 2 2 0 0.010000 0.001000 1.000000 0.000000 500.000000 1.000000\n"
    "THRM 1 0 5 5 \n";

// One setting reached through a pointer of its own type. size is the buffer length of a face name,
// used to bound the write in scramble, and 0 for numbers. inGroup is false for the THRM values,
// which the group round trip expects to keep their second scrambled value.
struct Field {
    const char* name;
    std::variant<int32_t*, double*, char*> where;
    size_t size = 0;
    bool inGroup = true;
};

// Every field of the DEFAULTS records except the atoms-plot switch, which two records carry.
std::vector<Field> defaultsfields()
{
    ModelDataBlock& M = ModelData;
    NrvsParams& N = nrvsParams;
    // The list order fixes which value scramble gives each field and where its text sits in a
    // snapshot. The names only label failures through SCOPED_TRACE and repeat for the colours and
    // fonts.
    std::vector<Field> f = {
        {"atomLabelMode", &M.atomLabelMode}, {"labelMaxChars", &M.labelMaxChars},
        {"atomPlotTitle", &M.atomPlotTitle}, {"specPrintSpecies", &M.specPrintSpecies},
        {"specPrintTitle", &M.specPrintTitle}, {"listingDestination", &M.listingDestination},
        {"secondaryAtomMode", &M.secondaryAtomMode}, {"spectraPlotOn", &M.spectraPlotOn},
        {"labelBackground", &M.labelBackground}, {"unitCellShade", &M.unitCellShade},
        {"frequenciesOnly", &M.frequenciesOnly}, {"lsqStepFactor", &M.lsqStepFactor},
        {"lsqEndCriterion", &M.lsqEndCriterion}, {"specLineWidthIr", &M.specLineWidthIr},
        {"specLineWidthRaman", &M.specLineWidthRaman}, {"specMinTransIr", &M.specMinTransIr},
        {"dispScale", &M.dispScale}, {"ramanFactorA", &M.ramanFactorA},
        {"ramanFactorB", &M.ramanFactorB}, {"specMaxIntIr", &M.specMaxIntIr},
        {"specMaxIntRaman", &M.specMaxIntRaman}, {"specHScale", &M.specHScale},
        {"specLowLimit", &M.specLowLimit}, {"specHighLimit", &M.specHighLimit},
        {"specDrawLineWidth", &M.specDrawLineWidth}, {"atomRadius", &M.atomRadius},
        {"lineRim", &M.lineRim}, {"lineBond", &M.lineBond}, {"lineVector", &M.lineVector},
        {"lineUnitCell", &M.lineUnitCell}, {"carriedValue2", &M.carriedValue2},
        {"lineShape", &N.lineShape}, {"inputUnits", &N.inputUnits},
        {"lineWidth", &N.lineWidth}, {"nrprValue", &N.carriedValues.nrprValue},
        {"voigtFraction", &N.voigtFraction}, {"lsqOrder", &M.lsqOrder},
        {"fconIncrement", &M.fconIncrement}, {"carriedValue4", &M.carriedValue4},
        {"normalization", &N.normalization}, {"nrp2Int", &N.carriedValues.nrp2Int},
        {"useFrequencies", &N.useFrequencies}, {"nrp2Value", &N.carriedValues.nrp2Value},
        {"lsqStep", &N.lsqStep}, {"freqDeviationFactor", &N.freqDeviationFactor},
        {"lowFreqLimit", &N.lowFreqLimit}, {"highFreqLimit", &N.highFreqLimit},
        {"averageScale", &N.averageScale},
        {"THRM atom", &meanSquareParams.atom, 0, false},
        {"THRM temperature", &meanSquareParams.temperature, 0, false},
        {"THRM minFrequency", &meanSquareParams.minFrequency, 0, false},
        {"THRM maxDistance", &meanSquareParams.maxDistance, 0, false},
    };
    // Each of the three colour components is its own field, so every component gets a distinct
    // scrambled value.
    for (int i = 0; i < 3; ++i) {
        f.push_back({"backgroundColour", &M.backgroundColour[i]});
        f.push_back({"unitCellColour", &M.unitCellColour[i]});
        f.push_back({"vectorColour", &M.vectorColour[i]});
    }
    // Both fonts carry six integers and a face name. The face name entry stores the array with its
    // sizeof, so snprintf cannot write past it.
    for (FontRecord* font : {&M.atomFont, &M.specFont}) {
        for (int32_t* v : {&font->size, &font->labelHalfHeight, &font->weight, &font->italic,
                           &font->extra1, &font->extra2})
            f.push_back({"font integer", v});
        f.push_back({"face name", font->faceName, sizeof font->faceName});
    }
    return f;
}

// Gives field i the value 3+i+salt as an integer, 0.25+i+salt as a double, or "Face <i+salt> Bold"
// as a face name. For example, field 2 with salt 100 becomes 105 or 102.25. Salts 100 and 300
// always give one field two different values, so a field that a read leaves alone shows up as a
// mismatch.
void scramble(const std::vector<Field>& fields, int salt)
{
    for (size_t i = 0; i < fields.size(); ++i) {
        const int n = static_cast<int>(i) + salt;
        if (auto p = std::get_if<int32_t*>(&fields[i].where))
            **p = 3 + n;
        else if (auto d = std::get_if<double*>(&fields[i].where))
            **d = 0.25 + n;
        else
            std::snprintf(std::get<char*>(fields[i].where), fields[i].size, "Face %d Bold", n);
    }
}

// Turns every field into text so that values of all three types compare in one vector.
// std::to_string prints doubles to six decimals, so doubles are compared to six places, and face
// names are copied up to their NUL.
std::vector<std::string> snapshot(const std::vector<Field>& fields)
{
    std::vector<std::string> s;
    for (const Field& f : fields) {
        if (auto p = std::get_if<int32_t*>(&f.where))
            s.push_back(std::to_string(**p));
        else if (auto d = std::get_if<double*>(&f.where))
            s.push_back(std::to_string(**d));
        else
            s.push_back(std::get<char*>(f.where));
    }
    return s;
}

} // namespace

// Reads the DEFAULTS file from the test folder. A missing file reads as "", as
// MissingFileIsReportedAndNotCreated relies on.
class Defaults : public SettingsTest {
protected:
    std::string defaultsfile() const { return readfile(folder.file("DEFAULTS")); }
};

// A first start followed by a write must give exactly the lines of kStartDefaults, and the write
// must log nothing.
TEST_F(Defaults, StartValuesWriteTheListedLines)
{
    programstart();
    rec.log.clear();
    writedefaults();
    EXPECT_EQ(defaultsfile(), kStartDefaults);
    EXPECT_TRUE(rec.log.empty()) << rec.Texts();
}

// atomsPlotOn is set by hand because it is kept out of the field list. Scrambling again with salt
// 300 before the read means any field the read skips keeps a salt-300 value and fails its
// comparison.
TEST_F(Defaults, TextFileRoundTripRestoresEveryField)
{
    programstart();
    const std::vector<Field> fields = defaultsfields();
    scramble(fields, 100);
    ModelData.atomsPlotOn = 7;
    const std::vector<std::string> written = snapshot(fields);
    writedefaults();
    scramble(fields, 300);
    ModelData.atomsPlotOn = 0;
    rec.log.clear();
    readdefaults();
    EXPECT_TRUE(rec.log.empty()) << rec.Texts();
    const std::vector<std::string> read = snapshot(fields);
    for (size_t i = 0; i < fields.size(); ++i) {
        SCOPED_TRACE(fields[i].name);
        EXPECT_EQ(read[i], written[i]);
    }
    EXPECT_EQ(ModelData.atomsPlotOn, 7);
}

// prefs.reopen sits between save and load, so the load reads the group back from the reopened
// config. The THRM fields are not in the group, so they must still hold the salt-300 values kept
// in other.
TEST_F(Defaults, GroupRoundTripRestoresEveryFieldButTheMeanSquareLine)
{
    programstart();
    const std::vector<Field> fields = defaultsfields();
    scramble(fields, 100);
    ModelData.atomsPlotOn = 7;
    const std::vector<std::string> written = snapshot(fields);
    ASSERT_TRUE(savedefaultsconfig());
    prefs.reopen();
    scramble(fields, 300);
    const std::vector<std::string> other = snapshot(fields);
    ModelData.atomsPlotOn = 0;
    rec.log.clear();
    ASSERT_TRUE(loaddefaultsconfig());
    EXPECT_TRUE(rec.log.empty()) << rec.Texts();
    const std::vector<std::string> read = snapshot(fields);
    for (size_t i = 0; i < fields.size(); ++i) {
        SCOPED_TRACE(fields[i].name);
        EXPECT_EQ(read[i], fields[i].inGroup ? written[i] : other[i]);
    }
    EXPECT_EQ(ModelData.atomsPlotOn, 7);
}

// The last int1 field and the sixth int2 field both hold the atoms-plot switch. Setting them to 3
// and 5 shows that the int2 value, read later, is the one kept.
TEST_F(Defaults, TheSecondAtomsPlotSwitchIsTheOneThatStays)
{
    programstart();
    writedefaults();
    std::string text = defaultsfile();
    text.replace(text.find("0 1 1 \n"), 7, "0 1 3 \n");         // int1: atoms plot 3
    text.replace(text.find("15 1 0 255"), 10, "15 5 0 255");  // int2: atoms plot 5
    folder.write("DEFAULTS", text);
    readdefaults();
    EXPECT_EQ(ModelData.atomsPlotOn, 5);
}

TEST_F(Defaults, Flt1WithoutItsLastValueIsReportedAndTheFileKept)
{
    programstart();
    writedefaults();
    std::string text = defaultsfile();
    text.replace(text.find(" 0.000000 \nflt2"), 15, " \nflt2");
    text.replace(text.find("int1 1 6"), 8, "int1 2 9");
    text.replace(text.find("int2 180"), 8, "int2 170");
    folder.write("DEFAULTS", text);
    rec.log.clear();
    readdefaults();
    ASSERT_EQ(rec.log.size(), 1u) << rec.Texts();
    EXPECT_EQ(rec.log[0].text, "Error reading DEFAULTS file, line: flt1 (" + folder.file("DEFAULTS") +
                                   ", line 4: \"flt2\" is not a number)");
    EXPECT_EQ(rec.log[0].caption, "Error");
    EXPECT_EQ(defaultsfile(), text);
    EXPECT_EQ(ModelData.atomLabelMode, 2); // the records before the failure are applied
    EXPECT_EQ(ModelData.labelMaxChars, 9);
    EXPECT_EQ(ModelData.backgroundColour[0], 170);
}

// An empty from means the file is the to text alone.
struct ReadCase {
    const char* name;
    std::string from; // replaced text ("" replaces the whole file)
    std::string to;
    const char* message; // "" for none
};

TEST_F(Defaults, DamagedFilesAreReportedWithTheTagWord)
{
    programstart();
    writedefaults();
    const std::string good = defaultsfile();
    const ReadCase cases[] = {
        {"empty file", "", "", "Error reading DEFAULTS file, line: int1 (@: empty file)"},
        {"int2 short", "0 255 0 0 \nflt1", "0 255 0 \nflt1",
         "Error reading DEFAULTS file, line: int2 (@, line 3: \"flt1\" is not a whole number)"},
        {"ATFT short", "ATFT 10 0 40 0 0 0", "ATFT 10 0 40 0 0",
         "Error reading DEFAULTS file, line: ATFT (@, line 6: \"Times\" is not a whole number)"},
        {"face line missing", "", good.substr(0, good.find("Times New Roman")),
         "Error reading DEFAULTS file, line: ATFT (@, line 5: the file ends early)"},
        {"NRPR word", "NRPR 0 0 6.000000", "NRPR 0 0 wide", 
         "Error reading DEFAULTS file, line: NRPR (@, line 10: \"wide\" is not a number)"},
        {"LSQC short", "LSQC 0 0.001000 0.010000", "LSQC 0 0.001000",
         "Error reading DEFAULTS file, line: LSQC (@, line 12: \"NRP2\" is not a number)"},
        {"THRM missing", "THRM 1 0 5 5 \n", "", 
         "Error reading DEFAULTS file, line: NRP2 (@, line 12: the file ends early)"},
        {"NRP2 without the average scale", " 500.000000 1.000000\n", " 500.000000\n", ""},
        {"long face name", "Times New Roman", std::string(300, 'F'), ""},
    };
    for (const ReadCase& c : cases) {
        SCOPED_TRACE(c.name);
        std::string text = c.from.empty() ? c.to : good;
        if (!c.from.empty())
            text.replace(text.find(c.from), c.from.size(), c.to);
        folder.write("DEFAULTS", text);
        nrvsParams.averageScale = 3.5;
        meanSquareParams.maxDistance = 0.0;
        rec.log.clear();
        readdefaults();
        // An empty message means the read must log nothing and get as far as THRM.
        if (*c.message == '\0') {
            EXPECT_TRUE(rec.log.empty()) << rec.Texts();
            EXPECT_DOUBLE_EQ(meanSquareParams.maxDistance, 5.0); // read to the end
        } else {
            ASSERT_EQ(rec.log.size(), 1u) << rec.Texts();
            std::string expected = c.message; // "@" stands for the file's path
            expected.replace(expected.find('@'), 1, folder.file("DEFAULTS"));
            EXPECT_EQ(rec.log[0].text, expected);
        }
        // Every read, failed or not, must leave the file exactly as written.
        EXPECT_EQ(defaultsfile(), text);
    }
    // The long face name was cut at 64 characters.
    EXPECT_EQ(std::string(ModelData.atomFont.faceName), std::string(64, 'F'));
    EXPECT_STREQ(ModelData.specFont.faceName, "Times New Roman");
}

// When the last NRP2 value is missing, averageScale keeps its preset 3.5, highFreqLimit still gets
// the 500 before it, and the THRM line after it is still read, so atom is 1.
TEST_F(Defaults, NrvsScaleStaysWhenNrp2LacksIt)
{
    programstart();
    writedefaults();
    std::string text = defaultsfile();
    text.replace(text.find(" 500.000000 1.000000\n"), 21, " 500.000000\n");
    folder.write("DEFAULTS", text);
    nrvsParams.averageScale = 3.5;
    readdefaults();
    EXPECT_DOUBLE_EQ(nrvsParams.averageScale, 3.5);
    EXPECT_DOUBLE_EQ(nrvsParams.highFreqLimit, 500.0);
    EXPECT_EQ(meanSquareParams.atom, 1);
}

// A missing file is reported with the system's ENOENT text, and the read must not create the file.
TEST_F(Defaults, MissingFileIsReportedAndNotCreated)
{
    programstart();
    rec.log.clear();
    readdefaults();
    ASSERT_EQ(rec.log.size(), 1u) << rec.Texts();
    EXPECT_EQ(rec.log[0].text, "Failed to open DEFAULTS file for read: Cannot open " +
                                   folder.file("DEFAULTS") + ": " + std::strerror(ENOENT));
    EXPECT_EQ(rec.log[0].caption, "Error");
    EXPECT_EQ(defaultsfile(), "");
}

// startDirectory points at a folder that does not exist, so opening DEFAULTS for writing fails
// with ENOENT. The message puts a line break before the path.
TEST_F(Defaults, UnwritableFolderIsReported)
{
    programstart();
    AppState.startDirectory = folder.path() + "/missing";
    rec.log.clear();
    writedefaults();
    ASSERT_EQ(rec.log.size(), 1u) << rec.Texts();
    EXPECT_EQ(rec.log[0].text, "Failed to open DEFAULTS file for write\n" + folder.path() +
                                   "/missing/DEFAULTS: " + std::strerror(ENOENT));
}

// The line10 key holds the NRPR values without the tag: "2 1 5.0 1.0 0.5" sets lineShape 2,
// inputUnits 1, lineWidth 5, nrprValue 1 and voigtFraction 0.5. nrprValue is preset to 9 to show
// that the load overwrites it.
TEST_F(Defaults, GroupLine10SetsTheNrvsLine)
{
    programstart();
    ASSERT_TRUE(savedefaultsconfig());
    ASSERT_TRUE(prefswrite("defaults/line10", "2 1 5.0 1.0 0.5"));
    nrvsParams.carriedValues.nrprValue = 9.0;
    EXPECT_TRUE(loaddefaultsconfig());
    EXPECT_EQ(nrvsParams.lineShape, 2);
    EXPECT_EQ(nrvsParams.inputUnits, 1);
    EXPECT_DOUBLE_EQ(nrvsParams.lineWidth, 5.0);
    EXPECT_DOUBLE_EQ(nrvsParams.carriedValues.nrprValue, 1.0);
    EXPECT_DOUBLE_EQ(nrvsParams.voigtFraction, 0.5);
}

// A five-integer line05 sets only size and labelHalfHeight, to 14 and 8. weight, italic, extra1
// and extra2 keep their presets of 55 and 9, and nothing is logged.
TEST_F(Defaults, GroupFontOfFiveIntegersSetsSizeAndHalfHeightOnly)
{
    programstart();
    ASSERT_TRUE(savedefaultsconfig());
    ASSERT_TRUE(prefswrite("defaults/line05", "14 8 70 1 2"));
    FontRecord& f = ModelData.atomFont;
    f.weight = 55;
    f.italic = f.extra1 = f.extra2 = 9;
    rec.log.clear();
    EXPECT_TRUE(loaddefaultsconfig());
    EXPECT_TRUE(rec.log.empty()) << rec.Texts(); // one unreadable value is not reported
    EXPECT_EQ(f.size, 14);
    EXPECT_EQ(f.labelHalfHeight, 8);
    EXPECT_EQ(f.weight, 55);
    EXPECT_EQ(f.italic, 9);
    EXPECT_EQ(f.extra1, 9);
    EXPECT_EQ(f.extra2, 9);
}

// presentKeys is how many of line01..line05 are kept. line06 to line12 are never written, so with
// 0 kept, 12 keys are missing.
struct MissingKeysCase {
    int presentKeys; // line01 .. lineNN written after the marker
    const char* message;
};

// With the marker present, 12 or 11 missing keys give a message, while 10 or fewer give none. The
// load still returns true in every case, and each case starts from a fresh, empty preferences
// store.
TEST_F(Defaults, MoreThanTenMissingKeysAreReported)
{
    const MissingKeysCase cases[] = {
        {0, "12 errors in reading DEFAULTS part of Config file - may be invalid"},
        {1, "11 errors in reading DEFAULTS part of Config file - may be invalid"},
        {2, ""},
        {5, ""},
    };
    programstart();
    for (const MissingKeysCase& c : cases) {
        SCOPED_TRACE(c.presentKeys);
        ScopedPreferences fresh;
        ASSERT_TRUE(prefswrite("defaults/beginningdefaults", "present"));
        ASSERT_TRUE(prefswrite("defaults/line01", "1 6 1 1 1 1 0 1 1 "));
        ASSERT_TRUE(prefswrite("defaults/line02", "180 180 180 0 15 1 0 255 0 0 "));
        ASSERT_TRUE(prefswrite("defaults/line03", "1 10 25 10 1 0.1 45 0.3 0 0 "));
        ASSERT_TRUE(prefswrite("defaults/line04", "0 0 1300 0 0.2 0.01 0.006 0.05 0.01 20 "));
        ASSERT_TRUE(prefswrite("defaults/line05", "10 0 40 0 0 0 "));
        // Deletes the keys after presentKeys among the five just written; presentKeys 5 keeps all
        // five.
        for (int k = c.presentKeys + 1; k <= 5; ++k) {
            char key[32];
            std::snprintf(key, sizeof key, "defaults/line%02d", k);
            appConfig->DeleteEntry(key);
        }
        rec.log.clear();
        EXPECT_TRUE(loaddefaultsconfig());
        if (*c.message == '\0') {
            EXPECT_TRUE(rec.log.empty()) << rec.Texts();
        } else {
            ASSERT_EQ(rec.log.size(), 1u) << rec.Texts();
            EXPECT_EQ(rec.log[0].text, c.message);
        }
    }
}

// Without the beginningdefaults marker the load returns false and ignores line09, so
// vectorColour[0] keeps its start value of 255.
TEST_F(Defaults, GroupWithoutMarkerIsIgnored)
{
    programstart();
    ScopedPreferences fresh; // the start just wrote a complete group
    ASSERT_TRUE(prefswrite("defaults/line09", "1 2 3 "));
    EXPECT_FALSE(loaddefaultsconfig());
    EXPECT_EQ(ModelData.vectorColour[0], 255);
}

// An empty atom-font face name makes the save fail after line05. The keys written before the
// failure stay, no key from line06 on exists, and the message has the caption "Message".
TEST_F(Defaults, EmptyFaceNameStopsTheGroupSaveAtLine06)
{
    programstart();
    ScopedPreferences fresh; // the start just wrote a complete group
    ModelData.atomFont.faceName[0] = '\0';
    rec.log.clear();
    EXPECT_FALSE(savedefaultsconfig());
    ASSERT_EQ(rec.log.size(), 1u) << rec.Texts();
    EXPECT_EQ(rec.log[0].text, "Error writing DEFAULTS part of Config file");
    EXPECT_EQ(rec.log[0].caption, "Message");
    std::string value;
    for (const char* key : {"beginningdefaults", "line01", "line05"})
        EXPECT_TRUE(prefsread(std::string("defaults/") + key, value)) << key;
    for (const char* key : {"line06", "line07", "line12"})
        EXPECT_FALSE(prefsread(std::string("defaults/") + key, value)) << key;
}
