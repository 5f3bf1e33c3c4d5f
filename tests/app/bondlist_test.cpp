// The coordination list BONDS.KND: a body-centred cubic cell against its hand-derived shells,
// the sorted lists in single-atom and all-atom modes, screening by radii with the stored
// factor, the pair section, and the generated atoms left alone.
#include "app/bondlist.h"

#include "model/calc_fixture.h"
#include "support/pytool.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <sstream>

namespace {

// The fixture starts every test with radius screening off and angles off. Both distance limits are
// 3.2 and the angle limit is 1.8, so only the neighbour shells up to 3.2 are listed.
class BondList : public CalcDataSetTest {
protected:
    // Set by writebondlist to the path of the list it wrote; bondrows reads this file.
    std::string path;

    BondList()
    {
        AppState.epsilon = 1e-6;
        ModelDataBlock& m = ModelData;
        m.coordLimitCentral = 3.2;
        m.coordLimitLigand = 3.2;
        m.coordLimitAngles = 1.8;
        m.coordDoAngles = 0;
        m.coordUseRadii = 0;
        m.coordRadiiFactor = 1.3;
    }
    void bcc()
    {
        cell(3, 3, 3, 90, 90, 90);
        spacegroup("I m -3 m");
        addtype(26, 55.845);
        addatom("Fe", 26, 0, 0, 0);
    }
    // The rows of the sorted bond list: (count, distance).
    std::vector<std::pair<int, double>> bondrows() const
    {
        std::vector<std::pair<int, double>> rows;
        std::istringstream in(readfile(path));
        std::string line;
        // Skips everything up to the heading line; if the heading is missing, the stream ends and
        // no rows come back.
        while (std::getline(in, line) && line != "  Sorted bond list") {
        }
        std::getline(in, line); // the column heads
        // The rows end at the first blank line. Lines without five numbers are skipped, and only
        // the fourth and fifth fields are kept.
        while (std::getline(in, line) && !line.empty()) {
            int n, lo, hi, count;
            double d;
            if (std::sscanf(line.c_str(), "%d %d %d %d %lf", &n, &lo, &hi, &count, &d) == 5)
                rows.emplace_back(count, d);
        }
        return rows;
    }
};

TEST_F(BondList, BodyCentredCubicShells)
{
    bcc();
    const struct {
        const char* name;
        int central;
    } cases[] = {{"single atom", 1}, {"all atoms (multiplicity 2, counts halved)", -1}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_TRUE(writebondlist(c.central, path)) << messages.Texts();
        EXPECT_EQ(path, dir.file("BONDS.KND"));
        const auto rows = bondrows();
        ASSERT_EQ(rows.size(), 2u) << readfile(path);
        EXPECT_EQ(rows[0].first, 8);
        EXPECT_NEAR(rows[0].second, 1.5 * std::sqrt(3.0), 1e-5);
        EXPECT_EQ(rows[1].first, 6);
        EXPECT_NEAR(rows[1].second, 3.0, 1e-5);
        const std::string t = readfile(path);
        EXPECT_NE(t.find("\n Central:    1 Fe     - Type:  26 - Fr. Co.: 0.000000 0.000000 "
                         "0.000000 \n"),
                  std::string::npos)
            << t;
        // The first-shell distance 1.5 x sqrt 3, printed to five decimals.
        EXPECT_NE(t.find("   2.59808"), std::string::npos);
        // 8 + 6 neighbours of the two shells.
        EXPECT_NE(t.find("\n  Total:        14 \n"), std::string::npos) << t;
    }
}

TEST_F(BondList, ScreeningUsesTheStoredFactorAndSkipsTypesWithoutARecord)
{
    bcc();
    // The cut is 2 x 1.1 x factor. With 1.2 it is 2.64 and with 1.3 it is 2.86: only the 2.598
    // shell passes. With 1.4 it is 3.08, which adds the 3.0 shell. With 1.0 it is 2.2, which drops
    // both.
    atomTypes[0].radius = 1.1; // 2 x 1.1 x factor
    ModelData.coordUseRadii = 1;
    const struct {
        double factor;
        size_t rows;
    } cases[] = {{1.2, 1}, {1.3, 1}, {1.4, 2}, {1.0, 0}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.factor);
        ModelData.coordRadiiFactor = c.factor;
        ASSERT_TRUE(writebondlist(1, path));
        EXPECT_EQ(bondrows().size(), c.rows) << readfile(path);
    }
    atomTypes[0].type = 27; // the atom's type has no record now: nothing is screened
    ModelData.coordRadiiFactor = 1.0;
    ASSERT_TRUE(writebondlist(1, path));
    EXPECT_EQ(bondrows().size(), 2u);
}

