// The Z-matrix store: conversion cases worked by hand, random Z-matrices checked by an
// independent numpy script, refused conversions, the zmt file and the ZMAT.ATD listing with
// damaged input, the row operations at the store's bounds, and the hand-over into the input
// atoms.
#include "model/zmatrix_fixture.h"

#include <cmath>
#include <fstream>
#include <random>
#include <sstream>

namespace {

using Zmatrix = ZmatrixTest;

void expectat(int atom, double x, double y, double z)
{
    SCOPED_TRACE("atom " + std::to_string(atom));
    // Atoms are numbered from 1, as the partner fields number them, so atom k is zmatAtoms[k - 1].
    const double* p = zmatAtoms[atom - 1].position;
    // Degrees become radians by the program's factor 0.01745329277777778, a little above
    // pi / 180: a right angle is off by 2.6e-8 radians.
    EXPECT_NEAR(p[0], x, 1e-7);
    EXPECT_NEAR(p[1], y, 1e-7);
    EXPECT_NEAR(p[2], z, 1e-7);
}

// Nine values are taken in order: atom 1's place, then the atoms 1-2 vector, then the plane
// normal.
void setorientation(std::initializer_list<double> values)
{
    int i = 0;
    for (double v : values)
        zmatOrientation[i++] = v;
}

// The three rows of the orientation cases: atoms 1 and 2 one Angstrom apart, atom 3 at right
// angles on atom 2.
const ZmatRow kThreeRows[] = {zrow("C1", 6), zrow("C2", 6, 1, 1.0),
                              zrow("C3", 6, 2, 1.0, 1, 90.0, 0, 0.0)};

} // namespace

TEST_F(Zmatrix, ConversionCasesWorkedByHand)
{
    const struct {
        const char* name;
        double orientation[9];
        double atom2[3], atom3[3];
    } cases[] = {
        {"default", {0, 0, 0, 1, 0, 0, 0, 0, -1}, {1, 0, 0}, {1, 1, 0}},
        {"normal +z", {0, 0, 0, 1, 0, 0, 0, 0, 1}, {1, 0, 0}, {1, -1, 0}},
        {"normal +y", {0, 0, 0, 1, 0, 0, 0, 1, 0}, {1, 0, 0}, {1, 0, 1}},
        {"normal -y", {0, 0, 0, 1, 0, 0, 0, -1, 0}, {1, 0, 0}, {1, 0, -1}},
        {"vector y, moved", {1, 2, 3, 0, 1, 0, 0, 0, -1}, {1, 3, 3}, {0, 3, 3}},
        // A vector along -x: a half turn about z, then the normal (0, 0, -1) is kept.
        {"vector -x", {0, 0, 0, -1, 0, 0, 0, 0, -1}, {-1, 0, 0}, {-1, -1, 0}},
    };
    // The default case has vector +x and normal -z and puts atom 3 at +y; with normal +z atom 3 is
    // mirrored to -y, and a moved position shifts every atom by it.
    setrows(kThreeRows);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The orientation is copied in directly, without the scaling and checks that
        // storezmatorientation would apply.
        std::memcpy(zmatOrientation, c.orientation, sizeof c.orientation);
        ASSERT_TRUE(zmatrixtocart()) << messages.Texts();
        expectat(1, c.orientation[0], c.orientation[1], c.orientation[2]);
        expectat(2, c.atom2[0], c.atom2[1], c.atom2[2]);
        expectat(3, c.atom3[0], c.atom3[1], c.atom3[2]);
    }
    // Two rows are never turned.
    const ZmatRow two[] = {zrow("C1", 6), zrow("O1", 8, 1, 1.2)};
    // Atom 1 stays at the origin and atom 2 on +x even though the position is (5, 5, 5) and the
    // vector is along y.
    setrows(two);
    setorientation({5, 5, 5, 0, 1, 0, 1, 0, 0});
    ASSERT_TRUE(zmatrixtocart());
    expectat(1, 0, 0, 0);
    expectat(2, 1.2, 0, 0);
    // The conversion copies each row's label and type to its atom.
    EXPECT_STREQ(zmatAtoms[1].label, "O1");
    EXPECT_EQ(zmatAtoms[1].type, 8);
    EXPECT_TRUE(messages.log.empty()) << messages.Texts();
}

