// The PED curve lists typed as text: what is stored, what is refused with which message, what
// the stored list reads back as, and when the curves are marked for a new calculation.
#include "base/modeldata.h"
#include "model/pedcurvetext.h"
#include "support/recorder.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

// Each test gets a copy of the whole ModelData block, taken when the fixture is built, and
// TearDown writes it back. rec collects the messages the code under test shows; the tests read
// their text, caption and buttons.
class PedCurveText : public ::testing::Test {
protected:
    std::unique_ptr<ModelDataBlock> saved = std::make_unique<ModelDataBlock>(ModelData);
    ScopedRecorder rec;

    // Curve k starts as the one-item list {k + 1}, with 30 force constants and no stale mark. The
    // loops call SetUp again before each case, so a refused text can be checked by finding {k + 1}
    // still there.
    void SetUp() override
    {
        ModelDataBlock& m = ModelData;
        m.fconTotal = 30;
        m.pedCurvesStale = 0;
        for (int k = 0; k < kPedCurves; ++k) {
            m.pedCurveCount[k] = 1;
            for (int j = 0; j < kPedCurveFcons; ++j)
                m.pedCurveFcons[k][j] = j == 0 ? k + 1 : 0;
        }
    }
    void TearDown() override { ModelData = *saved; }

    // The slice is taken by pedCurveCount[k] as stored, so it is only used where that count is
    // within the slots.
    static std::vector<int32_t> list(int k)
    {
        const ModelDataBlock& m = ModelData;
        return std::vector<int32_t>(m.pedCurveFcons[k], m.pedCurveFcons[k] + m.pedCurveCount[k]);
    }
};

// Both ends are included: range(1, 3) is {1, 2, 3}.
std::vector<int32_t> range(int from, int to)
{
    std::vector<int32_t> v;
    for (int i = from; i <= to; ++i)
        v.push_back(i);
    return v;
}

// The separator follows every number, the last too: numbers(1, 3) is "1 2 3 ", the same shape
// pedcurvetext reads back.
std::string numbers(int from, int to, const char* separator = " ")
{
    std::string s;
    for (int i = from; i <= to; ++i)
        s += std::to_string(i) + separator;
    return s;
}

TEST_F(PedCurveText, AcceptedTextsStoreTheirNumbersInOrder)
{
    const struct {
        const char* name;
        std::string text;
        std::vector<int32_t> stored;
    } cases[] = {
        {"empty", "", {}},
        {"blanks only", "  \t\r\n ", {}},
        {"zeros only", "0 0 00", {}},
        {"zeros skipped", "0 4 0 7", {4, 7}},
        {"tabs and line ends", "\t3\r\n12\n\n5\r", {3, 12, 5}},
        {"leading plus", "+5 +0 -0", {5}},
        {"leading zeros", "007", {7}},
        {"order kept", "9 2 9", {9, 2, 9}},
        {"the last force constant", "30", {30}},
        {"twenty numbers", numbers(1, 20), range(1, 20)},
        {"twenty numbers and zeros beyond", numbers(1, 20) + "0 0", range(1, 20)},
    };
    // Every case is typed into the second curve (index 1), and the first curve's {1} shows that no
    // other curve was touched. The cases show that zeros and signed zeros are dropped rather than
    // stored, that a plus sign is taken, and that 30, equal to fconTotal, still passes.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        SetUp();
        ASSERT_TRUE(readpedcurvetext(1, c.text)) << rec.Texts();
        EXPECT_EQ(list(1), c.stored);
        EXPECT_EQ(list(0), std::vector<int32_t>{1}) << "another curve changed";
        // Slots beyond the list hold nothing.
        for (int j = ModelData.pedCurveCount[1]; j < kPedCurveFcons; ++j)
            EXPECT_EQ(ModelData.pedCurveFcons[1][j], 0);
    }
    // The log is checked once, after all the cases, so no accepted text may raise any message.
    EXPECT_TRUE(rec.log.empty()) << rec.Texts();
}

TEST_F(PedCurveText, StoredListsReadBackAsNumbersEachFollowedByABlank)
{
    ASSERT_TRUE(readpedcurvetext(2, "0 4 0 7"));
    EXPECT_EQ(pedcurvetext(2), "4 7 ");
    ASSERT_TRUE(readpedcurvetext(2, "0 0"));
    EXPECT_EQ(pedcurvetext(2), "");
    // Tabs separate the items when reading, but the read-back puts a blank after each number.
    ASSERT_TRUE(readpedcurvetext(3, numbers(11, 30, "\t")));
    EXPECT_EQ(pedcurvetext(3), numbers(11, 30));
    // A count beyond the slots never reads past them: 1 and nineteen empty slots.
    ModelData.pedCurveCount[0] = 99;
    std::string twenty = "1 ";
    for (int j = 1; j < kPedCurveFcons; ++j)
        twenty += "0 ";
    EXPECT_EQ(pedcurvetext(0), twenty);
    // Curve indices below 0 or at kPedCurves read back as empty text.
    EXPECT_EQ(pedcurvetext(-1), "");
    EXPECT_EQ(pedcurvetext(kPedCurves), "");
}

