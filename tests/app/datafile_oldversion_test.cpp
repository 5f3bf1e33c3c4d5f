// Data files of older versions: the SYM1 list-index conversion, ATTY lines without a type,
// the single observed-frequency list, and old NRVS spectra with the energy correction and
// the area normalisation (reference areas from numpy.trapz).
#include "app/datafile.h"

#include "app/datafile_testing.h"
#include "base/modeldata.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>

TEST_F(DataFileTest, OldListIndicesAreConvertedBelowVersion090199)
{
    struct Case {
        const char* version;
        int oldIndex, expected;
    };
    const Case cases[] = {
        {"0.9", 5, 6},        {"0.9", 10, 35},     {"0.9", 1, 1},       {"0.9", 32, 53},
        {"0.9", 0, 0},        {"0.9", 33, 33},     {"0.9019", 19, 9},   {"0.90199", 5, 5},
        {"0.902", 5, 5},      {"0.905", 10, 10},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.version) + " index " + std::to_string(c.oldIndex));
        rec.log.clear();
        const std::string text = std::string("old\nVERS ") + c.version +
                                 "\nSYM1 1 0 0 5 0 0 0 " + std::to_string(c.oldIndex) +
                                 " 0 0 1 0\nTHRM 1 0 5 5\n";
        ASSERT_EQ(readtext(text), 1) << rec.Texts();
        EXPECT_EQ(ModelData.pointGroupListIndex, c.expected);
    }
}

TEST_F(DataFileTest, PointGroupOptionTakesItsListIndexFromTheGroup)
{
    struct Case {
        int group, position;
    };
    for (const Case& c : {Case{1, 0}, Case{5, 9}, Case{27, 34}, Case{32, 52}}) {
        SCOPED_TRACE(c.group);
        const std::string text = "pg\nVERS 0.905\nFLG2 0 0 0 0 0 " + std::to_string(c.group) +
                                 " 1 P\nSYM1 2 0 0 0 0 0 0 40 0 0 1 0\nTHRM 1 0 5 5\n";
        ASSERT_EQ(readtext(text), 1) << rec.Texts();
        EXPECT_EQ(ModelData.pointGroupListIndex, c.position);
    }
}

TEST_F(DataFileTest, AtomTypesWithoutTypeFieldBelowVersion0901)
{
    struct Case {
        const char* version;
        int expected[3];
    };
    const Case cases[] = {
        {"0.9", {1, 2, 3}},
        {"0.900999", {1, 2, 3}},
        // The single-precision 0.901 lies just above the double 0.901, so a file that says
        // "0.901" is still below the limit; from 0.9011 on the field is read.
        {"0.901", {1, 2, 3}},
        {"0.9011", {26, 8, 0}}, // the third line has no type field
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.version);
        const std::string text = std::string("types\nVERS ") + c.version +
                                 "\nATTY 1 0 1 5 1 2 3 55.85 0 1.25 26\n"
                                 "ATTY 2 0 1 5 1 2 3 16.0 0 0.73 8\n"
                                 "ATTY 3 0 1 5 1 2 3 12.0 0 0.77\nTHRM 1 0 5 5\n";
        ASSERT_EQ(readtext(text), 1) << rec.Texts();
        ASSERT_EQ(ModelData.atomTypeCount, 3);
        for (int i = 0; i < 3; ++i)
            EXPECT_EQ(atomTypes[i].type, c.expected[i]) << i;
        EXPECT_EQ(atomTypes[0].mass, 55.85);
        EXPECT_EQ(atomTypes[2].radius, 0.77);
    }
}

TEST_F(DataFileTest, SingleObservedListIsSharedOutByFirstObserved)
{
    // firstObserved of species 2 and 3 are 3 and 6: positions 1..3 go to species 1, 4..6 to
    // species 2, the rest to the last species.
    // C3v (group 13) has the three species A1, A2 and E.
    std::string text = "fobs\nVERS 0.9\nFLG2 0 0 0 3 7 13 1 P\n"
                       "SPFL 0 1 0\nSPFL 0 3 0\nSPFL 0 6 0\n";
    for (int i = 1; i <= 7; ++i)
        text += "FOBS " + std::to_string(100 * i) + "\n";
    text += "IOBS 2 950 0\nIOBS 3 960\n";
    ASSERT_EQ(readtext(text), 1) << rec.Texts();
    const ModelDataBlock& m = ModelData;
    EXPECT_EQ(m.speciesCount, 3);
    EXPECT_EQ(m.obsFreqCount, 9);
    ASSERT_EQ(m.species[0].obsCount[0], 3);
    ASSERT_EQ(m.species[1].obsCount[0], 4);
    ASSERT_EQ(m.species[2].obsCount[0], 2);
    EXPECT_EQ(m.species[0].fobs[0][2].observed, 300.0);
    EXPECT_EQ(m.species[1].fobs[0][0].observed, 400.0);
    EXPECT_EQ(m.species[1].fobs[0][3].observed, 950.0);
    EXPECT_EQ(m.species[1].fobs[0][3].lsq, 0);
    EXPECT_EQ(m.species[2].fobs[0][0].observed, 700.0);
    EXPECT_EQ(m.species[2].fobs[0][1].lsq, 1);
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(m.species[0].fobs[0][i].lsq, 1);
}

