// Setting a space group up from a symbol over the whole settings table: every entry by number
// and code, by Hall symbol and by each Hermann-Mauguin form selects itself, and its operations
// equal those of an independent source (python3-gemmi, tests/data/cryst/sgref_gemmi.txt).
#include "base/modeldata.h"
#include "cryst/sginfo.h"
#include "cryst/sglookup.h"
#include "sgtable_testref.h"
#include "support/recorder.h"
#include "support/dataset.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <set>

namespace
{

using sgref::LabelForms;
using sgref::NumberWithCode;

using OpSet = std::set<sgref::Op>;

void Insert(OpSet& ops, const int r[9], const int t[3], const int c[3], int sign)
{
    sgref::Op op{};
    for (int k = 0; k < 9; ++k)
        op[k] = sign * r[k];
    for (int k = 0; k < 3; ++k)
        op[9 + k] = ((sign * t[k] + c[k]) % STBF + STBF) % STBF;
    ops.insert(op);
}

// The whole group of a completed record: list x centrings, and x inversion when implied.
OpSet EngineOps(const SgInfo& sg)
{
    OpSet ops;
    for (int i = 0; i < sg.listCount; ++i)
        for (int c = 0; c < sg.lattice->nTrVector; ++c)
            for (int sign : {1, -1})
                if (sign == 1 || sg.centric == -1)
                    Insert(ops, sg.listSeitzMx[i].R, sg.listSeitzMx[i].T, sg.lattice->trVector[c],
                           sign);
    return ops;
}

OpSet ReferenceOps(const sgref::Setting& s)
{
    OpSet ops;
    for (const sgref::Op& op : s.symOps)
        for (const auto& c : s.centrings)
            Insert(ops, op.data(), op.data() + 9, c.data(), 1);
    return ops;
}

// The Schoenflies name of a point group of the program's numbering as the space-group
// symbols write it (S6 is C3i there).
std::string SchoenfliesPointGroup(int number)
{
    for (const PointGroupName& p : PointGroupNumberTable)
        if (p.number == number)
            return std::strcmp(p.schoenflies, "S6") == 0 ? "C3i" : p.schoenflies;
    return "?";
}

class AllTableEntries : public ::testing::Test
{
  protected:
    static void SetUpTestSuite()
    {
        reference_ = new std::vector<sgref::Setting>(sgref::ReadReference());
    }
    static void TearDownTestSuite()
    {
        delete reference_;
        reference_ = nullptr;
    }
    // Runs the set-up and returns the entry found ("none" with the error on failure).
    static std::string SetUp(SgInfo& sg, const std::string& symbol, int kind, int volume)
    {
        if (SgInfoFromSymbol(sg, symbol.c_str(), kind, volume) != 0)
            return "failed: " + sg.error.text;
        if (sg.error.pending())
            return "error pending: " + sg.error.text;
        return sg.tabSgName ? NumberWithCode(*sg.tabSgName) : "no entry";
    }
    static std::vector<sgref::Setting>* reference_;
};
std::vector<sgref::Setting>* AllTableEntries::reference_ = nullptr;

TEST_F(AllTableEntries, EachSelectsItselfByNumberHallAndLabelWithTheReferenceOperations)
{
    ASSERT_EQ(reference_->size(), static_cast<size_t>(TabSgNameCount));
    auto sg = std::make_unique<SgInfo>();
    for (int i = 0; i < TabSgNameCount; ++i) {
        const TabSgName& e = TabSgNameTable[i];
        const std::string self = NumberWithCode(e);
        SCOPED_TRACE("entry " + std::to_string(i) + " " + self + " \"" + e.hallSymbol + "\"");

        for (int volume : {0, 1})
            EXPECT_EQ(SetUp(*sg, self, 2, volume), self);
        EXPECT_EQ(sg->hallSymbol, e.hallSymbol); // the engine writes the table's Hall symbol
        EXPECT_EQ(EngineOps(*sg), ReferenceOps((*reference_)[i]));
        // The Schoenflies symbol names the point group the engine finds.
        std::string pointGroup = SchoenfliesPointGroup(sg->pointGroupNumber) + "^";
        EXPECT_EQ(
            std::string(SchoenfliesTable[e.number - 1]).compare(0, pointGroup.size(), pointGroup),
            0)
            << SchoenfliesTable[e.number - 1] << " point group " << pointGroup;

        // Hall symbols: the first entry with that symbol (the origin-1 settings of 68 that
        // name the same group twice give the first of the two).
        const TabSgName* first = FindTabSgNameByHall(e.hallSymbol);
        EXPECT_EQ(SetUp(*sg, e.hallSymbol, 1, 0), NumberWithCode(*first));
        EXPECT_EQ(EngineOps(*sg), ReferenceOps((*reference_)[i]));

        for (const std::string& form : LabelForms(e)) {
            std::string symbol = form;
            if (e.settingCode[0] != '\0')
                symbol += std::string(":") + e.settingCode;
            for (int volume : {0, 1})
                EXPECT_EQ(SetUp(*sg, symbol, 0, volume), self) << symbol;
        }
    }
}

TEST(SgInfoFromSymbol, ReportsWhatWentWrong)
{
    struct Case {
        const char* symbol;
        int kind;
        const char* error;
    };
    const Case cases[] = {
        {"Pbca:bac", 0, "Space-group symbol not found in Int. Tables list"},
        {"231", 2, "Space-group symbol not found in Int. Tables list"},
        {"R-3:1R", 2, "Space-group symbol not found in Int. Tables list"},
        {"X 1", 1, "Error: Illegal lattice code"},
        {"P 5", 1, "Error: Illegal 5-fold rotation"},
        {"", 1, "Error: Lattice type not specified"},
    };
    auto sg = std::make_unique<SgInfo>();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.symbol);
        sg->error.clear();
        EXPECT_EQ(SgInfoFromSymbol(*sg, c.symbol, c.kind, 0), -1);
        EXPECT_EQ(sg->error.text, c.error);
    }
    sg->error.clear();
    EXPECT_EQ(SgInfoFromSymbol(*sg, nullptr, 1, 0), -1);
    EXPECT_EQ(sg->error.text, "Error: Lattice type not specified");
}

