// Orientation arithmetic and the turn of the model: rotation senses, orthonormal steps, the
// model turned as a whole (positions, both cell matrices, primitive vectors, centre of mass,
// accumulated turn) and turned back, default alignment triples, the 64-bit index sum, and
// alignments of random oblique cells against numpy (tests/model/orientation_reference.py).
#include "base/appstate.h"
#include "base/clearing.h"
#include "base/matrix.h"
#include "base/modeldata.h"
#include "model/applyrotation.h"
#include "model/orientation.h"
#include "support/dataset.h"
#include "support/pytool.h"
#include "support/recorder.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <random>
#include <sstream>
#include <string>
#include <vector>

namespace {

using Vec = std::array<double, 3>;
using Mat = std::array<Vec, 3>;

// The degree factors and square root the running program has: rotateorient converts with
// AppState.degToRad (seven-digit pi, base appdefaults), alignstep with ModelData.degToRad (pi to
// ten decimals, the start-up constants). They differ in the eighth digit.
void programfactors()
{
    appdefaults();
    AppState.sqrt2 = std::sqrt(2.0);
    ModelData.degToRad = 3.1415926536 / 180.0;
}

// Exact factors, for checks at 1e-9 of the geometry itself.
void exactfactors()
{
    AppState.degToRad = M_PI / 180.0;
    ModelData.degToRad = M_PI / 180.0;
    AppState.sqrt2 = std::sqrt(2.0);
}

// Copies a C 3x3 array into a Mat row for row; setmat does the reverse.
Mat tomat(const double m[3][3])
{
    Mat r{};
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j)
            r[i][j] = m[i][j];
    return r;
}

void setmat(double m[3][3], const Mat& v)
{
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j)
            m[i][j] = v[i][j];
}

// Flattens the rows into nine doubles for invertmatrix, whose result must be nonzero, and reads
// the inverted values back row-major.
Mat inverse(const Mat& m)
{
    double a[9];
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j)
            a[3 * i + j] = m[i][j];
    EXPECT_NE(invertmatrix(a, 3), 0.0);
    Mat r{};
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j)
            r[i][j] = a[3 * i + j];
    return r;
}

// The row-by-column product, so product(a, b) applied to a column vector applies b first, then a.
Mat product(const Mat& a, const Mat& b)
{
    Mat r{};
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j)
            for (int k = 0; k < 3; ++k)
                r[i][j] += a[i][k] * b[k][j];
    return r;
}

Mat transpose(const Mat& m)
{
    Mat r{};
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j)
            r[i][j] = m[j][i];
    return r;
}

// The right-handed turn by angle degrees about the unit axis, acting on column vectors
// (Rodrigues' formula), written out independently of the program's quaternion form.
Mat rodrigues(const Vec& axis, double degrees)
{
    // R = cos t I + sin t [axis]x + (1 - cos t) axis axis^T, written out entry by entry; the axis
    // must already have unit length.
    const double t = degrees * M_PI / 180.0, c = std::cos(t), s = std::sin(t);
    const double x = axis[0], y = axis[1], z = axis[2];
    return {{{c + x * x * (1 - c), x * y * (1 - c) - z * s, x * z * (1 - c) + y * s},
             {y * x * (1 - c) + z * s, c + y * y * (1 - c), y * z * (1 - c) - x * s},
             {z * x * (1 - c) - y * s, z * y * (1 - c) + x * s, c + z * z * (1 - c)}}};
}

Vec apply(const Mat& m, const Vec& v)
{
    Vec r{};
    for (int i = 0; i < 3; ++i)
        r[i] = m[i][0] * v[0] + m[i][1] * v[1] + m[i][2] * v[2];
    return r;
}

// Compares element by element so a failure names the element; a tolerance of 0 asks for exact
// equality.
void expectnear(const Mat& got, const Mat& want, double tol, const char* what)
{
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j)
            EXPECT_NEAR(got[i][j], want[i][j], tol) << what << " element " << i << ", " << j;
}

