// Urey-Bradley to valence conversion: the Cartesian matrix of a tetrahedral and an octahedral
// centre under the three models and both angle units against numpy's own expansion of the
// ligand-ligand potential (tools/check_ubmatrix.py), derivative columns giving the matrix
// back, and the "Print derived" listing with its "**" lines.
#include "ub_fixture.h"

#include "base/appstate.h"

#include <cmath>
#include <cstdlib>

namespace {

enum class Shape { Tetrahedron, Octahedron };

struct ConversionCase {
    const char* name;
    Shape shape;
    int32_t model;
    int32_t units;
    int32_t dFactorMode;
};

class UbConversion : public UbCentreTest {
protected:
    // The centre with its U-B field (zero valence constants), located and converted.
    void build(Shape shape, int32_t model, int32_t units, int32_t dFactorMode = 0)
    {
        // ubfield hands back the spec by reference, so the d-factor mode and d0 set here are in
        // place before tableandlocate reads the field.
        UbBondSpec& b = ubfield(shape == Shape::Octahedron, model, units);
        b.dFactorMode = dFactorMode;
        b.d0 = 2.6;
        // On failure the collected message texts are printed, which usually say why the table or
        // the locate step refused the centre.
        ASSERT_TRUE(tableandlocate()) << messages.Texts();
        // Exactly one U-B centre must be located; the listing test below reads ubAtoms[0] and the
        // '**' test expects the report for central atom number 1.
        ASSERT_EQ(ModelData.ubAtomCount, 1);
        // The Cartesian matrix has to be allocated before buildcartfmatrix fills it.
        this->alloccartmatrix();
        buildcartfmatrix();
    }
    void comparewithnumpy()
    {
        // Exit code 77 from the numpy check turns the case into a skip rather than a failure; any
        // other non-zero code fails, with the script's printed matrices above the failure.
        const int code = checkubmatrix(dir.file("ubmatrix.txt"), {});
        if (code == 77)
            GTEST_SKIP() << "python3-numpy is not installed";
        EXPECT_EQ(code, 0) << "see the matrices above";
    }
};

class UbConversionNumpy : public UbConversion,
                          public ::testing::WithParamInterface<ConversionCase> {};

TEST_P(UbConversionNumpy, MatrixEqualsTheExpandedLigandPotential)
{
    const ConversionCase& c = GetParam();
    // The row's dFactorMode is passed on, so the two extra rows of conversioncases get a d-factor
    // mode other than 0.
    build(c.shape, c.model, c.units, c.dFactorMode);
    comparewithnumpy();
}

std::vector<ConversionCase> conversioncases()
{
    std::vector<ConversionCase> cases;
    // Indexed [shape][model][units] in the same order as the loops below, so model 0 pairs with
    // 'Kappa', 1 with 'Given', 2 with 'Tenth', and units 0 with 'MdA', 1 with 'MdPerA'.
    static const char* names[2][3][2] = {{{"TetraKappaMdA", "TetraKappaMdPerA"},
                                          {"TetraGivenMdA", "TetraGivenMdPerA"},
                                          {"TetraTenthMdA", "TetraTenthMdPerA"}},
                                         {{"OctaKappaMdA", "OctaKappaMdPerA"},
                                          {"OctaGivenMdA", "OctaGivenMdPerA"},
                                          {"OctaTenthMdA", "OctaTenthMdPerA"}}};
    // Twelve grid rows (2 shapes × 3 models × 2 units), all with dFactorMode 0; with the two rows
    // after the loop the suite has fourteen cases.
    for (int s = 0; s < 2; ++s)
        for (int32_t model = 0; model < 3; ++model)
            for (int32_t units = 0; units < 2; ++units)
                cases.push_back({names[s][model][units],
                                 s == 0 ? Shape::Tetrahedron : Shape::Octahedron, model, units, 0});
    // The extra rows repeat one grid combination each, tetrahedron model 2 units 0 and octahedron
    // model 1 units 1, with dFactorMode 2.
    cases.push_back({"TetraTenthFixedDFactor", Shape::Tetrahedron, 2, 0, 2});
    cases.push_back({"OctaGivenFixedDFactor", Shape::Octahedron, 1, 1, 2});
    return cases;
}

INSTANTIATE_TEST_SUITE_P(Centres, UbConversionNumpy, ::testing::ValuesIn(conversioncases()),
                         [](const auto& row) { return std::string(row.param.name); });

class UbDerivative : public UbConversion, public ::testing::WithParamInterface<ConversionCase> {};

// Each U-B constant times its derivative column, summed, gives back the matrix (products of
// s-vector entries of 1e-4 or less are left out of the columns).
TEST_P(UbDerivative, ColumnsTimesTheConstantsGiveTheMatrixBack)
{
    const ConversionCase& c = GetParam();
    // dFactorMode is not passed, so every case here builds with mode 0.
    build(c.shape, c.model, c.units);
    ModelDataBlock& m = ModelData;
    const int32_t elements = packedsize();
    // Snapshot of the first build, taken before derivative mode runs buildcartfmatrix a second
    // time.
    const std::vector<double> matrix(m.cartFMatrix, m.cartFMatrix + elements);
    double sum = 0.0, largest = 0.0;
    // The absolute constants set the tolerance at the comparison below: constants summing to 2.0
    // in magnitude allow 0.002 per element.
    for (int32_t r = 0; r < m.fconCount; ++r)
        sum += std::fabs(fcons[r].value);
    for (double x : matrix)
        largest = std::max(largest, std::fabs(x));
    // A matrix of zeros would be rebuilt trivially from zero columns, so a real matrix is required
    // first.
    ASSERT_GT(largest, 0.01);
    m.derivativeMode = 1;
    // One row of fconTotal columns per packed element, read as e * fconTotal + col; calloc zeroes
    // every column a build does not touch, and the size_t cast keeps the product from overflowing
    // int.
    m.derivativeMatrix = static_cast<double*>(
        std::calloc(static_cast<size_t>(elements) * m.fconTotal, sizeof(double)));
    m.derivativeCounts = static_cast<int32_t*>(std::calloc(elements, sizeof(int32_t)));
    buildcartfmatrix();
    // Derivative mode is only on for the one build that fills the columns.
    m.derivativeMode = 0;
    bool usedKappa = false, usedPrime = false;
    for (int32_t e = 0; e < elements; ++e) {
        double back = 0.0;
        for (int32_t col = 0; col < m.fconTotal; ++col) {
            const double d = m.derivativeMatrix[static_cast<size_t>(e) * m.fconTotal + col];
            back += fcons[col].value * d;
            // Column fconCount - 1 is the one counted as the kappa column, and only when the
            // centre owns a kappa.
            if (d != 0.0 && col + 1 == m.fconCount && m.kappaCount > 0)
                usedKappa = true;
            // Under f' mode 1 the column at 0-based index valenceFconCount + 1 is the one counted
            // as the f' column.
            if (d != 0.0 && m.ubFPrimeMode == 1 && col + 1 == m.valenceFconCount + 2)
                usedPrime = true;
        }
        EXPECT_NEAR(back, matrix[e], 1e-3 * sum) << "element " << e + 1;
    }
    EXPECT_TRUE(usedKappa) << "4- and 6-coordinate centres own a kappa in every model";
    // The f' column must carry values exactly when f' mode is 1 and stay empty otherwise.
    EXPECT_EQ(usedPrime, m.ubFPrimeMode == 1);
}

INSTANTIATE_TEST_SUITE_P(
    Models, UbDerivative,
    ::testing::Values(ConversionCase{"TetraKappa", Shape::Tetrahedron, 0, 0, 0},
                      ConversionCase{"TetraGiven", Shape::Tetrahedron, 1, 1, 0},
                      ConversionCase{"OctaTenth", Shape::Octahedron, 2, 0, 0},
                      ConversionCase{"OctaKappaMdPerA", Shape::Octahedron, 0, 1, 0}),
    [](const auto& row) { return std::string(row.param.name); });

TEST_F(UbConversion, PrintDerivedListsTheConvertedConstantsInTheFinalPass)
{
    // Both the print switch and the final pass are needed; UbQuiet shows that either one alone
    // lists nothing.
    ModelData.ubPrintDerived = 1;
    AppState.finalPass = 1;
    build(Shape::Tetrahedron, 1, 0);
    const std::string text = listing();
    // The header is matched as one string, separator and blank lines included; the searches after
    // it start at head so text before the header cannot match.
    const size_t head = text.find(
        "\n------------------------------------\n\n Urey-Bradley Forces "
        "Converted to Valence Forces\n\n Central Atom Number 1\n\n Bonds\n");
    ASSERT_NE(head, std::string::npos) << text;
    for (const char* section : {" Angles               Bond-Bond Interactions:\n",
                                " Bond-Angle Interactions:\n", " Angle-Angle Interactions:\n"})
        EXPECT_NE(text.find(section, head), std::string::npos) << section;
    // K of the first bond: three pairs of f' b^2 + f a^2 (no d-factor).
    const UbCentre& u = ubAtoms[0];
    double K = 0.0;
    // j starts at 1: the first bond's own ligand is skipped and the other three of the tetrahedron
    // each add their pair term.
    for (int j = 1; j < 4; ++j)
        K += 0.045 * std::pow(u.sinCoef[j][0], 2) + 0.31 * std::pow(u.cosCoef[j][0], 2);
    char row[64];
    // For bond 2 with K = 0.12345 the row reads '\n    2    0.12345\n'.
    std::snprintf(row, sizeof row, "\n%5d %10.5f\n", u.bondCoord[0], K);
    EXPECT_NE(text.find(row, head), std::string::npos) << row << "\nin\n" << text;
}

struct QuietCase {
    const char* name;
    int32_t printDerived;
    // Assigned to AppState.finalPass.
    uint8_t finalPass;
};

class UbQuiet : public UbConversion, public ::testing::WithParamInterface<QuietCase> {};

TEST_P(UbQuiet, NothingIsListed)
{
    ModelData.ubPrintDerived = GetParam().printDerived;
    AppState.finalPass = GetParam().finalPass;
    build(Shape::Tetrahedron, 1, 0);
    EXPECT_EQ(listing().find("Converted to Valence"), std::string::npos);
}

INSTANTIATE_TEST_SUITE_P(Passes, UbQuiet,
                         ::testing::Values(QuietCase{"WithoutPrintDerived", 0, 1},
                                           QuietCase{"BeforeTheFinalPass", 1, 0}),
                         [](const auto& row) { return std::string(row.param.name); });

TEST_F(UbConversion, KappaZeroUnderGivenFPrimeHasNoAngleAngleSection)
{
    ModelData.ubPrintDerived = 1;
    AppState.finalPass = 1;
    // f' mode 1 is set before the centre is built by hand, so the locate step sees it.
    ModelData.ubFPrimeMode = 1;
    tetrahedron();
    valencefield();
    // The 0.0 passed to polyhedron is the value the test name calls kappa.
    polyhedron(4, 0.0);
    ubbond(0.31, 0.045);
    ASSERT_TRUE(tableandlocate());
    this->alloccartmatrix();
    buildcartfmatrix();
    const std::string text = listing();
    EXPECT_NE(text.find("Bond-Angle Interactions:"), std::string::npos);
    EXPECT_EQ(text.find("Angle-Angle Interactions:"), std::string::npos);
}

// Pairs whose ligand-ligand distance lies outside the U-B bond window have an angle but no
// U-B bond: the "**" lines appear whatever the listing switches, and the matrix stays empty.
TEST_F(UbConversion, PairWithoutLigandBondIsReportedWhateverTheSwitches)
{
    ModelData.ubFPrimeMode = 2;
    tetrahedron();
    valencefield();
    polyhedron(4, 0.0);
    // The two extra arguments set the window described above; no ligand pair of this tetrahedron
    // falls inside it, as the bond count of zero confirms.
    ubbond(0.31, 0.045, 1.0, 2.0);
    // Every listing flag is switched on, so the '**' lines cannot depend on any one of them.
    for (int k = 0; k < kListingFlagCount; ++k)
        ModelData.listingFlags[k] = 1;
    ASSERT_TRUE(tableandlocate());
    EXPECT_EQ(ModelData.ubBondCoordCount, 0);
    this->alloccartmatrix();
    buildcartfmatrix();
    for (int32_t e = 0; e < packedsize(); ++e)
        ASSERT_EQ(ModelData.cartFMatrix[e], 0.0) << "element " << e + 1;
    const std::string text = listing();
    const std::string pair = "\n  ** Bad U-B polyhedron - central atom number 1\n  ** Calculation "
                             "probably invalid - check correspondence of angles and U-B X-X bonds";
    size_t count = 0;
    // Searching again from at + 1 counts each occurrence; four ligands make 4·3/2 = 6 pairs, one
    // report per pair.
    for (size_t at = text.find(pair); at != std::string::npos; at = text.find(pair, at + 1))
        ++count;
    EXPECT_EQ(count, 6u) << text;
}

} // namespace
