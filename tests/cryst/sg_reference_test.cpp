// The space-group engine against an independent library over all 530 settings: operations,
// crystal system, point group and the Hall-symbol round trip (reference: tools/gen_sg_reference.py).
#include "cryst/sginfo.h"

#include <gtest/gtest.h>

#include <array>
#include <fstream>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

namespace {

using Op = std::array<int, 12>; // rotation row-major, translation in twelfths 0..11

// One line of the reference file. ops holds every operation of the group, each representative
// combined with each centring vector, with translations folded into 0..STBF-1.
struct ReferenceSetting {
    std::string hall;
    int number = 0;
    std::string system;
    std::string pointGroup;
    bool centrosymmetric = false;
    std::set<Op> ops; // the whole group: representatives x centring translations
};

// Built on getline, so an empty input gives no parts and a trailing empty field is dropped: "a;b;"
// splits into two parts. A line whose last field is empty therefore has too few fields and is
// skipped.
std::vector<std::string> Split(const std::string& s, char sep)
{
    std::vector<std::string> parts;
    std::string part;
    std::istringstream in(s);
    while (std::getline(in, part, sep))
        parts.push_back(part);
    return parts;
}

// Reads whitespace-separated integers and stops at the first token that is not one.
std::vector<int> Ints(const std::string& s)
{
    std::vector<int> v;
    std::istringstream in(s);
    int x;
    while (in >> x)
        v.push_back(x);
    return v;
}

std::vector<ReferenceSetting> LoadReference()
{
    std::vector<ReferenceSetting> table;
    // If the file cannot be opened, the table comes back empty, and the size check of 530 fails.
    std::ifstream in(std::string(KELNARO_TEST_DATA_DIR) + "/cryst/sg_reference.txt");
    std::string line;
    while (std::getline(in, line)) {
        if (line.empty() || line[0] == '#')
            continue;
        std::vector<std::string> f = Split(line, ';');
        // The seven fields are: Hall symbol, number, system, point group, the centrosymmetric flag
        // "1", centring vectors separated by '|', and operations (nine rotation and three
        // translation ints) separated by '|'. Lines of any other shape are skipped without notice.
        if (f.size() != 7)
            continue;
        ReferenceSetting r;
        r.hall = f[0];
        r.number = std::stoi(f[1]);
        r.system = f[2];
        r.pointGroup = f[3];
        r.centrosymmetric = f[4] == "1";
        for (const std::string& c : Split(f[5], '|')) {
            std::vector<int> cv = Ints(c);
            for (const std::string& o : Split(f[6], '|')) {
                std::vector<int> ov = Ints(o);
                Op op;
                for (int i = 0; i < 9; i++)
                    op[i] = ov.at(i);
                for (int i = 0; i < 3; i++)
                    op[9 + i] = (ov.at(9 + i) + cv.at(i)) % STBF;
                r.ops.insert(op);
            }
        }
        table.push_back(r);
    }
    return table;
}

// The whole group a completed record stands for: list x centrings x implied inversion.
// count receives the number of operations generated, duplicates included.
std::set<Op> ExpandGroup(const SgInfo& sg, int& count)
{
    std::set<Op> ops;
    count = 0;
    for (int i = 0; i < sg.listCount; i++) {
        const SeitzMx& s = sg.listSeitzMx[i];
        for (int sign : {1, -1}) {
            // The negated copy is made only when centric is -1, when completion leaves the
            // inversion implied rather than stored.
            if (sign == -1 && sg.centric != -1)
                continue;
            for (int c = 0; c < sg.lattice->nTrVector; c++) {
                Op op;
                for (int k = 0; k < 9; k++)
                    op[k] = sign * s.R[k];
                for (int k = 0; k < 3; k++)
                    op[9 + k] = PositiveModulo(sign * s.T[k] + sg.lattice->trVector[c][k], STBF);
                ops.insert(op);
                // count grows for every generated operation, duplicates included, so a value above
                // ops.size() shows two list entries covering the same coset.
                count++;
            }
        }
    }
    return ops;
}

std::string OpsText(const std::set<Op>& ops)
{
    std::string s;
    char buf[SgXYZBufferSize];
    // Writes the operations in set order, as x,y,z text, for the failure message.
    for (const Op& op : ops) {
        SeitzMx m;
        for (int k = 0; k < 9; k++)
            m.R[k] = op[k];
        for (int k = 0; k < 3; k++)
            m.T[k] = op[9 + k];
        const char* t = RTMx2XYZ(m, 1, STBF, false, true, false, ",", buf, sizeof buf);
        s += t ? t : "?";
        s += "; ";
    }
    return s;
}

const std::map<std::string, int> kSystems = {
    {"triclinic", XS_Triclinic}, {"monoclinic", XS_Monoclinic},
    {"orthorhombic", XS_Orthorhombic}, {"tetragonal", XS_Tetragonal},
    {"trigonal", XS_Trigonal}, {"hexagonal", XS_Hexagonal}, {"cubic", XS_Cubic}};

// The program's point-group numbers of the Hermann-Mauguin point-group symbols.
const std::map<std::string, int> kPointGroups = {
    {"1", 1},     {"-1", 2},    {"m", 3},      {"2", 4},     {"3", 5},     {"4", 6},
    {"6", 7},     {"222", 8},   {"32", 9},     {"422", 10},  {"622", 11},  {"mm2", 12},
    {"3m", 13},   {"4mm", 14},  {"6mm", 15},   {"2/m", 16},  {"-6", 17},   {"4/m", 18},
    {"6/m", 19},  {"mmm", 20},  {"-62m", 21},  {"-6m2", 21}, {"4/mmm", 22}, {"6/mmm", 23},
    {"-42m", 24}, {"-4m2", 24}, {"-3m", 25},   {"-4", 26},   {"-3", 27},   {"23", 28},
    {"m-3", 29},  {"-43m", 30}, {"432", 31},   {"m-3m", 32}};

// Reads and completes a Hall symbol; false with a failure recorded when either step fails.
bool ReadAndComplete(const std::string& hall, SgInfo& sg)
{
    ResetSgInfo(sg);
    ReadHallSymbol(hall.c_str(), sg);
    EXPECT_FALSE(sg.error.pending()) << sg.error.text;
    if (sg.error.pending())
        return false;
    int rc = CompleteSgInfo(sg);
    EXPECT_EQ(rc, 0) << sg.error.text;
    return rc == 0;
}

class AllSettings : public ::testing::Test {
protected:
    // The file is read once for the whole suite and shared by every test in it. TearDownTestSuite
    // frees it.
    static void SetUpTestSuite() { reference = new std::vector<ReferenceSetting>(LoadReference()); }
    static void TearDownTestSuite()
    {
        delete reference;
        reference = nullptr;
    }
    static std::vector<ReferenceSetting>* reference;
};
std::vector<ReferenceSetting>* AllSettings::reference = nullptr;

} // namespace

