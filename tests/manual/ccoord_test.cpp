// The Coordination of Atoms dialog under the test display, opened from the Input Atoms
// dialog: its fields and limits, the list it writes (checked against gemmi's neighbour search
// for rock salt and against hand-derived water geometry) in the main window's coordination
// window or, without a main window, in one under the start-up window; Cancel, a list file that
// cannot be made, and no selected atom.
#include "dialogs/windowservices.h"
#include "mainwin/mainframe_fixture.h"

#include "app/bondlist.h"
#include "cryst/sgsetup.h"
#include "mainwin/coordwindow.h"
#include "mainwin/initframe.h"
#include "mainwin/myapp.h"
#include "mainwin/textframe.h"
#include "manual/ccoord.h"
#include "model/ui/structurehooks.h"
#include "model/ui/xatoms.h"
#include "support/ui/screenshot.h"
#include "support/pytool.h"

#include <wx/listbox.h>
#include <wx/textctrl.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <sstream>
#include <vector>

namespace {

constexpr double kPi = 3.1415926536;
constexpr char kWindowTitle[] = "Atom Coordination (File: Bonds.knd)";

class CoordinationTest : public MainWindowTest {
protected:
    std::string bonds;
    // Run inside Input Atoms when it stays open after Coordination, before it is cancelled.
    std::function<void()> whileOpen;

    CoordinationTest()
    {
        ModelDataBlock& m = ModelData;
        m.coordDoAngles = 1;
        m.coordWhichAtoms = 1;
        m.coordUseRadii = 1;
        m.coordLimitCentral = 3.2;
        m.coordLimitLigand = 3.2;
        m.coordLimitAngles = 1.8;
        m.coordRadiiFactor = 1.3;
        m.coordWindowRect = {60, 60, 500, 400, 0};
        AppState.epsilon = 1e-6;
        AppState.dataFilePath = dir.file("salt.knr");
        bonds = dir.file("BONDS.KND");
    }
    ~CoordinationTest() override
    {
        // The coordination windows go before the data set they show.
        for (wxWindow* w :
             std::vector<wxWindow*>(wxTopLevelWindows.begin(), wxTopLevelWindows.end()))
            if (auto* t = wxDynamicCast(w, TextFrame); t && t->GetTitle() == kWindowTitle)
                delete t;
        if (topFrame) {
            delete topFrame;
            topFrame = nullptr;
        }
    }

    static void addtype(int32_t type, double radius)
    {
        ModelDataBlock& m = ModelData;
        ASSERT_TRUE(growrecords(atomTypes, m.atomTypeCapacity, m.atomTypeCount + 1));
        AtomType& t = atomTypes[m.atomTypeCount++];
        t.type = type;
        t.mass = 1.0;
        t.radius = radius;
    }
    static void addatom(const char* label, int32_t type, double x, double y, double z)
    {
        ModelDataBlock& m = ModelData;
        ASSERT_TRUE(growrecords(inputAtoms, m.inputAtomCapacity, m.inputAtomCount + 1));
        InputAtom& a = inputAtoms[m.inputAtomCount++];
        std::snprintf(a.label, sizeof a.label, "%s", label);
        a.type = type;
        a.x = x;
        a.y = y;
        a.z = z;
    }
    static void cell(double a, double b, double c)
    {
        const double values[6] = {a, b, c, kPi / 2, kPi / 2, kPi / 2};
        std::copy(values, values + 6, ModelData.cell);
    }
    // Rock salt, a = 5.64 A; radii large enough that screening drops nothing within 4 A.
    void rocksalt()
    {
        char symbol[] = "F m -3 m";
        ModelData.crystalSystem = 7; // cubic axes
        ASSERT_EQ(spacegroupfromsymbol(symbol, kSymbolHermannMauguin, 0), 0);
        ModelData.symOption = 1;
        cell(5.64, 5.64, 5.64);
        addtype(11, 1.6);
        addtype(17, 1.6);
        addatom("Na1", 11, 0, 0, 0);
        addatom("Cl1", 17, 0.5, 0.5, 0.5);
    }
    void water()
    {
        char symbol[] = "P 1";
        ASSERT_EQ(spacegroupfromsymbol(symbol, kSymbolHermannMauguin, 0), 0);
        ModelData.symOption = 1;
        for (int k = 0; k < 3; ++k)
            ModelData.useLattice[k] = 1;
        ModelData.isMolecule = 1;
        cell(1, 1, 1);
        addtype(8, 0.7);
        addtype(1, 0.4);
        addatom("O", 8, 0, 0, 0);
        addatom("H1", 1, 0.9572, 0, 0);
        addatom("H2", 1, 0.9572 * std::cos(104.5 * kPi / 180), 0.9572 * std::sin(104.5 * kPi / 180),
                0);
    }

