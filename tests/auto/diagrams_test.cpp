// The editor pictures: sizes, null for unknown numbers, independent bitmaps, black on white.
#include "auto/diagrams.h"

#include "support/ui/dialogdriver.h"

#include <wx/image.h>

#include <cstdlib>

namespace {

// Counts of black and white pixels; every other colour counts as other.
struct Inks {
    int black = 0, white = 0, other = 0;
};
Inks inks(const wxBitmap& b)
{
    Inks n;
    wxImage im = b.ConvertToImage();
    for (int y = 0; y < im.GetHeight(); ++y)
        for (int x = 0; x < im.GetWidth(); ++x) {
            const int sum = im.GetRed(x, y) + im.GetGreen(x, y) + im.GetBlue(x, y);
            (sum == 0 ? n.black : sum == 765 ? n.white : n.other)++;
        }
    return n;
}

TEST(Diagrams, SizesOfTheThreePictures)
{
    struct Case {
        int picture, width, height;
    } const cases[] = {{0, 52, 47}, {1, 65, 45}, {2, 447, 164}};
    for (const Case& c : cases) {
        wxBitmap b = MakeDiagramBitmap(c.picture);
        ASSERT_TRUE(b.IsOk()) << c.picture;
        EXPECT_EQ(b.GetWidth(), c.width) << c.picture;
        EXPECT_EQ(b.GetHeight(), c.height) << c.picture;
        if (const char* dir = std::getenv("KELNARO_SCREENSHOT_DIR")) { // for viewing
            wxImage::AddHandler(new wxPNGHandler);
            b.ConvertToImage().SaveFile(wxString::Format("%s/diagram%d.png", dir, c.picture),
                                        wxBITMAP_TYPE_PNG);
        }
        const Inks n = inks(b);
        EXPECT_GT(n.black, 50) << c.picture;       // something is drawn
        EXPECT_EQ(n.other, 0) << c.picture;        // in black only
        EXPECT_GT(n.white, n.black) << c.picture;  // on a white ground
    }
}

TEST(Diagrams, OtherNumbersGiveANullBitmap)
{
    for (int picture : {3, -1, 100})
        EXPECT_FALSE(MakeDiagramBitmap(picture).IsOk()) << picture;
}

TEST(Diagrams, EachCallGivesItsOwnBitmap)
{
    wxBitmap a = MakeDiagramBitmap(kTauDiagram);
    wxBitmap b = MakeDiagramBitmap(kTauDiagram);
    {
        wxMemoryDC dc(a);
        dc.SetBackground(*wxBLACK_BRUSH);
        dc.Clear();
    }
    EXPECT_EQ(inks(a).white, 0);
    EXPECT_GT(inks(b).white, 0);
}

} // namespace
