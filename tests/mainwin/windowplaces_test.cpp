// The windows of a first run placed one after another beside the control window on screens
// of several sizes, with the sizes the program's windows have: where a screen has no free
// room of a useful size, a new window may cover part of another window's content, but never
// the control window, another window's title bar or its bar of controls. The real windows of
// a run show which of their parts are vital.
#include "waterrun_fixture.h"

#include "app/datafile.h"
#include "mainwin/textframe.h"
#include "mainwin/windowrect.h"
#include "plots/atframe.h"
#include "plots/dblpanel.h"
#include "plots/specframe.h"
#include "support/ui/waitfor.h"

#include <wx/menu.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

namespace {

// The sizes of a first run on the test display (pixels, frames as the program reports them,
// without a window manager's title bars).
const wxRect kControlWindow(30, 30, 616, 400);
// A plot or listing window: the size it asks for, the least it may have, and where its bar
// of controls lies within its client area (empty: none; -1: the client area's extent).
struct WindowKind {
    const char* name;
    wxSize wanted, minimum;
    wxRect bar;
};
// The atoms window with its bar down the left, the spectra window with its bar along the
// top, the output listing (text only), in the order the program opens them.
const WindowKind kKinds[] = {
    {"atoms", {500, 684}, {284, 684}, {0, 0, 84, -1}},
    {"spectra", {532, 400}, {532, 239}, {0, 0, -1, 64}},
    {"output", {500, 400}, {250, 200}, {}},
};
constexpr size_t kOutputKind = 2;
// Height of the menu bar above a window's client area.
constexpr int kMenuBarHeight = 25;

// A screen: the area windows may take (a desktop's panel along the top takes the rest) and
// the height of the title bars its window manager adds to every window (0: none).
struct Screen {
    const char* name;
    wxRect area;
    int titleBar;
};
// Panel and title bar of a common desktop (pixels). On 1280 x 720 and 1024 x 768 with them a
// plot window of its least size has no place beside the control window at all (the program
// then puts it as besiderect does).
constexpr int kPanel = 27;
constexpr int kDesktopTitleBar = 37;
const Screen kScreens[] = {
    {"1366 x 768", {0, 0, 1366, 768}, 0},
    {"1366 x 768 desktop", {0, kPanel, 1366, 768 - kPanel}, kDesktopTitleBar},
    {"1280 x 720", {0, 0, 1280, 720}, 0},
    {"1024 x 768", {0, 0, 1024, 768}, 0},
    {"1280 x 800 desktop", {0, kPanel, 1280, 800 - kPanel}, kDesktopTitleBar},
    {"1440 x 900 desktop", {0, kPanel, 1440, 900 - kPanel}, kDesktopTitleBar},
    {"1280 x 1024", {0, 0, 1280, 1024}, 0},
    {"1920 x 1080 desktop", {0, kPanel, 1920, 1080 - kPanel}, kDesktopTitleBar},
};

std::string text(const wxRect& r)
{
    return std::to_string(r.x) + "," + std::to_string(r.y) + " " + std::to_string(r.width) + "x" +
           std::to_string(r.height);
}

// The control window and the sizes of a kind on a screen: frames taller by its title bar.
wxRect controlwindow(const Screen& screen)
{
    return wxRect(kControlWindow.x, screen.area.y + kControlWindow.y, kControlWindow.width,
                  kControlWindow.height + screen.titleBar);
}
wxSize withtitle(const wxSize& s, const Screen& screen)
{
    return wxSize(s.x, s.y + screen.titleBar);
}

// The shown window that a window placed at r makes: its bar in screen pixels.
ShownWindow shownat(const wxRect& r, const WindowKind& kind, const Screen& screen)
{
    const int clientTop = r.y + screen.titleBar + kMenuBarHeight;
    std::vector<wxRect> controls;
    if (kind.bar.width != 0 || kind.bar.height != 0) {
        const int w = kind.bar.width < 0 ? r.width : kind.bar.width;
        const int h = kind.bar.height < 0 ? r.GetBottom() + 1 - clientTop : kind.bar.height;
        controls.emplace_back(r.x + kind.bar.x, clientTop + kind.bar.y, w, h);
    }
    return shownwindow(r, clientTop, controls);
}

// The checks on one placed window against those placed before it.
void expectplaced(const wxRect& r, const WindowKind& kind, const Screen& screen,
                  const std::vector<ShownWindow>& before)
{
    ASSERT_FALSE(r.IsEmpty()) << "no place";
    EXPECT_TRUE(screen.area.Contains(r)) << text(r);
    EXPECT_GE(r.width, kind.minimum.x) << text(r);
    EXPECT_GE(r.height, kind.minimum.y + screen.titleBar) << text(r);
    EXPECT_FALSE(r.Intersects(controlwindow(screen))) << text(r) << " covers the control window";
    for (const ShownWindow& w : before) {
        for (const wxRect& v : w.vital) {
            EXPECT_FALSE(r.Intersects(v))
                << text(r) << " covers " << text(v) << " of the window at " << text(w.frame);
        }
    }
}

} // namespace