namespace {

struct OldNrvsCase {
    const char* name;
    const char* nrpr;   // the NRPR line, or "" for none
    const char* lines;  // the spectrum lines
    int config;         // configuration index the spectrum belongs to
    double x[4], y[4];  // expected points after the read
    int points;
};

// Reference values: x = energy x 8064.544 / 8040; an area (numpy.trapz) outside 2.7..3.3
// scales the intensities by 3 / area. Four points 10, 20, 30, 40 with intensities 1, 2, 3, 1
// have the area 60.183164179104466 after the correction.
const OldNrvsCase kOldNrvsCases[] = {
    {"six NRPR fields, area 60 scaled to 3", "NRPR 0 1 6.0 1.0 1.0 26\n",
     "NRNO 4\nNRNM old nrvs.dat\nNRVS 10 1\nNRVS 20 2\nNRVS 30 3\nNRVS 40 1\n", 0,
     {10.030527363184079, 20.061054726368158, 30.091582089552237, 40.122109452736316},
     {0.04984782772590739, 0.09969565545181477, 0.14954348317772218, 0.04984782772590739},
     4},
    {"no NRPR line at all", "", "NRVS 10 1\nNRVS 20 2\nNRVS 30 3\nNRVS 40 1\n", 0,
     {10.030527363184079, 20.061054726368158, 30.091582089552237, 40.122109452736316},
     {0.04984782772590739, 0.09969565545181477, 0.14954348317772218, 0.04984782772590739},
     4},
    {"configuration 2, area 3.009 within the band", "NRPR 0 1 6.0 1.0 1.0 26\n",
     "NRO1 3\nNRM1 second.dat\nNRS1 1 1\nNRS1 2 2\nNRS1 3 1\n", 1,
     {1.0030527363184079, 2.0061054726368158, 3.0091582089552237},
     {1, 2, 1},
     3},
    {"zero area is left alone", "NRPR 0 1 6.0 1.0 1.0 26\n", "NRS2 1 0\nNRS2 2 0\nNRS2 3 0\n",
     2, {1.0030527363184079, 2.0061054726368158, 3.0091582089552237}, {0, 0, 0}, 3},
    {"negative area is left alone", "NRPR 0 1 6.0 1.0 1.0 26\n",
     "NRVS 3 1\nNRVS 2 1\nNRVS 1 1\n", 0,
     {3.0091582089552237, 2.0061054726368158, 1.0030527363184079}, {1, 1, 1}, 3},
    {"single point has no area", "", "NRVS 5 7\n", 0, {5.0152636815920396}, {7}, 1},
    {"seventh NRPR field: a current file, nothing converted", "NRPR 0 1 6.0 1.0 1.0 26 1\n",
     "NRVS 10 1\nNRVS 20 2\nNRVS 30 3\nNRVS 40 1\n", 0, {10, 20, 30, 40}, {1, 2, 3, 1}, 4},
};

} // namespace

TEST_F(DataFileTest, OldNrvsSpectraAreCorrectedAndNormalised)
{
    for (const OldNrvsCase& c : kOldNrvsCases) {
        SCOPED_TRACE(c.name);
        rec.log.clear();
        const std::string text = std::string("nrvs\nVERS 0.9\nISO1 1 0 0 0 0 0 0 0 0 0\n"
                                             "ISO2 1 0 0 0 0 0 0 0 0 0\n") +
                                 c.nrpr + c.lines;
        ASSERT_EQ(readtext(text), 1) << rec.Texts();
        EXPECT_TRUE(rec.log.empty()) << rec.Texts();
        const ModelDataBlock& m = ModelData;
        ASSERT_EQ(m.obsSpecYCount[c.config][2][0], c.points);
        ASSERT_EQ(m.obsSpecXCount[c.config][2], c.points);
        for (int i = 0; i < c.points; ++i) {
            SCOPED_TRACE(i);
            EXPECT_NEAR(m.obsSpecX[c.config][2][i], c.x[i], 1e-12);
            EXPECT_NEAR(m.obsSpecY[c.config][2][0][i], c.y[i], 1e-15);
            EXPECT_TRUE(std::isfinite(m.obsSpecY[c.config][2][0][i]));
        }
    }
    // The source names of the old lines.
    ASSERT_EQ(readtext("n\nVERS 0.9\nNRNM  old name.dat  \nNRM2 third\n"), 1);
    EXPECT_EQ(ModelData.obsSpecSource[0][2][0], " old name.dat");
    EXPECT_EQ(ModelData.obsSpecSource[2][2][0], "third");
}

