// SCRPTR settings: the text file line by line from the start-up values, round trips of every
// field through the file and the "scrptr" group, the keyword list, and damaged input.
#include "base/appstate.h"
#include "base/modeldata.h"
#include "app/prefs.h"
#include "app/scrptr.h"
#include "settingsfixture.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <cstring>
#include <string>
#include <variant>
#include <vector>

namespace {

// The SCRPTR file of a first start, line by line as the record table gives it.
const char* const kStartScrptr =
    "\n"
    "int1 1 1 1 1 0 1 2 0 1 1 \n"
    "int2 0 1 4000 2 1 0 2 67 \n"
    "flt1 3.200000 3.200000 1.800000 1.300000 96.000000 4.000000 4.000000 0.000000 0.000000 "
    "96.000000 \n"
    "flt2 3.000000 3.000000 3.000000 3.000000 1.000000 15.000000 0.000000 \n"
    " .inp .fdt .ins .cif .dbw .lhp .ret .cry .ret .ort .xtl .xyz .exp .amc .pcr .pdb .str\n"
    " ZERR SFAC DISP UNIT L.S. ACTA OMIT ANIS WGHT DFIX\n"
    " EXTI CONF FMAP PLAN HFIX EQIV RTAB MPLA FVAR LAUE\n"
    " REM MORE TIME EADP RESI MOVE AFIX LIST SIZE TEMP\n"
    " WPDB BOND SPEC DELU CHIV SAME SAMU BIND FREE PART\n"
    " SUMP SWAT BASF FRAG FEND GRID MOLE TWIN MERG SHEL\n"
    " CGLS DAMP SLIM FLAT BLOC SIMU ISOR SADI CONN BUMP\n"
    " DEFS FACE EMPI HOPE DMAT SKIP $H\n"
    "lab coo \n"
    "flt3 0.900000 90.000000 3.500000 \n"
    "int3 1 0 \n"
    "**** \n"
    "font 10 0 40 0 0 0 \n"
    "Courier New\n"
    " 0 1 1 0\n"
    "30 30 500 400 0\n" // start-up window
    "30 30 500 400 0\n" // main window
    "30 30 500 400 0\n" // atoms
    "30 30 500 400 0\n" // output
    "30 30 500 400 0\n" // spectra
    "30 30 500 400 0\n" // coordination
    "30 30 500 400 0\n" // spare
    "font 6 0 40 0 0 0 \n"
    "Courier\n"
    "1 0.500000 0.500000 0.500000 0.500000 \n"
    "30 30 500 400 0\n" // text window
    "10 10 500 400 0\n" // Z-matrix window
    "1 1 1 1 0 0 LPT1\n"
    "0.06 0.5 4 4 0 0\n"
    "8.5 11 0.25 0.5 300 1\n"
    "0 0.1 0.2 0.3 0.4 0.5 0.6 0.7 \n"
    "1 0 0.4\n"
    "0 1 0 500 0 0 0\n"
    "0 0 0 2 0 0 0\n"
    " .mot .knr .fnd .inp .stw .iza .fch\n"
    "30 30 500 400 0\n"; // mean squares

// Every field of the SCRPTR records, with the stores that carry it.
struct Field {
    // Label given to SCOPED_TRACE in the round-trip tests; several entries share one label, such
    // as the thirty "window rectangle" integers, so a failure names the kind of field rather than
    // one entry.
    const char* name;
    // The alternative held here decides how scramble writes the store and how describe turns it
    // into text.
    std::variant<int32_t*, double*, char*, std::string*> where;
    // Used only for char buffers: it is the byte count passed to snprintf, so a text is cut to
    // size - 1 characters plus the terminator.
    size_t size = 0; // text buffer
    // Set false for fields that the group carries but the text-file round trip does not check;
    // that test skips them, while the group test compares every entry.
    bool inTextFile = true;
};

// The position of each entry matters: scramble derives values from the index, and snapshot vectors
// are compared index by index. The font, window, grey and extension loops append after the named
// table.
std::vector<Field> scrptrfields()
{
    // Short references to the two global blocks, used only to keep the table below readable.
    AppStateBlock& A = AppState;
    ModelDataBlock& M = ModelData;
    // Two fields a line, in the order of the records.
    // clang-format off
    std::vector<Field> f = {
        {"dataDirectory", &A.dataDirectory},
        {"coordDoAngles", &M.coordDoAngles}, {"coordWhichAtoms", &M.coordWhichAtoms},
        {"coordUseRadii", &M.coordUseRadii}, {"printOutputType", &A.printOutputType},
        {"showPrintDialog", &A.showPrintDialog}, {"printColour", &A.printColour},
        {"frameUnits", &A.frameUnits}, {"pictMetafile", &A.pictMetafile},
        {"pictPatterns", &A.pictPatterns}, {"pictSpare1", &A.pictSpare1},
        {"pictDestination", &A.pictDestination}, {"pictSpare2", &A.pictSpare2},
        {"maxMemoryKB", &A.maxMemoryKB}, {"bitmapDepth", &A.bitmapDepth},
        {"rasterPixelSize", &A.rasterPixelSize}, {"autoRotateAxis", &M.autoRotateAxis},
        {"coordLimitCentral", &M.coordLimitCentral}, {"coordLimitLigand", &M.coordLimitLigand},
        {"coordLimitAngles", &M.coordLimitAngles}, {"coordRadiiFactor", &M.coordRadiiFactor},
        {"outputDpi", &A.outputDpi}, {"printFrame[0]", &A.printFrame[0]},
        {"printFrame[1]", &A.printFrame[1]}, {"printFrame[2]", &A.printFrame[2]},
        {"printFrame[3]", &A.printFrame[3]}, {"rasterDotsPerUnit", &A.rasterDotsPerUnit},
        {"pictFrameWidth", &A.pictFrameWidth}, {"pictFrameHeight", &A.pictFrameHeight},
        {"rasterFrameWidth", &A.rasterFrameWidth}, {"rasterFrameHeight", &A.rasterFrameHeight},
        {"autoRotateIncrement", &M.autoRotateIncrement}, {"rotateAngle", &M.rotateAngle},
        {"pictDotsPerUnit", &A.pictDotsPerUnit},
        {"atomsFieldString", M.atomsFieldString, sizeof M.atomsFieldString},
        {"atomPlotFraction", &M.atomPlotFraction}, {"initialRotation", &M.initialRotation},
        {"defaultMaxBondLength", &M.defaultMaxBondLength}, {"soundOn", &M.soundOn},
        {"sortModes", &M.sortModes}, {"settingsSpare", &M.settingsSpare},
        {"basicFlag1", &M.basicFlag1}, {"basicFlag2", &M.basicFlag2},
        {"importFormatIndex", &A.importFormatIndex}, {"paperId", &A.paperId},
        {"marginRight", &A.marginRight}, {"marginLeft", &A.marginLeft},
        {"marginTop", &A.marginTop}, {"marginBottom", &A.marginBottom},
        {"psDestination", &A.psDestination}, {"psPortrait", &A.psPortrait},
        {"printPortrait", &A.printPortrait}, {"psOutputType", &A.psOutputType},
        {"psNoBackground", &A.psNoBackground}, {"greyCorrection", &A.greyCorrection},
        {"plotterPort", A.plotterPort, sizeof A.plotterPort}, {"dashLength", &A.dashLength},
        {"dashRatio", &A.dashRatio}, {"paperWidth", &A.paperWidth},
        {"paperHeight", &A.paperHeight}, {"paperMarginX", &A.paperMarginX},
        {"paperMarginY", &A.paperMarginY}, {"psDpi", &A.psDpi},
        {"settingsUnitFactor", &A.settingsUnitFactor}, {"nrvsUseDashes", &M.nrvsUseDashes},
        {"nrvsBarsOnly", &M.nrvsBarsOnly}, {"nrvsBarScale", &M.nrvsBarScale},
        {"exportUnits", &M.exportUnits}, {"exportInterval", &M.exportInterval},
        {"exportLowLimit", &M.exportLowLimit}, {"exportHighLimit", &M.exportHighLimit},
        {"exportCurveMode", &M.exportCurveMode}, {"irResonanceUp", &M.irResonanceUp},
        {"exportOption", &nrvsParams.exportOption}, {"obsResonance", &M.obsResonance},
        {"obsUnits", &M.obsUnits}, {"obsBaseline", &M.obsBaseline},
        {"obsColumn", &M.obsColumn}, {"obsKind", &M.obsKind},
        {"obsBaselineValue", &M.obsBaselineValue}, {"exportKind", &M.exportKind},
        {"nrvsEnabled", &M.nrvsEnabled, 0, false},
        {"lsqDoErrors", &M.lsqDoErrors, 0, false},
        {"lsqDoCorrelations", &M.lsqDoCorrelations, 0, false},
        {"corrStepFactor", &M.corrStepFactor, 0, false},
        {"errRelChange", &M.errRelChange, 0, false},
        {"fconChangeLimit", &M.fconChangeLimit, 0, false},
        {"nrvsDeviationFactor", &nrvsParams.nrvsDeviationFactor, 0, false},
        {"listFontSize", &A.listFontSize, 0, false},
    };
    // clang-format on
    for (FontRecord* font : {&A.defaultFont, &A.textFont}) {
        // Six integers and then the face name for each of the two fonts, giving fourteen entries,
        // which matches the two "font" lines of six values and the face line after each.
        for (int32_t* v : {&font->size, &font->labelHalfHeight, &font->weight, &font->italic,
                           &font->extra1, &font->extra2})
            f.push_back({"font integer", v});
        f.push_back({"face name", font->faceName, sizeof font->faceName});
    }
    // Ten rectangles of five integers each, fifty entries in all, in the same order as the ten "30
    // 30 500 400 0"-style lines of kStartScrptr.
    for (WindowRect* w : {&A.startupWindowRect, &A.mainWindowRect, &M.atomsWindowRect,
                          &M.outputWindowRect, &M.spectraWindowRect, &M.coordWindowRect,
                          &M.spareWindowRect, &A.textWindowRect, &A.zmatrixWindowRect,
                          &M.meanSquaresWindowRect})
        for (int32_t* v : {&w->x, &w->y, &w->width, &w->height, &w->state})
            f.push_back({"window rectangle", v});
    // Eight values, matching the eight-value line "0 0.1 ... 0.7" of the start-up file.
    for (int i = 0; i < 8; ++i)
        f.push_back({"greyTable", &A.greyTable[i]});
    // Twenty-four extension buffers, matching the 17 extensions on the first extension line plus
    // the 7 on the later one.
    for (int code = 0; code < 24; ++code)
        f.push_back({"import extension", A.importExtensions[code], sizeof A.importExtensions[code]});
    return f;
}

// Gives field i a value of its own (numbers survive both "%f" and "%g": few digits).
void scramble(const std::vector<Field>& fields, int salt)
{
    // Each field gets a value that depends on its index plus salt. The tests scramble with salt
    // 100 before writing and salt 500 before reading, so any field the reader leaves alone still
    // shows its salt-500 value and fails the comparison.
    for (size_t i = 0; i < fields.size(); ++i) {
        const int n = static_cast<int>(i) + salt;
        // Integers become 3 + n and doubles 0.25 + n. For example, i = 2 with salt 100 gives 105
        // and 102.25; the latter prints as "102.250000" under %f and "102.25" under %g, so both
        // formats read back exactly.
        if (auto p = std::get_if<int32_t*>(&fields[i].where))
            **p = 3 + n;
        else if (auto d = std::get_if<double*>(&fields[i].where))
            **d = 0.25 + n;
        else if (auto s = std::get_if<std::string*>(&fields[i].where))
            **s = "/data/folder " + std::to_string(n);
        else {
            // For a 5-byte buffer, n = 105 gives "X205", four characters, which fits exactly.
            // Longer buffers get a sentence whose number keeps it distinct.
            char* t = std::get<char*>(fields[i].where);
            // Extensions and the port hold four characters; the others take longer texts.
            const std::string text = fields[i].size <= 5
                                         ? "X" + std::to_string(100 + n % 900)
                                         : "text " + std::to_string(n) + " of a field";
            // snprintf cuts the text to the buffer, so the snapshot records what the buffer really
            // holds and not the full text.
            std::snprintf(t, fields[i].size, "%s", text.c_str());
        }
    }
    // Replaces the value the loop gave dataDirectory, which is entry 0; the folder text still
    // differs between the two salts.
    AppState.dataDirectory = "/data/run " + std::to_string(salt);
    ModelData.shelxKeywordCount = 3; // the count is read before the keywords
}

// Doubles pass through std::to_string with six decimals, so a round trip counts as equal at that
// precision. A char buffer is read up to its terminator.
std::string describe(const Field& f)
{
    if (auto p = std::get_if<int32_t*>(&f.where))
        return std::to_string(**p);
    if (auto d = std::get_if<double*>(&f.where))
        return std::to_string(**d);
    if (auto s = std::get_if<std::string*>(&f.where))
        return **s;
    return std::get<char*>(f.where);
}

// Snapshot of all fields as texts, for comparing two states.
std::vector<std::string> snapshot(const std::vector<Field>& fields)
{
    std::vector<std::string> s;
    for (const Field& f : fields)
        s.push_back(describe(f));
    return s;
}

// Zeroes the whole table first, so slots past the new list are empty strings. It then sets the
// count to the list size and cuts each word to four characters with a 5-byte snprintf.
void setkeywords(std::vector<const char*> words)
{
    std::memset(ModelData.shelxKeywords, 0, sizeof ModelData.shelxKeywords);
    ModelData.shelxKeywordCount = static_cast<int32_t>(words.size());
    for (size_t i = 0; i < words.size(); ++i)
        std::snprintf(ModelData.shelxKeywords[i], 5, "%s", words[i]);
}

// Reads only the first shelxKeywordCount slots, so the result depends on the count as much as on
// the slot contents.
std::vector<std::string> keywords()
{
    std::vector<std::string> k;
    for (int i = 0; i < ModelData.shelxKeywordCount; ++i)
        k.push_back(ModelData.shelxKeywords[i]);
    return k;
}

// Reads SCRPTR from the scratch folder, which the fixture sets as the start directory, so
// writescrptr and readscrptr use this file.
std::string scrptrfile(const TempDir& folder)
{
    return readfile(folder.file("SCRPTR"));
}

} // namespace

