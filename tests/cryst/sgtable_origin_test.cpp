// The move from origin choice 1 to origin choice 2: the shift table against the operations of
// an independent source (python3-gemmi), and the question with its effect on the input atoms.
#include "base/modeldata.h"
#include "cryst/sginfo.h"
#include "cryst/sglookup.h"
#include "sgtable_testref.h"
#include "support/recorder.h"
#include "support/dataset.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>
#include <set>

namespace
{

using sgref::NumberWithCode;

// Twenty-fourths of a cell edge: shifts of 1/8 need more than the twelfths of the operations.
constexpr int kDen = 24;

using OpKey = std::array<int, 12>; // rotation, translation in 24ths mod 24

// All operations of a reference setting (symmetry operations times centrings) after moving
// the origin: x' = x + s turns (R, t) into (R, t + s - R s).
std::set<OpKey> ShiftedOps(const sgref::Setting& s, const double shift[3])
{
    // sh holds the shift in twenty-fourths, rounded to the nearest integer: a shift of 1/8 becomes
    // 3, and -1/4 becomes -6.
    int sh[3];
    for (int k = 0; k < 3; ++k)
        sh[k] = static_cast<int>(std::lround(shift[k] * kDen));
    std::set<OpKey> out;
    // Each symmetry operation is paired with each centring, so the set holds the whole group.
    // Operations that coincide after reduction modulo the cell collapse into one key.
    for (const sgref::Op& op : s.symOps) {
        for (const auto& c : s.centrings) {
            OpKey key{};
            for (int r = 0; r < 3; ++r) {
                int rs = 0;
                for (int k = 0; k < 3; ++k) {
                    key[3 * r + k] = op[3 * r + k];
                    // rs builds row r of R s in twenty-fourths. The rotation itself is copied
                    // unchanged, because moving the origin alters only translations.
                    rs += op[3 * r + k] * sh[k];
                }
                // The translations of the operations and centrings are in twelfths, so they are
                // doubled to reach twenty-fourths before adding s and subtracting R s. For the
                // identity with sh = 3 this gives 0 + 3 - 3 = 0, so the identity stays the
                // identity.
                int t = 2 * (op[9 + r] + c[r]) + sh[r] - rs;
                // C++ % keeps the sign of a negative t, so kDen is added and the result reduced
                // again: t = -6 gives 18.
                key[9 + r] = ((t % kDen) + kDen) % kDen;
            }
            out.insert(key);
        }
    }
    return out;
}

const sgref::Setting* FindRef(const std::vector<sgref::Setting>& ref, int number,
                              const std::string& code)
{
    // This is a linear search on number and code, returning null when nothing matches; the callers
    // assert non-null before dereferencing.
    for (const sgref::Setting& s : ref)
        if (s.number == number && s.code == code)
            return &s;
    return nullptr;
}

TEST(OriginShiftTable, MovesEachOriginChoice1OntoOriginChoice2)
{
    std::vector<sgref::Setting> ref = sgref::ReadReference();
    // The reference must hold one record per table entry, otherwise the lookups below would
    // compare unrelated settings.
    ASSERT_EQ(ref.size(), static_cast<size_t>(TabSgNameCount));
    const double none[3] = {0, 0, 0};
    for (size_t i = 0; i < OriginShiftCount; ++i) {
        const OriginShift& row = OriginShiftTable[i];
        // The partner setting differs only in its leading choice digit: "1ba-c" pairs with
        // "2ba-c", and "1" pairs with "2".
        std::string code2 = "2" + std::string(row.code + 1);
        SCOPED_TRACE(std::to_string(row.number) + ":" + row.code);
        const sgref::Setting* one = FindRef(ref, row.number, row.code);
        const sgref::Setting* two = FindRef(ref, row.number, code2);
        ASSERT_NE(one, nullptr);
        ASSERT_NE(two, nullptr);
        // Origin choice 2 is taken unshifted, so the table's shift alone must carry the choice-1
        // group exactly onto the choice-2 group, regardless of the order in which operations are
        // listed.
        EXPECT_EQ(ShiftedOps(*one, row.shift), ShiftedOps(*two, none));
    }
}

TEST(OriginShiftTable, HoldsEveryOriginChoice1SettingOnceInTableOrder)
{
    std::vector<std::string> expected, rows;
    // The choice-1 settings are collected in table order, and the comparison is between vectors,
    // so a missing, duplicated or reordered shift row fails the test.
    for (int i = 0; i < TabSgNameCount; ++i)
        if (TabSgNameTable[i].settingCode[0] == '1')
            expected.push_back(NumberWithCode(TabSgNameTable[i]));
    for (size_t i = 0; i < OriginShiftCount; ++i)
        rows.push_back(std::to_string(OriginShiftTable[i].number) + ":" + OriginShiftTable[i].code);
    EXPECT_EQ(rows, expected);
}

// Input atoms of one test; the data set is restored after it.
class OriginQuestion : public ::testing::Test
{
  protected:
    void SetUp() override
    {
        // Each test starts with no input atoms. inversionFlag is set to 1 so the tests can see
        // whether lookupsgsymbol clears it.
        freerecords(inputAtoms);
        ModelData.inputAtomCount = 0;
        ModelData.inputAtomCapacity = 0;
        ModelData.inversionFlag = 1;
    }
    void AddAtom(const char* label, double x, double y, double z)
    {
        // The storage is grown to hold one more atom; on failure the assert ends only this helper
        // and the atom is not added.
        ASSERT_TRUE(
            growrecords(inputAtoms, ModelData.inputAtomCapacity, ModelData.inputAtomCount + 1));
        InputAtom& a = inputAtoms[ModelData.inputAtomCount++];
        a.x = x;
        a.y = y;
        a.z = z;
        std::strncpy(a.label, label, kAtomLabelSize - 1);
    }
    // The whole table is scanned for an exact number and code. When nothing matches, a failure is
    // recorded but the record is still returned.
    static SgInfo Setting(int number, const char* code)
    {
        SgInfo sg;
        for (int i = 0; i < TabSgNameCount; ++i)
            if (TabSgNameTable[i].number == number &&
                std::strcmp(TabSgNameTable[i].settingCode, code) == 0)
                sg.tabSgName = &TabSgNameTable[i];
        EXPECT_NE(sg.tabSgName, nullptr);
        return sg;
    }