void expectnear(const Vec& got, const Vec& want, double tol, const char* what)
{
    for (int i = 0; i < 3; ++i)
        EXPECT_NEAR(got[i], want[i], tol) << what << " component " << i;
}

// Scales to length one, so directions built from indices or from unnormalised axes compare with
// unit targets.
Vec unit(Vec v)
{
    const double l = std::sqrt(v[0] * v[0] + v[1] * v[1] + v[2] * v[2]);
    for (double& x : v)
        x /= l;
    return v;
}

// A data set with a turned model: cell, reciprocal, primitive vectors, centre and atoms.
class Orientation : public testing::Test {
protected:
    // Restore the application state and the data set after each test, so the factors and matrices
    // changed here don't reach other tests.
    ScopedAppState keepState;
    ScopedDataSet keepData;

    Orientation()
    {
        // Exact factors by default; tests that check the program's own factors switch to them with
        // programfactors.
        exactfactors();
        // Both turns start at the identity, so the accumulated turn checked later holds just the
        // test's own turns.
        identity3(AppState.viewRotation);
        identity3(AppState.modelRotation);
    }

    // Rows of cell; the reciprocal matrix is its inverse; the primitive vectors are taken as
    // the columns of prim; atoms at the given positions.
    void model(const Mat& cell, const Mat& prim, const Vec& centre, const std::vector<Vec>& atoms)
    {
        setmat(ModelData.cellMatrix, cell);
        // The reciprocal is set to the exact inverse, so a turn can be checked for keeping it one.
        setmat(ModelData.reciprocalMatrix, inverse(cell));
        setmat(ModelData.latticeVectors, prim);
        for (int i = 0; i < 3; ++i)
            ModelData.centreOfMass[i] = centre[i];
        ModelData.totalAtomCount = static_cast<int32_t>(atoms.size());
        // Makes room in genat for the atoms before their positions are written.
        growrecords(genat, ModelData.genatCapacity, ModelData.totalAtomCount);
        for (size_t n = 0; n < atoms.size(); ++n)
            for (int i = 0; i < 3; ++i)
                genat[n].pos[i] = atoms[n][i];
    }
    // An oblique cell in an arbitrary orientation.
    void obliquemodel()
    {
        // Neither the cell rows nor the primitive vectors are orthogonal, and the centre is off
        // the origin, so a turn that skips any of them shows up.
        model({{{4.1, 0.3, -0.7}, {-1.2, 5.3, 0.4}, {0.9, 1.7, 6.2}}},
              {{{2.0, 0.5, 0.1}, {-0.3, 2.6, 0.2}, {0.4, -0.1, 3.1}}}, {0.5, -0.25, 1.5},
              {{1, 2, 3}, {-2.5, 0.5, 4}, {0, 0, 0.75}});
    }
    static Vec atom(int n) { return {genat[n].pos[0], genat[n].pos[1], genat[n].pos[2]}; }
    // The view rotation as a matrix on column vectors (the transpose of the array).
    static Mat pending() { return transpose(tomat(AppState.viewRotation)); }
};

} // namespace

TEST_F(Orientation, CartesianTurnsHaveTheSenseOfTheViewFrame)
{
    // Each case is a positive 90 degree turn about one axis, with x towards the viewer, y to the
    // right and z up.
    const struct {
        const char* name;
        int axis;
        Vec from, to;
    } cases[] = {
        {"90 about x takes +y (right) to +z (up)", 0, {0, 1, 0}, {0, 0, 1}},
        {"90 about z takes +x (viewer) to +y (right)", 2, {1, 0, 0}, {0, 1, 0}},
        {"90 about y takes +z (up) to +x (viewer)", 1, {0, 0, 1}, {1, 0, 0}},
    };
    const Mat unitAxes{{{1, 0, 0}, {0, 1, 0}, {0, 0, 1}}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        model(unitAxes, unitAxes, {}, {c.from});
        // Each case starts from the identity, so only its own turn is applied.
        resetviewrotation();
        rotateaboutaxis(c.axis, 90.0);
        // rotateaboutaxis records its angle in rotateAngle.
        EXPECT_EQ(ModelData.rotateAngle, 90.0);
        applyviewrotation();
        expectnear(atom(0), c.to, 1e-12, "turned point");
        // Applying the turn resets the pending turn to the exact identity.
        expectnear(tomat(AppState.viewRotation), unitAxes, 0.0, "pending turn after applying");
    }
}

