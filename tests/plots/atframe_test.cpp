// The atoms plot window after a real calculation of a bent triatomic: its bar and menus, the
// paint through the off-screen bitmap, picks with their markers and dialogs, step, drag and
// Revert rotations checked against numpy, the continuous rotation on a test clock with its
// guard and abort questions, every row of the window's and its bar's event tables, and the
// commands handed to the main window or to other parts.
#include "dialogs/windowservices.h"
#include "plots/atframe.h"
#include "output/outputservices.h"

#include "output/craster.h"
#include "output/pngread.h"

#include "app/calcdriver.h"
#include "base/matrix.h"
#include "model/calc_fixture.h"
#include "model/forcefield_records.h"
#include "model/plotsettings.h"
#include "model/species.h"
#include "dialogs/appimages.h"
#include "plots/crotdialogs.h"
#include "plots/dblpanel.h"
#include "plots/myevthandler.h"
#include "plots/plotwindow_rows.h"
#include "dialogs/validialog.h"
#include "mainwin/mainframe.h"
#include "support/ui/dialogdriver.h"
#include "support/ui/sendmenu.h"
#include "support/ui/screenshot.h"
#include "output/printdialogs.h"
#include "support/scriptedprintsystem.h"
#include "support/ui/printexpect.h"
#include "support/ui/waitfor.h"
#include "dialogs/helppage.h"
#include "output/cpict.h"
#include "output/pictwrite.h"
#include "../output/graphicsprint.h"
#include "../output/pictdecoded.h"

#include <wx/filename.h>
#include <wx/html/helpctrl.h>
#include <wx/html/helpwnd.h>
#include <wx/html/htmlwin.h>

#include <wx/radiobox.h>
#include <wx/textctrl.h>

#include <array>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <unistd.h>
#include <string>
#include <vector>

namespace {

using Vec3 = std::array<double, 3>;

// A clock the tests move by hand; the fixture installs fakeclock as the animation clock, so
// AnimationTick sees time pass only when a test adds to this. It is never reset, so tests rely on
// differences, not on its value.
long fakeseconds = 1000;
long fakeclock()
{
    return fakeseconds;
}

// Records the slots the window called.
struct SlotLog {
    // One entry per pick dialog asked for: atomsAtCursor stores its whole list, generatedAtom a
    // list of one.
    std::vector<std::vector<int32_t>> picks; // each dialog's atoms, 0-based
    int modes = 0, params = 0, molekel = 0;
};
// The slot lambdas capture nothing and write here; the fixture constructor resets it for each
// test.
SlotLog slotLog;

// Positions turned by numpy: right-handed turns of `degrees` about the axes, applied in order.
std::vector<Vec3> numpyturn(const std::vector<Vec3>& points,
                            const std::vector<std::pair<int, double>>& turns)
{
    // Builds a script that loads the points as rows of an array and, for each turn, makes a
    // rotation matrix R and sets P to P times R transposed, which turns every row by R.
    std::string script = "import numpy as np\nP=np.array([";
    char buffer[128];
    for (const Vec3& p : points) {
        // %.17g prints enough digits for each double to be read back exactly.
        std::snprintf(buffer, sizeof buffer, "[%.17g,%.17g,%.17g],", p[0], p[1], p[2]);
        script += buffer;
    }
    script += "])\n";
    for (const auto& t : turns) {
        std::snprintf(buffer, sizeof buffer, "a=np.radians(%.17g); c,s=np.cos(a),np.sin(a)\n",
                      t.second);
        script += buffer;
        // i and j are the two axes other than the turn's axis, in cyclic order, which makes the
        // turn right-handed: for axis 0, i = 1 and j = 2 set R[1][1] = c, R[1][2] = -s, R[2][1] =
        // s, R[2][2] = c, so y goes towards z; for axis 1, i = 2 and j = 0, so z goes towards x.
        const int i = (t.first + 1) % 3, j = (t.first + 2) % 3;
        std::snprintf(buffer, sizeof buffer,
                      "R=np.eye(3); R[%d,%d]=c; R[%d,%d]=-s; R[%d,%d]=s; R[%d,%d]=c\n", i, i, i,
                      j, j, i, j, j);
        script += buffer;
        script += "P=P@R.T\n";
    }
    script += "for p in P: print('%.17g %.17g %.17g' % tuple(p))\n";
    // One script per test process: ctest runs the tests side by side.
    const std::string path =
        testing::TempDir() + "atframe_turn_" + std::to_string(getpid()) + ".py";
    FILE* f = std::fopen(path.c_str(), "w");
    std::fputs(script.c_str(), f);
    std::fclose(f);
    std::vector<Vec3> out;
    // Python's errors are thrown away; if the pipe cannot be opened the result is empty, and the
    // caller's size check then fails.
    FILE* pipe = popen(("/usr/bin/python3 " + path + " 2>/dev/null").c_str(), "r");
    if (!pipe)
        return out;
    Vec3 p;
    // Reads triples until one cannot be parsed, so a script that failed part-way gives fewer
    // points than were sent.
    while (std::fscanf(pipe, "%lf %lf %lf", &p[0], &p[1], &p[2]) == 3)
        out.push_back(p);
    pclose(pipe);
    std::remove(path.c_str());
    return out;
}

bool numpypresent()
{
    // True when python3 can import numpy; the tests that need it skip otherwise.
    return std::system("/usr/bin/python3 -c 'import numpy' >/dev/null 2>&1") == 0;
}

// Each test gets a parent frame, the window's globals set to known values and the slots replaced
// by recorders; the destructor puts back what it changed.
class AtomsWindow : public CalcDataSetTest {
protected:
    wxFrame* parent = nullptr;
    AtFrame* frame = nullptr;
    // Copied by the member initialisers, which run before the constructor body replaces the slots,
    // the clock and the mode.
    AtomsWindowSlots keptSlots = windowServices.atomsSlots;
    SecondsClock keptClock = windowServices.atomsAnimationClock;
    int32_t keptMode = atomsMouseMode;
    std::vector<int> parentCommands;
    bool spectraOpen = false;

    AtomsWindow()
    {
        // Fixed values for the plot scale, the initial rotation and the constants the window
        // reads, instead of whatever an earlier test left.
        plotsettings();
        CreateAppCursors();
        slotLog = SlotLog{};
        windowServices.atomsAnimationClock = fakeclock;
        atomsMouseMode = 0;
        rightDrag = 0;
        ModelData.initialRotation = 30.0;
        ModelData.atomPlotScale = 50.0;
        ModelData.sqrt3 = 1.7320508075688772;
        ModelData.energyNormalization = 1;
        AppState.epsilon = 2e-7;
        AppState.degToRad = M_PI / 180.0;
        AppState.sqrt2 = std::sqrt(2.0);
        identity3(AppState.viewRotation); // as at program start
        // Recorders for the window's five slots; the kept ones are checked in
        // CommandsReachTheMainWindowAndTheirSlots.
        windowServices.atomsSlots.generatedAtom = [](int32_t i, wxWindow*) {
            slotLog.picks.push_back({i});
        };
        windowServices.atomsSlots.atomsAtCursor = [](int32_t n, const int32_t* list, wxWindow*) {
            slotLog.picks.emplace_back(list, list + n);
        };
        windowServices.atomsSlots.modeSelection = [](wxWindow*) { ++slotLog.modes; };
        windowServices.atomsSlots.atomPlotParameters = [](wxWindow*) { ++slotLog.params; };
        windowServices.atomsSlots.molekelFile = [](wxWindow*) { ++slotLog.molekel; };
        // A stand-in main window that records the commands handed to it.
        parent = new wxFrame(nullptr, wxID_ANY, "main");
        // Commands the atoms window does not handle rise to its parent and are recorded here in
        // order.
        parent->Bind(wxEVT_MENU, [this](wxCommandEvent& e) { parentCommands.push_back(e.GetId()); });
        // The parent's rule is what enables the Spectra entry; spectraOpen lets a test switch it.
        parent->Bind(wxEVT_UPDATE_UI, [this](wxUpdateUIEvent& e) {
            if (e.GetId() == kAtMenuSpectraWindow)
                e.Enable(spectraOpen);
        });
    }
    ~AtomsWindow() override
    {
        // frame is null when a test has already closed the window.
        if (frame)
            frame->Destroy();
        parent->Destroy();
        // Lets the delayed destructions run before the cursors are deleted and the globals
        // restored.
        settleevents();
        DeleteAppCursors();
        windowServices.atomsSlots = keptSlots;
        atomsMouseMode = keptMode;
        windowServices.atomsAnimationClock = keptClock;
        // The abort flag is global and outlives a stopped rotation, so it is cleared for the next
        // test.
        atomsAnimationAbort = false;
    }