TEST_F(BondList, MoleculePairsAndAnglesWithinTheirLimits)
{
    spacegroup("P 1");
    molecule();
    ModelData.coordDoAngles = 1;
    addtype(8, 15.995);
    addtype(1, 1.008);
    addatom("O", 8, 0, 0, 0);
    // Water with O-H 0.9572 and an H-O-H angle of 104.5 degrees. The H-H distance is 2 x 0.9572 x
    // sin 52.25 = 1.5137.
    addatom("H1", 1, 0.9572, 0, 0);
    addatom("H2", 1, 0.9572 * std::cos(104.5 * kPi / 180), 0.9572 * std::sin(104.5 * kPi / 180), 0);
    ASSERT_TRUE(writebondlist(1, path)) << messages.Texts();
    const std::string t = readfile(path);
    const auto rows = bondrows();
    // Central atom 1 is O: both H are at 0.9572, so there is one row with count 2.
    ASSERT_EQ(rows.size(), 1u) << t;
    EXPECT_EQ(rows[0].first, 2);
    EXPECT_NE(t.find("H2        1.51370    104.50000 \n"), std::string::npos) << t;
    EXPECT_NE(t.find("  1    8   1   1     1   104.500    1.51370    0.95720    0.95720 \n"),
              std::string::npos)
        << t;
}

// The neighbour distances of a monoclinic crystal equal those that gemmi's operators and cell
// give (tools/check_neighbours.py).
TEST_F(BondList, MonoclinicDistancesMatchGemmi)
{
    cell(5.1, 6.3, 7.2, 90, 103, 90);
    spacegroup("P 1 21/c 1");
    addtype(8, 15.995);
    addtype(14, 28.086);
    addatom("Si", 14, 0.1, 0.2, 0.3);
    addatom("O", 8, 0.35, 0.15, 0.45);
    addatom("O2", 8, -0.2, 0.6, 0.05);
    ModelData.coordLimitCentral = 4.0;
    for (int central = 1; central <= 3; ++central) {
        SCOPED_TRACE(central);
        ASSERT_TRUE(writebondlist(central, path)) << messages.Texts();
        std::vector<double> listed;
        std::istringstream in(readfile(path));
        std::string line;
        // Skips to the neighbour table heading and reads each neighbour's distance.
        while (std::getline(in, line) && line.find("  No.  Input") != 0) {
        }
        while (std::getline(in, line) && !line.empty()) {
            int n, input, type;
            char label[16];
            double d;
            if (std::sscanf(line.c_str(), "%d %d %d %15s %lf", &n, &input, &type, label, &d) == 5)
                listed.push_back(d);
        }
        std::sort(listed.begin(), listed.end());
        std::vector<std::string> arguments = {"5.1 6.3 7.2 90 103 90", "P 1 21/c 1",
                                              std::to_string(central), "4.0"};
        // Same cell, group, central atom, limit and fractional coordinates as above, passed to the
        // tool.
        for (const char* x : {"0.1", "0.2", "0.3", "0.35", "0.15", "0.45", "-0.2", "0.6", "0.05"})
            arguments.push_back(x);
        std::string printed;
        const int code = runtool("check_neighbours.py", arguments, printed);
        if (code == kToolSkipped)
            GTEST_SKIP() << "python3-gemmi is missing";
        ASSERT_EQ(code, 0) << printed;
        std::vector<double> reference;
        std::istringstream lines(printed);
        for (double d; lines >> d;)
            reference.push_back(d);
        ASSERT_EQ(listed.size(), reference.size()) << readfile(path);
        // More than three neighbours, so the comparison cannot pass on a near-empty list.
        ASSERT_GT(listed.size(), 3u);
        for (size_t k = 0; k < listed.size(); ++k)
            EXPECT_NEAR(listed[k], reference[k], 1e-5) << "neighbour " << k + 1;
    }
}

TEST_F(BondList, LeavesTheGeneratedAtomsAlone)
{
    bcc();
    // The counts are zeroed first, so any atoms generated by writebondlist would show here.
    ModelData.primaryAtomCount = 0;
    ModelData.secondaryAtomCount = 0;
    ASSERT_TRUE(writebondlist(-1, path));
    EXPECT_EQ(ModelData.primaryAtomCount, 0);
    EXPECT_EQ(ModelData.secondaryAtomCount, 0);
    EXPECT_EQ(inputAtoms[0].genCount, 0);
}

} // namespace