class Scrptr : public SettingsTest {};

// After the start-up defaults, the written file must match kStartScrptr byte for byte, and writing
// must raise no message.
TEST_F(Scrptr, StartValuesWriteTheListedLines)
{
    programstart();
    // Drops the start-up's own messages, so only messages from the write are checked.
    rec.log.clear();
    writescrptr();
    EXPECT_EQ(scrptrfile(folder), kStartScrptr);
    EXPECT_TRUE(rec.log.empty()) << rec.Texts();
}

// Writes the salt-100 state, overwrites it with salt 500, reads the file back and expects every
// field the text file carries to be back at its salt-100 value.
TEST_F(Scrptr, TextFileRoundTripRestoresEveryField)
{
    programstart();
    const std::vector<Field> fields = scrptrfields();
    scramble(fields, 100);
    // Three of the four words are shorter than four characters, which exercises the padding
    // checked below.
    setkeywords({"END", "AB", "HKLF", "X"});
    const std::vector<std::string> written = snapshot(fields);
    writescrptr();
    scramble(fields, 500);
    setkeywords({"Q"});
    // The count is set to 4 while only slot 0 holds a word, so the four expected keywords can come
    // only from the file.
    ModelData.shelxKeywordCount = 4;
    rec.log.clear();
    readscrptr();
    EXPECT_TRUE(rec.log.empty()) << rec.Texts();
    const std::vector<std::string> read = snapshot(fields);
    for (size_t i = 0; i < fields.size(); ++i) {
        // Fields marked inTextFile false are not part of this check; they hold their salt-500
        // values.
        if (!fields[i].inTextFile)
            continue;
        SCOPED_TRACE(fields[i].name);
        EXPECT_EQ(read[i], written[i]);
    }
    // Short keywords from the text file are padded to four characters.
    EXPECT_EQ(keywords(), (std::vector<std::string>{"END ", "AB  ", "HKLF", "X"}));
    // The text file yields "****" here, while the group round trip below yields "**** " with a
    // trailing space.
    EXPECT_STREQ(ModelData.soundFileName, "****");
}

