// The main window's file commands under the test display: Save and Save As with their file
// dialog, a failed save, Close and the close box with the save-changes question, Quit, Open
// and the recent-file list, and the control window's values through a data file.
#include "mainwin/mainframe_fixture.h"

#include "app/datafile.h"
#include "support/filesizelimit.h"
#include "support/ui/waitfor.h"

#include <wx/checkbox.h>
#include <wx/radiobox.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>

namespace {

// Caption of the save-changes question. CloseQuestion counts the messages with exactly this
// caption, and the Quit cases join it to the file name with "|", the same form that questions()
// builds from caption and text.
constexpr const char* kSaveChanges = "Save changes to file:";
// Text of the quit question. It has an empty caption, so questions() reports it as "|" followed by
// this text, and the match is exact, trailing space included.
constexpr const char* kQuitQuestion = "Are you sure you want to quit KELNARO? ";

// Checks the save dialog as the Save As command must show it.
ExpectFileDialog::Check savedialogcheck(const std::string& folder, const char* name)
{
    // The check runs later, when the dialog opens inside wxTEST_DIALOG, so the folder string and
    // the name pointer are captured by value. Callers pass string literals for the name.
    return [folder, name](wxFileDialog& d) {
        // Every property is compared exactly. A change to the prompt, the wildcard or either flag
        // fails Save As and the first Save alike.
        EXPECT_EQ(d.GetMessage(), "Save a KELNARO Data File");
        EXPECT_EQ(d.GetDirectory(), wxString::FromUTF8(folder));
        EXPECT_EQ(d.GetFilename(), name);
        EXPECT_EQ(d.GetWildcard(), "KELNARO data files (*.knr)|*.knr;*.KNR");
        EXPECT_TRUE(d.HasFlag(wxFD_SAVE));
        EXPECT_TRUE(d.HasFlag(wxFD_OVERWRITE_PROMPT));
    };
}

class FileCommands : public MainWindowTest {
protected:
    // Full text of the file-name label as UTF-8, which the tests compare with the whole path. It
    // is empty when the control is missing; control() has then already recorded a failure.
    std::string label8891() const
    {
        auto* text = control<wxStaticText>(kPanelFileName);
        return text ? std::string(text->GetLabel().utf8_str()) : "";
    }
    // Puts a data set's path into the program state as a loaded or saved one would have it, with
    // the name taken from the path.
    void setpath(const std::string& path)
    {
        AppState.dataFilePath = path;
        // Takes what follows the last '/': "/tmp/t/old.knr" gives "old.knr". With no '/', npos + 1
        // wraps to 0 and the whole path becomes the name.
        const size_t at = path.find_last_of('/');
        AppState.dataFileName = path.substr(at + 1);
    }
    // A data file with this title, written from a fresh data set.
    std::string datafile(const char* name, const char* title)
    {
        // snprintf cuts the title to the array's size and always ends it with a terminator. The
        // file is written from ModelData as it stands, so each call makes a file carrying this
        // title.
        std::snprintf(ModelData.title, sizeof ModelData.title, "%s", title);
        const std::string path = dir.file(name);
        EXPECT_EQ(writedatafile(path.c_str()), 1) << messages.Texts();
        return path;
    }
    // A folder the data file cannot be written into.
    std::string unwritablefolder()
    {
        const std::string folder = dir.file("locked");
        std::filesystem::create_directory(folder);
        // Mode 0555 takes write permission away from everyone, owner included.
        chmod(folder.c_str(), 0555);
        // If access still reports the folder writable, it returns a path under a folder that
        // nothing creates. Writing there fails too, and the later chmod on that path does nothing.
        if (access(folder.c_str(), W_OK) == 0) // the super-user writes anywhere
            return dir.file("missing/deeper");
        return folder;
    }
    bool gone()
    {
        // A closed frame may be destroyed only once pending events have run, so the events are
        // settled before mainFrame is tested for null.
        settleevents();
        return mainFrame == nullptr;
    }
};

} // namespace

