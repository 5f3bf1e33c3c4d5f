// Button images, cursors and the clamped selection of list and choice items.
#include "base/appstate.h"
#include "dialogs/appimages.h"
#include "mainwin/selectionclamped.h"
#include "support/recorder.h"

#include <gtest/gtest.h>
#include <wx/wx.h>

#include <set>

namespace {

// Black pixels of a two-colour image as a grid of booleans; fails on any third colour.
std::vector<std::vector<bool>> blackpixels(const wxBitmap& bitmap)
{
    // A pixel other than pure black or 0xC0 grey adds a non-fatal failure naming its place, so one
    // run reports every stray pixel. The grid is indexed [y][x].
    wxImage image = bitmap.ConvertToImage();
    std::vector<std::vector<bool>> black(image.GetHeight(), std::vector<bool>(image.GetWidth()));
    for (int y = 0; y < image.GetHeight(); ++y)
        for (int x = 0; x < image.GetWidth(); ++x) {
            unsigned r = image.GetRed(x, y), g = image.GetGreen(x, y), b = image.GetBlue(x, y);
            const bool isBlack = r == 0 && g == 0 && b == 0;
            const bool isGrey = r == 0xC0 && g == 0xC0 && b == 0xC0;
            EXPECT_TRUE(isBlack || isGrey) << "pixel " << x << "," << y;
            black[y][x] = isBlack;
        }
    return black;
}

// Counts black pixels over the half-open box x0 <= x < x1, y0 <= y < y1. Each bool adds 0 or 1.
int count(const std::vector<std::vector<bool>>& px, int x0, int x1, int y0, int y1)
{
    int n = 0;
    for (int y = y0; y < y1; ++y)
        for (int x = x0; x < x1; ++x)
            n += px[y][x];
    return n;
}

} // namespace

TEST(BitmapFromXpm, RotationButtonsAreThirtyPixelTwoColourImages)
{
    // Every number from kImageTurnClockwise to kImageArrowRight must give a 30 by 30 image with
    // more than 40 black pixels.
    for (int n = kImageTurnClockwise; n <= kImageArrowRight; ++n) {
        SCOPED_TRACE(n);
        wxBitmap bitmap = BitmapFromXpm(n);
        ASSERT_TRUE(bitmap.IsOk());
        EXPECT_EQ(bitmap.GetWidth(), 30);
        EXPECT_EQ(bitmap.GetHeight(), 30);
        auto px = blackpixels(bitmap);
        EXPECT_GT(count(px, 0, 30, 0, 30), 40) << "an image is drawn";
    }
    // Numbers outside that range give a bitmap that is not Ok instead of an image.
    for (int n : {-1, 0, 10, 17, 22, 23, 1000})
        EXPECT_FALSE(BitmapFromXpm(n).IsOk()) << n;
}

TEST(BitmapFromXpm, ArrowsPointTheirWay)
{
    // An arrow's head is wider than its shaft: more black in the half it points to.
    auto up = blackpixels(BitmapFromXpm(kImageArrowUp));
    auto down = blackpixels(BitmapFromXpm(kImageArrowDown));
    auto left = blackpixels(BitmapFromXpm(kImageArrowLeft));
    auto right = blackpixels(BitmapFromXpm(kImageArrowRight));
    // The halves split at 15 of the 30 pixels: rows 0 to 14 against 15 to 29 for up and down, and
    // columns for left and right.
    EXPECT_GT(count(up, 0, 30, 0, 15), count(up, 0, 30, 15, 30));
    EXPECT_GT(count(down, 0, 30, 15, 30), count(down, 0, 30, 0, 15));
    EXPECT_GT(count(left, 0, 15, 0, 30), count(left, 15, 30, 0, 30));
    EXPECT_GT(count(right, 15, 30, 0, 30), count(right, 0, 15, 0, 30));
    // The two turning images are mirror images; anticlockwise carries its head on the right.
    auto anti = blackpixels(BitmapFromXpm(kImageTurnAnticlockwise));
    auto clock = blackpixels(BitmapFromXpm(kImageTurnClockwise));
    // Column x of the anticlockwise image must equal column 29 - x of the clockwise one. ASSERT
    // stops at the first mismatch instead of reporting up to 900 of them.
    for (int y = 0; y < 30; ++y)
        for (int x = 0; x < 30; ++x)
            ASSERT_EQ(anti[y][x], clock[y][29 - x]) << x << "," << y;
    EXPECT_GT(count(anti, 15, 30, 0, 30), count(anti, 0, 15, 0, 30));
}

