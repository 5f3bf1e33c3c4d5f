// The species dialog driven as the user would, on a data file of a C2h crystal whose species
// carry mode counts (10, 6, 3, 0) and observed values: the group line and rows, the modes
// texts, Calc written on OK only, the Observed editor opened on the chosen species, and Cancel
// putting back what that editor stored.
#include "params/cspecies.h"

#include "base/appstate.h"
#include "base/modeldata.h"
#include "cryst/activities.h"
#include "model/species.h"
#include "params/cfobs2.h"
#include "params_fixture.h"
#include "support/ui/dialogdriver.h"

#include <wx/checkbox.h>
#include <wx/grid.h>
#include <wx/radiobut.h>
#include <wx/spinctrl.h>

#include <functional>
#include <sstream>
#include <string>
#include <vector>

namespace {

// Every case opens the species dialog on the parameter fixture's data file. written and before
// come from that fixture.
class SpeciesDialog : public ParamsDataFileTest {
protected:
    // Captures script by value so the expectation outlives the caller's function object.
    static wxExpectModal<Validialog> speciesdialog(const std::function<void(DialogDriver&)>& script)
    {
        return wxExpectModal<Validialog>([script](Validialog& dlg, DialogDriver& d) {
            EXPECT_EQ(dlg.GetTitle(), "Species Data");
            EXPECT_EQ(dlg.HelpPage(), "hidd_species.htm");
            script(d);
        });
    }
    bool run(const std::function<void(DialogDriver&)>& script)
    {
        bool ok = false;
        wxTEST_DIALOG(ok = runspecies(nullptr), speciesdialog(script));
        return ok;
    }
    // The dialog, then the editor it opens.
    bool run(const std::function<void(DialogDriver&)>& script,
             const wxExpectModal<Validialog>& nested)
    {
        bool ok = false;
        wxTEST_DIALOG(ok = runspecies(nullptr), speciesdialog(script), nested);
        return ok;
    }
    static std::string label(DialogDriver& d, int id)
    {
        return std::string(d.Find(id)->GetLabel().utf8_str());
    }
    // SetValue sends no event, so a wxEVT_RADIOBUTTON with int 1 goes to the button's handler.
    // ASSERT_NE only returns from this helper.
    static void clickradio(DialogDriver& d, int row)
    {
        const int id = kSpeciesRowIds[row].radio;
        auto* radio = d.Control<wxRadioButton>(id);
        ASSERT_NE(radio, nullptr);
        radio->SetValue(true);
        wxCommandEvent event(wxEVT_RADIOBUTTON, id);
        event.SetEventObject(radio);
        event.SetInt(1);
        radio->GetEventHandler()->ProcessEvent(event);
    }
    static bool radioon(DialogDriver& d, int row)
    {
        auto* radio = d.Control<wxRadioButton>(kSpeciesRowIds[row].radio);
        return radio && radio->GetValue();
    }
    // Keeps the lines that begin with "SPFL". On a shorter line, compare sees only the characters
    // present and reports a difference.
    static std::vector<std::string> spfllines(const std::string& text)
    {
        std::vector<std::string> lines;
        std::istringstream in(text);
        for (std::string line; std::getline(in, line);)
            if (line.compare(0, 4, "SPFL") == 0)
                lines.push_back(line);
        return lines;
    }
    // The observed-wavenumber editor: the header it opened on, then the script.
    static wxExpectModal<Validialog>
    observededitor(const std::string& header, const std::function<void(DialogDriver&)>& script)
    {
        return wxExpectModal<Validialog>([header, script](Validialog& dlg, DialogDriver& d) {
            EXPECT_EQ(dlg.GetTitle(), "Observed Wavenumbers");
            EXPECT_EQ(std::string(d.Find(kFobsHeaderId)->GetLabel().utf8_str()), header);
            script(d);
        });
    }
};

} // namespace

