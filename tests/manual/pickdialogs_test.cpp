// The generated-atom dialog, the atoms-at-cursor list and the queries that put picked atoms
// under a manual force constant, driven as the user would on generated atoms laid out as a
// calculation leaves them (Cartesian, centred, standard orientation).
#include "manual/byatquery.h"
#include "manual/catcurs.h"
#include "manual/cgenat.h"

#include "manual/editor_fixture.h"
#include "model/applyrotation.h"
#include "model/pick_fixture.h"

#include <wx/radiobox.h>
#include <wx/spinctrl.h>

#include <cstdlib>
#include <cstring>
#include <functional>
#include <string>

namespace {

// Control ids of the generated-atom dialog, its Manual buttons and the follow-on queries; every
// check finds its control by one of these ids, so each must match the id the dialog gives that
// control.
constexpr int kPickDistance = 9011, kPickAngle = 9012, kPickTau = 9013, kPsi = 9014;
constexpr int kPickBond = 8985, kAngleButton = 8986, kTauButton = 8987, kPsiButton = 8988;
constexpr int kPrimary = 9009, kAtomRow = 9008;
constexpr int kMotionCurrentX = 9041, kMotionOriginalX = 9037, kFracA = 9018;
constexpr int kSpin = 8984, kRadio = 8206, kAtCursorList = 8140, kViewRevise = 8230;
// kPickSpecList is the specification list of the bond editor that opens after a bond query is
// answered with OK.
constexpr int kPickSpecList = 8725;

using Script = std::function<void(DialogDriver&)>;

// Converts to UTF-8 so labels compare with narrow literals; the control must exist, so where a
// control may be absent the tests call FindWindow instead.
std::string picklabel(const DialogDriver& d, int id)
{
    return std::string(d.Find(id)->GetLabel().utf8_str());
}

bool enabled(const DialogDriver& d, int id)
{
    return d.Find(id)->IsEnabled();
}

class PickDialogs : public PickTest {
protected:
    // The queries remember their last choice and group between showings, so each test starts from
    // choice 1 and group 0.
    PickDialogs()
    {
        standardsizes();
        queryLastChoice = 1;
        queryLastGroup = 0;
    }
    // Puts the remembered presets back so the next test sees the same starting preset whatever
    // this one chose.
    ~PickDialogs() override
    {
        queryLastChoice = 1;
        queryLastGroup = 0;
    }
    // Atoms 1..n at the points; a molecule (no lattice) unless crystal is set.
    void layout(const std::vector<std::array<double, 3>>& at)
    {
        // Atom k+1 is placed at at[k].
        points(at);
        // Each axis is set to 1, which leaves the model without a lattice; clearing one entry
        // makes a lattice along that axis and removes the Manual buttons.
        for (int k = 0; k < 3; ++k)
            ModelData.useLattice[k] = 1;
        // A unit reciprocal diagonal makes fractional coordinates equal the Cartesian ones, so an
        // atom at (1, 0, 0) shows "a:    1.00000".
        for (int k = 0; k < 3; ++k)
            ModelData.reciprocalMatrix[k][k] = 1;
    }
    // One showing of atom index, its script and then the dialogs it opens.
    static void show(int32_t index, const Script& script,
                     std::vector<std::function<void(Validialog&, DialogDriver&)>> more = {})
    {
        // A new dialog object is made for each showing; the picked chain carries over between
        // showings through ModelData.lastPickedAtoms.
        Cgenat dialog;
        // Checks the title and help page, runs the script, and presses OK unless the script has
        // already closed the dialog.
        auto genat = wxExpectModal<Validialog>([&](Validialog& dlg, DialogDriver& d) {
            EXPECT_EQ(dlg.GetTitle(), "Generated Atom Data");
            EXPECT_EQ(dlg.HelpPage(), "hidd_genat.htm");
            script(d);
            if (!d.Ended())
                d.Press(wxID_OK);
        });
        // wxTEST_DIALOG must be given every modal dialog it should expect, in order, so the length
        // of more picks the form; any length other than zero or two expects only more[0].
        if (more.empty()) {
            wxTEST_DIALOG(dialog.Run(index, nullptr), genat);
        } else if (more.size() == 2) {
            wxTEST_DIALOG(dialog.Run(index, nullptr), genat, wxExpectModal<Validialog>(more[0]),
                          wxExpectModal<Validialog>(more[1]));
        } else {
            wxTEST_DIALOG(dialog.Run(index, nullptr), genat, wxExpectModal<Validialog>(more[0]));
        }
    }
};

TEST_F(PickDialogs, ChainOfPicksShowsItsValuesAndEnablesTheButtons)
{
    // Atom 1 at (1,1,0), atom 2 at (1,0,0), atom 3 at the origin and atom 4 at (0,1,0): each step
    // is 1, the angle at atom 2 is 90 degrees, and all atoms lie in z = 0, so tau and psi are 0.
    layout({{1, 1, 0}, {1, 0, 0}, {0, 0, 0}, {0, 1, 0}, {0, -1, 0}});
    // Index 0 is atom 1; with no earlier pick every measure reads " " and all four Manual buttons
    // are disabled.
    show(0, [](DialogDriver& d) {
        EXPECT_EQ(picklabel(d, 9007), "Generated atom number 1");
        for (int id : {kPickDistance, kPickAngle, kPickTau, kPsi})
            EXPECT_EQ(picklabel(d, id), " ");
        for (int id : {kPickBond, kAngleButton, kTauButton, kPsiButton})
            EXPECT_FALSE(enabled(d, id));
    });
    // After atom 1, picking atom 2 gives one distance, enough for a bond but not an angle.
    show(1, [](DialogDriver& d) {
        EXPECT_EQ(picklabel(d, kPickDistance), "Distance to last atom (no. 1):   1.0000 Angstroms");
        EXPECT_TRUE(enabled(d, kPickBond));
        EXPECT_FALSE(enabled(d, kAngleButton));
    });
    show(2, [](DialogDriver& d) {
        // Vectors from atom 2 to atoms 1 and 3 are (0,1,0) and (-1,0,0), which are perpendicular.
        EXPECT_EQ(picklabel(d, kPickAngle), "Angle between last three atoms (1-2-3):  90.00");
        EXPECT_TRUE(enabled(d, kAngleButton));
        EXPECT_EQ(picklabel(d, kPickTau), " ");
    });
    show(3, [](DialogDriver& d) {
        // With four coplanar atoms both torsion measures are 0.00 and both the tau and psi buttons
        // are enabled.
        EXPECT_EQ(picklabel(d, kPickTau),
                  "Dihedral tau angle involving last four atoms (1-2-3-4):   0.00");
        EXPECT_EQ(picklabel(d, kPsi), "Psi angle involving last four atoms (1-2-3-4):   0.00");
        EXPECT_TRUE(enabled(d, kTauButton));
        EXPECT_TRUE(enabled(d, kPsiButton));
        d.Screenshot("hidd_genat");
    });
    show(3, [](DialogDriver& d) { // the same atom twice
        // Picking atom 4 right after atom 4 gives no distance and no bond button.
        EXPECT_EQ(picklabel(d, kPickDistance), " ");
        EXPECT_FALSE(enabled(d, kPickBond));
    });
    show(2, [](DialogDriver& d) {
        // Atom 4 at (0,1,0) to atom 3 at the origin is 1 Angstrom; no angle is shown across the
        // repeated pick.
        EXPECT_EQ(picklabel(d, kPickDistance), "Distance to last atom (no. 4):   1.0000 Angstroms");
        EXPECT_EQ(picklabel(d, kPickAngle), " ");
    });
}

TEST_F(PickDialogs, AtomRowsMotionAndCrystal)
{
    // Atom 3 at (1,0,0) is the first atom past the two primary atoms, so it is secondary.
    layout({{0.5, 0.5, 1}, {0, 0, 0}, {1, 0, 0}});
    ModelData.primaryAtomCount = 2;
    ASSERT_TRUE(growrecords(ModelData.iprim, ModelData.iprimCapacity, 1));
    // iprim[0] holds the primary number of atom 3, which the label shows as "primary atom no. 2".
    ModelData.iprim[0] = 2;
    ModelData.useLattice[2] = 0; // a lattice along c: no Manual buttons
    show(2, [](DialogDriver& d) {
        EXPECT_EQ(picklabel(d, kPrimary), "Secondary atom - primary atom no. 2");
        EXPECT_EQ(picklabel(d, kAtomRow), "    3  A3         3     6 ");
        // atomVectors and modesAvailable are left unset here, so the current motion shows 0 and
        // the original-frame field is empty.
        EXPECT_EQ(picklabel(d, kMotionCurrentX), "   0.00000");
        EXPECT_EQ(picklabel(d, kMotionOriginalX), "");
        EXPECT_EQ(picklabel(d, kFracA), "a:    1.00000");
        // With a lattice the Manual bond button is never created, so FindWindow returns null;
        // picklabel cannot be used on it.
        EXPECT_EQ(d.Dialog()->FindWindow(kPickBond), nullptr);
    });
    show(1, [](DialogDriver& d) {
        EXPECT_EQ(picklabel(d, kPrimary), "Primary atom");
        // Atom 2 is primary, and its distance from atom 3 at (1,0,0) is 1.
        EXPECT_EQ(picklabel(d, kPickDistance), "Distance to last atom (no. 3):   1.0000 Angstroms");
    });
}

TEST_F(PickDialogs, TurnedModelShowsBothFramesAndKeepsTheMeasures)
{
    layout({{1, 1, 0}, {1, 0, 0}, {0, 0, 0}, {0, 0, 1}});
    // calloc zeroes the vectors of all four atoms; only atom 4 is given a motion, (0.1, 0.2, 0.3).
    atomVectors = static_cast<AtomVector*>(std::calloc(4, sizeof(AtomVector)));
    ASSERT_NE(atomVectors, nullptr);
    atomVectors[3].d[0] = 0.1, atomVectors[3].d[1] = 0.2, atomVectors[3].d[2] = 0.3;
    // Turns on the motion fields so both the current and the original frame are shown.
    ModelData.modesAvailable = 1;
    // Atoms 1 and 2 are picked before the turn, so the chain spans both frames.
    for (int n = 0; n < 2; ++n)
        show(n, [](DialogDriver&) {});
    // The atoms window turns the model by 90 degrees about z: drawn (x, y) = standard (-y, x).
    const double turn[3][3] = {{0, 1, 0}, {-1, 0, 0}, {0, 0, 1}};
    // applyrotation turns the generated atoms by viewRotation, so atom 1 at (1,1,0) is drawn at
    // (-1,1,0), which the next line checks.
    std::memcpy(AppState.viewRotation, turn, sizeof turn);
    applyrotation();
    ASSERT_NEAR(genat[0].pos[0], -1, 1e-12);
    show(2, [](DialogDriver&) {});
    show(3, [](DialogDriver& d) {
        // Atom 4 at (0,0,1) lies off the plane of atoms 1 to 3, giving tau -90 and psi 90, the
        // same as before the turn because the measures do not depend on the turn.
        EXPECT_EQ(picklabel(d, kPickTau),
                  "Dihedral tau angle involving last four atoms (1-2-3-4): -90.00");
        EXPECT_EQ(picklabel(d, kPsi), "Psi angle involving last four atoms (1-2-3-4):  90.00");
        EXPECT_EQ(picklabel(d, 9049), "   0.00000"); // the atom at (0, 0, 1) as calculated
        EXPECT_EQ(picklabel(d, 9051), "   1.00000");
        // The current motion is the original (0.1, 0.2, 0.3) turned as (-y, x, z), giving (-0.2,
        // 0.1, 0.3).
        const char* current[3] = {"  -0.20000", "   0.10000", "   0.30000"};
        const char* original[3] = {"   0.10000", "   0.20000", "   0.30000"};
        for (int k = 0; k < 3; ++k) {
            EXPECT_EQ(picklabel(d, kMotionCurrentX + k), current[k]);
            EXPECT_EQ(picklabel(d, kMotionOriginalX + k), original[k]);
        }
    });
}

// Answers the bond query: checks the preset, then chooses and presses OK.
std::function<void(Validialog&, DialogDriver&)> bondquery(int choose, int group,
                                                          int expectChoice, int expectGroup)
{
    // Checks the preset that the remembered choice and group produce, then sets both and confirms;
    // choice 1 is Make new and choice 0 adds to an existing group.
    return [=](Validialog& dlg, DialogDriver& d) {
        EXPECT_EQ(dlg.GetTitle(), "Add Atom Pair to Manual Bond Specification");
        EXPECT_EQ(dlg.HelpPage(), "manbondquery.htm");
        EXPECT_EQ(d.Selection(kRadio), expectChoice);
        EXPECT_EQ(d.Control<wxSpinCtrl>(kSpin)->GetValue(), expectGroup);
        d.Select(kRadio, choose);
        d.Control<wxSpinCtrl>(kSpin)->SetValue(group);
        EXPECT_TRUE(d.Press(wxID_OK));
    };
}

std::function<void(Validialog&, DialogDriver&)> cancelbondeditor()
{
    return [](Validialog& dlg, DialogDriver& d) {
        EXPECT_EQ(dlg.GetTitle(), "Manual Bond Specifications");
        // After the query the bond editor opens with its first specification selected.
        EXPECT_EQ(d.Selection(kPickSpecList), 0); // opens on the first specification
        d.Press(wxID_CANCEL);
    };
}

TEST_F(PickDialogs, ManualBondMakesAGroupThatStaysAfterTheEditorsCancel)
{
    layout({{0, 0, 0}, {1.2, 0, 0}});
    show(0, [](DialogDriver&) {});
    // Cleared so the check after the query shows that the addition set it.
    AppState.dataModified = 0;
    // Atom 2 follows atom 1, so the bond query gets the pair in the order (2, 1).
    show(1,
         [](DialogDriver& d) {
             d.Press(kPickBond);
         },
         {[](Validialog& dlg, DialogDriver& d) {
              EXPECT_EQ(picklabel(d, 9009), "You selected atom 2  -  A2");
              EXPECT_EQ(picklabel(d, 9010), "and atom 1  -  A1   -  distance:  1.2");
              EXPECT_EQ(picklabel(d, 9011), "0 manual bond groups already defined - add to number: ");
              EXPECT_FALSE(d.Control<wxRadioBox>(kRadio)->IsItemEnabled(0)); // only Make new
              // With no groups yet the remembered group 0 shows as 1 in the spin control; Make new
              // group 1 is chosen.
              bondquery(1, 1, 1, 1)(dlg, d);
          },
          cancelbondeditor()});
    // The new group survives even though the editor that opens after the query is cancelled.
    ASSERT_EQ(ModelData.manBondCount, 1);
    EXPECT_EQ(manBonds[0].count, 1);
    EXPECT_EQ(manBonds[0].pairs[0].a[0], 2);
    EXPECT_EQ(manBonds[0].pairs[0].a[1], 1);
    EXPECT_EQ(AppState.dataModified, 1);
    EXPECT_EQ(ModelData.fconCount, 1); // the table was rebuilt with the new constant
    // The choice made in the query becomes the next preset.
    EXPECT_EQ(queryLastChoice, 1);

    // The same pair again: warned with the first addition, then added to group 1.
    show(0,
         [](DialogDriver& d) {
             d.Press(kPickBond);
         },
         {bondquery(0, 1, 1, 1), cancelbondeditor()});
    EXPECT_TRUE(messages.Saw(
        "Atoms 1 and 2 are already in specification 1 of manual bond 1 - probably redundant"));
    EXPECT_EQ(manBonds[0].count, 2);
    // The Add choice is remembered in place of Make new.
    EXPECT_EQ(queryLastChoice, 0);
}

TEST_F(PickDialogs, PresetIsClampedAndAFullListGrowsBySix)
{
    layout({{0, 0, 0}, {1.2, 0, 0}});
    for (int s = 0; s < 3; ++s) {
        // Three specifications, each holding one pair and filled to capacity.
        ManBondSpec& b = addrecord(manBonds, ModelData.manBondCount, ModelData.manBondCapacity);
        setitems(b.pairs, b.count, b.capacity, {{5, 6}});
    }
    ASSERT_EQ(manBonds[2].count, manBonds[2].capacity);
    // A remembered group 5 with only three groups defined is clamped to 3 in the preset.
    queryLastChoice = 0;
    queryLastGroup = 5;
    show(0, [](DialogDriver&) {});
    show(1,
         [](DialogDriver& d) {
             d.Press(kPickBond);
         },
         {bondquery(0, 3, 0, 3), [](Validialog&, DialogDriver& d) {
              EXPECT_EQ(manBonds[2].capacity, 1 + 6); // room for six more, before the editor
              d.Press(wxID_CANCEL);
          }});
    // The new pair goes after (5, 6), and no new specification is made.
    EXPECT_EQ(manBonds[2].count, 2);
    EXPECT_EQ(manBonds[2].pairs[1].a[0], 2);
    EXPECT_EQ(ModelData.manBondCount, 3);
}

TEST_F(PickDialogs, AngleTauAndPsiQueriesWriteTheirGroups)
{
    layout({{0.5, 0.5, 1}, {0, 0, 0}, {1, 0, 0}, {0, 1, 0}});
    // Atoms 1 to 3 are picked here; atom 4 is picked in each query showing below.
    for (int n = 0; n < 3; ++n)
        show(n, [](DialogDriver&) {});
    // Builds a query answer that checks the title and the value label, then chooses Make new
    // (choice 1) and confirms; only the psi query is screenshotted.
    auto newgroup = [](const char* title, int valueId, const char* value) {
        return [=](Validialog& dlg, DialogDriver& d) {
            EXPECT_EQ(dlg.GetTitle(), title);
            EXPECT_EQ(picklabel(d, valueId), value);
            if (std::string(title).find("Psi") != std::string::npos)
                d.Screenshot("manpsiquery");
            d.Select(kRadio, 1);
            EXPECT_TRUE(d.Press(wxID_OK));
        };
    };
    // Cancels the manual editor that opens after each query.
    auto cancel = [](Validialog&, DialogDriver& d) { d.Press(wxID_CANCEL); };
    show(3,
         [](DialogDriver& d) {
             EXPECT_EQ(picklabel(d, kPickTau),
                       "Dihedral tau angle involving last four atoms (1-2-3-4): -63.43");
             // The angle of atoms 2-3-4 at atom 3 (1,0,0) uses the vectors (-1,0,0) and (-1,1,0),
             // so it is 45 degrees.
             d.Press(kAngleButton);
         },
         {newgroup("Add Atom Triplet to Manual Angle Specification", 9012,
                   "Angle value:  45 degrees"),
          cancel});
    ASSERT_EQ(ModelData.manAngleCount, 1);
    EXPECT_EQ(manAngles[0].triples[0].a[0], 3); // the vertex first
    EXPECT_EQ(manAngles[0].triples[0].a[1], 4);
    EXPECT_EQ(manAngles[0].triples[0].a[2], 2);
    // Further additions from a fresh pick of the same chain end.
    for (int n = 0; n < 3; ++n)
        show(n, [](DialogDriver&) {});
    show(3, [](DialogDriver& d) { d.Press(kTauButton); },
         {newgroup("Add Atom Quadruplet to Manual Tau Specification", 9014,
                   "Tau angle value:  -63.4349 degrees"),
          cancel});
    // The tau quadruplet keeps pick order, 1 to 4.
    ASSERT_EQ(ModelData.manTauCount, 1);
    for (int k = 0; k < 4; ++k)
        EXPECT_EQ(manTaus[0].quads[0].a[k], k + 1);
    for (int n = 0; n < 3; ++n)
        show(n, [](DialogDriver&) {});
    show(3, [](DialogDriver& d) { d.Press(kPsiButton); },
         {newgroup("Add Atom Quadruplet to Manual Psi Specification", 9014,
                   "Psi angle value:  54.7356 degrees"),
          cancel});
    ASSERT_EQ(ModelData.manPsiCount, 1);
    EXPECT_EQ(manPsis[0].quads[0].a[0], 1);
    EXPECT_EQ(manPsis[0].quads[0].a[3], 4);
}

TEST_F(PickDialogs, QueryCancelChangesNothing)
{
    layout({{0, 0, 0}, {1.2, 0, 0}});
    show(0, [](DialogDriver&) {});
    show(1, [](DialogDriver& d) { d.Press(kPickBond); },
         {[](Validialog&, DialogDriver& d) {
             // Make new is chosen but Cancel stores nothing; the test expects the presets to read
             // choice 1 and group 1 afterwards.
             d.Select(kRadio, 1);
             d.Press(wxID_CANCEL);
         }});
    EXPECT_EQ(ModelData.manBondCount, 0);
    EXPECT_EQ(queryLastChoice, 1);
    EXPECT_EQ(queryLastGroup, 1);
}

TEST_F(PickDialogs, AtomsAtCursorListsAndViewsRows)
{
    layout({{0, 0, 0}, {1.5, 0, 0}, {0, 2, 0}});
    // Three atoms lie under the cursor, in the order atom 3, atom 1, atom 2; the first row starts
    // selected.
    const int32_t under[3] = {2, 0, 1};
    Catcurs dialog;
    bool ok = true;
    auto view = [](const char* distance) {
        return wxExpectModal<Validialog>([=](Validialog&, DialogDriver& d) {
            EXPECT_EQ(picklabel(d, kPickDistance), distance);
            d.Press(wxID_OK);
        });
    };
    wxTEST_DIALOG(ok = dialog.Run(3, under, nullptr),
                  wxExpectModal<Validialog>([&](Validialog& dlg, DialogDriver& d) {
                      EXPECT_EQ(dlg.GetTitle(), "Atoms at Cursor");
                      EXPECT_EQ(dlg.HelpPage(), "hidd_atcurs.htm");
                      EXPECT_EQ(listline(d, kAtCursorList, 0), "    3 A3        3    6 ");
                      EXPECT_EQ(listline(d, kAtCursorList, 1), "    1 A1        1    6 ");
                      EXPECT_EQ(d.Selection(kAtCursorList), 0);
                      d.Screenshot("hidd_atcurs");
                      // Viewing row 0 opens atom 3 as the first pick, so its distance reads " ".
                      d.Press(kViewRevise); // row 1: atom 3, first pick
                      d.Select(kAtCursorList, 1);
                      auto* list = d.Control<wxListBox>(kAtCursorList);
                      // A double-click on row 1 also views: atom 1 at the origin is 2 Angstroms
                      // from atom 3 at (0,2,0).
                      wxCommandEvent dclick(wxEVT_LISTBOX_DCLICK, kAtCursorList);
                      dclick.SetEventObject(list);
                      dclick.SetInt(1);
                      list->GetEventHandler()->ProcessEvent(dclick);
                      // With the selection cleared, View opens no dialog, so only the two viewing
                      // dialogs are expected.
                      list->SetSelection(wxNOT_FOUND);
                      d.Press(kViewRevise); // nothing selected: nothing opens
                      d.Press(wxID_CANCEL);
                  }),
                  view(" "), view("Distance to last atom (no. 3):   2.0000 Angstroms"));
    // Cancel makes Run return false, but the picks made while viewing stay: index 0 is the latest
    // pick (atom 1) and index 2 the one before it (atom 3).
    EXPECT_FALSE(ok);
    EXPECT_EQ(ModelData.lastPickedAtoms[0], 0);
    EXPECT_EQ(ModelData.lastPickedAtoms[1], 2);
}

TEST_F(PickDialogs, AtomsAtCursorOkChangesNothing)
{
    layout({{0, 0, 0}, {1.5, 0, 0}});
    const int32_t under[2] = {1, 0};
    Catcurs dialog;
    bool ok = false;
    wxTEST_DIALOG(ok = dialog.Run(2, under, nullptr),
                  wxExpectModal<Validialog>([](Validialog&, DialogDriver& d) {
                      EXPECT_EQ(d.Selection(kAtCursorList), 0);
                      EXPECT_TRUE(d.Press(wxID_OK));
                  }));
    EXPECT_TRUE(ok);
    // -1 in the first slot means the pick list is empty.
    EXPECT_EQ(ModelData.lastPickedAtoms[0], -1); // nothing viewed, nothing picked
    EXPECT_EQ(ModelData.manBondCount, 0);
}

TEST_F(PickDialogs, AtomOutsideTheGeneratedAtomsIsRefused)
{
    layout({{0, 0, 0}});
    Cgenat dialog;
    // Index 4 is past the single atom; the refusal names the atom 1-based, as 5, and picks
    // nothing.
    EXPECT_FALSE(dialog.Run(4, nullptr));
    EXPECT_TRUE(messages.Saw("Generated atom 5 does not exist"));
    EXPECT_EQ(ModelData.lastPickedAtoms[0], -1);
}

} // namespace
