// The Import command with the real dispatcher: the options dialog and the file dialog the
// free-form reader shows, the main window named after the imported file, and a Cancel in
// either dialog or an unreadable file keeping the previous data set, name and window.
#include "dialogs/windowservices.h"
#include "mainwin/mainframe_fixture.h"
#include "mainwin/lifecycle.h"
#include "import/importservices.h"
#include "platform/platformservices.h"

#include "import/importfile.h"
#include "import/importrecords.h"
#include "import/ui/cimpgen.h"

#include <wx/filedlg.h>

#include <cstring>
#include <string>

namespace
{

// kFlowHeading is the id of the options dialog's heading; kFreeForm is the free-form format code,
// also the index of its extension in AppState.
constexpr int kFlowHeading = 9007;
constexpr int kFreeForm = 0;

class ImportFlowWindow : public MainWindowTest
{
  protected:
    ImportServices keptImport = importServices;

    ImportFlowWindow()
    {
        AppState.startDirectory = KELNARO_DATA_DIR;
        AppState.epsilon = 2e-7;
        platformServices.chooseFile = guichooser; // the toolkit's file dialog
        // The ".inp" extension is set so the file dialog's wildcard holds "*.inp", which
        // filedialog checks.
        std::strcpy(AppState.importExtensions[kFreeForm], ".inp");
    }
    ~ImportFlowWindow() override
    {
        importServices = keptImport; // the program's dialogs
    }
    // A data set in the main window that an import may replace.
    MainPanel* previous()
    {
        std::snprintf(ModelData.title, sizeof ModelData.title, "Before");
        // EXPECT rather than ASSERT, since a failing gtest ASSERT returns from the function and
        // can only be used in one returning void.
        EXPECT_TRUE(growrecords(inputAtoms, ModelData.inputAtomCapacity, 1));
        std::strcpy(inputAtoms[0].label, "N1");
        inputAtoms[0].type = 7;
        ModelData.inputAtomCount = 1;
        AppState.dataFilePath = "/x/before.knr";
        AppState.dataFileName = "before.knr";
        show();
        // The panel is returned so expectprevious can check that the same panel object is still
        // shown after a refused import.
        return panel();
    }
    void expectprevious(MainPanel* before)
    {
        EXPECT_STREQ(ModelData.title, "Before");
        // ASSERT here stops the helper before inputAtoms[0] is read when the count differs.
        ASSERT_EQ(ModelData.inputAtomCount, 1);
        EXPECT_STREQ(inputAtoms[0].label, "N1");
        EXPECT_EQ(AppState.dataFilePath, "/x/before.knr");
        EXPECT_EQ(title(), "KELNARO [before.knr]");
        EXPECT_EQ(panel(), before);
        EXPECT_EQ(history.GetCount(), 0u);
    }
    static std::string fixture(const char* name)
    {
        return std::string(KELNARO_TEST_DATA_DIR) + "/import/freeform/" + name;
    }
};

// The options dialog of the free-form format, answered with OK or Cancel.
wxExpectModal<Validialog> options(int answer)
{
    return wxExpectModal<Validialog>([answer](Validialog&, DialogDriver& d) {
        EXPECT_EQ(d.Dialog()->GetTitle(), "Import File");
        EXPECT_EQ(d.Find(kFlowHeading)->GetLabel(), "Import FreeForm (.INP) file");
        // Only a run answered with OK takes the screenshot.
        if (answer == kOkId)
            d.Screenshot("cimpgen_freeform");
        EXPECT_TRUE(d.Press(answer));
    });
}

ExpectFileDialog filedialog(const std::string& path, int answer)
{
    return ExpectFileDialog(wxString::FromUTF8(path), answer, [](wxFileDialog& dlg) {
        EXPECT_EQ(dlg.GetMessage(), "Import FreeForm (.INP) File");
        // Find gives wxNOT_FOUND when "*.inp" is absent, and the whole wildcard is printed on
        // failure.
        EXPECT_NE(dlg.GetWildcard().Find("*.inp"), wxNOT_FOUND) << dlg.GetWildcard();
    });
}

} // namespace