    // Water in mm2, bonds and the angle found automatically; then the calculation.
    void calculate()
    {
        // A bent triatomic: O on the 2-fold axis at y = 0 and one H at y = 0.7572; the symmetry
        // makes the second H, hence three atoms.
        spacegroup("P m m 2");
        molecule();
        ModelData.symOption = 2;
        setpointgroupnames();
        addtype(8, 15.995);
        addtype(1, 1.008);
        addatom("O", 8, 0, 0, 0.1173);
        addatom("H", 1, 0.7572, 0, -0.4692);
        ModelDataBlock& m = ModelData;
        // One automatic bond rule for O-H up to 1.2 and one angle rule for H-O-H with both arms up
        // to 1.2.
        AutoBondSpec& b = addrecord(autoBonds, m.autoBondCount, m.autoBondCapacity);
        setitems(b.pairs, b.count, b.capacity, {{8, 1}});
        b.dMax = 1.2, b.force = 8.4;
        AutoAngleSpec& a = addrecord(autoAngles, m.autoAngleCount, m.autoAngleCapacity);
        setitems(a.triples, a.count, a.capacity, {{8, 1, 1}});
        a.dMax1 = a.dMax2 = 1.2, a.force = 0.76;
        std::string listing;
        // The run must generate all three atoms and leave dataState at 2; the message log is then
        // emptied so each test starts with none.
        ASSERT_TRUE(runcalculation(listing)) << messages.Texts();
        ASSERT_EQ(ModelData.totalAtomCount, 3);
        ASSERT_EQ(AppState.dataState, 2);
        messages.log.clear();
    }
    void open(wxSize size = wxSize(500, 560))
    {
        // A child of the parent frame, so its unhandled commands reach the recorders there.
        frame = new AtFrame(parent, "Kelnaro Atoms Window", wxPoint(20, 20), size);
        frame->Show();
        settle();
    }
    static void settle() { settleevents(); }
    static std::vector<Vec3> positions()
    {
        std::vector<Vec3> p;
        for (int32_t n = 0; n < ModelData.totalAtomCount; ++n)
            p.push_back({genat[n].pos[0], genat[n].pos[1], genat[n].pos[2]});
        return p;
    }
    static void place(const std::vector<Vec3>& atoms)
    {
        for (size_t n = 0; n < atoms.size(); ++n)
            for (int k = 0; k < 3; ++k)
                genat[n].pos[k] = atoms[n][k];
    }
    // Client pixel of model (y, z) by the window's last paint.
    wxPoint pixel(double y, double z) const
    {
        // Model y runs right from ox and z runs up from oy, both scaled by m.scale, after the
        // bar's width: with ox = oy = 100 and scale 8, model (1, 0) is at (bar + 108, 100).
        const AtomsPlotMapping& m = frame->mapping;
        return wxPoint(static_cast<int>(std::lround(atomsBarWidth + m.ox + m.scale * y)),
                       static_cast<int>(std::lround(m.oy - m.scale * z)));
    }
    void button(int id)
    {
        // The event goes to the control itself so it climbs through the bar to the frame as a real
        // press would.
        wxWindow* b = frame->dialogBar->FindWindow(id);
        ASSERT_NE(b, nullptr) << id;
        wxCommandEvent e(wxEVT_BUTTON, id);
        e.SetEventObject(b);
        b->ProcessWindowEvent(e);
    }
    void menu(int id) { sendmenu(frame, id); }
    void mouse(wxEventType type, wxPoint at, bool alt = false)
    {
        // Sent straight to the frame with no pointer involved; alt sets the flag that turns a left
        // press into a drag.
        wxMouseEvent e(type);
        e.SetPosition(at);
        e.SetEventObject(frame);
        e.m_altDown = alt;
        frame->ProcessWindowEvent(e);
    }
    // ChangeValue sends no text event, so the window reads the field only when a button or a
    // replot uses it.
    void setfield(wxTextCtrl* field, const char* text) { field->ChangeValue(text); }
    static void expectpositions(const std::vector<Vec3>& want, double tolerance)
    {
        const std::vector<Vec3> got = positions();
        ASSERT_EQ(got.size(), want.size());
        for (size_t n = 0; n < got.size(); ++n)
            for (int k = 0; k < 3; ++k)
                EXPECT_NEAR(got[n][k], want[n][k], tolerance) << "atom " << n << " axis " << k;
    }
    // A tolerance of 0.0 demands an exact identity.
    static bool identity(const double m[3][3], double tolerance)
    {
        for (int i = 0; i < 3; ++i)
            for (int j = 0; j < 3; ++j)
                if (std::fabs(m[i][j] - (i == j ? 1.0 : 0.0)) > tolerance)
                    return false;
        return true;
    }
    void shot(const char* name)
    {
        // Screenshots are taken only when the folder is named in the environment.
        if (const char* folder = std::getenv("KELNARO_SCREENSHOT_DIR"))
            savewindowscreenshot(frame, std::string(folder) + "/" + name + ".png");
    }
};

TEST_F(AtomsWindow, BarMenusAndABlankPlotBeforeACalculation)
{
    // dataState 1: no results yet, so Replot must draw nothing.
    AppState.dataState = 1;
    const long renders = atomsRenderCount;
    open(wxSize(420, 600));
    const wxSize client = frame->GetClientSize();
    // The bar is 84 pixels wide at the left and as tall as the client area; after a resize it
    // keeps its width and follows the height.
    EXPECT_EQ(frame->dialogBar->GetRect(), wxRect(0, 0, 84, client.y));
    const char* titles[] = {"&File", "&Rotate", "&Settings", "&Window", "&Help"};
    ASSERT_EQ(frame->menuBar->GetMenuCount(), 5u);
    for (size_t k = 0; k < 5; ++k)
        EXPECT_EQ(frame->menuBar->GetMenuLabel(k), titles[k]);
    EXPECT_EQ(frame->fileMenu->GetMenuItemCount(), 10u);
    EXPECT_EQ(frame->rotateMenu->GetMenuItemCount(), 6u);
    EXPECT_EQ(frame->windowMenu->GetMenuItemCount(), 6u);
    EXPECT_EQ(frame->menuBar->FindItem(kAtMenuHelpTopics)->GetItemLabel(),
              "&KELNARO Help Topics...\tCtrl+H");
    frame->Replot();
    settle();
    EXPECT_EQ(atomsRenderCount, renders);
    frame->SetSize(wxSize(600, 500));
    settle();
    EXPECT_EQ(frame->dialogBar->GetSize(), wxSize(84, frame->GetClientSize().y));
}

TEST_F(AtomsWindow, ScaleFieldResizeAndRepaintsFromTheBitmap)
{
    calculate();
    open();
    // Cases run in order: "-2" is refused and keeps the fixture's 50, "abc" and "0" store 0,
    // "12.5xyz" keeps its leading number; each time the field keeps the text as typed.
    const struct {
        const char* text;
        double stored;
    } cases[] = {{"-2", 50.0}, {"abc", 0.0}, {"0", 0.0}, {"12.5xyz", 12.5}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        setfield(frame->dialogBar->scaleField, c.text);
        frame->Replot();
        settle();
        EXPECT_EQ(ModelData.atomPlotScale, c.stored);
        EXPECT_EQ(frame->dialogBar->scaleField->GetValue(), c.text);
    }
    // A resize renders again and picks a new scale for the new area.
    const double scale = frame->mapping.scale;
    long renders = atomsRenderCount;
    frame->SetSize(wxSize(700, 700));
    settle();
    EXPECT_GT(atomsRenderCount, renders);
    EXPECT_NE(frame->mapping.scale, scale);
    EXPECT_EQ(frame->dialogBar->GetSize().x, 84);
    // An expose without a redraw request copies the bitmap.
    renders = atomsRenderCount;
    frame->Refresh();
    frame->Update();
    settle();
    EXPECT_EQ(atomsRenderCount, renders);
    EXPECT_GT(frame->mapping.scale, 0.0);
}

// The title and mode lines at the bottom of the plot end inside it, its left margin of 20
// pixels short of its right edge, at the window's start-up size and narrower: measured on the
// picture the window shows (the black of the text; the mode's arrows are red).
TEST_F(AtomsWindow, TitleLinesEndInsideThePlotAtEverySize)
{
    calculate();
    // Title line on and a mode selected, so both bottom lines are drawn, with a long title.
    ModelData.atomPlotTitle = 1;
    ModelData.selectedMode = 1;
    ModelData.atomFont.size = 12;
    std::snprintf(ModelData.title, sizeof ModelData.title, "%s",
                  "A title of eighty characters, MnO2-layer in P 21/c, with much more to say here");
    for (const wxSize size : {wxSize(500, 400), wxSize(420, 560), wxSize(340, 560)}) {
        SCOPED_TRACE(std::to_string(size.x) + " x " + std::to_string(size.y));
        // Each size is opened afresh, so the layout is the one made at start-up, not after a
        // resize.
        if (frame) {
            frame->Destroy();
            frame = nullptr;
            settle();
        }
        open(size);
        ASSERT_NE(atomsBitmap, nullptr);
        const wxImage image = atomsBitmap->ConvertToImage();
        int right = -1;
        // Scans the last 40 rows for dark pixels, all channels under 100, which leaves out the red
        // arrows; the rightmost must lie past a third of the width and no nearer the edge than 20
        // pixels, with one pixel of slack.
        for (int y = std::max(0, image.GetHeight() - 40); y < image.GetHeight(); ++y)
            for (int x = 0; x < image.GetWidth(); ++x)
                if (image.GetRed(x, y) < 100 && image.GetGreen(x, y) < 100 &&
                    image.GetBlue(x, y) < 100)
                    right = std::max(right, x);
        EXPECT_GT(right, image.GetWidth() / 3) << "no title found";
        EXPECT_LE(right, image.GetWidth() - 20 + 1) << "the title lines reach the frame's margin";
    }
}

TEST_F(AtomsWindow, PicksListFrontMostFirstAndMarkTheBitmap)
{
    calculate();
    ModelData.primaryAtomCount = 3, ModelData.secondaryAtomCount = 0;
    ModelData.atomRadius = 0.2;
    // All three on the line of sight through (y, z) = (0.5, 0.25); atom 1 in front, 0 and 2
    // at equal depth.
    place({{0, 0.5, 0.25}, {1, 0.5, 0.25}, {0, 0.5, 0.25}});
    open();
    frame->Replot();
    settle();
    const wxImage plain = atomsBitmap->ConvertToImage();
    // Atom 1 has the largest x and comes first; 0 and 2 tie in depth and keep their index order.
    mouse(wxEVT_LEFT_DOWN, pixel(0.5, 0.25));
    ASSERT_EQ(slotLog.picks.size(), 1u);
    EXPECT_EQ(slotLog.picks[0], (std::vector<int32_t>{1, 0, 2}));
    EXPECT_EQ(pickMarkerShown, 1);
    // The marker's background is saved so the next pick can restore the bitmap under it.
    ASSERT_NE(pickMarkerBackground.bitmap, nullptr);
    const wxRect first(pickMarkerBackground.left, pickMarkerBackground.top,
                       pickMarkerBackground.width, pickMarkerBackground.height);
    // The markers (white, over the grey background) are in the bitmap, inside the rectangle.
    auto differs = [](const wxImage& a, const wxImage& b, const wxRect& r) {
        int n = 0;
        for (int y = r.y; y < r.GetBottom() + 1; ++y)
            for (int x = r.x; x < r.GetRight() + 1; ++x)
                n += a.GetRed(x, y) != b.GetRed(x, y) || a.GetGreen(x, y) != b.GetGreen(x, y);
        return n;
    };
    const wxImage marked = atomsBitmap->ConvertToImage();
    EXPECT_GT(differs(plain, marked, first), 0);
    // Equal counts over the whole image and over the rectangle mean every changed pixel lies
    // inside the marker's rectangle.
    EXPECT_EQ(differs(plain, marked, wxRect(plain.GetSize())), differs(plain, marked, first));
    shot("atframe_pick");

    // An isolated atom: the single dialog; the first markers are gone first.
    place({{0, -0.9, -0.9}, {1, 0.5, 0.25}, {0, 1.0, 1.0}});
    // A single atom under the cursor gives a list of one; the old markers are erased first, so the
    // first rectangle matches the plain picture again.
    mouse(wxEVT_LEFT_DOWN, pixel(-0.9, -0.9));
    ASSERT_EQ(slotLog.picks.size(), 2u);
    EXPECT_EQ(slotLog.picks[1], (std::vector<int32_t>{0}));
    EXPECT_EQ(differs(plain, atomsBitmap->ConvertToImage(), first), 0);

    // Empty space.
    mouse(wxEVT_LEFT_DOWN, pixel(-0.9, 0.9));
    // A press on empty space picks nothing, warns once and takes the markers away.
    EXPECT_EQ(slotLog.picks.size(), 2u);
    ASSERT_EQ(messages.log.size(), 1u) << messages.Texts();
    EXPECT_EQ(messages.log[0].text, "No atoms at cursor");
    EXPECT_EQ(messages.log[0].caption, "Warning");
    EXPECT_EQ(pickMarkerShown, 0);
}

TEST_F(AtomsWindow, PickRadiusAndTheStrictEdge)
{
    calculate();
    ModelData.primaryAtomCount = 1, ModelData.secondaryAtomCount = 0;
    open();
    // A mapping of 8 pixels per Angstrom makes the click's model point exact.
    frame->mapping = {100.0, 100.0, 8.0};
    const wxPoint click(atomsBarWidth + 100 + 8, 100); // model (1, 0)
    // Radii of 0.04 and less, zero and negative included, pick within about 0.1 (0.09 hits, 0.11
    // misses); 0.05 is used as given (0.04 hits, 0.06 misses); at radius 0.5 a distance of exactly
    // 0.5 misses, so the edge is strict. 0.5, 1.5 and 0.375 are exact in binary, so that case has
    // no rounding.
    const struct {
        double radius, offset;
        bool hit;
    } cases[] = {
        {0.04, 0.09, true}, {0.04, 0.11, false}, {0.0, 0.09, true},  {-1.0, 0.09, true},
        {0.05, 0.04, true}, {0.05, 0.06, false}, {0.5, 0.5, false},  {0.5, 0.375, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.radius << " " << c.offset);
        ModelData.atomRadius = c.radius;
        // x is depth and plays no part; only the y offset from the click changes.
        place({{0.3, 1.0 + c.offset, 0.0}});
        EXPECT_EQ(frame->AtomsAt(click.x, click.y).size(), c.hit ? 1u : 0u);
    }
}

TEST_F(AtomsWindow, MouseModesDecideBetweenPickAndDrag)
{
    calculate();
    ModelData.primaryAtomCount = 3, ModelData.secondaryAtomCount = 0;
    open();
    frame->Replot();
    settle();
    const std::vector<Vec3> before = positions();
    // The press lands on atom 0 itself, so only the mode decides between pick and drag.
    const wxPoint at = pixel(genat[0].pos[1], genat[0].pos[2]);
    // A right press in AtomID mode drags; the release ends it.
    mouse(wxEVT_RIGHT_DOWN, at);
    EXPECT_TRUE(dragging);
    EXPECT_TRUE(slotLog.picks.empty());
    mouse(wxEVT_RIGHT_UP, at);
    EXPECT_FALSE(dragging);
    EXPECT_FALSE(frame->HasCapture());
    // Alt with the left button drags too.
    mouse(wxEVT_LEFT_DOWN, at, true);
    EXPECT_TRUE(dragging);
    mouse(wxEVT_LEFT_UP, at, true);
    EXPECT_FALSE(dragging);
    // Rotate mode never picks.
    atomsMouseMode = 1;
    mouse(wxEVT_LEFT_DOWN, at);
    EXPECT_TRUE(dragging);
    EXPECT_TRUE(slotLog.picks.empty());
    mouse(wxEVT_LEFT_UP, at);
    EXPECT_FALSE(dragging);
    // No motion came between press and release, so nothing turned.
    expectpositions(before, 0.0);
    EXPECT_TRUE(messages.log.empty()) << messages.Texts();
    // "Cursor" is the box's title, not a choice: the box holds the two modes only.
    EXPECT_EQ(atomsMouseMode, 1);
}

TEST_F(AtomsWindow, StepRotationsTurnTheModelAsNumpyDoes)
{
    if (!numpypresent())
        GTEST_SKIP() << "python3-numpy is missing";
    calculate();
    open();
    const std::vector<Vec3> start = positions();
    // Each field text with the turn it must give: "30" turns 30 degrees the button's way, "0",
    // "-30" and "abc" fall back to 90, "15xyz" reads 15; Rotate1, 2 and 3 turn about x, y and z.
    const struct {
        const char* field;
        int button;
        int axis;
        double degrees;
    } cases[] = {
        {"30", kDblRotate1MinusId, 0, -30.0}, {"30", kDblRotate3PlusId, 2, 30.0},
        {"0", kDblRotate2PlusId, 1, 90.0},    {"-30", kDblRotate1PlusId, 0, 90.0},
        {"abc", kDblRotate2MinusId, 1, -90.0}, {"15xyz", kDblRotate3MinusId, 2, -15.0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.field << " " << c.button);
        // Each step is compared with numpy turning the positions just before it, so the steps
        // compound.
        const std::vector<Vec3> before = positions();
        setfield(frame->dialogBar->stepField, c.field);
        button(c.button);
        expectpositions(numpyturn(before, {{c.axis, c.degrees}}), 1e-9);
        // The turns go into the atoms' positions; viewRotation stays exactly the identity.
        EXPECT_TRUE(identity(AppState.viewRotation, 0.0));
    }
    EXPECT_TRUE(stepRotationMade);
    shot("atframe_rotation");
    // Revert, twice; Remove Rotations with Cancel changes nothing.
    button(kDblRevertId);
    // Revert restores the positions after the calculation and an identity modelRotation; a second
    // Revert changes nothing.
    expectpositions(start, 1e-9);
    EXPECT_TRUE(identity(AppState.modelRotation, 1e-12));
    button(kDblRevertId);
    expectpositions(start, 1e-9);
    button(kDblRotate1PlusId);
    const std::vector<Vec3> turned = positions();
    // Cancel leaves the turned positions exactly; OK returns to the start, and the question
    // carries no caption.
    messages.AnswerTo("Return to standard orientation (after PreCalculation Rotations)?",
                      MsgAnswer::Cancel);
    menu(kAtMenuRemoveRotations);
    expectpositions(turned, 0.0);
    messages.AnswerTo("Return to standard orientation", MsgAnswer::Ok);
    menu(kAtMenuRemoveRotations);
    expectpositions(start, 1e-9);
    ASSERT_GE(messages.log.size(), 2u);
    EXPECT_EQ(messages.log.back().caption, "");
}

TEST_F(AtomsWindow, DragsTurnByATenthOfADegreePerPixel)
{
    if (!numpypresent())
        GTEST_SKIP() << "python3-numpy is missing";
    calculate();
    open(wxSize(584, 560));
    atomsMouseMode = 1;
    const std::vector<Vec3> start = positions();
    const wxPoint middle(atomsBarWidth + atomsPlotWidth / 2, atomsPlotHeight / 2);
    // A move of one pixel from the press leaves the model alone; at two pixels sideways it has
    // turned 0.2 degrees about z, a tenth of a degree for each pixel from the press.
    mouse(wxEVT_LEFT_DOWN, middle);
    mouse(wxEVT_MOTION, middle + wxPoint(1, 0));
    expectpositions(start, 0.0);
    mouse(wxEVT_MOTION, middle + wxPoint(2, 0));
    expectpositions(numpyturn(start, {{2, 0.2}}), 1e-9);
    mouse(wxEVT_LEFT_UP, middle + wxPoint(2, 0));
    EXPECT_FALSE(frame->HasCapture());

    // Down the left band: about x only; sideways within the band: nothing.
    const std::vector<Vec3> before = positions();
    // Two pixels into the left band, which must be wider than 4 for this point and the sideways
    // move below to stay inside it.
    const wxPoint band(atomsBarWidth + 2, atomsPlotHeight / 2);
    ASSERT_GT(dragBand, 4);
    mouse(wxEVT_LEFT_DOWN, band);
    mouse(wxEVT_MOTION, band + wxPoint(0, 5));
    mouse(wxEVT_MOTION, band + wxPoint(0, 10));
    // Moves of 5 and then 10 pixels down give 1.0 degree about x in all: 10 pixels at a tenth
    // each.
    expectpositions(numpyturn(before, {{0, 1.0}}), 1e-9);
    const std::vector<Vec3> spun = positions();
    mouse(wxEVT_MOTION, band + wxPoint(2, 10));
    expectpositions(spun, 0.0);
    // A lost capture ends the drag too.
    wxMouseCaptureLostEvent lost(frame->GetId());
    frame->ProcessWindowEvent(lost);
    EXPECT_FALSE(dragging);
    // The capture is released if still held, so a later test does not inherit it.
    if (frame->HasCapture())
        frame->ReleaseMouse();
}

TEST_F(AtomsWindow, ContinuousRotationRunsOnTheTestClockUntilAborted)
{
    if (!numpypresent())
        GTEST_SKIP() << "python3-numpy is missing";
    calculate();
    open();
    // About y by 5 degrees a frame, each frame kept for 2 seconds of the test clock.
    ModelData.autoRotateAxis = 1;
    ModelData.autoRotateIncrement = 5.0;
    ModelData.timeVisible = 2;
    const std::vector<Vec3> start = positions();
    frame->RunContinuousRotation();
    EXPECT_TRUE(atomsAnimating);
    // The first tick turns at once.
    frame->AnimationTick();
    expectpositions(numpyturn(start, {{1, 5.0}}), 1e-9);
    EXPECT_TRUE(identity(AppState.viewRotation, 0.0));
    // The frame stays until two seconds have passed.
    fakeseconds += 1;
    frame->AnimationTick();
    expectpositions(numpyturn(start, {{1, 5.0}}), 1e-9);
    fakeseconds += 1;
    frame->AnimationTick();
    expectpositions(numpyturn(start, {{1, 10.0}}), 1e-9);
    shot("atframe_spin");

    // The bar's Print asks and prints nothing; No goes on.
    messages.AnswerTo("Rotation/animation halted by mouse button/keypress -  Abort now? - YES "
                      "to abort, NO to continue, ",
                      MsgAnswer::No);
    // During the rotation the bar's Print asks the guard's question instead of printing; No lets
    // the rotation go on.
    button(kDblPrintId);
    EXPECT_FALSE(messages.Saw("not available"));
    EXPECT_EQ(messages.log.back().caption, "");
    // Two more seconds give the third frame, 15 degrees in all.
    fakeseconds += 2;
    frame->AnimationTick();
    expectpositions(numpyturn(start, {{1, 15.0}}), 1e-9);
    // A press in the plot asks its own question; Yes stops at the next tick.
    messages.AnswerTo("Rotation halted by mouse button -  Abort now? - YES to abort, NO to "
                      "continue, ",
                      MsgAnswer::Yes);
    // A press in the plot asks its own question and never picks; Yes only sets the abort flag, and
    // the next tick ends the animation.
    mouse(wxEVT_LEFT_DOWN, wxPoint(atomsBarWidth + 10, 10));
    EXPECT_TRUE(atomsAnimationAbort);
    EXPECT_TRUE(slotLog.picks.empty());
    frame->AnimationTick();
    EXPECT_FALSE(atomsAnimating);
    // Time passes but no tick turns the model any more, and the guard is off the frame's handler
    // stack.
    fakeseconds += 5;
    frame->AnimationTick();
    expectpositions(numpyturn(start, {{1, 15.0}}), 1e-9);
    EXPECT_EQ(frame->GetEventHandler(), frame);
    // Commands work again: Print opens its dialog (cancelled here).
    wxTEST_DIALOG(button(kDblPrintId), wxExpectModal<Validialog>([](Validialog& d, DialogDriver& drive) {
                      EXPECT_EQ(d.GetTitle(), "Print Structure Image");
                      drive.Press(kCancelId);
                  }));
}

TEST_F(AtomsWindow, MenuCommandYesStopsAndClosingMidRotationIsClean)
{
    calculate();
    open();
    ModelData.autoRotateAxis = 2;
    ModelData.autoRotateIncrement = 1.0;
    ModelData.timeVisible = 1;
    frame->RunContinuousRotation();
    frame->AnimationTick();
    // Yes to the question a menu command raises stops the rotation and drops the command, so its
    // slot is not called.
    messages.AnswerTo("Rotation/animation halted", MsgAnswer::Yes);
    menu(kAtMenuMolekel);
    EXPECT_EQ(slotLog.molekel, 0);
    EXPECT_TRUE(atomsAnimationAbort);
    frame->AnimationTick();
    EXPECT_FALSE(atomsAnimating);

    // A second rotation, closed mid-way: closing ends the animation and leaves viewRotation the
    // identity.
    frame->RunContinuousRotation();
    frame->AnimationTick();
    frame->Close(true);
    frame = nullptr;
    settleevents();
    EXPECT_FALSE(atomsAnimating);
    EXPECT_TRUE(identity(AppState.viewRotation, 0.0));
}

// Compared in full, trailing space included.
const char* const kGuardQuestion =
    "Rotation/animation halted by mouse button/keypress -  Abort now? - YES to abort, NO to "
    "continue, ";

// Records the commands of every kind that rise to the stand-in main window.
const wxEventTypeTag<wxCommandEvent> kCommandKinds[] = {
    wxEVT_MENU,     wxEVT_BUTTON,      wxEVT_CHECKBOX, wxEVT_CHOICE,
    wxEVT_RADIOBOX, wxEVT_RADIOBUTTON, wxEVT_TEXT,     wxEVT_TEXT_ENTER,
};

TEST_F(AtomsWindow, DuringARotationEveryCommandAsksOnceAndIsDropped)
{
    calculate();
    open();
    std::vector<int> risen; // commands of any kind that reached the main window
    for (const auto& kind : kCommandKinds)
        parent->Bind(kind, [&risen](wxCommandEvent& e) { risen.push_back(e.GetId()); });
    ModelData.autoRotateAxis = 2;
    ModelData.autoRotateIncrement = 1.0;
    ModelData.timeVisible = 0;
    frame->RunContinuousRotation();
    ASSERT_NE(frame->GetEventHandler(), frame) << "the guard is pushed when the timer starts";
    EXPECT_TRUE(frame->RotationActive());
    frame->AnimationTick();
    wxTextCtrl* step = frame->dialogBar->stepField;
    // Kept to show that the typed change below is new text.
    const wxString stepBefore = step->GetValue();

    // Six ways to raise a command during the rotation, each answered No: every one must be dropped
    // after exactly one question.
    const struct {
        const char* name;
        std::function<void()> raise;
    } cases[] = {
        {"a menu command of the window", [&] { menu(kAtMenuMolekel); }},
        {"a Settings entry the main window serves", [&] { menu(kAtMenuMode); }},
        {"a bar button", [&] { button(kDblModeId); }},
        {"the bar's Help", [&] { button(kDblHelpId); }},
        {"a change typed into the step field", [&] { step->SetValue("45"); }},
        {"Enter in the scale field",
         [&] {
             wxCommandEvent e(wxEVT_TEXT_ENTER, kDblScaleFieldId);
             e.SetEventObject(frame->dialogBar->scaleField);
             frame->dialogBar->scaleField->ProcessWindowEvent(e);
         }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        messages.log.clear();
        messages.AnswerTo(kGuardQuestion, MsgAnswer::No);
        c.raise();
        ASSERT_EQ(messages.log.size(), 1u) << messages.Texts();
        EXPECT_EQ(messages.log[0].text, kGuardQuestion);
        EXPECT_EQ(messages.log[0].caption, "");
        EXPECT_EQ(messages.log[0].buttons, MsgButtons::YesNo);
        // No keeps the rotation going: the abort flag stays clear.
        EXPECT_FALSE(atomsAnimationAbort);
    }
    EXPECT_EQ(slotLog.molekel, 0);
    EXPECT_EQ(slotLog.modes, 0);
    EXPECT_TRUE(risen.empty()) << risen.size() << " commands reached the main window";
    EXPECT_EQ(step->GetValue(), "45") << "the typed change stays in the field";
    EXPECT_NE(stepBefore, "45");

    // The bar's own Cursor box is not a command of the window: it still switches the mode.
    messages.log.clear();
    // The Cursor box's event is handled in the bar's own table and never reaches the guard, so it
    // switches the mode without a question.
    frame->dialogBar->mouseModeBox->SetSelection(1);
    wxCommandEvent pick(wxEVT_RADIOBOX, kDblMouseModeId);
    pick.SetEventObject(frame->dialogBar->mouseModeBox);
    pick.SetInt(1);
    frame->dialogBar->mouseModeBox->ProcessWindowEvent(pick);
    EXPECT_EQ(atomsMouseMode, 1);
    EXPECT_TRUE(messages.log.empty()) << messages.Texts();

    // After No the frames go on; Yes stops at the next tick and pops the guard.
    const std::vector<Vec3> before = positions();
    frame->AnimationTick();
    // After No the next tick still turns: atom 1's y changes under a turn about z.
    EXPECT_NE(positions()[1][1], before[1][1]);
    messages.AnswerTo(kGuardQuestion, MsgAnswer::Yes);
    // Any guarded command answered Yes sets the abort flag; the rotation and the guard end only at
    // the next tick.
    menu(kAtMenuAlignFace);
    EXPECT_TRUE(atomsAnimationAbort);
    EXPECT_TRUE(atomsAnimating) << "the rotation ends at its next tick";
    frame->AnimationTick();
    EXPECT_FALSE(atomsAnimating);
    EXPECT_FALSE(frame->RotationActive());
    EXPECT_EQ(frame->GetEventHandler(), frame);
    EXPECT_TRUE(risen.empty());
}

// The guard's own table: eight kinds of command, any id, each answered by the question.
TEST_F(AtomsWindow, TheGuardTakesEachOfItsEightKindsForAnyId)
{
    calculate();
    open();
    std::vector<wxEventType> risen;
    for (const auto& kind : kCommandKinds)
        parent->Bind(kind, [&risen](wxCommandEvent& e) { risen.push_back(e.GetEventType()); });
    frame->RunContinuousRotation();
    // Ids from 30001 on belong to no entry, so the guard is seen to take a command by its kind
    // alone.
    int id = 30000;
    for (const auto& kind : kCommandKinds) {
        SCOPED_TRACE(id);
        messages.log.clear();
        messages.AnswerTo(kGuardQuestion, MsgAnswer::No);
        wxCommandEvent e(kind, ++id);
        e.SetEventObject(frame);
        // true: the guard handled the event, which goes no further.
        EXPECT_TRUE(frame->ProcessWindowEvent(e));
        ASSERT_EQ(messages.log.size(), 1u) << messages.Texts();
        EXPECT_EQ(messages.log[0].text, kGuardQuestion);
    }
    EXPECT_TRUE(risen.empty());
    // Stopping pops the guard, after which each of the eight kinds reaches the parent once,
    // unasked.
    frame->StopContinuousRotation();
    // Without a rotation the same commands rise to the main window, unasked.
    messages.log.clear();
    for (const auto& kind : kCommandKinds) {
        wxCommandEvent e(kind, ++id);
        e.SetEventObject(frame);
        frame->ProcessWindowEvent(e);
    }
    EXPECT_EQ(risen.size(), std::size(kCommandKinds));
    EXPECT_TRUE(messages.log.empty()) << messages.Texts();
}

TEST_F(AtomsWindow, ClosingMidRotationStopsTheTimerAndPopsTheGuardFirst)
{
    calculate();
    const struct {
        const char* name;
        std::function<void(AtFrame*)> close;
    } ways[] = {
        {"File Close", [](AtFrame* f) { f->Close(true); }},
        {"the window's close box", [](AtFrame* f) { f->Close(false); }},
    };
    // Each way opens a fresh window, closes it mid-rotation and checks that the timer is stopped
    // and the guard popped while the window still exists.
    for (const auto& way : ways) {
        SCOPED_TRACE(way.name);
        open();
        frame->RunContinuousRotation();
        frame->AnimationTick();
        ASSERT_TRUE(frame->RotationActive());
        way.close(frame);
        EXPECT_FALSE(frame->RotationActive());
        EXPECT_EQ(frame->GetEventHandler(), frame);
        EXPECT_FALSE(atomsAnimating);
        EXPECT_TRUE(identity(AppState.viewRotation, 0.0));
        // The window deletes itself; settling lets that happen before the next way opens another.
        frame = nullptr;
        settleevents();
    }
}

// What the event of a table row does, seen from outside.
enum class Effect {
    Parent,   // the main window receives the command
    Output,   // an output command: its dialog, or its "not available yet" message
    Dialog,   // the dialog titled `text` comes up (cancelled)
    Question, // the question `text` is asked (cancelled)
    Slot,     // the slot counter `counter` goes up
    Turn,     // the model turns
    Unturn,   // the model goes back to its orientation after the calculation
    Render,   // the plot is drawn again
    Help,     // the help page `text` is asked for
    Message,  // the message `text` is shown
    Drag,     // a drag starts
    EndDrag,  // a drag in progress ends
    DragTurn, // a motion during a drag turns the model
    Nothing,  // nothing happens
    Closes,   // the window closes
};

// A row of the window's and its bar's event tables, with the effect a test of it can see.
struct AtRow {
    // Its position in the tables, used in the trace only.
    int row;
    wxEventType type;
    int id;            // -1: any
    const char* label; // the menu entry's label (menu rows with an entry)
    Effect effect;
    // A title, question, help page or message, as the effect needs.
    const char* text;
    // Points into slotLog for Slot rows.
    int* counter;
};

TEST_F(AtomsWindow, EveryRowOfTheTableReachesItsHandler)
{
    calculate();
    ModelData.primaryAtomCount = 3, ModelData.secondaryAtomCount = 0;
    // With no help controller a help request shows a message naming its page, which the Help rows
    // look for.
    SetHelpController(nullptr);
    open();
    frame->Replot();
    settle();
    const AtRow rows[] = {
        {1, wxEVT_MENU, kAtMenuClose, "&Close\tCtrl+W", Effect::Closes, nullptr, nullptr},
        {2, wxEVT_MENU, kAtMenuPrint, "&Print\tCtrl+P", Effect::Output, "Print", nullptr},
        {3, wxEVT_MENU, kAtMenuPageSetup, "&Page Set&up...", Effect::Parent, nullptr, nullptr},
        {4, wxEVT_MENU, kAtMenuPageMargins, nullptr, Effect::Parent, nullptr, nullptr},
        {5, wxEVT_MENU, kAtMenuRaster, "&Raster File...", Effect::Output, "Raster File", nullptr},
        {6, wxEVT_MENU, kAtMenuPostScript, "&PostScript Output...", Effect::Output,
         "PostScript Output", nullptr},
        {7, wxEVT_MENU, kAtMenuPict, "PICT-Clipboard", Effect::Output, "PICT-Clipboard", nullptr},
        {8, wxEVT_MENU, kAtMenuSaveScreen, "&Save Screen", Effect::Output, "Save Screen", nullptr},
        {9, wxEVT_MENU, kAtMenuMolekel, "&Molekel File", Effect::Slot, nullptr, &slotLog.molekel},
        {10, wxEVT_MENU, kAtMenuAlignFace, "&Align Face or Vector...", Effect::Dialog,
         "Align Face or Vector", nullptr},
        {11, wxEVT_MENU, kAtMenuCartesianAxes, "&Cartesian Axes...", Effect::Dialog,
         "Rotate on Cartesian Axis", nullptr},
        {12, wxEVT_MENU, kAtMenuContinuousRotation, "C&ontinuous Rotation...", Effect::Dialog,
         "Continuous Rotation", nullptr},
        {13, wxEVT_MENU, kAtMenuCurrentOrientation, "C&urrent Orientation...", Effect::Dialog,
         "Current Orientation", nullptr},
        {14, wxEVT_MENU, kAtMenuRemoveRotations, "&Remove Rotations...", Effect::Question,
         "Return to standard orientation (after PreCalculation Rotations)?", nullptr},
        {15, wxEVT_MENU, kAtMenuStructureVector, "Structure &Vector...", Effect::Dialog,
         "Rotate on Structure Vector", nullptr},
        {16, wxEVT_BUTTON, kDblRotate1PlusId, nullptr, Effect::Turn, nullptr, nullptr},
        {17, wxEVT_BUTTON, kDblRotate1MinusId, nullptr, Effect::Turn, nullptr, nullptr},
        {18, wxEVT_BUTTON, kDblRotate2PlusId, nullptr, Effect::Turn, nullptr, nullptr},
        {19, wxEVT_BUTTON, kDblRotate2MinusId, nullptr, Effect::Turn, nullptr, nullptr},
        {20, wxEVT_BUTTON, kDblRotate3PlusId, nullptr, Effect::Turn, nullptr, nullptr},
        {21, wxEVT_BUTTON, kDblRotate3MinusId, nullptr, Effect::Turn, nullptr, nullptr},
        {22, wxEVT_BUTTON, kDblReplotId, nullptr, Effect::Render, nullptr, nullptr},
        {23, wxEVT_BUTTON, kDblRevertId, nullptr, Effect::Unturn, nullptr, nullptr},
        {24, wxEVT_BUTTON, kDblHelpId, nullptr, Effect::Help, "hidd_dlgbar1.htm", nullptr},
        {25, wxEVT_BUTTON, kDblModeId, nullptr, Effect::Slot, nullptr, &slotLog.modes},
        {26, wxEVT_BUTTON, kDblParamsId, nullptr, Effect::Slot, nullptr, &slotLog.params},
        {27, wxEVT_BUTTON, kDblPrintId, nullptr, Effect::Output, "Print", nullptr},
        {28, wxEVT_BUTTON, kDblRasterId, nullptr, Effect::Output, "Raster File", nullptr},
        {29, wxEVT_BUTTON, kDblPictId, nullptr, Effect::Output, "PICT-Clipboard", nullptr},
        {30, wxEVT_PAINT, -1, nullptr, Effect::Render, nullptr, nullptr},
        {31, wxEVT_SIZE, -1, nullptr, Effect::Render, nullptr, nullptr},
        {32, wxEVT_CLOSE_WINDOW, -1, nullptr, Effect::Closes, nullptr, nullptr},
        {33, wxEVT_LEFT_DOWN, -1, nullptr, Effect::Message, "No atoms at cursor", nullptr},
        {34, wxEVT_LEFT_UP, -1, nullptr, Effect::EndDrag, nullptr, nullptr},
        {35, wxEVT_RIGHT_DOWN, -1, nullptr, Effect::Drag, nullptr, nullptr},
        {36, wxEVT_RIGHT_UP, -1, nullptr, Effect::EndDrag, nullptr, nullptr},
        {37, wxEVT_MOTION, -1, nullptr, Effect::DragTurn, nullptr, nullptr},
        {38, wxEVT_LEFT_DCLICK, -1, nullptr, Effect::Nothing, nullptr, nullptr},
        {39, wxEVT_MENU, kAtMenuHelpTopics, "&KELNARO Help Topics...\tCtrl+H", Effect::Help,
         "hidd_formvw.htm", nullptr},
        {40, wxEVT_MENU, kAtMenuAbout, "&About KELNARO...\tCtrl+A", Effect::Parent, nullptr,
         nullptr},
    };
    // One entry for each row of the tables.
    ASSERT_EQ(std::size(rows), 40u);
    // A point of the plot far from the atoms, and one near the middle.
    const wxPoint empty(atomsBarWidth + 5, frame->GetClientSize().y - 5);
    const wxPoint middle(atomsBarWidth + atomsPlotWidth / 2, atomsPlotHeight / 2);
    // Raises a row's event as a user would: menus and buttons by id, a paint with atomsRedraw set
    // so it renders instead of copying, a size by growing the window 40 by 30, a close as from the
    // close box, and mouse events at the given point.
    auto raise = [&](const AtRow& r, wxPoint at) {
        if (r.type == wxEVT_MENU)
            menu(r.id);
        else if (r.type == wxEVT_BUTTON)
            button(r.id);
        else if (r.type == wxEVT_PAINT) {
            atomsRedraw = 1;
            frame->Refresh(false);
            frame->Update();
        } else if (r.type == wxEVT_SIZE)
            frame->SetSize(frame->GetSize() + wxSize(40, 30));
        else if (r.type == wxEVT_CLOSE_WINDOW)
            frame->Close(false);
        else
            mouse(r.type, at);
    };
    // The nine entries of modelRotation in row order, for comparing before and after.
    auto turn = [] {
        std::vector<double> m;
        for (auto& line : AppState.modelRotation)
            m.insert(m.end(), line, line + 3);
        return m;
    };
    wxWindow* closed = nullptr;
    for (const AtRow& r : rows) {
        SCOPED_TRACE("row " + std::to_string(r.row));
        // A labelled row must find that label on its entry; a menu row without one, such as the
        // page margins, must have no entry, its command still being sent by id.
        if (r.label != nullptr) {
            const wxMenuItem* item = frame->menuBar->FindItem(r.id);
            ASSERT_NE(item, nullptr);
            EXPECT_EQ(item->GetItemLabel(), r.label);
        } else if (r.type == wxEVT_MENU) {
            EXPECT_EQ(frame->menuBar->FindItem(r.id), nullptr) << "no entry carries the id";
        }
        messages.log.clear();
        parentCommands.clear();
        // Every row starts in pick mode; the drag rows switch to rotate mode themselves.
        atomsMouseMode = 0;
        const std::vector<double> before = turn();
        const long renders = atomsRenderCount;
        // The slot's count before the event, for rows that must add one.
        const int counted = r.counter ? *r.counter : 0;
        switch (r.effect) {
        case Effect::Parent:
            raise(r, middle);
            EXPECT_EQ(parentCommands, std::vector<int>{r.id});
            break;
        // Any dialog is cancelled; an output command passes with either its dialog or its
        // not-yet-available message.
        case Effect::Output: {
            CancelDialogs dialogs;
            raise(r, middle);
            EXPECT_TRUE(outputcommandran(messages, dialogs, r.text));
            break;
        }
        case Effect::Dialog: {
            const std::string title = r.text;
            wxTEST_DIALOG(raise(r, middle),
                          wxExpectModal<Validialog>([title](Validialog& dlg, DialogDriver& d) {
                              EXPECT_EQ(dlg.GetTitle(), title);
                              // The read-out of the orientation has only OK.
                              d.Press(dlg.FindWindow(kCancelId) ? kCancelId : kOkId);
                          }));
            EXPECT_EQ(turn(), before);
            break;
        }
        case Effect::Question:
            messages.AnswerTo(r.text, MsgAnswer::Cancel);
            raise(r, middle);
            EXPECT_TRUE(messages.Saw(r.text));
            EXPECT_EQ(turn(), before);
            break;
        case Effect::Slot:
            raise(r, middle);
            EXPECT_EQ(*r.counter, counted + 1);
            break;
        case Effect::Turn:
            raise(r, middle);
            EXPECT_NE(turn(), before);
            break;
        // A turn about y first, so there is something for Revert to undo.
        case Effect::Unturn:
            button(kDblRotate2PlusId);
            ASSERT_FALSE(identity(AppState.modelRotation, 1e-12));
            raise(r, middle);
            EXPECT_TRUE(identity(AppState.modelRotation, 1e-12));
            break;
        case Effect::Render:
            raise(r, middle);
            settle();
            EXPECT_GT(atomsRenderCount, renders);
            // The render also lays out the plot beside the bar.
            EXPECT_EQ(atomsPlotRect.width, frame->GetClientSize().x - atomsBarWidth);
            break;
        case Effect::Help:
            raise(r, middle);
            EXPECT_TRUE(messages.Saw(r.text)) << messages.Texts();
            break;
        // A left press at an empty corner in pick mode warns and starts no drag.
        case Effect::Message:
            raise(r, empty);
            EXPECT_TRUE(messages.Saw(r.text)) << messages.Texts();
            EXPECT_FALSE(dragging);
            break;
        case Effect::Drag:
            raise(r, middle);
            EXPECT_TRUE(dragging);
            mouse(wxEVT_RIGHT_UP, middle);
            break;
        // A drag is started in rotate mode, so both the left and the right release can be seen to
        // end it.
        case Effect::EndDrag:
            atomsMouseMode = 1;
            mouse(wxEVT_LEFT_DOWN, middle);
            ASSERT_TRUE(dragging);
            raise(r, middle);
            EXPECT_FALSE(dragging);
            break;
        case Effect::DragTurn:
            atomsMouseMode = 1;
            mouse(wxEVT_LEFT_DOWN, middle);
            // Motion of 20 by 20 pixels from the press must turn the model.
            raise(r, middle + wxPoint(20, 20));
            EXPECT_NE(turn(), before);
            mouse(wxEVT_LEFT_UP, middle + wxPoint(20, 20));
            break;
        case Effect::Nothing:
            raise(r, middle);
            EXPECT_TRUE(messages.log.empty()) << messages.Texts();
            EXPECT_FALSE(dragging);
            EXPECT_EQ(turn(), before);
            EXPECT_TRUE(slotLog.picks.empty());
            break;
        // The window hides at once and is gone from the top-level list after settling; a fresh one
        // is opened for the rows after it.
        case Effect::Closes:
            raise(r, middle);
            EXPECT_FALSE(frame->IsShown());
            closed = frame;
            frame = nullptr;
            settle();
            EXPECT_EQ(wxTopLevelWindows.Find(closed), nullptr) << "the window is gone";
            open();
            frame->Replot();
            settle();
            break;
        }
        // Only Parent rows may pass a command on to the main window.
        EXPECT_TRUE(parentCommands.empty() || r.effect == Effect::Parent);
    }
}

// The Settings and Window entries have no row: they rise to the main window, whose update
// rules also enable the Window entries.
TEST_F(AtomsWindow, SettingsAndWindowEntriesRiseToTheMainWindow)
{
    calculate();
    open();
    const struct {
        int id;
        const char* label;
    } entries[] = {
        {kAtMenuMode, "&Mode..."},
        {kAtMenuAtomPlot, "&Atom Plot Parameters..."},
        {kAtMenuControlWindow, "&Control Window..."},
        {kAtMenuOutputWindow, "&Output Window..."},
        {kAtMenuAtomsWindow, "&Atoms Plot Window..."},
        {kAtMenuSpectraWindow, "&Spectra Plot Window..."},
        {kAtMenuBondsWindow, "&Bonds & Angles Window..."},
        {kAtMenuInteractionsWindow, "&Interactions Window..."},
    };
    for (const auto& e : entries) {
        SCOPED_TRACE(e.label);
        EXPECT_EQ(frame->menuBar->FindItem(e.id)->GetItemLabel(), e.label);
        parentCommands.clear();
        menu(e.id);
        EXPECT_EQ(parentCommands, std::vector<int>{e.id});
    }
    // The update rule of the stand-in main window, during a rotation too.
    frame->RunContinuousRotation();
    // During a rotation the entry's state still follows the parent's rule.
    for (bool open : {false, true}) {
        spectraOpen = open;
        frame->DoMenuUpdates();
        EXPECT_EQ(frame->menuBar->IsEnabled(kAtMenuSpectraWindow), open);
    }
    frame->StopContinuousRotation();
}

// The bar's own table: its paint and its Cursor box, which never reach the window.
TEST_F(AtomsWindow, TheBarsPaintAndCursorBoxAreItsOwn)
{
    calculate();
    open();
    // Paint: an indicator not marked current is derived afresh from the cell.
    for (auto& line : indicatorAxes)
        for (double& v : line)
            v = 0.0;
    // Zeroed axes marked not current must be computed again when the bar paints; a non-zero length
    // afterwards shows they were.
    indicatorAxesCurrent = 0;
    frame->dialogBar->Refresh();
    frame->dialogBar->Update();
    double length = 0.0;
    for (auto& line : indicatorAxes)
        for (double v : line)
            length += v * v;
    EXPECT_GT(length, 0.0);
    std::vector<int> risen;
    parent->Bind(wxEVT_RADIOBOX, [&risen](wxCommandEvent& e) { risen.push_back(e.GetId()); });
    // Both modes, there and back; no radio-box command rises to the parent.
    for (int mode : {1, 0}) {
        frame->dialogBar->mouseModeBox->SetSelection(mode);
        wxCommandEvent pick(wxEVT_RADIOBOX, kDblMouseModeId);
        pick.SetEventObject(frame->dialogBar->mouseModeBox);
        pick.SetInt(mode);
        frame->dialogBar->mouseModeBox->ProcessWindowEvent(pick);
        EXPECT_EQ(atomsMouseMode, mode);
    }
    EXPECT_TRUE(risen.empty());
}

TEST_F(AtomsWindow, CommandsReachTheMainWindowAndTheirSlots)
{
    // The program's own dialogs fill their slots.
    EXPECT_NE(keptSlots.generatedAtom, nullptr);
    // keptSlots holds the slots as the fixture found them, so these checks see what the program
    // installed.
    EXPECT_NE(keptSlots.atomsAtCursor, nullptr);
    EXPECT_NE(keptSlots.modeSelection, nullptr);
    EXPECT_NE(keptSlots.atomPlotParameters, nullptr);
    EXPECT_NE(keptSlots.molekelFile, nullptr);
    calculate();
    open();
    menu(kAtMenuMode);
    menu(kAtMenuControlWindow);
    EXPECT_EQ(parentCommands, (std::vector<int>{kAtMenuMode, kAtMenuControlWindow}));
    // Runs the update rules: the Spectra entry follows spectraOpen through the parent's rule.
    frame->UpdateWindowUI(wxUPDATE_UI_RECURSE);
    frame->DoMenuUpdates();
    EXPECT_FALSE(frame->menuBar->IsEnabled(kAtMenuSpectraWindow));
    spectraOpen = true;
    frame->DoMenuUpdates();
    EXPECT_TRUE(frame->menuBar->IsEnabled(kAtMenuSpectraWindow));

    // Mode and Params. redraw whatever their dialogs answer; Params. marks the data set.
    AppState.dataModified = 0;
    long renders = atomsRenderCount;
    const std::vector<Vec3> start = positions();
    // The Mode button calls its slot and redraws, but turns nothing and leaves dataModified at 0.
    button(kDblModeId);
    expectpositions(start, 0.0);
    settle();
    EXPECT_EQ(slotLog.modes, 1);
    EXPECT_GT(atomsRenderCount, renders);
    EXPECT_EQ(AppState.dataModified, 0);
    renders = atomsRenderCount;
    button(kDblParamsId);
    settle();
    EXPECT_EQ(slotLog.params, 1);
    EXPECT_EQ(AppState.dataModified, 1);
    EXPECT_GT(atomsRenderCount, renders);
    menu(kAtMenuMolekel);
    EXPECT_EQ(slotLog.molekel, 1);

    // The empty slots say so too.
    windowServices.atomsSlots = AtomsWindowSlots{};
    messages.log.clear();
    menu(kAtMenuMolekel);
    EXPECT_TRUE(messages.Saw("Molekel File: this function is not available yet."));
    shot("atframe_vectors");
}

// The PICT command and bar button open the PICT dialog for the atoms plot; Save Screen hands
// the window and its bitmap, pick markers included, to the Save Graphics Window dialog, whose
// screen copy decodes to the same pixels.
TEST_F(AtomsWindow, PictAndSaveScreenReachTheirDialogs)
{
    calculate();
    open();
    for (int viaBar : {0, 1}) {
        SCOPED_TRACE(viaBar);
        // The menu command and the bar button must open the same Cpict dialog for this window.
        wxTEST_DIALOG(viaBar ? button(kDblPictId) : menu(kAtMenuPict),
                      wxExpectModal<Validialog>([](Validialog& dlg, DialogDriver& d) {
                          EXPECT_NE(dynamic_cast<Cpict*>(&dlg), nullptr);
                          EXPECT_EQ(dlg.GetTitle(), "PICT File/Clipboard - Atoms Window");
                          d.Press(kCancelId);
                      }));
    }
    frame->Replot();
    settle();
    // A pick first, so markers are in the bitmap the screen copy must match.
    mouse(wxEVT_LEFT_DOWN, pixel(genat[0].pos[1], genat[0].pos[2]));
    ASSERT_EQ(pickMarkerShown, 1);
    TempDir pictDir;
    const std::string path = pictDir.file("screen.pict");
    // The window handed to the dialog must be this frame, and the decoded file must equal the
    // bitmap, markers included, pixel for pixel.
    EXPECT_EQ(savescreeninto(path, [this] { menu(kAtMenuSaveScreen); }), frame);
    const DecodedPict d = decodepict(path);
    ASSERT_EQ(d.status, 0);
    EXPECT_EQ(differentpixels(d.canvas, atomsBitmap->ConvertToImage()), 0);
    // Saving the screen adds no pick and shows no message.
    EXPECT_EQ(slotLog.picks.size(), 1u);
    EXPECT_TRUE(messages.log.empty()) << messages.Texts();
}

TEST_F(AtomsWindow, ModeAndParamsOpenTheirDialogsAndRedrawAfterCancel)
{
    calculate();
    // The program's own slots, so the real dialogs open.
    windowServices.atomsSlots = keptSlots;
    open();
    AppState.dataModified = 0;
    long renders = atomsRenderCount;
    wxTEST_DIALOG(button(kDblModeId),
                  wxExpectModal<Validialog>([](Validialog& dlg, DialogDriver& d) {
                      EXPECT_EQ(dlg.GetTitle(), "Select Mode for Atoms Display");
                      d.Press(kCancelId);
                  }));
    settle();
    // Cancel still redraws; the Params dialog marks the data modified even so.
    EXPECT_GT(atomsRenderCount, renders);
    renders = atomsRenderCount;
    wxTEST_DIALOG(button(kDblParamsId),
                  wxExpectModal<Validialog>([](Validialog& dlg, DialogDriver& d) {
                      EXPECT_EQ(dlg.GetTitle(), "Atom Plot Parameters");
                      d.Press(kCancelId);
                  }));
    settle();
    EXPECT_GT(atomsRenderCount, renders);
    EXPECT_EQ(AppState.dataModified, 1);
}

TEST_F(AtomsWindow, RasterWritesThePlotAsAPngFile)
{
    calculate();
    open();
    const std::string path = dir.file("water.png");
    startrastersettings(dir.path());
    wxTEST_DIALOG(menu(kAtMenuRaster),
                  wxExpectModal<Validialog>([](Validialog& dlg, DialogDriver& d) {
                      EXPECT_EQ(dlg.GetTitle(), "PNG Raster (Bitmap) File - Atoms Window");
                      d.Press(kCancelId);
                  }));
    // The bar button, with the mono item chosen, writes to the path the file dialog gives.
    wxTEST_DIALOG(button(kDblRasterId),
                  wxExpectModal<Validialog>([](Validialog&, DialogDriver& d) {
                      d.Select(kRasterPixelSizeId, kRasterMonoItem);
                      d.Press(kOkId);
                  }),
                  ExpectFileDialog(path));
    EXPECT_TRUE(pngcheckpasses(path));
    auto png = readpng(path);
    // IHDR of 288 by 288, bit depth 1, colour type 0 (greyscale); more than half the pixels must
    // be white and over a hundred black.
    EXPECT_EQ(png["ihdr"], "288 288 1 0 0");
    EXPECT_EQ(png["phys"], "3780 3780 1");
    EXPECT_GT(std::stol(png["black"]), 100); // the bonds and atom rims
    EXPECT_GT(std::stol(png["white"]), 288 * 288 / 2);
    EXPECT_TRUE(messages.log.empty()) << messages.Texts();
}

TEST_F(AtomsWindow, PicksOpenTheGeneratedAtomAndAtomsAtCursorDialogs)
{
    calculate();
    windowServices.atomsSlots = keptSlots;
    ModelData.primaryAtomCount = 3, ModelData.secondaryAtomCount = 0;
    ModelData.atomRadius = 0.2;
    place({{0, -0.5, 0.0}, {1, 0.5, 0.25}, {0, 0.5, 0.25}});
    open();
    frame->Replot();
    settle();
    // A press on the lone atom opens Generated Atom Data; one on the overlapping pair opens Atoms
    // at Cursor.
    wxTEST_DIALOG(mouse(wxEVT_LEFT_DOWN, pixel(-0.5, 0.0)),
                  wxExpectModal<Validialog>([](Validialog& dlg, DialogDriver& d) {
                      EXPECT_EQ(dlg.GetTitle(), "Generated Atom Data");
                      d.Press(kOkId);
                  }));
    wxTEST_DIALOG(mouse(wxEVT_LEFT_DOWN, pixel(0.5, 0.25)),
                  wxExpectModal<Validialog>([](Validialog& dlg, DialogDriver& d) {
                      EXPECT_EQ(dlg.GetTitle(), "Atoms at Cursor");
                      d.Press(kOkId);
                  }));
    EXPECT_EQ(ModelData.lastPickedAtoms[0], 0);
}

TEST_F(AtomsWindow, TheMainWindowsMakerOpensItAndClosingForgetsIt)
{
    calculate();
    // The factory the main window uses must make an AtFrame; atFrame holds it, and closing must
    // clear it.
    wxFrame* made = windowServices.atomsWindowMaker(parent, "Kelnaro Atoms Window", wxPoint(0, 20),
                                                    wxSize(400, 300));
    ASSERT_NE(dynamic_cast<AtFrame*>(made), nullptr);
    atFrame = made;
    made->Show();
    settle();
    EXPECT_EQ(made->GetTitle(), "Kelnaro Atoms Window");
    EXPECT_GT(atomsRenderCount, 0);
    const wxRect where = made->GetRect();
    // Closing by its menu command clears atFrame and stores the window's size in atomsWindowRect.
    wxCommandEvent close(wxEVT_MENU, kAtMenuClose);
    made->ProcessWindowEvent(close);
    settleevents();
    EXPECT_EQ(atFrame, nullptr);
    EXPECT_EQ(ModelData.atomsWindowRect.width, where.width);
    EXPECT_EQ(ModelData.atomsWindowRect.height, where.height);
}

TEST_F(AtomsWindow, HelpPagesOfTheWindowAndItsBar)
{
    calculate();
    wxHtmlHelpController controller(wxHF_DEFAULT_STYLE, nullptr);
    // Help pages come from the data folder; each command opens its own page in the help window.
    AppState.startDirectory = KELNARO_DATA_DIR;
    ASSERT_TRUE(controller.AddBook(wxFileName(HelpPagePath("Kelnaro.hhp")), false));
    SetHelpController(&controller);
    open();
    menu(kAtMenuHelpTopics);
    ASSERT_NE(controller.GetHelpWindow(), nullptr);
    EXPECT_TRUE(controller.GetHelpWindow()->GetHtmlWindow()->GetOpenedPage().EndsWith(
        "/hidd_formvw.htm"));
    button(kDblHelpId);
    EXPECT_TRUE(controller.GetHelpWindow()->GetHtmlWindow()->GetOpenedPage().EndsWith(
        "/hidd_dlgbar1.htm"));
    // The controller is detached before it goes out of scope.
    SetHelpController(nullptr);
    controller.Quit();
    settle();
}

} // namespace

namespace {

// printDefaults takes only the print data, so the folder for the PDF is passed through here.
std::string atomsPdfFolder;

void atomstopdf(wxPrintData& data)
{
    printtopdf(data, atomsPdfFolder, "atoms");
}

// Print, with the frame setting, puts the structure on one page inside its 4-inch square
// 1 in across and 2 in down from the printable corner.
TEST_F(AtomsWindow, PrintPutsTheStructureInItsFrameOnOnePage)
{
    calculate();
    open();
    usefileprintbackendonly();
    ScriptedPrintSystem printers;
    // One printer resolution of 300 dpi, which ends up as deviceDpi.
    printers.resolutions = {{300, 300}};
    atomsPdfFolder = dir.path();
    outputServices.printDefaults = atomstopdf;
    clearpageformat();
    AppState.showPrintDialog = 1;
    framedprintsettings(0);
    // The print settings dialog, then page setup, then the print dialog, each accepted.
    wxTEST_DIALOG(button(kDblPrintId),
                  wxExpectModal<Validialog>([](Validialog&, DialogDriver& d) {
                      EXPECT_TRUE(d.Press(kOkId));
                  }),
                  ExpectPageSetup(), ExpectPrintDialog(ExpectPrintDialog::Print, true));
    outputServices.printDefaults = nullptr;
    clearpageformat();
    const std::string pdf = dir.file("atoms.pdf");
    ASSERT_EQ(pdfpagecount(pdf), 1) << messages.Texts();
    // At 36 dpi the square is (36, 72)-(180, 216): the drawing lies in it and reaches
    // nowhere else.
    const GreyImage page = renderpdfpage(pdf, 36, dir.file("atoms"));
    int inside = 0, outside = 0;
    for (int y = 0; y < page.height; ++y)
        for (int x = 0; x < page.width; ++x) {
            if (!page.dark(x, y))
                continue;
            (x >= 36 && x < 180 && y >= 72 && y < 216 ? inside : outside)++;
        }
    EXPECT_GT(inside, 20);
    EXPECT_EQ(outside, 0);
    // Printing leaves outputDevice at 1 and deviceDpi at the printer's 300.
    EXPECT_EQ(AppState.outputDevice, 1);
    EXPECT_EQ(AppState.deviceDpi, 300.0);
}

} // namespace
