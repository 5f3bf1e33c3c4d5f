// Real SHELX, WIEN2K and GAUSSIAN files (tests/data/realfiles, sources in its READMEs) against
// what other programs read from them: the SHELX result with peak heights after Uiso against
// cctbx, the WIEN2K files against the positions their writer printed for every atom and the
// space group spglib finds for those, the GAUSSIAN log against ASE
// (realfiles_more_reference.py).
#include "import/importfixture.h"
#include "import/importservices.h"

#include "cryst/symops.h"
#include "support/pytool.h"

#include <algorithm>
#include <array>
#include <filesystem>
#include <cmath>
#include <fstream>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

namespace morefiles {

std::vector<ImportAtom> atomsRead;

class RealFileMore : public ImportTest {
protected:
    // The SHELX commands that are no atoms, as a new installation knows them.
    void SetUp() override
    {
        ImportTest::SetUp();
        startshelxkeywords();
    }
    void TearDown() override
    {
        importServices.atomRead = nullptr;
        atomsRead.clear();
        ImportTest::TearDown();
    }

    static constexpr int kShelx = 2;
    void SameAsCctbx(const std::string& name, size_t atomCount);
    static constexpr int kWien2k = 21;
    static constexpr int kGaussianLog = 24;
    static constexpr int kDen = 24; // translations in 24ths of an edge, as the peer prints them
    static constexpr double kSame = 2e-3; // fractional positions this close are one

    static std::string realfile(const std::string& name)
    {
        return std::string(KELNARO_TEST_DATA_DIR) + "/realfiles/" + name;
    }

    // The reference script's lines on a file, split into words; empty when it is skipped.
    static std::vector<std::vector<std::string>> reference(const std::string& kind,
                                                           const std::string& path, bool& skipped)
    {
        std::string printed;
        const int code = runscript(sourcefile("tests/import/realfiles_more_reference.py"),
                                   {kind, path}, printed);
        skipped = code == kToolSkipped;
        std::vector<std::vector<std::string>> rows;
        std::istringstream lines(printed);
        for (std::string line; std::getline(lines, line);) {
            std::istringstream in(line);
            std::vector<std::string> words;
            for (std::string w; in >> w;)
                words.push_back(w);
            if (!words.empty())
                rows.push_back(words);
        }
        return rows;
    }

    static double wrap(double v)
    {
        v -= std::floor(v);
        return v > 1.0 - 1e-6 ? 0.0 : v;
    }

    struct Site {
        int z;
        double p[3];
        int kind = 0; // the input atom it comes from
    };

    static bool sameplace(const Site& a, const Site& b)
    {
        if (a.z != b.z)
            return false;
        for (int i = 0; i < 3; ++i) {
            const double d = std::fabs(wrap(a.p[i]) - wrap(b.p[i]));
            if (!(std::min(d, 1.0 - d) < kSame))
                return false;
        }
        return true;
    }

    // The operations of the data set with the centring of its lattice, translations in 24ths.
    static std::set<std::vector<int>> importedops()
    {
        parsesymops();
        static const double kCentring[8][4][3] = {
            {{0, 0, 0}},
            {{0, 0, 0}},
            {{0, 0, 0}, {0, 0.5, 0.5}},
            {{0, 0, 0}, {0.5, 0, 0.5}},
            {{0, 0, 0}, {0.5, 0.5, 0}},
            {{0, 0, 0}, {0, 0.5, 0.5}, {0.5, 0, 0.5}, {0.5, 0.5, 0}},
            {{0, 0, 0}, {0.5, 0.5, 0.5}},
            {{0, 0, 0}, {2.0 / 3, 1.0 / 3, 1.0 / 3}, {1.0 / 3, 2.0 / 3, 2.0 / 3}},
        };
        static const int kCentringCount[8] = {1, 1, 2, 2, 2, 4, 2, 3};
        // Rhombohedral axes carry no centring.
        const int lattice = ModelData.latticeIndex >= 1 && ModelData.latticeIndex <= 7 &&
                                    ModelData.rhombohedralAxes == 0
                                ? ModelData.latticeIndex
                                : 1;
        std::set<std::vector<int>> ops;
        for (int k = 0; k < ModelData.symElementCount; ++k)
            for (int c = 0; c < kCentringCount[lattice]; ++c) {
                std::vector<int> op;
                for (int a = 0; a < 3; ++a)
                    for (int b = 0; b < 3; ++b)
                        op.push_back(static_cast<int>(std::lround(ModelData.symRot[k][b][a])));
                for (int a = 0; a < 3; ++a) {
                    const double t = wrap(ModelData.symTrans[a][k] + kCentring[lattice][c][a]);
                    op.push_back(static_cast<int>(std::lround(t * kDen)) % kDen);
                }
                ops.insert(op);
            }
        return ops;
    }

