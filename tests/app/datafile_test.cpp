// The data file: a fixture with every kind of line reads, writes and reads again with
// byte-identical writes; the values it carries; the lines as the writer forms them.
#include "app/datafile.h"

#include "app/datafile_testing.h"
#include "app/forcefield.h"
#include "base/modeldata.h"
#include "base/services.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <sstream>
#include <vector>

namespace {

// Splits at each newline with getline, so a final newline adds no empty element and empty text
// gives an empty vector. Callers index the result by line number from zero, so the title is
// element 0.
std::vector<std::string> lines(const std::string& text)
{
    std::vector<std::string> out;
    std::istringstream in(text);
    std::string line;
    while (std::getline(in, line))
        out.push_back(line);
    return out;
}

// The first four characters of each tagged line, in order, each kind once.
std::vector<std::string> tagorder(const std::string& text)
{
    // Lines starting with none of these four-letter tags are skipped: the title, font face lines,
    // and any line shorter than four characters, whose shorter substr never matches.
    static const char* const kKinds[] = {
        "VERS", "FLG1", "FLG2", "FLG3", "FLG4", "PFLG", "CON1", "CON2", "CON3", "ORIE",
        "SYM1", "SSTR", "INTN", "HALL", "OPER", "CELL", "LATT", "ROTA", "FCAR", "FFAC",
        "ATOM", "FFLG", "ATTY", "SPFL", "ATFT", "SPFT", "OBS0", "OBS1", "OBS2", "LSQC",
        "NRPR", "NRP2", "NRP3", "SPCV", "IRNO", "IRNM", "IROB", "RANO", "RANM", "RAOB",
        "CFTT", "FCPM", "FCUR", "ISO1", "ISO2", "NRVD", "NRVO", "THRM"};
    std::vector<std::string> order;
    for (const std::string& l : lines(text)) {
        const std::string tag = l.substr(0, 4);
        bool known = false;
        for (const char* k : kKinds)
            known = known || tag == k;
        // The check against the last entry skips runs of one kind cheaply. The scan below keeps a
        // kind that comes back later (OBS0 after OBS1, say) at its first place, so the result is
        // the order of first appearance.
        if (known && (order.empty() || order.back() != tag)) {
            bool seen = false;
            for (const std::string& o : order)
                seen = seen || o == tag;
            if (!seen)
                order.push_back(tag);
        }
    }
    return order;
}

} // namespace

// Both fixtures must write back exactly the bytes they were read from, then read and write again
// to the same bytes, without a single message.
TEST_F(DataFileTest, EveryLineKindRoundTripsByteIdentically)
{
    // A Cartesian group clears the operators and symbols, so the lines of a space group come
    // from a second fixture; the two hold every kind of line between them.
    std::vector<std::string> kinds;
    for (const char* name : {"every_kind.knr", "spacegroup.knr"}) {
        SCOPED_TRACE(name);
        const std::string fixture = readfile(fixturepath(name));
        ASSERT_FALSE(fixture.empty());
        ASSERT_EQ(readdatafile(fixturepath(name).c_str()), 1) << rec.Texts();
        const std::string first = written("first.knr");
        ASSERT_FALSE(first.empty()) << rec.Texts();
        // Byte equality with the fixture itself, not only with a second write, pins the writer's
        // number formats and blanks to what the fixture holds.
        EXPECT_EQ(first, fixture);
        ASSERT_EQ(readdatafile(dir.file("first.knr").c_str()), 1) << rec.Texts();
        EXPECT_EQ(written("second.knr"), first);
        EXPECT_TRUE(rec.log.empty()) << rec.Texts();
        // Kinds are merged across the fixtures in first-seen order. Kinds of the second fixture
        // missing from the first are appended after all of the first, which is why OPER ends the
        // expected list.
        for (const std::string& k : tagorder(first))
            if (std::find(kinds.begin(), kinds.end(), k) == kinds.end())
                kinds.push_back(k);
    }
    // Every kind of the writer's table (FFLG stands for the force-field section, OBSc for
    // each configuration, ISOn for both), in the writer's order.
    const std::vector<std::string> expected = {
        "VERS", "FLG1", "FLG2", "FLG3", "FLG4", "PFLG", "CON1", "CON2", "CON3", "ORIE",
        "SYM1", "SSTR", "INTN", "HALL", "CELL", "LATT", "ROTA", "FCAR", "FFAC", "ATOM",
        "FFLG", "ATTY", "SPFL", "ATFT", "SPFT", "OBS0", "OBS1", "OBS2", "LSQC", "NRPR",
        "NRP2", "NRP3", "SPCV", "IRNO", "IRNM", "IROB", "RANO", "RANM", "RAOB", "CFTT",
        "FCPM", "FCUR", "ISO1", "ISO2", "NRVD", "NRVO", "THRM", "OPER"};
    // Compared as printed strings so a failure shows both whole lists instead of one differing
    // element.
    EXPECT_EQ(testing::PrintToString(kinds), testing::PrintToString(expected));
}