    // The data set is put back when the fixture is destroyed. The recorder logs each message, and
    // the tests queue the reply it returns.
    ScopedDataSet keep;
    ScopedRecorder recorder;
};

// This is the full question shown when there are atoms to move; without atoms only the part before
// "do you want to convert?" is shown.
const char* const kQuestion =
    "You have chosen a centric space group with origin off-center - do you want to convert?";

TEST_F(OriginQuestion, OkMovesTheAtomsToOriginChoice2)
{
    AddAtom("Si1", 0.0, 0.0, 0.0);
    AddAtom("O1", 0.5, 0.1, 0.9);
    recorder.answers.push_back(MsgAnswer::Ok);
    // A return of 1 means the user accepted and the atoms were moved.
    EXPECT_EQ(lookupsgsymbol(Setting(227, "1")), 1);
    ASSERT_EQ(recorder.log.size(), 1u);
    EXPECT_EQ(recorder.log[0].text, kQuestion);
    EXPECT_EQ(recorder.log[0].caption, "");
    EXPECT_EQ(recorder.log[0].buttons, MsgButtons::OkCancel);
    EXPECT_DOUBLE_EQ(inputAtoms[0].x, 0.875); // 8a of origin choice 1 lands on 7/8 7/8 7/8
    EXPECT_DOUBLE_EQ(inputAtoms[0].y, 0.875);
    EXPECT_DOUBLE_EQ(inputAtoms[0].z, 0.875);
    // For 227:1 the move subtracts 1/8 on each axis modulo 1: 0.5 becomes 0.375, 0.1 becomes
    // 0.975, and 0.9 becomes 0.775.
    EXPECT_DOUBLE_EQ(inputAtoms[1].x, 0.375);
    // A tolerance is used because 0.1 - 0.125 + 1 is not exact in binary.
    EXPECT_NEAR(inputAtoms[1].y, 0.975, 1e-15);
    EXPECT_NEAR(inputAtoms[1].z, 0.775, 1e-15);
    // Accepting the conversion clears inversionFlag.
    EXPECT_EQ(ModelData.inversionFlag, 0);
}

TEST_F(OriginQuestion, CancelKeepsOriginChoice1)
{
    AddAtom("Si1", 0.0, 0.0, 0.0);
    recorder.answers.push_back(MsgAnswer::Cancel);
    // Cancel returns 0 and leaves both the atoms and inversionFlag as they were.
    EXPECT_EQ(lookupsgsymbol(Setting(227, "1")), 0);
    EXPECT_EQ(recorder.log.size(), 1u);
    EXPECT_EQ(inputAtoms[0].x, 0.0);
    EXPECT_EQ(inputAtoms[0].z, 0.0);
    EXPECT_EQ(ModelData.inversionFlag, 1);
}

TEST_F(OriginQuestion, WithoutAtomsOnlyTellsTheUser)
{
    // With no atoms there is nothing to convert, so the user is only told once, through a plain Ok
    // box with the caption "Message", and 0 is returned without needing a queued answer.
    EXPECT_EQ(lookupsgsymbol(Setting(68, "1ba-c")), 0);
    ASSERT_EQ(recorder.log.size(), 1u);
    EXPECT_EQ(recorder.log[0].text,
              "You have chosen a centric space group with origin off-center - ");
    EXPECT_EQ(recorder.log[0].caption, "Message");
    EXPECT_EQ(recorder.log[0].buttons, MsgButtons::Ok);
    EXPECT_EQ(ModelData.inversionFlag, 1);
}

TEST_F(OriginQuestion, OtherSettingsAskNothing)
{
    AddAtom("Si1", 0.1, 0.2, 0.3);
    // None of these is an origin-choice-1 setting, so none may ask anything or move the atom.
    for (auto [number, code] : {std::pair<int, const char*>{227, "2"},
                                {225, ""},
                                {68, "2ba-c"},
                                {14, "b1"},
                                {148, "R"}}) {
        EXPECT_EQ(lookupsgsymbol(Setting(number, code)), 0) << number << ":" << code;
    }
    SgInfo none;
    // A record with no table entry also returns 0 without a message.
    EXPECT_EQ(lookupsgsymbol(none), 0);
    EXPECT_TRUE(recorder.log.empty()) << recorder.Texts();
    EXPECT_EQ(inputAtoms[0].x, 0.1);
}

TEST_F(OriginQuestion, EachOriginChoice1SettingUsesItsOwnShift)
{
    // 68 has six origin-1 settings with different shifts; the one asked about is used.
    AddAtom("C1", 0.5, 0.5, 0.5);
    recorder.answers.push_back(MsgAnswer::Ok);
    EXPECT_EQ(lookupsgsymbol(Setting(68, "1-cba")), 1);
    // For 68:1-cba, 0.5 0.5 0.5 goes to 0.25 0.75 0.5, a shift of -1/4, +1/4, 0 modulo 1. This
    // differs from the shift of any 68 setting that also used 1/8.
    EXPECT_DOUBLE_EQ(inputAtoms[0].x, 0.25);
    EXPECT_DOUBLE_EQ(inputAtoms[0].y, 0.75);
    EXPECT_DOUBLE_EQ(inputAtoms[0].z, 0.5);
}

TEST_F(OriginQuestion, WrapsAnyFiniteCoordinateAndReportsTheOthers)
{
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double inf = std::numeric_limits<double>::infinity();
    AddAtom("Big", 1e300, -1e300, -7.5);
    AddAtom("Nan", nan, 0.5, 0.5);
    AddAtom("Inf", 0.5, -inf, 0.5);
    // Atoms 0 and 3 have only finite coordinates, while atoms 1 and 2 each have one NaN or
    // infinite value.
    AddAtom("Edge", -1e-18, 1.0, 0.125);
    recorder.answers.push_back(MsgAnswer::Ok);
    EXPECT_EQ(lookupsgsymbol(Setting(227, "1")), 1);
    for (int i : {0, 3}) {
        for (double v : {inputAtoms[i].x, inputAtoms[i].y, inputAtoms[i].z}) {
            EXPECT_GE(v, 0.0) << inputAtoms[i].label;
            EXPECT_LT(v, 1.0) << inputAtoms[i].label;
        }
    }
    // -7.5 - 0.125 = -7.625 wraps to 0.375. For the Edge atom, 0.125 - 0.125 gives exactly 0, and
    // values such as 1.0 must also land below 1.
    EXPECT_DOUBLE_EQ(inputAtoms[0].z, 0.375);
    EXPECT_DOUBLE_EQ(inputAtoms[3].z, 0.0);
    // An atom with any non-finite coordinate keeps all three coordinates, including its finite
    // ones.
    EXPECT_TRUE(std::isnan(inputAtoms[1].x)); // left where it was
    EXPECT_EQ(inputAtoms[1].y, 0.5);
    EXPECT_EQ(inputAtoms[2].x, 0.5);
    // The question is followed by one warning that names the skipped atoms in quotes and counts
    // them.
    ASSERT_EQ(recorder.log.size(), 2u);
    EXPECT_EQ(recorder.log[1].caption, "Warning");
    EXPECT_NE(recorder.log[1].text.find("\"Nan\""), std::string::npos) << recorder.Texts();
    EXPECT_NE(recorder.log[1].text.find("2 input atom"), std::string::npos) << recorder.Texts();
}

} // namespace
