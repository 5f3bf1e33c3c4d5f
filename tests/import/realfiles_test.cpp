// Structure files other programs wrote (tests/data/realfiles, sources in its READMEs), each
// imported through the dispatcher and compared with what gemmi (CIF, mmCIF, PDB) or cctbx
// (SHELX) reads from the same file, or with the file's own columns (GSAS): the cell, the
// operation set with its centring (translations modulo whole cells) and the atoms of the cell
// after expansion, where of sites that meet the first in the file keeps the place.
#include "import/importfixture.h"
#include "import/importservices.h"

#include "app/startupdefaults.h"
#include "cryst/symops.h"
#include "support/pytool.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <filesystem>
#include <iostream>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

constexpr int kDen = 24;           // translations in 24ths of an edge, as the peer prints them
constexpr double kSame = 2e-3;     // fractional positions this close are one (the peer's rule)
constexpr double kCartesian = 2e-3; // Angstrom, molecule coordinates
constexpr double kEdge = 2e-3;     // Angstrom; PDB cells come from the SCALE matrix here
constexpr double kAngle = 2e-3;    // degrees
constexpr double kEdgeShare = 1e-4; // of an edge: cells from a printed fractionalisation matrix
constexpr int kQuestionsOfAFile = 100; // SHELX commands a file may ask about
constexpr int kNoElement = -1;          // a site whose element the peer does not know

struct CorpusFile {
    std::string kind; // the folder: cif, mmcif, pdb, shelx, gsas
    std::string path; // below tests/data/realfiles
    friend void PrintTo(const CorpusFile& f, std::ostream* out) { *out << f.path; }
};

const std::map<std::string, int> kImportCodes = {
    {"cif", 3}, {"mmcif", 3}, {"pdb", 15}, {"shelx", 2}, {"gsas", 12}};

std::string corpusdir()
{
    return std::string(KELNARO_TEST_DATA_DIR) + "/realfiles";
}

// Every file of the corpus folders, in name order.
std::vector<CorpusFile> corpusfiles()
{
    std::vector<CorpusFile> files;
    for (const auto& [kind, code] : kImportCodes) {
        (void)code;
        std::vector<std::string> names;
        for (const auto& entry : fs::directory_iterator(corpusdir() + "/" + kind))
            if (entry.is_regular_file() && entry.path().filename() != "README.md")
                names.push_back(entry.path().filename().string());
        std::sort(names.begin(), names.end());
        for (const std::string& name : names)
            files.push_back({kind, kind + "/" + name});
    }
    return files;
}

struct Op {
    std::array<int, 9> r;
    std::array<int, 3> t; // 0..kDen-1
    bool operator<(const Op& o) const { return r != o.r ? r < o.r : t < o.t; }
    bool operator==(const Op& o) const { return r == o.r && t == o.t; }
};

struct Site {
    int z;
    double p[3];
};

// What the peer read of one file.
struct Reading {
    std::vector<std::string> notes;
    bool crystal = false, molecule = false;
    double cell[6] = {};
    std::vector<Op> ops;
    std::vector<Site> sites, asym;
};

std::map<std::string, Reading> readings; // by path below the corpus folder
bool peerRan = false, peerMissing = false;