TEST_F(DataFileTest, FixtureValuesReachTheirFields)
{
    // Every value below is what the every_kind fixture holds; changing the fixture means changing
    // these expectations with it.
    ASSERT_EQ(readdatafile(fixturepath("every_kind.knr").c_str()), 1) << rec.Texts();
    const ModelDataBlock& m = ModelData;
    EXPECT_STREQ(m.title, "Every line kind: a Cartesian C2h group with spectra, isotopes and curves");
    // Read back as 0.905, which is not below the single-precision limit 0.905.
    EXPECT_DOUBLE_EQ(fileVersion, 0.905);
    // The read version must also pass the comparison the reader uses for 0.905 features, not only
    // equal 0.905 as a double.
    EXPECT_GE(fileVersion, kVersion905);
    EXPECT_EQ(m.listingDestination, 1);
    EXPECT_EQ(m.cartForceMode, 1);
    EXPECT_EQ(AppState.cartesianForceFile, "forces/molecule.car");
    EXPECT_EQ(m.cartForceFactor, 0.95);
    EXPECT_EQ(m.listingFlags[1], 1);
    EXPECT_EQ(m.listingFlags[10], 1);
    EXPECT_EQ(m.specHScale, 2.0);
    EXPECT_EQ(m.unitCellColour[0], 255);

    // Symmetry: the Cartesian block, with the symbols read after it.
    EXPECT_EQ(m.symOption, 3);
    EXPECT_EQ(m.acentric, 0);
    EXPECT_EQ(m.symMatCount, 2);
    EXPECT_EQ(m.symElementCount, 4);
    EXPECT_EQ(m.symRot[3][2][2], -1.0);
    EXPECT_EQ(m.symMatricesSet, 1);
    EXPECT_STREQ(m.cartSymFileName, "C2h.sym");
    EXPECT_STREQ(m.pointGroupSchoenflies, "C2h");
    // Empty because the Cartesian group clears the space- and point-group symbols (see the comment
    // of the round-trip test).
    EXPECT_STREQ(m.pointGroupHM, "");
    EXPECT_STREQ(m.spaceGroupHM, "");
    EXPECT_STREQ(m.spaceGroupHall, "");
    // The Cartesian group also clears the operators, so no OPER line is read into this data set.
    EXPECT_EQ(m.symOpCount, 0);
    EXPECT_EQ(m.speciesCount, 4);
    EXPECT_EQ(m.cartSymMaxFunctions, 2);
    EXPECT_EQ(m.species[2].excluded, 1);
    EXPECT_EQ(m.species[3].modeCount, 6);
    EXPECT_STREQ(m.species[3].name, "Bu");
    EXPECT_EQ(m.crystalSystem, 8);
    EXPECT_EQ(m.pointGroupNumber, 1);

    // Structure.
    ASSERT_EQ(m.inputAtomCount, 4);
    EXPECT_STREQ(inputAtoms[0].label, "Fe1");
    // A label may hold a blank inside and may be empty; both must survive the read exactly.
    EXPECT_STREQ(inputAtoms[1].label, "O 1");
    EXPECT_STREQ(inputAtoms[2].label, "");
    EXPECT_STREQ(inputAtoms[3].label, "C12345");
    EXPECT_EQ(inputAtoms[2].type, 8);
    EXPECT_EQ(inputAtoms[2].x, -1.8);
    EXPECT_EQ(inputAtoms[3].y, 1.9);
    ASSERT_EQ(m.atomTypeCount, 3);
    EXPECT_EQ(atomTypes[1].charge, -0.5);
    EXPECT_EQ(atomTypes[1].type, 8);
    EXPECT_EQ(atomTypes[0].green, 64);
    EXPECT_EQ(m.autoBondCount, 2);
    EXPECT_EQ(m.manInteractionCount, 3);
    EXPECT_GT(m.fconCount, 0);
    // Capacities may exceed the counts because arrays are sized ahead, but they must never be
    // smaller.
    EXPECT_GE(m.fconCapacity, m.fconCount);
    EXPECT_GE(m.fconInfoCapacity, m.fconTotal);

    // Fonts.
    EXPECT_EQ(m.specFont.size, 12);
    EXPECT_EQ(m.specFont.labelHalfHeight, 3);
    EXPECT_EQ(m.specFont.extra2, 6);
    EXPECT_STREQ(m.specFont.faceName, "DejaVu Sans");
    EXPECT_STREQ(m.atomFont.faceName, "Times New Roman");

    // Observed frequencies per species and configuration.
    EXPECT_EQ(m.obsFreqCount, 7);
    ASSERT_EQ(m.species[0].obsCount[0], 2);
    EXPECT_EQ(m.species[0].fobs[0][1].observed, 610.5);
    EXPECT_EQ(m.species[0].fobs[0][1].lsq, 0);
    EXPECT_EQ(m.species[2].obsCount[0], 1);
    EXPECT_EQ(m.species[1].obsCount[1], 2);
    EXPECT_EQ(m.species[3].obsCount[2], 2);
    EXPECT_EQ(m.species[3].fobs[2][0].observed, 99.5);

    // Parameters.
    EXPECT_EQ(m.lsqOrder, 1);
    EXPECT_EQ(nrvsParams.lineShape, 2);
    EXPECT_EQ(nrvsParams.voigtFraction, 0.7);
    EXPECT_EQ(m.nrvsNewFormat, 1);
    EXPECT_EQ(nrvsParams.useFrequencies, 1);
    EXPECT_EQ(nrvsParams.averageScale, 1.5);
    EXPECT_EQ(m.lsqDoErrors, 1);
    // The fixture's SPCV choices are 1 to 9 in memory order, whatever order the line holds them
    // in.
    for (int i = 0; i < 9; ++i)
        EXPECT_EQ(m.specChoices[i], i + 1) << i;
    EXPECT_EQ(m.nrvsEnabled, 1);

    // Infrared and Raman spectra.
    EXPECT_EQ(m.obsSpecYCount[0][0][0], 3);
    EXPECT_EQ(m.obsSpecX[0][0][2], 600.0);
    EXPECT_EQ(m.obsSpecY[0][0][0][1], 0.75);
    EXPECT_EQ(m.obsSpecArea[0][0][0], 0.75);
    EXPECT_EQ(m.obsSpecSource[0][0][0], "ir spectrum.dat");
    EXPECT_EQ(m.obsSpecYCount[0][1][0], 2);
    EXPECT_EQ(m.obsSpecArea[0][1][0], 12.5);
    EXPECT_EQ(m.obsSpecSource[0][1][0], "raman.txt");

    // PED curves, isotopes.
    EXPECT_EQ(m.pedCurvesOn, 1);
    EXPECT_EQ(m.specKind, 3);
    EXPECT_EQ(m.pedCurveCount[0], 3);
    EXPECT_EQ(m.pedCurveCount[3], 4);
    EXPECT_EQ(m.pedCurveFcons[2][1], 10);
    EXPECT_EQ(m.isoCalc[0], 1);
    EXPECT_EQ(m.isoPairCount[0], 2);
    EXPECT_EQ(m.isoMass[0][1], 13.0034);
    EXPECT_EQ(m.isoConfigCount, 2);
    EXPECT_EQ(m.isoConfigDefined, 2);
    EXPECT_EQ(m.currentIsoConfig, 0);

    // NRVS spectra: two configurations; the orientations of the first copied to the others.
    EXPECT_EQ(m.obsSpecXCount[0][2], 3);
    EXPECT_EQ(m.obsSpecYCount[0][2][1], 3);
    // A component of a configuration may have no points while its neighbours do.
    EXPECT_EQ(m.obsSpecYCount[0][2][2], 0);
    EXPECT_EQ(m.obsSpecYCount[0][2][3], 2);
    EXPECT_EQ(m.obsSpecX[0][2][1], 150.5);
    EXPECT_EQ(m.obsSpecY[0][2][1][2], 1e-05);
    EXPECT_EQ(m.obsSpecY[0][2][3][1], 0.5);
    EXPECT_EQ(m.obsSpecXCount[1][2], 2);
    EXPECT_EQ(m.obsSpecY[1][2][0][1], 4.0);
    EXPECT_EQ(m.obsSpecSource[1][2][0], "second_config");
    EXPECT_EQ(nrvsOrientations[0][0].scale, 1.5);
    EXPECT_EQ(nrvsOrientations[2][1].lsq, 1);
    EXPECT_EQ(nrvsOrientations[2][2].phi, 90.0);
    EXPECT_EQ(meanSquareParams.atom, 2);
    EXPECT_EQ(meanSquareParams.maxDistance, 4.5);
}

