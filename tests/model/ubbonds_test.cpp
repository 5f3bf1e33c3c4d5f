// Urey-Bradley set-up: the centre and ligand-ligand coordinates of a tetrahedron with their
// sine and cosine factors, the count checks with their lines and message, the d-factors, the
// polyhedron's distance limit, straight angles, crowded centres and the listing rows.
#include "ub_fixture.h"

#include "model/ubbonds.h"

#include <cmath>

namespace {

// Tests the Urey-Bradley set-up that runs inside the fixture's tableandlocate. From the T-X bonds
// and X-T-X angles it builds a centre record and appends ligand-ligand coordinates after the
// angles, along with their cosine and sine coefficients and d-factors. It also checks the count
// comparisons, which write listing lines and log one aborted message, kept here as kAborted. Each
// test places a centre and its ligands, adds the bond and angle specifications, one polyhedron and
// one U-B bond, and then reads ModelData, ubAtoms, totco, messages and the listing text.
constexpr const char* kAborted = "UB Calculation aborted because of mismatch in valence bonds or "
                                 "angles and U-B coordination number";

class UbBonds : public UbCentreTest {};

TEST_F(UbBonds, RegularTetrahedronGivesOneCentreWithSixLigandBonds)
{
    const double r = 1.55;
    tetrahedron(r);
    valencefield();
    polyhedron(4, 0.1);
    ubbond(0.2, 0.0);
    ASSERT_TRUE(tableandlocate()) << messages.Texts();
    const ModelDataBlock& m = ModelData;
    ASSERT_EQ(m.ubAtomCount, 1);
    EXPECT_EQ(m.ubBondCoordCount, 6);
    // The ligand-ligand coordinates follow the angles directly and end the coordinate list.
    EXPECT_EQ(m.firstUbBondCoord, m.lastAngleCoord + 1);
    EXPECT_EQ(m.lastUbBondCoord, m.totcoCount);
    EXPECT_EQ(ubPolyhedra[0].found, 1);
    // Four ligands give 4·3/2 = 6 ligand pairs.
    EXPECT_EQ(ubBonds[0].found, 6);
    EXPECT_TRUE(messages.log.empty()) << messages.Texts();
    const std::string text = listing();
    EXPECT_EQ(text.find("Warning"), std::string::npos) << text;
    EXPECT_EQ(text.find("Error"), std::string::npos) << text;

    // Hand values of the regular tetrahedron: cos = -1/3, q = r sqrt(8/3).
    const double cosine = -1.0 / 3.0, sine = std::sqrt(8.0) / 3.0, q = r * std::sqrt(8.0 / 3.0);
    const UbCentre& u = ubAtoms[0];
    EXPECT_EQ(u.centralAtom, 1);
    EXPECT_EQ(u.ligandCount, 4);
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(totco[u.bondCoord[i] - 1].ubUsed, 1);
        for (int j = 0; j < 4; ++j) {
            SCOPED_TRACE(testing::Message() << "pair " << i + 1 << ", " << j + 1);
            if (i == j) {
                // A ligand has no angle with itself.
                EXPECT_EQ(u.angleCoord[j][i], 0);
                continue;
            }
            ASSERT_GT(u.ubBondCoord[j][i], 0);
            EXPECT_EQ(u.ubBondCoord[j][i], u.ubBondCoord[i][j]);
            EXPECT_EQ(totco[u.angleCoord[j][i] - 1].ubUsed, 1);
            const InternalCoord& c = totco[u.ubBondCoord[j][i] - 1];
            EXPECT_NEAR(c.value, q, 1e-9);
            // Its force-constant number follows every valence one.
            EXPECT_EQ(c.fcon, m.valenceFconCount + 1);
            EXPECT_DOUBLE_EQ(c.forceScale, 1.0);
            EXPECT_EQ(c.atoms[0], 0);
            EXPECT_NEAR(u.rootLengths[j][i], r, 1e-9);
            // 1e-7: the data set's degree-to-radian factor carries pi to ten places.
            EXPECT_NEAR(u.cosCoef[j][i], (r - r * cosine) / q, 1e-7);
            EXPECT_NEAR(u.sinCoef[j][i], r * sine / q, 1e-7);
        }
    }
}