// Same scheme through the "scrptr" preferences group; here every field, including those not in the
// text file, must come back.
TEST_F(Scrptr, GroupRoundTripRestoresEveryField)
{
    programstart();
    const std::vector<Field> fields = scrptrfields();
    scramble(fields, 100);
    setkeywords({"END", "AB", "HKLF", "X"});
    AppState.printBackground = 1;
    const std::vector<std::string> written = snapshot(fields);
    ASSERT_TRUE(savescrptrconfig());
    prefs.reopen();
    scramble(fields, 500);
    // Four different words with a count of 4, so a load that skipped the keywords would fail the
    // check below.
    setkeywords({"Q", "R", "S", "T"});
    rec.log.clear();
    ASSERT_TRUE(loadscrptrconfig());
    EXPECT_TRUE(rec.log.empty()) << rec.Texts();
    const std::vector<std::string> read = snapshot(fields);
    for (size_t i = 0; i < fields.size(); ++i) {
        SCOPED_TRACE(fields[i].name);
        EXPECT_EQ(read[i], written[i]);
    }
    // Unlike the text file, the group brings the keywords back unpadded.
    EXPECT_EQ(keywords(), (std::vector<std::string>{"END", "AB", "HKLF", "X"}));
    EXPECT_STREQ(ModelData.soundFileName, "**** ");
    EXPECT_EQ(AppState.printBackground, 0); // never taken from the group
}

