// The observed wavenumber editor driven as the user would, on a data file whose species carry
// mode counts (10, 6, 3, 0) and observed values: header and rows, row operations, the Lstsq
// toggling, conversion errors, OK storing into the data set and Cancel putting it all back.
#include "params/cfobs2.h"
#include "app/calcdriver.h"
#include "platform/platformservices.h"

#include "base/appstate.h"
#include "base/modeldata.h"
#include "base/teardown.h"
#include "platform/filechooserhook.h"
#include "params_fixture.h"
#include "support/ui/dialogdriver.h"

#include <wx/grid.h>
#include <wx/spinctrl.h>

#include <cstdio>
#include <functional>
#include <string>
#include <vector>

namespace {

// The grid as the user works it: typing into an Observed cell, clicking a row label,
// moving the cursor (which also is a click on a cell).
struct GridHand {
    // The dialog owns this grid, so the pointer is valid only inside the script.
    wxGrid* grid;
    // Column 1 is Observed. SetCellValue bypasses the cell editor and changes only the text that
    // OK and Save later read.
    void type(int row, const wxString& text) const { grid->SetCellValue(row, 1, text); }
    void clickLabel(int row) const
    {
        // Column -1 marks a row-label click. Sending it through the grid's handler lets the dialog
        // pick the row as a real click would.
        wxGridEvent event(grid->GetId(), wxEVT_GRID_LABEL_LEFT_CLICK, grid, row, -1);
        grid->GetEventHandler()->ProcessEvent(event);
    }
    // The cursor move raises the cell-select event. On column 2 this toggles Lstsq and beeps, even
    // when the cursor is already on that cell (RowOperations).
    void moveTo(int row, int col) const { grid->SetGridCursor(row, col); }
    // Types through the grid's own cell editor, as the keyboard does, and leaves the cell.
    void edit(int row, const wxString& text) const
    {
        grid->SetGridCursor(row, 1);
        grid->EnableCellEditControl();
        ASSERT_TRUE(grid->IsCellEditControlShown());
        wxGridCellEditor* editor = grid->GetCellEditor(row, 1); // a reference of our own
        auto* field = wxDynamicCast(editor->GetControl(), wxTextCtrl);
        // GetCellEditor added a reference, which is released here. The text control is still owned
        // by the grid.
        editor->DecRef();
        ASSERT_NE(field, nullptr);
        field->SetValue(text);
        // Closing the edit control writes the typed text into the cell, as leaving the cell does.
        grid->DisableCellEditControl();
    }
    std::string at(int row, int col) const
    {
        return std::string(grid->GetCellValue(row, col).utf8_str());
    }
};

class ObservedEditor : public ParamsDataFileTest {
protected:
    bool run(const std::function<void(DialogDriver&, GridHand&)>& script)
    {
        bool ok = false;
        wxTEST_DIALOG(ok = runobserved(nullptr),
                      wxExpectModal<Validialog>([&](Validialog& dlg, DialogDriver& d) {
                          EXPECT_EQ(dlg.GetTitle(), "Observed Wavenumbers");
                          EXPECT_EQ(dlg.HelpPage(), "hidd_fobs.htm");
                          GridHand g{d.Control<wxGrid>(kFobsGridId)};
                          script(d, g);
                      }));
        return ok;
    }
    static std::string header(DialogDriver& d)
    {
        return std::string(d.Find(kFobsHeaderId)->GetLabel().utf8_str());
    }
    // Only the first obsCount entries of configuration c are read, so slots beyond the stored
    // count are not compared.
    static std::vector<double> observed(int s, int c)
    {
        const SpeciesRecord& r = ModelData.species[s];
        std::vector<double> v;
        for (int32_t i = 0; i < r.obsCount[c]; ++i)
            v.push_back(r.fobs[c][i].observed);
        return v;
    }
    static int obslines(const std::string& text)
    {
        int n = 0;
        // Counts the lines that begin with OBS. A match at the very start of the text would be
        // missed, because it has no newline before it.
        for (size_t p = text.find("\nOBS"); p != std::string::npos; p = text.find("\nOBS", p + 1))
            ++n;
        return n;
    }
};

} // namespace

TEST_F(ObservedEditor, RefusesWithoutSpecies)
{
    ModelData.cartSymSpeciesCount = 0;
    ModelData.currentIsoConfig = 2;
    EXPECT_FALSE(runobserved(nullptr));
    ASSERT_EQ(rec.log.size(), 1u);
    EXPECT_EQ(rec.log[0].text, "No species determined yet - try again after calculation");
    EXPECT_EQ(rec.log[0].caption, "Warning");
    EXPECT_EQ(ModelData.currentIsoConfig, 2);
}

