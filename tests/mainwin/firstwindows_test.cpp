// The windows of a first run: the water example opened and calculated with every window record
// at its start-up default. The output, atoms and spectra windows open beside the control
// window, none over another's title bar, and each at least as large as its controls, whose
// places in the atoms window's bar do not overlap. With KELNARO_DOCS_DIR set the windows are
// saved there as the README's pictures (tools/make_docs_screenshots.sh).
#include "waterrun_fixture.h"

#include "app/datafile.h"
#include "dialogs/windowservices.h"
#include "mainwin/textframe.h"
#include "mainwin/windowrect.h"
#include "plots/atframe.h"
#include "plots/dblpanel.h"
#include "plots/specframe.h"
#include "support/ui/screenshot.h"

#include <array>
#include <cmath>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>
#include <filesystem>

namespace {

class FirstWindows : public WaterFirstRun {
protected:
    FirstWindows()
    {
        // The shipped SCRPTR's share of the atoms window the structure fills.
        ModelData.atomPlotFraction = kShippedPlotFraction;
    }
    static constexpr double kShippedPlotFraction = 0.9;
    static void save(wxWindow* window, const char* name)
    {
        if (const char* docs = std::getenv("KELNARO_DOCS_DIR")) {
            EXPECT_TRUE(savewindowscreenshot(window, std::string(docs) + "/" + name)) << name;
        }
    }
};

} // namespace

TEST_F(FirstWindows, OpenBesideTheControlWindowAndNeverSmallerThanTheirControls)
{
    show();
    pumpevents();
    click(kPanelCalculate);
    pumpevents();
    ASSERT_TRUE(mainFrame->outputOpen) << messages.Texts();
    ASSERT_NE(atFrame, nullptr);
    ASSERT_NE(specFrame, nullptr);
    pumpevents();

    const wxRect main = mainFrame->GetScreenRect();
    wxWindow* const windows[] = {mainFrame->outputFrame, atFrame, specFrame};
    for (wxWindow* w : windows) {
        SCOPED_TRACE(std::string(w->GetLabel().utf8_str()));
        EXPECT_FALSE(w->GetScreenRect().Intersects(main)) << "covers the control window";
        EXPECT_GE(w->GetSize().x, w->GetMinSize().x);
        EXPECT_GE(w->GetSize().y, w->GetMinSize().y);
    }
    // Side by side: the screen has room for all three beside the control window, so none
    // covers another.
    for (size_t i = 0; i < 3; ++i) {
        for (size_t j = i + 1; j < 3; ++j) {
            EXPECT_FALSE(windows[i]->GetScreenRect().Intersects(windows[j]->GetScreenRect()))
                << windows[i]->GetLabel() << " and " << windows[j]->GetLabel() << " overlap";
        }
    }

    // The atoms window's bar: its controls overlap nowhere and all lie within the window.
    auto* atoms = dynamic_cast<AtFrame*>(atFrame);
    ASSERT_NE(atoms, nullptr);
    const wxWindowList& controls = atoms->dialogBar->GetChildren();
    for (wxWindow* a : controls) {
        EXPECT_LE(a->GetRect().GetRight(), kDblBarWidth) << a->GetLabel();
        EXPECT_LE(a->GetRect().GetBottom(), atoms->GetClientSize().y) << a->GetLabel();
        for (wxWindow* b : controls) {
            if (a != b) {
                EXPECT_FALSE(a->GetRect().Intersects(b->GetRect()))
                    << a->GetLabel() << " and " << b->GetLabel();
            }
        }
    }

    // The whole screen of the first run, for a person to look at.
    if (const char* shots = std::getenv("KELNARO_SCREENSHOT_DIR")) {
        const std::string command = "import -window root '" + std::string(shots) +
                                    "/first-run-screen.png' 2>/dev/null";
        EXPECT_EQ(std::system(command.c_str()), 0);
    }
    save(mainFrame, "main-window.png");
    save(mainFrame->outputFrame, "output-window.png");
    save(specFrame, "spectra-window.png");
    save(atFrame, "atoms-window.png");
}

// A place the user gives a plot window is kept: the next Calculate opens the new window
// there, also beyond the 1000 pixels of the classic screen, and the record that goes into the
// settings holds it.
TEST_F(FirstWindows, PlotWindowsStayWhereTheUserPutThem)
{
    show();
    pumpevents();
    click(kPanelCalculate);
    pumpevents();
    ASSERT_NE(atFrame, nullptr) << messages.Texts();
    ASSERT_NE(specFrame, nullptr);
    const wxRect atoms(1010, 300, atFrame->GetSize().x, atFrame->GetSize().y);
    const wxRect spectra(40, 420, specFrame->GetSize().x, specFrame->GetSize().y);
    atFrame->SetSize(atoms);
    specFrame->SetSize(spectra);
    pumpevents();
    for (int run = 0; run < 2; ++run) {
        SCOPED_TRACE(run);
        click(kPanelCalculate);
        pumpevents();
        ASSERT_NE(atFrame, nullptr) << messages.Texts();
        ASSERT_NE(specFrame, nullptr);
        EXPECT_EQ(atFrame->GetScreenRect().GetPosition(), atoms.GetPosition());
        EXPECT_EQ(specFrame->GetScreenRect().GetPosition(), spectra.GetPosition());
    }
    ClosePlotWindows();
    const WindowRect& a = ModelData.atomsWindowRect;
    EXPECT_EQ(wxPoint(a.x, a.y), atoms.GetPosition());
}