// Counterpart of the group test: the text file does carry printBackground.
TEST_F(Scrptr, PrintBackgroundComesBackFromTheTextFile)
{
    programstart();
    AppState.printBackground = 1;
    writescrptr();
    AppState.printBackground = 0;
    readscrptr();
    EXPECT_EQ(AppState.printBackground, 1);
}

// count is the number of keywords written; lines holds the expected keyword lines, each with a
// leading space; keys is how many "line07_k" keys the group must have.
struct KeywordLayout {
    int count;
    std::vector<std::string> lines; // keyword lines of the text file
    int keys;                       // line07 keys of the group
};

// Ten keywords fill a line: 25 words give lines of 10, 10 and 5 and three keys, 20 give two of
// each, one gives one, and none gives no line and no key.
TEST_F(Scrptr, KeywordsGoTenToALineAndTenToAKey)
{
    const KeywordLayout layouts[] = {
        {25, {" K0 K1 K2 K3 K4 K5 K6 K7 K8 K9", " K10 K11 K12 K13 K14 K15 K16 K17 K18 K19",
              " K20 K21 K22 K23 K24"}, 3},
        {20, {" K0 K1 K2 K3 K4 K5 K6 K7 K8 K9", " K10 K11 K12 K13 K14 K15 K16 K17 K18 K19"}, 2},
        {1, {" K0"}, 1},
        {0, {}, 0},
    };
    programstart();
    for (const KeywordLayout& c : layouts) {
        SCOPED_TRACE(c.count);
        std::vector<std::string> names;
        for (int i = 0; i < c.count; ++i)
            names.push_back("K" + std::to_string(i));
        std::vector<const char*> words;
        for (const std::string& n : names)
            words.push_back(n.c_str());
        setkeywords(words);
        writescrptr();
        const std::string text = scrptrfile(folder);
        // The keyword block lies between the end of the first extension line (".str\n" is 5
        // characters) and the "lab coo" line.
        const size_t from = text.find(".str\n") + 5;
        const size_t to = text.find("lab coo \n");
        std::string expected;
        for (const std::string& line : c.lines)
            expected += line + "\n";
        EXPECT_EQ(text.substr(from, to - from), expected);

        // A new group for each layout, so a line07_3 left from the 25-word layout cannot show up
        // when the 20-word layout is checked.
        ScopedPreferences fresh; // a group of its own for each layout
        ASSERT_TRUE(savescrptrconfig());
        // Checks up to key 4 so that a key beyond c.keys counts as an error. Each present key must
        // hold exactly the text-file line.
        for (int k = 1; k <= 4; ++k) {
            std::string value;
            const bool present = prefsread("scrptr/line07_" + std::to_string(k), value);
            EXPECT_EQ(present, k <= c.keys) << "key " << k;
            if (present) {
                EXPECT_EQ(value, c.lines[k - 1]);
            }
        }
    }
}