// The fixture's new data set has no path, so Save asks with the Save As dialog. The dialog offers
// the fixture's name "dummy.knr" in the last folder, and the chosen file then names everything.
TEST_F(FileCommands, SaveOfANewDataSetAsksForAFileNamedAfterIt)
{
    show();
    AppState.dataModified = 1;
    const std::string path = dir.file("water.knr");
    wxTEST_DIALOG(menu(kMenuSave),
                  ExpectFileDialog(wxString::FromUTF8(path), wxID_OK,
                                   savedialogcheck(dir.path(), "dummy.knr")));
    EXPECT_TRUE(std::filesystem::exists(path)) << messages.Texts();
    EXPECT_EQ(title(), "KELNARO [water.knr]");
    EXPECT_EQ(label8891(), path);
    EXPECT_EQ(AppState.dataFilePath, path);
    EXPECT_EQ(AppState.dataFileName, "water.knr");
    EXPECT_EQ(AppState.lastDirectory, dir.path());
    EXPECT_EQ(AppState.dataDirectory, dir.path());
    EXPECT_EQ(AppState.dataModified, 0);
    ASSERT_EQ(history.GetCount(), 1u);
    EXPECT_EQ(history.GetHistoryFile(0), wxString::FromUTF8(path));
}

// Save changes no names. A file that the save has just made (the first save of an imported
// structure) joins the end of the recent-file list; a listed one keeps its place.
TEST_F(FileCommands, SaveWritesToTheCurrentPathAndChangesNoNames)
{
    const std::string path = dir.file("old.knr");
    const std::string other = dir.write("other.knr", "Other\n");
    setpath(path);
    show();
    AppState.dataModified = 1;
    // The data set has a path, so Save writes straight to it and no wxTEST_DIALOG wraps the click.
    click(kPanelSave); // no dialog
    EXPECT_TRUE(std::filesystem::exists(path)) << messages.Texts();
    EXPECT_EQ(title(), "KELNARO [old.knr]");
    ASSERT_EQ(history.GetCount(), 1u);
    EXPECT_EQ(history.GetHistoryFile(0), wxString::FromUTF8(path));
    EXPECT_EQ(AppState.dataModified, 0);

    // AddFileToHistory puts other.knr at index 0 and pushes old.knr to index 1. The second Save
    // must leave that order as it is.
    history.AddFileToHistory(wxString::FromUTF8(other));
    AppState.dataModified = 1;
    click(kPanelSave);
    ASSERT_EQ(history.GetCount(), 2u);
    EXPECT_EQ(history.GetHistoryFile(0), wxString::FromUTF8(other));
    EXPECT_EQ(history.GetHistoryFile(1), wxString::FromUTF8(path));
}

TEST_F(FileCommands, CancelledSaveAsChangesNothing)
{
    show();
    AppState.dataModified = 1;
    // With Cancel, the title, the path, the modified flag and the empty recent-file list must all
    // stay as they were.
    wxTEST_DIALOG(click(kPanelSaveAs), ExpectFileDialog("", wxID_CANCEL));
    EXPECT_EQ(title(), "KELNARO [dummy.knr]");
    EXPECT_EQ(AppState.dataFilePath, "");
    EXPECT_EQ(AppState.dataModified, 1);
    EXPECT_EQ(history.GetCount(), 0u);
}

TEST_F(FileCommands, FailedSaveSaysWhyAndKeepsTheDataSetModified)
{
    const std::string folder = unwritablefolder();
    const std::string path = folder + "/x.knr";
    setpath(path);
    show();
    AppState.dataModified = 1;
    menu(kMenuSave);
    EXPECT_FALSE(std::filesystem::exists(path));
    ASSERT_EQ(messages.log.size(), 1u) << messages.Texts();
    EXPECT_EQ(messages.log.back().caption, "Error");
    // rfind from position 0 checks only the prefix. The system's reason after ": " is left free.
    EXPECT_EQ(messages.log.back().text.rfind("File open failed\n" + path + ": ", 0), 0u)
        << messages.Texts();
    EXPECT_EQ(AppState.dataModified, 1);

    // Save As into the same folder: the data set keeps its old name as well.
    setpath(dir.file("kept.knr"));
    // The chosen file lies in the same unwritable folder. After the failure the data set's name,
    // modified flag and empty list must not take on the new path.
    wxTEST_DIALOG(menu(kMenuSaveAs), ExpectFileDialog(wxString::FromUTF8(path), wxID_OK));
    EXPECT_EQ(AppState.dataFileName, "kept.knr");
    EXPECT_EQ(AppState.dataModified, 1);
    EXPECT_EQ(history.GetCount(), 0u);
    // Gives the locked folder its write permission back.
    chmod(folder.c_str(), 0755);
}