TEST_F(UbBonds, ThreeBondsForFourCoordinationAbortWithTheCountLines)
{
    // The fourth ligand lies beyond the polyhedron's own limit of 1.6 Angstrom (the bond
    // search still finds it), so only three T-X bonds are taken.
    const double s = 1.0 / std::sqrt(3.0);
    ModelDataBlock& m = ModelData;
    placeatoms({{kCentre, 0, 0, 0},
                {kLigand, 1.55 * s, 1.55 * s, 1.55 * s},
                {kLigand, 1.55 * s, -1.55 * s, -1.55 * s},
                {kLigand, -1.55 * s, 1.55 * s, -1.55 * s},
                {kLigand, -1.7 * s, -1.7 * s, 1.7 * s}});
    // The bond search reaches 1.8, so the ligand at 1.7 is bonded, but the polyhedron's limit of
    // 1.6 keeps it out of the centre.
    valencefield(1.8);
    polyhedron(4, 0.1, 1.6);
    ubbond(0.2, 0.0);
    ASSERT_TRUE(tableandlocate()) << messages.Texts();
    EXPECT_EQ(m.bondCoordCount, 4);
    // The long bond is the fourth bond coordinate.
    EXPECT_EQ(totco[3].ubUsed, 0) << "the long bond is no T-X bond";
    ASSERT_EQ(messages.log.size(), 1u) << messages.Texts();
    EXPECT_EQ(messages.log[0].text, kAborted);
    EXPECT_EQ(messages.log[0].caption, "Error");
    const std::string text = listing();
    for (const char* line :
         {"\n *** Error:   3 T-X BONDS FOUND FOR  4 COOR. ATOM    1 ***\n",
          "\n *** Warning:   3 X-T-X ANGLES FOUND FOR  4 COOR. ATOM    1 -    6 expected***\n",
          "\n *** Warning:   3 X-X BONDS FOUND FOR  4 COOR. ATOM    1  -    6 expected***\n",
          "\n\n  ** UB Calculation aborted because of mismatch in valence bonds or angles and U-B "
          "coordination number\n"})
        EXPECT_NE(text.find(line), std::string::npos) << line << "\nin\n" << text;
    EXPECT_EQ(m.ubBondCoordCount, 3) << "what was made stays";
}

TEST_F(UbBonds, CentreWithoutBondsStillGetsItsRecordAndTheError)
{
    // The ligand at 3.0 is beyond the bond limit of 1.6, so the centre has no bonds. The expected
    // angle count 2·1/2 = 1 appears in the warning below.
    placeatoms({{kCentre, 0, 0, 0}, {kLigand, 3.0, 0, 0}});
    valencefield();
    polyhedron(2, 0.0);
    ubbond(0.2, 0.0);
    ASSERT_TRUE(tableandlocate());
    EXPECT_EQ(ModelData.ubAtomCount, 1);
    EXPECT_TRUE(messages.Saw(kAborted));
    const std::string text = listing();
    EXPECT_NE(text.find("*** Error:   0 T-X BONDS FOUND FOR  2 COOR. ATOM    1 ***"),
              std::string::npos)
        << text;
    EXPECT_NE(text.find("Warning:   0 X-T-X ANGLES FOUND FOR  2 COOR. ATOM    1 -    1"),
              std::string::npos)
        << text;
}

struct DFactorCase {
    const char* name;
    int32_t mode;
    double d0;
};

class UbDFactors : public UbBonds, public ::testing::WithParamInterface<DFactorCase> {};

// A flattened tetrahedron has two ligand distances; mode 1 scales by the mean located
// distance, mode 2 by the fixed d0, mode 0 not at all, each to the power 9.
TEST_P(UbDFactors, ScaleEachLigandBondByItsDistance)
{
    const DFactorCase& c = GetParam();
    // With z = ±0.4 the ligand pairs fall into two distances, so the mean differs from each single
    // distance.
    const double s = 1.0 / std::sqrt(3.0), z = 0.4;
    centre(1.55, {{s, s, z}, {s, -s, -z}, {-s, s, -z}, {-s, -s, z}});
    valencefield();
    polyhedron(4, 0.0);
    UbBondSpec& b = ubbond(0.2, 0.0);
    b.dFactorMode = c.mode;
    b.d0 = c.d0;
    ASSERT_TRUE(tableandlocate());
    const ModelDataBlock& m = ModelData;
    ASSERT_EQ(m.ubBondCoordCount, 6);
    double sum = 0.0;
    for (int32_t n = m.firstUbBondCoord; n <= m.lastUbBondCoord; ++n)
        sum += totco[n - 1].value;
    const double mean = sum / 6.0;
    // The test expects the mean in mode 1 and the plain sum of the six distances in the other
    // modes.
    EXPECT_NEAR(ubBonds[0].meanLength, c.mode == 1 ? mean : sum, 1e-12);
    for (int32_t n = m.firstUbBondCoord; n <= m.lastUbBondCoord; ++n) {
        const double q = totco[n - 1].value;
        // Mode 0 gives 1. Otherwise the factor is (reference / q)⁹, where the 9 is the exponent
        // set by ubbond. A bond longer than its reference therefore gets a factor below 1.
        const double want = c.mode == 0 ? 1.0 : std::pow((c.mode == 1 ? mean : c.d0) / q, 9);
        EXPECT_NEAR(totco[n - 1].forceScale, want, 1e-12) << "coordinate " << n;
    }
}