TEST_F(ObservedEditor, ShowsTheSpeciesRows)
{
    AppState.resultsPresent = 0;
    run([&](DialogDriver& d, GridHand& g) {
        d.Screenshot("fobs_species1");
        EXPECT_EQ(header(d), "Species no. 1 - Ag - 10 modes");
        ASSERT_EQ(g.grid->GetNumberRows(), 10);
        // Calculated and Observed values show as "%8.1f", so 612.27 appears as "   612.3".
        EXPECT_EQ(g.at(0, 0), "     0.0");
        EXPECT_EQ(g.at(4, 1), "   612.3");
        EXPECT_EQ(g.at(1, 2), "No");
        EXPECT_EQ(g.at(0, 2), "Yes");
        d.Press(kFobsNextSpeciesId);
        EXPECT_EQ(header(d), "Species no. 2 - Bg - 6 modes");
        ASSERT_EQ(g.grid->GetNumberRows(), 6);
        for (int i = 0; i < 6; ++i) {
            EXPECT_EQ(g.at(i, 1), "     0.0");
            EXPECT_EQ(g.at(i, 2), "Yes");
        }
        EXPECT_TRUE(d.Press(kOkId));
    });
    // 612.27 was never edited: OK asked nothing and kept it.
    EXPECT_TRUE(rec.log.empty()) << rec.Texts();
    // The value stays 612.27, not the displayed 612.3, because its cell was not edited.
    EXPECT_DOUBLE_EQ(ModelData.species[0].fobs[0][4].observed, 612.27);
}

TEST_F(ObservedEditor, AValueTypedThroughTheCellEditorIsKeptWhole)
{
    run([&](DialogDriver& d, GridHand& g) {
        g.edit(0, "3942.457");
        g.edit(1, "1722.982");
        d.Screenshot("fobs_typed");
        // Answers in advance the confirmation that OK raises after an edit.
        rec.AnswerTo("Save new values", MsgAnswer::Yes);
        EXPECT_TRUE(d.Press(kOkId));
    });
    EXPECT_EQ(ModelData.species[0].fobs[0][0].observed, 3942.457);
    EXPECT_EQ(ModelData.species[0].fobs[0][1].observed, 1722.982);
    const std::string after = written("after.knr");
    // The saved line carries six decimals, so all three typed decimals survive even though the
    // grid shows one.
    EXPECT_NE(after.find("OBS0 1 3942.457000 "), std::string::npos) << after;
    EXPECT_NE(after.find("OBS0 1 1722.982000 "), std::string::npos) << after;
}

TEST_F(ObservedEditor, RowOperations)
{
    run([&](DialogDriver& d, GridHand& g) {
        d.Press(kFobsUpId);
        EXPECT_TRUE(rec.Saw("No row selected - click on a number at the left"));
        EXPECT_EQ(rec.log.back().caption, "Error");
        // Before on row 3 of 10 values: the tenth is dropped.
        g.clickLabel(2);
        // The answer is queued before the press that shows the question.
        rec.AnswerTo("Insert new observed before (at) number 3?", MsgAnswer::Ok);
        d.Press(kFobsBeforeId);
        EXPECT_EQ(g.at(2, 1), "     0.0");
        EXPECT_EQ(g.at(2, 2), "Yes");
        EXPECT_EQ(g.at(3, 1), "   800.0");
        EXPECT_EQ(g.at(9, 1), "   200.0");
        // Delete on row 2 shifts the rest up.
        g.clickLabel(1);
        rec.AnswerTo("Do you want to delete observed frequency number 2?", MsgAnswer::Ok);
        d.Press(kFobsDeleteId);
        EXPECT_EQ(g.at(1, 1), "     0.0");
        EXPECT_EQ(g.at(2, 1), "   800.0");
        // Deleting row 2 leaves the last row at 0.0.
        EXPECT_EQ(g.at(9, 1), "     0.0");
        // Down moves value and flag.
        g.clickLabel(0);
        // Typed before Down, so the move carries the edited value and its flag together.
        g.type(0, "1001");
        d.Press(kFobsDownId);
        EXPECT_EQ(g.at(1, 1), "  1001.0");
        EXPECT_EQ(g.at(0, 1), "     0.0");
        d.Press(kFobsUpId);
        EXPECT_EQ(g.at(0, 1), "  1001.0");
        EXPECT_EQ(g.at(0, 2), "Yes");
        // A Lstsq cell clicked twice toggles twice and beeps twice.
        const int beeps = rec.beeps;
        g.moveTo(5, 2);
        EXPECT_EQ(g.at(5, 2), "No");
        // The second move onto the same cell toggles it back.
        g.moveTo(5, 2);
        EXPECT_EQ(g.at(5, 2), "Yes");
        EXPECT_EQ(rec.beeps, beeps + 2);
        g.moveTo(6, 2);
        EXPECT_EQ(g.at(6, 2), "No");
        rec.AnswerTo("Save new values", MsgAnswer::Yes);
        d.Press(kFobsNextSpeciesId);
        d.Press(kFobsLastSpeciesId);
        EXPECT_EQ(rec.beeps, beeps + 3); // refilling toggled nothing
        EXPECT_EQ(g.at(6, 2), "No");
        EXPECT_EQ(g.at(5, 2), "Yes");
        EXPECT_TRUE(d.Press(kOkId));
    });
    const std::vector<double> want = {1001, 0, 800, 700, 612.27, 500, 400, 300, 200, 0};
    EXPECT_EQ(observed(0, 0), want);
    EXPECT_EQ(ModelData.species[0].fobs[0][6].lsq, 0);
}