// Starts from the fixture's data set with a few fields set by hand to see how the writer formats
// them.
TEST_F(DataFileTest, WriterFormsTheLinesAsTheFormatSays)
{
    ModelDataBlock& m = ModelData;
    m.title[0] = '\0';
    // Cell angles are held in radians and written as such: 90 degrees becomes 1.570796 with six
    // decimals.
    const double right = 90.0 * m.degToRad;
    const double cell[6] = {1.0, 1.0, 1.0, right, right, right};
    std::memcpy(m.cell, cell, sizeof cell);
    for (int i = 0; i < 9; ++i)
        m.specChoices[i] = 10 + i;
    // A Schoenflies symbol of only a blank and newline, and an empty HM symbol, are both written
    // as "*" on SSTR, as the expected line below shows.
    std::strcpy(m.pointGroupSchoenflies, " \n");
    std::strcpy(m.pointGroupHM, "");
    std::strcpy(m.spaceGroupNumber, "14:b1");
    std::strcpy(m.spaceGroupHM, "P 1 21/c 1");
    for (int c = 0; c < kPedCurves; ++c)
        m.pedCurveCount[c] = 0;
    m.pedCurveCount[1] = 2;
    m.pedCurveFcons[1][0] = 7;
    m.pedCurveFcons[1][1] = 9;
    const std::string text = written();
    const std::vector<std::string> l = lines(text);
    ASSERT_GE(l.size(), 20u) << rec.Texts();
    // The version is written with six decimals and a trailing blank; writing also sets fileVersion
    // and the NRVS format flag in memory.
    EXPECT_EQ(l[1], "VERS 0.905000 ");
    EXPECT_EQ(fileVersion, kForceFileVersion);
    EXPECT_EQ(m.nrvsNewFormat, 1);
    EXPECT_NE(text.find("\nCELL 1.000000 1.000000 1.000000 1.570796 1.570796 1.570796 \n"),
              std::string::npos);
    // The writer reorders the choices: memory slots 0,2,4,1,3,5,6,7,8 hold
    // 10,12,14,11,13,15,16,17,18, followed by a trailing 0.
    EXPECT_NE(text.find("\nSPCV 10 12 14 11 13 15 16 17 18 0\n"), std::string::npos);
    EXPECT_NE(text.find("\nSSTR * * 14:b1\n"), std::string::npos);
    EXPECT_NE(text.find("\nINTN P 1 21/c 1\n"), std::string::npos);
    // The expected tags below hold only one FCUR line, so the curves left at zero count write
    // none.
    EXPECT_NE(text.find("\nFCUR 2 7 9\n"), std::string::npos);
    EXPECT_EQ(text.find("\nFCUR 1"), std::string::npos);

    // An empty data set: the fixed lines only, in their order.
    std::vector<std::string> tags;
    for (const std::string& line : l)
        tags.push_back(line.substr(0, 4));
    // The empty entries are the empty title line and the two font face lines after ATFT and SPFT,
    // whose first four characters are empty here.
    const std::vector<std::string> expected = {
        "",     "VERS", "FLG1", "FLG2", "FLG3", "FLG4", "PFLG", "CON1", "CON2", "CON3",
        "ORIE", "SYM1", "SSTR", "INTN", "HALL", "CELL", "LATT", "ROTA", "FFLG", "ATFT",
        "",     "SPFT", "",     "LSQC", "NRPR", "NRP2", "NRP3", "SPCV", "FCPM", "FCUR",
        "ISO1", "ISO2", "THRM"};
    EXPECT_EQ(tags, expected) << text;
}