TEST_F(ImportFlowWindow, FreeFormFileOpensTheMainWindowNamedAfterIt)
{
    previous();
    const std::string path = fixture("hall.inp");
    // The queued Cancel answers the monoclinic rotation question asked during the import, which
    // questions() then holds as its only text.
    messages.answers = {MsgAnswer::Cancel}; // keeps the orientation
    wxTEST_DIALOG(DoImportFile(kFreeForm), options(kOkId), filedialog(path, wxID_OK));
    EXPECT_EQ(title(), "KELNARO [hall.knr]") << messages.Texts();
    // The data file path keeps the imported file's directory and stem with ".knr": hall.inp gives
    // hall.knr beside it.
    EXPECT_EQ(AppState.dataFilePath, fixture("hall.knr"));
    ASSERT_EQ(ModelData.inputAtomCount, 2);
    EXPECT_STREQ(inputAtoms[0].label, "O1");
    EXPECT_DOUBLE_EQ(inputAtoms[1].x, 0.5);
    EXPECT_DOUBLE_EQ(ModelData.cell[0], 10.5);
    EXPECT_EQ(ModelData.spaceGroupNo, 14);
    EXPECT_EQ(ModelData.symOption, 1);
    EXPECT_GE(ModelData.symOpCount, 2);
    EXPECT_EQ(AppState.dataModified, 1);
    const std::vector<std::string> asked = {
        "|Monoclinic crystals in the second setting should be rotated -90 degrees on x to "
        "bring the unique axis parallel to z - do you want to set this rotation?"};
    EXPECT_EQ(questions(), asked);
    // The rotation question is the only message logged by this import.
    EXPECT_EQ(messages.log.size(), 1u) << messages.Texts();
}

TEST_F(ImportFlowWindow, CancelInTheOptionsKeepsThePreviousDataSet)
{
    MainPanel* before = previous();
    // Only the options dialog is expected: Cancel there ends the command before any file dialog
    // opens.
    wxTEST_DIALOG(DoImportFile(kFreeForm), options(kCancelId));
    expectprevious(before);
    EXPECT_TRUE(messages.log.empty()) << messages.Texts();
}

TEST_F(ImportFlowWindow, CancelInTheFileDialogKeepsThePreviousDataSet)
{
    MainPanel* before = previous();
    wxTEST_DIALOG(DoImportFile(kFreeForm), options(kOkId),
                  filedialog(fixture("hall.inp"), wxID_CANCEL));
    expectprevious(before);
    EXPECT_TRUE(messages.log.empty()) << messages.Texts();
}

TEST_F(ImportFlowWindow, UnreadableFileKeepsThePreviousDataSetAndSaysWhy)
{
    MainPanel* before = previous();
    // An empty file fails on its first line and a missing file fails to open; both keep the
    // previous data set and log exactly one message.
    const std::string empty = dir.write("empty.inp", "");
    wxTEST_DIALOG(DoImportFile(kFreeForm), options(kOkId), filedialog(empty, wxID_OK));
    expectprevious(before);
    ASSERT_EQ(messages.log.size(), 1u) << messages.Texts();
    EXPECT_EQ(messages.log[0].text, "Input error reading first line");

    // The log is cleared so the second import is checked for its own single message.
    messages.log.clear();
    const std::string missing = dir.file("missing.inp");
    wxTEST_DIALOG(DoImportFile(kFreeForm), options(kOkId), filedialog(missing, wxID_OK));
    expectprevious(before);
    ASSERT_EQ(messages.log.size(), 1u) << messages.Texts();
    EXPECT_EQ(messages.log[0].text, "File open failed");
}

// A structure that cannot be is refused whole: the previous data set, its name and its
// windows stay, and the one message says why.
TEST_F(ImportFlowWindow, ImpossibleStructureKeepsThePreviousDataSet)
{
    MainPanel* before = previous();
    // c is 0 in this cell, so the importer refuses the file before replacing anything, naming the
    // file and all six cell values.
    const std::string flat = dir.write("flat.inp", "CELL 5 5 0 90 90 90\nNA1 0 0 0\n");
    wxTEST_DIALOG(DoImportFile(kFreeForm), options(kOkId), filedialog(flat, wxID_OK));
    expectprevious(before);
    ASSERT_EQ(messages.log.size(), 1u) << messages.Texts();
    EXPECT_EQ(messages.log[0].text,
              "Cannot import flat.inp: the cell (a 5, b 5, c 0, alpha 90, beta 90, gamma 90) has "
              "an edge of length 0 or less - nothing was imported");
}