// One run of the peer script over the whole corpus (GSAS included).
void readcorpus()
{
    if (peerRan)
        return;
    peerRan = true;
    std::vector<std::string> arguments;
    for (const CorpusFile& f : corpusfiles()) {
        arguments.push_back(f.kind);
        arguments.push_back(corpusdir() + "/" + f.path);
    }
    std::string printed;
    if (runtool("corpus_reference.py", arguments, printed) == kToolSkipped) {
        peerMissing = true;
        return;
    }
    std::istringstream lines(printed);
    Reading* r = nullptr;
    const std::string prefix = corpusdir() + "/";
    for (std::string text; std::getline(lines, text);) {
        std::istringstream in(text);
        std::string what;
        in >> what;
        if (what == "FILE") {
            std::string path = text.substr(5);
            if (path.compare(0, prefix.size(), prefix) == 0)
                path.erase(0, prefix.size());
            r = &readings[path];
        } else if (r == nullptr) {
            continue;
        } else if (what == "NOTE") {
            r->notes.push_back(text.substr(5));
        } else if (what == "CELL") {
            r->crystal = true;
            for (double& v : r->cell)
                in >> v;
        } else if (what == "MOLECULE") {
            r->molecule = true;
        } else if (what == "OP") {
            Op op{};
            for (int& v : op.r)
                in >> v;
            for (int& v : op.t)
                in >> v;
            r->ops.push_back(op);
        } else if (what == "SITE" || what == "ASYM") {
            Site s{};
            in >> s.z >> s.p[0] >> s.p[1] >> s.p[2];
            if (what == "SITE")
                r->sites.push_back(s);
            else
                r->asym.push_back(s);
        }
    }
}

double wrap(double v)
{
    v -= std::floor(v);
    return v > 1.0 - 1e-6 ? 0.0 : v;
}

bool sameplace(const double* a, const double* b, bool periodic, double tolerance)
{
    for (int i = 0; i < 3; ++i) {
        double d = std::fabs(a[i] - b[i]);
        if (periodic)
            d = std::min(d, 1.0 - d);
        if (!(d < tolerance))
            return false;
    }
    return true;
}

// The whole operation set of the data set: its symmetry elements (as the atom generation
// uses them, centric partners included) with the centring of its lattice.
std::vector<Op> importedops()
{
    parsesymops();
    static const double kCentring[8][4][3] = {
        {{0, 0, 0}},
        {{0, 0, 0}},                                      // P
        {{0, 0, 0}, {0, 0.5, 0.5}},                       // A
        {{0, 0, 0}, {0.5, 0, 0.5}},                       // B
        {{0, 0, 0}, {0.5, 0.5, 0}},                       // C
        {{0, 0, 0}, {0, 0.5, 0.5}, {0.5, 0, 0.5}, {0.5, 0.5, 0}}, // F
        {{0, 0, 0}, {0.5, 0.5, 0.5}},                     // I
        {{0, 0, 0}, {2.0 / 3, 1.0 / 3, 1.0 / 3}, {1.0 / 3, 2.0 / 3, 2.0 / 3}}, // R, obverse
    };
    static const int kCentringCount[8] = {1, 1, 2, 2, 2, 4, 2, 3};
    const int lattice = ModelData.latticeIndex >= 1 && ModelData.latticeIndex <= 7
                            ? ModelData.latticeIndex
                            : 1;
    std::set<Op> ops;
    for (int k = 0; k < ModelData.symElementCount; ++k)
        for (int c = 0; c < kCentringCount[lattice]; ++c) {
            Op op{};
            for (int a = 0; a < 3; ++a) {
                for (int b = 0; b < 3; ++b)
                    op.r[3 * a + b] = static_cast<int>(std::lround(ModelData.symRot[k][b][a]));
                const double t = wrap(ModelData.symTrans[a][k] + kCentring[lattice][c][a]);
                op.t[a] = static_cast<int>(std::lround(t * kDen)) % kDen;
            }
            ops.insert(op);
        }
    return std::vector<Op>(ops.begin(), ops.end());
}

