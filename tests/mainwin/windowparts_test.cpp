// The small shared pieces: window-geometry limits, the Window menu, the PostScript frame's
// background colour and the output hooks.
#include <gtest/gtest.h>

#include "base/modeldata.h"
#include "mainwin/outputhooks.h"
#include "mainwin/windowmenu.h"
#include "mainwin/windowrect.h"

#include <wx/menu.h>

#include <vector>

struct ClampCase {
    const char* name;
    WindowRect stored;
    WindowRect expected;
};

TEST(WindowGeometry, StoredRectanglesAreClampedOnACopy)
{
    const ClampCase cases[] = {
        {"far out", {-5, 2000, 50, 5000, 2}, {0, 20, 400, 300, 2}},
        {"limits kept", {0, 1000, 100, 4000, 0}, {0, 1000, 100, 4000, 0}},
        {"just beyond", {-1, 1001, 99, 4001, 0}, {0, 20, 400, 300, 0}},
        {"zero size", {5, 5, 0, 0, 0}, {5, 5, 400, 300, 0}},
        {"negative size", {5, 5, -500, -400, 0}, {5, 5, 400, 300, 0}},
    };
    for (const ClampCase& c : cases) {
        SCOPED_TRACE(c.name);
        const WindowRect r = clampwindowrect(c.stored, 400, 300);
        EXPECT_EQ(r.x, c.expected.x);
        EXPECT_EQ(r.y, c.expected.y);
        EXPECT_EQ(r.width, c.expected.width);
        EXPECT_EQ(r.height, c.expected.height);
        EXPECT_EQ(r.state, c.expected.state);
    }
    // Text windows fall back to their own size.
    const WindowRect t = clampwindowrect({0, 0, 99, 100, 0}, 500, 400);
    EXPECT_EQ(t.width, 500);
    EXPECT_EQ(t.height, 100);
}