    // The input atoms under every operation; of sites that meet, the first keeps the place.
    static std::vector<Site> expand(const std::set<std::vector<int>>& ops)
    {
        std::vector<Site> kept;
        for (int i = 0; i < ModelData.inputAtomCount; ++i) {
            const InputAtom& a = inputAtoms[i];
            const double x[3] = {a.x, a.y, a.z};
            for (const std::vector<int>& op : ops) {
                Site s{a.type, {}, i};
                for (int r = 0; r < 3; ++r)
                    s.p[r] = wrap(op[3 * r] * x[0] + op[3 * r + 1] * x[1] + op[3 * r + 2] * x[2] +
                                  static_cast<double>(op[9 + r]) / kDen);
                bool taken = false;
                for (const Site& k : kept)
                    taken = taken || sameplace(k, s);
                if (!taken)
                    kept.push_back(s);
            }
        }
        return kept;
    }

    // Sites of one list that have no partner in the other (as text; empty when they agree).
    static std::string unmatched(const std::vector<Site>& ours, const std::vector<Site>& theirs)
    {
        std::ostringstream out;
        std::vector<bool> used(theirs.size(), false);
        for (const Site& s : ours) {
            bool found = false;
            for (size_t k = 0; k < theirs.size() && !found; ++k)
                if (!used[k] && sameplace(s, theirs[k]))
                    used[k] = found = true;
            if (!found)
                out << " ours Z=" << s.z << " (" << s.p[0] << ", " << s.p[1] << ", " << s.p[2]
                    << ")";
        }
        for (size_t k = 0; k < theirs.size(); ++k)
            if (!used[k])
                out << " theirs Z=" << theirs[k].z << " (" << theirs[k].p[0] << ", "
                    << theirs[k].p[1] << ", " << theirs[k].p[2] << ")";
        return out.str();
    }
};

} // namespace morefiles

using morefiles::RealFileMore;

