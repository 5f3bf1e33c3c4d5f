// What a new user meets in the main window: every edit of the control window marks the data
// set modified (so Close asks before it is lost), the recent-file submenu while the list is
// empty, the window's size after a larger control window, the folder of the first Save As,
// and the one wording of commands that are not available yet.
#include "mainwin/mainframe_fixture.h"

#include "mainwin/mainpanel.h"
#include "mainwin/sharedcommands.h"
#include "support/ui/waitfor.h"

#include <wx/checkbox.h>
#include <wx/choice.h>
#include <wx/menu.h>
#include <wx/radiobox.h>
#include <wx/textctrl.h>
#include <wx/utils.h>

#include <functional>
#include <regex>

namespace {

constexpr const char* kSaveQuestion = "Save changes to file:|dummy.knr";

// One user edit of the control window, in the mode whose controls hold it.
struct EditCase {
    const char* name;
    int nrvs;
    int mode;
    int id;
    enum Kind { Check, Radio, Choice, Text } kind;
};

const EditCase kEdits[] = {
    {"Symmetry only", 0, 0, kPanelSymmetryOnly, EditCase::Check},
    {"Frequencies only", 0, 0, kPanelFrequenciesOnly, EditCase::Check},
    {"Motion file", 0, 0, kPanelMotionFile, EditCase::Check},
    {"Spectrum file", 0, 0, kPanelSpectrumFile, EditCase::Check},
    {"Spectra plot", 0, 0, kPanelSpectraPlot, EditCase::Check},
    {"Atoms plot", 0, 0, kPanelAtomsPlot, EditCase::Check},
    {"Destination: File only", 0, 0, kPanelDestination, EditCase::Radio},
    {"End criterion", 0, 1, kPanelEndCriterion, EditCase::Text},
    {"Fcon increment", 0, 2, kPanelFconIncrement, EditCase::Text},
    {"Order", 0, 2, kPanelOrder, EditCase::Radio},
    {"Do errors", 0, 2, kPanelDoErrors, EditCase::Check},
    {"Refine target", 1, 3, kPanelRefineTarget, EditCase::Choice},
    {"Low frequency limit", 1, 3, kPanelLowLimit, EditCase::Text},
};

class ControlWindowEdits : public MainWindowTest, public testing::WithParamInterface<EditCase> {
protected:
    // Changes the control as the user would: its value, then its event.
    void edit(const EditCase& c)
    {
        wxWindow* w = find(c.id);
        ASSERT_NE(w, nullptr) << c.name;
        switch (c.kind) {
        case EditCase::Check: {
            auto* box = wxDynamicCast(w, wxCheckBox);
            box->SetValue(!box->GetValue());
            wxCommandEvent event(wxEVT_CHECKBOX, c.id);
            event.SetEventObject(w);
            event.SetInt(box->GetValue());
            w->ProcessWindowEvent(event);
            break;
        }
        case EditCase::Radio:
        case EditCase::Choice:
            select(c.id, 1 - dynamic_cast<wxItemContainerImmutable*>(w)->GetSelection());
            break;
        case EditCase::Text:
            wxDynamicCast(w, wxTextCtrl)->SetValue("0.0375"); // typing raises its own event
            break;
        }
    }
};

} // namespace

TEST_P(ControlWindowEdits, MarkTheDataSetModifiedAndCloseAsks)
{
    const EditCase& c = GetParam();
    ModelData.nrvsEnabled = c.nrvs;
    ModelData.refineMode = c.mode;
    ModelData.listingDestination = 1;
    show();
    ASSERT_EQ(AppState.dataModified, 0);
    edit(c);
    EXPECT_EQ(AppState.dataModified, 1);
    // Close asks, and Cancel keeps the window with the edit.
    messages.answers = {MsgAnswer::Cancel};
    click(kPanelClose);
    EXPECT_EQ(questions(), std::vector<std::string>{kSaveQuestion});
    EXPECT_EQ(mainFrame != nullptr, true);
    settleevents();
}

INSTANTIATE_TEST_SUITE_P(EveryValue, ControlWindowEdits, testing::ValuesIn(kEdits),
                         [](const testing::TestParamInfo<EditCase>& row) {
                             std::string name;
                             for (const char* p = row.param.name; *p; ++p)
                                 if (std::isalnum(static_cast<unsigned char>(*p)))
                                     name += *p;
                             return name;
                         });

// Storing the control window marks the data set modified exactly when a value changes.
TEST_F(MainWindowTest, StoringAChangedValueMarksTheDataSetModified)
{
    ModelData.refineMode = 2;
    ModelData.fconIncrement = 0.0123456789; // more digits than the field shows
    ModelData.symmetryOnly = 0;
    show();
    ASSERT_TRUE(panel()->StoreToModel());
    EXPECT_EQ(AppState.dataModified, 0) << "nothing changed";
    panel()->symmetryOnly = true;
    panel()->TransferDataToWindow();
    ASSERT_TRUE(panel()->StoreToModel());
    EXPECT_EQ(ModelData.symmetryOnly, 1);
    EXPECT_EQ(AppState.dataModified, 1);
    AppState.dataModified = 0;
    control<wxTextCtrl>(kPanelFconIncrement)->ChangeValue("0.02"); // no event: found on store
    ASSERT_TRUE(panel()->StoreToModel());
    EXPECT_DOUBLE_EQ(ModelData.fconIncrement, 0.02);
    EXPECT_EQ(AppState.dataModified, 1);
}