INSTANTIATE_TEST_SUITE_P(Modes, UbDFactors,
                         ::testing::Values(DFactorCase{"Off", 0, 1.5}, DFactorCase{"Mean", 1, 1.5},
                                           DFactorCase{"Fixed", 2, 2.6}),
                         [](const auto& row) { return std::string(row.param.name); });

TEST_F(UbBonds, BondAtTheMeanDistanceGetsFactorOne)
{
    tetrahedron();
    valencefield();
    polyhedron(4, 0.0);
    // All six distances of a regular tetrahedron equal their mean, so (mean/q)⁹ = 1.
    ubbond(0.2, 0.0).dFactorMode = 1;
    ASSERT_TRUE(tableandlocate());
    for (int32_t n = ModelData.firstUbBondCoord; n <= ModelData.lastUbBondCoord; ++n)
        EXPECT_NEAR(totco[n - 1].forceScale, 1.0, 1e-12);
}

// The straight X-T-X angles of an octahedron have no ligand-ligand factors: each is left out
// with a line naming it and the centre; the twelve others make a complete centre.
TEST_F(UbBonds, StraightAnglesStayOutOfThePolyhedron)
{
    octahedron();
    valencefield();
    polyhedron(6, 0.1);
    ubbond(0.2, 0.0);
    ASSERT_TRUE(tableandlocate());
    const ModelDataBlock& m = ModelData;
    EXPECT_TRUE(messages.log.empty()) << messages.Texts();
    // Six ligands give 6·5/2 = 15 angles. The three trans pairs are straight, which leaves 12
    // ligand-ligand coordinates.
    EXPECT_EQ(m.angleCoordCount, 15);
    EXPECT_EQ(m.ubBondCoordCount, 12);
    const std::string text = listing();
    int straight = 0;
    for (int32_t n = m.firstAngleCoord; n <= m.lastAngleCoord; ++n) {
        if (std::fabs(totco[n - 1].value - 180.0) > 1e-6)
            continue;
        ++straight;
        EXPECT_EQ(totco[n - 1].ubUsed, 0);
        const std::string line = "\n *** Warning: angle " + std::to_string(n) +
                                 " at central atom 1 is straight - not taken into the U-B "
                                 "polyhedron\n";
        EXPECT_NE(text.find(line), std::string::npos) << line << "\nin\n" << text;
    }
    EXPECT_EQ(straight, 3);
    // No count line is written for this centre.
    EXPECT_EQ(text.find("X-T-X ANGLES FOUND"), std::string::npos) << text;
}

// Out-of-plane angle coordinates carry the value 180: none joins the polyhedron, each is named,
// and the angle count of the centre is reported short (the bonds still match).
TEST_F(UbBonds, OutOfPlaneAnglesStayOutOfThePolyhedron)
{
    tetrahedron();
    autobond({{kCentre, kLigand}}, 1.6, 0, 0.0);
    autoangle({{kCentre, kLigand, kLigand}}, 1.6, 1.6, 1);
    polyhedron(4, 0.1);
    ubbond(0.2, 0.0);
    ASSERT_TRUE(tableandlocate());
    const ModelDataBlock& m = ModelData;
    EXPECT_TRUE(messages.log.empty()) << messages.Texts();
    EXPECT_EQ(m.angleCoordCount, 6);
    // With no angle taken, no ligand-ligand coordinate is made.
    EXPECT_EQ(m.ubBondCoordCount, 0);
    const std::string text = listing();
    for (int32_t n = m.firstAngleCoord; n <= m.lastAngleCoord; ++n) {
        EXPECT_EQ(totco[n - 1].ubUsed, 0);
        EXPECT_NE(text.find(" *** Warning: angle " + std::to_string(n) +
                            " at central atom 1 is "
                            "straight"),
                  std::string::npos)
            << n;
    }
    EXPECT_NE(text.find("\n *** Warning:   0 X-T-X ANGLES FOUND FOR  4 COOR. ATOM    1 -    6 "
                        "expected***\n"),
              std::string::npos)
        << text;
}

