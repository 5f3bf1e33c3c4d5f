// Atom generation: the generated atoms of space groups of every centring and of a trigonal
// molecule on right-angled axes against orbits computed at test time with spglib and numpy,
// the map from symmetry element to image, and the edge cases of placement and coincidence.
#include "model/calc_fixture.h"

#include "model/generate.h"

#include <array>
#include <cmath>
#include <map>
#include <sstream>

namespace {

using Vec = std::array<double, 3>;

// Output of the reference script; empty when python3 with spglib or numpy is missing.
std::string runreference(const std::string& arguments)
{
    // The script's standard error is discarded, so only the lines it prints to standard output are
    // parsed; a popen failure returns the empty string, which callers treat as a reason to skip.
    const std::string command = "/usr/bin/python3 " KELNARO_SOURCE_DIR "/tools/ref_orbits.py " +
                                arguments + " 2>/dev/null";
    std::string out;
    if (FILE* pipe = popen(command.c_str(), "r")) {
        char buffer[256];
        while (std::fgets(buffer, sizeof buffer, pipe))
            out += buffer;
        // A non-zero exit status, such as the script stopping on a missing module, discards any
        // partial output, so the caller skips instead of parsing half a reference.
        if (pclose(pipe) != 0)
            out.clear();
    }
    return out;
}

// Holds the centring vectors and, in input order, the list of images for each input atom.
struct Reference {
    std::vector<Vec> centring;
    std::vector<std::vector<Vec>> orbits; // per input atom
};

// Reads whitespace-separated tokens: "c x y z" adds a centring vector, "atom i n" opens the next
// orbit, and "p x y z" appends a point to the orbit opened most recently; any other word is
// followed by one integer, which is skipped. The i and n after "atom" are read and dropped, so
// orbits are matched to atoms by order alone.
Reference parsereference(const std::string& text)
{
    Reference r;
    std::istringstream in(text);
    std::string word;
    while (in >> word) {
        if (word == "c" || word == "p") {
            Vec v{};
            in >> v[0] >> v[1] >> v[2];
            (word == "c" ? r.centring : r.orbits.back()).push_back(v);
        } else if (word == "atom") {
            int i = 0, n = 0;
            in >> i >> n;
            r.orbits.emplace_back();
        } else {
            int n = 0;
            in >> n; // "centring n"
        }
    }
    return r;
}

std::string atomarguments(const std::vector<Vec>& atoms)
{
    std::ostringstream out;
    // Ten significant digits keep values such as 0.999995 or 1.1 from being rounded to the
    // stream's default of six before they reach the script.
    out.precision(10);
    for (const Vec& a : atoms)
        out << ' ' << a[0] << ' ' << a[1] << ' ' << a[2];
    return out.str();
}

// p - q is a lattice vector: a centring vector plus whole cells.
bool latticeequivalent(const Vec& p, const Vec& q, const std::vector<Vec>& centring)
{
    // Tries each centring vector c and accepts when p - q - c is within 1e-5 of an integer on all
    // three axes. For example, p = (0.6, 0.7, 0.3), q = (0.1, 0.2, 0.3) and c = (0.5, 0.5, 0) give
    // d = (0, 0, 0). An empty centring list makes every pair inequivalent.
    for (const Vec& c : centring) {
        bool whole = true;
        for (int k = 0; k < 3 && whole; ++k) {
            const double d = p[k] - q[k] - c[k];
            // d - round(d) is the distance to the nearest integer; d = -0.999995 rounds to -1 and
            // leaves 5e-6, so it counts as whole.
            whole = std::fabs(d - std::round(d)) < 1e-5;
        }
        if (whole)
            return true;
    }
    return false;
}

Vec frac(int n)
{
    // n is a 0-based index into genat, whereas inputAtom and genBySym hold 1-based numbers.
    return {genat[n].frac[0], genat[n].frac[1], genat[n].frac[2]};
}

// x S_s + t_s for symmetry element s (0-based) of the data set.
Vec image(const InputAtom& a, int s)
{
    const double x[3] = {a.x, a.y, a.z};
    Vec y{};
    for (int c = 0; c < 3; ++c) {
        // The translation is indexed [component][element] but the rotation [element][row][column].
        // Each coordinate is the row vector x times column c of the matrix, plus the translation.
        y[c] = ModelData.symTrans[c][s];
        for (int b = 0; b < 3; ++b)
            y[c] += x[b] * ModelData.symRot[s][b][c];
    }
    return y;
}

struct SpaceGroupCase {
    const char* name;
    const char* symbol;  // the program's Hermann-Mauguin symbol
    int hall;            // spglib's Hall number of the same setting
    double cell[6];      // Angstrom, degrees
    int system;          // ModelData.crystalSystem: 1 triclinic, 2 monoclinic, 4 rhombohedral,
                         // 6 hexagonal, 7 cubic
    std::vector<Vec> atoms;
};

// Covers P, C and F centring and the R group in both its hexagonal and rhombohedral settings. The
// atoms include special positions such as the origin and quarter or half points, so orbit sizes
// differ within each group.
const SpaceGroupCase kSpaceGroups[] = {
    {"Pbar1", "P -1", 2, {5, 6, 7, 80, 85, 95}, 1, {{0.1, 0.2, 0.3}, {0, 0, 0}, {0.5, 0.5, 0}}},
    {"P21c", "P 1 21/c 1", 81, {5, 6, 7, 90, 101.5, 90}, 2,
     {{0.1, 0.2, 0.3}, {0, 0, 0}, {0.5, 0, 0.5}, {0.9, 0.75, 0.1}}},
    {"C2c", "C 1 2/c 1", 90, {9, 6, 7, 90, 110, 90}, 2,
     {{0.1, 0.2, 0.3}, {0, 0.5, 0.25}, {0.25, 0.25, 0}}},
    {"Fm3m", "F m -3 m", 523, {5.4, 5.4, 5.4, 90, 90, 90}, 7,
     {{0, 0, 0}, {0.25, 0.25, 0.25}, {0.5, 0.5, 0.5}, {0.1, 0.2, 0.3}, {0.2, 0.2, 0}}},
    {"R3mHexagonal", "R -3 m", 458, {4, 4, 12, 90, 90, 120}, 6,
     {{0, 0, 0}, {0, 0, 0.3}, {0.1, 0.2, 0.3}, {0.5, 0, 0}}},
    {"R3mRhombohedral", "R -3 m:R", 459, {5, 5, 5, 70, 70, 70}, 4,
     {{0, 0, 0}, {0.3, 0.3, 0.3}, {0.1, 0.2, 0.3}, {0.5, 0.5, 0}}},
};

class SpaceGroupGeneration : public CalcDataSetTest,
                             public ::testing::WithParamInterface<SpaceGroupCase> {};

TEST_P(SpaceGroupGeneration, EqualsTheSpglibOrbitsPerPrimitiveCell)
{
    const SpaceGroupCase& c = GetParam();
    // The script gets "sg", the Hall number and the flat list of coordinates, and answers with the
    // centring vectors and one orbit per atom.
    const std::string text = runreference("sg " + std::to_string(c.hall) + atomarguments(c.atoms));
    if (text.empty())
        GTEST_SKIP() << "python3-spglib or python3-numpy not installed: no reference orbits";
    const Reference ref = parsereference(text);
    // parsereference pairs orbits with atoms by order, so a count mismatch would compare the wrong
    // lists.
    ASSERT_EQ(ref.orbits.size(), c.atoms.size());

    cell(c.cell[0], c.cell[1], c.cell[2], c.cell[3], c.cell[4], c.cell[5]);
    ModelData.crystalSystem = c.system;
    // Rhombohedral axes are switched on only for system 4, the ":R" setting; the hexagonal R case
    // keeps them off.
    ModelData.rhombohedralAxes = c.system == 4;
    spacegroup(c.symbol);
    // Every atom uses type 26, which is added here, so generation never stops on an unknown type.
    addtype(26, 55.85);
    for (size_t i = 0; i < c.atoms.size(); ++i)
        addatom(("A" + std::to_string(i + 1)).c_str(), 26, c.atoms[i][0], c.atoms[i][1],
                c.atoms[i][2]);
    // The symmetry operators are parsed after the group and atoms are set and before generation is
    // called.
    parsesymops();
    double cm[3][3];
    ASSERT_TRUE(generateatoms(0, cm)) << messages.Texts();
    // An empty log means no redundancy question and no error was raised for any of these atoms.
    EXPECT_TRUE(messages.log.empty()) << messages.Texts();

    for (size_t i = 0; i < c.atoms.size(); ++i) {
        SCOPED_TRACE("input atom " + std::to_string(i + 1));
        std::vector<int> mine;
        for (int n = 0; n < ModelData.primaryAtomCount; ++n)
            if (genat[n].inputAtom == static_cast<int>(i) + 1)
                mine.push_back(n);
        // The reference lists one image per lattice-inequivalent position, so this counts the
        // atoms per primitive cell.
        EXPECT_EQ(mine.size(), ref.orbits[i].size());
        EXPECT_EQ(inputAtoms[i].genCount, static_cast<int>(mine.size()));
        std::vector<bool> matched(ref.orbits[i].size(), false);
        // Each generated atom must match exactly one reference image: no match means a spurious
        // atom, and two mean equivalent points were not merged. The loop over matched then
        // requires every image to be covered, so the two lists correspond one to one.
        for (int n : mine) {
            int hits = 0;
            for (size_t r = 0; r < ref.orbits[i].size(); ++r)
                if (latticeequivalent(frac(n), ref.orbits[i][r], ref.centring)) {
                    ++hits;
                    matched[r] = true;
                }
            EXPECT_EQ(hits, 1) << "generated atom " << n + 1 << " at " << frac(n)[0] << ' '
                               << frac(n)[1] << ' ' << frac(n)[2];
        }
        for (size_t r = 0; r < matched.size(); ++r)
            EXPECT_TRUE(matched[r]) << "reference image " << r + 1 << " not generated";
        // genBySym gives, for each element, the 1-based generated atom the element sends this
        // input atom to. 0 or a number above primaryAtomCount fails before genat is indexed.
        for (int s = 0; s < ModelData.symElementCount; ++s) {
            const int g = inputAtoms[i].genBySym[s];
            ASSERT_GE(g, 1) << "element " << s + 1;
            ASSERT_LE(g, ModelData.primaryAtomCount);
            EXPECT_EQ(genat[g - 1].inputAtom, static_cast<int>(i) + 1);
            // The element's own image may land in another cell or on another centring copy, so
            // lattice equivalence rather than equality is checked.
            EXPECT_TRUE(latticeequivalent(image(inputAtoms[i], s), frac(g - 1), ref.centring))
                << "element " << s + 1 << " does not map the atom to generated atom " << g;
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Groups, SpaceGroupGeneration, ::testing::ValuesIn(kSpaceGroups),
                         [](const ::testing::TestParamInfo<SpaceGroupCase>& row) {
                             // Instances are named after the case's name field, so each name must
                             // be a valid test-name identifier.
                             return std::string(row.param.name);
                         });

class GenerationTest : public CalcDataSetTest {
protected:
    // One P1 or P-1 crystal (or molecule) with the given atoms, generated; returns
    // generateatoms' result.
    static bool generate(const std::vector<std::string>& ops, int acentric,
                         const std::vector<Vec>& atoms)
    {
        // Every atom is oxygen of type 8, added before the atoms, so type lookup always succeeds.
        // Each call goes through the full sequence: operators, type, atoms, parsing, then
        // generation.
        operators(ops, acentric);
        addtype(8, 16.0);
        for (const Vec& a : atoms)
            addatom("O", 8, a[0], a[1], a[2]);
        parsesymops();
        double cm[3][3];
        return generateatoms(0, cm);
    }
};

TEST_F(GenerationTest, TrigonalMoleculeOnRightAngledAxesUsesTheHexagonalFrame)
{
    const char* const ops = "x,y,z;-y,x-y,z;-x+y,-x,z;-y,-x,z;-x+y,y,z;x,x-y,z";
    const std::vector<Vec> atoms = {{0, 0, 0.4}, {1.1, 0, 0}, {0.6, 0.9, -0.2}};
    // The operator list is quoted so the shell passes it, semicolons included, as one argument.
    const std::string text = runreference(std::string("hexmol \"") + ops + "\"" + atomarguments(atoms));
    if (text.empty())
        GTEST_SKIP() << "python3-numpy not installed: no reference images";
    const Reference ref = parsereference(text);

    molecule();
    ModelData.symOption = 2;
    ModelData.pointGroupNumber = 13; // C3v
    operators({"X,Y,Z", "-Y,X-Y,Z", "-X+Y,-X,Z", "-Y,-X,Z", "-X+Y,Y,Z", "X,X-Y,Z"}, 1);
    addtype(6, 12.0);
    for (size_t i = 0; i < atoms.size(); ++i)
        addatom("C", 6, atoms[i][0], atoms[i][1], atoms[i][2]);
    parsesymops();
    ASSERT_EQ(ModelData.symElementCount, 6);
    // The hexagonal frame is switched on after the operators are parsed and before generation.
    hexAxesInUse = 1;
    double cm[3][3];
    ASSERT_TRUE(generateatoms(0, cm)) << messages.Texts();

    for (size_t i = 0; i < atoms.size(); ++i) {
        SCOPED_TRACE("input atom " + std::to_string(i + 1));
        std::vector<int> mine;
        for (int n = 0; n < ModelData.primaryAtomCount; ++n)
            if (genat[n].inputAtom == static_cast<int>(i) + 1)
                mine.push_back(n);
        // Here pos, the Cartesian position, is compared with the reference images directly with a
        // tolerance of 1e-5, without lattice equivalence, because a molecule has no lattice.
        ASSERT_EQ(mine.size(), ref.orbits[i].size());
        for (const Vec& p : ref.orbits[i]) {
            int hits = 0;
            for (int n : mine)
                hits += std::fabs(genat[n].pos[0] - p[0]) < 1e-5 &&
                        std::fabs(genat[n].pos[1] - p[1]) < 1e-5 &&
                        std::fabs(genat[n].pos[2] - p[2]) < 1e-5;
            EXPECT_EQ(hits, 1) << "image " << p[0] << ' ' << p[1] << ' ' << p[2];
        }
    }
    // The Cartesian symmetry matrices of the hexagonal frame are rotations and reflections.
    for (int s = 0; s < 6; ++s)
        for (int i = 0; i < 3; ++i)
            for (int j = 0; j < 3; ++j) {
                double dot = 0;
                for (int k = 0; k < 3; ++k)
                    dot += ModelData.symRotCart[s][i][k] * ModelData.symRotCart[s][j][k];
                // The dot products of each pair of rows form the identity exactly when the matrix
                // is orthogonal.
                EXPECT_NEAR(dot, i == j ? 1.0 : 0.0, 1e-6) << "element " << s + 1;
            }
}

TEST_F(GenerationTest, CoordinateJustBelowOneWrapsAndCoincidesWithItsImageAtZero)
{
    // With acentric 0 an inversion element is added beside X,Y,Z, so genBySym holds two entries.
    ASSERT_TRUE(generate({"X,Y,Z"}, 0, {{0.999995, 0, 0}})) << messages.Texts();
    ASSERT_EQ(ModelData.primaryAtomCount, 1);
    // Wrapping stores 0.999995 - 1 rather than moving the coordinate into [0, 1). The inversion
    // image of -0.999995 wraps to 0.000005, which lies 1e-5 away, and the test expects it to count
    // as the same atom.
    EXPECT_NEAR(genat[0].frac[0], -0.000005, 1e-12);
    EXPECT_EQ(inputAtoms[0].genBySym[0], 1);
    EXPECT_EQ(inputAtoms[0].genBySym[1], 1) << "the inversion image at 0.000005 is the same atom";
    EXPECT_EQ(inputAtoms[0].genCount, 1);
}

TEST_F(GenerationTest, AtomOnACellFaceIsKeptOnce)
{
    // 1 - 5e-7 on the primitive axes of an F cell lies within the face tolerance of 1.
    ModelData.latticeIndex = 5;
    std::strcpy(ModelData.centringLetter, "F");
    // The two-fold image (-1 + 5e-7, -0.5, 0.5) must not become a second atom.
    ASSERT_TRUE(generate({"X,Y,Z", "-X,-Y,Z"}, 1, {{1.0 - 5e-7, 0.5, 0.5}})) << messages.Texts();
    EXPECT_EQ(ModelData.primaryAtomCount, 1);
}

TEST_F(GenerationTest, RedundantInputAtomIsRemovedOnOkAndTheAtomsGeneratedAgain)
{
    messages.answers.push_back(MsgAnswer::Ok);
    // The first two atoms are related by inversion (0.1 → -0.1 ≡ 0.9), so the second is redundant.
    // The queued Ok answers the question.
    ASSERT_TRUE(generate({"X,Y,Z"}, 0, {{0.1, 0.2, 0.3}, {0.9, 0.8, 0.7}, {0.4, 0.4, 0.4}}));
    ASSERT_EQ(messages.log.size(), 1u) << messages.Texts();
    EXPECT_EQ(messages.log[0].text, "Redundant input atoms found - remove?");
    EXPECT_EQ(messages.log[0].caption, "");
    EXPECT_EQ(messages.log[0].buttons, MsgButtons::OkCancel);
    ASSERT_EQ(ModelData.inputAtomCount, 2);
    EXPECT_NEAR(inputAtoms[1].x, 0.4, 1e-12);
    // Generating again from the two remaining atoms gives two images each. The first image of the
    // atom at 0.4, number 3, comes after the two of atom 1.
    ASSERT_EQ(ModelData.primaryAtomCount, 4);
    EXPECT_EQ(genat[2].inputAtom, 2) << "generated again from the reduced list";
    EXPECT_EQ(inputAtoms[1].genBySym[0], 3);
}

TEST_F(GenerationTest, RedundantInputAtomStaysOnCancel)
{
    messages.answers.push_back(MsgAnswer::Cancel);
    ASSERT_TRUE(generate({"X,Y,Z"}, 0, {{0.1, 0.2, 0.3}, {0.9, 0.8, 0.7}}));
    EXPECT_EQ(ModelData.inputAtomCount, 2);
    EXPECT_EQ(inputAtoms[1].redundant, 1);
    EXPECT_EQ(inputAtoms[0].redundant, 0);
    // The atom that stays generates nothing new. Its identity image is generated atom 2, the
    // inversion image of atom 1, and its inversion image is atom 1.
    EXPECT_EQ(ModelData.primaryAtomCount, 2);
    EXPECT_EQ(inputAtoms[1].genBySym[0], 2);
    EXPECT_EQ(inputAtoms[1].genBySym[1], 1);
}

TEST_F(GenerationTest, MoleculeKeepsImagesWhereTheElementPutsThem)
{
    molecule();
    // The two-fold element leaves z alone, and a molecule gets no wrapping, so the image keeps x =
    // -1.5 and z = 7.
    ASSERT_TRUE(generate({"X,Y,Z", "-X,-Y,Z"}, 1, {{1.5, 0.25, 7.0}, {0, 0, 1}}));
    ASSERT_EQ(ModelData.primaryAtomCount, 3);
    EXPECT_DOUBLE_EQ(genat[1].pos[0], -1.5);
    EXPECT_DOUBLE_EQ(genat[1].pos[1], -0.25);
    EXPECT_DOUBLE_EQ(genat[1].pos[2], 7.0);
    // (0, 0, 1) is fixed by the two-fold, so its two images coincide; the total is 2 + 1 = 3.
    EXPECT_EQ(inputAtoms[1].genCount, 1) << "an atom on the axis is its own image";
}

TEST_F(GenerationTest, AtomFiveCellsAwayIsNotInCellAndStopsTheRun)
{
    // 5.5 lies five cells out on x; generate returns false.
    EXPECT_FALSE(generate({"X,Y,Z"}, 1, {{5.5, 0.5, 0.5}}));
    ASSERT_EQ(messages.log.size(), 1u) << messages.Texts();
    EXPECT_EQ(messages.log[0].text, "Atom not in cell");
    EXPECT_EQ(messages.log[0].caption, "Error");
    // The entry for element 1 stays 0 after the failed run.
    EXPECT_EQ(inputAtoms[0].genBySym[0], 0) << "no entry is left pointing anywhere";
}

TEST_F(GenerationTest, InputAtomOfUnknownTypeStopsBeforeGeneration)
{
    operators({"X,Y,Z"}, 1);
    addtype(8, 16.0);
    addatom("O1", 8, 0.1, 0.1, 0.1);
    addatom("X2", 99, 0.2, 0.2, 0.2);
    parsesymops();
    double cm[3][3];
    // Type 99 was never added. The run stops before any atom is generated, even for atom 1, whose
    // type exists.
    EXPECT_FALSE(generateatoms(0, cm));
    ASSERT_EQ(messages.log.size(), 1u) << messages.Texts();
    EXPECT_EQ(messages.log[0].text,
              "Error - type of input atom number 2 not found in Atom Types list");
    EXPECT_EQ(ModelData.primaryAtomCount, 0);
}

TEST_F(GenerationTest, CellAnglesThatFormNoCellAreRefused)
{
    cell(5, 5, 5, 120, 120, 120); // 1 - 3/4 - 2/8 = 0: the three axes lie in one plane
    EXPECT_FALSE(generate({"X,Y,Z"}, 1, {{0.1, 0.1, 0.1}}));
    ASSERT_EQ(messages.log.size(), 1u) << messages.Texts();
    // Only the phrase "form no cell" is required; the rest of the message may vary.
    EXPECT_NE(messages.log[0].text.find("form no cell"), std::string::npos);
    EXPECT_EQ(ModelData.primaryAtomCount, 0);
}

TEST_F(GenerationTest, RhombohedralPrimitiveVectorsAreExactThirds)
{
    ModelData.latticeIndex = 7;
    setprimitivevectors();
    // EXPECT_EQ needs the stored doubles to equal 2.0 / 3 and 1.0 / 3 exactly, not merely within
    // rounding.
    EXPECT_EQ(primitiveVectors[0][0], 2.0 / 3);
    EXPECT_EQ(primitiveVectors[1][2], -2.0 / 3);
    EXPECT_EQ(primitiveVectors[2][1], 1.0 / 3);
    // primitiveInverse is the transpose of the inverse: P^T primitiveInverse = I.
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j) {
            double s = 0;
            for (int k = 0; k < 3; ++k)
                s += primitiveVectors[k][i] * primitiveInverse[k][j];
            EXPECT_NEAR(s, i == j ? 1.0 : 0.0, 1e-12);
        }
}

} // namespace