    // Input Atoms from the main window's menu, or run on its own without one; row (-1: none)
    // is selected and Coordination pressed, then inner drives the coordination dialog. The
    // Input Atoms dialog must end through the list; when it stays open it is cancelled.
    bool inputatoms(int row, const std::function<void(DialogDriver&)>& inner,
                    bool expectEnded = true)
    {
        bool ended = false;
        auto outer = [&](Validialog&, DialogDriver& d) {
            auto* list = d.Control<wxListBox>(kAtomsListId);
            ASSERT_NE(list, nullptr);
            if (row >= 0)
                d.Select(kAtomsListId, row);
            else
                list->SetSelection(wxNOT_FOUND);
            ended = d.Press(kAtomsCoordinationId);
            EXPECT_EQ(ended, expectEnded);
            if (!ended) {
                if (whileOpen)
                    whileOpen();
                d.Press(kCancelId);
            }
        };
        auto coord = [&](Ccoord& dlg, DialogDriver& d) {
            EXPECT_EQ(dlg.GetTitle(), "Coordination of Atoms");
            inner(d);
        };
        if (row < 0 && mainFrame) {
            wxTEST_DIALOG(menu(kMenuInputAtoms), wxExpectModal<Validialog>(outer));
        } else if (row < 0) {
            XAtoms atoms;
            wxTEST_DIALOG(atoms.Run(nullptr), wxExpectModal<Validialog>(outer));
        } else if (mainFrame) {
            wxTEST_DIALOG(menu(kMenuInputAtoms), wxExpectModal<Validialog>(outer),
                          ExpectDriven<Ccoord>(coord));
        } else {
            XAtoms atoms;
            wxTEST_DIALOG(atoms.Run(nullptr), wxExpectModal<Validialog>(outer),
                          ExpectDriven<Ccoord>(coord));
        }
        return ended;
    }

    // The open coordination windows.
    static std::vector<TextFrame*> windows()
    {
        std::vector<TextFrame*> found;
        for (wxWindow* w : wxTopLevelWindows)
            if (auto* t = wxDynamicCast(w, TextFrame); t && t->GetTitle() == kWindowTitle)
                found.push_back(t);
        return found;
    }
    static std::string text(TextFrame* frame)
    {
        return std::string(frame->text->GetValue().utf8_str());
    }
    // The distances of the neighbour table of one central atom's section, ascending.
    static std::vector<double> distances(const std::string& listing, const char* central)
    {
        std::vector<double> found;
        std::istringstream in(listing);
        std::string line;
        while (std::getline(in, line) && line.find(central) == std::string::npos) {
        }
        std::getline(in, line); // the column heads
        while (std::getline(in, line) && !line.empty()) {
            int n, input, type;
            char label[16];
            double d;
            if (std::sscanf(line.c_str(), "%d %d %d %15s %lf", &n, &input, &type, label, &d) == 5)
                found.push_back(d);
        }
        std::sort(found.begin(), found.end());
        return found;
    }
};

// The fields under OK: the limits of the two distance fields, the untested ones.
TEST_F(CoordinationTest, FieldsAndTheirLimits)
{
    rocksalt();
    const struct {
        int id;
        const char* typed;
        const char* refusal; // null: accepted
    } cases[] = {
        {kCoordCentralId, "10", nullptr},
        {kCoordCentralId, "0", nullptr},
        {kCoordCentralId, "10.001", "Value of 10.001 is higher than limit of 10"},
        {kCoordCentralId, "-0.5", "Value of -0.5 is lower than limit of 0"},
        {kCoordLigandId, "10.001", "Value of 10.001 is higher than limit of 10"},
        {kCoordLigandId, "x", "'x' is invalid"},
        {kCoordAnglesLimitId, "25", nullptr},
        {kCoordFactorId, "-3", nullptr},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.typed);
        messages.log.clear();
        std::filesystem::remove(bonds);
        const double central = ModelData.coordLimitCentral;
        Ccoord dialog;
        bool result = false;
        wxTEST_DIALOG(result = dialog.Run(1, nullptr),
                      ExpectDriven<Ccoord>([&](Ccoord&, DialogDriver& d) {
                          d.SetText(c.id, c.typed);
                          const bool ended = d.Press(kOkId);
                          EXPECT_EQ(ended, c.refusal == nullptr);
                          if (!ended)
                              d.Press(kCancelId);
                      }));
        EXPECT_EQ(result, c.refusal == nullptr);
        if (c.refusal) {
            ASSERT_EQ(messages.log.size(), 1u) << messages.Texts();
            EXPECT_NE(messages.log[0].text.find(c.refusal), std::string::npos)
                << messages.log[0].text;
            EXPECT_EQ(messages.log[0].caption, "Error retrieving number from input box");
            EXPECT_EQ(ModelData.coordLimitCentral, central);
            EXPECT_FALSE(std::filesystem::exists(bonds));
        } else {
            EXPECT_TRUE(messages.log.empty()) << messages.Texts();
            EXPECT_TRUE(std::filesystem::exists(bonds));
        }
    }
    EXPECT_EQ(ModelData.coordLimitCentral, 0.0);
    EXPECT_EQ(ModelData.coordLimitAngles, 25.0);
    EXPECT_EQ(ModelData.coordRadiiFactor, -3.0);
}