TEST_F(FileCommands, SaveThatDoesNotFitKeepsTheOldFileAndTheDataSetModified)
{
    const std::string path = datafile("full.knr", "old title");
    // The file's bytes before the failing save. After the save they must be unchanged, byte for
    // byte.
    const std::string old = readfile(path);
    setpath(path);
    show();
    std::snprintf(ModelData.title, sizeof ModelData.title, "%s", "new title");
    AppState.dataModified = 1;
    messages.log.clear();
    {
        // Shrinks the largest file this process may write to 64 bytes for this block only, so the
        // write fails with EFBIG. ok() asserts that the limit could be set at all.
        ScopedFileSizeLimit limit(64); // the data file is larger
        ASSERT_TRUE(limit.ok());
        menu(kMenuSave);
    }
    ASSERT_EQ(messages.log.size(), 1u) << messages.Texts();
    EXPECT_EQ(messages.log[0].text,
              "Writing the data file failed\n" + path + ": " + std::strerror(EFBIG));
    EXPECT_EQ(readfile(path), old);
    EXPECT_EQ(AppState.dataModified, 1);
    size_t entries = 0;
    for (const auto& e : std::filesystem::directory_iterator(dir.path()))
        entries += e.path() == path ? 1 : 100;
    EXPECT_EQ(entries, 1u); // no temporary file stays
}

TEST_F(FileCommands, UnreadableControlFieldStopsTheSave)
{
    const std::string path = dir.file("x.knr");
    setpath(path);
    ModelData.refineMode = 1;
    show();
    AppState.dataModified = 1;
    // ChangeValue raises no event, so both bad values are met only when Save stores the control
    // window. Only the message for the second field is checked.
    control<wxTextCtrl>(kPanelEndCriterion)->ChangeValue("1e");
    control<wxTextCtrl>(kPanelReduction)->ChangeValue("half");
    click(kPanelSave);
    EXPECT_FALSE(std::filesystem::exists(path));
    EXPECT_TRUE(messages.Saw("'half' is invalid")) << messages.Texts();
    EXPECT_EQ(AppState.dataModified, 1);
}

namespace {

// One Close of a data set with a path: the state before it, the answers given to the recorded
// questions, and the expected outcome.
struct CloseCase {
    const char* name;
    bool modified;
    bool withPath;        // the data set has a file to be saved to
    bool unwritable;      // that file cannot be written
    std::vector<MsgAnswer> answers;
    int questions;        // "Save changes to file:" asked
    bool saved;
    bool closed;
    // Expected AppState.dataState afterwards. Rows where the window closes expect 0; rows where it
    // stays keep the fixture's 1.
    int dataState;
};

// Rows, in field order: name, modified, has a path, path unwritable, answers, questions asked,
// file saved, window closed, data state.
const CloseCase kCloseCases[] = {
    {"Unmodified", false, true, false, {}, 0, false, true, 0},
    {"Yes", true, true, false, {MsgAnswer::Yes}, 1, true, true, 0},
    // One question per Close: the close event that follows does not ask again.
    {"No", true, true, false, {MsgAnswer::No}, 1, false, true, 0},
    {"Cancel", true, true, false, {MsgAnswer::Cancel}, 1, false, false, 1},
    {"YesButSaveFails", true, true, true, {MsgAnswer::Yes}, 1, false, false, 1},
};

// Takes setpath and unwritablefolder from FileCommands.
class CloseQuestion : public FileCommands, public testing::WithParamInterface<CloseCase> {};

} // namespace