TEST_F(DataFileTest, NrvsSourceNamesGetUnderscoresInFileAndMemory)
{
    ModelDataBlock& m = ModelData;
    // Room is made first so the hand-set points below land in allocated arrays.
    ASSERT_TRUE(allocobsspectrum(0, 2, 0, 2, 1));
    m.obsSpecX[0][2][0] = 10.0;
    m.obsSpecX[0][2][1] = 20.0;
    m.obsSpecY[0][2][0][1] = 0.5;
    m.obsSpecXCount[0][2] = 2;
    m.obsSpecYCount[0][2][0] = 2;
    m.obsSpecSource[0][2][0] = "my nrvs file.dat";
    // A component with no points still writes its NRVD line with its name.
    m.obsSpecSource[0][2][1] = "No data";
    const std::string text = written();
    EXPECT_NE(text.find("\nNRVD 1 1 0 0 0 0 2 2 my_nrvs_file.dat\n"), std::string::npos) << text;
    EXPECT_NE(text.find("\nNRVD 1 2 0 0 0 0 0 2 No_data\n"), std::string::npos) << text;
    EXPECT_NE(text.find("\nNRVO 1 20        0.5           0             0             0            \n"),
              std::string::npos)
        << text;
    // Writing replaces the blanks in memory too, so the data set matches what the file now holds.
    EXPECT_EQ(m.obsSpecSource[0][2][0], "my_nrvs_file.dat");
    EXPECT_EQ(m.obsSpecSource[0][2][1], "No_data");
}