namespace morefiles {

// The atoms, cell and operations of a SHELX file against cctbx's reading (not strictly SHELXL):
// label, element, position and the kind of displacement of every atom, in the file's order.
void RealFileMore::SameAsCctbx(const std::string& name, size_t atomCount)
{
    const std::string path = realfile("shelx/" + name);
    bool skipped = false;
    const auto peer = reference("shelx", path, skipped);
    if (skipped)
        GTEST_SKIP() << "python3 with cctbx, gemmi, spglib and numpy is not available";
    importServices.atomRead = [](const ImportAtom& a) { atomsRead.push_back(a); };
    ASSERT_TRUE(importpath(kShelx, path)) << rec.Texts();
    const std::vector<ImportAtom>& seen = atomsRead;
    EXPECT_FALSE(rec.Saw("passed over - neither")) << rec.Texts();
    std::vector<std::vector<std::string>> atoms;
    std::set<std::vector<int>> ops;
    for (const auto& row : peer) {
        if (row[0] == "ATOM") {
            atoms.push_back(row);
        } else if (row[0] == "OP") {
            std::vector<int> op;
            for (size_t i = 1; i < row.size(); ++i)
                op.push_back(std::stoi(row[i]));
            ops.insert(op);
        } else if (row[0] == "CELL") {
            for (int i = 0; i < 3; ++i)
                EXPECT_NEAR(ModelData.cell[i], std::stod(row[1 + i]), 1e-6) << i;
            for (int i = 3; i < 6; ++i)
                EXPECT_NEAR(ModelData.cell[i] / kDeg, std::stod(row[1 + i]), 1e-6) << i;
        }
    }
    ASSERT_EQ(atoms.size(), atomCount);
    ASSERT_EQ(ModelData.inputAtomCount, static_cast<int>(atoms.size()));
    ASSERT_EQ(seen.size(), atoms.size());
    for (size_t i = 0; i < atoms.size(); ++i) {
        const std::vector<std::string>& a = atoms[i];
        SCOPED_TRACE(a[1]);
        EXPECT_STREQ(inputAtoms[i].label, a[1].c_str());
        EXPECT_EQ(inputAtoms[i].type, std::stoi(a[2]));
        EXPECT_NEAR(inputAtoms[i].x, std::stod(a[3]), 1e-6);
        EXPECT_NEAR(inputAtoms[i].y, std::stod(a[4]), 1e-6);
        EXPECT_NEAR(inputAtoms[i].z, std::stod(a[5]), 1e-6);
        const double uiso = std::stod(a[6]);
        if (uiso < 0) {
            EXPECT_EQ(seen[i].displacementKind, 8);
        } else {
            EXPECT_EQ(seen[i].displacementKind, 10);
            EXPECT_NEAR(seen[i].isoDisplacement, uiso, 1e-6);
        }
    }
    EXPECT_EQ(importedops(), ops);
}

} // namespace morefiles

// A SHELX result of a structure-solution program prints each atom's peak height after its
// Uiso. Every atom is isotropic with the Uiso cctbx reads, none is passed over, and the cell
// and the operations are cctbx's.
TEST_F(RealFileMore, ShelxPeakHeightsAfterUisoAgreeWithCctbx)
{
    SameAsCctbx("sucrose_peak_heights.res", 23);
    if (IsSkipped())
        return;
    EXPECT_FALSE(rec.Saw("electron-density peaks")) << rec.Texts();
}

// A refinement's result lists the unassigned electron-density peaks Q1, Q2, ... after the
// atoms, with SFAC number 1 as a placeholder: they are not carbon atoms. cctbx keeps them apart
// from the scatterers too; the import passes them over and says how many.
TEST_F(RealFileMore, ShelxElectronDensityPeaksAreNotAtoms)
{
    rec.AnswerTo("\"HTAB\" - cannot be interpreted", MsgAnswer::No); // a hydrogen-bond list
    SameAsCctbx("q_peaks.res", 3);
    if (IsSkipped())
        return;
    EXPECT_TRUE(rec.Saw("3 electron-density peaks (Q1, Q2, ...) passed over")) << rec.Texts();
}