// The input atoms under every operation, the first to reach a place keeping it.
std::vector<Site> expand(const std::vector<Op>& ops)
{
    std::vector<Site> kept;
    std::map<std::array<long, 3>, std::vector<size_t>> grid;
    const long cells = std::lround(1.0 / kSame);
    for (int i = 0; i < ModelData.inputAtomCount; ++i) {
        const InputAtom& a = inputAtoms[i];
        const double x[3] = {a.x, a.y, a.z};
        for (const Op& op : ops) {
            Site s{a.type, {}};
            for (int r = 0; r < 3; ++r)
                s.p[r] = wrap(op.r[3 * r] * x[0] + op.r[3 * r + 1] * x[1] +
                              op.r[3 * r + 2] * x[2] + static_cast<double>(op.t[r]) / kDen);
            std::array<long, 3> key;
            for (int r = 0; r < 3; ++r)
                key[r] = std::lround(s.p[r] / kSame);
            bool taken = false;
            for (int d = 0; d < 27 && !taken; ++d) {
                std::array<long, 3> near = key;
                near[0] = ((near[0] + d % 3 - 1) % cells + cells) % cells;
                near[1] = ((near[1] + d / 3 % 3 - 1) % cells + cells) % cells;
                near[2] = ((near[2] + d / 9 - 1) % cells + cells) % cells;
                const auto found = grid.find(near);
                if (found != grid.end())
                    for (size_t k : found->second)
                        taken = taken || sameplace(kept[k].p, s.p, true, kSame);
            }
            if (taken)
                continue;
            for (long& v : key)
                v = (v % cells + cells) % cells;
            grid[key].push_back(kept.size());
            kept.push_back(s);
        }
    }
    return kept;
}

// Matches every site of ours with one of theirs of the same element at the same place; the
// sites that found no partner (at most a few are shown).
std::string unmatched(const std::vector<Site>& ours, const std::vector<Site>& theirs,
                      bool periodic, double tolerance)
{
    std::vector<char> used(theirs.size(), 0);
    std::ostringstream out;
    int missing = 0;
    for (const Site& s : ours) {
        bool found = false;
        for (size_t k = 0; k < theirs.size() && !found; ++k)
            if (!used[k] && (theirs[k].z == s.z || theirs[k].z == kNoElement) &&
                sameplace(theirs[k].p, s.p, periodic, tolerance))
                used[k] = found = true;
        if (!found && ++missing <= 5)
            out << " ours Z=" << s.z << " (" << s.p[0] << ", " << s.p[1] << ", " << s.p[2] << ")";
    }
    for (size_t k = 0; k < theirs.size(); ++k)
        if (!used[k] && ++missing <= 10)
            out << " theirs Z=" << theirs[k].z << " (" << theirs[k].p[0] << ", " << theirs[k].p[1]
                << ", " << theirs[k].p[2] << ")";
    return out.str();
}

std::string printops(const std::vector<Op>& ops)
{
    std::ostringstream out;
    for (const Op& op : ops) {
        out << " [";
        for (int v : op.r)
            out << v << ' ';
        out << "| " << op.t[0] << ' ' << op.t[1] << ' ' << op.t[2] << "]";
    }
    return out.str();
}

class RealFile : public ImportTest, public ::testing::WithParamInterface<CorpusFile> {
protected:
    static void SetUpTestSuite() { readcorpus(); }
};

std::string testname(const ::testing::TestParamInfo<CorpusFile>& info)
{
    std::string name;
    for (char c : info.param.path)
        name += std::isalnum(static_cast<unsigned char>(c)) ? c : '_';
    return name;
}

} // namespace