// Random valid Z-matrices under random orientations: an independent numpy script recovers
// every distance, angle and dihedral from the atoms and checks the orientation.
TEST_F(Zmatrix, RandomZmatricesGiveBackTheirGeometry)
{
    // The script needs numpy; GTEST_SKIP ends the test at once when the import fails.
    const char* python = "/usr/bin/python3";
    if (std::system("/usr/bin/python3 -c 'import numpy' 2>/dev/null") != 0)
        GTEST_SKIP() << "python3-numpy not installed: the numpy check is skipped";
    // A view rotation with nine different values; at the end it must be unchanged, so the
    // conversion must leave the view alone.
    double view[3][3];
    for (int r = 0; r < 3; ++r)
        for (int c = 0; c < 3; ++c)
            view[r][c] = AppState.viewRotation[r][c] = 0.1 * (3 * r + c + 1);
    const double axis[3] = {0.3, -0.2, 0.7};
    std::memcpy(AppState.rotationAxis, axis, sizeof axis);

    // A fixed seed gives the same 200 matrices on every run.
    std::mt19937 random(19);
    auto uniform = [&](double lo, double hi) {
        return std::uniform_real_distribution<double>(lo, hi)(random);
    };
    // pick draws from 1 to below, so every partner is an earlier row.
    auto pick = [&](int below) { return std::uniform_int_distribution<int>(1, below)(random); };
    std::ostringstream out;
    out.precision(17);
    const int kMatrices = 200;
    for (int m = 0; m < kMatrices; ++m) {
        // m % 9 runs from 0 to 8, so the matrices have 4 to 12 rows.
        const int n = 4 + m % 9; // 4 to 12 rows
        ZmatRow rows[12];
        for (int k = 1; k <= n; ++k) {
            ZmatRow r = zrow("X", 6);
            if (k >= 2) {
                r.bondPartner = pick(k - 1);
                r.distance = uniform(0.8, 2.5);
            }
            if (k >= 3) {
                do
                    r.anglePartner = pick(k - 1);
                while (r.anglePartner == r.bondPartner);
                // Angles are kept between 20 and 160 degrees, away from the straight lines where a
                // dihedral has no defined plane.
                r.angle = uniform(20, 160);
                // In half the matrices row 3 gets a dihedral of 0, so both zero and non-zero
                // dihedrals on the third row are tried.
                r.dihedral = k == 3 && m % 2 == 0 ? 0.0 : uniform(-180, 180);
            }
            if (k >= 4) {
                // The dihedral partner differs from both the bond partner and the angle partner.
                do
                    r.dihedralPartner = pick(k - 1);
                while (r.dihedralPartner == r.bondPartner || r.dihedralPartner == r.anglePartner);
            }
            rows[k - 1] = r;
        }
        ASSERT_TRUE(growzmatrixfor(n));
        std::memcpy(zmatRows, rows, sizeof(ZmatRow) * n);
        zmatCount = n;
        double v[3] = {uniform(-1, 1), uniform(-1, 1), uniform(-1, 1)};
        double w[3] = {uniform(-1, 1), uniform(-1, 1), uniform(-1, 1)};
        // Every tenth matrix uses a vector along the x axis: +x when m % 20 is 0 and -x otherwise.
        if (m % 10 == 0) { // the axis cases: along x, along -x
            v[0] = m % 20 == 0 ? 2 : -2;
            v[1] = v[2] = 0;
        }
        // vw is (v·w)/(v·v), so w minus vw·v is the part of w at right angles to v, and the normal
        // passes the parallel check.
        const double vw = (v[0] * w[0] + v[1] * w[1] + v[2] * w[2]) /
                          (v[0] * v[0] + v[1] * v[1] + v[2] * v[2]);
        double edit[9] = {uniform(-5, 5), uniform(-5, 5), uniform(-5, 5), v[0], v[1], v[2],
                          w[0] - vw * v[0], w[1] - vw * v[1], w[2] - vw * v[2]};
        // A normal at right angles to the vector needs no reset, so no warning is expected.
        EXPECT_FALSE(storezmatorientation(edit));
        ASSERT_TRUE(zmatrixtocart()) << "matrix " << m << ": " << messages.Texts();
        // The program's degree factor goes into the file so the script converts angles by the same
        // factor.
        out << "ZMAT " << n << ' ' << AppState.degToRad << "\nORIENT";
        for (double x : zmatOrientation)
            out << ' ' << x;
        out << '\n';
        for (int k = 0; k < n; ++k)
            out << "ROW X " << rows[k].bondPartner << ' ' << rows[k].distance << ' '
                << rows[k].anglePartner << ' ' << rows[k].angle << ' '
                << rows[k].dihedralPartner << ' ' << rows[k].dihedral << '\n';
        for (int k = 0; k < n; ++k)
            out << "ATOM " << zmatAtoms[k].position[0] << ' ' << zmatAtoms[k].position[1]
                << ' ' << zmatAtoms[k].position[2] << '\n';
    }
    const std::string input = dir.write("random.txt", out.str());
    // 2>&1 sends the script's errors into the report, which is shown if the check fails.
    const std::string command = std::string(python) + " " + KELNARO_SOURCE_DIR +
                                "/tools/check_zmatrix.py " + input + " 2>&1";
    FILE* pipe = popen(command.c_str(), "r");
    ASSERT_NE(pipe, nullptr);
    std::string report;
    char buffer[512];
    while (std::fgets(buffer, sizeof buffer, pipe))
        report += buffer;
    // pclose gives the script's exit status, and 0 means every matrix passed.
    EXPECT_EQ(pclose(pipe), 0) << report;
    EXPECT_NE(report.find("checked 200 Z-matrices"), std::string::npos) << report;
    for (int r = 0; r < 3; ++r)
        for (int c = 0; c < 3; ++c)
            EXPECT_EQ(AppState.viewRotation[r][c], view[r][c]);
    EXPECT_EQ(std::memcmp(AppState.rotationAxis, axis, sizeof axis), 0);
}