TEST(WindowRect, AWindowNotPlacedYetOpensBesideItsOwnerWithoutCoveringIt)
{
    // A 1280 x 1024 screen; the owner at 30, 30, 700 x 600 unless a case says otherwise.
    const wxRect screen(0, 0, 1280, 1024);
    const wxRect owner(30, 30, 700, 600);
    const struct {
        const char* name;
        wxRect anchor;
        wxSize wanted, minimum;
        int cascade;
        wxRect expected;
    } cases[] = {
        // 1280 - 738 = 542 pixels to the right: 500 fit, at the owner's top.
        {"right", owner, {500, 400}, {100, 100}, 0, {738, 30, 500, 400}},
        {"right, third of a cascade", owner, {500, 400}, {100, 100}, 2, {738, 90, 500, 400}},
        // 600 wide fits neither right (542) nor left (22): below (1024 - 638 = 386) is too
        // short for 400 too; the right side is the widest and the window shrinks to 542.
        {"shrunk to the widest side", owner, {600, 400}, {300, 300}, 0, {738, 30, 542, 400}},
        // An owner at the right edge: the window goes to its left.
        {"left", {700, 30, 560, 600}, {500, 400}, {100, 100}, 0, {192, 30, 500, 400}},
        // A wide owner: below it.
        {"below", {0, 0, 1280, 500}, {500, 400}, {100, 100}, 1, {30, 508, 500, 400}},
        // A window that must be taller than the screen below allows is kept on the screen.
        {"kept on the screen", owner, {500, 1000}, {100, 1000}, 0, {738, 24, 500, 1000}},
        // The minimum wins over the wanted size.
        {"minimum", owner, {200, 200}, {300, 520}, 0, {738, 30, 300, 520}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const wxRect r = besiderect(c.anchor, c.wanted, c.minimum, screen, c.cascade);
        EXPECT_EQ(r, c.expected) << r.x << "," << r.y << " " << r.width << "x" << r.height;
        if (r.width >= c.wanted.x) {
            EXPECT_FALSE(r.Intersects(c.anchor)) << "the owner is covered";
        }
        EXPECT_TRUE(screen.Contains(r));
    }
    EXPECT_TRUE(unplacedrect({30, 30, 500, 400, 0}));
    EXPECT_TRUE(unplacedrect({10, 10, 500, 400, 3}));
    EXPECT_FALSE(unplacedrect({31, 30, 500, 400, 0}));
}

// Windows placed one after another beside the same owner take free places: none covers the
// owner or a window placed before it while the screen has room; where it has none, the last
// takes its minimum size where it covers the least, never the owner.
TEST(WindowRect, WindowsPlacedOneAfterAnotherStandSideBySide)
{
    const struct {
        const char* name;
        wxRect screen, owner;
        std::vector<wxSize> wanted;
        wxSize minimum;
        bool roomForAll;
    } cases[] = {
        {"wide screen",
         {0, 0, 1920, 1080},
         {30, 30, 800, 600},
         {{500, 400}, {500, 400}, {532, 400}},
         {300, 250},
         true},
        {"classic screen",
         {0, 0, 1280, 1024},
         {30, 30, 700, 600},
         {{500, 400}, {500, 400}, {500, 400}},
         {250, 250},
         true},
        {"small screen",
         {0, 0, 1024, 768},
         {0, 0, 700, 600},
         {{500, 400}, {500, 400}, {500, 400}},
         {300, 150},
         false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<wxRect> placed;
        for (const wxSize& w : c.wanted) {
            const wxRect r = freerect(c.owner, placed, w, c.minimum, c.screen);
            ASSERT_FALSE(r.IsEmpty());
            EXPECT_TRUE(c.screen.Contains(r));
            EXPECT_FALSE(r.Intersects(c.owner)) << "the owner is covered";
            EXPECT_GE(r.width, c.minimum.x);
            EXPECT_GE(r.height, c.minimum.y);
            if (c.roomForAll) {
                for (const wxRect& p : placed)
                    EXPECT_FALSE(r.Intersects(p))
                        << r.x << "," << r.y << " covers " << p.x << "," << p.y;
            }
            placed.push_back(r);
        }
    }
    // The first window goes right of the owner, at its top, as besiderect puts it.
    EXPECT_EQ(freerect({30, 30, 700, 600}, {}, {500, 400}, {100, 100}, {0, 0, 1280, 1024}),
              wxRect(738, 30, 500, 400));
}

TEST(WindowMenu, SixItemsInOrderAfterWhatIsThere)
{
    wxMenu menu;
    menu.Append(1, "&Font...");
    BuildWindowMenu(&menu);
    struct Item {
        int id;
        const char* label;
    };
    const Item expected[] = {
        {1, "&Font..."},
        {18895, "&Control Window..."},
        {18890, "&Output Window..."},
        {18893, "&Atoms Plot Window..."},
        {18891, "&Spectrum Plot Window..."},
        {18892, "&Bonds && Angles Window..."}, // shown as "Bonds & Angles Window..."
        {18894, "&Interactions Window..."},
    };
    ASSERT_EQ(menu.GetMenuItemCount(), 7u);
    for (size_t i = 0; i < 7; ++i) {
        const wxMenuItem* item = menu.FindItemByPosition(i);
        EXPECT_EQ(item->GetId(), expected[i].id);
        EXPECT_EQ(item->GetItemLabel(), expected[i].label);
        EXPECT_EQ(item->GetItemLabelText().find("  "), wxString::npos) << "a lost ampersand";
        EXPECT_EQ(item->GetHelp(), "");
        EXPECT_EQ(item->GetKind(), wxITEM_NORMAL);
    }
}

TEST(OutputHooks, BackgroundColourPacksRedGreenBlue)
{
    const int32_t saved[3] = {ModelData.backgroundColour[0], ModelData.backgroundColour[1],
                              ModelData.backgroundColour[2]};
    struct ColourCase {
        int r, g, b;
        int32_t packed;
    };
    for (const ColourCase& c : {ColourCase{0, 0, 0, 0}, {255, 255, 255, 0xFFFFFF},
                                {1, 2, 3, 0x030201}, {200, 0, 100, 0x6400C8}}) {
        ModelData.backgroundColour[0] = c.r;
        ModelData.backgroundColour[1] = c.g;
        ModelData.backgroundColour[2] = c.b;
        EXPECT_EQ(backgroundrgb(), c.packed);
    }
    for (int i = 0; i < 3; ++i)
        ModelData.backgroundColour[i] = saved[i];
}

TEST(OutputHooks, FixedAnswers)
{
    for (double v : {0.0, -1.5, 1e300, 0.1})
        EXPECT_EQ(samedouble(v), v);
    EXPECT_EQ(capabilityhook(), 0);
    EXPECT_EQ(CloseVetoHook(), 0);
}