// A stored choice outside 0 and 1 opens on All atoms; the atom is named under either choice;
// Cancel keeps every setting, writes nothing and leaves Input Atoms open.
TEST_F(CoordinationTest, OpeningStateAndCancel)
{
    rocksalt();
    ModelData.coordWhichAtoms = 7;
    ModelData.coordDoAngles = 0;
    const ModelDataBlock before = ModelData;
    bool checked = false;
    whileOpen = [&] {
        checked = true;
        const ModelDataBlock& m = ModelData;
        EXPECT_EQ(m.coordWhichAtoms, 0); // only the out-of-range choice is mended
        EXPECT_EQ(m.coordDoAngles, 0);
        EXPECT_EQ(m.coordUseRadii, 1);
        EXPECT_EQ(m.coordLimitCentral, before.coordLimitCentral);
        EXPECT_EQ(m.coordLimitLigand, before.coordLimitLigand);
        EXPECT_EQ(m.coordLimitAngles, before.coordLimitAngles);
        EXPECT_EQ(m.coordRadiiFactor, before.coordRadiiFactor);
        EXPECT_FALSE(std::filesystem::exists(bonds));
    };
    inputatoms(
        0,
        [](DialogDriver& d) {
            EXPECT_EQ(d.Selection(kCoordWhichId), 0);
            EXPECT_EQ(d.Find(kCoordAtomTextId)->GetLabel(), "Number: 1  label: Na1");
            d.Select(kCoordWhichId, 1);
            EXPECT_EQ(d.Find(kCoordAtomTextId)->GetLabel(), "Number: 1  label: Na1");
            EXPECT_EQ(d.Text(kCoordCentralId), "3.2");
            EXPECT_EQ(d.Text(kCoordAnglesLimitId), "1.8");
            EXPECT_EQ(d.Text(kCoordFactorId), "1.3");
            EXPECT_FALSE(d.Checked(kCoordDoAnglesId));
            EXPECT_TRUE(d.Checked(kCoordUseRadiiId));
            EXPECT_EQ(static_cast<Validialog*>(d.Dialog())->HelpPage(), "hidd_coord.htm");
            d.Screenshot("ccoord");
            d.SetText(kCoordCentralId, "5");
            d.SetCheck(kCoordDoAnglesId, true);
            EXPECT_TRUE(d.Press(kCancelId));
        },
        false);
    EXPECT_TRUE(checked) << "Input Atoms stayed open";
    EXPECT_FALSE(std::filesystem::exists(bonds));
    EXPECT_TRUE(windows().empty());
    EXPECT_TRUE(messages.log.empty()) << messages.Texts();
    EXPECT_FALSE(readfile(std::string(KELNARO_DATA_DIR) + "/html/hidd_coord.htm").empty());
}