TEST_F(DataFileTest, TitleOfEightyCharactersSurvives)
{
    struct Case {
        std::string line; // the title line as in the file
        std::string kept;
    };
    // Exactly 80 characters: 20 of text and 60 of 'x'.
    const std::string eighty = "A title with blanks " + std::string(60, 'x');
    const Case cases[] = {
        {eighty, eighty},
        {"  padded title  ", "padded title"},
        {eighty + "ninety.....", eighty},
        {eighty + std::string(300, 'y'), eighty}, // longer than a line: the rest is title too
        {"", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line);
        rec.log.clear();
        ASSERT_EQ(readtext(c.line + "\nVERS 0.9\nFLG1 0 1\n"), 1) << rec.Texts();
        EXPECT_TRUE(rec.log.empty()) << rec.Texts();
        EXPECT_EQ(std::string(ModelData.title), c.kept);
        // FLG1 after the title still takes effect, showing that however long the title line was,
        // all of it was consumed as one line.
        EXPECT_EQ(ModelData.listingDestination, 1);
        const std::string text = written();
        // The written first line is the kept title, so a second read gives the same title.
        EXPECT_EQ(text.substr(0, text.find('\n')), c.kept);
    }
}

TEST_F(DataFileTest, AtomLabelIsTheTextBeforeTheLastFourFields)
{
    struct Case {
        const char* line;
        const char* label;
        int type;
        double x, z;
    };
    // The label is whatever lies between the index and the last four fields (type, x, y, z).
    // Commas and semicolons count as separators, a label is cut to seven characters, and a line
    // with fewer fields is read field by field, leaving the rest zero.
    const Case cases[] = {
        {"ATOM 1 C1     6 0.100000 0.200000 0.300000", "C1", 6, 0.1, 0.3},
        {"ATOM 2 C 1    6 0.100000 0.200000 0.300000", "C 1", 6, 0.1, 0.3},
        {"ATOM 3        8 -1.5 0 2.5", "", 8, -1.5, 2.5},
        {"ATOM 4 12     6 1 2 3", "12", 6, 1, 3},
        {"ATOM 5 ABCDEFGHIJ 6 1 2 3", "ABCDEFG", 6, 1, 3}, // cut to the field
        {"ATOM 6 Fe 7 26, 1.0; 2.0, 3.0", "Fe 7", 26, 1, 3},
        {"ATOM 7 Cl 8 0.5", "Cl", 8, 0.5, 0},             // short line: field by field
        {"ATOM 8", "", 0, 0, 0},
    };
    std::string text = "t\nVERS 0.9\nFLG2 0 0 0 0 0 1 1 P\n";
    for (const Case& c : cases)
        text += std::string(c.line) + "\n";
    ASSERT_EQ(readtext(text), 1) << rec.Texts();
    // All eight lines are read even when short or odd; none is dropped.
    ASSERT_EQ(ModelData.inputAtomCount, 8);
    for (int i = 0; i < 8; ++i) {
        SCOPED_TRACE(cases[i].line);
        EXPECT_STREQ(inputAtoms[i].label, cases[i].label);
        EXPECT_EQ(inputAtoms[i].type, cases[i].type);
        EXPECT_EQ(inputAtoms[i].x, cases[i].x);
        EXPECT_EQ(inputAtoms[i].z, cases[i].z);
    }
    // Written labels read back to the same labels and numbers.
    const std::string once = written("a.knr");
    ASSERT_EQ(readdatafile(dir.file("a.knr").c_str()), 1) << rec.Texts() << once;
    for (int i = 0; i < 8; ++i)
        EXPECT_STREQ(inputAtoms[i].label, cases[i].label);
    // The second write equalling the first shows the labels and numbers settled after one round.
    EXPECT_EQ(written("b.knr"), once);
}

