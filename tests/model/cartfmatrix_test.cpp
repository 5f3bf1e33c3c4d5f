// The Cartesian force matrix: a single bond, interaction terms, a pair on one coordinate,
// invalid manual pairs and the size guard by hand; located force fields of molecules and a
// chain crystal against B^T F B from numpy (tools/check_cartfmatrix.py); derivative mode
// giving the matrix back from the constants.
#include "coord_export.h"
#include "coord_fixture.h"

#include "model/cartfmatrix.h"
#include "model/interactionpairs.h"

#include <cmath>

namespace {

// Builds coordinates, force constants and interaction pairs by hand or by location.
// buildcartfmatrix then fills ModelData.cartFMatrix, a packed lower triangle read back through
// element().
class CartFMatrix : public CoordTest {
protected:
    // The packed matrix for the located coordinates, force constants from the specifications.
    static void prepare()
    {
        // The old fcons array is freed and a fresh one is grown to fconCount + 1 records after
        // alloccartmatrix. The capacity it reaches is stored in fconCapacity.
        alloccartmatrix();
        ModelDataBlock& m = ModelData;
        int32_t capacity = 0;
        freerecords(fcons);
        ASSERT_TRUE(growrecords(fcons, capacity, m.fconCount + 1));
        m.fconCapacity = capacity;
    }
    // fcon is 1-based, as in the coordinates' fcon field.
    static void setforce(int32_t fcon, double value) { fcons[fcon - 1].value = value; }
    // Dense element (r, c), 1-based.
    static double element(int32_t r, int32_t c)
    {
        // Row-major lower triangle, 1-based, with either argument order. For example, (4,1) maps
        // to 4*3/2 + 0 = 6, (1,1) to 0, and (6,6) to 20, the last of 21.
        const int32_t hi = r > c ? r : c, lo = r > c ? c : r;
        return ModelData.cartFMatrix[hi * (hi - 1) / 2 + lo - 1];
    }
    // Two atoms and hand-made coordinates with the given s-vectors (bonds only).
    static void bonds(const std::vector<std::array<double, 6>>& svecs)
    {
        ModelDataBlock& m = ModelData;
        placeatoms({{6, 0, 0, 0}, {8, 1.2, 0, 0}});
        ASSERT_TRUE(growrecords(totco, m.totcoCapacity, static_cast<int32_t>(svecs.size())));
        m.totcoCount = 0;
        for (const auto& s : svecs) {
            InternalCoord& c = totco[m.totcoCount++];
            c = InternalCoord{};
            // Bonds are exported from atoms[0] and atoms[2], so both ends are set; atoms[1]
            // repeats the second atom.
            c.atoms[0] = 1, c.atoms[1] = 2, c.atoms[2] = 2;
            // Each coordinate gets its own force constant, numbered 1, 2, ... in order.
            c.fcon = m.totcoCount;
            c.forceScale = 1.0;
            for (int k = 0; k < 3; ++k)
                c.svec[0][k] = s[k], c.svec[1][k] = s[3 + k];
        }
        // All coordinates count as bonds: the angle and psi ranges end where the bonds do, so they
        // are empty.
        m.bondCoordCount = m.lastAngleCoord = m.lastPsiCoord = m.totcoCount;
        // One constant per coordinate. fconTotal grows only when autoforce adds interactions.
        m.fconCount = m.fconTotal = m.valenceFconCount = m.totcoCount;
        prepare();
    }
    // Interaction numbers above 10000 name manual interaction (number - 10000); the rest name
    // automatic ones, as exportmatrix reads them.
    static void pair(int32_t interaction, int32_t a, int32_t b)
    {
        ModelDataBlock& m = ModelData;
        ASSERT_TRUE(growrecords(kint, m.kintCapacity, m.kintCount + 1));
        kint[m.kintCount++] = {interaction, a, b};
    }
    // fconTotal is recomputed so the new interaction's constant is counted after the coordinates'
    // constants.
    static void autoforce(double f)
    {
        ModelDataBlock& m = ModelData;
        addrecord(autoInteractions, m.autoInteractionCount, m.autoInteractionCapacity).force = f;
        m.fconTotal = m.fconCount + m.autoInteractionCount + m.manInteractionCount;
    }
    // f (a b^T + b a^T) over the six displacements of the two atoms.
    static double symmetrised(const std::array<double, 6>& a, const std::array<double, 6>& b,
                              double f, int r, int c)
    {
        return f * (a[r] * b[c] + b[r] * a[c]);
    }
};

// F s s^T with s = (-1,0,0,1,0,0) and F = 5 gives 5 at (1,1) and (4,4), -5 at (4,1), and zero
// everywhere else.
TEST_F(CartFMatrix, SingleBondAlongX)
{
    bonds({{-1, 0, 0, 1, 0, 0}});
    setforce(1, 5.0);
    buildcartfmatrix();
    for (int r = 1; r <= 6; ++r)
        for (int c = 1; c <= r; ++c) {
            const double want = (r == 1 && c == 1) || (r == 4 && c == 4) ? 5.0
                                : (r == 4 && c == 1)                     ? -5.0
                                                                         : 0.0;
            EXPECT_EQ(element(r, c), want) << r << "," << c;
        }
}

// With both coordinate constants at 0, only the interaction adds anything. It must add f(a b^T + b
// a^T) even though the pair lists coordinate 2 before 1.
TEST_F(CartFMatrix, InteractionAddsBothOrdersAndZeroConstantsNothing)
{
    const std::array<double, 6> a = {-0.6, 0.8, 0.0, 0.6, -0.8, 0.0};
    const std::array<double, 6> b = {0.1, -0.3, 0.9, -0.1, 0.3, -0.9};
    bonds({a, b}); // both force constants 0
    autoforce(0.35);
    pair(1, 2, 1);
    buildcartfmatrix();
    for (int r = 0; r < 6; ++r)
        for (int c = 0; c <= r; ++c)
            EXPECT_NEAR(element(r + 1, c + 1), symmetrised(a, b, 0.35, r, c), 1e-15)
                << r + 1 << "," << c + 1;
}

// a and b are the same coordinate, so f(a a^T + a a^T) = 2 f a a^T.
TEST_F(CartFMatrix, PairNamingOneCoordinateTwiceAddsTwiceFSSt)
{
    const std::array<double, 6> a = {-0.6, 0.8, 0.0, 0.6, -0.8, 0.0};
    bonds({a});
    autoforce(0.4);
    pair(1, 1, 1);
    buildcartfmatrix();
    for (int r = 0; r < 6; ++r)
        for (int c = 0; c <= r; ++c)
            EXPECT_NEAR(element(r + 1, c + 1), 2 * 0.4 * a[r] * a[c], 1e-15);
}

// Three manual interactions exist, but only one coordinate. Pair 10003 names coordinate 0 and pair
// 10001 names coordinate 2, both out of range. Each is listed with its interaction number. The
// zero at (1,1), where the bond's constant is never set, shows neither pair added a term.
TEST_F(CartFMatrix, ManualPairOutsideTheCoordinatesIsListedAndSkipped)
{
    bonds({{-1, 0, 0, 1, 0, 0}});
    ModelDataBlock& m = ModelData;
    for (int n = 0; n < 3; ++n)
        addrecord(manInteractions, m.manInteractionCount, m.manInteractionCapacity).force = 1.0;
    pair(10003, 1, 0);
    pair(10001, 1, 2);
    buildcartfmatrix();
    EXPECT_EQ(element(1, 1), 0.0);
    EXPECT_NE(listing().find(
                  "\n***Error - Invalid coordinate number for Manual Interaction no. 3\n"),
              std::string::npos);
    EXPECT_NE(listing().find("no. 1\n"), std::string::npos);
}

// Six coordinates need 21 packed values, but the size is cut to 10. The build reports "iim too
// large", and the 5 it had already put at (1,1) stays.
TEST_F(CartFMatrix, ElementBeyondTheAllocationIsRefused)
{
    bonds({{-1, 0, 0, 1, 0, 0}});
    setforce(1, 5.0);
    ModelData.cartFMatrixSize = 10; // room for rows 1..3 only
    buildcartfmatrix();
    EXPECT_TRUE(messages.Saw("iim too large")) << messages.Texts();
    EXPECT_EQ(element(1, 1), 5.0) << "what was added before the refusal stays";
}

// A bent C4H6 molecule with every kind of coordinate.
const std::vector<PlacedAtom> kButadiene = {
    {6, 0.0, 0.0, 0.0},    {6, 1.34, 0.05, 0.1},    {6, 2.1, 1.2, 0.3},   {6, 3.45, 1.25, 0.55},
    {1, -0.55, 0.93, 0.1}, {1, -0.5, -0.95, -0.15}, {1, 1.9, -0.9, 0.05}, {1, 1.55, 2.15, 0.35},
    {1, 4.0, 2.2, 0.5},    {1, 4.0, 0.35, 0.8},
};

// Writes the located coordinates, pairs and matrix to a file, and a Python script checks that the
// matrix equals B^T F B.
class CartFMatrixNumpy : public CartFMatrix {
protected:
    // Bonds, in-plane angles, tau and psi with force constants, an automatic C-C / C-H
    // stretch-stretch interaction and two manual pairs.
    void forcefield()
    {
        autobond({{6, 6}}, 1.6, 0, 7.1);
        autobond({{6, 1}}, 1.2, 0, 4.9);
        autoangle({{6, 1, 1}}, 1.2, 1.2, 0).force = 0.45;
        autoangle({{6, 6, 1}}, 1.6, 1.2, 0).force = 0.52;
        autoangle({{6, 6, 6}}, 1.6, 1.6, 0).force = 0.61;
        autotau({{6, 6, 6, 6}}, 1.6).force = 0.07;
        autotau({{1, 6, 6, 1}}, 1.6).force = 0.03;
        autopsi({{6, 6, 1, 1}}, 1.6).force = 0.11;
        ModelDataBlock& m = ModelData;
        // The automatic interaction takes two items and a force of 0.27. The manual one pairs
        // coordinates 1 with 3 and 2 with itself, the second as in
        // PairNamingOneCoordinateTwiceAddsTwiceFSSt.
        AutoInteractionSpec& s = addrecord(autoInteractions, m.autoInteractionCount,
                                           m.autoInteractionCapacity);
        ASSERT_TRUE(growrecords(s.items, s.capacity, 2));
        s.items[s.count++] = {0, 1, 2, 6, 0};
        s.items[s.count++] = {0, 3, 4, 6, 1};
        s.force = 0.27;
        ManInteractionSpec& man = addrecord(manInteractions, m.manInteractionCount,
                                            m.manInteractionCapacity);
        man.count = 2;
        man.pairs[0][0] = 1, man.pairs[0][1] = 3;
        man.pairs[1][0] = 2, man.pairs[1][1] = 2;
        man.force = -0.13;
    }
    void locateandbuild()
    {
        // Constants are numbered and fconTotal is set before locatecoords. prepare runs after it,
        // so fcons is sized by the fconCount location leaves.
        numberfcons();
        ModelDataBlock& m = ModelData;
        m.fconTotal = m.fconCount + m.autoInteractionCount + m.manInteractionCount;
        ASSERT_TRUE(locatecoords()) << messages.Texts();
        // Requires at least one located pair, so the comparison covers interaction terms.
        ASSERT_GT(m.kintCount, 0);
        prepare();
        // Numbers constants over automatic bonds, then angles, taus and psis. For example, with 2
        // bonds and 3 angles, fcon 4 is the second angle's force. Numbers past them give 0.
        auto force = [&](int32_t fcon) -> double {
            int32_t f = 0;
            for (int32_t i = 0; i < m.autoBondCount; ++i)
                if (++f == fcon)
                    return autoBonds[i].force;
            for (int32_t i = 0; i < m.autoAngleCount; ++i)
                if (++f == fcon)
                    return autoAngles[i].force;
            for (int32_t i = 0; i < m.autoTauCount; ++i)
                if (++f == fcon)
                    return autoTaus[i].force;
            for (int32_t i = 0; i < m.autoPsiCount; ++i)
                if (++f == fcon)
                    return autoPsis[i].force;
            return 0.0;
        };
        for (int32_t c = 1; c <= m.fconCount; ++c)
            setforce(c, force(c));
        buildcartfmatrix();
    }
    // The coordinates, pairs and packed matrix for the check script.
    void exportmatrix(const std::string& path)
    {
        const ModelDataBlock& m = ModelData;
        FILE* f = std::fopen(path.c_str(), "w");
        ASSERT_NE(f, nullptr);
        std::fprintf(f, "atoms %d\n", m.primaryAtomCount);
        // Atoms past primaryAtomCount print their primary atom through iprim. With 6 primaries,
        // atom 7 prints iprim[0] and its own position.
        auto atom = [&](int32_t n) {
            const int32_t primary = n <= m.primaryAtomCount ? n
                                                            : m.iprim[n - m.primaryAtomCount - 1];
            const double* p = genat[n - 1].pos;
            std::fprintf(f, " %d %.17g %.17g %.17g", primary, p[0], p[1], p[2]);
        };
        for (int32_t k = 1; k <= m.totcoCount; ++k) {
            const InternalCoord& c = totco[k - 1];
            double force = fcons[c.fcon - 1].value;
            if (k <= m.bondCoordCount) {
                // Only bonds scale their constant by forceScale; angle, tau and psi lines print it
                // as is.
                std::fprintf(f, "coord bond %.17g %.17g", force * c.forceScale, c.scale);
                atom(c.atoms[0]), atom(c.atoms[2]);
            } else if (k <= m.lastAngleCoord) {
                std::fprintf(f, "coord angle %.17g %.17g", force, c.scale);
                atom(c.atoms[0]), atom(c.atoms[3]), atom(c.images[0]);
            } else {
                std::fprintf(f, "coord %s %.17g %.17g", k <= m.lastTauCoord ? "tau" : "psi", force,
                             c.scale);
                for (int a = 0; a < 4; ++a)
                    atom(c.images[a]);
            }
            std::fprintf(f, "\n");
        }
        for (int32_t p = 0; p < m.kintCount; ++p) {
            const InteractionPair& k = kint[p];
            // Manual interactions start at 10001 and automatic ones at 1, so each is shifted to a
            // 0-based index.
            const double force = k.interaction > 10000
                                     ? manInteractions[k.interaction - 10001].force
                                     : autoInteractions[k.interaction - 1].force;
            std::fprintf(f, "pair %d %d %.17g\n", k.coordA, k.coordB, force);
        }
        std::fprintf(f, "packed");
        const int32_t n = m.cartCoordCount;
        // %.17g prints each double with enough digits for the script to read back the same value.
        for (int32_t e = 0; e < n * (n + 1) / 2; ++e)
            std::fprintf(f, " %.17g", m.cartFMatrix[e]);
        std::fprintf(f, "\n");
        std::fclose(f);
    }
    void compare()
    {
        const std::string path = dir.file("matrix.txt");
        exportmatrix(path);
        // If the tool is unavailable the test is skipped, not failed. Any other nonzero exit code
        // fails it.
        const int code = runtool("check_cartfmatrix.py", {path});
        if (code == kToolSkipped)
            GTEST_SKIP() << "python3-numpy is not installed";
        EXPECT_EQ(code, 0);
    }
};

TEST_F(CartFMatrixNumpy, MoleculeEqualsBTransposeFB)
{
    placeatoms(kButadiene);
    forcefield();
    locateandbuild();
    compare();
}

TEST_F(CartFMatrixNumpy, MoleculeInAngleUnitsOfMdPerAEqualsBTransposeFB)
{
    placeatoms({{8, 0, 0, 0.12}, {1, 0, 0.76, -0.47}, {1, 0, -0.76, -0.47}, {6, 0.3, 0.2, 1.5}});
    // The same comparison, run with ModelData.angleForceUnits set to 1.
    ModelData.angleForceUnits = 1;
    autobond({{8, 1}}, 1.1, 0, 8.4);
    autobond({{8, 6}}, 1.6, 0, 3.3);
    autoangle({{8, 1, 1}}, 1.1, 1.1, 0).force = 0.69;
    autoangle({{8, 1, 6}}, 1.1, 1.6, 0).force = 0.31;
    autopsi({{6, 8, 1, 1}}, 1.6).force = 0.2;
    ModelDataBlock& m = ModelData;
    AutoInteractionSpec& s = addrecord(autoInteractions, m.autoInteractionCount,
                                       m.autoInteractionCapacity);
    ASSERT_TRUE(growrecords(s.items, s.capacity, 1));
    s.items[s.count++] = {0, 1, 3, 8, 1};
    s.force = 0.21;
    locateandbuild();
    compare();
}

TEST_F(CartFMatrixNumpy, ChainCrystalEqualsBTransposeFB)
{
    ModelDataBlock& m = ModelData;
    // With useLattice[0] cleared and a 2.54 lattice vector along x, the test then requires
    // secondary atoms. That means located coordinates reach atoms in neighbouring cells.
    m.useLattice[0] = 0;
    m.latticeVectors[0][0] = 2.54;
    placeatoms({{6, 0.0, 0.0, 0.0},
                {6, 1.27, 0.85, 0.0},
                {1, 0.0, -0.6, 0.9},
                {1, 0.0, -0.62, -0.88},
                {1, 1.27, 1.45, 0.9},
                {1, 1.27, 1.47, -0.88}});
    forcefield();
    locateandbuild();
    ASSERT_GT(m.secondaryAtomCount, 0);
    compare();
}

TEST_F(CartFMatrixNumpy, DerivativeColumnsTimesTheConstantsGiveTheMatrixBack)
{
    placeatoms(kButadiene);
    forcefield();
    locateandbuild();
    ModelDataBlock& m = ModelData;
    const int32_t n = m.cartCoordCount;
    const int32_t elements = n * (n + 1) / 2;
    const std::vector<double> matrix(m.cartFMatrix, m.cartFMatrix + elements);
    // Every constant, interactions counted twice as the ordinary build doubles them.
    std::vector<double> value(static_cast<size_t>(m.fconTotal), 0.0);
    double sum = 0.0;
    for (int32_t c = 0; c < m.fconCount; ++c)
        value[c] = fcons[c].value;
    for (int32_t i = 0; i < m.autoInteractionCount; ++i)
        value[m.fconCount + i] = 2 * autoInteractions[i].force;
    for (int32_t i = 0; i < m.manInteractionCount; ++i)
        value[m.fconCount + m.autoInteractionCount + i] = 2 * manInteractions[i].force;
    // The sum of absolute constants scales the tolerance of the rebuild below.
    for (double v : value)
        sum += std::fabs(v);
    // In this mode the build fills derivativeMatrix, one row of fconTotal columns per packed
    // element, and derivativeCounts. The first check in the loop requires cartFMatrix to be left
    // as the ordinary build made it.
    m.derivativeMode = 1;
    m.derivativeMatrix = static_cast<double*>(
        std::calloc(static_cast<size_t>(elements) * m.fconTotal, sizeof(double)));
    m.derivativeCounts = static_cast<int32_t*>(std::calloc(elements, sizeof(int32_t)));
    buildcartfmatrix();
    m.derivativeMode = 0;
    int counted = 0;
    for (int32_t e = 0; e < elements; ++e) {
        EXPECT_EQ(m.cartFMatrix[e], matrix[e]) << "the matrix keeps its last ordinary build";
        double back = 0.0;
        for (int32_t c = 0; c < m.fconTotal; ++c)
            back += value[c] * m.derivativeMatrix[static_cast<size_t>(e) * m.fconTotal + c];
        // Left out: products of 1e-4 or less, each weighted by at most one constant.
        EXPECT_NEAR(back, matrix[e], 1e-4 * sum) << "element " << e + 1;
        counted += m.derivativeCounts[e];
    }
    // More contributions than elements means at least one element receives two or more terms.
    EXPECT_GT(counted, elements);
}

} // namespace