// Rock salt from the main window: the neighbours of Na1 equal gemmi's, in the main window's
// coordination window; All atoms reloads the same window.
TEST_F(CoordinationTest, RockSaltInTheMainWindowsWindow)
{
    rocksalt();
    ASSERT_NE(show(), nullptr);
    EXPECT_EQ(windowServices.structureInput.coordination, &runcoordination);
    EXPECT_EQ(windowServices.showCoordListing, &showcoordwindow);
    AppState.dataModified = 0;
    EXPECT_TRUE(inputatoms(0, [](DialogDriver& d) {
        d.Select(kCoordWhichId, 1);
        d.SetText(kCoordCentralId, "4.0");
        EXPECT_TRUE(d.Press(kOkId));
    }));
    EXPECT_EQ(AppState.dataModified, 1);
    EXPECT_EQ(ModelData.coordWhichAtoms, 1);
    EXPECT_EQ(ModelData.coordLimitCentral, 4.0);
    ASSERT_TRUE(mainFrame->coordOpen);
    TextFrame* first = mainFrame->coordFrame;
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->GetTitle(), kWindowTitle);
    EXPECT_EQ(first->GetParent(), mainFrame);
    const std::string listing = readfile(bonds);
    EXPECT_EQ(text(first), listing);
    if (const char* shots = std::getenv("KELNARO_SCREENSHOT_DIR"))
        savewindowscreenshot(first, std::string(shots) + "/ccoord_window.png");

    const std::vector<double> listed = distances(listing, "Central:    1 Na1");
    std::string printed;
    const int code = runtool("check_neighbours.py",
                             {"5.64 5.64 5.64 90 90 90", "F m -3 m", "1", "4.0", "0", "0", "0",
                              "0.5", "0.5", "0.5"},
                             printed);
    std::vector<double> reference;
    std::istringstream lines(printed);
    for (double d; lines >> d;)
        reference.push_back(d);
    if (code != kToolSkipped) {
        ASSERT_EQ(code, 0) << printed;
        ASSERT_EQ(listed.size(), reference.size()) << listing;
        for (size_t k = 0; k < listed.size(); ++k)
            EXPECT_NEAR(listed[k], reference[k], 1e-5) << "neighbour " << k + 1;
    }
    // Hand-derived shells: 6 Cl at a/2, 12 Na at a/sqrt(2).
    ASSERT_EQ(listed.size(), 18u) << listing;
    EXPECT_NEAR(listed[5], 2.82, 1e-5);
    EXPECT_NEAR(listed[6], 5.64 / std::sqrt(2.0), 1e-5);
    EXPECT_EQ(listing.find("Central:    2"), std::string::npos) << "one atom only";

    EXPECT_TRUE(inputatoms(1, [](DialogDriver& d) {
        EXPECT_EQ(d.Find(kCoordAtomTextId)->GetLabel(), "Number: 2  label: Cl1");
        d.Select(kCoordWhichId, 0);
        EXPECT_TRUE(d.Press(kOkId));
    }));
    EXPECT_EQ(ModelData.coordWhichAtoms, 0);
    ASSERT_EQ(windows().size(), 1u);
    EXPECT_EQ(mainFrame->coordFrame, first);
    const std::string all = readfile(bonds);
    EXPECT_EQ(text(first), all);
    EXPECT_NE(all.find("Central:    2 Cl1"), std::string::npos) << all;
    EXPECT_EQ(distances(all, "Central:    2 Cl1"), listed) << "Cl has the shells of Na";

    // With no row selected Coordination does nothing.
    inputatoms(-1, nullptr, false);
    EXPECT_TRUE(messages.log.empty()) << messages.Texts();
}

// A molecule without a main window: the window is made under the start-up window; its text is
// the list that the list routine writes for the same settings.
TEST_F(CoordinationTest, WaterWithoutAMainWindow)
{
    water();
    topFrame = new InitFrame(nullptr, "Kelnaro", wxPoint(20, 20), wxSize(300, 200));
    EXPECT_TRUE(inputatoms(0, [](DialogDriver& d) {
        d.Select(kCoordWhichId, 1);
        d.SetCheck(kCoordDoAnglesId, true);
        d.SetText(kCoordAnglesLimitId, "1.0");
        EXPECT_TRUE(d.Press(kOkId));
    }));
    const auto shown = windows();
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(shown[0]->GetParent(), topFrame);
    const std::string listing = text(shown[0]);
    EXPECT_NE(listing.find("H2        1.51370    104.50000 \n"), std::string::npos) << listing;
    std::string path;
    ASSERT_TRUE(writebondlist(1, path));
    EXPECT_EQ(path, bonds);
    EXPECT_EQ(readfile(path), listing);
    const std::vector<double> d = distances(listing, "Central:    1 O");
    ASSERT_EQ(d.size(), 2u);
    EXPECT_NEAR(d[0], 0.9572, 1e-5);
    EXPECT_NEAR(d[1], 0.9572, 1e-5);
}

// A list file that cannot be made: the message names it, no window, Input Atoms stays open.
TEST_F(CoordinationTest, UnwritableListKeepsInputAtomsOpen)
{
    rocksalt();
    const std::string missing = dir.file("no-such-folder/salt.knr");
    AppState.dataFilePath = missing;
    ASSERT_NE(show(), nullptr);
    EXPECT_FALSE(inputatoms(
        0, [](DialogDriver& d) { EXPECT_TRUE(d.Press(kOkId)); }, false));
    ASSERT_EQ(messages.log.size(), 1u) << messages.Texts();
    EXPECT_NE(messages.log[0].text.find(dir.file("no-such-folder/BONDS.KND")), std::string::npos)
        << messages.log[0].text;
    EXPECT_FALSE(mainFrame->coordOpen);
    EXPECT_TRUE(windows().empty());
}

} // namespace