TEST_F(DataFileTest, SymbolsKeepTheirBlanksAndOperatorsLoseThem)
{
    // Set beforehand so the test can see that a two-word SSTR line leaves it untouched.
    std::strcpy(ModelData.spaceGroupNumber, "old");
    ASSERT_EQ(readtext("t\nVERS 0.905\nSYM1 1\nSSTR C2h 2/m\nINTN   P 1 21/c 1   \n"
                       "HALL -P 2ybc\nOPER  X, Y, Z;\nOPER -X , 1/2+Y , 1/2-Z ;\nOPER\n"
                       "THRM 1 0 5 5\n"),
              1)
        << rec.Texts();
    const ModelDataBlock& m = ModelData;
    // INTN loses its outer blanks but keeps the inner ones, while OPER lines lose every blank; an
    // OPER line with nothing on it still counts as an operator.
    EXPECT_STREQ(m.spaceGroupHM, "P 1 21/c 1");
    EXPECT_STREQ(m.spaceGroupHall, "-P 2ybc");
    ASSERT_EQ(m.symOpCount, 3);
    EXPECT_STREQ(m.symOpText[0], "X,Y,Z;");
    EXPECT_STREQ(m.symOpText[1], "-X,1/2+Y,1/2-Z;");
    EXPECT_STREQ(m.symOpText[2], "");
    // SSTR: only two words, and the Schoenflies symbol only for options 2 and 3.
    EXPECT_STREQ(m.spaceGroupNumber, "old");
    EXPECT_STRNE(m.pointGroupSchoenflies, "C2h");
}