TEST_F(Orientation, StepsAreOrthonormalRightHandedTurnsThatCompose)
{
    // A fixed seed, so the random trials repeat from run to run.
    std::mt19937 random(43);
    // Angles beyond plus or minus 360 check turns of more than a full circle.
    std::uniform_real_distribution<double> component(-2.0, 2.0), degrees(-400.0, 400.0);
    for (int factors = 0; factors < 2; ++factors) {
        SCOPED_TRACE(factors == 0 ? "exact factors" : "the program's factors");
        if (factors == 1)
            programfactors();
        // Seven-digit pi turns the angle by a relative 1.5e-8.
        const double tol = factors == 0 ? 1e-12 : 2e-7;
        for (int trial = 0; trial < 20; ++trial) {
            const Vec axis1{component(random), component(random), component(random)};
            const Vec axis2{component(random), component(random), component(random)};
            const double angle1 = degrees(random), angle2 = degrees(random);
            resetviewrotation();
            // The axis isn't normalised here; rotateorient must match rodrigues of the unit axis,
            // so the axis' length must not matter.
            for (int i = 0; i < 3; ++i)
                AppState.rotationAxis[i] = axis1[i];
            // rotateorient takes the angle by pointer, reads the axis from AppState.rotationAxis
            // and folds the turn into viewRotation.
            rotateorient(&angle1);
            expectnear(pending(), rodrigues(unit(axis1), angle1), tol, "one turn");
            // stepRotation holds just this step, in the same transposed form as viewRotation.
            expectnear(transpose(tomat(AppState.stepRotation)), rodrigues(unit(axis1), angle1),
                       tol, "the step");
            for (int i = 0; i < 3; ++i)
                AppState.rotationAxis[i] = axis2[i];
            rotateorient(&angle2);
            const Mat v = pending();
            // The second turn multiplies on the left: it acts after the first, about the fixed
            // axes.
            expectnear(v, product(rodrigues(unit(axis2), angle2), rodrigues(unit(axis1), angle1)),
                       2 * tol, "second turn after the first");
            Mat identity{};
            identity[0][0] = identity[1][1] = identity[2][2] = 1;
            // Orthonormality holds at 1e-12 with either set of factors; seven-digit pi changes the
            // angle, not the orthogonality.
            expectnear(product(v, transpose(v)), identity, 1e-12, "V V^T");
        }
    }
}