TEST_F(PedCurveText, FaultyItemsAreRefusedWithTheirPlaceAndLeaveTheListAlone)
{
    const struct {
        const char* name;
        int k; // 0-based curve
        std::string text;
        const char* message;
    } cases[] = {
        {"decimal point", 0, "1.5", "Error in item 1 in curve 1"},
        {"comma", 0, "5,", "Error in item 1 in curve 1"},
        {"letter", 0, "x", "Error in item 1 in curve 1"},
        {"sign alone", 0, "+", "Error in item 1 in curve 1"},
        {"negative", 2, "4 -3", "Error in item 2 in curve 3"},
        {"too large for an integer", 0, "99999999999", "Error in item 1 in curve 1"},
        {"after one number", 1, "3 x", "Error in item 2 in curve 2"},
        {"zeros are not counted", 0, "0 0 x", "Error in item 1 in curve 1"},
        {"beyond the force constants", 3, "5 31", "FCON 2 in line 4 out of bounds"},
        {"zeros before an out-of-bounds number", 1, "0 40", "FCON 1 in line 2 out of bounds"},
        {"twenty-one numbers", 0, numbers(1, 21), "Curve 1 holds more than 20 FCONs"},
    };
    // The log is cleared per case so that exactly one message belongs to that text. Curves and
    // lines are numbered from 1 (k + 1). Item numbers count only the numbers kept: in "0 0 x" the
    // x is item 1. A number above fconTotal (31 or 40 against 30) is out of bounds, and a 21st
    // number overflows the 20 slots.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        SetUp();
        rec.log.clear();
        EXPECT_FALSE(readpedcurvetext(c.k, c.text));
        ASSERT_EQ(rec.log.size(), 1u) << rec.Texts();
        EXPECT_EQ(rec.log[0].text, c.message);
        EXPECT_EQ(rec.log[0].caption, "Error");
        EXPECT_EQ(rec.log[0].buttons, MsgButtons::Ok);
        // A refused text leaves the list as SetUp made it and leaves the stale mark at 0.
        EXPECT_EQ(list(c.k), std::vector<int32_t>{c.k + 1});
        EXPECT_EQ(ModelData.pedCurvesStale, 0);
    }
}

TEST_F(PedCurveText, WithoutForceConstantsOnlyEmptyListsPass)
{
    ModelData.fconTotal = 0;
    EXPECT_TRUE(readpedcurvetext(0, "0 0"));
    EXPECT_TRUE(list(0).empty());
    EXPECT_FALSE(readpedcurvetext(1, "1"));
    EXPECT_TRUE(rec.Saw("FCON 1 in line 2 out of bounds")) << rec.Texts();
}

TEST_F(PedCurveText, OnlyAChangedListOrOrderMarksTheCurvesStale)
{
    const struct {
        const char* name;
        std::string text; // typed into curve 1, which holds 4 7
        int stale;
    } cases[] = {
        {"same list", "4 7", 0},      {"other spacing and zeros", "\t0 4\n\n7 0 ", 0},
        {"order changed", "7 4", 1},  {"number changed", "4 8", 1},
        {"number added", "4 7 9", 1}, {"number dropped", "4", 1},
        {"emptied", "", 1},
    };
    // Curve 0 is reset to {4, 7} and unmarked before each case. Only a change in the sequence of
    // kept numbers sets the mark; spacing and zeros do not.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ModelData.pedCurveCount[0] = 2;
        ModelData.pedCurveFcons[0][0] = 4;
        ModelData.pedCurveFcons[0][1] = 7;
        ModelData.pedCurvesStale = 0;
        ASSERT_TRUE(readpedcurvetext(0, c.text));
        EXPECT_EQ(ModelData.pedCurvesStale, c.stale);
    }
    // A mark already set stays set when the list is typed again unchanged.
    ModelData.pedCurvesStale = 1;
    // The read-back text is typed in again as a round trip, and it must give the same list.
    ASSERT_TRUE(readpedcurvetext(0, pedcurvetext(0)));
    EXPECT_EQ(ModelData.pedCurvesStale, 1);
}

} // namespace