TEST_F(SpeciesDialog, ShowsExactlyTheGroupsRows)
{
    EXPECT_FALSE(run([&](DialogDriver& d) {
        d.Screenshot("species_c2h");
        EXPECT_EQ(label(d, kSpeciesGroupLineId), "Point/factor group: C2h - 2/m");
        const char* const names[] = {"Ag", "Bg", "Au", "Bu"};
        const char* const modes[] = {"10", "6", "3", "0"};
        for (int k = 0; k < kSpeciesRows; ++k) {
            SCOPED_TRACE("row " + std::to_string(k + 1));
            const SpeciesRowIds& ids = kSpeciesRowIds[k];
            // C2h has four species, so only the first four rows show.
            const bool shown = k < 4;
            for (int id : {ids.check, ids.name, ids.modes, ids.ir, ids.raman, ids.radio})
                EXPECT_EQ(d.Find(id)->IsShown(), shown) << id;
            if (!shown)
                continue;
            EXPECT_EQ(wxString(label(d, ids.name)).Trim(false).Trim(true), names[k]);
            EXPECT_EQ(label(d, ids.modes), modes[k]);
            std::string ir, raman;
            // activitylists takes the species number counted from 1.
            activitylists(ir, raman, k + 1);
            EXPECT_EQ(label(d, ids.ir), ir);
            EXPECT_EQ(label(d, ids.raman), raman);
            EXPECT_TRUE(d.Checked(ids.check));
            // The dialog was fitted to the texts it shows: none is cut.
            for (int id : {ids.name, ids.modes, ids.ir, ids.raman}) {
                wxWindow* cell = d.Find(id);
                // Each cell is at least its best width and ends inside the dialog's client area.
                EXPECT_GE(cell->GetSize().x, cell->GetBestSize().x) << id;
                EXPECT_LE(cell->GetPosition().x + cell->GetSize().x, d.Dialog()->GetClientSize().x)
                    << id;
            }
        }
        // The first row's radio starts switched on.
        EXPECT_TRUE(radioon(d, 0));
        EXPECT_TRUE(d.Press(kCancelId));
    }));
    // The group's activities are not all empty: the cells were compared with real texts.
    std::string ir, raman;
    // Species 4 has a non-empty infrared list, so at least one comparison was made against real
    // text.
    activitylists(ir, raman, 4);
    EXPECT_FALSE(ir.empty());
}

TEST(SpeciesModes, TextOfCountDegeneracyAndDimension)
{
    const struct {
        int32_t modes, degeneracy, dimension;
        const char* text;
    } cases[] = {
        {6, 1, 2, "3 (2)"}, // a complex-conjugate pair counted as one species
        {7, 1, 2, "3 (2)"}, // the odd mode is dropped
        {6, 2, 2, "6 (2)"}, {6, 1, 1, "6"},     {6, 1, 0, "6"}, // not known before a run
        {6, 2, 0, "6 (2)"}, {9, 3, 3, "9 (3)"}, {0, 1, 0, "0"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.modes) + " " + std::to_string(c.degeneracy) + " " +
                     std::to_string(c.dimension));
        EXPECT_EQ(speciesmodestext(c.modes, c.degeneracy, c.dimension), c.text);
    }
}

TEST_F(SpeciesDialog, ModesCellsOfADegenerateGroup)
{
    ModelData.pointGroupNumber = 9; // D3: A1, A2, E
    setpointgroupnames();
    // With 6 modes each, these dimensions give "3 (2)" for A1, "6" for A2 and "6 (2)" for the
    // doubly degenerate E.
    const int32_t dimensions[] = {2, 1, 2};
    for (int s = 0; s < 3; ++s) {
        ModelData.species[s].modeCount = 6;
        ModelData.species[s].representationDim = dimensions[s];
    }
    run([&](DialogDriver& d) {
        d.Screenshot("species_d3");
        EXPECT_EQ(label(d, kSpeciesGroupLineId), "Point/factor group: D3 - 32");
        EXPECT_EQ(label(d, kSpeciesRowIds[0].modes), "3 (2)");
        EXPECT_EQ(label(d, kSpeciesRowIds[1].modes), "6");
        EXPECT_EQ(label(d, kSpeciesRowIds[2].modes), "6 (2)");
        EXPECT_FALSE(d.Find(kSpeciesRowIds[3].name)->IsShown());
        EXPECT_TRUE(d.Press(kCancelId));
    });
}

TEST_F(SpeciesDialog, OkWritesCalcCancelWritesNothing)
{
    // Any non-zero value leaves the box unticked.
    ModelData.species[3].excluded = 7; // unticked, shown
    // Cancel after changing boxes: the file is as before.
    EXPECT_FALSE(run([&](DialogDriver& d) {
        EXPECT_FALSE(d.Checked(kSpeciesRowIds[3].check));
        d.SetCheck(kSpeciesRowIds[1].check, false);
        d.SetCheck(kSpeciesRowIds[3].check, true);
        EXPECT_TRUE(d.Press(kCancelId));
    }));
    // Cancel keeps the 7. It is set to 0 only while the file is written for comparison with
    // before, then put back.
    EXPECT_EQ(ModelData.species[3].excluded, 7);
    ModelData.species[3].excluded = 0;
    EXPECT_EQ(written("cancelled.knr"), before);
    ModelData.species[3].excluded = 7;

    EXPECT_TRUE(run([&](DialogDriver& d) {
        d.SetCheck(kSpeciesRowIds[1].check, false);
        EXPECT_TRUE(d.Press(kOkId));
    }));
    // The first number is 1 for the unticked rows: Bg, unticked here, and Bu, from its 7. The
    // third number is each species' mode count.
    const std::vector<std::string> want = {"SPFL 0 0 10 ", "SPFL 1 0 6 ", "SPFL 0 0 3 ",
                                           "SPFL 1 0 0 "};
    EXPECT_EQ(spfllines(written("ok.knr")), want);
}