TEST_P(CloseQuestion, AnswersDecideWhetherTheWindowCloses)
{
    const CloseCase& c = GetParam();
    const std::string folder = c.unwritable ? unwritablefolder() : dir.path();
    const std::string path = folder + "/benzene.knr";
    setpath(path);
    show();
    AppState.dataModified = c.modified ? 1 : 0;
    messages.answers.assign(c.answers.begin(), c.answers.end());
    // An odd size that no default would give. The closed rows then check that the stored window
    // rectangle took exactly these width and height values.
    mainFrame->SetSize(55, 66, 701, 502);
    click(kPanelClose);

    int asked = 0;
    for (const RecordedMessage& m : messages.log) {
        // Other messages, such as the error of a failed save, have other captions and are not
        // counted.
        if (m.caption == kSaveChanges) {
            ++asked;
            EXPECT_EQ(m.text, "benzene.knr");
            EXPECT_EQ(m.buttons, MsgButtons::YesNoCancel);
        }
    }
    EXPECT_EQ(asked, c.questions) << messages.Texts();
    EXPECT_EQ(std::filesystem::exists(path), c.saved);
    EXPECT_EQ(gone(), c.closed);
    EXPECT_EQ(AppState.dataState, c.dataState);
    if (c.closed) {
        EXPECT_EQ(AppState.mainWindowRect.width, 701);
        EXPECT_EQ(AppState.mainWindowRect.height, 502);
    }
    // Write permission comes back only when this row locked the folder.
    if (c.unwritable)
        chmod(folder.c_str(), 0755);
}

INSTANTIATE_TEST_SUITE_P(Answers, CloseQuestion, testing::ValuesIn(kCloseCases),
                         [](const testing::TestParamInfo<CloseCase>& row) {
                             // The names serve as test names, so they must stay letters and digits
                             // only.
                             return std::string(row.param.name);
                         });

TEST_F(FileCommands, CancelledSaveAsInsideTheQuestionKeepsTheWindow)
{
    show(); // a New data set: no path yet
    AppState.dataModified = 1;
    messages.answers = {MsgAnswer::Yes};
    // Close(false) goes through the close event instead of the button. With no path, Yes to the
    // save question leads to Save As, and cancelling that keeps the window and the unsaved
    // changes.
    wxTEST_DIALOG(mainFrame->Close(false), ExpectFileDialog("", wxID_CANCEL));
    EXPECT_FALSE(gone());
    EXPECT_EQ(AppState.dataModified, 1);
}

// Quit offers unsaved changes for saving; an answer of Yes or No there already says to quit,
// so the quit question comes only when there was nothing to save.
TEST_F(FileCommands, QuitAsksTheSaveQuestionOrElseTheQuitQuestion)
{
    const std::string path = dir.file("q.knr");
    setpath(path);
    const struct {
        bool modified;
        MsgAnswer answer;
        std::string asked;
        bool quits;
        bool saved;
    } cases[] = {
        {false, MsgAnswer::No, std::string("|") + kQuitQuestion, false, false},
        {false, MsgAnswer::Yes, std::string("|") + kQuitQuestion, true, false},
        {true, MsgAnswer::Cancel, std::string(kSaveChanges) + "|q.knr", false, false},
        {true, MsgAnswer::No, std::string(kSaveChanges) + "|q.knr", true, false},
        {true, MsgAnswer::Yes, std::string(kSaveChanges) + "|q.knr", true, true},
    };
    // One window serves all the rows. A quitting row clears mainFrame, and the next row shows a
    // new window.
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.modified << " " << static_cast<int>(c.answer));
        // Removed before each row, so "saved" reflects only this row's answer.
        std::filesystem::remove(path);
        if (mainFrame == nullptr)
            show();
        messages.log.clear();
        AppState.dataModified = c.modified ? 1 : 0;
        messages.answers.assign({c.answer});
        menu(kMenuQuit);
        EXPECT_EQ(questions(), std::vector<std::string>{c.asked});
        EXPECT_EQ(gone(), c.quits);
        EXPECT_EQ(std::filesystem::exists(path), c.saved);
    }
}