TEST_F(DataFileTest, FontFaceIsTheNextLineWhateverItHolds)
{
    // Set to 0 so that a FLG1 line taken as a face name can be told apart from one that was read
    // as FLG1.
    ModelData.listingDestination = 0;
    ASSERT_EQ(readtext("f\nVERS 0.905\nATFT -12 -3 70 1 0 0\n   FLG1 0 1   \nTHRM 1 0 5 5\n"), 1)
        << rec.Texts();
    // The line after ATFT is the face whatever it looks like, trimmed of outer blanks; its FLG1 is
    // never parsed, so listingDestination keeps the 0 set above.
    EXPECT_STREQ(ModelData.atomFont.faceName, "FLG1 0 1");
    EXPECT_EQ(ModelData.listingDestination, 0);
    EXPECT_EQ(ModelData.atomFont.size, 12);           // made non-negative
    EXPECT_EQ(ModelData.atomFont.labelHalfHeight, 3); // made non-negative
    EXPECT_EQ(ModelData.atomFont.weight, 70);
    const std::string longFace = std::string(70, 'F');
    ASSERT_EQ(readtext("f\nVERS 0.905\nSPFT 10 0 40 0 0 0\n" + longFace + "\nTHRM 1 0 5 5\n"), 1);
    // A face longer than the field is cut to 63 characters.
    EXPECT_EQ(std::string(ModelData.specFont.faceName), longFace.substr(0, 63));
}

// Drawing the plots keeps the label half-heights of the two fonts and the NRVS orientation
// index in the data set. A write puts back what the file held (the index while the NRVS
// choice it follows is the file's); a data set that comes from no file writes its own.
TEST_F(DataFileTest, DrawnValuesAreWrittenAsTheFileHeldThem)
{
    ASSERT_EQ(readtext("d\nVERS 0.905\nATFT 10 2 40 0 0 0\nTimes\nSPFT 12 4 40 0 0 0\nTimes\n"
                       "SPCV 1 0 1 1 0 1 0 0 0 0\nTHRM 1 0 5 5\n"),
              1)
        << rec.Texts();
    ModelDataBlock& m = ModelData;
    // fields after the tag: font size, half-height; SPCV: index 8th, choice 9th
    const auto fields = [&](const std::string& text, const std::string& tag) {
        // Finds the first line starting with the tag and a blank and splits it at whitespace. Word
        // 0 is the tag, so at(2) is the second field after it. An empty vector comes back if no
        // line matches, and at() then throws.
        for (const std::string& l : lines(text))
            if (l.compare(0, tag.size() + 1, tag + " ") == 0) {
                std::vector<std::string> f;
                std::istringstream in(l);
                for (std::string w; in >> w;)
                    f.push_back(w);
                return f;
            }
        return std::vector<std::string>();
    };
    const struct {
        const char* name;
        int atomHalf, specHalf, index, choice;            // what the data set holds at the write
        bool fromNoFile;                                  // the data set was made, not read
        const char *atft, *spft, *spcvIndex, *spcvChoice; // what the file gets
    } cases[] = {
        {"the drawing's values", 7, 9, -1, 0, false, "2", "4", "0", "0"},
        {"a NRVS choice of the user", 7, 9, 2, 3, false, "2", "4", "2", "3"},
        {"a data set from no file", 7, 9, -1, 0, true, "7", "9", "-1", "0"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Only this case forgets what the file held, so from here the data set writes its own
        // drawn values.
        if (c.fromNoFile)
            forgetfiledrawnfields();
        m.atomFont.labelHalfHeight = c.atomHalf;
        m.specFont.labelHalfHeight = c.specHalf;
        m.specChoices[7] = c.index;
        m.specChoices[8] = c.choice;
        const std::string text = written(std::string(c.name) + ".knr");
        ASSERT_FALSE(text.empty()) << rec.Texts();
        // In the first case the data set holds 7 and 9, yet the file gets the 2 and 4 it was read
        // with.
        EXPECT_EQ(fields(text, "ATFT").at(2), c.atft);
        EXPECT_EQ(fields(text, "SPFT").at(2), c.spft);
        EXPECT_EQ(fields(text, "SPCV").at(8), c.spcvIndex);
        EXPECT_EQ(fields(text, "SPCV").at(9), c.spcvChoice);
    }
}