// Empty, blank and "--" entries are removed from the in-memory list by the write itself, while
// "L.S." stays because it has letters; the file line then holds only the four kept words.
TEST_F(Scrptr, KeywordsWithoutLetterOrDigitAreDroppedBeforeWriting)
{
    programstart();
    setkeywords({"ZERR", "", " ", "SFAC", "--", "UNIT", "", "", "L.S."});
    writescrptr();
    EXPECT_EQ(keywords(), (std::vector<std::string>{"ZERR", "SFAC", "UNIT", "L.S."}));
    EXPECT_NE(scrptrfile(folder).find(".str\n ZERR SFAC UNIT L.S.\nlab coo \n"),
              std::string::npos);
}

// With a count of 0 no keyword line is written. The next record ("lab coo") must still land in
// atomsFieldString, and dashRatio, which comes later in the file, must come back as 0.75.
TEST_F(Scrptr, AnEmptyKeywordListReadsBack)
{
    programstart();
    setkeywords({});
    AppState.dashRatio = 0.75;
    writescrptr();
    AppState.dashRatio = 0.5;
    rec.log.clear();
    readscrptr();
    EXPECT_TRUE(rec.log.empty()) << rec.Texts();
    EXPECT_EQ(ModelData.shelxKeywordCount, 0);
    EXPECT_STREQ(ModelData.atomsFieldString, "lab coo");
    EXPECT_DOUBLE_EQ(AppState.dashRatio, 0.75);
}

