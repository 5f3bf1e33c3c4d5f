// The frequency listing and the output headers: defaults, the displacement-parameter section,
// the header records of the spectrum and modes files, the frequency rows with observed values
// and deviations, isotope configurations, "Frequencies only", the spectrum-file mode records
// read back, and the listing leaving through one writer.
#include "solve/listfreq.h"

#include "solve_fixture.h"

#include <sys/types.h>

#include <cstdio>
#include <string>

namespace {

class FrequencyListing : public SolveFixture {
protected:
    // Mode K (1-based) of configuration c with its values; the order is set by the caller.
    static void mode(int c, int32_t K, double freq, double obs, const char* label, int species = 1)
    {
        // Each per-configuration array is indexed [c][K - 1], while the label and species arrays
        // have no configuration index, so calling threemodes for configuration 1 rewrites the same
        // labels. The intensities grow with K so a row shows which mode it came from: K = 3 gives
        // IR 4.5 and Raman 0.75.
        ModelDataBlock& m = ModelData;
        m.modeFreq[c][K - 1] = freq;
        m.modeObsFreq[c][K - 1] = obs;
        // A size of 6 keeps at most five characters plus the terminator; the four-character labels
        // used here fit.
        std::snprintf(m.modeSpeciesLabel[K - 1], 6, "%s", label);
        m.modeSpecies[K - 1] = species;
        m.modeIrIntensity[c][K - 1] = 1.5 * K;
        m.modeRamanIntensity[c][K - 1] = 0.25 * K;
        m.modeDepolRatio[c][K - 1] = 0.5;
    }
    static void threemodes(int c = 0)
    {
        ModelDataBlock& m = ModelData;
        m.modeCount = 3;
        mode(c, 1, 1500.0, 1490.0, " A1 ");
        // An observed value of 0.1 lists a delta of 0.0 and no dIsoO, so the tests use it as an
        // unobserved mode.
        mode(c, 2, 800.0, 0.1, " A1 ");
        mode(c, 3, 1200.0, 1215.5, " B2 ", 2);
        m.species[0].representationDim = 1;
        m.species[1].representationDim = 2;
        // modeOrder holds the 1-based modes in listing order, so rows come out as 1500, 1200, 800
        // cm-1, and row 2 is mode 3 (B2, species 2).
        const int32_t order[3] = {1, 3, 2};
        std::memcpy(m.modeOrder[c], order, sizeof order);
    }
    // Two observed frequencies deviate, both in configuration 1.
    static void deviationsofconfig1()
    {
        ModelDataBlock& m = ModelData;
        // 340.25 is 10² + 15.5² from the two deviating modes, so the table of spectra lists 340.25
        // / 2 = 170.125 for configuration 1.
        m.devCount = 2;
        m.devCountByConfig[0] = 2;
        m.devSqSumByConfig[0] = 340.25;
        m.devSum = m.devSqSum = 1;
    }
};

TEST_F(FrequencyListing, HeadersSupplyDefaultsAndWriteTheDisplacementSection)
{
    // Each case gives the two Raman factors, the values the headers are expected to leave, and the
    // displacement kind and energy normalization with the lines they should produce.
    struct Case {
        const char* name;
        double ramanA, ramanB;
        double expectA, expectB;
        int kind;
        int norm;
        const char* kindLine;
        const char* normLine;
    };
    // Both factors 0 become 45 and 0.3; when only one of them is 0, both are kept as given.
    const Case cases[] = {
        {"both Raman factors 0", 0, 0, 45.0, 0.3, 0, 0,
         "  Displacements are actual atomic motions\n", "  Normalize energy to 100 atoms \n"},
        {"one factor 0 stays", 0, 2.0, 0.0, 2.0, 1, 1,
         "  Displacements are mass-weighted normal coordinates\n",
         "  Normalize energy to molecule or unit cell \n"},
        {"raw eigenvectors", 10, 1, 10, 1, 2, 1, "  Displacements are raw eigenvectors\n",
         "  Normalize energy to molecule or unit cell \n"},
        {"other kind: no line", 10, 1, 10, 1, 7, 1, nullptr, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ModelDataBlock& m = ModelData;
        // Reopening the listing for writing empties it, so listing() returns only the output of
        // this case.
        std::freopen(dir.file("test.knd").c_str(), "w+", m.listingFile);
        m.ramanFactorA = c.ramanA;
        m.ramanFactorB = c.ramanB;
        m.displacementKind = c.kind;
        m.energyNormalization = c.norm;
        // Zeroing these four fields shows that writeoutputheaders supplies 10, 25, 1 and 1 in
        // their place.
        m.specLineWidthIr = m.specLineWidthRaman = m.specMinTransIr = m.dispScale = 0;
        // A stale observed frequency is planted to show that the headers clear it to 0.
        m.modeObsFreq[0][4] = 123.0;
        writeoutputheaders();
        EXPECT_EQ(m.ramanFactorA, c.expectA);
        EXPECT_EQ(m.ramanFactorB, c.expectB);
        EXPECT_EQ(m.specLineWidthRaman, 10.0);
        EXPECT_EQ(m.specLineWidthIr, 25.0);
        EXPECT_EQ(m.specMinTransIr, 1.0);
        EXPECT_EQ(m.dispScale, 1.0);
        EXPECT_EQ(m.modeObsFreq[0][4], 0.0);
        const std::string t = listing();
        // The expected section is this heading, then the normalization line, the factor line and
        // the kind line, in that order.
        const std::string head = "\n------------------------------------ \n\n  Atomic Displacement "
                                 "Parameters\n\n";
        if (c.kindLine != nullptr) {
            EXPECT_EQ(t,
                      head + c.normLine + "  Atomic displacement factor:    1.00 \n" + c.kindLine);
        } else {
            // Kind 7 has no matching text, so the test only checks that no kind line appears.
            EXPECT_EQ(t.find("Displacements are"), std::string::npos);
        }
    }
}

TEST_F(FrequencyListing, SpectrumAndModesFileHeaderRecords)
{
    ModelDataBlock& m = ModelData;
    m.spectrumFileOn = m.motionFileOn = 1;
    m.specPlotFile = std::fopen(dir.file("test.spc").c_str(), "w+");
    m.modesFile = std::fopen(dir.file("test.mot").c_str(), "w+");
    m.primaryAtomCount = 2;
    m.secondaryAtomCount = 1;
    m.bondCoordCount = 1;
    m.atomTypeCount = 0;
    m.autoBondCount = 25;
    m.specHScale = 2.0;
    m.specLowLimit = 100, m.specHighLimit = 4000;
    m.specMaxIntIr = 5, m.specMaxIntRaman = 6;
    m.useLattice[2] = 1;
    for (int i = 0; i < 3; ++i) {
        // The cell is diagonal 5, 6, 7, so the atoms at x = 2.5 and 7.5 appear in the modes file
        // as fractions 0.5 and 1.5.
        m.cellMatrix[i][i] = 5.0 + i;
        m.reciprocalMatrix[i][i] = 1.0 / (5.0 + i);
    }
    block(m.iprim, 1);
    m.iprim[0] = 2;
    ASSERT_TRUE(growrecords(genat, m.genatCapacity, 3));
    ASSERT_TRUE(growrecords(totco, m.totcoCapacity, 1));
    genat[0] = GeneratedAtom{{0, 0, 0}, {}, 8, 1, 1, "O1"};
    genat[1] = GeneratedAtom{{2.5, 0, 0}, {}, 14, 2, 2, "Si1"};
    genat[2] = GeneratedAtom{{7.5, 0, 0}, {}, 14, 2, 2, "Si1"};
    totco[0].fcon = 1;
    totco[0].atoms[0] = 1;
    totco[0].atoms[1] = 3;
    totco[0].atoms[2] = 3;
    writeoutputheaders();
    std::fflush(m.specPlotFile);
    std::fflush(m.modesFile);
    // The third record holds the IR width 25, Raman width 10, minimum transmission 1 and
    // specHScale 2. The fourth holds the limits 100 and 4000 and the maximum intensities 5 and 6.
    EXPECT_EQ(readfile(dir.file("test.spc")),
              "    1    1    3    0    0    0    0    0\n    0    0\n\n    0    0\n\n"
              "   2.500e+01   1.000e+01   1.000e+00   2.000e+00   0.000e+00   0.000e+00\n"
              "   1.000e+02   4.000e+03   5.000e+00   6.000e+00   0.000e+00   0.000e+00\n");
    // No atom types: the count stands alone and the bond count follows on its line; 25 bond
    // values: 23 beside the count, then 2.
    std::string bonds = "  25";
    // With autoBondCount 25, the first line holds the count and 23 values, and the last 2 values
    // go on the next line.
    for (int i = 0; i < 23; ++i)
        bonds += "  1";
    bonds += "\n  1  1\n";
    EXPECT_EQ(readfile(dir.file("test.mot")),
              "    2    1    1    3    0    0    0    0    0\n   0.500 100.000\n  1  1  1\n   0" +
                  bonds +
                  "0\n0    0.00 0    0.00 0    0.00 0    0.00 0    0.00 0    0.00\n"
                  "    0     0     1\n"
                  "  5.00000e+00   0.00000e+00   0.00000e+00\n"
                  "  0.00000e+00   6.00000e+00   0.00000e+00\n"
                  "  0.00000e+00   0.00000e+00   7.00000e+00\n"
                  "    2\n"
                  "    1    8       0.00000       0.00000       0.00000  O1    \n"
                  "    2   14       0.50000       0.00000       0.00000  Si1   \n"
                  "    3   14       1.50000       0.00000       0.00000  Si1   \n"
                  "    1    1    1    3    3\n");
}

TEST_F(FrequencyListing, ModesFileOfOneAtomHasNoDegreeOfFreedomLine)
{
    ModelDataBlock& m = ModelData;
    m.motionFileOn = 1;
    m.modesFile = std::fopen(dir.file("test.mot").c_str(), "w+");
    m.primaryAtomCount = 1;
    m.atomTypeCount = 1;
    ASSERT_TRUE(growrecords(genat, m.genatCapacity, 1));
    writeoutputheaders();
    std::fflush(m.modesFile);
    const std::string t = readfile(dir.file("test.mot"));
    // Only the first 75 characters are compared: the count record, the scale record, the short
    // type record and the start of the next one.
    EXPECT_EQ(t.substr(0, 75),
              "    1    0    0    0    0    0    0    0    0\n   0.500 100.000\n   1  4\n   0")
        << t;
}

// The summary values follow from the sums set below. 340.25 / 2 = 170.12, 25.5 / 2 = 12.75, and
// (0.006711 + 0.012752) / 2 × 100 = 0.97 percent.
TEST_F(FrequencyListing, RowsInListingOrderWithObservedAndDeviations)
{
    ModelDataBlock& m = ModelData;
    threemodes();
    m.devCount = 2;
    m.devSum = 25.5;
    m.devRelSum = 10.0 / 1490.0 + 15.5 / 1215.5;
    m.devSqSum = 100.0 + 15.5 * 15.5;
    listfrequencies();
    const std::string t = listing();
    EXPECT_EQ(
        t, "\n------------------------------------\n\n     List of Frequencies\n\n Freq:  Calc.    "
           "Obs.   Delta   Spc. Deg.  IR-Int.   R-Int.    Depol\n\n"
           "    1  1500.0  1490.0     10.0   A1  1     1.5e+00   2.5e-01   5.0e-01\n"
           "    2  1200.0  1215.5    -15.5   B2  2     4.5e+00   7.5e-01   5.0e-01\n"
           "    3   800.0     0.1      0.0   A1  1     3.0e+00   5.0e-01   5.0e-01\n"
           "\n------------------------------------\n"
           "\n Frequencies - Av Sq Dev:  170.12  N-obs.:   2  Av Dev:   12.75  Percent:   0.97  \n"
           "\n------------------------------------\n");
    // With one configuration, the listing leaves currentIsoConfig at 0.
    EXPECT_EQ(m.currentIsoConfig, 0);
}

TEST_F(FrequencyListing, FrequenciesOnlyShowsNoIntensitiesAndKeepsThem)
{
    ModelDataBlock& m = ModelData;
    threemodes();
    // Here the intensities and depolarization ratios are overwritten in ModelData itself (0, 0 and
    // 0.75), not only left out of the printed rows.
    m.frequenciesOnly = 1;
    listfrequencies();
    EXPECT_NE(listing().find(
                  "    1  1500.0  1490.0     10.0   A1  1     0.0e+00   0.0e+00   7.5e-01\n"),
              std::string::npos)
        << listing();
    for (int k = 0; k < 3; ++k) {
        EXPECT_EQ(m.modeIrIntensity[0][k], 0.0);
        EXPECT_EQ(m.modeRamanIntensity[0][k], 0.0);
        EXPECT_EQ(m.modeDepolRatio[0][k], 0.75);
    }
}

TEST_F(FrequencyListing, IsotopeConfigurationsAndTheTableOfSpectra)
{
    ModelDataBlock& m = ModelData;
    m.isoConfigCount = 2;
    threemodes(0);
    threemodes(1);
    // Only mode 1 of configuration 2 differs, which gives dIsoC 1480 − 1500 = −20 and dIsoO 1470 −
    // 1490 = −20 on its row.
    m.modeFreq[1][0] = 1480.0;
    m.modeObsFreq[1][0] = 1470.0;
    block(m.matchedRefMode, 15);
    // matchedRefMode is indexed by the zero-based mode and holds the zero-based configuration-1
    // mode, listed one higher in the Main column: mode 2 (index 1, value 1) shows Main 2.
    m.matchedRefMode[0] = 0;
    m.matchedRefMode[1] = 1;
    m.matchedRefMode[2] = 2;
    m.isoPairCount[0] = 1;
    m.isoAtomType[0][0] = 8;
    // The mass 17.999 is printed rounded as 18.00 in the configuration heading.
    m.isoMass[0][0] = 17.999;
    deviationsofconfig1();
    listfrequencies();
    const std::string t = listing();
    EXPECT_NE(
        t.find("     Isotope Configuration 2: substitute weight   18.00 for atom type 8\n"
               "     List of Frequencies for Isotope Configuration 2\n\n Freq:  Calc.    Obs.    "
               "Delta    Main   dIsoC    dIsoO  Spc. Deg.  IR-Int.   R-Int.    Depol\n\n"
               "    1  1480.0  1470.0     10.0      1    -20.0    -20.0   A1  1 "),
        std::string::npos)
        << t;
    EXPECT_NE(t.find("    3   800.0     0.1      0.0      2      0.0      0.0   A1  1 "),
              std::string::npos)
        << "observed 0.1 counts as none: no dIsoO";
    EXPECT_NE(
        t.find("\n Contributions from individual spectra - average squared deviations and number "
               "of observations\n\n      Frequencies\n Iso    Freq    N\n\n"
               " 1 170.125000    2 \n 2    -         -  \n"),
        std::string::npos)
        << t;
    // An analytical refinement lists configuration 1 only.
    std::freopen(dir.file("test.knd").c_str(), "w+", m.listingFile);
    // refineMode 1 is the analytical refinement, which drops configuration 2 from the listing.
    m.refineMode = 1;
    listfrequencies();
    EXPECT_EQ(listing().find("Isotope Configuration 2"), std::string::npos);
}

TEST_F(FrequencyListing, NrvsFactorsForTheFirstConfigurationWithTheirSums)
{
    ModelDataBlock& m = ModelData;
    m.isoConfigCount = 2;
    threemodes(0);
    threemodes(1);
    m.nrvsEnabled = 1;
    m.nrvsActiveAtomCount = 2;
    for (int k = 0; k < 3; ++k)
        for (int j = 0; j < 4; ++j)
            m.modeNrvsFactor[0][4 * k + j] = 0.1 * (k + 1) + 0.01 * j;
    m.refineMode = 3;
    nrvsParams.useFrequencies = 0;
    nrvsParams.avgSqDev = 0.5;
    nrvsParams.obsCount = 12;
    listfrequencies();
    const std::string t = listing();
    EXPECT_NE(t.find("     List of Frequencies and NRVS Factors\n\n Freq:  Calc.    Obs.   Delta   "
                     "Spc. Deg.  NRVS Av.   x      y      z \n\n"
                     "    1  1500.0  1490.0     10.0   A1  1       0.100  0.110  0.120  0.130\n"
                     "    2  1200.0  1215.5    -15.5   B2  2       0.300  0.310  0.320  0.330\n"),
              std::string::npos)
        << t;
    // The sums over the three modes are divided by the two active atoms: average (0.1 + 0.2 + 0.3)
    // / 2 = 0.300, x (0.11 + 0.21 + 0.31) / 2 = 0.315.
    EXPECT_NE(t.find(
                  "\n Sum of NRVS factors per active atom - Average:  0.300  x:  0.315  y:  0.330  "
                  "z:  0.345\n Observed area:   0.000\n"),
              std::string::npos)
        << t;
    // The first and last occurrence being the same shows the NRVS heading appears exactly once.
    EXPECT_EQ(t.find("NRVS Factors"), t.rfind("NRVS Factors")) << "configuration 1 only";
    EXPECT_NE(t.find("\n NRVS - Average squared intensity deviation: 0.5   N-obs.:  12\n"),
              std::string::npos)
        << t;
}

TEST_F(FrequencyListing, SpectrumFileModeRecordsReadBack)
{
    ModelDataBlock& m = ModelData;
    threemodes();
    m.spectrumFileOn = 1;
    m.specPlotFile = std::fopen(dir.file("test.spc").c_str(), "w+");
    for (int i = 0; i < 6; ++i)
        m.modePolTensor[0][6 * 2 + i] = 0.5 + i; // mode 3
    for (int i = 0; i < 3; ++i)
        m.modeDipoleComps[0][3 * 2 + i] = -1.0 - i;
    listfrequencies();
    std::rewind(m.specPlotFile);
    struct Record {
        int mode, species;
        char label[5];
        double v[4], pol[6], dip[3];
    };
    std::vector<Record> read;
    char line[256];
    while (std::fgets(line, sizeof line, m.specPlotFile) != nullptr) {
        Record r{};
        // The first line of a record is 12 fixed characters, four 13-character values and a
        // newline: 65 characters.
        ASSERT_EQ(std::strlen(line), 12u + 4 * 13 + 1) << line;
        ASSERT_EQ(std::sscanf(line, "%4d", &r.mode), 1);
        // The label sits in columns 4 to 7 with no separator, so it is copied as bytes; the zeroed
        // Record supplies its terminator.
        std::memcpy(r.label, line + 4, 4);
        ASSERT_EQ(std::sscanf(line + 8, "%4d%lf%lf%lf%lf", &r.species, &r.v[0], &r.v[1], &r.v[2],
                              &r.v[3]),
                  5);
        ASSERT_NE(std::fgets(line, sizeof line, m.specPlotFile), nullptr);
        ASSERT_EQ(std::sscanf(line, "%lf%lf%lf%lf%lf%lf", &r.pol[0], &r.pol[1], &r.pol[2],
                              &r.pol[3], &r.pol[4], &r.pol[5]),
                  6);
        ASSERT_NE(std::fgets(line, sizeof line, m.specPlotFile), nullptr);
        ASSERT_EQ(std::sscanf(line, "%lf%lf%lf", &r.dip[0], &r.dip[1], &r.dip[2]), 3);
        read.push_back(r);
    }
    ASSERT_EQ(read.size(), 3u);
    EXPECT_EQ(read[0].mode, 1);
    // Records follow modeOrder, so the second record is mode 3, with frequency 1200, IR 4.5, Raman
    // 0.75 and depolarization 0.5.
    EXPECT_EQ(read[1].mode, 3) << "listing order";
    EXPECT_STREQ(read[1].label, " B2 ");
    EXPECT_EQ(read[1].species, 2);
    EXPECT_DOUBLE_EQ(read[1].v[0], 1200.0);
    EXPECT_DOUBLE_EQ(read[1].v[1], 4.5);
    EXPECT_DOUBLE_EQ(read[1].v[2], 0.75);
    EXPECT_DOUBLE_EQ(read[1].v[3], 0.5);
    EXPECT_DOUBLE_EQ(read[1].pol[5], 5.5);
    EXPECT_DOUBLE_EQ(read[1].dip[2], -3.0);
    EXPECT_DOUBLE_EQ(read[2].pol[0], 0.0);
}

TEST_F(FrequencyListing, LeavesThroughOneWriterInOnePiece)
{
    // Every section of the listing (both configurations, the NRVS factors, the summaries)
    // goes to a stream without a buffer of its own that counts the writes reaching it: a
    // listing far below the writer's 64 KB arrives in one write, so that no piece of it took
    // another way to the file (where it could land out of order).
    ModelDataBlock& m = ModelData;
    m.isoConfigCount = 2;
    threemodes(0);
    threemodes(1);
    block(m.matchedRefMode, 15);
    m.nrvsEnabled = 1;
    m.nrvsActiveAtomCount = 2;
    m.refineMode = 3;
    m.nrvsRefineOrientations = 0;
    deviationsofconfig1();
    listfrequencies();
    const std::string plain = listing();
    ASSERT_NE(plain.find("NRVS Factors"), std::string::npos) << plain;
    ASSERT_NE(plain.find("Isotope Configuration 2"), std::string::npos) << plain;
    ASSERT_NE(plain.find("Contributions from individual spectra"), std::string::npos) << plain;

    struct Counted {
        std::string text;
        int writes = 0;
    } counted;
    cookie_io_functions_t io{};
    // The lambda captures nothing, so it converts to the plain function pointer that
    // cookie_io_functions_t needs.
    io.write = [](void* cookie, const char* data, size_t size) -> ssize_t {
        Counted& c = *static_cast<Counted*>(cookie);
        c.text.append(data, size);
        ++c.writes;
        return static_cast<ssize_t>(size);
    };
    FILE* stream = fopencookie(&counted, "w", io);
    ASSERT_NE(stream, nullptr);
    // Turning off stdio buffering makes every write the listing code issues reach the counting
    // function on its own.
    ASSERT_EQ(std::setvbuf(stream, nullptr, _IONBF, 0), 0);
    FILE* const file = m.listingFile;
    // The stream is swapped in only for this second run and restored before it is closed, so later
    // fixture code never sees a closed stream.
    m.listingFile = stream;
    listfrequencies();
    m.listingFile = file;
    std::fclose(stream);
    EXPECT_EQ(counted.writes, 1);
    // Matching the text of the first run shows the single write carried the whole listing,
    // unchanged.
    EXPECT_EQ(counted.text, plain);
}

} // namespace