// An empty recent-file submenu is disabled (GTK shows it as a tall blank box); one entry
// enables it.
TEST_F(MainWindowTest, EmptyRecentFileSubmenuIsDisabled)
{
    show();
    auto enabled = [&] {
        mainFrame->fileMenu->UpdateUI();
        return mainFrame->fileMenu->IsEnabled(kMenuRecent);
    };
    ASSERT_EQ(history.GetCount(), 0u);
    EXPECT_FALSE(enabled());
    history.AddFileToHistory(wxString::FromUTF8(dir.file("benzene.knr")));
    EXPECT_TRUE(enabled());
    history.RemoveFileFromHistory(0);
    EXPECT_FALSE(enabled());
}

// The window grows for the step-by-step group and shrinks back to its former size when that
// group goes; a size the user chose after the growth is kept.
TEST_F(MainWindowTest, WindowShrinksBackAfterALargerControlWindow)
{
    AppState.mainWindowRect = {40, 40, 400, 300, 0};
    ModelData.refineMode = 0;
    show();
    // Sizes arrive with the toolkit's events, later under load: wait until the size holds.
    auto settle = [&] {
        wxSize last = mainFrame->GetClientSize();
        for (int steady = 0, i = 0; steady < 5 && i < 200; ++i) {
            settleevents();
            const wxSize now = mainFrame->GetClientSize();
            steady = now == last ? steady + 1 : 0;
            last = now;
        }
    };
    settle();
    const wxSize plain = mainFrame->GetClientSize();
    // Every control has room from the start (shown, the toolkit's controls are larger).
    EXPECT_GE(plain.y, panel()->GetSizer()->GetMinSize().y);
    EXPECT_GE(plain.x, panel()->GetSizer()->GetMinSize().x);
    auto choose = [&](int n) {
        select(kPanelLeastSquares, n);
        settle();
    };
    choose(2);
    const wxSize grown = mainFrame->GetClientSize();
    ASSERT_GT(grown.y, plain.y) << "the step-by-step group needs more room";
    choose(0);
    EXPECT_EQ(mainFrame->GetClientSize(), plain);
    // After the user's own size the window keeps it.
    choose(2);
    mainFrame->SetClientSize(grown + wxSize(30, 20));
    choose(0);
    EXPECT_EQ(mainFrame->GetClientSize(), grown + wxSize(30, 20));
}

// The first Save As of a new data set opens in the folder of the last data file, else in the
// user's home folder; never in the program's folder merely because none was chosen yet.
TEST_F(MainWindowTest, FirstSaveAsOpensInTheLastDataFolderElseHome)
{
    TempDir recent, stored;
    struct Case {
        const char* name;
        std::string lastDirectory, recentFile, dataDirectory;
        std::string expected;
    } cases[] = {
        {"this session's folder", dir.path(), recent.file("a.knr"), stored.path(), dir.path()},
        {"the latest recent file", "", recent.file("a.knr"), stored.path(), recent.path()},
        {"the stored data folder", "", "", stored.path(), stored.path()},
        {"a vanished folder", dir.file("gone"), "", "", wxGetHomeDir().utf8_string()},
        {"nothing yet", "", "", "", wxGetHomeDir().utf8_string()},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        AppState.lastDirectory = c.lastDirectory;
        AppState.dataDirectory = c.dataDirectory;
        while (history.GetCount() > 0)
            history.RemoveFileFromHistory(0);
        if (!c.recentFile.empty())
            history.AddFileToHistory(wxString::FromUTF8(c.recentFile));
        AppState.dataFilePath.clear();
        if (!mainFrame)
            show();
        wxTEST_DIALOG(menu(kMenuSaveAs),
                      ExpectFileDialog("", wxID_CANCEL, [&](wxFileDialog& d) {
                          EXPECT_EQ(d.GetDirectory().utf8_string(), c.expected);
                      }));
    }
}

// Every command whose function is not in the program yet says so in one wording.
TEST_F(MainWindowTest, NotAvailableMessagesShareOneWording)
{
    const std::regex wording("^[A-Z][^:]*: this function is not available yet\\.$");
    const std::function<void()> commands[] = {
        [] { notavailable("Calculate"); },
    };
    for (const auto& run : commands) {
        messages.log.clear();
        run();
        ASSERT_EQ(messages.log.size(), 1u);
        EXPECT_TRUE(std::regex_match(messages.log[0].text, wording)) << messages.log[0].text;
        EXPECT_EQ(messages.log[0].caption, kCaptionMessage);
    }
}