TEST_F(Orientation, ApplyTurnsTheWholeModelAndAccumulatesTheTurn)
{
    obliquemodel();
    const Mat cell = tomat(ModelData.cellMatrix), prim = tomat(ModelData.latticeVectors);
    const Vec centre{ModelData.centreOfMass[0], ModelData.centreOfMass[1],
                     ModelData.centreOfMass[2]};
    const std::vector<Vec> atoms{atom(0), atom(1), atom(2)};

    resetviewrotation();
    AppState.rotationAxis[0] = 1, AppState.rotationAxis[1] = 2, AppState.rotationAxis[2] = -0.5;
    const double first = 37.0;
    rotateorient(&first);
    const Mat r1 = pending();
    // Unlike applyviewrotation, applyrotation leaves the pending turn in place.
    applyrotation();
    expectnear(pending(), r1, 0.0, "applyrotation leaves the pending turn");
    for (int n = 0; n < 3; ++n)
        expectnear(atom(n), apply(r1, atoms[n]), 1e-12, "atom");
    // The cell rows are the cell axes, so each row turns: the transposed cell equals r1 times the
    // transposed original.
    expectnear(transpose(tomat(ModelData.cellMatrix)), product(r1, transpose(cell)), 1e-12,
               "cell axes");
    expectnear(product(tomat(ModelData.cellMatrix), tomat(ModelData.reciprocalMatrix)),
               Mat{{{1, 0, 0}, {0, 1, 0}, {0, 0, 1}}}, 1e-12, "reciprocal stays the inverse");
    // The primitive vectors are columns, so they turn as r1 times prim.
    expectnear(tomat(ModelData.latticeVectors), product(r1, prim), 1e-12, "primitive vectors");
    expectnear(Vec{ModelData.centreOfMass[0], ModelData.centreOfMass[1], ModelData.centreOfMass[2]},
               apply(r1, centre), 1e-12, "centre of mass");
    // modelRotation is stored transposed, like viewRotation, and after one turn it equals r1.
    expectnear(transpose(tomat(AppState.modelRotation)), r1, 1e-15, "accumulated turn");
    // applyrotation leaves the last position it turned in rotationAxis, here atom 2.
    expectnear(Vec{AppState.rotationAxis[0], AppState.rotationAxis[1], AppState.rotationAxis[2]},
               atom(2), 0.0, "work vector holds the last atom");

    resetviewrotation();
    rotateaboutaxis(0, -71.5);
    const Mat r2 = pending();
    // applyviewrotation applies the pending turn and then clears it, so the next turn starts from
    // the identity.
    applyviewrotation();
    const Mat both = product(r2, r1);
    for (int n = 0; n < 3; ++n)
        expectnear(atom(n), apply(both, atoms[n]), 1e-12, "atom after two turns");
    // Turns accumulate on the left: r2 after r1.
    expectnear(transpose(tomat(AppState.modelRotation)), both, 1e-14, "two turns accumulated");
}

TEST_F(Orientation, TheIdentityChangesNothingButTheWorkVector)
{
    obliquemodel();
    const Mat cell = tomat(ModelData.cellMatrix), recip = tomat(ModelData.reciprocalMatrix);
    const Vec last = atom(2);
    resetviewrotation();
    applyrotation();
    // The identity leaves the cell exactly as it was, hence the tolerance of 0.
    expectnear(tomat(ModelData.cellMatrix), cell, 0.0, "cell");
    expectnear(tomat(ModelData.reciprocalMatrix), recip, 0.0, "reciprocal");
    expectnear(atom(2), last, 0.0, "atom");
    expectnear(Vec{AppState.rotationAxis[0], AppState.rotationAxis[1], AppState.rotationAxis[2]},
               last, 0.0, "work vector");
    // With no atoms the last vector turned is the centre of mass, which obliquemodel sets to (0.5,
    // -0.25, 1.5).
    ModelData.totalAtomCount = 0;
    applyrotation();
    expectnear(Vec{AppState.rotationAxis[0], AppState.rotationAxis[1], AppState.rotationAxis[2]},
               {0.5, -0.25, 1.5}, 0.0, "work vector without atoms: the centre of mass");
}