// Windows known only by their frames: their title bars stay in sight.
TEST(WindowPlaces, OnEveryScreenSizeNoWindowOpensOverATitleBar)
{
    for (const Screen& screen : kScreens) {
        SCOPED_TRACE(screen.name);
        std::vector<wxRect> placed;
        for (const WindowKind& kind : kKinds) {
            SCOPED_TRACE(kind.name);
            const wxRect r = freerect(controlwindow(screen), placed, withtitle(kind.wanted, screen),
                                      withtitle(kind.minimum, screen), screen.area);
            // The title bar of each earlier window: its top kTitleBarHeight pixels at least.
            std::vector<ShownWindow> titles;
            for (const wxRect& p : placed) {
                const int h = std::max(kTitleBarHeight, screen.titleBar);
                titles.push_back({p, {wxRect(p.x, p.y, p.width, h)}});
            }
            expectplaced(r, kind, screen, titles);
            placed.push_back(r);
        }
    }
}

// Windows with their bars of controls: neither the title bars nor the bars are covered.
TEST(WindowPlaces, OnEveryScreenSizeNoWindowOpensOverAnotherWindowsControls)
{
    for (const Screen& screen : kScreens) {
        SCOPED_TRACE(screen.name);
        std::vector<ShownWindow> shown;
        for (const WindowKind& kind : kKinds) {
            SCOPED_TRACE(kind.name);
            const wxRect r = placeamong(controlwindow(screen), shown,
                                        withtitle(kind.wanted, screen),
                                        withtitle(kind.minimum, screen), screen.area);
            expectplaced(r, kind, screen, shown);
            shown.push_back(shownat(r, kind, screen));
        }
        // Where the output window has no free room, it takes its least size.
        const wxRect output = shown.back().frame;
        bool covers = false;
        for (size_t i = 0; i + 1 < shown.size(); ++i)
            covers = covers || output.Intersects(shown[i].frame);
        if (covers) {
            EXPECT_EQ(output.GetSize(), withtitle(kKinds[kOutputKind].minimum, screen));
        }
    }
}

// The vital parts of a shown window: the strip above its client area, never lower than a
// title bar, and its bars clipped to the window.
TEST(WindowPlaces, VitalPartsOfAShownWindow)
{
    const struct {
        const char* name;
        wxRect frame;
        int clientTop;
        std::vector<wxRect> controls;
        std::vector<wxRect> vital;
    } cases[] = {
        {"menu bar only", {100, 50, 400, 300}, 75, {}, {{100, 50, 400, kTitleBarHeight}}},
        {"title and menu bar", {100, 50, 400, 300}, 110, {}, {{100, 50, 400, 60}}},
        {"bar clipped",
         {100, 50, 400, 300},
         110,
         {{90, 110, 84, 400}},
         {{100, 50, 400, 60}, {100, 110, 74, 240}}},
        {"window lower than a title bar", {0, 0, 200, 20}, 0, {}, {{0, 0, 200, 20}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const ShownWindow w = shownwindow(c.frame, c.clientTop, c.controls);
        EXPECT_EQ(w.frame, c.frame);
        ASSERT_EQ(w.vital.size(), c.vital.size());
        for (size_t i = 0; i < c.vital.size(); ++i)
            EXPECT_EQ(w.vital[i], c.vital[i]) << text(w.vital[i]);
    }
}

namespace {

class WindowsOfARun : public WaterFirstRun {
protected:
    WindowsOfARun() { showeverywindow(); }
};

} // namespace

// After a calculation: the atoms and spectra windows keep their title and menu bars and their
// bars of controls in sight, the output window only its title and menu bar (its text is
// content); the control window, beside which new windows open, is not among them.
TEST_F(WindowsOfARun, TitleStripsAndBarsAreVitalTheListingIsNot)
{
    show();
    settleevents();
    click(kPanelCalculate);
    settleevents();
    ASSERT_TRUE(mainFrame->outputOpen) << messages.Texts();
    auto* atoms = dynamic_cast<AtFrame*>(atFrame);
    auto* spectra = dynamic_cast<SpecFrame*>(specFrame);
    ASSERT_NE(atoms, nullptr);
    ASSERT_NE(spectra, nullptr);
    const std::vector<ShownWindow> shown = shownframes(mainFrame);
    const struct {
        wxFrame* frame;
        wxWindow* bar;
    } cases[] = {{atoms, atoms->dialogBar},
                 {spectra, spectra->dialogBar},
                 {mainFrame->outputFrame, nullptr}};
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.frame->GetTitle().utf8_str()));
        const wxRect frame = c.frame->GetScreenRect();
        const ShownWindow* w = nullptr;
        for (const ShownWindow& s : shown)
            if (s.frame == frame)
                w = &s;
        ASSERT_NE(w, nullptr) << "not among the shown windows";
        ASSERT_FALSE(w->vital.empty());
        const wxRect strip = w->vital[0];
        EXPECT_EQ(strip.GetPosition(), frame.GetPosition());
        EXPECT_EQ(strip.width, frame.width);
        EXPECT_GE(strip.height, kTitleBarHeight);
        ASSERT_NE(c.frame->GetMenuBar(), nullptr);
        const wxRect menus = c.frame->GetMenuBar()->GetScreenRect();
        EXPECT_TRUE(strip.Contains(menus)) << text(menus) << " not within " << text(strip);
        if (c.bar != nullptr) {
            ASSERT_EQ(w->vital.size(), 2u);
            // The bar as far as it lies within the window.
            const wxRect bar = c.bar->GetScreenRect().Intersect(frame);
            EXPECT_EQ(w->vital[1], bar) << text(w->vital[1]) << " is not " << text(bar);
        } else {
            EXPECT_EQ(w->vital.size(), 1u) << "the listing counted as controls";
        }
    }
    for (const ShownWindow& s : shown)
        EXPECT_NE(s.frame, mainFrame->GetScreenRect());
}
