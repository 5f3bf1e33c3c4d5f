// The small shared pieces: window-geometry limits, the Window menu, the PostScript frame's
// background colour and the output hooks.
#include <gtest/gtest.h>

#include "base/modeldata.h"
#include "mainwin/outputhooks.h"
#include "mainwin/windowmenu.h"
#include "mainwin/windowrect.h"

#include <wx/menu.h>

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