TEST_F(Orientation, RevertWithTheTransposeReturnsTheModel)
{
    obliquemodel();
    const Mat cell = tomat(ModelData.cellMatrix), recip = tomat(ModelData.reciprocalMatrix);
    const Mat prim = tomat(ModelData.latticeVectors);
    const std::vector<Vec> atoms{atom(0), atom(1), atom(2)};
    const int32_t uvw[3] = {1, -2, 1};
    resetviewrotation();
    rotateaboutaxis(1, 33.0);
    rotateaboutaxis(2, -120.0);
    applyviewrotation();
    // rotateaboutvector takes its axis as the direction [1 -2 1] in the cell it is given, here the
    // current one.
    rotateaboutvector(uvw, ModelData.cellMatrix, 75.0);
    applyviewrotation();
    // Face (111) and vector [1 -1 0] have an index sum of 0, as an alignment pair needs.
    alignIndices[0][0] = 1, alignIndices[0][1] = 1, alignIndices[0][2] = 1;
    alignIndices[1][0] = 1, alignIndices[1][1] = -1, alignIndices[1][2] = 0;
    alignmodel(0);

    // The transpose of the accumulated turn is its inverse, so copying modelRotation transposed
    // into viewRotation undoes every turn so far, the alignment included.
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j)
            AppState.viewRotation[i][j] = AppState.modelRotation[j][i];
    applyviewrotation();
    expectnear(tomat(ModelData.cellMatrix), cell, 1e-12, "cell");
    expectnear(tomat(ModelData.reciprocalMatrix), recip, 1e-12, "reciprocal");
    expectnear(tomat(ModelData.latticeVectors), prim, 1e-12, "primitive vectors");
    for (int n = 0; n < 3; ++n)
        expectnear(atom(n), atoms[n], 1e-12, "atom");
    // Undoing all the turns leaves the accumulated turn at the identity.
    expectnear(tomat(AppState.modelRotation), {{{1, 0, 0}, {0, 1, 0}, {0, 0, 1}}}, 1e-14,
               "accumulated turn");
}

TEST_F(Orientation, TwoTurnsOf15AboutAVectorEqualOneOf30)
{
    for (int factors = 0; factors < 2; ++factors) {
        SCOPED_TRACE(factors == 0 ? "exact factors" : "the program's factors");
        if (factors == 1)
            programfactors();
        const int32_t c[3] = {0, 0, 1};
        obliquemodel();
        // opened keeps the cell as it was, so both 15 degree turns share one axis even though the
        // cell isn't turned between them.
        double opened[3][3];
        std::memcpy(opened, ModelData.cellMatrix, sizeof opened);
        resetviewrotation();
        rotateaboutvector(c, opened, 15.0);
        rotateaboutvector(c, opened, 15.0);
        applyviewrotation();
        const Mat twice = tomat(ModelData.cellMatrix);
        const std::vector<Vec> atomsTwice{atom(0), atom(1), atom(2)};
        // obliquemodel restores the cell and atoms; the pending turn is already the identity after
        // applyviewrotation.
        obliquemodel();
        rotateaboutvector(c, ModelData.cellMatrix, 30.0);
        applyviewrotation();
        expectnear(tomat(ModelData.cellMatrix), twice, 1e-12, "cell");
        for (int n = 0; n < 3; ++n)
            expectnear(atom(n), atomsTwice[n], 1e-12, "atom");
        // The axis is c itself: it stays where it was.
        expectnear(tomat(ModelData.cellMatrix)[2], tomat(opened)[2], 1e-12, "c");
    }
}

TEST_F(Orientation, VectorTurnsTakeTheirAxisFromTheCellGiven)
{
    // The dialog keeps the cell of its opening: turns about c and then a compose about the
    // axes as they were, even though the first turn (once applied) moves a.
    obliquemodel();
    double opened[3][3];
    std::memcpy(opened, ModelData.cellMatrix, sizeof opened);
    const int32_t c[3] = {0, 0, 1}, a[3] = {1, 0, 0};
    resetviewrotation();
    rotateaboutvector(c, opened, 40.0);
    rotateaboutvector(a, opened, -25.0);
    const Mat cell = tomat(opened);
    // The second turn is taken about the opening cell's a, not a turned a, and it composes on the
    // left of the first.
    expectnear(pending(), product(rodrigues(unit(cell[0]), -25.0), rodrigues(unit(cell[2]), 40.0)),
               1e-12, "turn about the opening's c, then its a");
    const int32_t none[3] = {0, 0, 0};
    const Mat before = pending();
    // The zero direction [0 0 0] has no axis, so the pending turn must stay exactly as it was.
    rotateaboutvector(none, opened, 10.0);
    expectnear(pending(), before, 0.0, "a zero vector adds nothing");
}

