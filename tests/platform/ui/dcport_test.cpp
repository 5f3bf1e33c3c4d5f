// The drawing port over a device context: pens hang right and down from their path, ovals and
// rectangles fill their rectangles, text stands on its baseline, checked by pixel probes.
#include "platform/ui/dcport.h"

#include <gtest/gtest.h>
#include <wx/bitmap.h>
#include <wx/dcmemory.h>
#include <wx/image.h>

#include <algorithm>
#include <functional>

namespace {

bool black(const wxImage& image, int x, int y)
{
    return image.GetRed(x, y) == 0 && image.GetGreen(x, y) == 0 && image.GetBlue(x, y) == 0;
}

wxImage drawn(const std::function<void(DcDrawPort&)>& draw)
{
    wxBitmap bitmap(100, 100, 24);
    {
        wxMemoryDC dc(bitmap);
        dc.SetBackground(*wxWHITE_BRUSH);
        dc.Clear();
        DcDrawPort port(dc);
        draw(port);
    }
    return bitmap.ConvertToImage();
}

TEST(DcDrawPort, ThreeDotPenCoversThePathAndTwoDotsBelow)
{
    const wxImage image = drawn([](DcDrawPort& port) {
        port.SetForeColour(portcolour(0, 0, 0));
        port.SetPenSize(3, 3);
        port.MoveTo(10, 50);
        port.LineTo(90, 50);
    });
    EXPECT_FALSE(black(image, 50, 49));
    EXPECT_TRUE(black(image, 50, 50));
    EXPECT_TRUE(black(image, 50, 52));
    EXPECT_FALSE(black(image, 50, 53));
}

TEST(DcDrawPort, PaintedShapesFillTheirRectangles)
{
    const wxImage image = drawn([](DcDrawPort& port) {
        port.SetForeColour(portcolour(255, 0, 0));
        port.PaintRect({10, 10, 30, 40});
        port.SetBackColour(portcolour(0, 0, 255));
        port.PaintOval({50, 50, 90, 90});
        port.EraseRect({0, 60, 5, 70});
    });
    EXPECT_EQ(image.GetRed(20, 20), 255);
    EXPECT_EQ(image.GetGreen(20, 20), 0);
    EXPECT_EQ(image.GetRed(41, 20), 255); // outside the rectangle: white
    EXPECT_EQ(image.GetGreen(41, 20), 255);
    EXPECT_EQ(image.GetRed(70, 70), 255);
    EXPECT_EQ(image.GetGreen(70, 70), 0);
    EXPECT_EQ(image.GetGreen(52, 52), 255); // the oval's corner stays white
    EXPECT_EQ(image.GetBlue(62, 2), 255);
    EXPECT_EQ(image.GetRed(62, 2), 0);
}

TEST(DcDrawPort, TextStandsOnItsBaselineAndMovesThePen)
{
    int width = 0;
    const wxImage image = drawn([&width](DcDrawPort& port) {
        port.SetForeColour(portcolour(0, 0, 0));
        port.SetTextSize(20);
        width = port.TextWidth("HHH", 3);
        port.MoveTo(10, 60);
        port.DrawText("HHHH", 3);
        port.SetPenSize(1, 1);
        port.LineTo(10 + width + 30, 60); // the pen went on by the text's width
    });
    EXPECT_GT(width, 10);
    int lowest = -1;
    for (int y = 0; y < 100; ++y)
        for (int x = 10; x < 10 + width; ++x)
            if (black(image, x, y) && y < 59)
                lowest = std::max(lowest, y);
    EXPECT_GE(lowest, 55);                          // the letters end at the baseline
    EXPECT_FALSE(black(image, 10 + width / 2, 60)); // the line starts after the text
    EXPECT_TRUE(black(image, 10 + width + 10, 60));
}

} // namespace