TEST_F(FileCommands, OpenReadsADataFileAndTheTitleFollowsIt)
{
    const std::string first = datafile("first.knr", "The first data set");
    const std::string second = datafile("second.knr", "The second one");
    // Cleared so the titles checked after each Open can only have come from the file.
    ModelData.title[0] = '\0';
    show();

    // Opening through the button and then through the menu covers both ways in. The recent-file
    // list keeps the most recent file first.
    wxTEST_DIALOG(click(kPanelOpen), ExpectFileDialog(wxString::FromUTF8(first), wxID_OK,
                                                      [](wxFileDialog& d) {
                                                          EXPECT_EQ(d.GetMessage(),
                                                                    "Open a KELNARO Data File");
                                                      }));
    EXPECT_EQ(title(), "KELNARO [first.knr]");
    EXPECT_STREQ(ModelData.title, "The first data set");
    EXPECT_EQ(label8891(), first);
    EXPECT_EQ(AppState.dataModified, 0);
    EXPECT_EQ(AppState.dataState, 1);

    wxTEST_DIALOG(menu(kMenuOpen), ExpectFileDialog(wxString::FromUTF8(second)));
    EXPECT_EQ(title(), "KELNARO [second.knr]");
    EXPECT_STREQ(ModelData.title, "The second one");
    ASSERT_EQ(history.GetCount(), 2u);
    EXPECT_EQ(history.GetHistoryFile(0), wxString::FromUTF8(second));
    EXPECT_EQ(history.GetHistoryFile(1), wxString::FromUTF8(first));

    // The recent-file list reopens the first file, which comes to the top of the list.
    menu(kRecentFileFirstId + 1);
    EXPECT_EQ(title(), "KELNARO [first.knr]");
    EXPECT_STREQ(ModelData.title, "The first data set");
    EXPECT_EQ(AppState.dataFilePath, first);
    EXPECT_EQ(label8891(), first);
    EXPECT_EQ(AppState.dataModified, 1);
    ASSERT_EQ(history.GetCount(), 2u);
    EXPECT_EQ(history.GetHistoryFile(0), wxString::FromUTF8(first));
    EXPECT_EQ(history.GetHistoryFile(1), wxString::FromUTF8(second));
    EXPECT_TRUE(messages.log.empty()) << messages.Texts();
}

TEST_F(FileCommands, FailedOpenLeavesTheDataSetNameAndWindowAlone)
{
    const std::string good = datafile("good.knr", "Good");
    // A file that the open must reject. The test asks only that a message be logged and that
    // nothing else change.
    const std::string bad = dir.write("bad.knr", "Title\nVERS 0.905\nATOM 1 C1 1 x y z\n");
    setpath(good);
    show();
    // Loading directly puts nothing in the recent-file list, which is why the list is expected to
    // stay empty after the failed Open.
    ASSERT_TRUE(loaddatafile(good.c_str()));
    MainPanel* before = panel();
    wxTEST_DIALOG(menu(kMenuOpen), ExpectFileDialog(wxString::FromUTF8(bad)));
    EXPECT_FALSE(messages.log.empty());
    EXPECT_EQ(title(), "KELNARO [good.knr]");
    EXPECT_EQ(AppState.dataFilePath, good);
    EXPECT_STREQ(ModelData.title, "Good");
    // The same panel pointer shows that the control window was not rebuilt.
    EXPECT_EQ(panel(), before);
    EXPECT_EQ(history.GetCount(), 0u);

    // Cancel in the open dialog: nothing at all.
    messages.log.clear();
    wxTEST_DIALOG(menu(kMenuOpen), ExpectFileDialog("", wxID_CANCEL));
    EXPECT_TRUE(messages.log.empty()) << messages.Texts();
    EXPECT_EQ(panel(), before);
}