TEST(CreateAppCursors, FillsTheFourCursorsOfTheProgramState)
{
    ScopedAppState keep;
    CreateAppCursors();
    ASSERT_NE(AppState.standardCursor, nullptr);
    ASSERT_NE(AppState.crossCursor, nullptr);
    // The standard and cross cursors are the wx stock cursors. The two custom cursors must exist,
    // be Ok and differ from each other.
    EXPECT_EQ(AppState.standardCursor, wxSTANDARD_CURSOR);
    EXPECT_EQ(AppState.crossCursor, wxCROSS_CURSOR);
    for (wxCursor* c : {AppState.customCursor1, AppState.customCursor2}) {
        ASSERT_NE(c, nullptr);
        EXPECT_TRUE(c->IsOk());
    }
    for (int n : {1, 2}) {
        SCOPED_TRACE(n);
        // Both custom images are 16 by 16 with the hotspot at 8,8, in the middle.
        wxImage image = CustomCursorImage(n);
        ASSERT_TRUE(image.IsOk());
        EXPECT_EQ(image.GetSize(), wxSize(16, 16));
        EXPECT_EQ(image.GetOptionInt(wxIMAGE_OPTION_CUR_HOTSPOT_X), 8);
        EXPECT_EQ(image.GetOptionInt(wxIMAGE_OPTION_CUR_HOTSPOT_Y), 8);
        // Black drawing with a light grey outline; the rest shows what lies beneath.
        std::set<unsigned long> colours;
        int transparent = 0;
        for (int y = 0; y < 16; ++y)
            for (int x = 0; x < 16; ++x) {
                if (image.IsTransparent(x, y)) {
                    ++transparent;
                    continue;
                }
                // Packs a pixel as 0xRRGGBB, so 0xC0 in each channel gives 0xC0C0C0.
                colours.insert((image.GetRed(x, y) << 16) | (image.GetGreen(x, y) << 8) |
                               image.GetBlue(x, y));
            }
        EXPECT_EQ(colours, (std::set<unsigned long>{0x000000, 0xC0C0C0}));
        EXPECT_GT(transparent, 0);
    }
    // Number 3 gives an image that is not Ok.
    EXPECT_FALSE(CustomCursorImage(3).IsOk());
    EXPECT_NE(AppState.customCursor1, AppState.customCursor2);
    // DeleteAppCursors must leave both custom cursor pointers null.
    DeleteAppCursors();
    EXPECT_EQ(AppState.customCursor1, nullptr);
    EXPECT_EQ(AppState.customCursor2, nullptr);
}

TEST(SetSelectionClamped, IndexIsMovedIntoTheItems)
{
    wxFrame frame(nullptr, wxID_ANY, "lists");
    const wxString three[] = {"a", "b", "c"};
    // The controls are children of the frame on the stack and are destroyed with it.
    auto* list = new wxListBox(&frame, wxID_ANY, wxDefaultPosition, wxDefaultSize, 3, three);
    auto* choice = new wxChoice(&frame, wxID_ANY, wxDefaultPosition, wxDefaultSize, 3, three);
    struct Case {
        int n;
        int selected;
    };
    // Pairs of requested index and expected selection for three items: 7 or 3 gives the last index
    // 2, -4 gives 0, and indexes within 0..2 are kept.
    const Case cases[] = {{7, 2}, {3, 2}, {2, 2}, {1, 1}, {0, 0}, {-4, 0}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.n);
        SetSelectionClamped(list, c.n);
        EXPECT_EQ(list->GetSelection(), c.selected);
        SetSelectionClamped(choice, c.n);
        EXPECT_EQ(choice->GetSelection(), c.selected);
    }
    // With no items, any request leaves the selection at wxNOT_FOUND. A null control must be
    // accepted without a crash.
    auto* empty = new wxListBox(&frame, wxID_ANY);
    SetSelectionClamped(empty, 0);
    SetSelectionClamped(empty, 5);
    EXPECT_EQ(empty->GetSelection(), wxNOT_FOUND);
    SetSelectionClamped(nullptr, 1);
}