TEST_F(SpeciesDialog, CancelAfterObservedOkPutsTheListsBack)
{
    EXPECT_FALSE(run(
        [&](DialogDriver& d) {
            d.SetCheck(kSpeciesRowIds[0].check, false);
            clickradio(d, 1);
            // Both "Save new values" answers are queued before Observed is pressed, since the
            // editor asks while the species dialog waits.
            rec.AnswerTo("Save new values", MsgAnswer::Yes);
            rec.AnswerTo("Save new values", MsgAnswer::Yes);
            d.Press(kSpeciesObservedId);
            // The species dialog stays open once the editor closes.
            EXPECT_FALSE(d.Ended());
            EXPECT_TRUE(d.Press(kCancelId));
        },
        observededitor("Species no. 2 - Bg - 6 modes", [](DialogDriver& d) {
            auto* grid = d.Control<wxGrid>(kFobsGridId);
            grid->SetCellValue(0, 1, "444");
            // On to the second isotope configuration, which OK leaves current.
            d.Control<wxSpinCtrl>(kFobsIsoSpinId)->SetValue(2);
            wxSpinEvent spin(wxEVT_SPINCTRL, kFobsIsoSpinId);
            spin.SetEventObject(d.Find(kFobsIsoSpinId));
            spin.SetPosition(2);
            d.Find(kFobsIsoSpinId)->GetEventHandler()->ProcessEvent(spin);
            grid->SetCellValue(0, 1, "555");
            EXPECT_TRUE(d.Press(kOkId));
        })));
    // The editor's OK stored 444 and 555 and left configuration 2 current. Cancel of the species
    // dialog restores configuration 0 and the file.
    EXPECT_EQ(ModelData.currentIsoConfig, 0);
    EXPECT_EQ(written("after.knr"), before);
}

TEST_F(SpeciesDialog, ObservedOpensOnTheChosenSpecies)
{
    EXPECT_TRUE(run(
        [&](DialogDriver& d) {
            clickradio(d, 2);
            EXPECT_FALSE(radioon(d, 0));
            EXPECT_TRUE(radioon(d, 2));
            // Clicking a radio that is already on changes nothing.
            clickradio(d, 2); // already on: nothing changes
            EXPECT_TRUE(radioon(d, 2));
            d.Press(kSpeciesObservedId);
            EXPECT_TRUE(d.Press(kOkId));
        },
        observededitor("Species no. 3 - Au - 3 modes",
                       [](DialogDriver& d) { EXPECT_TRUE(d.Press(kCancelId)); })));
    // Opening and cancelling the editor logs no message.
    EXPECT_TRUE(rec.log.empty()) << rec.Texts();
}

TEST_F(SpeciesDialog, WithoutSpeciesOnlyTheHeaderShowsAndTheEditorRefuses)
{
    // With option 3 and both counts at zero, every row is hidden.
    ModelData.symOption = 3; // a Cartesian symmetry group not read yet
    ModelData.speciesCount = 0;
    ModelData.cartSymSpeciesCount = 0;
    EXPECT_TRUE(run([&](DialogDriver& d) {
        d.Screenshot("species_none");
        for (const SpeciesRowIds& ids : kSpeciesRowIds)
            for (int id : {ids.check, ids.name, ids.modes, ids.ir, ids.raman, ids.radio})
                EXPECT_FALSE(d.Find(id)->IsShown()) << id;
        d.Press(kSpeciesObservedId);
        // Observed only logs this message and opens no editor; OK still returns true.
        EXPECT_TRUE(rec.Saw("No species determined yet - try again after calculation"))
            << rec.Texts();
        EXPECT_TRUE(d.Press(kOkId));
    }));
}

TEST_F(SpeciesDialog, OnlyTheFirst14SpeciesHaveRows)
{
    ModelData.symOption = 3;
    ModelData.speciesCount = 16;
    ModelData.cartSymSpeciesCount = 16;
    for (int s = 0; s < 16; ++s) {
        // The names S1 … S16 make each row's species visible in its name cell.
        std::snprintf(ModelData.species[s].name, sizeof ModelData.species[s].name, "S%d", s + 1);
        ModelData.species[s].excluded = 0;
    }
    // Species 15 has no row, so its 3 must survive OK.
    ModelData.species[14].excluded = 3;
    EXPECT_TRUE(run([&](DialogDriver& d) {
        for (int k = 0; k < kSpeciesRows; ++k)
            EXPECT_EQ(label(d, kSpeciesRowIds[k].name), "S" + std::to_string(k + 1));
        d.SetCheck(kSpeciesRowIds[13].check, false);
        EXPECT_TRUE(d.Press(kOkId));
    }));
    // Unticking the last row sets species 14 to 1. The two species past the rows keep 3 and 0.
    EXPECT_EQ(ModelData.species[13].excluded, 1);
    EXPECT_EQ(ModelData.species[14].excluded, 3);
    EXPECT_EQ(ModelData.species[15].excluded, 0);
}