TEST_F(ObservedEditor, InsertRaisesTheCountOfAShortList)
{
    run([&](DialogDriver& d, GridHand& g) {
        d.Press(kFobsNextSpeciesId);
        d.Press(kFobsNextSpeciesId);
        // This species has 3 modes and two stored values. Inserting at row 1 makes the list three
        // long.
        EXPECT_EQ(header(d), "Species no. 3 - Au - 3 modes");
        g.clickLabel(0);
        rec.AnswerTo("Insert new observed before (at) number 1?", MsgAnswer::Ok);
        d.Press(kFobsBeforeId);
        rec.AnswerTo("Save new values", MsgAnswer::Yes);
        EXPECT_TRUE(d.Press(kOkId));
    });
    EXPECT_EQ(observed(2, 0), (std::vector<double>{0.0, 330.5, 220.0}));
}

TEST_F(ObservedEditor, ConversionErrorKeepsTheDialogOpen)
{
    run([&](DialogDriver& d, GridHand& g) {
        d.Press(kFobsNextSpeciesId); // 6 modes, no values
        g.type(2, "0.1");
        g.type(4, "abc");
        // The unreadable cell blocks OK, and the message quotes the text. The dialog stays open
        // for the correction.
        EXPECT_FALSE(d.Press(kOkId));
        EXPECT_TRUE(rec.Saw("Conversion error: abc")) << rec.Texts();
        g.type(4, "0.2");
        rec.AnswerTo("Save new values", MsgAnswer::Yes);
        EXPECT_TRUE(d.Press(kOkId));
    });
    EXPECT_EQ(observed(1, 0), (std::vector<double>{0, 0, 0.1, 0, 0.2}));
}

TEST_F(ObservedEditor, CancelPutsEverythingBack)
{
    TempDir files;
    const std::string frq = files.write("r.frq", "    2    123.4 1\n");
    run([&](DialogDriver& d, GridHand& g) {
        rec.AnswerTo("Do you really want to delete ALL", MsgAnswer::Ok);
        d.Press(kFobsDeleteAllId);
        g.type(0, "55");
        rec.AnswerTo("Save new values", MsgAnswer::Yes);
        d.Press(kFobsNextSpeciesId);
        d.SetText(kFobsFileId, frq);
        d.Press(kFobsReadId);
        EXPECT_EQ(g.at(0, 1), "   123.4");
        EXPECT_TRUE(d.Press(kCancelId));
    });
    // After Cancel, the saved data matches the fixture text from before the dialog. Delete-all,
    // typing and the file read are all undone.
    EXPECT_EQ(written("after.knr"), before);
    EXPECT_EQ(ModelData.currentIsoConfig, 0);
}

TEST_F(ObservedEditor, OkStoresAndKeepsTheConfiguration)
{
    run([&](DialogDriver& d, GridHand& g) {
        g.type(9, "99.5");
        rec.AnswerTo("Save new values", MsgAnswer::Yes);
        // SetValue raises no event, so a spin event is built and processed to make the dialog
        // switch configuration.
        d.Control<wxSpinCtrl>(kFobsIsoSpinId)->SetValue(2);
        wxSpinEvent spin(wxEVT_SPINCTRL, kFobsIsoSpinId);
        spin.SetEventObject(d.Find(kFobsIsoSpinId));
        spin.SetPosition(2);
        d.Find(kFobsIsoSpinId)->GetEventHandler()->ProcessEvent(spin);
        EXPECT_EQ(g.at(0, 1), "   999.0");
        g.type(1, "888");
        rec.AnswerTo("Save new values", MsgAnswer::Yes);
        EXPECT_TRUE(d.Press(kOkId));
    });
    // The spin showed 2 and the stored index is 1, so the spin counts from 1 and the index from 0.
    EXPECT_EQ(ModelData.currentIsoConfig, 1);
    EXPECT_EQ(observed(0, 0).back(), 99.5);
    EXPECT_EQ(observed(0, 1), (std::vector<double>{999.0, 888.0}));
    const std::string after = written("after.knr");
    EXPECT_NE(after.find("OBS1 1 888.000000 0"), std::string::npos) << after;
    // The stored count of observed values equals the number of OBS lines in the saved file.
    EXPECT_EQ(ModelData.obsFreqCount, obslines(after));
}

