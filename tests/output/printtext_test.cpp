// Text printing arithmetic: the page layout from the margins and the line height, the lines a
// full page takes, the footer's place, and the lines of a window's text.
#include "output/printtext.h"

#include "base/appstate.h"
#include "support/recorder.h"

#include <gtest/gtest.h>

namespace {

class TextLayout : public testing::Test {
protected:
    // Letter paper with an imageable area of 576 x 734 points; margins 0.5, 0.5 and 0 in.
    void SetUp() override
    {
        AppState.marginTop = 0.5;
        AppState.marginBottom = 0.5;
        AppState.marginLeft = 0.0;
        textPrintState.pageWidth = 576;
        textPrintState.textHeight = 734;
    }
    ScopedAppState state;
};

// Lines a full page takes by the drawing rule: from the top margin down, one line height at a
// time, while the line's top is within the limit.
int linesonfullpage(int h)
{
    int n = 0;
    for (int y = textPrintState.topMargin; y <= textlinelimit(h); y += h)
        ++n;
    return n;
}

TEST_F(TextLayout, LetterPageWithHalfInchMarginsAndTwelvePointLines)
{
    ASSERT_TRUE(layouttextpages(12, 100));
    const TextPrintState& s = textPrintState;
    EXPECT_EQ(s.topMargin, 36);
    EXPECT_EQ(s.bottomMargin, 36);
    EXPECT_EQ(s.leftMargin, 0);
    EXPECT_EQ(s.textHeight, 662);
    EXPECT_EQ(s.linesPerPage, 52);
    EXPECT_EQ(linesonfullpage(12), 53);
    EXPECT_EQ(s.lineCount, 101);
    EXPECT_EQ(s.pageCount, 2);
    EXPECT_EQ(textpagecount(), 2);
    EXPECT_EQ(textfooterbaseline(12), 682);
}

TEST_F(TextLayout, PageCountsFollowTheLineCount)
{
    struct Case {
        int lines, pages;
    } cases[] = {{0, 1}, {1, 1}, {51, 1}, {52, 2}, {103, 2}, {104, 3}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.lines);
        textPrintState.textHeight = 734;
        ASSERT_TRUE(layouttextpages(12, c.lines));
        EXPECT_EQ(textpagecount(), c.pages);
    }
}

TEST_F(TextLayout, PageTooSmallForOneLineHasNoPageCount)
{
    textPrintState.textHeight = 72 + 3 * 12 + 11; // margins, footer room, less than a line
    EXPECT_FALSE(layouttextpages(12, 10));
    EXPECT_EQ(textpagecount(), 0);
}

TEST(TextLines, LinesAsTheWindowHoldsThem)
{
    struct Case {
        const char* text;
        std::vector<std::string> lines;
    } cases[] = {
        {"", {}},
        {"one", {"one"}},
        {"one\n", {"one"}},
        {"one\n\nthree\n", {"one", "", "three"}},
        {"dos\r\nline\r\n", {"dos", "line"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(textlines(c.text), c.lines);
    }
}

} // namespace
