// The GSAS reader on hand-written experiment files: the phase chooser and the records of the
// chosen phase only, A and B records, NATOM without a number, the space-group record, the
// last atom at the end of the file and the title.
#include "import/importfixture.h"
#include "import/importservices.h"

#include <string>
#include <vector>

namespace {

constexpr int kGsas = 12;

std::vector<ImportAtom> seen;
int gsasChosen = 0;
int chooserCalls = 0;
std::vector<std::string> gsasOffered;

class Gsas : public ImportTest {
protected:
    void SetUp() override
    {
        ImportTest::SetUp();
        seen.clear();
        gsasOffered.clear();
        chooserCalls = 0;
        importServices.atomRead = [](const ImportAtom& a) { seen.push_back(a); };
        importServices.chooseDataSet = [] {
            ++chooserCalls;
            for (int i = 1; i <= AppState.dataSetCount; ++i)
                gsasOffered.push_back(datasetname(i));
            return gsasChosen;
        };
    }
    void TearDown() override
    {
        importServices.atomRead = nullptr;
        ImportTest::TearDown();
    }
};

} // namespace

TEST_F(Gsas, SecondPhaseChosenGivesOnlyItsRecords)
{
    gsasChosen = 2;
    ASSERT_TRUE(importpath(kGsas, fixture("gsas/two_phases.exp"))) << rec.Texts();
    EXPECT_EQ(chooserCalls, 1);
    EXPECT_EQ(gsasOffered, (std::vector<std::string>{"First phase", "Second phase"}));
    EXPECT_STREQ(ModelData.title, "Second phase"); // without the blanks before it
    const double cell[6] = {5, 6, 7, 90 * kDeg, 100.5 * kDeg, 90 * kDeg};
    for (int i = 0; i < 6; ++i)
        EXPECT_NEAR(ModelData.cell[i], cell[i], 1e-9) << i;
    EXPECT_STREQ(ModelData.spaceGroupHM, "P 21/c");
    EXPECT_STREQ(ModelData.centringLetter, "P");
    EXPECT_EQ(ModelData.spaceGroupNo, 14);
    ASSERT_EQ(ModelData.inputAtomCount, 3);
    const char* labels[3] = {"FE1", "O1", "C1"};
    const int types[3] = {26, 8, 6};
    for (int i = 0; i < 3; ++i) {
        EXPECT_STREQ(inputAtoms[i].label, labels[i]);
        EXPECT_EQ(inputAtoms[i].type, types[i]);
    }
    EXPECT_DOUBLE_EQ(inputAtoms[1].x, 0.25);
    EXPECT_DOUBLE_EQ(inputAtoms[1].z, 0.45);
    ASSERT_EQ(seen.size(), 3u);
    // A then B with "I": isotropic; A then A: none; A then B with "A": six values.
    EXPECT_EQ(seen[0].displacementKind, 10);
    EXPECT_DOUBLE_EQ(seen[0].isoDisplacement, 0.025);
    EXPECT_EQ(seen[1].displacementKind, -1);
    EXPECT_DOUBLE_EQ(seen[1].occupancy, 0.5);
    EXPECT_STREQ(seen[1].typeText, "O");
    EXPECT_EQ(seen[2].displacementKind, 8);
    const double u[6] = {0.01, 0.02, 0.03, 0.004, 0.005, 0.006};
    for (int i = 0; i < 6; ++i)
        EXPECT_DOUBLE_EQ(seen[2].anisoDisplacement[i], u[i]);
}

TEST_F(Gsas, FirstPhaseChosenAndChooserCancelled)
{
    gsasChosen = 1;
    ASSERT_TRUE(importpath(kGsas, fixture("gsas/two_phases.exp"))) << rec.Texts();
    ASSERT_EQ(ModelData.inputAtomCount, 2);
    EXPECT_STREQ(inputAtoms[0].label, "NA1");
    EXPECT_STREQ(inputAtoms[1].label, "CL1");
    EXPECT_NEAR(ModelData.cell[1], 4.1, 1e-12);
    EXPECT_EQ(ModelData.spaceGroupNo, 47);
    rec.log.clear();
    gsasChosen = 0;
    EXPECT_FALSE(importpath(kGsas, fixture("gsas/two_phases.exp")));
    EXPECT_TRUE(rec.log.empty()) << rec.Texts();
    EXPECT_EQ(importStream, nullptr);
}