TEST_F(ObservedEditor, WriteFileHoldsWhatTheGridShows)
{
    TempDir files;
    const std::string out = files.file("w.frq");
    FileChooserHook saved = platformServices.chooseFile;
    // The hook lambda captures nothing, so it reaches the target path through a static.
    static std::string target;
    target = out;
    platformServices.chooseFile = [](ChooseMode, const char*, const char*, const char*, std::string& path) {
        path = target;
        return true;
    };
    run([&](DialogDriver& d, GridHand& g) {
        g.type(0, "1234.5");
        rec.AnswerTo("Save new values", MsgAnswer::Yes);
        d.Press(kFobsWriteId);
        d.Screenshot("fobs_written");
        EXPECT_TRUE(d.Press(kOkId));
    });
    platformServices.chooseFile = saved;
    const std::string text = readfile(out);
    // The first line is species 1 with the typed 1234.5 and flag 1. These 17 characters include
    // its newline.
    EXPECT_EQ(text.substr(0, 17), "    1   1234.5 1\n");
    EXPECT_NE(text.find("    1    900.0 0\n"), std::string::npos);
    EXPECT_NE(text.find("    3    220.0 0\n"), std::string::npos);
}

TEST_F(ObservedEditor, HeaderNamesTheDegeneracy)
{
    ModelData.pointGroupNumber = 9; // D3: A1, A2, E
    run([&](DialogDriver& d, GridHand&) {
        d.Press(kFobsNextSpeciesId);
        d.Press(kFobsNextSpeciesId);
        EXPECT_EQ(header(d), "Species no. 3 - E - 3 modes - degeneracy 2");
        d.Press(kFobsNextSpeciesId); // the last species stays
        EXPECT_EQ(header(d), "Species no. 3 - E - 3 modes - degeneracy 2");
        EXPECT_TRUE(d.Press(kCancelId));
    });
    EXPECT_TRUE(rec.log.empty()) << rec.Texts();
}

namespace {

// The water example calculated: species A1 with two modes, B2 with one, none observed.
class ObservedAfterCalculation : public ObservedEditor {
protected:
    std::string fixturetext() const override
    {
        return readfile(std::string(KELNARO_DATA_DIR) + "/examples/water.knr");
    }
    void TearDown() override
    {
        // Releases what runcalculation allocated, before the base TearDown runs.
        freecalcarrays();
        ObservedEditor::TearDown();
    }
};

} // namespace

TEST_F(ObservedAfterCalculation, CalculatedColumnShowsEveryModesWavenumber)
{
    // Points the data file and start directory into the fixture's folder, so the calculation can
    // find water.knr.
    AppState.dataFilePath = dir.file("water.knr");
    AppState.startDirectory = dir.path();
    std::string listing;
    ASSERT_TRUE(runcalculation(listing)) << rec.Texts();
    ASSERT_EQ(AppState.resultsPresent, 1);
    const ModelDataBlock& m = ModelData;
    ASSERT_EQ(m.modeCount, 3);
    // The wavenumbers the calculation found, species by species in the order of their modes.
    std::vector<std::vector<std::string>> expected(static_cast<size_t>(m.speciesCount));
    for (int32_t k = 0; k < m.modeCount; ++k) {
        char text[16];
        std::snprintf(text, sizeof text, "%8.1f", m.modeFreq[0][k]);
        // modeSpecies counts species from 1, hence the -1. The strings use the grid's "%8.1f"
        // format, so they compare as text.
        expected[static_cast<size_t>(m.modeSpecies[k] - 1)].push_back(text);
    }
    // Drops the calculation's messages, so the final check covers the dialog alone.
    rec.log.clear();
    run([&](DialogDriver& d, GridHand& g) {
        for (int32_t s = 0; s < m.speciesCount; ++s) {
            SCOPED_TRACE(header(d));
            std::vector<std::string> shown;
            for (int i = 0; i < g.grid->GetNumberRows(); ++i)
                shown.push_back(g.at(i, 0));
            EXPECT_EQ(shown, expected[static_cast<size_t>(s)]);
            if (s == 0)
                d.Screenshot("fobs_calculated");
            // Pressing Next on the last species leaves it shown, so the extra press at the end is
            // harmless.
            d.Press(kFobsNextSpeciesId);
        }
        EXPECT_TRUE(d.Press(kOkId));
    });
    EXPECT_TRUE(rec.log.empty()) << rec.Texts();
}