namespace {

// What an example file says of the view: its input atoms (Cartesian on the cube of 1 A that
// a molecule's cell is, fractional for a crystal) and its three rotations, in degrees.
struct ExampleView {
    std::vector<std::array<double, 3>> atoms;
    double rotation[3] = {0.0, 0.0, 0.0};
};

ExampleView readexampleview(const std::string& path)
{
    ExampleView v;
    std::ifstream in(path);
    std::string line;
    while (std::getline(in, line)) {
        std::istringstream fields(line);
        std::string tag;
        fields >> tag;
        if (tag == "ROTA") {
            fields >> v.rotation[0] >> v.rotation[1] >> v.rotation[2];
        } else if (tag == "ATOM") {
            int number = 0, z = 0;
            std::string label;
            std::array<double, 3> p{};
            fields >> number >> label >> z >> p[0] >> p[1] >> p[2];
            v.atoms.push_back(p);
        }
    }
    return v;
}

// The point turned as the calculation turns the model: rows times the rotations about x, then
// y, then z (each matrix right-handed, applied to the row vector from the right).
std::array<double, 3> turned(std::array<double, 3> p, const double degrees[3])
{
    for (int k = 0; k < 3; ++k) {
        const double t = degrees[k] * M_PI / 180.0, c = std::cos(t), s = std::sin(t);
        const int i = (k + 1) % 3, j = (k + 2) % 3; // the plane the rotation turns
        // In the plane (i, j) taken in the cyclic order (y, z), (z, x), (x, y), R has c, -s in
        // row i and s, c in row j; the row vector times R gives these two components.
        const double a = p[static_cast<size_t>(i)], b = p[static_cast<size_t>(j)];
        p[static_cast<size_t>(i)] = a * c + b * s;
        p[static_cast<size_t>(j)] = -a * s + b * c;
    }
    return p;
}

class ExampleViews : public FirstWindows, public testing::WithParamInterface<const char*> {};

} // namespace

// An example opens with a view that shows all its atoms: after Calculate, at the atoms
// window's start-up size, no two atoms are drawn on one spot (their centres at least an atom
// radius apart), and every atom's circle lies inside the plot area. The turned model is
// checked against the example's own atoms and rotations, turned here independently.
TEST_P(ExampleViews, ShowEveryAtom)
{
    const std::string name = GetParam();
    const std::string data = dir.file(name);
    std::filesystem::copy_file(std::string(KELNARO_DATA_DIR "/examples/") + name, data,
                               std::filesystem::copy_options::overwrite_existing);
    AppState.dataFilePath = data;
    AppState.dataFileName = name;
    ASSERT_TRUE(loaddatafile(data.c_str())) << messages.Texts();
    ModelDataBlock& m = ModelData;
    for (WindowRect* r : {&m.outputWindowRect, &m.atomsWindowRect, &m.spectraWindowRect})
        *r = kUnplacedWindowRect;
    m.atomPlotFraction = kShippedPlotFraction;
    show();
    pumpevents();
    click(kPanelCalculate);
    pumpevents();
    ASSERT_NE(atFrame, nullptr) << messages.Texts();
    pumpevents();
    const ExampleView view = readexampleview(data);
    ASSERT_GE(view.atoms.size(), 2u);
    const int n = m.totalAtomCount;
    ASSERT_GE(n, 2);
    auto pos = [](int i) {
        return std::array<double, 3>{genat[i].pos[0], genat[i].pos[1], genat[i].pos[2]};
    };
    if (m.isMolecule) {
        // The first two generated atoms are the first two input atoms, turned.
        const auto a = turned(view.atoms[0], view.rotation);
        const auto b = turned(view.atoms[1], view.rotation);
        for (int k = 0; k < 3; ++k)
            EXPECT_NEAR(pos(1)[k] - pos(0)[k], b[k] - a[k], 1e-4) << "axis " << k;
    }
    auto* atoms = dynamic_cast<AtFrame*>(atFrame);
    ASSERT_NE(atoms, nullptr);
    const double s = atoms->mapping.scale, r = m.atomRadius;
    ASSERT_GT(s, 0.0);
    ASSERT_GT(r, 0.0);
    for (int i = 0; i < n; ++i) {
        const auto p = pos(i);
        const double x = atoms->mapping.ox + s * p[1], y = atoms->mapping.oy - s * p[2];
        EXPECT_GE(x - s * r, 0.0) << "atom " << i + 1;
        EXPECT_LE(x + s * r, atomsPlotWidth) << "atom " << i + 1;
        EXPECT_GE(y - s * r, 0.0) << "atom " << i + 1;
        EXPECT_LE(y + s * r, atomsPlotHeight) << "atom " << i + 1;
        for (int j = i + 1; j < n; ++j) {
            const auto q = pos(j);
            EXPECT_GE(std::hypot(p[1] - q[1], p[2] - q[2]), r)
                << "atoms " << i + 1 << " and " << j + 1 << " are drawn on one spot: (" << p[1]
                << ", " << p[2] << ") and (" << q[1] << ", " << q[2] << ")";
        }
    }
    if (const char* shots = std::getenv("KELNARO_SCREENSHOT_DIR")) {
        EXPECT_TRUE(
            savewindowscreenshot(atFrame, std::string(shots) + "/example-" + name + ".png"));
    }
}

INSTANTIATE_TEST_SUITE_P(Examples, ExampleViews,
                         testing::Values("water.knr", "ammonia.knr", "rocksalt.knr"),
                         [](const testing::TestParamInfo<const char*>& param) {
                             std::string n = param.param;
                             return n.substr(0, n.find('.'));
                         });