TEST_F(DataFileTest, OldNrvsSpectraBeyondTheirAnnouncedLengthGrow)
{
    // NRNO announces 1 point (room for 101); 150 points follow.
    std::string text = "n\nVERS 0.9\nNRPR 0 1 6.0 1.0 1.0 26 1\nNRNO 1\n";
    for (int i = 1; i <= 150; ++i)
        text += "NRVS " + std::to_string(i) + " 1\n";
    ASSERT_EQ(readtext(text), 1) << rec.Texts();
    EXPECT_EQ(ModelData.obsSpecYCount[0][2][0], 150);
    EXPECT_GE(ModelData.obsSpecYCapacity[0][2][0], 150);
    EXPECT_GE(ModelData.obsSpecXCapacity[0][2], 150);
    EXPECT_EQ(ModelData.obsSpecX[0][2][149], 150.0);
}

TEST_F(DataFileTest, OldFilesNeedNoLastLineAndKeepTheirDefaults)
{
    ASSERT_EQ(readtext("old\nVERS 0.9\nNRP2 5 2 0 0.01 0.001 1.0 0.0 500.0 2.5\nFLG1 0 1\n"), 1)
        << rec.Texts();
    EXPECT_EQ(nrvsParams.normalization, 2);
    EXPECT_EQ(nrvsOrientations[0][0].scale, 2.5);
    EXPECT_EQ(nrvsOrientations[2][0].scale, 2.5); // copied to the other configurations
    EXPECT_EQ(nrvsParams.activeType, 26);
    EXPECT_EQ(ModelData.nrvsNewFormat, 0);
    EXPECT_EQ(ModelData.pedCurveCount[2], 1);
    EXPECT_EQ(ModelData.pedCurveFcons[2][0], 3);
    EXPECT_EQ(ModelData.isoConfigCount, 1);
    EXPECT_EQ(ModelData.cartForceFactor, 1.0);
    EXPECT_EQ(ModelData.lastPickedAtoms[1], -1);
    EXPECT_DOUBLE_EQ(fileVersion, 0.9);
}

namespace {

// The lines of a written data file that hold data-set values an old file does not carry
// (the NRVS orientation records, the mean-square settings, the NRVS average scale); the
// program settings on NRP2, NRP3, SPCV and FCPM follow the session instead.
std::string datasetonlylines(const std::string& text)
{
    std::string kept;
    size_t from = 0;
    while (from < text.size()) {
        const size_t end = std::min(text.find('\n', from), text.size());
        const std::string line = text.substr(from, end - from);
        for (const char* tag : {"NRVD", "NRVO", "THRM", "ORIE"})
            if (line.rfind(tag, 0) == 0)
                kept += line + "\n";
        if (line.rfind("NRP2", 0) == 0)
            kept += "scale " + line.substr(line.rfind(' ') + 1) + "\n";
        from = end + 1;
    }
    return kept;
}

} // namespace

TEST_F(DataFileTest, OldFileReadsTheSameWhateverWasOpenBefore)
{
    // An old file carries no NRVD, NRP2 or THRM lines: their values start as at start-up.
    const std::string old =
        "old\nVERS 0.9\nFLG1 0 1 0 0 0 0 0 0 0 0 0\nFLG2 1 0 0 1 0 1 1 P\n"
        "FLG3 1 1 1 1 0 200 200 200 0 0\nFLG4 0 15 0 0 0 1 0 0 0 0\nPFLG 0 0 0 0 0 0 0 0 0 0 0\n"
        "CON1 20 20 1 0.1 45 0.3 0 0\nCON2 2 0 1000 1 10 20\nCON3 0 0.01 0.01 0.05 50 0.2 0.01\n"
        "SYM1 1 0 0 1 1 0 0 1 0 0 1 0\nINTN P 1\nHALL P 1\nCELL 5 5 5 90 90 90\n"
        "LATT 1 1 1\nROTA 0 0 0\nATOM 1 Fe 1 0 0 0\nATTY 1 0 1 0 0 0 0 55.8 0 1.2\n"
        "SPFL 0 0 3\nATFT 10 0 40 0 0 0\nTimes\nSPFT 12 0 40 0 0 0\nTimes\n"
        "LSQC 1 0.001 0.01\nNRPR 0 0 6 1 1 26\nSPCV 1 3 5 2 4 6 7 8 9\n"
        "NRNO 2\nNRVS 100 1\nNRVS 200 2\n";
    ASSERT_EQ(readtext(old), 1) << rec.Texts();
    const std::string alone = datasetonlylines(written("alone.knr"));
    ASSERT_NE(alone.find("NRVD 1 2 1 90 0 0"), std::string::npos) << alone;
    EXPECT_EQ(nrvsOrientations[0][0].scale, 1.0);
    EXPECT_EQ(nrvsOrientations[0][1].theta, 90.0);
    EXPECT_EQ(meanSquareParams.temperature, 0.0);

    ASSERT_EQ(readdatafile(fixturepath("every_kind.knr").c_str()), 1) << rec.Texts();
    ASSERT_NE(nrvsOrientations[0][0].scale, 1.0); // the fixture sets its own values
    ASSERT_EQ(readtext(old), 1) << rec.Texts();
    EXPECT_EQ(datasetonlylines(written("after.knr")), alone);
}