// A 406-character folder path must be read without being cut, and maxMemoryKB, which is stored
// after it, must still read 1234.
TEST_F(Scrptr, ALongDataFolderIsReadWholeAndTheRecordsAfterItStayInPlace)
{
    programstart();
    const std::string folderPath = "/" + std::string(400, 'd') + "/data";
    AppState.dataDirectory = folderPath;
    AppState.maxMemoryKB = 1234;
    writescrptr();
    AppState.dataDirectory.clear();
    AppState.maxMemoryKB = 0;
    rec.log.clear();
    readscrptr();
    EXPECT_TRUE(rec.log.empty()) << rec.Texts();
    EXPECT_EQ(AppState.dataDirectory, folderPath);
    EXPECT_EQ(AppState.maxMemoryKB, 1234);
}

struct ReadCase {
    // Used as the SCOPED_TRACE label for the case.
    const char* name;
    std::string from; // text replaced in the start-up file ("" replaces the whole file)
    std::string to;
    bool everywhere;     // replace every occurrence, not only the first
    const char* message; // "" for none
};

TEST_F(Scrptr, DamagedFilesAreReportedWithTheLastTagWord)
{
    programstart();
    writescrptr();
    const std::string good = scrptrfile(folder);
    const ReadCase cases[] = {
        {"int2 lacks its last value", "2 67 \n", "2 \n", false,
         "Error reading SCRPTR file, line: int2 (@, line 4: \"flt1\" is not a whole number)"},
        {"empty file", "", "", false, "Error reading SCRPTR file, line: zero (@: empty file)"},
        {"cut after int1", "", good.substr(0, good.find("int2")), false,
         "Error reading SCRPTR file, line: int1 (@, line 2: the file ends early)"},
        {"letters in flt3", "flt3 0.900000", "flt3 x", false,
         "Error reading SCRPTR file, line: flt3 (@, line 15: \"x\" is not a number)"},
        {"keyword count beyond the list", "2 67 \n", "2 101 \n", false,
         "Error reading SCRPTR file, line: int2 (@, line 3: SHELX keyword count 101 outside "
         "the list)"},
        {"negative keyword count", "2 67 \n", "2 -1 \n", false,
         "Error reading SCRPTR file, line: int2 (@, line 3: SHELX keyword count -1 outside "
         "the list)"},
        {"font line short", "font 10 0 40 0 0 0 \n", "font 10 0 40 0 0\n", false,
         "Error reading SCRPTR file, line: font (@, line 19: \"Courier\" is not a whole number)"},
        {"window line with a word", "10 10 500 400 0\n", "10 10 500 none 0\n", false,
         "Error reading SCRPTR file, line: font (@, line 32: \"none\" is not a whole number)"},
        {"CR line ends", "\n", "\r", true, ""},
        {"CR LF line ends", "\n", "\r\n", true, ""},
        {"LF CR line ends", "\n", "\n\r", true, ""},
    };
    for (const ReadCase& c : cases) {
        SCOPED_TRACE(c.name);
        // An empty from means the whole file text is to.
        std::string text = c.from.empty() ? c.to : good;
        // The search resumes after the inserted text. Without that, replacing "\n" with "\r\n"
        // would find the new "\n" again and never end.
        for (size_t at = 0; !c.from.empty() && (at = text.find(c.from, at)) != std::string::npos;
             at += c.to.size()) {
            text.replace(at, c.from.size(), c.to);
            if (!c.everywhere)
                break;
        }
        folder.write("SCRPTR", text);
        // Resets the count before every case, so no case starts from a count left by an earlier
        // read.
        ModelData.shelxKeywordCount = kStartShelxKeywordCount;
        rec.log.clear();
        readscrptr();
        // The three line-end variants must read to the end; the Z-matrix and mean-squares window
        // values sit near the end of the file, so a shifted record would show there.
        if (*c.message == '\0') {
            EXPECT_TRUE(rec.log.empty()) << rec.Texts();
            EXPECT_EQ(AppState.zmatrixWindowRect.x, 10); // read to the end, nothing shifted
            EXPECT_EQ(ModelData.meanSquaresWindowRect.height, 400);
        } else {
            ASSERT_EQ(rec.log.size(), 1u) << rec.Texts();
            std::string expected = c.message; // "@" stands for the file's path
            // Puts the real file path in place of "@" before comparing.
            expected.replace(expected.find('@'), 1, folder.file("SCRPTR"));
            EXPECT_EQ(rec.log[0].text, expected);
            EXPECT_EQ(rec.log[0].caption, "Error");
        }
        // Holds for every case, including the rejected counts 101 and -1: the count stays within 0
        // to kShelxKeywordSlots.
        EXPECT_GE(ModelData.shelxKeywordCount, 0);
        EXPECT_LE(ModelData.shelxKeywordCount, kShelxKeywordSlots);
    }
}