TEST(DefaultTriple, IsPerpendicularAndNotZero)
{
    const struct {
        const char* name;
        int32_t first[3], second[3];
    } cases[] = {
        {"face (001)", {0, 0, 1}, {0, -1, 0}},   {"face (100)", {1, 0, 0}, {0, 0, 1}},
        {"face (110)", {1, 1, 0}, {0, 0, 1}},    {"face (011)", {0, 1, 1}, {0, -1, 1}},
        {"vector [111]", {1, 1, 1}, {0, -1, 1}}, {"face (-300)", {-3, 0, 0}, {0, 0, -3}},
        {"face (2 -1 5)", {2, -1, 5}, {0, -5, -1}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Filled with 9, so any entry the call fails to write shows up.
        int32_t got[3] = {9, 9, 9};
        // The cases fix defaulttriple's choice of a second triple with zero index sum. For example
        // (2 -1 5) gives [0 -5 -1]: 2*0 + (-1)(-5) + 5*(-1) = 0.
        defaulttriple(c.first, got);
        EXPECT_EQ(std::vector<int32_t>(got, got + 3), std::vector<int32_t>(c.second, c.second + 3));
    }
    // Every nonzero triple with each index from -2 to 2 must give a nonzero second triple with
    // zero index sum.
    for (int h = -2; h <= 2; ++h)
        for (int k = -2; k <= 2; ++k)
            for (int l = -2; l <= 2; ++l) {
                const int32_t first[3] = {h, k, l};
                if (zerotriple(first))
                    continue;
                int32_t second[3];
                defaulttriple(first, second);
                EXPECT_EQ(indexsum(first, second), 0) << h << k << l;
                EXPECT_FALSE(zerotriple(second)) << h << k << l;
            }
}

TEST(IndexSum, IsExactBeyondThirtyTwoBits)
{
    const struct {
        const char* name;
        int32_t first[3], second[3];
        int64_t sum;
    } cases[] = {
        // 65535^2 + 2 * 65535 + 1 = 2^32: a 32-bit sum would wrap to 0 and pass the pair.
        {"sum 2^32 within the field bounds", {65535, 65535, 1}, {65535, 2, 1}, 4294967296LL},
        {"largest magnitudes", {-65535, -65535, -65535}, {65535, 65535, 65535}, -12884508675LL},
        {"perpendicular", {1, 1, 1}, {1, -1, 0}, 0},
        {"face (111) and [110]", {1, 1, 1}, {1, 1, 0}, 2},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // indexsum returns a 64-bit sum. The largest magnitudes give -3 * 65535^2 = -12884508675,
        // far below the 32-bit range.
        EXPECT_EQ(indexsum(c.first, c.second), c.sum);
    }
}

namespace {

// mode 0 aligns a face and mode 1 a vector. cell is the cell before alignment and after the
// expected cell afterwards. lines are the four read-out strings the script prints.
struct AlignCase {
    int mode = 0;
    Mat cell{}, after{};
    int32_t first[3] = {}, second[3] = {};
    std::string lines[4];
};

// Cases of tests/model/orientation_reference.py; empty without python3 and numpy.
std::vector<AlignCase> referencecases()
{
    std::vector<AlignCase> cases;
    std::string printed;
    // Asks the script for 60 cases; a nonzero exit, as without python3 or numpy, gives an empty
    // list and the test skips.
    if (runscript(sourcefile("tests/model/orientation_reference.py"), {"60"}, printed) != 0)
        return cases;
    std::istringstream lines(printed);
    for (std::string line; std::getline(lines, line);) {
        // The numbers lie before the first '|': the tag, the mode, nine cell entries, two triples
        // and nine aligned entries.
        std::istringstream in(line.substr(0, line.find('|')));
        std::string tag;
        AlignCase c;
        in >> tag >> c.mode;
        for (auto& row : c.cell)
            for (double& v : row)
                in >> v;
        for (int32_t& v : c.first)
            in >> v;
        for (int32_t& v : c.second)
            in >> v;
        for (auto& row : c.after)
            for (double& v : row)
                in >> v;
        // Each of the four read-out fields is 20 characters starting two past a '|', the width of
        // one orientationline.
        size_t at = line.find('|');
        for (std::string& l : c.lines) {
            l = line.substr(at + 2, 20);
            at = line.find('|', at + 1);
        }
        // A line not tagged CASE, or whose numbers fail to parse, is dropped.
        if (tag == "CASE" && in)
            cases.push_back(c);
    }
    return cases;
}

// "-0.000" and " 0.000" are the same reading.
std::string withoutnegativezero(std::string s)
{
    // A replacement of the same width, so the column positions don't change.
    for (size_t at; (at = s.find("-0.000")) != std::string::npos;)
        s.replace(at, 6, " 0.000");
    return s;
}

} // namespace

TEST_F(Orientation, AlignmentsOfRandomObliqueCellsMatchNumpy)
{
    const std::vector<AlignCase> cases = referencecases();
    if (cases.empty())
        GTEST_SKIP() << "python3 with numpy is not available";
    // Exactly the 60 cases asked for, so a misparsed line fails here rather than quietly shrinking
    // the test.
    ASSERT_EQ(cases.size(), 60u);
    const Mat unitAxes{{{1, 0, 0}, {0, 1, 0}, {0, 0, 1}}};
    for (int factors = 0; factors < 2; ++factors) {
        SCOPED_TRACE(factors == 0 ? "exact factors" : "the program's factors");
        if (factors == 1)
            programfactors();
        // With the program's factors each turn is off by a relative 1.5e-8 of its angle.
        const double tol = factors == 0 ? 1e-9 : 1e-6;
        for (size_t k = 0; k < cases.size(); ++k) {
            const AlignCase& c = cases[k];
            SCOPED_TRACE("case " + std::to_string(k) + (c.mode ? " vector" : " face"));
            model(c.cell, unitAxes, {}, {});
            std::memcpy(alignIndices[0], c.first, sizeof c.first);
            std::memcpy(alignIndices[1], c.second, sizeof c.second);
            // Aligning an already aligned cell a second time must give the same cell and read-out.
            for (int times = 1; times <= 2; ++times) {
                SCOPED_TRACE(times == 1 ? "aligned once" : "aligned twice");
                alignmodel(c.mode);
                // alignmodel applies its turn and leaves no pending turn.
                expectnear(tomat(AppState.viewRotation), unitAxes, 0.0, "pending turn");
                for (int i = 0; i < 3; ++i)
                    for (int j = 0; j < 3; ++j)
                        EXPECT_NEAR(ModelData.cellMatrix[i][j], c.after[i][j], 20 * tol);
                Vec normal{}, direction{};
                // In face mode the first triple is the face whose normal goes to x (towards the
                // viewer) and the second is the vector that goes to z (up). In vector mode the
                // first triple is the vector, sent to x, and the second is the face, whose normal
                // goes to z.
                facenormal(c.mode == 0 ? c.first : c.second, normal.data());
                vectordirection(c.mode == 0 ? c.second : c.first, direction.data());
                const Vec x{1, 0, 0}, z{0, 0, 1};
                expectnear(unit(normal), c.mode == 0 ? x : z, tol, "face normal");
                expectnear(unit(direction), c.mode == 0 ? z : x, tol, "vector");
                double lines[4][3];
                currentorientation(lines);
                // The four read-out lines must match the script's text, with a negative zero
                // counted as zero.
                for (int l = 0; l < 4; ++l)
                    EXPECT_EQ(withoutnegativezero(orientationline(lines[l])),
                              withoutnegativezero(c.lines[l]))
                        << "line " << l;
            }
        }
    }
}

TEST_F(Orientation, AFirstDirectionOnOrNearTheYAxisAligns)
{
    const struct {
        const char* name;
        double turn; // degrees about z that takes the cell's b off the y axis
        int32_t face[3];
        double tol;
    } cases[] = {
        {"face normal along +y", 0.0, {0, 1, 0}, 1e-12},
        {"face normal along -y", 0.0, {0, -1, 0}, 1e-12},
        {"5e-5 off +y", 5e-5 * 180 / M_PI, {0, 1, 0}, 1e-4},
        {"5e-5 off -y", -5e-5 * 180 / M_PI, {0, -1, 0}, 1e-4},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // rodrigues turns column vectors; its transpose has the turned axes as rows, the form
        // cellMatrix uses.
        const Mat turned = transpose(rodrigues({0, 0, 1}, c.turn)); // rows turned
        // Only the cell matters here; the primitive vectors, centre and atoms are zero or empty.
        model(turned, {}, {}, {});
        std::memcpy(alignIndices[0], c.face, sizeof c.face);
        // The second triple comes from defaulttriple, as in a default alignment.
        defaulttriple(alignIndices[0], alignIndices[1]);
        alignmodel(0);
        Vec normal{}, direction{};
        facenormal(c.face, normal.data());
        vectordirection(alignIndices[1], direction.data());
        // The cells turned 5e-5 radians off the y axis are checked at the looser 1e-4.
        expectnear(unit(normal), {1, 0, 0}, c.tol, "face normal towards the viewer");
        expectnear(unit(direction), {0, 0, 1}, c.tol, "vector up");
    }
}

TEST_F(Orientation, ReadOutOfUnitAxesAndOfAZeroCell)
{
    model({{{1, 0, 0}, {0, 1, 0}, {0, 0, 1}}}, {}, {}, {});
    double lines[4][3];
    currentorientation(lines);
    // Unit axes give these four lines, each holding three values with three decimals in 20
    // characters.
    const char* want[4] = {" 1.000  0.000  0.000", " 1.000  0.000  0.000", " 0.000  0.000  1.000",
                           " 0.000  0.000  1.000"};
    for (int l = 0; l < 4; ++l)
        EXPECT_EQ(orientationline(lines[l]), want[l]) << l;

    // Without a cell the read-out is zero and an alignment has nothing to turn.
    std::memset(ModelData.cellMatrix, 0, sizeof ModelData.cellMatrix);
    std::memset(ModelData.reciprocalMatrix, 0, sizeof ModelData.reciprocalMatrix);
    currentorientation(lines);
    for (int l = 0; l < 4; ++l)
        EXPECT_EQ(orientationline(lines[l]), " 0.000  0.000  0.000") << l;
    alignIndices[0][0] = 1, alignIndices[0][1] = 0, alignIndices[0][2] = 0;
    alignIndices[1][0] = 0, alignIndices[1][1] = 0, alignIndices[1][2] = 1;
    rotateaboutaxis(0, 20.0); // a stale turn is discarded
    // With a zero cell, alignorient leaves the pending turn at the exact identity.
    alignorient(0);
    expectnear(tomat(AppState.viewRotation), {{{1, 0, 0}, {0, 1, 0}, {0, 0, 1}}}, 0.0,
               "pending turn");
}

TEST_F(Orientation, AlignChoiceAndTimeVisibleOutliveTheDataSetClearing)
{
    ModelData.alignOn = 1;
    ModelData.timeVisible = 5;
    // cleardataset resets the data set but keeps these two fields.
    cleardataset();
    EXPECT_EQ(ModelData.alignOn, 1);
    EXPECT_EQ(ModelData.timeVisible, 5);
}