TEST(SgInfoFromSymbol, TakesTheVolumeForMonoclinicNumbers)
{
    auto sg = std::make_unique<SgInfo>();
    ASSERT_EQ(SgInfoFromSymbol(*sg, "14", 2, 0), 0);
    EXPECT_EQ(sg->hallSymbol, "-P 2ybc");
    EXPECT_EQ(sg->uniqueAxis, 'y');
    ASSERT_EQ(SgInfoFromSymbol(*sg, "14", 2, 1), 0);
    EXPECT_EQ(sg->hallSymbol, "-P 2bc");
    EXPECT_EQ(sg->uniqueAxis, 'z');
    ASSERT_EQ(SgInfoFromSymbol(*sg, "P 21/c", 0, 0), 0);
    EXPECT_EQ(sg->listCount, 2); // identity and the screw axis; the inversion is implied
    EXPECT_EQ(sg->centric, -1);
}

// Input atoms of one test; the data set is restored afterwards.
class OriginChoice : public ::testing::Test
{
  protected:
    void SetUp() override
    {
        freerecords(inputAtoms);
        ModelData.inputAtomCount = ModelData.inputAtomCapacity = 0;
        ASSERT_TRUE(growrecords(inputAtoms, ModelData.inputAtomCapacity, 1));
        ModelData.inputAtomCount = 1; // one atom at 0 0 0
        ModelData.inversionFlag = 1;
    }
    ScopedDataSet keep;
    ScopedRecorder recorder;
};

TEST_F(OriginChoice, OkMovesTheAtomOntoTheSameSiteOfOriginChoice2)
{
    auto sg = std::make_unique<SgInfo>();
    ASSERT_EQ(SgInfoFromSymbol(*sg, "227:1", 2, 0), 0);
    EXPECT_EQ(sg->inversionOffOrigin, 1);
    recorder.answers.push_back(MsgAnswer::Ok);
    ASSERT_EQ(lookupsgsymbol(*sg), 1);
    EXPECT_DOUBLE_EQ(inputAtoms[0].x, 0.875);
    EXPECT_DOUBLE_EQ(inputAtoms[0].y, 0.875);
    EXPECT_DOUBLE_EQ(inputAtoms[0].z, 0.875);
    EXPECT_EQ(ModelData.inversionFlag, 0);

    // The caller sets the group up again by number in origin choice 2; there the moved atom
    // is on site 8a (-43m), which holds 1/8 1/8 1/8.
    std::string code = sg->tabSgName->settingCode;
    code[0] = '2';
    ASSERT_EQ(SgInfoFromSymbol(*sg, ("227:" + code).c_str(), 2, 0), 0);
    EXPECT_EQ(NumberWithCode(*sg->tabSgName), "227:2");
    EXPECT_EQ(sg->centric, -1);
    OpSet ops = EngineOps(*sg);
    bool onSite = false;
    constexpr int kSiteDen = 24;                                // 1/8 needs twenty-fourths
    const int site[3] = {3, 3, 3}, moved[3] = {21, 21, 21}; // 1/8 and 7/8
    for (const sgref::Op& op : ops) {
        bool same = true;
        for (int r = 0; r < 3; ++r) {
            int x = 2 * op[9 + r];
            for (int k = 0; k < 3; ++k)
                x += op[3 * r + k] * site[k];
            same &= ((x % kSiteDen) + kSiteDen) % kSiteDen == moved[r];
        }
        onSite |= same;
    }
    EXPECT_TRUE(onSite);
}

TEST_F(OriginChoice, CancelKeepsOriginChoice1)
{
    auto sg = std::make_unique<SgInfo>();
    ASSERT_EQ(SgInfoFromSymbol(*sg, "227:1", 2, 0), 0);
    recorder.answers.push_back(MsgAnswer::Cancel);
    EXPECT_EQ(lookupsgsymbol(*sg), 0);
    EXPECT_EQ(NumberWithCode(*sg->tabSgName), "227:1");
    EXPECT_EQ(inputAtoms[0].x, 0.0);
    EXPECT_EQ(ModelData.inversionFlag, 1);
}

} // namespace
