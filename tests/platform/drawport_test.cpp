// The current drawing port and the recording port the plot tests read.
#include "platform/recordport.h"

#include <gtest/gtest.h>

namespace {

// SetCurrentDrawPort returns the port it replaces, so setting before at the end leaves the current
// port as the test found it.
TEST(DrawPort, CurrentPortIsReplacedAndGivenBack)
{
    RecordingPort a, b;
    DrawPort* before = SetCurrentDrawPort(&a);
    EXPECT_EQ(CurrentDrawPort(), &a);
    EXPECT_EQ(SetCurrentDrawPort(&b), &a);
    EXPECT_EQ(SetCurrentDrawPort(before), &b);
}

TEST(DrawPort, EightBitComponentsWidenToSixteen)
{
    struct Case {
        int in;
        uint16_t out;
    } cases[] = {{0, 0}, {1, 257}, {180, 46260}, {255, 65535}, {-3, 0}, {300, 65535}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.in);
        const PortColour p = portcolour(c.in, 0, c.in);
        EXPECT_EQ(p.red, c.out);
        EXPECT_EQ(p.green, 0);
        EXPECT_EQ(p.blue, c.out);
    }
}

TEST(RecordingPort, TextWidthFollowsTheSize)
{
    RecordingPort port;
    port.SetTextSize(20);
    EXPECT_EQ(port.TextWidth("abcd", 3), 36);
    port.SetTextSize(1);
    EXPECT_EQ(port.TextWidth("abcd", 4), 4);
    port.DrawText("abcd", 2);
    // Only the given count of characters is drawn ("text ab" out of "abcd"), and the TextWidth
    // calls leave no entry in ops.
    EXPECT_EQ(port.ops, (std::vector<std::string>{"size 20", "size 1", "text ab"}));
}

} // namespace