TEST_F(AllSettings, ReferenceHasEverySetting)
{
    // Entries are expected in file order, from number 1 to number 230.
    ASSERT_EQ(reference->size(), 530u);
    EXPECT_EQ(reference->front().number, 1);
    EXPECT_EQ(reference->back().number, 230);
}

TEST_F(AllSettings, OperationsSystemAndPointGroupMatchLibrary)
{
    for (const ReferenceSetting& r : *reference) {
        SCOPED_TRACE(r.hall + " (number " + std::to_string(r.number) + ")");
        SgInfo sg;
        // When reading or completing fails, the failure is already recorded, and the loop moves on
        // to the next setting.
        if (!ReadAndComplete(r.hall, sg))
            continue;
        int generated = 0;
        std::set<Op> ops = ExpandGroup(sg, generated);
        EXPECT_EQ(ops, r.ops) << "engine: " << OpsText(ops) << "\nlibrary: " << OpsText(r.ops);
        EXPECT_EQ(generated, static_cast<int>(ops.size())) << "list holds a coset twice";
        EXPECT_EQ(sg.xtalSystem, kSystems.at(r.system));
        EXPECT_EQ(sg.pointGroupNumber, kPointGroups.at(r.pointGroup));
        // After completion a group counts as centrosymmetric when the inversion is implied
        // (centric == -1) or stored off the origin.
        EXPECT_EQ(sg.centric == -1 || sg.inversionOffOrigin == 1, r.centrosymmetric);
        EXPECT_EQ(sg.listSeitzMx[0].R[0], 1);
        EXPECT_LE(static_cast<int>(sg.hallSymbol.size()), MaxLenHallSymbol);
    }
}

TEST_F(AllSettings, WrittenHallSymbolReadsBackToSameGroup)
{
    for (const ReferenceSetting& r : *reference) {
        SCOPED_TRACE(r.hall);
        SgInfo first;
        if (!ReadAndComplete(r.hall, first))
            continue;
        SCOPED_TRACE("written as '" + first.hallSymbol + "'");
        SgInfo again;
        // The written symbol is read again. It must give the same whole group and write back the
        // identical symbol, so writing a Hall symbol is a fixed point.
        if (!ReadAndComplete(first.hallSymbol, again))
            continue;
        int n1 = 0, n2 = 0;
        EXPECT_EQ(ExpandGroup(again, n2), ExpandGroup(first, n1));
        EXPECT_EQ(again.hallSymbol, first.hallSymbol);
    }
}