struct CrowdCase {
    const char* name;
    int32_t cn;
    int32_t ligands;
    const char* line;
};

class UbCrowded : public UbBonds, public ::testing::WithParamInterface<CrowdCase> {};

// A centre record holds eight ligands: more, asked for or found, is an error and a mismatch.
TEST_P(UbCrowded, MoreThanEightLigandsIsAMismatch)
{
    const CrowdCase& c = GetParam();
    std::vector<std::array<double, 3>> directions;
    for (int k = 0; k < c.ligands; ++k) {
        // The ligands sit evenly round a circle with z alternating ±0.3. At r = 1.5 each one lies
        // 1.5·√1.09 ≈ 1.566 from the centre, inside the bond limit of 1.6, so all of them are
        // bonded.
        const double phi = 2.0 * kPi * k / c.ligands;
        directions.push_back({std::cos(phi), std::sin(phi), k % 2 ? 0.3 : -0.3});
    }
    centre(1.5, directions);
    autobond({{kCentre, kLigand}}, 1.6, 0, 0.0);
    polyhedron(c.cn, 0.0);
    ubbond(0.2, 0.0);
    ASSERT_TRUE(tableandlocate());
    EXPECT_EQ(ModelData.ubAtomCount, 1);
    // However many ligands are asked for or found, the record never holds more than kUbMaxLigands.
    EXPECT_LE(ubAtoms[0].ligandCount, kUbMaxLigands);
    EXPECT_TRUE(messages.Saw(kAborted)) << messages.Texts();
    const std::string text = listing();
    EXPECT_NE(text.find(c.line), std::string::npos) << text;
}

// Nine asked for by the coordination number, or nine bonds found for an eight-coordinate centre,
// each give their own error line.
INSTANTIATE_TEST_SUITE_P(
    Centres, UbCrowded,
    ::testing::Values(CrowdCase{"NineAskedFor", 9, 9,
                                "\n *** Error: coordination number 9 of atom 1 is above the 8 "
                                "ligands of a U-B centre\n"},
                      CrowdCase{"NineFound", 8, 9,
                                "\n *** Error: more than 8 T-X bonds found for atom 1 - a U-B "
                                "centre holds 8\n"}),
    [](const auto& row) { return std::string(row.param.name); });

TEST_F(UbBonds, OneCoordinateCentreIsNotCompared)
{
    placeatoms({{kCentre, 0, 0, 0}, {kLigand, 1.5, 0, 0}});
    valencefield();
    // A single ligand has no pairs and no angles, so no count line with "expected" is written.
    polyhedron(1, 0.0);
    ubbond(0.2, 0.0);
    ASSERT_TRUE(tableandlocate());
    EXPECT_TRUE(messages.log.empty()) << messages.Texts();
    const std::string text = listing();
    EXPECT_EQ(text.find("expected"), std::string::npos) << text;
}

TEST_F(UbBonds, ListingRowsFollowTheBondsSection)
{
    tetrahedron();
    valencefield();
    polyhedron(4, 0.0);
    ubbond(0.2, 0.0).dFactorMode = 2;
    ASSERT_TRUE(tableandlocate());
    const ModelDataBlock& m = ModelData;
    const InternalCoord& c = totco[m.firstUbBondCoord - 1];
    char row[128];
    // The first ligand-ligand row as the listing should print it, built with the same widths from
    // the coordinate itself.
    std::snprintf(row, sizeof row, " %4d %4d  %6d%6d%6d%6d   %10.3f   %8.3f\n", m.firstUbBondCoord,
                  c.fcon, c.atoms[1], c.atoms[2], c.atoms[3], c.images[0], c.value, c.forceScale);
    const std::string text = listing();
    EXPECT_NE(text.find("\n------------------------------------\n\n U-B X-X Bonds\n No.   Fcon    "
                        "At1p  At2p  At1s  At2s      Distance   d-factor\n\n" +
                        std::string(row)),
              std::string::npos)
        << text;
}

TEST_F(UbBonds, ListingRowsAreLeftOutWithTheBondsSectionOff)
{
    tetrahedron();
    valencefield();
    polyhedron(4, 0.0);
    ubbond(0.2, 0.0);
    // With this flag set to 1 the rows leave the listing, while the six coordinates are still
    // made.
    ModelData.listingFlags[kListBondsAngles] = 1;
    ASSERT_TRUE(tableandlocate());
    EXPECT_EQ(ModelData.ubBondCoordCount, 6);
    EXPECT_EQ(listing().find("U-B X-X Bonds"), std::string::npos);
}

} // namespace