TEST_P(RealFile, ImportAgreesWithThePeer)
{
    const CorpusFile& file = GetParam();
    if (peerMissing)
        GTEST_SKIP() << "python3 with gemmi or cctbx is not available";
    const Reading& peer = readings[file.path];
    for (const std::string& note : peer.notes)
        std::cout << "[ NOTE     ] " << file.path << ": " << note << std::endl;

    // The answers a user who wants the file's structure gives: back to the crystal from
    // Cartesian coordinates; the operators as the symmetry set-up corrects them; the origin
    // the file uses; SHELX commands that are no atoms passed over.
    if (file.kind == "mmcif" || (file.kind == "pdb" && peer.crystal))
        rec.AnswerTo("Convert back to crystal", MsgAnswer::Yes);
    rec.AnswerTo("Change symmetry operators as just noted?", MsgAnswer::Ok);
    rec.AnswerTo("origin off-center - do you want to convert?", MsgAnswer::Cancel);
    for (int i = 0; i < kQuestionsOfAFile; ++i)
        rec.AnswerTo("cannot be interpreted", MsgAnswer::Yes);
    ModelData.shelxKeywordCount = kStartShelxKeywordCount;
    for (int i = 0; i < kStartShelxKeywordCount; ++i)
        copyimporttext(ModelData.shelxKeywords[i], kStartShelxKeywords[i]);
    importServices.chooseDataSet = [] { return 1; }; // the first data block, as the peer reads it
    const bool imported = importpath(kImportCodes.at(file.kind), corpusdir() + "/" + file.path);
    rec.keyed.clear(); // answers to questions this file did not ask
    if (!imported && rec.Saw("No atoms found in import file")) {
        // A file without atoms is refused; the peer must have found none either.
        EXPECT_TRUE(peer.sites.empty() && peer.asym.empty()) << rec.Texts();
        std::cout << "[ NOTE     ] " << file.path << ": no atoms, refused" << std::endl;
        return;
    }
    ASSERT_TRUE(imported) << rec.Texts();
    EXPECT_FALSE(rec.Saw("Cell dimension")) << rec.Texts();
    EXPECT_FALSE(rec.Saw("Insufficient information") && !peer.ops.empty()) << rec.Texts();

    if (peer.molecule) {
        EXPECT_EQ(ModelData.symOption, 5);
        std::vector<Site> ours;
        for (int i = 0; i < ModelData.inputAtomCount; ++i)
            ours.push_back({inputAtoms[i].type, {inputAtoms[i].x, inputAtoms[i].y, inputAtoms[i].z}});
        EXPECT_EQ(ours.size(), peer.sites.size());
        EXPECT_EQ(unmatched(ours, peer.sites, false, kCartesian), "");
        return;
    }
    if (!peer.crystal) {
        std::cout << "[ NOTE     ] " << file.path << ": nothing of the peer to compare with; "
                  << ModelData.inputAtomCount << " atoms imported" << std::endl;
        return;
    }
    // PDB and mmCIF cells come from the printed SCALE or fractionalisation matrix here.
    const bool fromMatrix = file.kind == "pdb" || file.kind == "mmcif";
    for (int i = 0; i < 3; ++i)
        EXPECT_NEAR(ModelData.cell[i], peer.cell[i],
                    fromMatrix ? std::max(kEdge, kEdgeShare * peer.cell[i]) : 1e-6)
            << "edge " << i;
    for (int i = 3; i < 6; ++i)
        EXPECT_NEAR(ModelData.cell[i] / ModelData.degToRad, peer.cell[i], kAngle) << "angle " << i;
    if (!peer.asym.empty()) {
        // No symmetry in the file: the sites as given.
        std::vector<Site> ours;
        for (int i = 0; i < ModelData.inputAtomCount; ++i)
            ours.push_back({inputAtoms[i].type, {inputAtoms[i].x, inputAtoms[i].y, inputAtoms[i].z}});
        EXPECT_EQ(unmatched(ours, peer.asym, true, kSame), "");
        return;
    }
    const std::vector<Op> ops = importedops();
    if (!peer.ops.empty()) {
        EXPECT_EQ(ops, peer.ops) << "ours:" << printops(ops) << "\ntheirs:" << printops(peer.ops);
    }
    if (peer.sites.empty() && !peer.notes.empty())
        return; // the peer read no atoms
    const std::vector<Site> ours = expand(ops);
    EXPECT_EQ(ours.size(), peer.sites.size());
    EXPECT_EQ(unmatched(ours, peer.sites, true, kSame), "");
}

INSTANTIATE_TEST_SUITE_P(Corpus, RealFile, ::testing::ValuesIn(corpusfiles()), testname);