// Every WIEN2K file of the corpus: the operations generate exactly the positions the writing
// program printed for every atom (with the translations of a centred lattice), and the space
// group of the data set (where the tables name its setting) is the one spglib finds for those
// and for our cell, each atom block a kind of its own. Two files write
// their translations without a leading zero (" .5000000", " .50"), which must not be lost:
// 2H-MoS2 is P6_3/mmc, not P6/mmm, and corundum R-3c, not R-3m.
TEST_F(RealFileMore, Wien2kFilesGiveThePrintedPositionsAndTheirGroup)
{
    const std::map<std::string, int> known = {{"mos2.struct", 194}, {"al2o3.struct", 167}};
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(realfile("wien2k")))
        if (entry.path().extension() == ".struct")
            names.push_back(entry.path().filename().string());
    std::sort(names.begin(), names.end());
    ASSERT_GE(names.size(), known.size());
    for (const std::string& name : names) {
        SCOPED_TRACE(name);
        bool skipped = false;
        const auto peer = reference("wien2k", realfile("wien2k/" + name), skipped);
        if (skipped)
            GTEST_SKIP() << "python3 with spglib and numpy is not available";
        freetestdataset();
        rec.log.clear();
        ASSERT_TRUE(importpath(kWien2k, realfile("wien2k/" + name))) << rec.Texts();
        EXPECT_FALSE(rec.Saw("centric")) << rec.Texts();
        std::vector<Site> theirs;
        int theirGroup = 0;
        for (const auto& row : peer) {
            if (row[0] == "GROUP")
                theirGroup = std::stoi(row[1]);
            else if (row[0] == "SITE")
                theirs.push_back(
                    {std::stoi(row[1]), {std::stod(row[2]), std::stod(row[3]), std::stod(row[4])}});
        }
        const auto group = known.find(name);
        if (group != known.end()) {
            EXPECT_EQ(theirGroup, group->second);
        }
        const std::vector<Site> ours = expand(importedops());
        EXPECT_EQ(ours.size(), theirs.size());
        EXPECT_EQ(unmatched(ours, theirs), "");
        // A setting outside the tables keeps its operators without a symbol, and says so.
        if (!rec.Saw("Unable to assign space-group symbols")) {
            EXPECT_EQ(ModelData.spaceGroupNo, theirGroup) << rec.Texts();
        }

        std::ostringstream cell;
        cell.precision(10);
        for (int i = 0; i < 6; ++i)
            cell << ModelData.cell[i] / (i < 3 ? 1.0 : kDeg) << ' ';
        cell << '\n';
        for (const Site& site : ours)
            cell << site.kind << ' ' << site.p[0] << ' ' << site.p[1] << ' ' << site.p[2] << '\n';
        const auto spglib = reference("spglib", dir.write("ours.txt", cell.str()), skipped);
        ASSERT_FALSE(spglib.empty());
        EXPECT_EQ(spglib[0][1], std::to_string(theirGroup));
    }
}

// A GAUSSIAN 98 optimisation log: the molecule of the last geometry, in the order and with the
// elements ASE reads, at the same distances from each other (the orientations of the two
// tables of a step differ by a rigid motion); no error, only the warning of a log without
// force constants.
TEST_F(RealFileMore, GaussianLogGivesTheLastGeometryAsAseReadsIt)
{
    const std::string source = realfile("gaussian/benzene.g98_out");
    bool skipped = false;
    const auto peer = reference("gaussian", source, skipped);
    if (skipped)
        GTEST_SKIP() << "python3 with ASE, spglib and numpy is not available";
    std::vector<std::array<double, 4>> theirs;
    for (const auto& row : peer)
        if (row[0] == "ATOM")
            theirs.push_back(
                {std::stod(row[1]), std::stod(row[2]), std::stod(row[3]), std::stod(row[4])});
    // The import writes its side files beside the log: a copy in the test folder.
    const std::string path = dir.write("benzene.log", readfile(source));
    ASSERT_TRUE(importpath(kGaussianLog, path)) << rec.Texts();
    ASSERT_EQ(rec.log.size(), 1u) << rec.Texts();
    EXPECT_EQ(rec.log[0].text, "Cartesian forces not found");
    ASSERT_EQ(theirs.size(), 12u);
    ASSERT_EQ(ModelData.inputAtomCount, static_cast<int>(theirs.size()));
    auto distance = [](const double* a, const double* b) {
        return std::sqrt((a[0] - b[0]) * (a[0] - b[0]) + (a[1] - b[1]) * (a[1] - b[1]) +
                         (a[2] - b[2]) * (a[2] - b[2]));
    };
    for (size_t i = 0; i < theirs.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(inputAtoms[i].type, static_cast<int>(theirs[i][0]));
        const double ours[3] = {inputAtoms[i].x, inputAtoms[i].y, inputAtoms[i].z};
        for (size_t k = 0; k < i; ++k) {
            const double other[3] = {inputAtoms[k].x, inputAtoms[k].y, inputAtoms[k].z};
            EXPECT_NEAR(distance(ours, other), distance(&theirs[i][1], &theirs[k][1]), 1e-5)
                << "atoms " << i << " and " << k;
        }
    }
}