// An over-long keyword or extension keeps its first four characters. The next entry ("SFAC",
// ".fdt") is still read into the next slot, so the extra characters do not spill over.
TEST_F(Scrptr, CutTextsKeepTheirFirstCharacters)
{
    programstart();
    writescrptr();
    std::string text = scrptrfile(folder);
    // " ZERR" is five characters; the first keyword becomes " ABCDEFGHIJ" in the file.
    text.replace(text.find(" ZERR"), 5, " ABCDEFGHIJ");
    text.replace(text.find(" .inp"), 5, " .inpxyz");
    folder.write("SCRPTR", text);
    readscrptr();
    EXPECT_STREQ(ModelData.shelxKeywords[0], "ABCD");
    EXPECT_STREQ(ModelData.shelxKeywords[1], "SFAC");
    EXPECT_STREQ(AppState.importExtensions[0], ".inp");
    EXPECT_STREQ(AppState.importExtensions[1], ".fdt");
}

// Without a SCRPTR file the read reports the open failure with the system's ENOENT text and leaves
// fields such as maxMemoryKB as they were.
TEST_F(Scrptr, MissingFileIsReportedAndChangesNothing)
{
    programstart();
    AppState.maxMemoryKB = 77;
    rec.log.clear();
    readscrptr();
    ASSERT_EQ(rec.log.size(), 1u) << rec.Texts();
    EXPECT_EQ(rec.log[0].text, "Failed to open SCRPTR file: Cannot open " +
                                   folder.file("SCRPTR") + ": " + std::strerror(ENOENT));
    EXPECT_EQ(rec.log[0].caption, "Error");
    EXPECT_EQ(AppState.maxMemoryKB, 77);
}

TEST_F(Scrptr, UnwritableFolderIsReported)
{
    programstart();
    // Points the program folder at a subfolder that does not exist, so opening SCRPTR for writing
    // fails.
    AppState.startDirectory = folder.path() + "/missing";
    rec.log.clear();
    writescrptr();
    ASSERT_EQ(rec.log.size(), 1u) << rec.Texts();
    // The write message puts a newline between the text and the path, while the read message uses
    // "Cannot open".
    EXPECT_EQ(rec.log[0].text, "Failed to open SCRPTR file\n" + folder.path() +
                                   "/missing/SCRPTR: " + std::strerror(ENOENT));
}

// A group without the "beginningscrptr" key is not loaded: the load returns false, and
// mainWindowRect keeps its start value of 30.
TEST_F(Scrptr, GroupWithoutMarkerIsIgnored)
{
    programstart();
    ASSERT_TRUE(prefswrite("scrptr/line16", "1 2 3 4 5"));
    EXPECT_FALSE(loadscrptrconfig());
    EXPECT_EQ(AppState.mainWindowRect.x, 30);
}

// With only the marker present, the load still returns true. It reports all missing keys in a
// single counted message and leaves the values in place.
TEST_F(Scrptr, GroupWithMarkerOnlyCountsEveryKeyMissing)
{
    programstart();
    ASSERT_TRUE(prefswrite("scrptr/beginningscrptr", "present"));
    rec.log.clear();
    EXPECT_TRUE(loadscrptrconfig());
    // 35 record keys and the seven keyword keys of 67 keywords.
    ASSERT_EQ(rec.log.size(), 1u) << rec.Texts();
    EXPECT_EQ(rec.log[0].text, "42 errors in reading SCRPTR part of Config file - may be invalid");
    EXPECT_EQ(AppState.mainWindowRect.x, 30);
}

// After a full save, eleven keys are set to a value that does not convert; the load still returns
// true and reports exactly 11 in one message.
TEST_F(Scrptr, GroupValuesThatDoNotConvertAreCounted)
{
    programstart();
    ASSERT_TRUE(savescrptrconfig());
    for (const char* key : {"line02", "line03", "line04", "line05", "line09", "line10",
                            "line14", "line15", "line16", "line17", "line25"})
        ASSERT_TRUE(prefswrite(std::string("scrptr/") + key, "x"));
    rec.log.clear();
    EXPECT_TRUE(loadscrptrconfig());
    ASSERT_EQ(rec.log.size(), 1u) << rec.Texts();
    EXPECT_EQ(rec.log[0].text,
              "11 errors in converting lines in SCRPTR part of Config file - may be invalid");
}