TEST_F(ImportFlowWindow, KeywordsAddedByAFailedImportStay)
{
    MainPanel* before = previous();
    ModelData.shelxKeywordCount = 1;
    std::strcpy(ModelData.shelxKeywords[0], "AFIX");
    // The import routine is replaced by one that adds a keyword, changes the title and reports
    // failure: the title goes back to "Before", while the keyword list keeps "NEWW" after "AFIX".
    windowServices.dataSets.importFile = [](int) {
        addignoredcommand("NEWW");
        std::snprintf(ModelData.title, sizeof ModelData.title, "Half read");
        return false;
    };
    DoImportFile(2);
    expectprevious(before);
    ASSERT_EQ(ModelData.shelxKeywordCount, 2);
    EXPECT_STREQ(ModelData.shelxKeywords[1], "NEWW");
}

namespace {

// The options dialog of any format, answered OK, and its file dialog.
wxExpectModal<Validialog> optionsok(int code)
{
    return wxExpectModal<Validialog>([code](Validialog&, DialogDriver& d) {
        EXPECT_EQ(d.Find(kFlowHeading)->GetLabel(),
                  wxString::Format("Import %s file", AppState.importFormatNames[code]));
        EXPECT_TRUE(d.Press(kOkId));
    });
}

std::string formatfixture(const char* name)
{
    // Joins a name below the import test-data directory, such as "gsas/two_phases.exp".
    return std::string(KELNARO_TEST_DATA_DIR) + "/import/" + name;
}

} // namespace

TEST_F(ImportFlowWindow, GsasPhaseChosenInTheDataSetChooser)
{
    constexpr int kGsas = 12, kSetList = 18464;
    previous();
    const std::string path = formatfixture("gsas/two_phases.exp");
    messages.answers = {MsgAnswer::Cancel}; // keeps the orientation
    // The third expected dialog is the data-set chooser listing the file's two phases; index 1
    // picks the second phase.
    wxTEST_DIALOG(DoImportFile(kGsas), optionsok(kGsas), ExpectFileDialog(wxString::FromUTF8(path)),
                  wxExpectModal<Validialog>([](Validialog&, DialogDriver& d) {
                      EXPECT_EQ(d.Dialog()->GetTitle(), "Data Sets in Import File");
                      auto* list = d.Control<wxListBox>(kSetList);
                      ASSERT_EQ(list->GetCount(), 2u);
                      EXPECT_EQ(list->GetString(1), "  2   Second phase");
                      d.Select(kSetList, 1);
                      EXPECT_TRUE(d.Press(kOkId));
                  }));
    EXPECT_EQ(title(), "KELNARO [two_phases.knr]") << messages.Texts();
    ASSERT_EQ(ModelData.inputAtomCount, 3);
    EXPECT_STREQ(inputAtoms[0].label, "FE1");
    EXPECT_EQ(ModelData.spaceGroupNo, 14);
}

TEST_F(ImportFlowWindow, FullprofFileCutInsideTheAtomsKeepsThePreviousDataSet)
{
    constexpr int kFullprof = 14;
    MainPanel* before = previous();
    std::string text = readfile(formatfixture("fullprof/two_phases.pcr"));
    // erase from the found position cuts the text there, ending the file inside the first phase's
    // atoms; if the text were absent, find would return npos and erase would throw
    // std::out_of_range.
    text.erase(text.find("Cl   CL")); // the second atom of the first phase is missing
    const std::string cut = dir.write("cut.pcr", text);
    wxTEST_DIALOG(DoImportFile(kFullprof), optionsok(kFullprof),
                  ExpectFileDialog(wxString::FromUTF8(cut)));
    expectprevious(before);
    ASSERT_EQ(messages.log.size(), 1u) << messages.Texts();
    // The message carries the stage the reader had reached, and its caption is "Error".
    EXPECT_EQ(messages.log[0].text, "Error reading file - line: 11.410000");
    EXPECT_EQ(messages.log[0].caption, "Error");
}