TEST_F(FileCommands, ControlWindowValuesRoundTripThroughTheDataFile)
{
    ModelData.nrvsEnabled = 1;
    ModelData.refineMode = 3;
    show();
    // ChangeValue and SetValue raise no events, so these values reach the model only when Save As
    // stores the control window.
    control<wxTextCtrl>(kPanelFconIncrement)->ChangeValue("0.015");
    control<wxTextCtrl>(kPanelMaxChange)->ChangeValue("2.5");
    control<wxTextCtrl>(kPanelLowLimit)->ChangeValue("150");
    control<wxTextCtrl>(kPanelHighLimit)->ChangeValue("720");
    control<wxTextCtrl>(kPanelNrvsFactor)->ChangeValue("0.75");
    control<wxTextCtrl>(kPanelFreqFactor)->ChangeValue("3");
    control<wxTextCtrl>(kPanelFraction)->ChangeValue("0.2");
    control<wxTextCtrl>(kPanelStepFactor)->ChangeValue("1.5");
    control<wxRadioBox>(kPanelOrder)->SetSelection(1);
    control<wxRadioBox>(kPanelDestination)->SetSelection(1);
    for (int id : {kPanelMotionFile, kPanelSpectraPlot, kPanelDoErrors, kPanelUseFrequencies})
        control<wxCheckBox>(id)->SetValue(true);
    const std::string path = dir.file("values.knr");
    wxTEST_DIALOG(menu(kMenuSaveAs), ExpectFileDialog(wxString::FromUTF8(path)));
    ASSERT_TRUE(std::filesystem::exists(path)) << messages.Texts();

    // Another data set in between, then the file again.
    ModelData.fconIncrement = 9;
    nrvsParams.lowFreqLimit = 9;
    ModelData.nrvsEnabled = 0;
    ModelData.lsqOrder = 0;
    mainFrame->RebuildWindows(false);
    wxTEST_DIALOG(menu(kMenuOpen), ExpectFileDialog(wxString::FromUTF8(path)));
    ASSERT_EQ(AppState.dataFileName, "values.knr") << messages.Texts();
    // Opening a file always starts in mode "None"; the NRVS group comes back with mode 3.
    EXPECT_EQ(control<wxRadioBox>(kPanelLeastSquares)->GetSelection(), 0);
    EXPECT_TRUE(control<wxCheckBox>(kPanelNrvs)->GetValue());
    EXPECT_DOUBLE_EQ(ModelData.fconIncrement, 0.015);
    EXPECT_DOUBLE_EQ(ModelData.fconChangeLimit, 2.5);
    EXPECT_DOUBLE_EQ(nrvsParams.lowFreqLimit, 150);
    EXPECT_DOUBLE_EQ(nrvsParams.highFreqLimit, 720);
    EXPECT_DOUBLE_EQ(nrvsParams.nrvsDeviationFactor, 0.75);
    EXPECT_DOUBLE_EQ(nrvsParams.freqDeviationFactor, 3);
    EXPECT_DOUBLE_EQ(ModelData.errRelChange, 0.2);
    EXPECT_DOUBLE_EQ(ModelData.corrStepFactor, 1.5);
    EXPECT_EQ(ModelData.lsqOrder, 1);
    EXPECT_EQ(ModelData.listingDestination, 1);
    EXPECT_EQ(ModelData.motionFileOn, 1);
    EXPECT_EQ(ModelData.spectraPlotOn, 1);
    EXPECT_EQ(ModelData.lsqDoErrors, 1);
    EXPECT_EQ(nrvsParams.useFrequencies, 1);
    // Opening leaves mode "None", so mode 3 is set by hand and the window rebuilt. The mode-3
    // fields must then show the values read from the file.
    ModelData.refineMode = 3;
    mainFrame->RebuildWindows(false);
    EXPECT_EQ(control<wxTextCtrl>(kPanelFconIncrement)->GetValue(), "0.015");
    EXPECT_EQ(control<wxTextCtrl>(kPanelLowLimit)->GetValue(), "150");
    EXPECT_TRUE(control<wxCheckBox>(kPanelUseFrequencies)->GetValue());
    EXPECT_EQ(control<wxRadioBox>(kPanelOrder)->GetSelection(), 1);
}
