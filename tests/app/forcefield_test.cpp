// The force-field section: exact round trips, older layouts, Badger conversion, bad input.
#include "app/forcefield.h"
#include "base/modeldata.h"
#include "app/linerefusal.h"
#include "platform/linereader.h"
#include "model/forcefield_records.h"
#include "support/recorder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <functional>
#include <fstream>
#include <sstream>
#include <vector>

namespace {

// Reads a fixture from the test data's forcefield folder as raw bytes, so line ends reach the
// byte-for-byte comparison unchanged. A file that cannot be opened gives an empty string, which
// the round-trip test refuses with its ASSERT_FALSE before reading anything.
std::string fixture(const char* name)
{
    std::ifstream in(std::string(KELNARO_TEST_DATA_DIR) + "/forcefield/" + name,
                     std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// What a section read leaves for the tests: results lets a test count refusals (a result above 0,
// exactly 1 in the bad-input cases), and path lets it match error texts, which begin with "File
// read error: " and that path.
struct ReadOutcome {
    std::vector<int> results; // readforcesection result per line handed over
    int lines = 0;            // lines counted, continuation lines included
    std::string path;         // the file the text was read from (gone after the read)
};

// Reads a text from a file as the file readers do: line by line, every line to the section
// reader, each refusal reported; the read goes on after a refusal.
ReadOutcome readsection(const std::string& text)
{
    ReadOutcome out;
    // The folder is local to this function, so only the path string outlives the read; tests
    // compare it with message texts and never open it.
    TempDir dir;
    out.path = dir.write("section.frc", text);
    LineReader in(out.path);
    LineRefusal why;
    // Each line next() hands over goes to readforcesection together with the reader itself. A
    // refusal is reported through why and the loop carries on, so a bad case can check that the
    // read continues past the refused line yet yields a single message.
    while (in.next()) {
        out.results.push_back(readforcesection(in, in.line().c_str(), why));
        if (out.results.back() > 0)
            reportrefusal(in, why);
    }
    // Taken after the loop, so it counts every line the reader consumed; the round-trip test
    // compares it with the number of newlines in the text.
    out.lines = in.lineNumber();
    return out;
}

} // namespace

// A fixture holding every record kind must be accepted line by line, written back unchanged and
// leave each field in its member; any change to how the writer formats a number or spaces a field
// breaks the writtensection comparison.
TEST(ForceFieldSection, EveryKindReadsAndWritesBackByteForByte)
{
    ForceFieldGuard guard;
    ScopedRecorder rec;
    // The record layout the reader expects follows fileVersion; the current version makes it
    // expect the layout the writer produces.
    fileVersion = kForceFileVersion;
    const std::string original = fixture("every_kind.txt");
    ASSERT_FALSE(original.empty());
    const ReadOutcome read = readsection(original);
    // Zero means the line was accepted; a refusal here would also have left a message in rec.log.
    for (int r : read.results)
        EXPECT_EQ(r, 0);
    EXPECT_EQ(writtensection(), original);
    EXPECT_TRUE(rec.log.empty()) << rec.Texts();

    // The fields landed where the layout puts them.
    ASSERT_EQ(ModelData.autoBondCount, 2);
    EXPECT_DOUBLE_EQ(autoBonds[0].dMax, 2.1);
    EXPECT_DOUBLE_EQ(autoBonds[0].dMin, 0.9);
    // A negative atom type is kept as read, sign included.
    EXPECT_EQ(autoBonds[0].pairs[1].t[0], -6);
    EXPECT_EQ(autoBonds[0].badgerMode, 3);
    EXPECT_DOUBLE_EQ(autoBonds[0].d0, 1.25);
    EXPECT_EQ(autoBonds[1].hide, 1);
    EXPECT_EQ(autoBonds[1].capacity, 6); // a record without items gets 6 slots
    EXPECT_EQ(manBonds[0].badgerIndex, 7);
    EXPECT_EQ(ModelData.autoAngleCount, 3);
    EXPECT_EQ(autoAngles[2].kind, 2);
    EXPECT_EQ(manAngles[0].triples[1].a[0], 4);
    EXPECT_DOUBLE_EQ(autoTaus[0].dMax23, 1.7);
    EXPECT_EQ(autoPsis[0].oneOnly, 1);
    EXPECT_EQ(ModelData.ubFPrimeMode, 1);
    EXPECT_EQ(ModelData.forceFlag3, 7);
    EXPECT_DOUBLE_EQ(ubPolyhedra[0].dMax, 2.5);
    EXPECT_EQ(ubPolyhedra[1].ligandTypes[0], 7);
    EXPECT_EQ(ubBonds[0].dFactorMode, 2);
    EXPECT_EQ(ubBonds[0].exponent, 6);
    EXPECT_DOUBLE_EQ(ubBonds[0].fPrime, -0.03);
    EXPECT_DOUBLE_EQ(autoInteractions[0].angMax, 120.0);
    EXPECT_DOUBLE_EQ(autoInteractions[0].angMin, 80.0);
    EXPECT_EQ(autoInteractions[0].items[1].reserved, 5);
    ASSERT_EQ(ModelData.manInteractionCount, 3);
    // A manual interaction with no pairs is kept as a record of count 0; the high pair indices of
    // the later records check that long pair lists fill their slots in order.
    EXPECT_EQ(manInteractions[0].count, 0);
    EXPECT_EQ(manInteractions[1].pairs[9][1], 20);
    EXPECT_EQ(manInteractions[2].pairs[10][0], 21);
    EXPECT_EQ(manInteractions[2].pairs[10][1], 22);
    // Continuation lines are counted: the section has one line per text line.
    EXPECT_EQ(read.lines, static_cast<int>(std::count(original.begin(), original.end(), '\n')));
}

// With no records the section is only the settings line, its four fields in the order
// ubFPrimeMode, ubPrintDerived, forceFlag3, angleForceUnits, each followed by a blank: 2, 1, 0, 1
// gives "FFLG 2 1 0 1 \n".
TEST(ForceFieldSection, EmptyForceFieldWritesOnlyTheSettingsLine)
{
    ForceFieldGuard guard;
    ModelData.ubFPrimeMode = 2;
    ModelData.ubPrintDerived = 1;
    ModelData.forceFlag3 = 0;
    ModelData.angleForceUnits = 1;
    EXPECT_EQ(writtensection(), "FFLG 2 1 0 1 \n");
}

// A U-B bond between two ligand types is written and read back though no polyhedron record exists:
// its UBBO line, then a UBDG line carrying dFactorMode, exponent and d0 (1, 9 and 1.500000 here).
TEST(ForceFieldSection, LigandLigandBondsAreKeptWithoutPolyhedra)
{
    ForceFieldGuard guard;
    // addrecord appends a slot, growing the count and capacity passed by reference, and returns it
    // for filling.
    UbBondSpec& b = addrecord(ubBonds, ModelData.ubBondCount, ModelData.ubBondCapacity);
    b.type1 = 8;
    b.type2 = 8;
    b.f = 0.5;
    b.dFactorMode = 1;
    b.exponent = 9;
    b.d0 = 1.5;
    const std::string text = writtensection();
    EXPECT_NE(text.find("UBBO 1 8 8 0 0 0.000000 0.000000 0.500000 0.000000\n"
                        "UBDG 1 1 9 1.500000\n"),
              std::string::npos)
        << text;
    // Emptied before the read, so the count of 1 below can only come from the text just written.
    freefcons();
    fileVersion = kForceFileVersion;
    readsection(text);
    ASSERT_EQ(ModelData.ubBondCount, 1);
    EXPECT_DOUBLE_EQ(ubBonds[0].f, 0.5);
    EXPECT_EQ(ubBonds[0].dFactorMode, 1);
}

// Pairs of a manual interaction may be spread over any number of lines and split by blanks, commas
// or semicolons; the reader takes exactly count pairs, so in the third layout the FFLG line after
// them is read as a record of its own.
TEST(ForceFieldSection, ManualInteractionPairsReadInAnyLineLayout)
{
    const char* layouts[] = {
        "INTM 1 3 0 0.500000\n   4 5  6 7  8 9  \n",
        "INTM 1 3 0 0.500000\n   4 5\n6 7\n   8 9\n",
        "INTM 1 3 0 0.500000\n4,5;6 7 8 9\nFFLG 0 0 0 0 \n",
    };
    for (const char* text : layouts) {
        SCOPED_TRACE(text);
        // Built anew in each pass, so every layout starts from an empty force field and the count
        // of 1 is its own.
        ForceFieldGuard guard;
        fileVersion = kForceFileVersion;
        readsection(text);
        ASSERT_EQ(ModelData.manInteractionCount, 1);
        const ManInteractionSpec& m = manInteractions[0];
        EXPECT_EQ(m.count, 3);
        EXPECT_DOUBLE_EQ(m.force, 0.5);
        EXPECT_EQ(m.pairs[0][0], 4);
        EXPECT_EQ(m.pairs[1][1], 7);
        EXPECT_EQ(m.pairs[2][1], 9);
    }
}

// ---------------------------------------------------------------------------
// OLDER LAYOUTS AND VERSION RULES
// ---------------------------------------------------------------------------

struct LayoutCase {
    const char* name;
    // What fileVersion is set to before the read; the reader picks the record layout from it.
    double version;
    const char* text;
    // Runs after the read, against the force field it left; a failed ASSERT inside it ends only
    // the lambda.
    std::function<void()> check;
};

TEST(ForceFieldSection, OlderLayoutsReadAsTheirVersionSays)
{
    const LayoutCase cases[] = {
        {"bond windows on the first item line (0.9)", 0.9,
         "BOND 1 2 0 4 5.0 0.3\n    1 6 8 2.1 0.9\n    2 6 8 2.3 1.1\n",
         [] {
             // In the 0.9 layout the BOND line ends with the polar value; dMax and dMin come from
             // the first item line after its two types, and with no Badger line badgerIndex and d0
             // take 9 and 1.5.
             ASSERT_EQ(ModelData.autoBondCount, 1);
             EXPECT_DOUBLE_EQ(autoBonds[0].dMax, 2.1);
             EXPECT_DOUBLE_EQ(autoBonds[0].dMin, 0.9);
             EXPECT_EQ(autoBonds[0].fcon, 4);
             EXPECT_DOUBLE_EQ(autoBonds[0].polar, 0.3);
             EXPECT_EQ(autoBonds[0].pairs[1].t[1], 8);
             EXPECT_EQ(autoBonds[0].badgerIndex, 9);
             EXPECT_DOUBLE_EQ(autoBonds[0].d0, 1.5);
         }},
        {"manual kinds and Badger lines are ignored below 0.904", 0.903,
         "BNDM 1 1 0 1 2.0 0.0 0\n    1 1 2 \nTAUM 1 0 0 1 0.1\nBBDG 1 3 9 1.0\n"
         "ANGM 1 0 0 1 1 0.2\nPSIM 1 0 0 1 0.1 0\n",
         [] {
             // Below 0.904 these lines are passed over without a record and without a message
             // (checked after the loop); at the current version a BBDG line with no automatic bond
             // before it is an error instead.
             EXPECT_EQ(ModelData.manBondCount, 0);
             EXPECT_EQ(ModelData.manTauCount, 0);
             EXPECT_EQ(ModelData.manAngleCount, 0);
             EXPECT_EQ(ModelData.manPsiCount, 0);
         }},
        {"older ANGL keeps kind 2 and takes four windows", 0.9,
         "ANGL 1 1 0 1 2 0.5\n    1 6 1 1 1.6 1.7 100.0 120.0\n",
         [] {
             // At 0.9 the kind is kept as written and the four windows sit on the item line after
             // its four integer fields: dMax1, dMax2, angMin, angMax.
             ASSERT_EQ(ModelData.autoAngleCount, 1);
             EXPECT_EQ(autoAngles[0].kind, 2);
             EXPECT_DOUBLE_EQ(autoAngles[0].dMax1, 1.6);
             EXPECT_DOUBLE_EQ(autoAngles[0].dMax2, 1.7);
             EXPECT_DOUBLE_EQ(autoAngles[0].angMin, 100.0);
             EXPECT_DOUBLE_EQ(autoAngles[0].angMax, 120.0);
         }},
        {"0.904 ANGL kinds 1 and 2 become 0 and 1", 0.904,
         "ANGL 1 0 0 1 2 0.5 1 1 0 180\nANGL 2 0 0 2 1 0.5 1 1 0 180\n"
         "ANGM 1 0 0 3 3 0.5\n",
         [] {
             // At 0.904 automatic ANGL kinds shift down by one: the first record's 2 becomes 1,
             // the second's 1 becomes 0. The ANGM kind 3 is kept, so the shift touches only
             // automatic angles.
             ASSERT_EQ(ModelData.autoAngleCount, 2);
             EXPECT_EQ(autoAngles[0].kind, 1);
             EXPECT_EQ(autoAngles[1].kind, 0);
             EXPECT_EQ(manAngles[0].kind, 3);
         }},
        {"0.905 ANGL kind 2 stays", 0.905f, "ANGL 1 0 0 1 2 0.5 1 1 0 180\n",
         [] { EXPECT_EQ(autoAngles[0].kind, 2); }},
        {"older TAUC takes its five windows from the first item only", 0.9,
         "TAUC 1 2 0 1 0.1\n    1 1 6 6 1 1.7 2.0 1.8 30.0 60.0 \n"
         "    1 1 6 6 8 9.0 9.0 9.0 9.0 9.0 \n",
         [] {
             // The windows come from the first item line only: the second item's 9.0 values are
             // dropped, while its atom types are still read, as quads[1].t[3] shows.
             const AutoTauSpec& t = autoTaus[0];
             EXPECT_DOUBLE_EQ(t.dMax12, 1.7);
             EXPECT_DOUBLE_EQ(t.dMax23, 2.0);
             EXPECT_DOUBLE_EQ(t.dMax34, 1.8);
             EXPECT_DOUBLE_EQ(t.tauMin, 30.0);
             EXPECT_DOUBLE_EQ(t.tauMax, 60.0);
             EXPECT_EQ(t.quads[1].t[3], 8);
         }},
        {"older PSIC presets One Only and takes the windows", 0.9,
         "PSIC 1 1 0 1 0.2\n    1 8 6 6 6 1.2 1.5 1.6 5.0 90.0 \n",
         [] {
             // The 0.9 PSIC record leaves oneOnly 0 and takes the last bond window and the two psi
             // limits from the item line.
             const AutoPsiSpec& p = autoPsis[0];
             EXPECT_EQ(p.oneOnly, 0);
             EXPECT_DOUBLE_EQ(p.dMax34, 1.6);
             EXPECT_DOUBLE_EQ(p.psiMin, 5.0);
             EXPECT_DOUBLE_EQ(p.psiMax, 90.0);
         }},
        {"INTC of 0.902 carries no kind", 0.902,
         "INTC 1 1 0 0.25\n    1 0 1 2 6 0 120.0 80.0\n",
         [] {
             // At 0.902 the record line is number, count, a 0 field and the force, and kind stays
             // 0; the item's window follows its six integer fields, angMax first.
             const AutoInteractionSpec& s = autoInteractions[0];
             EXPECT_DOUBLE_EQ(s.force, 0.25);
             EXPECT_EQ(s.kind, 0);
             EXPECT_EQ(s.items[0].prim2, 2);
             EXPECT_DOUBLE_EQ(s.angMax, 120.0);
             EXPECT_DOUBLE_EQ(s.angMin, 80.0);
         }},
        {"INTC of 0.903 carries the kind before the force; first item's window wins", 0.903,
         "INTC 1 2 0 2 0.25\n    1 0 1 2 6 0 120.0 80.0\n    1 0 3 4 6 0 150.0 90.0\n",
         [] {
             // At 0.903 the fourth field is the kind and the force moves to the fifth. Both items
             // carry windows and the first item's 120/80 is kept, not the second's 150/90.
             const AutoInteractionSpec& s = autoInteractions[0];
             EXPECT_EQ(s.kind, 2);
             EXPECT_DOUBLE_EQ(s.force, 0.25);
             EXPECT_DOUBLE_EQ(s.angMax, 120.0);
             EXPECT_DOUBLE_EQ(s.angMin, 80.0);
             EXPECT_EQ(s.items[1].prim1, 3);
         }},
        {"a four-letter tag is enough; leading blanks never match", 0.905f,
         "BONDING 1 0 0 1 2.0 0.0 1.0 0.5 0\n BOND 2 0 0 1 2.0 0.0 1.0 0.5 0\n",
         [] { EXPECT_EQ(ModelData.autoBondCount, 1); }},
        {"short UBTY and UBBO lines take their presets", 0.905f,
         "UBTY 1 26 4 4 0 0.1 16 16 16 16\nUBBO 1 16 16 0 0 3.0 4.0 0.3 0.0\n",
         [] {
             // Missing trailing fields take presets: dMax 0 for UBTY, and for a UBBO without a
             // UBDG line dFactorMode 0, exponent 9 and d0 1.5.
             EXPECT_DOUBLE_EQ(ubPolyhedra[0].dMax, 0.0);
             EXPECT_EQ(ubBonds[0].dFactorMode, 0);
             EXPECT_EQ(ubBonds[0].exponent, 9);
             EXPECT_DOUBLE_EQ(ubBonds[0].d0, 1.5);
         }},
        {"end of file inside a record leaves the remaining items zero", 0.905f,
         "BNDM 1 3 0 1 2.0 0.0 0\n    1 4 5 \n",
         [] {
             // The record asks for three pairs but the text ends after one; the other two stay
             // zero and no message is given.
             ASSERT_EQ(ModelData.manBondCount, 1);
             EXPECT_EQ(manBonds[0].pairs[0].a[1], 5);
             EXPECT_EQ(manBonds[0].pairs[1].a[0], 0);
             EXPECT_EQ(manBonds[0].pairs[2].a[1], 0);
         }},
    };
    for (const LayoutCase& c : cases) {
        SCOPED_TRACE(c.name);
        ForceFieldGuard guard;
        ScopedRecorder rec;
        // Set per case before the read, since the layout follows it; the guard, built anew in each
        // pass, gives every case its own empty force field, which the exact counts in the checks
        // rely on.
        fileVersion = c.version;
        readsection(c.text);
        c.check();
        // No case, not even one with ignored lines or a text that ends early, may raise any
        // message.
        EXPECT_TRUE(rec.log.empty()) << rec.Texts();
    }
}

TEST(ForceFieldSection, VersionLimitsAreTheSinglePrecisionValues)
{
    // The limits compare as widened single-precision values: a VERS value read as 0.904 is not
    // below kVersion904, while 0.9039 is.
    EXPECT_FALSE(0.904 < kVersion904); // a VERS line "0.904000" is not below 0.904
    EXPECT_FALSE(0.905 < kVersion905);
    EXPECT_TRUE(0.9039 < kVersion904);
    // The current version is 0.905 stored in single precision; printed with %f it still rounds to
    // 0.905000, the text a VERS line carries.
    EXPECT_EQ(kForceFileVersion, static_cast<double>(0.905f));
    char text[32];
    std::snprintf(text, sizeof text, "%f", kForceFileVersion);
    EXPECT_STREQ(text, "0.905000");
}

// Older Badger modes convert to mode 3 (automatic 2 and manual 1 here) while mode 0 stays 0, and
// the two conversions raise only one warning, remembered in badgerWarned.
TEST(ForceFieldSection, OlderBadgerModesConvertWithOneWarning)
{
    ForceFieldGuard guard;
    ScopedRecorder rec;
    fileVersion = kForceFileVersion;
    readsection("BOND 1 0 0 1 5.0 0.0 2.0 1.0 0\nBBDG 1 2 4 1.3\n"
                "BNDM 1 0 0 2 3.0 0.0 0\nBBGM 1 1 5 1.2\n"
                "BOND 2 0 0 3 5.0 0.0 2.0 1.0 0\nBBDG 2 0 9 1.5\n");
    EXPECT_EQ(autoBonds[0].badgerMode, 3);
    EXPECT_EQ(autoBonds[0].badgerIndex, 4);
    EXPECT_DOUBLE_EQ(autoBonds[0].d0, 1.3);
    EXPECT_EQ(manBonds[0].badgerMode, 3);
    EXPECT_EQ(autoBonds[1].badgerMode, 0);
    ASSERT_EQ(rec.log.size(), 1u) << rec.Texts();
    EXPECT_EQ(rec.log[0].text, "Badger's rule for bonds has changed - results may be different");
    EXPECT_EQ(rec.log[0].caption, "Warning");
    EXPECT_EQ(badgerWarned, 1);

    // A new read starts afresh: a BBDG line cannot reach a record of an earlier file.
    beginforcesectionread();
    // readsection does not begin a read itself, so the test calls beginforcesectionread to start
    // one: it clears badgerWarned, and, as the refused BBDG shows, a bond of the earlier read does
    // not count as the record a BBDG line follows, though autoBonds[1] still exists.
    EXPECT_EQ(badgerWarned, 0);
    readsection("BBDG 2 1 9 1.5\n");
    ASSERT_EQ(rec.log.size(), 2u) << rec.Texts();
    EXPECT_EQ(rec.log[1].caption, "Error");
    EXPECT_EQ(autoBonds[1].badgerMode, 0);
}

// ---------------------------------------------------------------------------
// BAD INPUT
// ---------------------------------------------------------------------------

struct BadCase {
    const char* name;
    const char* text;
    const char* where; // the message after "File read error: <file>"
    // Defaults to the current layout; the one older case sets 0.9 so its item line carries
    // windows.
    double version = kForceFileVersion;
};

TEST(ForceFieldSection, BadCountsAndOrphanLinesAreRefusedNamingTheLine)
{
    const BadCase cases[] = {
        {"negative item count", "FFLG 0 0 0 0 \nBOND 1 -3 0 1 5.0 0.0 2.0 1.0 0\n",
         ", line 2, field 3 (BOND): item count -3 out of range\nBOND 1 -3"},
        {"item count too large", "ANGM 1 2000000000 0 1 1 0.5\n",
         ", line 1, field 3 (ANGM): item count 2000000000 out of range"},
        {"INTM with 101 pairs", "FFLG 0 0 0 0 \n\nINTM 1 101 0 0.1\n   1 2\n",
         ", line 3, field 3 (INTM): pair count 101 out of range (0 to 100)"},
        {"BBDG before any automatic bond", "BBDG 1 3 9 1.5\n",
         ", line 1: BBDG line before any automatic bond record"},
        {"BBGM before any manual bond", "BOND 1 0 0 1 5.0 0.0 2.0 1.0 0\nBBGM 1 3 9 1.5\n",
         ", line 2: BBGM line before any manual bond record"},
        {"UBDG before any U-B bond", "UBTY 1 26 4 4 0 0.1\nUBDG 1 1 9 1.5\n",
         ", line 2: UBDG line before any U-B bond record"},
        {"ligand count beyond the type list", "UBTY 1 26 4 13 0 0.1 1 1 1 1 1 1 1 1 1 1 1 1 0\n",
         ", line 1, field 5 (UBTY): ligand count 13 out of range (0 to 12)"},
        {"INTC with a negative count",
         "TAUC 1 1 0 1 0.1 1 1 1 0 180\n    1 1 2 3 4 \n"
         "INTC 1 -1 0 0 0.1 0 0\n",
         ", line 3, field 3 (INTC): item count -1 out of range"},
        {"record without its count", "PSIM 1\n", ", line 1: too few fields\nPSIM 1"},
        {"item line too short", "TAUM 1 1 0 1 0.1\n    1 1 2 3\n",
         ", line 2: too few fields\n    1 1 2 3"},
        {"the next record where an item belongs",
         "BNDM 1 2 0 1 2.0 0.0 0\n    1 1 2 \n"
         "ANGM 1 0 0 1 1 0.5\n",
         ", line 3, field 1 (BNDM item): \"ANGM\" is not a whole number"},
        {"a pair that is not a number, on the pairs' second line",
         "INTM 1 3 0 0.5\n   4 5\n6 7; 8x 9\n",
         ", line 3, field 3 (INTM pair): \"8x\" is not a whole number\n6 7; 8x 9"},
        {"a settings field with a tail", "FFLG 0 0 0 1zz\n",
         ", line 1, field 5 (FFLG): \"1zz\" is not a whole number"},
        {"an integer field given as a real", "UBBO 1 16 16 0.5 0 3.0 4.0 0.3 0.0\n",
         ", line 1, field 5 (UBBO): \"0.5\" is not a whole number"},
        {"an older window with a tail", "PSIC 1 1 0 1 0.2\n    1 8 6 6 6 1.2 1.5 1.6 5.0 9O.0\n",
         ", line 2, field 10 (PSIC item): \"9O.0\" is not a number", 0.9},
    };
    for (const BadCase& c : cases) {
        SCOPED_TRACE(c.name);
        ForceFieldGuard guard;
        ScopedRecorder rec;
        fileVersion = c.version;
        const ReadOutcome out = readsection(c.text);
        // Exactly one message, although the read goes on past the refused line.
        ASSERT_EQ(rec.log.size(), 1u) << rec.Texts();
        EXPECT_EQ(rec.log[0].caption, "Error");
        // rfind at position 0 is a starts-with test: the message must open with the prefix, the
        // path and the expected location, and may go on with the offending line.
        EXPECT_EQ(rec.log[0].text.rfind("File read error: " + out.path + c.where, 0), 0u)
            << rec.log[0].text;
        // A refusal returns 1 from readforcesection, and each case refuses exactly one line.
        EXPECT_EQ(std::count(out.results.begin(), out.results.end(), 1), 1);
        // Even the refused INTM record leaves no manual interaction counted; below, a spare
        // automatic bond slot just past the count must hold no items, checked only when the array
        // exists and is not full.
        EXPECT_EQ(ModelData.manInteractionCount, 0);
        // A refused record leaves its slot zero.
        if (autoBonds != nullptr && ModelData.autoBondCount < ModelData.autoBondCapacity) {
            EXPECT_EQ(autoBonds[ModelData.autoBondCount].count, 0);
        }
    }
}