struct FontValueCase {
    const char* value;
    int32_t size, half, weight, italic, extra1, extra2;
};

// A six-value line12 sets all six font integers. The five-value "14 8 70 1 2" sets size and half
// height but leaves weight, italic, extra1 and extra2 at their preset 99 and 9.
TEST_F(Scrptr, FontValueSetsTheLastFourOnlyWhenAllSixAreThere)
{
    const FontValueCase cases[] = {
        {"10 6 40 0 0 0", 10, 6, 40, 0, 0, 0},
        {"12 7 70 1 2 3", 12, 7, 70, 1, 2, 3},
        {"14 8 70 1 2", 14, 8, 99, 9, 9, 9},
    };
    programstart();
    ASSERT_TRUE(savescrptrconfig());
    for (const FontValueCase& c : cases) {
        SCOPED_TRACE(c.value);
        FontRecord& f = AppState.defaultFont;
        // Preset markers, so a field the load leaves alone is visible.
        f.weight = 99;
        f.italic = f.extra1 = f.extra2 = 9;
        ASSERT_TRUE(prefswrite("scrptr/line12", c.value));
        EXPECT_TRUE(loadscrptrconfig());
        EXPECT_EQ(f.size, c.size);
        EXPECT_EQ(f.labelHalfHeight, c.half);
        EXPECT_EQ(f.weight, c.weight);
        EXPECT_EQ(f.italic, c.italic);
        EXPECT_EQ(f.extra1, c.extra1);
        EXPECT_EQ(f.extra2, c.extra2);
    }
}

// A seven-value line33 and a six-value line36 load without any message. nrvsEnabled and
// listFontSize keep the values set here, while exportUnits, exportHighLimit and
// nrvsDeviationFactor take the values given in those lines.
TEST_F(Scrptr, GroupToleratesShortLine33And36)
{
    programstart();
    ASSERT_TRUE(savescrptrconfig());
    ModelData.nrvsEnabled = 1;
    AppState.listFontSize = 12;
    ASSERT_TRUE(prefswrite("scrptr/line33", "1 2 3 4 1 1 1"));
    ASSERT_TRUE(prefswrite("scrptr/line36", " 1 1 2 0.01 0.7 500"));
    rec.log.clear();
    EXPECT_TRUE(loadscrptrconfig());
    EXPECT_TRUE(rec.log.empty()) << rec.Texts();
    EXPECT_EQ(ModelData.nrvsEnabled, 1);
    EXPECT_EQ(AppState.listFontSize, 12);
    EXPECT_EQ(ModelData.exportUnits, 1);
    EXPECT_DOUBLE_EQ(ModelData.exportHighLimit, 4.0);
    EXPECT_DOUBLE_EQ(nrvsParams.nrvsDeviationFactor, 500.0);
}

// An empty data folder is saved as an empty line01 without a message, and the save continues
// through later keys such as line37.
TEST_F(Scrptr, EmptyDataFolderIsSavedAndTheSaveGoesOn)
{
    programstart();
    AppState.dataDirectory.clear();
    rec.log.clear();
    EXPECT_TRUE(savescrptrconfig());
    EXPECT_TRUE(rec.log.empty()) << rec.Texts();
    // Preset text, so the empty result shows that prefsread really wrote the value.
    std::string value = "unchanged";
    EXPECT_TRUE(prefsread("scrptr/line01", value));
    EXPECT_EQ(value, "");
    EXPECT_TRUE(prefsread("scrptr/line37", value));
    EXPECT_EQ(value, "30 30 500 400 0");
}

// An empty face name makes the save return false with one "Message"-captioned message; line12 is
// already written but line13 is not, so the save stops at that record.
TEST_F(Scrptr, EmptyFaceNameStopsTheGroupSave)
{
    programstart();
    AppState.defaultFont.faceName[0] = '\0';
    rec.log.clear();
    EXPECT_FALSE(savescrptrconfig());
    ASSERT_EQ(rec.log.size(), 1u) << rec.Texts();
    EXPECT_EQ(rec.log[0].text, "Error writing SCRPTR part of Config file");
    EXPECT_EQ(rec.log[0].caption, "Message");
    std::string value;
    EXPECT_TRUE(prefsread("scrptr/line12", value));
    EXPECT_FALSE(prefsread("scrptr/line13", value));
}