TEST_F(Gsas, OnePhaseFileReadsEveryRecordWithoutTheChooser)
{
    ASSERT_TRUE(importpath(kGsas, fixture("gsas/one_phase.exp"))) << rec.Texts();
    EXPECT_EQ(chooserCalls, 0);
    EXPECT_STREQ(datasetname(1), "Spaced   name");
    EXPECT_STREQ(ModelData.title, "Spaced   name"); // kept as a data file keeps it
    EXPECT_GE(ModelData.inputAtomCapacity, 110);        // NATOM without a number
    ASSERT_EQ(ModelData.inputAtomCount, 2);
    EXPECT_STREQ(inputAtoms[1].label, "O1"); // the last atom, at the end of the file
    EXPECT_TRUE(rec.Saw("1 atom was passed over (an atom record short of its six fields), the "
                        "first in line 7"))
        << rec.Texts();
    EXPECT_EQ(ModelData.spaceGroupNo, 14);
}

TEST_F(Gsas, RecordsThatDoNotScanLeaveTheCellUnset)
{
    const std::string text = "CRS1    PNAM  x\nCRS1  ABC      5.0 6.0\nCRS1  ANGLES   90 90 90\n"
                             "CRS1  SG SYM  P 1\nCRS1  AT  1A  C  0.1 0.2 0.3 1.0 C1\n";
    ASSERT_TRUE(importtext(kGsas, text, "in.exp")) << rec.Texts();
    EXPECT_TRUE(rec.Saw("Unit-cell not found - Cartesian axes will be used")) << rec.Texts();
    ASSERT_EQ(ModelData.inputAtomCount, 1);
    EXPECT_STREQ(inputAtoms[0].label, "C1");
}

// Records as GSAS writes them: 80 columns and a CR LF line end, the occupancy (columns 53-62)
// right against the label (63-72), one short atom record. Every atom keeps its label and
// occupancy, and the message names the short record's own line.
TEST_F(Gsas, EightyColumnRecordsWithTheOccupancyAgainstTheLabel)
{
    auto record = [](std::string text) {
        text.resize(80, ' ');
        return text + "\r\n";
    };
    std::string text;
    for (const char* line :
         {"CRS1    PNAM  pbso4", "CRS1   NATOM    3",
          "CRS1  ABC     8.472792  5.393243  6.953462    Y    0",
          "CRS1  ANGLES   90.0000   90.0000   90.0000",
          "CRS1  AT  1A  PB         .187433   .250000   .167074  1.000000PB1        4 000",
          "CRS1  AT  1B   .022996                                                    I XU",
          "CRS1  AT  2A  O          .081047   .026986   .808873  0.500000E1         8 000",
          "CRS1  AT  3A  S          .066682   .250000", "CRS1  SG SYM  P n m a"})
        text += record(line);
    ASSERT_TRUE(importtext(kGsas, text, "pbso4.exp")) << rec.Texts();
    ASSERT_EQ(ModelData.inputAtomCount, 2) << rec.Texts();
    EXPECT_STREQ(inputAtoms[0].label, "PB1");
    EXPECT_STREQ(inputAtoms[1].label, "E1");
    EXPECT_EQ(inputAtoms[0].type, 82); // the element column, not the label
    EXPECT_EQ(inputAtoms[1].type, 8);
    ASSERT_EQ(seen.size(), 2u);
    EXPECT_DOUBLE_EQ(seen[0].occupancy, 1.0);
    EXPECT_EQ(seen[0].displacementKind, 10);
    EXPECT_DOUBLE_EQ(seen[0].isoDisplacement, 0.022996);
    EXPECT_DOUBLE_EQ(seen[1].occupancy, 0.5);
    EXPECT_DOUBLE_EQ(seen[1].z, 0.808873);
    EXPECT_TRUE(rec.Saw("1 atom was passed over (an atom record short of its six fields), the "
                        "first in line 8"))
        << rec.Texts();
    EXPECT_NEAR(ModelData.cell[0], 8.472792, 1e-12);
    EXPECT_EQ(ModelData.spaceGroupNo, 62);
}