TEST_F(Zmatrix, RefusesBadPartnersAndDegenerateRowsWithoutTouchingTheAtoms)
{
    const struct {
        const char* name;
        ZmatRow row3, row4;
        const char* message;
    } cases[] = {
        {"bond partner 0", zrow("C", 6, 0, 1, 1, 90), zrow("C", 6, 1, 1, 2, 90, 3, 0),
         "row 3: the bond partner 0"},
        {"angle partner itself", zrow("C", 6, 1, 1, 3, 90), zrow("C", 6, 1, 1, 2, 90, 3, 0),
         "row 3: the angle partner 3"},
        {"bond partner later", zrow("C", 6, 1, 1, 2, 90), zrow("C", 6, 5, 1, 2, 90, 3, 0),
         "row 4: the bond partner 5"},
        {"same bond and angle", zrow("C", 6, 1, 1, 2, 90), zrow("C", 6, 2, 1, 2, 90, 3, 0),
         "row 4: bond and angle partner are the same row 2"},
        {"dihedral partner 0", zrow("C", 6, 1, 1, 2, 90), zrow("C", 6, 1, 1, 2, 90, 0, 0),
         "row 4: the dihedral partner 0"},
        {"dihedral on bond", zrow("C", 6, 1, 1, 2, 90), zrow("C", 6, 1, 1, 2, 90, 1, 0),
         "row 4: the dihedral partner 1 is also"},
        // Atom 3 on atom 1: bond partner 3 and angle partner 1 at one place.
        {"partners at one place", zrow("C", 6, 1, 0, 2, 90), zrow("C", 6, 3, 1, 1, 90, 2, 0),
         "row 4: bond and angle partners lie at one place"},
        // Atom 3 on the line of atoms 1 and 2 (angle 180).
        {"dihedral partner in line", zrow("C", 6, 2, 1, 1, 180), zrow("C", 6, 2, 1, 1, 90, 3, 0),
         "row 4: the dihedral partner is in line"},
        {"not a number", zrow("C", 6, 1, NAN, 2, 90), zrow("C", 6, 1, 1, 2, 90, 3, 0),
         "row 3: a value is not a number"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const ZmatRow rows[] = {zrow("C", 6), zrow("C", 6, 1, 1.0), c.row3, c.row4};
        setrows(rows);
        // Marked positions show whether a refused conversion wrote anything to the atoms.
        for (int k = 0; k < 4; ++k)
            zmatAtoms[k].position[0] = 42.0 + k;
        // The log is cleared for each case, so exactly one message must come from this conversion.
        messages.log.clear();
        EXPECT_FALSE(zmatrixtocart());
        ASSERT_EQ(messages.log.size(), 1u) << messages.Texts();
        EXPECT_NE(messages.log[0].text.find(c.message), std::string::npos) << messages.Texts();
        EXPECT_EQ(messages.log[0].caption, "Error");
        for (int k = 0; k < 4; ++k)
            EXPECT_EQ(zmatAtoms[k].position[0], 42.0 + k);
    }
}

TEST_F(Zmatrix, OrientationFieldsAreCheckedAndScaled)
{
    const struct {
        const char* name;
        double edit[9];
        double vector[3], normal[3];
        const char* warning; // null: none
    } cases[] = {
        {"default passes", {0, 0, 0, 1, 0, 0, 0, 0, -1}, {1, 0, 0}, {0, 0, -1}, nullptr},
        {"vector scaled", {0, 0, 0, 2, 0, 0, 0, 0, -1}, {1, 0, 0}, {0, 0, -1}, nullptr},
        {"normal along the vector", {0, 0, 0, 0, 0, 2, 0, 0, 1}, {0, 0, 1}, {0, -1, 0},
         "Vector and plane not parallel - plane will be reset to default"},
        {"vector along x, normal along x", {0, 0, 0, 3, 0, 0, 1, 0, 0}, {1, 0, 0}, {0, 0, 1},
         "Vector and plane not parallel - plane will be reset to default"},
        {"zero vector", {0, 0, 0, 0, 0, 0, 0, 0, -1}, {1, 0, 0}, {0, 0, -1},
         "Zero atoms 1-2 vector - vector will be reset to default"},
        {"zero normal", {0, 0, 0, 0, 1, 0, 0, 0, 0}, {0, 1, 0}, {0, 0, -1},
         "Zero plane normal - plane will be reset to default"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        messages.log.clear();
        // storezmatorientation returns true exactly when it had to warn and reset a part.
        EXPECT_EQ(storezmatorientation(c.edit), c.warning != nullptr);
        for (int i = 0; i < 3; ++i) {
            // The vector is scaled to unit length, so (2, 0, 0) is stored as (1, 0, 0); when the
            // normal lies along a z vector it becomes (0, -1, 0) instead of (0, 0, -1), which
            // would lie along the vector too.
            EXPECT_NEAR(zmatOrientation[kZmatVector + i], c.vector[i], 1e-12);
            EXPECT_NEAR(zmatOrientation[kZmatNormal + i], c.normal[i], 1e-12);
        }
        if (c.warning) {
            ASSERT_FALSE(messages.log.empty());
            EXPECT_EQ(messages.log[0].text, c.warning);
            EXPECT_EQ(messages.log[0].caption, "Warning");
        } else {
            EXPECT_TRUE(messages.log.empty()) << messages.Texts();
        }
    }
}

TEST_F(Zmatrix, WritesTheExactLinesAndReadsThemBack)
{
    const ZmatRow rows[] = {zrow("C1", 6), zrow("O1", 8, 1, 1.2)};
    setrows(rows);
    setorientation({0.5, -1, 2, 0, 1, 0, 0, 0, -1});
    const std::string path = dir.file("two.zmt");
    ASSERT_TRUE(writezmatfile(path));
    // Each row has a label, three partner and value pairs with five decimals, and the type; a
    // blank line and the ORIENTATION DATA block follow.
    EXPECT_EQ(readfile(path), " C1     0    0.00000 0    0.00000 0    0.00000   6\n"
                              " O1     1    1.20000 0    0.00000 0    0.00000   8\n"
                              "\n"
                              "ORIENTATION DATA\n"
                              "    0.50000   -1.00000    2.00000\n"
                              "    0.00000    1.00000    0.00000\n"
                              "    0.00000    0.00000   -1.00000\n");
    // The count and orientation are reset, so what is checked next can only come from the file.
    zmatCount = 0;
    defaultzmatorientation(zmatOrientation);
    ASSERT_TRUE(readzmatfile(path)) << messages.Texts();
    ASSERT_EQ(zmatCount, 2);
    for (int k = 0; k < 2; ++k) {
        EXPECT_STREQ(zmatRows[k].label, rows[k].label);
        EXPECT_EQ(zmatRows[k].type, rows[k].type);
        EXPECT_EQ(zmatRows[k].bondPartner, rows[k].bondPartner);
        EXPECT_EQ(zmatRows[k].distance, rows[k].distance);
    }
    const double orientation[9] = {0.5, -1, 2, 0, 1, 0, 0, 0, -1};
    EXPECT_EQ(std::memcmp(zmatOrientation, orientation, sizeof orientation), 0);
    EXPECT_GE(zmatCapacity, 10);
    EXPECT_TRUE(messages.log.empty()) << messages.Texts();

    // A label must stay the line's first word: empty becomes "XX", separators "_".
    const ZmatRow odd[] = {zrow("", 6), zrow("C 1;x", 6, 1, 1.5)};
    // Writing clean labels matters because the reader splits a line at spaces, commas and
    // semicolons, as the read cases below show.
    setrows(odd);
    ASSERT_TRUE(writezmatfile(path));
    ASSERT_TRUE(readzmatfile(path)) << messages.Texts();
    ASSERT_EQ(zmatCount, 2);
    EXPECT_STREQ(zmatRows[0].label, "XX");
    EXPECT_STREQ(zmatRows[1].label, "C_1_x");
    EXPECT_EQ(zmatRows[1].distance, 1.5);
    EXPECT_EQ(zmatRows[1].type, 6);
}

TEST_F(Zmatrix, ReadsRowsAsTheyStand)
{
    const struct {
        const char* name;
        const char* text;
        int rows;
        const char* labels[3];
        int lastType;
        bool orientationKept;
    } cases[] = {
        {"no orientation block", " C1 0 0 0 0 0 0 6\n O1 1 1.2 0 0 0 0 8\n", 2, {"C1", "O1"}, 8,
         true},
        {"empty line between rows", "C1 0 0 0 0 0 0 6\n\nO1 1 1.2 0 0 0 0 8\n", 2, {"C1", "O1"},
         8, true},
        {"label only", "C1\n", 1, {"C1"}, 0, true},
        {"commas, CR LF and a 20-character label",
         "ABCDEFGHIJKLMNOPQRST,0,0,0,0,0,0,6\r\nO1;1;1.2;0;0;0;0;8\r\n", 2, {"ABCDEF", "O1"}, 8,
         true},
        {"short orientation block", "C1 0 0 0 0 0 0 6\nORIENTATION DATA\n 1 2 3\n 0 1\n", 1,
         {"C1"}, 6, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The orientation is reset for each case, so a kept orientation must equal the defaults.
        defaultzmatorientation(zmatOrientation);
        ASSERT_TRUE(readzmatfile(dir.write("case.zmt", c.text))) << messages.Texts();
        // A blank line adds no row, a label alone makes a row of zeros with type 0, and a
        // 20-character label keeps its first six characters.
        ASSERT_EQ(zmatCount, c.rows);
        for (int k = 0; k < c.rows; ++k)
            EXPECT_STREQ(zmatRows[k].label, c.labels[k]);
        EXPECT_EQ(zmatRows[c.rows - 1].type, c.lastType);
        if (c.orientationKept) {
            double defaults[9];
            defaultzmatorientation(defaults);
            EXPECT_EQ(std::memcmp(zmatOrientation, defaults, sizeof defaults), 0);
        } else {
            // The position triple is read, the vector triple is incomplete: it and the normal
            // keep their values.
            EXPECT_EQ(zmatOrientation[0], 1);
            // The normal keeps its default z component of -1.
            EXPECT_EQ(zmatOrientation[2], 3);
            EXPECT_EQ(zmatOrientation[kZmatVector], 1);
            EXPECT_EQ(zmatOrientation[kZmatNormal + 2], -1);
        }
    }
    EXPECT_TRUE(messages.log.empty()) << messages.Texts();
}

// Damaged files: refused with a message and the store as it was, or read and then refused by
// the conversion with its message; never a NaN atom.
TEST_F(Zmatrix, DamagedFilesNeverGiveABadAtom)
{
    std::string manyRows;
    // Each row from 4 on bonds to 1, takes its angle from 2 and its dihedral from 3, so all 10000
    // rows are valid and the store must grow many times.
    for (int k = 1; k <= 10000; ++k)
        manyRows += "C" + std::to_string(k) + " " + (k > 1 ? "1 1.5 " : "0 0 ") +
                    (k > 2 ? "2 109.5 " : "0 0 ") + (k > 3 ? "3 120 6\n" : "0 0 6\n");
    const char bytes[] = "C1 0 0 0 0 0 0 6\nO\x01\x02\xff 1 1.2\n";
    // sizeof minus 1 leaves out the string's terminating NUL, so the file holds only the shown
    // bytes.
    const std::string binary(bytes, sizeof bytes - 1);
    const struct {
        const char* name;
        std::string text;
        bool reads;        // the store takes the file
        const char* message; // of the read, or of the conversion after it
    } cases[] = {
        {"binary bytes", binary, false,
         "line 2: unreadable characters"},
        {"negative partner", "C1\nO1 -1 1.2\n", false,
         "line 2: Z-matrix row 2: a negative partner"},
        {"number out of range", "C1\nO1 1 1e999\n", false, "line 2: field 3 is not a number"},
        {"letters for a partner", "C1\nO1 one 1.2\n", false, "line 2: field 2 is not a number"},
        {"distances that overflow", "C1\nC2 1 1e308\nC3 2 1e308 1 90\nC4 3 1e308 2 90 1 0\n",
         false, "line 2: Z-matrix row 2: distance 1e+308 is outside 0 to 1000 Angstrom"},
        {"partner 0", "C1\nC2 1 1\nC3 0 1 1 90\n", true, "row 3: the bond partner 0"},
        {"partner itself", "C1\nC2 1 1\nC3 2 1 3 90\n", true, "row 3: the angle partner 3"},
        {"partner later", "C1\nC2 1 1\nC3 2 1 1 90\nC4 9 1 1 90 2 0\n", true,
         "row 4: the bond partner 9"},
        {"zero vector", "C1\nC2 1 1\nC3 2 1 1 90\nORIENTATION DATA\n0 0 0\n0 0 0\n0 0 0\n", true,
         "the atoms 1-2 vector is zero"},
        {"ten thousand rows", manyRows, true, nullptr},
    };
    // 1e999 does not fit a double and is reported as not a number, while 1e308 fits and is refused
    // by the distance range.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const ZmatRow before[] = {zrow("KEEP", 1)};
        // A one-row store before each case shows that a refused read leaves the store as it was.
        setrows(before);
        defaultzmatorientation(zmatOrientation);
        messages.log.clear();
        EXPECT_EQ(readzmatfile(dir.write("damaged.zmt", c.text)), c.reads) << messages.Texts();
        if (!c.reads) {
            EXPECT_EQ(zmatCount, 1);
            EXPECT_STREQ(zmatRows[0].label, "KEEP");
            ASSERT_EQ(messages.log.size(), 1u);
            EXPECT_NE(messages.log[0].text.find(c.message), std::string::npos)
                << messages.Texts();
            // Every read error names the file it came from.
            EXPECT_NE(messages.log[0].text.find("damaged.zmt"), std::string::npos);
            continue;
        }
        const bool converted = zmatrixtocart();
        // A file that reads but carries a bad partner or a zero vector is refused at conversion;
        // only the 10000-row file converts.
        EXPECT_EQ(converted, c.message == nullptr) << messages.Texts();
        if (c.message) {
            // Saw searches the whole log, since messages from reading the file could come first.
            EXPECT_TRUE(messages.Saw(c.message)) << messages.Texts();
            continue;
        }
        for (int k = 0; k < zmatCount; ++k)
            for (double x : zmatAtoms[k].position)
                ASSERT_TRUE(std::isfinite(x)) << k;
        EXPECT_EQ(zmatCount, 10000);
    }
}

TEST_F(Zmatrix, AFileThatCannotBeOpenedChangesNothing)
{
    const ZmatRow before[] = {zrow("KEEP", 1)};
    setrows(before);
    EXPECT_FALSE(readzmatfile(dir.file("missing.zmt")));
    EXPECT_FALSE(writezmatfile(dir.file("no/such/folder.zmt")));
    EXPECT_EQ(zmatCount, 1);
    ASSERT_EQ(messages.log.size(), 2u);
    // Each names the file and the system's reason.
    EXPECT_EQ(messages.log[0].text,
              "File open failed\n" + dir.file("missing.zmt") + ": No such file or directory");
    EXPECT_EQ(messages.log[1].text, "File open failed\n" + dir.file("no/such/folder.zmt") +
                                        ": No such file or directory");
    // A failed write leaves an existing file as it was.
    const std::string path = dir.write("old.zmt", "old\n");
    ASSERT_TRUE(writezmatfile(path));
    EXPECT_NE(readfile(path), "old\n");
    // No .tmp file is left beside the written file.
    EXPECT_TRUE(readfile(path + ".tmp").empty());
}

TEST_F(Zmatrix, ListingShowsRowsAndConvertedAtoms)
{
    const ZmatRow rows[] = {zrow("C1", 6), zrow("O1", 8, 1, 1.2)};
    setrows(rows);
    const std::string path = dir.file("ZMAT.ATD");
    // The listing converts the rows itself, so it shows O1 at 1.2 on x with no conversion called
    // first.
    ASSERT_TRUE(writezmatlisting(path));
    EXPECT_EQ(readfile(path), "Z-matrix:\n\n"
                              " C1     0    0.00000 0    0.00000 0    0.00000  6\n"
                              " O1     1    1.20000 0    0.00000 0    0.00000  8\n"
                              "\nConverted Cartesian coordinates:\n\n"
                              " C1        0.00000    0.00000    0.00000  6\n"
                              " O1        1.20000    0.00000    0.00000  8\n");
    // A listing path that cannot be opened fails with its own fixed message.
    EXPECT_FALSE(writezmatlisting(dir.file("no/such/ZMAT.ATD")));
    EXPECT_TRUE(messages.Saw("Error opening ZMAT.ATD file"));
}

TEST_F(Zmatrix, RowOperationsStayInsideTheStore)
{
    // The first growth of an empty store gives 20 rows.
    EXPECT_TRUE(growzmatrix());
    EXPECT_EQ(zmatCapacity, 20);
    const ZmatRow rows[] = {zrow("A", 1), zrow("B", 2), zrow("C", 3)};
    setrows(rows);
    auto labels = [] {
        std::string s;
        for (int k = 0; k < zmatCount; ++k)
            s += std::string(zmatRows[k].label) + " ";
        return s;
    };
    // An insert puts a default row labelled XX before the given row.
    EXPECT_TRUE(insertzmatrow(1));
    EXPECT_EQ(labels(), "A XX B C ");
    // A swap exchanges the given row with the row below it.
    EXPECT_TRUE(swapzmatrows(0));
    EXPECT_EQ(labels(), "XX A B C ");
    EXPECT_FALSE(swapzmatrows(3)); // the last row has nothing below it
    EXPECT_TRUE(deletezmatrow(0));
    EXPECT_EQ(labels(), "A B C ");
    // -1, the count 3, 19 (inside the capacity but past the count) and 25 (past the capacity) are
    // all refused, and no row moves.
    for (int row : {-1, 3, 19, 25}) {
        SCOPED_TRACE(row);
        EXPECT_FALSE(insertzmatrow(row));
        EXPECT_FALSE(deletezmatrow(row));
        EXPECT_FALSE(swapzmatrows(row));
        EXPECT_EQ(labels(), "A B C ");
    }
    // Growth by whole steps, zero-filled, keeping the rows.
    EXPECT_TRUE(growzmatrixfor(45));
    // Growing for 45 rows goes in steps of 20, to 60.
    EXPECT_EQ(zmatCapacity, 60);
    EXPECT_STREQ(zmatRows[2].label, "C");
    EXPECT_EQ(zmatRows[45].type, 0);
    EXPECT_EQ(zmatRows[59].label[0], '\0');
    // A full store grows for an insert.
    zmatCount = zmatCapacity;
    // An insert into a full store grows it by one step of 20, to 80.
    EXPECT_TRUE(insertzmatrow(0));
    EXPECT_EQ(zmatCapacity, 80);
    EXPECT_EQ(zmatCount, 61);
    clearzmatrix();
    EXPECT_EQ(zmatCount, 0);
    EXPECT_STREQ(zmatRows[0].label, "XX"); // the records stay
}

TEST_F(Zmatrix, InputAtomTypesComeFromTheElementTable)
{
    // loadelementtable returns 1 when the table loaded.
    ASSERT_EQ(loadelementtable(), 1);
    const struct {
        const char* label;
        int type, wanted;
    } cases[] = {
        {"Cl1", 0, 17},   // from the label
        {"C1", 6, 6},     // an element
        {"C7", 106, 106}, // carbon of type 106: its element is in the table
        {"Lr1", 103, 103}, // the last element of the table
        {"X1", 200, 1},   // element 0
        {"X2", 300, 1},
        {"X3", -5, 1},
        {"X4", 104, 104}, // beryllium under a type above the table
    };
    const int n = sizeof cases / sizeof cases[0];
    inputAtoms = static_cast<InputAtom*>(std::calloc(n, sizeof(InputAtom)));
    ModelData.inputAtomCount = ModelData.inputAtomCapacity = n;
    for (int i = 0; i < n; ++i) {
        std::snprintf(inputAtoms[i].label, sizeof inputAtoms[i].label, "%s", cases[i].label);
        inputAtoms[i].type = cases[i].type;
        // Each atom is checked by its own index, and only its type may change.
        checkinputatomtype(i);
        EXPECT_EQ(inputAtoms[i].type, cases[i].wanted) << cases[i].label;
    }
}

TEST_F(Zmatrix, AddAndReplacePutTheAtomsIntoAMoleculeCell)
{
    const ZmatRow rows[] = {zrow("Cl1", 0), zrow("C1", 106, 1, 1.8), zrow("H1", 1, 2, 1.1, 1, 109.5)};
    setrows(rows);
    ASSERT_EQ(loadelementtable(), 1);
    inputAtoms = static_cast<InputAtom*>(std::calloc(2, sizeof(InputAtom)));
    ModelData.inputAtomCount = ModelData.inputAtomCapacity = 2;
    // The existing list holds Fe1 and a zeroed second atom, so an add appends after both.
    std::snprintf(inputAtoms[0].label, 8, "Fe1");
    inputAtoms[0].type = 26;
    inputAtoms[0].x = 0.25;
    ModelData.crystalSystem = 2;
    ModelData.cell[0] = 7.5;
    ModelData.acentric = 0;
    ModelData.useLattice[1] = 0;

    ASSERT_TRUE(zmatatomstoinput(false)) << messages.Texts();
    ASSERT_EQ(ModelData.inputAtomCount, 5);
    EXPECT_STREQ(inputAtoms[0].label, "Fe1");
    EXPECT_EQ(inputAtoms[0].x, 0.25);
    // The three rows go in after the two old atoms, at indices 2 to 4; Cl1's type 0 is replaced by
    // the one from its label.
    EXPECT_STREQ(inputAtoms[2].label, "Cl1");
    EXPECT_EQ(inputAtoms[2].type, 17);
    EXPECT_EQ(inputAtoms[3].type, 106);
    // C1 lies 1.8 along x from Cl1 at the origin; in a cell of 1 Angstrom with right angles the
    // fractional x equals the Cartesian one.
    EXPECT_NEAR(inputAtoms[3].x, 1.8, 1e-12);
    // Adding grows the list past its two slots.
    EXPECT_GE(ModelData.inputAtomCapacity, 25);
    const double right = 90.0 * ModelData.degToRad;
    // Every add or replace sets a cell of 1 Angstrom with right angles and every lattice flag on.
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(ModelData.cell[i], 1.0);
        EXPECT_EQ(ModelData.cell[3 + i], right);
        EXPECT_EQ(ModelData.useLattice[i], 1);
    }
    EXPECT_EQ(ModelData.crystalSystem, 8);
    EXPECT_EQ(ModelData.rhombohedralAxes, 0);
    EXPECT_EQ(ModelData.acentric, 1);

    // Replace drops the old atoms, leaving just the three Z-matrix rows, Cl1 first.
    ASSERT_TRUE(zmatatomstoinput(true));
    ASSERT_EQ(ModelData.inputAtomCount, 3);
    EXPECT_STREQ(inputAtoms[0].label, "Cl1");
    EXPECT_EQ(inputAtoms[0].type, 17);

    // A refused conversion leaves the input atoms and the cell alone.
    zmatRows[2].bondPartner = 3;
    // Row 3 now names itself as its bond partner, so the conversion is refused; the changed cell
    // length shows whether the cell was touched.
    ModelData.cell[0] = 5.0;
    EXPECT_FALSE(zmatatomstoinput(false));
    EXPECT_EQ(ModelData.inputAtomCount, 3);
    EXPECT_EQ(ModelData.cell[0], 5.0);
}

// Distances and angles outside their physical ranges are refused where they come in (a file
// line, naming line and row) and where they would go out (writing, naming the row, nothing
// written); a line longer than the reader takes is refused instead of read as two rows.
TEST_F(Zmatrix, ValuesOutsidePhysicalRangesNeitherComeInNorGoOut)
{
    const struct {
        const char* name;
        const char* text;
        const char* message;
    } cases[] = {
        {"distance of 1e300", "C1\nC2 1 1e300\n",
         "line 2: Z-matrix row 2: distance 1e+300 is outside 0 to 1000 Angstrom"},
        {"negative distance", "C1\n\nC2 1 -1.5\n",
         "line 3: Z-matrix row 2: distance -1.5 is outside 0 to 1000 Angstrom"},
        {"angle over 180", "C1\nC2 1 1\nC3 2 1 1 200\n",
         "line 3: Z-matrix row 3: angle 200 is outside 0 to 180 degrees"},
        {"dihedral over 360", "C1\nC2 1 1\nC3 2 1 1 90\nC4 3 1 2 90 1 400\n",
         "line 4: Z-matrix row 4: dihedral 400 is outside -360 to 360 degrees"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const ZmatRow before[] = {zrow("KEEP", 1)};
        // A one-row store shows that each refused file leaves the store alone.
        setrows(before);
        messages.log.clear();
        EXPECT_FALSE(readzmatfile(dir.write("range.zmt", c.text)));
        EXPECT_EQ(zmatCount, 1);
        ASSERT_EQ(messages.log.size(), 1u) << messages.Texts();
        EXPECT_NE(messages.log[0].text.find(c.message), std::string::npos) << messages.Texts();
    }

    // A row line of 300 characters: the reader takes lines of 254.
    messages.log.clear();
    // The prefix is 15 characters, so with 285 digits and the newline the line is 301.
    const std::string longLine = "C1 0 0 0 0 0 0 " + std::string(285, '6') + "\n";
    ASSERT_EQ(longLine.size(), 301u);
    // The valid O1 line after it must not be read either: the whole file is refused.
    EXPECT_FALSE(readzmatfile(dir.write("long.zmt", longLine + "O1 1 1.2\n")));
    EXPECT_EQ(zmatCount, 1);
    EXPECT_TRUE(messages.Saw("long.zmt, line 1: longer than 254 characters")) << messages.Texts();

    // The store never writes a row the reader would refuse: a distance of 1e300 wrote a line of
    // 347 characters that came back as two rows.
    const ZmatRow far[] = {zrow("C1", 6), zrow("C2", 6, 1, 1e300)};
    setrows(far);
    messages.log.clear();
    const std::string path = dir.file("far.zmt");
    EXPECT_FALSE(writezmatfile(path));
    // A row out of range is found before anything is written, so the file stays empty.
    EXPECT_TRUE(readfile(path).empty());
    ASSERT_EQ(messages.log.size(), 1u) << messages.Texts();
    EXPECT_EQ(messages.log[0].text, "Z-matrix row 2: distance 1e+300 is outside 0 to 1000 "
                                    "Angstrom - the file is not written");

    // Rows at the ends of the ranges are written and read back.
    const ZmatRow ends[] = {zrow("C1", 6), zrow("C2", 6, 1, 1000), zrow("C3", 6, 2, 1, 1, 180),
                            zrow("C4", 6, 3, 1, 2, 0, 1, -360)};
    // The range ends are inclusive: a distance of 1000, an angle of 180 and a dihedral of -360 are
    // written and read back.
    setrows(ends);
    ASSERT_TRUE(writezmatfile(path)) << messages.Texts();
    ASSERT_TRUE(readzmatfile(path)) << messages.Texts();
    ASSERT_EQ(zmatCount, 4);
    EXPECT_EQ(zmatRows[1].distance, 1000);
    EXPECT_EQ(zmatRows[2].angle, 180);
    EXPECT_EQ(zmatRows[3].dihedral, -360);
}
